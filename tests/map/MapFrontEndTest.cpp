/*
 * Drives the static map front end through whole loads, frames and unloads of a generated sample
 * world, with probes in place of real input, layers and obstacles. The fixture puts the files and
 * the map root template into the resource service, initialises the map module, hands over the
 * input and layer types and then initialises the front end; a test starts from there by loading a
 * map. Zoom changes are announced at once, but the detail level follows only in LateUpdate, so
 * tests call it before they look at levels. Since nearly all of this state is static, TearDown has
 * to undo it.
 */
#include "base/json/Json.h"
#include "core/app/MapDef.h"
#include "engine/assets/Bundle.h"
#include "engine/assets/Template.h"
#include "engine/assets/TextAsset.h"
#include "engine/reflect/Reflect.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "map/RegisterTypes.h"
#include "map/camera/MapCameraMgr.h"
#include "map/camera/MapCameraSetting.h"
#include "map/config/MapConfig.h"
#include "map/core/Map.h"
#include "map/core/MapManager.h"
#include "map/core/ObstacleServices.h"
#include "map/data/MapDataBinding.h"
#include "map/frontend/IMapInput.h"
#include "map/frontend/MapChangeRegistries.h"
#include "map/frontend/MapLayerLOD.h"
#include "map/frontend/MapMgr.h"
#include "map/geometry/CurveConfig.h"
#include "map/loading/LoadingTaskManager.h"
#include "map/lod/KeepScale.h"
#include "map/lod/LodMgr.h"
#include "map/lod/MapLODComponents.h"
#include "map/module/MapModule.h"
#include "map/navigation/MapDynamicObstacleManager.h"
#include "map/resource/MapModuleResourceMgr.h"
#include "map/resource/MapResourceMgrImpl.h"
#include "mapgen/SampleWorldMap.h"
#include "support/core/CoreTest.h"
#include "support/engine/BakedContent.h"
#include "support/map/SampleWorldResources.h"

#include <gmock/gmock.h>

namespace QEL::Map {
namespace {

using testing::ElementsAre;

/// A front-end layer that writes down what the front end asks of it.
class ProbeLayer final : public MapLayer
{
public:
    // Writes the call down before it answers, so a refused load appears in the list too. A name
    // that starts with "Failing" makes the load fail, which lets a test choose the outcome through
    // the type group alone.
    bool Load(const Ptr<config::MapLayerData>&) override
    {
        Calls().push_back("Load " + LayerName);
        return !LayerName.starts_with("Failing");
    }
    void Unload() override { Calls().push_back("Unload " + LayerName); }
    void SetLookAtPosition(Vector3 pos) override { Calls().push_back("LookAt " + pos.ToString()); }
    void SetZoom(float value) override { Calls().push_back(Format("Zoom {0}", value)); }
    // A negative level means that the layer has none of its own, and the front end then answers
    // with the whole part of the zoom.
    int32_t GetCurrentLOD() const override { return -1; }
    void Update() override { Calls().push_back("Update"); }
    void OnCurrentMapChange() override { Calls().push_back("MapChange"); }

    // One list for all instances, because the front end creates the layers itself from their
    // registered type and a test has no object to ask beforehand. It outlives a test, so the
    // fixture's constructor clears it.
    static std::vector<std::string>& Calls()
    {
        static std::vector<std::string> calls;
        return calls;
    }
};

/// The touches as the map front end drives them.
class CountingInput final : public IMapInput
{
public:
    void Init() override { ++Inits; }
    void Update() override { ++Updates; }
    // Registering counts up and leaving counts down, so 1 means that touches are connected once
    // and 0 that nothing was left behind.
    void RegisterTouch() override { ++Registered; }
    void UnRegisterTouch() override { --Registered; }
    void Tap(const Ref<Node>&) override {}

    int Inits = 0;
    int Updates = 0;
    int Registered = 0;
};

/// Obstacles wherever a test says, which write down every circle asked about.
class ChosenObstacles final : public IMapGlobalObstacleManager
{
public:
    void OnDestroy() override {}
    void InitView() override {}
    bool FindIntersectionFast(Vector2, Vector2, Vector2&, Vector2&, Vector2&) override { return false; }
    bool IsIntersectedWithObstacles(float x, float z, float radius) override
    {
        // The place is noted before the answer is given, so that blocked places are kept as well,
        // in the order in which they were asked about. The radius is only passed on to Blocked.
        Asked.emplace_back(x, z);
        return Blocked(x, z, radius);
    }
    bool IsPointIntersectedWithObstacles(float, float) override { return false; }
    bool IsGridCollidedWithObstacle(int32_t, int32_t) override { return false; }
    void SetIsGlobalObstaclesVisible(bool) override {}

    // Until a test replaces it, there is an obstacle everywhere.
    std::function<bool(float, float, float)> Blocked = [](float, float, float) { return true; };
    std::vector<Vector2> Asked;
};

// Keeps the levels in the order heard, without the second argument. A handler is registered by
// address, so it has to leave the registry before it goes out of scope.
struct LodHeard final : IMapLodChangeHandler
{
    void OnLodChange(int32_t lod, float) override { Levels.push_back(lod); }
    std::vector<int32_t> Levels;
};

struct ZoomHeard final : IMapZoomChangeHandler
{
    void OnZoomChanged(float zoom) override { Zooms.push_back(zoom); }
    std::vector<float> Zooms;
};

// Copies the bytes unchanged, so the asset does not depend on the buffer it was made from.
Ptr<TextAsset> Text(const Bytes& bytes)
{
    const Ptr<TextAsset> asset = New<TextAsset>();
    asset->Text.assign(bytes.begin(), bytes.end());
    return asset;
}

/// The sample world, with a second map of the same files, behind the map engine's resource service; the map root
/// template with its camera and layer root; the front end with counting touches.
class MapFrontEnd : public test::CoreTest
{
public:
    MapFrontEnd()
    {
        RegisterTypes();
        // The probe needs a registered type of its own, since the type group below finds it
        // through the registry. The name given here is also the one that the front end's load
        // error prints.
        Reflect<ProbeLayer, MapLayer>("FrontProbeLayer");
        ProbeLayer::Calls().clear();

        for (const auto& [path, bytes] : mapgen::MakeSampleWorldFiles({})) {
            Resources->Add(path, Text(bytes));
        }
        // The models that the world preloads; the rest come with the layers.
        for (const std::string& path : mapgen::MakeSampleWorldData({})->modelTemplates->stringTables) {
            if (path.find("home_raft") != std::string::npos) {
                Resources->Add(path, New<Template>());
            }
        }
        test::ShipSampleWorldLayerAssets(*Resources);
        const auto setting = std::make_shared<MapCameraSetting>();
        setting->SetName("default");
        MapCameraMgr::AddCameraSetting(setting);
        Json list = Json::Parse(AsText(mapgen::MakeSampleWorldFiles({}).at(mapgen::SampleWorldPaths::kMapList)));
        // The new entry differs from the first in its name, id and main-map flag only, so both
        // names lead to the same files.
        Json second = list["maps"].At(0);
        second.Set("name", "second");
        second.Set("id", 2);
        second.Set("is_main_map", false);
        list["maps"].Add(second);
        const std::string listText = list.Dump();
        Resources->Add(mapgen::SampleWorldPaths::kMapList, Text(Bytes(listText.begin(), listText.end())));

        // The camera and layer nodes hang below the template and not in the scene. At height 200
        // and pitched down by 45 degrees, the camera looks at the ground 200 units ahead of
        // itself.
        const Ref<Node> camera = Node::Create("MapCamera", Ref<Node>(RootTemplate));
        camera->SetPosition({0, 200, 0});
        camera->SetEulerAngles({45, 0, 0});
        Node::Create("MainCamera", camera)->AddComponent<Camera>();
        const Ref<Node> layers = Node::Create("MapLayer", Ref<Node>(RootTemplate));
        Node::Create("LayerLOD", layers);
        Resources->Add(MapDef::MAP_ROOT_RES, RootTemplate);

        // The order matters from here on: the resources are complete before the module is
        // initialised from its configuration file, and the input and layer types are in place
        // before MapMgr::Init.
        MapModule::Init(MapConfig::CreateFromFile(mapgen::SampleWorldPaths::kConfig,
                                                  std::make_shared<MapResourceMgrImpl>(), nullptr));
        MapMgr::SetInput(Input);
        // Layers load in the order in which they are added here, not by name: a probe added later
        // as "FailingProbe" still loads after "Probe".
        Types->Add("LayerLOD", TypeRegistry::Find(typeid(MapLayerLOD)));
        Types->Add("Probe", TypeRegistry::Find(typeid(ProbeLayer)));
        MapMgr::AssignMapLayerTypeGroup(Types);
        MapMgr::Init();
    }

    void TearDown() override
    {
        // The front end goes first, while the maps, cameras and levels it refers to still exist,
        // and the resource service goes last of the map's parts. Without these resets the next
        // test would begin with the maps, listeners and settings of this one.
        MapMgr::Reset();
        MapMgr::SetInput(nullptr);
        MapManager::Reset();
        LoadingTaskManager::Stop();
        MapCameraMgr::ResetAll();
        LodMgr::Instance().Reset();
        MapModule::settings() = {};
        MapModuleResourceMgr::SetResourceManagerImpl(nullptr);
        CoreTest::TearDown();
    }

    /// Where the camera root's line of sight meets the ground.
    static Vector3 LookedAt()
    {
        const Ref<Node>& root = MapCameraMgr::MapCameraRoot();
        const Vector3 forward = root->Forward();
        // Follows the view direction until y is 0. At height 200 and a pitch of 45 degrees
        // forward.y is about -0.707, so the factor is about -283 and the subtraction moves forward
        // along the ray. A camera that looks level has no such point, since the divisor would be
        // zero.
        return root->Position() - forward * (root->Position().y / forward.y);
    }

    // Held by an owning pointer, because the nodes built into it are made through Ref handles,
    // which do not keep an object alive.
    Ptr<Node> RootTemplate = New<Node>("MapRootTemplate");
    std::shared_ptr<CountingInput> Input = std::make_shared<CountingInput>();
    std::shared_ptr<MapLayerTypeGroup> Types = std::make_shared<MapLayerTypeGroup>();
};

TEST_F(MapFrontEnd, LoadingTheSampleWorldPlacesTheCameraAndLoadsTheLayers)
{
    std::vector<std::string> loaded;
    MapMgr::loadMapEvent().Add([&](const std::string& name) { loaded.push_back(name); });
    EXPECT_EQ(Input->Inits, 1);

    // The start point is given as x and z on the ground, not as a camera position; the front end
    // works out where the camera has to stand to look at it.
    ASSERT_TRUE(MapMgr::LoadMap("empty", 900, 700, 1));

    EXPECT_TRUE(MapMgr::IsLoaded());
    EXPECT_EQ(Map::currentMap()->name(), "empty");
    EXPECT_THAT(loaded, ElementsAre("empty"));
    EXPECT_EQ(Input->Registered, 1);
    // The camera keeps its height and looks at the start point, which the map takes as its view centre.
    EXPECT_NEAR(MapCameraMgr::MapCameraRoot()->Position().y, 200, 0.01);
    EXPECT_NEAR(LookedAt().x, 900, 0.01);
    EXPECT_NEAR(LookedAt().z, 700, 0.01);
    EXPECT_NEAR(MapMgr::GetLookAtPosition().x, 900, 0.01);
    EXPECT_NEAR(MapMgr::GetLookAtPosition().z, 700, 0.01);
    EXPECT_FLOAT_EQ(MapMgr::GetZoom(), Map::currentMap()->CalculateCameraZoom(200));
    EXPECT_GT(MapMgr::GetZoom(), 1);
    // Built from the zoom the front end reports, so the text equals the probe's entry without a
    // rounded number written here.
    const std::string zoom = Format("Zoom {0}", MapMgr::GetZoom());
    // The position and zoom reach a layer only after it has loaded, and the change of map comes
    // last. LayerLOD is not a probe and so leaves no entry.
    EXPECT_THAT(ProbeLayer::Calls(),
                ElementsAre("Load Probe", "LookAt " + Vector3(900, 0, 700).ToString(), zoom, "MapChange"));
    EXPECT_TRUE(MapMgr::lodLayer());
    EXPECT_TRUE(MapMgr::IsLayerVisible("LayerLOD"));

    // The frame drives touches, the map and the layers; the detail-level layer tells the level of the zoom.
    ProbeLayer::Calls().clear();
    MapMgr::LateUpdate();
    EXPECT_EQ(Input->Updates, 1);
    EXPECT_THAT(ProbeLayer::Calls(), ElementsAre("Update"));
    EXPECT_EQ(MapMgr::CurrentLod(), static_cast<int32_t>(MapMgr::GetZoom()));
    // A layer that reports no level answers with the zoom's whole part; an unknown name is no layer.
    EXPECT_EQ(MapMgr::GetMapLayerCurrentLOD("Probe"), static_cast<int32_t>(MapMgr::GetZoom()));
    EXPECT_THROW(MapMgr::GetMapLayerCurrentLOD("Nothing"), std::out_of_range);
    EXPECT_FALSE(MapMgr::IsLayerVisible("Nothing"));
    // The name exists but belongs to another type, so the typed lookup gives null instead of the
    // wrong layer.
    EXPECT_FALSE(MapMgr::GetMapLayer<MapLayerLOD>("Probe"));
    EXPECT_TRUE(MapMgr::GetMapLayer<ProbeLayer>("Probe"));
}

TEST_F(MapFrontEnd, ZoomAndDetailLevelEventsFollowEveryMapThatIsLoaded)
{
    LodHeard lods;
    ZoomHeard zooms;
    // Going back to the first name at the end covers a map that was unloaded and is loaded again.
    for (const char* name : {"empty", "second", "empty"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(MapMgr::LoadMap(name, 900, 900, 1));
        // The handlers join again in each pass without having left in between, and the exact lists
        // below still demand one call for each change.
        MapLodChangeRegistry::Register(&lods);
        MapZoomChangeRegistry::Register(&zooms);
        // Lets the level that came with the load be told first; it is then cleared away so that
        // only the changes below are counted.
        MapMgr::LateUpdate();
        lods.Levels.clear();
        zooms.Zooms.clear();

        MapMgr::SetZoom(0.5f);
        MapMgr::SetZoom(2.25f);
        // A step of 0.00005 is too small to count as a change and raises no event.
        MapMgr::SetZoom(2.25f + 0.00005f);
        // The first update tells level 2, the whole part of 2.25. Level 0 of the passing zoom 0.5
        // is never told, and the second update finds nothing new.
        MapMgr::LateUpdate();
        MapMgr::LateUpdate();

        EXPECT_THAT(zooms.Zooms, ElementsAre(0.5f, 2.25f));
        // Two changes in a frame, one update of the level.
        EXPECT_THAT(lods.Levels, ElementsAre(2));
        EXPECT_EQ(MapMgr::CurrentLod(), 2);
        MapMgr::UnloadMap();
    }
    MapLodChangeRegistry::Unregister(&lods);
    MapZoomChangeRegistry::Unregister(&zooms);
}

TEST_F(MapFrontEnd, AHandlerRegisteredBeforeTheFirstLoadHearsTheLevelsFromThen)
{
    LodHeard lods;
    ASSERT_FALSE(MapLodChangeRegistry::initialized());
    // There is no map and no detail-level layer to subscribe to yet, so the registry has to
    // remember the handler and connect it when the load brings them.
    MapLodChangeRegistry::Register(&lods);
    ASSERT_TRUE(MapMgr::LoadMap("empty", 900, 900, 1));
    MapMgr::LateUpdate();
    lods.Levels.clear();
    MapMgr::SetZoom(2.25f);
    MapMgr::LateUpdate();
    EXPECT_THAT(lods.Levels, ElementsAre(2));
    MapLodChangeRegistry::Unregister(&lods);
}

TEST_F(MapFrontEnd, UnloadingLeavesNoMapLayerOrTouchBehind)
{
    std::vector<std::string> unloaded;
    MapMgr::unloadMapEvent().Add([&](const std::string& name) { unloaded.push_back(name); });
    ASSERT_TRUE(MapMgr::LoadMap("empty", 900, 900, 1));
    // Both handles are Refs, which turn false once their object is gone. An owning pointer here
    // would keep the map alive and defeat the checks below.
    const Ref<Node> view = Map::currentMap()->root();
    const Ref<Map> map = Map::currentMap();
    ASSERT_TRUE(view);
    ProbeLayer::Calls().clear();

    MapMgr::UnloadMap();
    // Destroyed nodes go with the frame, so the handles are tested only after a step.
    Step();

    EXPECT_THAT(unloaded, ElementsAre("empty"));
    EXPECT_THAT(ProbeLayer::Calls(), ElementsAre("Unload Probe"));
    EXPECT_FALSE(MapMgr::IsLoaded());
    EXPECT_TRUE(MapManager::maps().empty());
    EXPECT_TRUE(MapMgr::layers().empty());
    EXPECT_FALSE(MapMgr::lodLayer());
    EXPECT_FALSE(MapMgr::mapLayerObject());
    EXPECT_EQ(Input->Registered, 0);
    EXPECT_FALSE(view);
    EXPECT_FALSE(map);
    EXPECT_EQ(MapMgr::CurrentLod(), 0);

    // Once more with no map: the layers are gone already, and nothing is announced.
    MapMgr::UnloadMap();
    EXPECT_EQ(unloaded.size(), 1u);
    // The next load makes the layers afresh.
    ASSERT_TRUE(MapMgr::LoadMap("empty", 900, 900, 1));
    // One layer for each entry of the type group, LayerLOD and Probe.
    EXPECT_EQ(MapMgr::layers().size(), 2u);
}

TEST_F(MapFrontEnd, OnlyTheMainMapsUnloadReleasesTheAssetsThatNothingHoldsAnyMore)
{
    test::BakedContent content;
    content.Write("notes.yaml", "bundle: notes\ntext Notes/kept.txt: kept\ntext Notes/loose.txt: loose\n");
    ASSERT_THAT(content.Bake().Errors, testing::IsEmpty());
    content.OpenAllBundles();
    // The owning pointer keeps this asset in use. The second asset is held by a Ref only, so
    // nothing counts as using it, and it is the one that may be released.
    const Ptr<engine::TextAsset> kept = content.Load<engine::TextAsset>("kept");
    const Ref<engine::TextAsset> loose = content.Load<engine::TextAsset>("loose");
    // The map's own unload releases nothing here, so that only the front end's step is seen.
    MapModule::settings().callUnloadUnusedAssets = false;
    ASSERT_TRUE(MapMgr::LoadMap("empty", 900, 900, 1));
    MapMgr::UnloadMap();
    Step();
    EXPECT_TRUE(loose) << "another map's unload keeps what is loaded";

    // Raising the event with the main map's name stands for its unload, since neither map of the
    // sample list is called that. The release is complete only after a step.
    MapMgr::unloadMapEvent().Invoke("main");
    Step();
    EXPECT_FALSE(loose);
    // The asset still held was not loaded a second time: the bundle answers with the same object.
    EXPECT_EQ(content.Load<engine::TextAsset>("kept"), kept);
    engine::Bundle::UnloadAll(false);
}

TEST_F(MapFrontEnd, WithoutADetailLevelLayerTheLevelEventIsRefusedWithAnError)
{
    // The front end shares this group and reads it when a map loads, so removing the entry after
    // MapMgr::Init still takes effect.
    Types->erase("LayerLOD");
    test::ExpectError("map is not created! ZoomChangeEvent is not valid yet!");
    // Before a load there is no map to carry the event, so the call logs an error and returns the
    // empty id instead of throwing.
    EXPECT_EQ(MapMgr::AddZoomChangeEvent([](float) {}), CallbackId{});

    ASSERT_TRUE(MapMgr::LoadMap("empty", 900, 900, 1));

    EXPECT_FALSE(MapMgr::lodLayer());
    EXPECT_EQ(MapMgr::CurrentLod(), 0);
    test::ExpectError("no LayerLOD");
    int heard = 0;
    // The level event belongs to the missing layer and is refused even with a map loaded, while
    // the zoom event belongs to the map and works below.
    EXPECT_EQ(MapMgr::AddMapLODChangeEvent([&](int32_t, float) { ++heard; }), CallbackId{});
    MapMgr::SetZoom(2.5f);
    MapMgr::LateUpdate();
    EXPECT_EQ(heard, 0);
    // The zoom still arrives.
    float zoom = 0;
    MapMgr::AddZoomChangeEvent([&](float value) { zoom = value; });
    MapMgr::SetZoom(1.5f);
    EXPECT_EQ(zoom, 1.5f);
}

TEST_F(MapFrontEnd, SplitLoadingBuildsThePreloadedViewOrFallsBackToALoad)
{
    std::vector<std::string> loaded;
    MapMgr::loadMapEvent().Add([&](const std::string& name) { loaded.push_back(name); });

    bool dataRead = false;
    // Reading goes on in the background, but the callback arrives through UpdateInMainThread, so
    // the loop has to call that on each turn or dataRead would never become true.
    MapManager::LoadMapDataInBackgroundThread("empty", 1, [&] { dataRead = true; });
    PumpUntil([&] {
        MapManager::UpdateInMainThread();
        return dataRead;
    });
    ASSERT_TRUE(MapMgr::SplitLoadingMap("empty", 900, 900, 1));
    EXPECT_EQ(Map::currentMap()->name(), "empty");
    EXPECT_THAT(loaded, ElementsAre("empty"));

    // The map that is current already: only the announcement.
    ProbeLayer::Calls().clear();
    // Asking for the current map again touches no layer, which is why the probe's list stays empty
    // although the load event is raised a second time.
    ASSERT_TRUE(MapMgr::SplitLoadingMap("empty", 900, 900, 1));
    EXPECT_THAT(loaded, ElementsAre("empty", "empty"));
    EXPECT_TRUE(ProbeLayer::Calls().empty());

    // No data read before: a warning, a whole load, one announcement.
    MapMgr::UnloadMap();
    ASSERT_TRUE(MapMgr::SplitLoadingMap("second", 900, 900, 1));
    EXPECT_EQ(Map::currentMap()->name(), "second");
    EXPECT_THAT(loaded, ElementsAre("empty", "empty", "second"));
    // The warning names the call that should have come first, and the fallback gives it once.
    EXPECT_EQ(Log.Count("LoadMapDataInBackgroundThread"), 1);
}

TEST_F(MapFrontEnd, ALayerThatFailsToLoadIsLoggedAndTheOthersStillLoad)
{
    Types->Add("FailingProbe", TypeRegistry::Find(typeid(ProbeLayer)));
    // Added after the failing layer, so its entry proves that loading went on past the failure.
    Types->Add("Last", TypeRegistry::Find(typeid(ProbeLayer)));
    test::ExpectError("地图Layer加载失败, type = FrontProbeLayer");

    ASSERT_TRUE(MapMgr::LoadMap("empty", 900, 900, 1));

    // Only the first three entries are compared, because the calls for position, zoom and change
    // of map follow them.
    EXPECT_THAT(std::vector<std::string>(ProbeLayer::Calls().begin(), ProbeLayer::Calls().begin() + 3),
                ElementsAre("Load Probe", "Load FailingProbe", "Load Last"));
}

TEST_F(MapFrontEnd, AssociateMapsSwitchTheCurrentMapAndKeepOrDropThePrevious)
{
    ASSERT_TRUE(MapMgr::LoadMap("empty", 900, 900, 1));
    const Ref<Map> first = Map::currentMap();
    ZoomHeard zooms;
    MapZoomChangeRegistry::Register(&zooms);

    // The action makes the new map current at once and leaves the old one loaded, so two maps
    // exist side by side from here on.
    MapMgr::LoadAssociateMap("second", LoadMapAction::ChangeMapImmediatelyAndKeepCurrentMap, {900, 200, 700}, 1);
    EXPECT_EQ(Map::currentMap()->name(), "second");
    EXPECT_TRUE(first);
    EXPECT_EQ(MapManager::maps().size(), 2u);
    // The zoom registry follows the new current map, and no longer hears the one left behind.
    Map::currentMap()->SetZoom(1.75f);
    // The earlier map can still change its zoom by itself. The 1.25 must not show up in the list,
    // since the registry moved over to the new map.
    Ptr<Map>(first)->SetZoom(1.25f);
    EXPECT_THAT(zooms.Zooms, ElementsAre(1.75f));

    // Loading data only must not make that map current, even though it has been current before.
    MapMgr::LoadAssociateMap("empty", LoadMapAction::OnlyLoadMapData, {}, 1);
    EXPECT_EQ(Map::currentMap()->name(), "second");

    std::vector<std::string> unloaded;
    MapMgr::unloadMapEvent().Add([&](const std::string& name) { unloaded.push_back(name); });
    // Unloads by name a map that is not current; it is announced like any other unload, and the
    // current map stays.
    MapMgr::UnloadAssociateMap("empty");
    EXPECT_THAT(unloaded, ElementsAre("empty"));
    EXPECT_EQ(MapManager::maps().size(), 1u);
    EXPECT_EQ(Map::currentMap()->name(), "second");
    MapZoomChangeRegistry::Unregister(&zooms);
}

TEST_F(MapFrontEnd, QueriesWithoutAMapAnswerTheirDefaults)
{
    // Without a map a region counts as open, and setting it reports success although nothing is
    // stored.
    EXPECT_TRUE(MapMgr::GetRegionState(3));
    EXPECT_TRUE(MapMgr::SetRegionState(3, false));
    EXPECT_EQ(MapMgr::GetNavMeshRegionID({1, 0, 1}), 0);
    EXPECT_FALSE(MapMgr::GetNavMeshRegionIDs({1, 0, 1}, 5));
    EXPECT_EQ(MapMgr::GetLookAtPosition(), Vector3::Zero);
    EXPECT_EQ(MapMgr::GetZoom(), 0);
    EXPECT_EQ(MapMgr::GetLODHeight(1), 0);
    EXPECT_FALSE(MapMgr::IsObstacleGrid(1, 1));
    EXPECT_FALSE(MapMgr::IsCullObjectVisible(1, 1, 1));
    EXPECT_EQ(MapMgr::CurrentLod(), 0);
    std::vector<Vector3> path;
    // Finding no map, the search leaves the caller's list empty instead of putting a straight line
    // into it.
    MapMgr::FindPath({0, 0, 0}, {10, 0, 10}, path);
    EXPECT_TRUE(path.empty());
}

TEST_F(MapFrontEnd, TheNearestFreePlaceIsSoughtOnWideningRingsAndAlongADirection)
{
    ASSERT_TRUE(MapMgr::LoadMap("empty", 900, 900, 1));
    const auto obstacles = std::make_shared<ChosenObstacles>();
    // Replaces the obstacles of the loaded map's binding, so the searches below see only what the
    // test declares blocked.
    Map::currentMap()->GetMapDataBindingByID(0)->SetGlobalObstacleManager(obstacles);
    const Vector3 centre(100, 5, 200);
    // Blocks everything except the given offsets from the centre, where the second number of an
    // offset runs along z. The small tolerance absorbs the rounding of computed ring positions.
    const auto freeAt = [&](std::vector<Vector2> places) {
        obstacles->Blocked = [places, centre](float x, float z, float) {
            return std::none_of(places.begin(), places.end(), [&](Vector2 p) {
                return std::abs(centre.x + p.x - x) < 1e-4f && std::abs(centre.z + p.y - z) < 1e-4f;
            });
        };
    };

    // The centre itself is asked about first, and when it is free it comes back unchanged.
    freeAt({{0, 0}});
    EXPECT_EQ(MapMgr::GetNearestCanMove(centre, 1.0f), centre);
    // Only the offset (sin 30, cos 60) is free, two units out.
    freeAt({{1, 1}});
    // Two units at those factors give (2 x 0.5, 2 x 0.5) = (1, 1), and the height of the centre is
    // kept.
    EXPECT_EQ(MapMgr::GetNearestCanMove(centre, 1.0f), Vector3(101, 5, 201));
    // Of two free offsets the nearer wins.
    freeAt({{-1, 1}, {-1.4142135f, 1.4142135f}});
    // Both offsets belong to the first ring, but the factors do not keep them on a circle: (-1, 1)
    // is about 1.41 from the centre and the other one 2. The search must therefore compare real
    // distances and not take the first free place.
    EXPECT_EQ(MapMgr::GetNearestCanMove(centre, 1.0f), Vector3(99, 5, 201));

    // Blocked everywhere: 101 rings, the same for five passes and then widening by two units a pass, then an error.
    obstacles->Blocked = [](float, float, float) { return true; };
    // Drops the questions of the earlier searches, since the index arithmetic below counts from
    // the start of this one.
    obstacles->Asked.clear();
    EXPECT_THROW(MapMgr::GetNearestCanMove(centre, 1.0f), std::runtime_error);
    // 17 places are asked about in each of the 101 passes, so pass p begins at index 17p.
    ASSERT_EQ(obstacles->Asked.size(), 101u * 17);
    std::vector<float> rings;
    for (size_t pass = 0; pass < 8; ++pass) {
        // The first offset of each pass points along +z.
        rings.push_back(obstacles->Asked[pass * 17 + 1].y - centre.z);
    }
    // With a radius of 1 the first ring is 2 units out. It is tried five times before it widens to
    // 4, 6 and 8 in the following passes.
    EXPECT_THAT(rings, ElementsAre(2, 2, 2, 2, 2, 4, 6, 8));

    // Along a direction: the whole distance, then four fifths, three fifths and so on, else the centre.
    obstacles->Asked.clear();
    // A search along a direction gives up quietly and returns the centre, unlike the ring search,
    // which throws.
    EXPECT_EQ(MapMgr::GetNearestCanMove(centre, Vector3(1, 0, 0), 10.0f), centre);
    std::vector<float> tried;
    for (const Vector2& place : obstacles->Asked) {
        tried.push_back(place.x - centre.x);
    }
    EXPECT_THAT(tried, testing::Pointwise(testing::FloatNear(1e-4f), std::vector<float>{10, 8, 6, 4, 2}));
    obstacles->Asked.clear();
    // The last argument is the number of tries. With one, only the full distance is tested before
    // the centre is returned.
    EXPECT_EQ(MapMgr::GetNearestCanMove(centre, Vector3(1, 0, 0), 10.0f, 1), centre);
    EXPECT_EQ(obstacles->Asked.size(), 1u);
    freeAt({{6, 0}});
    // 10 and 8 units are blocked, and the third try at 6 succeeds: 100 + 6 = 106.
    EXPECT_EQ(MapMgr::GetNearestCanMove(centre, Vector3(1, 0, 0), 10.0f), Vector3(106, 5, 200));
}

TEST_F(MapFrontEnd, TheDynamicObstaclesDebuggerIsSwitchedOnTheActiveBinding)
{
    ASSERT_TRUE(MapMgr::LoadMap("empty", 900, 900, 1));
    const auto obstacles = std::make_shared<MapDynamicObstacleManager>(900, 900, Vector2(20, 20));
    Map::currentMap()->GetActiveBinding()->SetDynamicObstacleManager(obstacles);
    // Registered before the debugger exists, so the debugger has to pick up obstacles that are
    // already there when it is switched on.
    MapMgr::RegisterDynamicCircleObstacle({10, 0, 10}, 2);
    MapMgr::EnableDynamicObstacleDebugger(true);
    ASSERT_NE(obstacles->debugger(), nullptr);
    EXPECT_EQ(obstacles->debugger()->debugObjects().size(), 1u);
    MapMgr::EnableDynamicObstacleDebugger(false);
    // Switching off drops the debugger altogether instead of hiding it.
    EXPECT_EQ(obstacles->debugger(), nullptr);
}

TEST_F(MapFrontEnd, FixedPointCoordinatesTruncateTowardsZero)
{
    struct Case
    {
        float value;
        int32_t fixed;
    };
    // Fixed-point values are thousandths. -1.2345 becomes -1234 and not -1235, as rounding down
    // would give, and values below one thousandth become 0 on both sides.
    for (const Case& c : {Case{1.2345f, 1234}, Case{-1.2345f, -1234}, Case{0.0009f, 0}, Case{-0.0009f, 0}}) {
        EXPECT_EQ(MapMgr::F2I(c.value), c.fixed) << c.value;
    }
    // Takes whole units out of thousandths by the same rule: -1500 is -1, not -2.
    EXPECT_EQ(MapMgr::I2I(-1500), -1);
    EXPECT_EQ(MapMgr::I2I(1999), 1);
    EXPECT_FLOAT_EQ(MapMgr::I2F(1500), 1.5f);
}

TEST_F(MapFrontEnd, TheScrollRateGrowsBetweenTheSwitchHeightAndTheMaximum)
{
    ASSERT_TRUE(MapMgr::LoadMap("empty", 900, 900, 1));
    const float max = MapMgr::GetMapCameraMaxHeight();
    // The interpolation runs between these two heights and would have no range if the map's
    // maximum were not above the switch height.
    ASSERT_GT(max, MapMgr::MapCameraScrollSwitchHeight);
    MapMgr::SetMapScrollSpeedModConfig(0.5f);
    // Taken well below the switch height, where the rate is still constant, as the reference for
    // the checks that follow.
    const float base = MapMgr::ScrollRateModifyCallback(100);
    EXPECT_FLOAT_EQ(MapMgr::ScrollRateModifyCallback(500), base);
    EXPECT_FLOAT_EQ(MapMgr::ScrollRateModifyCallback(max), base + 500);
    // Above the maximum the rate stays at its top value. Between the two heights it grows in a
    // straight line, so half way up adds half of 500.
    EXPECT_FLOAT_EQ(MapMgr::ScrollRateModifyCallback(max + 100), base + 500);
    EXPECT_FLOAT_EQ(MapMgr::ScrollRateModifyCallback((500 + max) / 2), base + 250);
}

TEST_F(MapFrontEnd, AMaterialChangesFromItsDetailLevelOnAndTheGroundTilesWithTheHeight)
{
    ASSERT_TRUE(MapMgr::LoadMap("empty", 900, 900, 1));
    const Ref<Node> model = Node::Create("Model");
    const Ref<MeshRenderer> renderer = model->AddComponent<MeshRenderer>();
    const Ptr<Material> near = New<Material>();
    const Ptr<Material> far = New<Material>();
    renderer->SetSharedMaterial(near);
    const Ref<ChangeMaterialInLOD> change = model->AddComponent<ChangeMaterialInLOD>();
    // Levels from 2 upwards show the new material: zoom 2.5 is level 2 and changes it, zoom 1.5 is
    // level 1 and brings the first one back.
    change->targetLOD = 2;
    change->targetRenderer = renderer;
    change->newMaterial = far;
    const Ref<Node> groundNode = Node::Create("Ground");
    const Ref<MeshRenderer> groundRenderer = Node::Create("Tile", groundNode)->AddComponent<MeshRenderer>();
    groundRenderer->SetSharedMaterial(New<Material>());
    // Its renderer is found below it.
    const Ref<MapGroundLOD> ground = groundNode->AddComponent<MapGroundLOD>();
    ground->textureTiling = New<TextureTilingConfig>();
    // The line climbs 100 over 10000 units of height from a start of 1, so a height of 200 gives a
    // tiling of 3.
    ground->textureTiling->curve = Curve::Linear(0, 1, 10000, 101);
    // The components join their events only once a frame has run.
    Step();

    struct Case
    {
        float zoom;
        Ptr<Material> shown;
    };
    // The rows depend on each other: the order leaves and enters the range of the new material,
    // and the last row leaves it showing for the checks after the loop.
    for (const Case& c : {Case{2.5f, far}, Case{1.5f, near}, Case{0.5f, near}, Case{2.9f, far}}) {
        SCOPED_TRACE(c.zoom);
        MapMgr::SetZoom(c.zoom);
        MapMgr::LateUpdate();
        EXPECT_EQ(renderer->SharedMaterial(), c.shown);
        const float height = MapMgr::CalculateCameraHeightFromZoom(c.zoom);
        EXPECT_FLOAT_EQ(groundRenderer->SharedMaterial()->GetFloat("_Tiling"), 1 + height / 100);
    }
    // Without a new material nothing changes; a destroyed component hears no more.
    change->newMaterial = nullptr;
    // Called directly with a level past the target, where a missing new material must leave the
    // renderer as it is.
    change->OnLODChanged(3, 0);
    EXPECT_EQ(renderer->SharedMaterial(), far);
    Destroy(change);
    Step();
    // This zoom is level 0 and would bring the first material back if the destroyed component were
    // still subscribed.
    MapMgr::SetZoom(0.5f);
    MapMgr::LateUpdate();
    EXPECT_EQ(renderer->SharedMaterial(), far);
}

// Each kind of subscription of the map's components, and each way that the list it joined can stop being the one that
// the front end names by the time it leaves: another map made current, the map and its detail-level layer loaded anew.
// Other subscribers of the list named then keep hearing, and the component hears its old list no more.
TEST_F(MapFrontEnd, EverySubscriptionLeavesTheListThatItJoined)
{
    struct Kind
    {
        const char* name;
        // Picks the list that the component joins: the level event of the detail-level layer when
        // true, the zoom event of the map when false.
        bool hearsLevels;
        /// Adds the component to the node and takes its renderer's state away from what the component sets.
        std::function<Ref<Component>(const Ref<Node>&, const Ref<MeshRenderer>&)> add;
        // Makes the component leave its list, by disabling it or by destroying it, depending on
        // where its kind unsubscribes.
        std::function<void(const Ref<Component>&)> end;
        // Tells whether the component has acted since the renderer was last put into its quiet
        // state.
        std::function<bool(const Ref<MeshRenderer>&)> heard;
    };
    const Ptr<Material> far = New<Material>();
    const std::vector<Kind> kinds{
        {"the ground's zoom", false,
         [](const Ref<Node>& node, const Ref<MeshRenderer>&) {
             const Ref<MapGroundLOD> ground = node->AddComponent<MapGroundLOD>();
             ground->textureTiling = New<TextureTilingConfig>();
             // The curve is 1 or more at any height from 0 up, so it cannot produce the -1 that
             // marks a quiet renderer.
             ground->textureTiling->curve = Curve::Linear(0, 1, 10000, 101);
             return Ref<Component>(ground);
         },
         [](const Ref<Component>& component) { component->SetEnabled(false); },
         [](const Ref<MeshRenderer>& renderer) { return renderer->SharedMaterial()->GetFloat("_Tiling") != -1; }},
        {"the material's detail level", true,
         [&far](const Ref<Node>& node, const Ref<MeshRenderer>& renderer) {
             const Ref<ChangeMaterialInLOD> change = node->AddComponent<ChangeMaterialInLOD>();
             // A target of 0 makes the level 3 raised below qualify, so hearing the event always
             // puts the new material on.
             change->targetLOD = 0;
             change->targetRenderer = renderer;
             change->newMaterial = far;
             return Ref<Component>(change);
         },
         [this](const Ref<Component>& component) {
             Destroy(component);
             // Destruction is carried out by the frame, so without this step the component would
             // still be subscribed when the lists are raised.
             Step();
         },
         [&far](const Ref<MeshRenderer>& renderer) { return renderer->SharedMaterial() == far; }},
        {"hiding at a height", false,
         [](const Ref<Node>& node, const Ref<MeshRenderer>&) {
             const Ref<HideAtHeight> hide = node->AddComponent<HideAtHeight>();
             // No camera height comes near this, so hearing a zoom shows the renderer again, the
             // opposite of its quiet state.
             hide->hideHeight = 1e9f;
             return Ref<Component>(hide);
         },
         [](const Ref<Component>& component) { component->SetEnabled(false); },
         [](const Ref<MeshRenderer>& renderer) { return renderer->Enabled(); }},
    };
    struct Change
    {
        const char* name;
        std::function<void()> apply;
    };
    const std::vector<Change> changes{
        {"another map made current",
         [] {
             MapMgr::LoadAssociateMap("second", LoadMapAction::ChangeMapImmediatelyAndKeepCurrentMap, {900, 200, 700},
                                      1);
         }},
        {"the map loaded anew",
         [] {
             MapMgr::UnloadMap();
             // A failed assertion in here leaves only this lambda, not the test around it.
             ASSERT_TRUE(MapMgr::LoadMap("second", 900, 900, 1));
         }},
    };
    // Sets the renderer where no component of the table leaves it, so that `heard` tells whether one acted.
    const auto quiet = [](const Ref<MeshRenderer>& renderer) {
        // A fresh material comes first, because the tiling mark is written into whatever material
        // the renderer holds at that moment.
        renderer->SetSharedMaterial(New<Material>());
        renderer->SharedMaterial()->SetFloat("_Tiling", -1);
        renderer->SetEnabled(false);
    };
    // Raises a list directly, without changing a zoom, so only its subscribers act. A map or layer
    // that is gone arrives as null and nothing is raised.
    const auto raise = [](bool levels, const Ptr<Map>& map, const Ptr<MapLayerLOD>& layer) {
        if (levels && layer) {
            layer->OnLODChanged.Invoke(3, 500);
        } else if (!levels && map) {
            map->ZoomChangeEvent.Invoke(1.5f);
        }
    };
    // Three kinds and two changes make six runs, each with its own load, node and cleanup.
    for (const Kind& kind : kinds) {
        for (const Change& change : changes) {
            SCOPED_TRACE(std::string(kind.name) + ", " + change.name);
            ASSERT_TRUE(MapMgr::LoadMap("empty", 900, 900, 1));
            const Ref<Node> node = Node::Create("Subscriber");
            const Ref<MeshRenderer> renderer = node->AddComponent<MeshRenderer>();
            const Ref<Component> component = kind.add(node, renderer);
            Step();
            // Refs again, so that the test itself does not keep the old map or layer alive beyond
            // the change.
            const Ref<Map> oldMap = Map::currentMap();
            const Ref<MapLayerLOD> oldLayer = MapMgr::lodLayer();
            quiet(renderer);
            raise(kind.hearsLevels, Ptr<Map>(oldMap), Ptr<MapLayerLOD>(oldLayer));
            // Without this check the last one could pass merely because the component had never
            // subscribed.
            ASSERT_TRUE(kind.heard(renderer)) << "the component hears its list";

            change.apply();
            int heard = 0;
            // Several others join the new list, so that their ids can coincide with the one the
            // component got from its old list. If the component handed that id to the list named
            // now, one of them would be dropped and the count would be 7.
            for (int i = 0; i < 8; ++i) {
                if (kind.hearsLevels) {
                    MapMgr::AddMapLODChangeEvent([&heard](int32_t, float) { ++heard; });
                } else {
                    MapMgr::AddZoomChangeEvent([&heard](float) { ++heard; });
                }
            }
            // Leaves only after the change, when the front end already names another list than the
            // one the component joined.
            kind.end(component);
            quiet(renderer);
            raise(kind.hearsLevels, Map::currentMap(), MapMgr::lodLayer());
            EXPECT_EQ(heard, 8) << "every other subscriber of the list named now still hears";
            // The old list is raised as well, because a component that left the wrong list would
            // still be called by this one.
            raise(kind.hearsLevels, Ptr<Map>(oldMap), Ptr<MapLayerLOD>(oldLayer));
            EXPECT_FALSE(kind.heard(renderer)) << "the list it joined no longer calls it";

            Destroy(node);
            MapMgr::UnloadMap();
            // UnloadMap takes away the current map, while the first change deliberately kept
            // another one loaded. Resetting the manager clears that too before the next run.
            MapManager::Reset();
            Step();
        }
    }
}

} // namespace
} // namespace QEL::Map
