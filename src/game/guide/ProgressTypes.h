#pragma once

namespace Q7::ScriptGame {

/// The story choices, the chapter tasks and the function unlocks: their components and windows.
void RegisterProgressTypes();

} // namespace Q7::ScriptGame
