#pragma once

namespace Q7::ScriptGame {

/// Makes the components, assets and views of the library `game` known by name.
void RegisterTypes();

} // namespace Q7::ScriptGame
