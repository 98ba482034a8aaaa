#pragma once

#include "game/Fwd.h"
#include "game/workers/WorkerTypes.h"

#include <cstdint>
#include <functional>

namespace cspb {
class CityUnitInfo;
} // namespace cspb

namespace Q7::ScriptGame::City {
class LCityEntity;
} // namespace Q7::ScriptGame::City

namespace Q7::ScriptGame::Worker {

/// Commands to the workers that only the client knows, and their making inside a building. Main thread only.
namespace ClientWorkerCenter {

/// Makes the entity of a unit record; the storm game brings its own kind.
using EntityFactory = std::function<Ptr<City::LCityEntity>(const Ptr<cspb::CityUnitInfo>&)>;

void ClientBuild(std::int64_t workerId, std::int64_t targetId);
void ClientEnterHouse(std::int64_t workerId, std::int64_t targetId, CommandSource source);
void ClientRepair(std::int64_t workerId, std::int64_t targetId);

/// A copy of the template worker that starts inside the building; none when the template has no entity.
Ptr<City::LCityEntity> CreateClientWorkerInBuilding(std::int64_t templateWorkerId, std::int64_t buildingId,
                                                    const EntityFactory& factory = {});
/// Stands where the building's second route ends; without such a point, where it was made.
Ptr<City::LCityEntity> CreateClientWorkerInBuilding(const cspb::CityUnitInfo& templateInfo, std::int64_t buildingId,
                                                    const EntityFactory& factory = {});
/// A worker's record with a random id, the template's look and name, and nothing else.
Ptr<cspb::CityUnitInfo> GenClientWorkerInfo(const cspb::CityUnitInfo& templateInfo);

} // namespace ClientWorkerCenter
} // namespace Q7::ScriptGame::Worker
