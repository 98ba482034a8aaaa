#pragma once

namespace Q7::ScriptGame {

/// Makes the scene components of the weather known by name.
void RegisterWeatherTypes();

/// Registers the game module of the clock and the weather, active.
void RegisterWeatherModules();

} // namespace Q7::ScriptGame
