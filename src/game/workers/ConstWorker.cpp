/*
 * Gives worker code the city's path cost maps under its own namespace and picks one by type. Each
 * getter passes on the city's reference, so no map is held here.
 */
#include "game/workers/ConstWorker.h"

#include "game/city/path/PathCostMaps.h"

namespace Q7::ScriptGame::Worker::ConstWorker {

const City::PathCostMapRef& PathCostMapNormal()
{
    return City::PathCostMapNormal();
}

const City::PathCostMapRef& PathCostMapSoft()
{
    return City::PathCostMapSoft();
}

const City::PathCostMapRef& PathCostMapHard()
{
    return City::PathCostMapHard();
}

const City::PathCostMapRef& PathCostMapCanteen()
{
    return City::PathCostMapCanteen();
}

const City::PathCostMapRef& PathCostMapMeal()
{
    return City::PathCostMapMeal();
}

const City::PathCostMapRef& PathCostMapTryNoWater()
{
    return City::PathCostMapTryNoWater();
}

const City::PathCostMapRef& PathCostMapOnlyWater()
{
    return City::PathCostMapOnlyWater();
}

// The two water maps have no case here and are reached only through their own getters.
const City::PathCostMapRef& PathCostMapOf(FindPathCostMapType type)
{
    switch (type) {
    case FindPathCostMapType::Soft:
        return PathCostMapSoft();
    case FindPathCostMapType::Hard:
        return PathCostMapHard();
    case FindPathCostMapType::Canteen:
        return PathCostMapCanteen();
    case FindPathCostMapType::Meal:
        return PathCostMapMeal();
    case FindPathCostMapType::Normal:
        // Leaves the switch for the return below, which also catches a value outside the listed
        // ones.
        break;
    }
    return PathCostMapNormal();
}

} // namespace Q7::ScriptGame::Worker::ConstWorker
