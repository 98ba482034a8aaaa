/*
 * Builds the cost maps that tell a search what entering a cell of each label adds to the step
 * itself. A negative cost closes the label to the search, while 0 leaves just the price of the
 * step. Each map is made on first use and then shared as a constant.
 */
#include "game/city/path/PathCostMaps.h"

namespace Q7::ScriptGame::City {

namespace {

// Every map prices all five labels, because PathGridGraph::CostOf throws for a label that it
// cannot find.
PathCostMapRef Make(int32_t board, int32_t water, int32_t obstacle, int32_t workerPlace, int32_t canteenArea)
{
    return std::make_shared<const PathCostMap>(PathCostMap{{PathGridLabel::Board, board},
                                                           {PathGridLabel::Water, water},
                                                           {PathGridLabel::Obstacle, obstacle},
                                                           {PathGridLabel::WorkerPlace, workerPlace},
                                                           {PathGridLabel::CanteenArea, canteenArea}});
}

} // namespace

const PathCostMapRef& PathCostMapNormal()
{
    static const PathCostMapRef map = Make(0, 20, -1, 0, 0);
    return map;
}

const PathCostMapRef& PathCostMapSoft()
{
    static const PathCostMapRef map = Make(0, 20, 100, 40, 60);
    return map;
}

const PathCostMapRef& PathCostMapHard()
{
    static const PathCostMapRef map = Make(0, 20, -1, -1, -1);
    return map;
}

const PathCostMapRef& PathCostMapCanteen()
{
    static const PathCostMapRef map = Make(0, 20, -1, 0, -1);
    return map;
}

const PathCostMapRef& PathCostMapMeal()
{
    // A straight step of 10 comes to 90 on a board but stays 10 in the canteen area.
    static const PathCostMapRef map = Make(80, 120, -1, -1, 0);
    return map;
}

const PathCostMapRef& PathCostMapTryNoWater()
{
    static const PathCostMapRef map = Make(0, 120, -1, 0, 0);
    return map;
}

const PathCostMapRef& PathCostMapOnlyWater()
{
    static const PathCostMapRef map = Make(-1, 0, -1, 0, -1);
    return map;
}

} // namespace Q7::ScriptGame::City
