#pragma once

namespace Q7::ScriptGame {

/// Registers exploration's settings, windows and components by name.
void RegisterExplorationTypes();

} // namespace Q7::ScriptGame
