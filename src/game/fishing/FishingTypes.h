#pragma once

namespace Q7::ScriptGame {

/// The fishing game's settings, windows, camera extension and tutorial step.
void RegisterFishingTypes();

} // namespace Q7::ScriptGame
