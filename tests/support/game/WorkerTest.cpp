/*
 * Builds a small city in the game's shared singletons and clears much of it again after the test.
 * The constructor bakes optional tree content, sets the client configuration, lays the block grid
 * and only then places the first building, because the later steps use what the earlier ones set
 * up. AddBuilding and AddWorker pass unit messages to the entity manager, and Body and Job look up
 * a worker's models by id. UseTree puts a baked tree where the configured root expects it.
 */
#include "support/game/WorkerTest.h"

#include "base/text/Format.h"
#include "base/text/Strings.h"
#include "config/tables/buildings.h"
#include "config/tables/city.h"
#include "config/tables/workers.h"
#include "core/module/ModuleMgr.h"
#include "core/resource/DisplayKeyMap.h"
#include "core/singleton/SingletonConfig.h"
#include "engine/trees/TreeAsset.h"
#include "game/RegisterTypes.h"
#include "game/city/block/BlockRectConf.h"
#include "game/city/block/CityBlockConfigMgr.h"
#include "game/city/block/CityBlockMgr.h"
#include "game/city/building/LHouse.h"
#include "game/city/entity/CityEntityMgr.h"
#include "game/city/entity/ICityEntityFactory.h"
#include "game/city/path/CityBlockPathMgr.h"
#include "game/city/worker/CityWorkerModel.h"
#include "game/city/worker/LCityWorker.h"
#include "game/workers/WorkerConfig.h"
#include "game/workers/WorkerMgr.h"
#include "game/workers/ai/WorkerAIFactory.h"
#include "game/workers/command/WorkerJobCommandMgr.h"
#include "protocol/messages/city.h"
#include "script/RegisterTypes.h"
#include "script/settings/ClientConfig.h"
#include "script/settings/DisplayKeyID.h"
#include "script/trees/BehaviorTreeMgr.h"

namespace test {
namespace {

using namespace Q7::ScriptGame;

/// A building that stands as the test placed it.
class LPlainBuilding final : public City::LCityEntity
{};

class RPlainBuilding final : public City::RCityEntity
{};

/// Dwellings are houses with beds; every other building is plain.
class BuildingFactory final : public City::ICityEntityFactory
{
public:
    base::Ptr<City::LCityEntity> CreateLCitiEntity(const cspb::CityUnitInfo& unitInfo) override
    {
        if (unitInfo.cfgID == XCfg::BuildingIDType::Dwelling) {
            return base::New<City::LHouse>();
        }
        return base::New<LPlainBuilding>();
    }
    base::Ptr<City::RCityEntity> CreateRCityEntity(const cspb::CityUnitInfo& /*unitInfo*/) override
    {
        return base::New<RPlainBuilding>();
    }
};

constexpr const char* kTreeRoot = "Assets/Q7/Res/BehaviorTree";
constexpr const char* kClimbCurve = "Assets/Q7/Res/Worker/Climb.asset";

// The header line names the folder the content is baked for, the same one from which UseTree
// builds its paths.
std::string InTreeFolder(std::string_view content)
{
    return base::Concat("folder: Assets/Q7/Res/BehaviorTree/Worker\n", content, "\n");
}

} // namespace

WorkerTest::WorkerTest(std::string_view tables, std::string_view content) : CityEntityTest(tables)
{
    // The trees may name the game's own nodes.
    Q7::ScriptCore::RegisterTypes();
    Q7::ScriptGame::RegisterTypes();
    if (!content.empty()) {
        Tables.Write("test/trees.yaml", InTreeFolder(content));
        // The baker returns its errors as a list, so they are thrown here, one per line, before
        // the bundles are opened.
        if (const baker::BakeResult result = Tables.Bake(); !result.Errors.empty()) {
            throw std::runtime_error(base::Join("\n", result.Errors));
        }
        Tables.OpenAllBundles();
    }
    const base::Ptr<Q7::ScriptCore::ClientConfig> config = base::New<Q7::ScriptCore::ClientConfig>();
    config->BehaviorTreeCfg.AssetRootPath = kTreeRoot;
    QEL::SingletonConfig<Q7::ScriptCore::ClientConfig>::Set(config);
    // The grid without its footprint file: the plain buildings use the built-in footprint 0, one board cell.
    const base::Ptr<City::BlockRectConf> board = base::New<City::BlockRectConf>(1, 1);
    board->Set(0, 0, City::CityBlockInfo::Board);
    // Entry 0 must exist before the first AddBuilding, which copies it for other kinds.
    City::CityBlockConfigMgr::I().BuildingConfigData[0] = board;
    City::CityBlockMgr::I().CreateCityBlocks(City::CityBlockMgr::CityMapId);
    QEL::ModuleMgr::I().Register(City::CityBlockPathMgr::I());
    QEL::ModuleMgr::I().Register(Q7::ScriptCore::BehaviorTreeMgr::I());
    // Marked before ReBuildPathData, which would otherwise work from a grid without the deck.
    City::CityBlockMgr::I().SetBlockInfo(base::RectInt(kDeckStart, kDeckStart, kDeckSize, kDeckSize),
                                         City::CityBlockInfo::Board, City::CityBlockMgr::CityMapId);
    City::CityBlockPathMgr::I().ReBuildPathData();
    // Set before the AddBuilding call at the end of the constructor, which already creates a
    // building.
    City::CityEntityMgr::I().SetFactory(&XCfg::CityUnitType::Building, base::New<BuildingFactory>());
    // The climb out of the water rises one unit along its way.
    const base::Ptr<Worker::AnimationClipMotionCurveInfo> climb = base::New<Worker::AnimationClipMotionCurveInfo>();
    climb->CurveZ = base::Curve::Linear(0, 0, 1, 1);
    Resources->Add(kClimbCurve, climb);
    QEL::SingletonConfig<QEL::DisplayKeyMap>::I()->Paths[Q7::ScriptCore::DisplayKeyID::WorkerUpCurveSo].Prefab =
        kClimbCurve;
    City::CityWorkerModel::I().Init(XCfg::ScheduleState::I().Idle(), nullptr);
    AddBuilding(kRationCenter, XCfg::BuildingIDType::CityHall, 50, 50);
}

void WorkerTest::TearDown()
{
    // Entities go first, while the models, footprints and configuration they were made with are
    // still there.
    City::CityEntityMgr::I().DeleteAllEntity();
    Worker::WorkerJobCommandMgr::I().DeInit();
    Worker::WorkerAIFactory::I().DeInit();
    City::CityWorkerModel::I().DeInit();
    City::CityBlockConfigMgr::I().BuildingConfigData.clear();
    QEL::SingletonConfig<Q7::ScriptCore::ClientConfig>::Set(nullptr);
    CityEntityTest::TearDown();
    // Creates the grid afresh, so that the deck marked by this test does not stay for the next
    // one.
    City::CityBlockMgr::I().CreateCityBlocks(City::CityBlockMgr::CityMapId);
}

// Fills the health and state records as well as the ids, so the new worker has a complete property
// to start from. The result is null if the entity made is not an LCityWorker.
base::Ptr<City::LCityWorker> WorkerTest::AddWorker(int64_t id, int32_t cfgId, int64_t assignedUnitId, int32_t workType,
                                                   bool isClientUnit)
{
    const base::Ptr<cspb::CityUnitInfo> unit = Unit(id, "Worker", cfgId);
    unit->IsClientUnit = isClientUnit;
    const auto prop = base::New<cspb::CityWorkerProp>();
    prop->imageCfgID = 1;
    prop->nameCfgID = 1;
    prop->healthInfo = base::New<cspb::WorkerHealthInfo>();
    prop->stateInfo = base::New<cspb::WorkerStateInfo>();
    prop->stateInfo->assignedUnitID = assignedUnitId;
    prop->stateInfo->workType = workType;
    unit->property->worker = prop;
    return City::CityEntityMgr::I().CreateEntity(unit, false).As<City::LCityWorker>();
}

base::Ptr<City::LCityEntity> WorkerTest::AddBuilding(int64_t id, int32_t cfgId, int x, int z)
{
    // Every kind stands on one board cell.
    City::CityBlockConfigMgr& footprints = City::CityBlockConfigMgr::I();
    // An entry already stored for the kind is kept, so a second building of the same kind changes
    // nothing here. The call to at(0) throws if the constructor's entry is missing.
    footprints.BuildingConfigData.try_emplace(cfgId, footprints.BuildingConfigData.at(0));
    const base::Ptr<City::LCityEntity> building =
        City::CityEntityMgr::I().CreateEntity(Unit(id, "Building", cfgId, x, z), false);
    // Only an entity that is not an LBuilding is given its place by hand, facing positive z.
    if (!building.As<City::LBuilding>()) {
        building->SetPlaceInfo(City::PlaceInfo(x, z, City::BlockDirection::Positive_Z, cfgId), false);
    }
    return building;
}

// Restarts the model, because the schedule state is handed over as an argument of Init.
void WorkerTest::SetScheduleState(int32_t scheduleState)
{
    City::CityWorkerModel::I().DeInit();
    City::CityWorkerModel::I().Init(scheduleState, nullptr);
}

// The worker must already be known to the manager, since the result of the lookup is dereferenced
// directly. The same holds for Job.
Worker::WorkerActionModel& WorkerTest::Body(int64_t workerId)
{
    return *Worker::WorkerMgr::I().GetWorkerActionModel(workerId);
}

Worker::WorkerJobModel& WorkerTest::Job(int64_t workerId)
{
    return *Worker::WorkerMgr::I().GetWorkerJobModel(workerId);
}

// The name must be that of a baked tree. For example, "Idle" is loaded from the bundles and added
// as "Assets/Q7/Res/BehaviorTree/Worker/Idle.asset".
void WorkerTest::UseTree(const std::string& name)
{
    Resources->Add(std::string(kTreeRoot) + "/Worker/" + name + ".asset", BakedContent::Load<engine::TreeAsset>(name));
}

} // namespace test
