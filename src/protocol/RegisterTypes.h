#pragma once

namespace cspb {

/// Enters every message of every module into PType. Call it on the main thread before the first connection is made.
/// Calling it again changes nothing.
void RegisterTypes();

} // namespace cspb
