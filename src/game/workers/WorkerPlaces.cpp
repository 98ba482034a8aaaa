/*
 * Thin queries and requests that connect worker logic to houses, refugee units, gather sites and
 * the canteen. Nothing is stored here; beds and gather records stay with the city objects that own
 * them. A bed obtained through TryFindHouse is given back through ReleaseBed with the house id it
 * returned.
 */
#include "game/workers/WorkerPlaces.h"

#include "config/tables/buildings.h"
#include "engine/scene/Node.h"
#include "game/city/building/LHouse.h"
#include "game/city/entity/CityEntityMgr.h"
#include "game/city/gather/CityGatherMgr.h"
#include "game/city/rescue/CityInteractionMgr.h"
#include "game/management/CityCanteenMgr.h"
#include "protocol/messages/city.h"

#include <algorithm>

namespace Q7::ScriptGame::Worker::WorkerPlaces {

int64_t TryFindHouse(int64_t workerId)
{
    // A house that the player is still placing is only its picture, which goes once it is confirmed or given up.
    const std::vector<Ptr<City::LCityEntity>> dwellings = City::CityEntityMgr::I().AllLCityBuilding<City::LCityEntity>(
        XCfg::BuildingIDType::Dwelling,
        [](const City::LCityEntity& house) { return house.State != City::CityEntityState::Placing; });
    // A house takes one worker twice: a bed the worker holds already is its own.
    for (const Ptr<City::LCityEntity>& dwelling : dwellings) {
        // The cast gives null for a dwelling that is not a house, and such an entry is skipped.
        const Ptr<City::LHouse> house = dwelling.As<City::LHouse>();
        if (house && std::ranges::find(house->BedWorkerIds(), workerId) != house->BedWorkerIds().end()) {
            return house->ID();
        }
    }
    // Runs only after every dwelling was searched for a bed already held, so repeated calls do not
    // claim a second one. The first house with a bed left is the only one asked; if it refuses,
    // the result is 0.
    for (const Ptr<City::LCityEntity>& dwelling : dwellings) {
        const Ptr<City::LHouse> house = dwelling.As<City::LHouse>();
        if (house && house->LeftBed() > 0) {
            return house->RequestBed(workerId) ? house->ID() : 0;
        }
    }
    return 0;
}

void ReleaseBed(int64_t houseId, int64_t workerId)
{
    if (const Ptr<City::LHouse> house = City::CityEntityMgr::I().OneLCityEntity<City::LHouse>(houseId)) {
        house->RemoveBed(workerId);
    }
}

std::optional<AnimSpot> RefugeeSpot(int64_t unitId, int64_t workerId)
{
    const AnimNodeConfig::AnimNode* node = City::CityInteractionMgr::I().GetRefugeeWorkerAnimNode(unitId, workerId);
    if (!node || !node->Node) {
        return std::nullopt;
    }
    // Position and name are copied, so the spot does not follow the node if it moves later.
    return AnimSpot{.Position = node->Node->Position(), .AnimName = node->AnimName};
}

int64_t GatherChildOf(int64_t workerId)
{
    // Starts at 0 because the lookup's outcome is read only from this variable.
    int64_t childId = 0;
    City::CityGatherMgr::I().GetGatherChildIdByWorkerId(workerId, childId);
    return childId;
}

void RequestRecoverGather(int64_t siteId, const std::vector<int64_t>& workerIds)
{
    City::CityGatherMgr::I().RequestRecoverGatherReq(siteId, workerIds);
}

// An empty result and 0 mean different things, so test has_value() before the number. With 7
// hungry workers the result is 7, or 0 if the meal is automatic or has no data; outside meal time
// it is empty.
std::optional<int32_t> MealHungryToSend()
{
    const CityCanteenMgr& canteen = CityCanteenMgr::I();
    if (!canteen.IsMealTime()) {
        return std::nullopt;
    }
    const Ptr<cspb::WorkerEatingInfo>& meal = canteen.MealData();
    return !meal || meal->isAuto ? 0 : meal->hungryCnt;
}

} // namespace Q7::ScriptGame::Worker::WorkerPlaces
