#pragma once

namespace engine {

/// Enters all of the engine's types into the type registry. Call it before anything is loaded or cloned.
void RegisterTypes();

} // namespace engine
