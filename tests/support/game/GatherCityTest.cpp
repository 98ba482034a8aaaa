/*
 * Builds a small city in memory for tests of gather points, chests, rafts and sharks. StartCity
 * has to come first: it registers types, bakes the footprints, makes models and curves, and only
 * then starts the modules that use them. After it a test makes units with GatherPoint, hands them
 * to Create, and raises the scene event through LoadCityScene. TearDown clears the singletons that
 * StartCity filled, because these live longer than the test.
 */
#include "support/game/GatherCityTest.h"

#include "actors/RegisterTypes.h"
#include "actors/actor/ActorMgr.h"
#include "actors/effects/EffectManager.h"
#include "actors/motion/MotionCurves.h"
#include "base/text/Format.h"
#include "config/tables/city.h"
#include "core/module/ModuleMgr.h"
#include "core/resource/DisplayKeyMap.h"
#include "core/resource/ResourceMgr.h"
#include "core/singleton/SingletonConfig.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/Node.h"
#include "game/RegisterTypes.h"
#include "game/city/area/AreaDrawingConfig.h"
#include "game/city/block/CityBlockMgr.h"
#include "game/city/entity/CityEntityMgr.h"
#include "game/kit/utils/CustomFollow.h"
#include "game/workers/WorkerConfig.h"
#include "map/RegisterTypes.h"
#include "net/time/GameTime.h"
#include "protocol/RegisterTypes.h"
#include "protocol/messages/city.h"
#include "script/camera/CameraConfig.h"
#include "script/camera/CameraMgr.h"
#include "script/settings/DisplayKeyID.h"

namespace test {

using base::New;
using base::Ptr;
using Q7::ScriptGame::City::CityBlockMgr;
using Q7::ScriptGame::City::CityEntityMgr;
using QEL::SingletonConfig;

void GatherCityTest::StartCity(std::string_view footprints)
{
    cspb::RegisterTypes();
    QEL::Map::RegisterTypes();
    Q7::ScriptCore::RegisterActorTypes();
    Q7::ScriptGame::RegisterTypes();
    Bake(base::Concat("folder: Assets/Q7/Res/Config\ntext CityBlockBuildingConf.json:\n  json: ", footprints, "\n"));
    // Built here rather than in the constructor, which only keeps the YAML text; Tables is
    // therefore empty until StartCity has run.
    Tables.emplace(m_TablesYaml);
    // Makes the resource manager answer from this test's Resources, where the models and curves
    // below are added.
    QEL::ResourceMgr::Install(Resources);
    Q7::ScriptCore::ActorMgr::Init({});
    // Must precede the AddModel calls, which write their paths into this map.
    QEL::SingletonConfig<QEL::DisplayKeyMap>::Set(New<QEL::DisplayKeyMap>());
    AddModel(GatherKey, "GatherPoint", {"Root"});
    AddModel(BoxKey, "Chest", {});
    const base::Ref<engine::Node> raft = AddModel(RefugeeKey, "Raft", {"Seat1", "Seat2"});
    const base::Ref<Q7::ScriptGame::AnimNodeConfig> seats = raft->AddComponent<Q7::ScriptGame::AnimNodeConfig>();
    // Find relies on the two children that AddModel has just created; each seat is paired with the
    // animation name "falldown".
    seats->Nodes = {{raft->Find("Seat1"), "falldown"}, {raft->Find("Seat2"), "falldown"}};
    AddModel(SharkKey, "Shark", {});
    AddModel(Q7::ScriptCore::DisplayKeyID::GatherBirthEffect, "Splash", {}, "Assets/Q7/Res/Effect/");
    AddModel(Q7::ScriptCore::DisplayKeyID::GatherDestroyEffect, "Foam", {}, "Assets/Q7/Res/Effect/");
    // The click bobs, the spawn rises from below; both end at rest.
    const auto curves = [this](const std::string& name, std::vector<base::Keyframe> keys) {
        const Ptr<Q7::ScriptCore::AnimationClipCurves> asset = New<Q7::ScriptCore::AnimationClipCurves>();
        // Read before the keys are moved away on the next line. The keys must be in order of time
        // and not empty, as the last one gives the length: 0.5 for the click, 0.6 for the spawn.
        asset->Length = keys.back().time;
        asset->Curves[Q7::ScriptCore::CurveProperty::LocalPosY] = base::Curve{.keys = std::move(keys)};
        const std::string path = "Assets/Q7/Res/Model/Sea/" + name + ".asset";
        Resources->Add(path, asset);
        return path;
    };
    // This is the entry that AddModel made for the birth effect. Its Prefab stays as it is, and
    // the two curve paths are added beside it.
    QEL::DisplayPath& birth =
        QEL::SingletonConfig<QEL::DisplayKeyMap>::I()->Paths[Q7::ScriptCore::DisplayKeyID::GatherBirthEffect];
    // Dips to -0.3 at 0.2 seconds and is back at 0 at 0.5.
    birth.Other =
        curves("Click", {{.time = 0, .value = 0}, {.time = 0.2f, .value = -0.3f}, {.time = 0.5f, .value = 0}});
    // Starts 20 units below the resting height and reaches it after 0.6 seconds.
    birth.Profile = curves("Spawn", {{.time = 0, .value = -20}, {.time = 0.6f, .value = 0}});
    // A worker climbs out of the water along a curve.
    const Ptr<Q7::ScriptGame::Worker::AnimationClipMotionCurveInfo> climb =
        New<Q7::ScriptGame::Worker::AnimationClipMotionCurveInfo>();
    // A straight line from (0, 0) to (1, 1), so the value at 0.5 is 0.5.
    climb->CurveZ = base::Curve::Linear(0, 0, 1, 1);
    Resources->Add("Assets/Q7/Res/Worker/Climb.asset", climb);
    QEL::SingletonConfig<QEL::DisplayKeyMap>::I()->Paths[Q7::ScriptCore::DisplayKeyID::WorkerUpCurveSo].Prefab =
        "Assets/Q7/Res/Worker/Climb.asset";
    // Default objects stand in for the config assets here and below; TearDown sets these back to
    // null.
    SingletonConfig<Q7::ScriptGame::City::AreaDrawingConfig>::Set(New<Q7::ScriptGame::City::AreaDrawingConfig>());
    SingletonConfig<Q7::ScriptCore::CameraConfig>::Set(New<Q7::ScriptCore::CameraConfig>());
    Q7::ScriptCore::CameraMgr::I().SetSceneCamera(New<Q7::ScriptCore::SceneCfg>());
    QEL::ModuleMgr& modules = QEL::ModuleMgr::I();
    // The modules are registered after everything they may look up is in place, and the entity
    // manager is made active last, when the time, the effects and the grid are already registered.
    modules.Register(QEL::GameTime::I());
    modules.Register(Q7::ScriptCore::EffectManager::I());
    modules.Register(CityBlockMgr::I());
    modules.Register(CityEntityMgr::I());
    CityEntityMgr::I().SetActive(true);
}

void GatherCityTest::TearDown()
{
    // Cleaned first, so that the modules let go of their entities while actors, configs and tables
    // still exist.
    QEL::ModuleMgr::I().CleanAll();
    Q7::ScriptCore::ActorMgr::DeInit();
    QEL::SingletonConfig<QEL::DisplayKeyMap>::Set(nullptr);
    SingletonConfig<Q7::ScriptGame::City::AreaDrawingConfig>::Set(nullptr);
    SingletonConfig<Q7::ScriptCore::CameraConfig>::Set(nullptr);
    Q7::ScriptCore::CameraMgr::I().SetSceneCamera(nullptr);
    // Makes the city's blocks anew, so that no cell occupied by this test's units is left to the
    // next test.
    CityBlockMgr::I().CreateCityBlocks(CityBlockMgr::CityMapId);
    // The rows go only after the modules that read them have been cleaned.
    Tables.reset();
    AssetsTest::TearDown();
}

base::Ref<engine::Node> GatherCityTest::AddModel(int displayKey, const std::string& name,
                                                 std::initializer_list<const char*> children, const char* folder)
{
    // The folder and the name make the path: with the default folder, "Shark" becomes
    // Assets/Q7/Res/Model/Sea/Shark.prefab. The resources and the display key must agree on it.
    const std::string path = base::Concat(folder, name, ".prefab");
    const Ptr<engine::Node> model = New<engine::Node>(name);
    model->AddComponent<engine::BoxCollider>();
    for (const char* child : children) {
        // Children are empty nodes directly below the root, known by their names alone.
        engine::Node::Create(child, model.Get());
    }
    Resources->Add(path, model);
    QEL::SingletonConfig<QEL::DisplayKeyMap>::I()->Paths[displayKey].Prefab = path;
    return model.Get();
}

Ptr<cspb::CityUnitInfo> GatherCityTest::GatherPoint(int64_t id, int64_t groupId, int32_t groupCfgId, int32_t cfgId,
                                                    int x, int z, int32_t storage)
{
    const Ptr<cspb::CityUnitInfo> unit = New<cspb::CityUnitInfo>();
    unit->unitID = id;
    unit->unitType = XCfg::CityUnitType::I().ChildGather();
    unit->cfgID = cfgId;
    unit->pos = New<cspb::Coord>();
    unit->pos->X = x;
    unit->pos->Z = z;
    unit->property = New<cspb::CityPropertyUnion>();
    unit->property->gather = New<cspb::CityChildGatherProp>();
    // Points of one group share this id, while each has a unitID of its own.
    unit->property->gather->gatherID = groupId;
    unit->property->gather->gatherCfgID = groupCfgId;
    unit->property->gather->storage = storage;
    return unit;
}

void GatherCityTest::Create(const Ptr<cspb::CityUnitInfo>& unit)
{
    // Needs StartCity before it, which registers the manager and makes it active.
    CityEntityMgr::I().CreateEntity(unit, true);
}

void GatherCityTest::LoadCityScene()
{
    QEL::ModuleMgr::I().OnEvent<QEL::ISceneLoadedEvent>(std::string("Q7_City_01"));
}

} // namespace test
