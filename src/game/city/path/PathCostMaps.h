#pragma once

#include "game/city/path/PathTypes.h"

namespace Q7::ScriptGame::City {

/// The walkers' usual costs: boards before water.
const PathCostMapRef& PathCostMapNormal();
/// Water only when there is no other way; the storm game's default.
const PathCostMapRef& PathCostMapTryNoWater();

} // namespace Q7::ScriptGame::City
