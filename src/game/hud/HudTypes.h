#pragma once

namespace Q7::ScriptGame {

/// Enters the HUD's windows and panels in the registry.
void RegisterHudTypes();

} // namespace Q7::ScriptGame
