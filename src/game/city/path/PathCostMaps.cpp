#include "game/city/path/PathCostMaps.h"

namespace Q7::ScriptGame::City {

namespace {

PathCostMapRef Make(int32_t water)
{
    return std::make_shared<const PathCostMap>(PathCostMap{{PathGridLabel::Board, 0},
                                                           {PathGridLabel::Water, water},
                                                           {PathGridLabel::Obstacle, -1},
                                                           {PathGridLabel::WorkerPlace, 0},
                                                           {PathGridLabel::CanteenArea, 0}});
}

} // namespace

const PathCostMapRef& PathCostMapNormal()
{
    static const PathCostMapRef map = Make(20);
    return map;
}

const PathCostMapRef& PathCostMapTryNoWater()
{
    static const PathCostMapRef map = Make(120);
    return map;
}

} // namespace Q7::ScriptGame::City
