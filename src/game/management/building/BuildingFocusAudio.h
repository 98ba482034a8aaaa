#pragma once

#include "game/Fwd.h"

namespace Q7::ScriptGame {

namespace City {
class RBuilding;
}

/// Starts (keep set) or stops the focus sound that a building's config names, on the building's scene node; a
/// building without one stays silent. For the windows that look at one building. Main thread only.
void KeepBuildingFocusAudio(const Ref<City::RBuilding>& building, bool keep);

} // namespace Q7::ScriptGame
