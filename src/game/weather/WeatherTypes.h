#pragma once

namespace Q7::ScriptGame {

/// Makes the scene components of the weather known by name.
void RegisterWeatherTypes();

} // namespace Q7::ScriptGame
