#pragma once

namespace Q7::ScriptCore {

/// Makes act sets, act data and their small assets known to content.
void RegisterActTypes();

} // namespace Q7::ScriptCore
