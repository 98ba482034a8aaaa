#pragma once

#include "game/city/path/PathTypes.h"

namespace Q7::ScriptGame::City {

/// The walkers' usual costs: boards before water.
const PathCostMapRef& PathCostMapNormal();
/// Crosses obstacles and others' places when it must, at a price.
const PathCostMapRef& PathCostMapSoft();
/// Keeps off obstacles, others' places and the canteen: idle workers roaming.
const PathCostMapRef& PathCostMapHard();
/// Keeps out of the canteen: the way to its entrance.
const PathCostMapRef& PathCostMapCanteen();
/// Inside the canteen's line only.
const PathCostMapRef& PathCostMapMeal();
/// Water only when there is no other way; the storm game's default.
const PathCostMapRef& PathCostMapTryNoWater();
/// For movers that stay in the water.
const PathCostMapRef& PathCostMapOnlyWater();

} // namespace Q7::ScriptGame::City
