/*
 * Sends job commands to workers that exist on the client alone, and makes such workers as copies
 * of a template. Creation by id finds the template's entity and passes its record on to creation
 * by record. That step builds a fresh record, has an entity made from it, places it by the
 * building's route and then orders it into the building. A null result means that no entity was
 * made.
 */
#include "game/workers/queue/ClientWorkerCenter.h"

#include "config/tables/city.h"
#include "core/singleton/SingletonConfig.h"
#include "game/city/entity/CityEntityMgr.h"
#include "game/kit/utils/LRandom.h"
#include "game/management/BuildingInteractionConfig.h"
#include "game/workers/WorkerActionModel.h"
#include "game/workers/WorkerMgr.h"
#include "game/workers/command/WorkerJobCommandMgr.h"
#include "game/workers/common/BuildMgrExtend.h"
#include "protocol/messages/city.h"

namespace Q7::ScriptGame::Worker::ClientWorkerCenter {

void ClientBuild(std::int64_t workerId, std::int64_t targetId)
{
    WorkerJobCommandMgr::I().CommandExecute(CommandType::Build, workerId, targetId, CommandSource::Player);
}

void ClientEnterHouse(std::int64_t workerId, std::int64_t targetId, CommandSource source)
{
    WorkerJobCommandMgr::I().CommandExecute(CommandType::EnterHouse, workerId, targetId, source);
}

void ClientRepair(std::int64_t workerId, std::int64_t targetId)
{
    WorkerJobCommandMgr::I().CommandExecute(CommandType::Repair, workerId, targetId, CommandSource::Player);
}

Ptr<City::LCityEntity> CreateClientWorkerInBuilding(std::int64_t templateWorkerId, std::int64_t buildingId,
                                                    const EntityFactory& factory)
{
    const Ptr<City::LCityEntity> source = City::CityEntityMgr::I().OneLCityEntity(templateWorkerId);
    // Nothing has been made at this point, so the caller has nothing to clean up after a null
    // result.
    if (!source || !source->UnitInfo) {
        return nullptr;
    }
    return CreateClientWorkerInBuilding(*source->UnitInfo, buildingId, factory);
}

Ptr<cspb::CityUnitInfo> GenClientWorkerInfo(const cspb::CityUnitInfo& templateInfo)
{
    const Ptr<cspb::CityUnitInfo> info = New<cspb::CityUnitInfo>();
    info->IsClientUnit = true;
    // The id is drawn here and not copied, so that the worker and its template can stand side by
    // side.
    info->unitID = LRandom::GetRandomL();
    info->unitType = XCfg::CityUnitType::I().Worker();
    info->cfgID = templateInfo.cfgID;
    info->property = New<cspb::CityPropertyUnion>();
    const Ptr<cspb::CityWorkerProp> worker = New<cspb::CityWorkerProp>();
    // Health and state begin as new records, so nothing of the template's present condition passes
    // to the copy.
    worker->healthInfo = New<cspb::WorkerHealthInfo>();
    worker->stateInfo = New<cspb::WorkerStateInfo>();
    // A template without worker properties still gives a usable record; its image and name then
    // keep the values of a new `CityWorkerProp`.
    const Ptr<cspb::CityWorkerProp> look = templateInfo.property ? templateInfo.property->worker : nullptr;
    if (look) {
        worker->imageCfgID = look->imageCfgID;
        worker->nameCfgID = look->nameCfgID;
    }
    info->property->worker = worker;
    return info;
}

Ptr<City::LCityEntity> CreateClientWorkerInBuilding(const cspb::CityUnitInfo& templateInfo, std::int64_t buildingId,
                                                    const EntityFactory& factory)
{
    const Ptr<cspb::CityUnitInfo> info = GenClientWorkerInfo(templateInfo);
    // An empty factory leaves the making to the city's entity manager.
    const Ptr<City::LCityEntity> entity = factory ? factory(info) : City::CityEntityMgr::I().CreateEntity(info, true);
    if (!entity) {
        return nullptr;
    }
    BuildMgrExtend& builds = BuildMgrExtend::I();
    const Ptr<BuildingInteractionConfig> config = SingletonConfig<BuildingInteractionConfig>::I();
    const BuildingInteractionInfo* record =
        config ? config->GetByBuildingLevelCfgId(builds.GetBuildLevelCfgId(buildingId)) : nullptr;
    const std::vector<base::Vector3>* points = record ? &record->Info2.RelativePoints : nullptr;
    WorkerActionModel* model = WorkerMgr::I().GetWorkerActionModel(entity->ID());
    // Without a point of the second route the worker stays where it was born.
    if (points && !points->empty() && model) {
        // The worker stands on the last point and looks back at the one before it: with points A,
        // B, C it stands at C and faces B. A single point has no predecessor, so the negated
        // `LookAtPos` serves as the point to look at. Both are relative to the building and need
        // the same conversion to world space.
        const base::Vector3 position = builds.GetBuildRelativeWorldPos(buildingId, points->back());
        const base::Vector3 look = points->size() >= 2 ? (*points)[points->size() - 2] : -record->Info2.LookAtPos;
        model->FlashTo(position, builds.GetBuildRelativeWorldPos(buildingId, look), false);
    }
    // Given after the placement, so that the order finds the worker at its final place, and given
    // also when there was no point to move it to.
    ClientEnterHouse(entity->ID(), buildingId, CommandSource::Player);
    return entity;
}

} // namespace Q7::ScriptGame::Worker::ClientWorkerCenter
