#pragma once

namespace Q7::ScriptGame {

/// The components, settings and widget views of the game's UI kit.
void RegisterKitTypes();

} // namespace Q7::ScriptGame
