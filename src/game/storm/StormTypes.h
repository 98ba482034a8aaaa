#pragma once

namespace Q7::ScriptGame {

/// Registers the storm game's windows by name.
void RegisterStormTypes();

} // namespace Q7::ScriptGame
