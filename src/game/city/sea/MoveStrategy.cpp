/*
 * Picks a swimmer's next destination, has a path to it found through water, and answers a random
 * speed factor for that trip.
 */
#include "game/city/sea/MoveStrategy.h"

#include "game/city/entity/CityEntityMgr.h"
#include "game/city/path/PathCostMaps.h"
#include "game/kit/utils/LRandom.h"
#include "game/workers/common/WorkerPathFindExtend.h"

#include <cmath>

namespace Q7::ScriptGame::City {

Task<float> MoveStrategy::NextPathAsync(Vector3 /*currentPos*/, std::shared_ptr<std::vector<Vector3>> /*result*/)
{
    co_return 1.0f;
}

Task<float> AroundCityMoveStrategy::NextPathAsync(Vector3 currentPos, std::shared_ptr<std::vector<Vector3>> result)
{
    const float speedScale = LRandom::GetRandom(m_SpeedScaleRange.x, m_SpeedScaleRange.y);
    const float range = LRandom::GetRandom(m_Range.x, m_Range.y);
    // A uniform point of the unit disc.
    const float angle = LRandom::GetRandom(0.0f, 6.2831855f);
    // The square root keeps points from crowding round the middle. A draw of 0.25 gives radius
    // 0.5, so a range of 30 puts the target 15 from the centre; the default range never puts it
    // farther than 35.
    const float radius = std::sqrt(LRandom::GetRandom());
    const Vector2 p(radius * std::cos(angle), radius * std::sin(angle));
    const Ptr<LCityEntity> centerEntity = CityEntityMgr::I().OneLCityEntity(m_CenterId);
    const Vector3 centre = centerEntity ? centerEntity->PlaceInfo.CenterPosition() : currentPos;
    const Vector3 target = centre + Vector3(p.x, 0, p.y) * range;
    co_await Worker::WorkerPathFindExtend::I().FindPath(currentPos, target, result, PathCostMapOnlyWater());
    co_return speedScale;
}

} // namespace Q7::ScriptGame::City
