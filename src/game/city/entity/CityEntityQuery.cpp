/*
 * Answers questions about buildings, workers and queues with plain values copied out at the time
 * of the call, so callers hold no entity or queue record. Units are looked up among the logic
 * entities, queues in the player queue manager. Nothing is cached, so a later call may answer
 * differently.
 */
#include "game/city/entity/CityEntityQuery.h"

#include "config/tables/city.h"
#include "game/city/entity/CityEntityMgr.h"
#include "game/workers/queue/PlayerQueueMgr.h"
#include "protocol/messages/city.h"
#include "protocol/messages/queue.h"

namespace Q7::ScriptGame::City {
namespace {

CityBuildingInfo InfoOf(const LCityEntity& building)
{
    const Ptr<cspb::CityUnitInfo>& record = building.UnitInfo;
    // A building whose record lacks any link down to the building data still counts, at level 0.
    const int32_t level =
        record && record->property && record->property->building ? record->property->building->level : 0;
    return {.Id = building.ID(), .CfgId = building.CfgID(), .Level = level};
}

} // namespace

std::vector<CityBuildingInfo> CityEntityQuery::BuildingsOfType(std::int32_t cfgId) const
{
    std::vector<CityBuildingInfo> found;
    for (const Ptr<LCityEntity>& building : CityEntityMgr::I().AllLCityBuilding(cfgId)) {
        found.push_back(InfoOf(*building));
    }
    return found;
}

std::optional<CityBuildingInfo> CityEntityQuery::Building(std::int64_t unitId) const
{
    const Ptr<LCityEntity> entity = CityEntityMgr::I().OneLCityEntity(unitId);
    // Ids are shared by all unit types, so a worker's id finds an entity here but still gives no
    // building.
    if (!entity || entity->UnitType() != XCfg::CityUnitType::I().Building()) {
        return std::nullopt;
    }
    return InfoOf(*entity);
}

std::vector<std::int32_t> CityEntityQuery::QueueStates(std::int32_t queueType) const
{
    std::vector<Ptr<cspb::PlayerQueue>> queues;
    Queue::PlayerQueueMgr::I().GetQueuesByType(queueType, queues);
    std::vector<std::int32_t> states;
    for (const Ptr<cspb::PlayerQueue>& queue : queues) {
        // One entry per queue, repeats kept: two queues in state 1 give {1, 1}.
        states.push_back(static_cast<std::int32_t>(queue->state));
    }
    return states;
}

std::int32_t CityEntityQuery::WorkerCfgId(std::int64_t workerId) const
{
    const Ptr<LCityEntity> entity = CityEntityMgr::I().OneLCityEntity(workerId);
    // 0 means an unknown id or a unit that is no worker.
    return entity && entity->UnitType() == XCfg::CityUnitType::I().Worker() ? entity->CfgID() : 0;
}

} // namespace Q7::ScriptGame::City
