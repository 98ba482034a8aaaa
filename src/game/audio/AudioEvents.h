#pragma once

#include "game/Fwd.h"

#include <set>

namespace Q7::ScriptGame {

/// The sound switches of these buildings (by config id) have just changed.
struct TEventBuildingAudioSwitch
{
    std::set<int> BuildingCfgIds;
};

} // namespace Q7::ScriptGame
