/*
 * Exercises loading, showing and unloading maps through MapManager, either at once with LoadMap or
 * in two stages, LoadMapAsync for the data and LoadMapView for the view. The first fixture serves
 * small maps from in-memory resources and swaps three layer kinds for TestLayer, which reports
 * through the counters and latches of one shared Gate. With it a test can hold the loading thread
 * inside a data load and check what the main thread sees meanwhile. The second fixture loads the
 * generated sample world with its own layer kinds and compares both ways of loading. Map state is
 * global, so both fixtures reset the module in TearDown.
 */
#include "engine/assets/Bundle.h"
#include "engine/assets/Template.h"
#include "engine/assets/TextAsset.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "map/RegisterTypes.h"
#include "map/camera/MapCameraMgr.h"
#include "map/camera/MapCameras.h"
#include "map/config/MapConfig.h"
#include "map/core/Map.h"
#include "map/core/MapManager.h"
#include "map/core/MapSetting.h"
#include "map/core/MapView.h"
#include "map/core/ObstacleServices.h"
#include "map/data/MapData.h"
#include "map/data/MapDataBinding.h"
#include "map/data/TerramoldData.h"
#include "map/layers/MapLayerBase.h"
#include "map/layers/MapObjectLayerData.h"
#include "map/loading/MapBackgroundOperationThread.h"
#include "map/models/CrossfadeModel.h"
#include "map/module/MapModule.h"
#include "map/resource/MapModuleResourceMgr.h"
#include "map/resource/MapResourceMgrImpl.h"
#include "map/templates/ModelTemplate.h"
#include "mapgen/MapDataWriter.h"
#include "mapgen/SampleWorldMap.h"
#include "support/base/BlockUntil.h"
#include "support/core/CoreTest.h"
#include "support/engine/BakedContent.h"
#include "support/map/MapDataFixture.h"
#include "support/map/MapModuleFixture.h"
#include "support/map/SampleWorldResources.h"

#include <gmock/gmock.h>

#include <set>

#include <filesystem>
#include <latch>

namespace QEL::Map {
namespace {

/// What the map engine's threads and the test share.
struct Gate
{
    /// Set, the next data load of a test layer waits on the loading thread until it is opened.
    std::atomic<bool> armed = false;
    // Counted down by the loading thread once a test layer's data load has begun, so the test
    // knows that the load is held. A std::latch can't be raised again, which is why Arm makes a
    // new pair for each round.
    std::unique_ptr<std::latch> reached;
    // Counted down by the test to let the held load go on. The loading thread stays blocked until
    // then, so a test that armed the gate has to open it before it waits for the load to finish.
    std::unique_ptr<std::latch> open;
    // Raised by LoadData, which a background load uses; loads is raised by Load, which a load at
    // once uses. The counters are atomic because LoadData runs on the loading thread while the
    // test reads them.
    std::atomic<int> dataLoads = 0;
    std::atomic<int> viewLoads = 0;
    std::atomic<int> loads = 0;

    // The gate lives as long as the process, so the fixture's constructor clears it for each test.
    // The latches stay as they are: while armed is false no layer looks at them.
    void Reset()
    {
        armed = false;
        dataLoads = viewLoads = loads = 0;
    }

    void Arm()
    {
        reached = std::make_unique<std::latch>(1);
        open = std::make_unique<std::latch>(1);
        // Set last, when both latches exist: the loading thread follows the two pointers as soon
        // as it sees the flag.
        armed = true;
    }
};

// The static is made on the first call, and the language guards that against two threads at once,
// so the test and the loading thread get the same object.
Gate& TheGate()
{
    static Gate gate;
    return gate;
}

/// A layer that only adds itself to its map, counting how it was loaded.
class TestLayer final : public MapLayerBase
{
public:
    void OnDestroy() override {}
    // A null record gives the layer the id 0 here, whereas LoadData reads the id straight from the
    // record and so needs one.
    void Load(const Ptr<config::MapLayerData>& record, const std::shared_ptr<MapSetting>&, bool) override
    {
        ++TheGate().loads;
        mID = record ? record->id() : 0;
        mMap->AddMapLayer(Ptr<MapLayerBase>(this));
    }
    void LoadData(const Ptr<config::MapLayerData>& record, const std::shared_ptr<MapSetting>&, bool,
                  const std::shared_ptr<const MapStreams>&) override
    {
        Gate& gate = TheGate();
        // The exchange clears the flag as it reads it, so one Arm holds one layer. Of a map's
        // three test layers, the first to load its data waits and the other two pass through.
        if (gate.armed.exchange(false)) {
            // The signal has to come before the wait. In the other order the test would wait for
            // this layer while the layer waits for the test.
            gate.reached->count_down();
            gate.open->wait();
        }
        ++gate.dataLoads;
        mID = record->id();
        mMap->AddMapLayer(Ptr<MapLayerBase>(this));
    }
    void LoadView() override { ++TheGate().viewLoads; }
    void Unload() override
    {
        // The map pointer goes into a local first, since removal can drop the map's hold on this
        // layer. No member of the layer is used after the call.
        const Ref<Map> map = mMap;
        map->RemoveMapLayerByID(mID);
    }
    int32_t id() const override { return mID; }
    int32_t GetCurrentLOD() const override { return 0; }
    Ptr<MapLayerData> GetLayerData() const override { return nullptr; }
    Ptr<MapLayerView> GetLayerView() const override { return nullptr; }
    bool UpdateViewport(const Rect&, float) override { return false; }
    int32_t horizontalTileCount() const override { return 0; }
    int32_t verticalTileCount() const override { return 0; }
    Vector3 layerOffset() const override { return Vector3::Zero; }

private:
    int32_t mID = 0;
};

/// Static obstacles that count the views they build.
class CountingObstacles final : public IMapGlobalObstacleManager
{
public:
    explicit CountingObstacles(std::atomic<int>& views) : Views(views) {}

    void OnDestroy() override {}
    void InitView() override { ++Views; }
    bool FindIntersectionFast(Vector2, Vector2, Vector2&, Vector2&, Vector2&) override { return false; }
    bool IsIntersectedWithObstacles(float, float, float) override { return false; }
    bool IsPointIntersectedWithObstacles(float, float) override { return false; }
    bool IsGridCollidedWithObstacle(int32_t, int32_t) override { return false; }
    void SetIsGlobalObstaclesVisible(bool) override {}

    // Kept by reference, so the counter has to outlive the manager. The test unloads its maps
    // while its counters are still in scope.
    std::atomic<int>& Views;
};

Ptr<TextAsset> Text(std::string content)
{
    const Ptr<TextAsset> asset = New<TextAsset>();
    asset->Text = std::move(content);
    return asset;
}

std::string AsString(const Bytes& bytes)
{
    return std::string(AsText(bytes));
}

// Linux keeps one entry per thread of the process in this directory. The result is a snapshot, as
// threads may come and go during the walk, so a caller that compares two counts should allow for a
// passing difference.
size_t ThreadCount()
{
    const auto tasks = std::filesystem::directory_iterator("/proc/self/task");
    return static_cast<size_t>(std::distance(std::filesystem::begin(tasks), std::filesystem::end(tasks)));
}

/// A map list of sample maps over the test's resources, a map camera, and layers of a test kind.
class MapLoading : public test::CoreTest
{
public:
    MapLoading()
    {
        RegisterTypes();
        // The layer entries are pointed at this name further down, so the two strings must stay
        // the same for the maps to get this layer.
        Reflect<TestLayer, MapLayerBase>("TestLayer");
        MapModuleResourceMgr::SetResourceManagerImpl(std::make_shared<MapResourceMgrImpl>());
        MapModule::settings().mapListDir = "Maps";
        Resources->Add("Maps/maplist.bytes", Text(R"({"active_map": "empty", "maps": [
            {"name": "empty", "file_folder": "Map/World", "default_camera_setting": "world"},
            {"name": "second", "file_folder": "Map/Second", "origin": [100, 0, 50], "default_camera_setting": "world"},
            {"name": "broken", "file_folder": "Map/Broken", "default_camera_setting": "world"}]})"));
        AddMap("Map/World", test::WriteMapWithEverySection());
        AddMap("Map/Second", test::WriteMapWithEverySection());
        Bytes broken = test::WriteMapWithEverySection();
        // The first half of good data: loading this map has to fail, and the tests use it to see
        // that a failure leaves the other maps alone.
        broken.resize(broken.size() / 2);
        AddMap("Map/Broken", broken);
        // The sample map preloads its islet.
        Resources->Add("Assets/Q7/Res/Map/Islet_lod0.prefab", New<Template>());
        Resources->Add("Assets/Q7/Res/Map/Islet_lod1.prefab", New<Template>());
        // The regions' border, which their layer shows at once.
        Resources->Add("Assets/Q7/Res/Map/Region/Border.prefab", New<Template>());
        // These three kinds are the 3 in the tests' counts. A map loaded at once adds 3 to loads;
        // one loaded in the background adds 3 to dataLoads, then 3 to viewLoads when its view is
        // made.
        for (const char* kind : {"LayerLOD", "LayerDecoration", "LayerGround"}) {
            MapManager::FindLayerEntry(kind)->typeName = "TestLayer";
        }
        // The map's border has no side files here.
        MapManager::FindLayerEntry("LayerDecorationBorder")->enabled = false;

        // The viewport checks rest on this pose. From a height of 300 with a pitch of 50 degrees,
        // the middle of the view meets the ground at z = 200 + 300 / tan 50, about 452.
        CameraRoot = test::StartMapCamera({500, 300, 200}, {50, 0, 0});
        TheGate().Reset();
    }

    void TearDown() override
    {
        test::ResetMapModule();
        // The obstacle test installs a factory that captures its local counters by reference. They
        // are gone once the test body ends, so the factory is dropped before another test can load
        // a map.
        MapObstacleFactory::Installed() = {};
        CoreTest::TearDown();
    }

    void AddMap(const std::string& folder, const Bytes& data)
    {
        const std::string dataPath = folder + "/mapData1.bytes";
        Resources->Add(dataPath, Text(AsString(data)));
        // The file list names the data file; the other side files of the sample map are not there.
        Bytes list(8);
        // One path follows, so this byte is 1; the damaged list further down puts 0x7f here with
        // no path behind it.
        list[4] = 1;
        const auto size = static_cast<int32_t>(dataPath.size());
        // The length goes in as the four bytes of an int32 in the machine's own order, ahead of
        // the characters and with no terminator. "Map/World/mapData1.bytes" has 24 characters, so
        // its list is 8 + 4 + 24 = 36 bytes long.
        list.insert(list.end(), reinterpret_cast<const uint8_t*>(&size), reinterpret_cast<const uint8_t*>(&size) + 4);
        list.insert(list.end(), dataPath.begin(), dataPath.end());
        Resources->Add(folder + "/exported_file_list.bytes", Text(AsString(list)));
    }

    size_t SceneObjects() { return SceneManager::ActiveScene()->Roots().size(); }

    Ref<Node> CameraRoot;
};

TEST_F(MapLoading, AMapLoadsAtOnceAndLeavesNothingBehindWhenUnloaded)
{
    // One frame passes before the first count, as one does before the later counts, so that the
    // numbers are taken at the same point and differ just by what the map left behind.
    Step();
    const size_t objectsBefore = SceneObjects();
    // The second round shows anything that the first unload left behind: loads goes from 3 to 6,
    // while the layer count has to be 6 both times and not grow.
    for (int round = 0; round < 2; ++round) {
        const Ptr<Map> map = MapManager::LoadMap("", false);
        ASSERT_TRUE(map);
        EXPECT_EQ(Map::currentMap(), map);
        EXPECT_TRUE(map->view());
        EXPECT_EQ(map->root()->Name, "empty");
        EXPECT_EQ(map->dataFolder(), "Assets/Q7/Res/Map/MapData/World1/");
        // The three test layers, the regions, the region colours and the splines that every map has.
        EXPECT_EQ(map->GetMapLayerCount(), 6);
        EXPECT_EQ(TheGate().loads, 3 * (round + 1));
        EXPECT_EQ(map->bindings().size(), 2u);
        EXPECT_EQ(map->GetActiveBinding()->name(), "default");
        EXPECT_EQ(map->data()->lodManager()->lodCount(), 3);
        EXPECT_FALSE(map->data()->modelTemplates().empty());
        map->Update();
        map->LateUpdate();
        EXPECT_GT(map->originalViewport.width, 0);
        // The extension of the view comes from the data file's curve, the same on every side.
        EXPECT_NE(map->viewport.width, map->originalViewport.width);
        // Growing both sides by the same amount keeps the centre. If the left side alone grew by
        // 40, the centre would move by 20 and this would fail.
        EXPECT_NEAR(map->viewport.Center().x, map->originalViewport.Center().x, 0.01);

        MapManager::UnloadMap("empty");
        EXPECT_FALSE(Map::currentMap());
        EXPECT_TRUE(MapManager::maps().empty());
        Step();
        EXPECT_EQ(SceneObjects(), objectsBefore) << "round " << round;
    }
}

TEST_F(MapLoading, UnloadingAMapReleasesTheAssetsThatNothingHoldsOnlyWhenTheModuleSaysSo)
{
    test::BakedContent content;
    content.Write("notes.yaml", "bundle: notes\ntext Notes/loose.txt: loose\n");
    ASSERT_THAT(content.Bake().Errors, testing::IsEmpty());
    content.OpenAllBundles();
    for (const bool release : {false, true}) {
        MapModule::settings().callUnloadUnusedAssets = release;
        // A Ref doesn't keep its asset alive and turns false once the asset is gone; a Ptr here
        // would hold it through both rounds. The round without release comes first and has to
        // leave the asset in place.
        const Ref<engine::TextAsset> loose = content.Load<engine::TextAsset>("loose");
        ASSERT_TRUE(MapManager::LoadMap("empty", false));
        MapManager::UnloadMap("empty");
        Step();
        EXPECT_EQ(bool(loose), !release) << "release " << release;
    }
    engine::Bundle::UnloadAll(false);
}

TEST_F(MapLoading, AScreenPointMeetsAPlaneBehindTheCameraToo)
{
    const Ptr<Map> map = MapManager::LoadMap("empty", false);
    ASSERT_TRUE(map);
    const Ref<Camera> camera = map->camera()->firstCamera();
    const Vector2 centre(static_cast<float>(camera->PixelWidth()) / 2, static_cast<float>(camera->PixelHeight()) / 2);
    const Ray ray = camera->ScreenPointToRay(centre);
    // The camera stands 300 high and looks down; a plane at 400 lies behind it, along the ray's line.
    const Vector3 above = map->FromScreenToWorldPosition(centre, 400);
    EXPECT_NEAR(above.y, 400, 0.01);
    // Solves origin.y + t * direction.y = 400 for t. From about 300 high and 50 degrees down,
    // direction.y is about -0.77, so t is near 100 / -0.77 = -130, a point behind the camera. For
    // the ground, t is near -300 / -0.77 = 390, ahead of it.
    const Vector3 back = ray.origin + ray.direction * ((400 - ray.origin.y) / ray.direction.y);
    EXPECT_NEAR(above.x, back.x, 0.01);
    EXPECT_NEAR(above.z, back.z, 0.01);
    const Vector3 ground = map->FromScreenToWorldPosition(centre);
    EXPECT_NEAR(ground.y, 0, 0.01);
    EXPECT_GT(Vector3::Dot(ground - ray.origin, ray.direction), 0) << "the ground lies ahead";
    EXPECT_LT(Vector3::Dot(above - ray.origin, ray.direction), 0) << "the plane at 400 lies behind";
}

TEST_F(MapLoading, TheViewportFollowsTheCameraOnlyWhenItMoves)
{
    const Ptr<Map> map = MapManager::LoadMap("empty", false);
    const Ref<Node> container = CameraRoot->Find("MapCamera");
    map->Update();
    const Rect first = map->originalViewport;
    EXPECT_GT(first.height, 0);
    // Looking down at 50 degrees from (500, 300, 200), the view lies ahead of the camera on the ground.
    EXPECT_GT(first.y, 200);
    EXPECT_NEAR(first.Center().x, 500, 0.01);

    // A narrower angle changes what the camera sees but not where it stands, so the next Update
    // has to leave the rectangle exactly as it was.
    container->GetComponentInChildren<Camera>()->FieldOfView = 20;
    map->Update();
    EXPECT_EQ(map->originalViewport, first);
    container->SetPosition({600, 300, 200});
    map->Update();
    EXPECT_NEAR(map->originalViewport.Center().x, 600, 0.01);
    // The move makes Update compute the view again, and now the 20 degrees set earlier count.
    // Height and pitch are unchanged, so the angle alone makes the rectangle narrower.
    EXPECT_LT(map->originalViewport.width, first.width);

    // Pitched almost level, the upper corners see the sky and land at the origin.
    container->SetEulerAngles({5, 0, 0});
    // The position changes as well, by 1 along z, so that Update sees a move and doesn't keep the
    // old rectangle.
    container->SetPosition({600, 300, 201});
    map->Update();
    // With 20 degrees of view and a pitch of 5, the upper edge points 5 - 10 = -5 degrees down,
    // which is above the horizon. Those rays don't meet the ground ahead, and zero stands in for
    // the missing point.
    EXPECT_EQ(map->mRealViewportTopLeft, Vector3::Zero);
    EXPECT_EQ(map->mRealViewportTopRight, Vector3::Zero);

    const Vector3 above = map->CalculateCameraPositionFromLookAtPosition(10, 20, 100);
    EXPECT_NEAR(above.y, 100, 0.01);
}

TEST_F(MapLoading, ABackgroundLoadReadsOnTheLoadingThreadWhileFramesRun)
{
    Step();
    const size_t objectsBefore = SceneObjects();
    size_t threadsAfterFirst = 0;
    for (int round = 0; round < 2; ++round) {
        // Armed before the load is started. Otherwise the layers could pass the gate before it is
        // set, and the wait on reached would not return.
        TheGate().Arm();
        int finished = 0;
        // The callback raises a plain int that the test reads without a lock, so the test relies
        // on callbacks running on its own thread.
        MapManager::LoadMapAsync("empty", [&] { ++finished; });
        TheGate().reached->wait();
        // The data load is held on the loading thread: the frames go on meanwhile.
        for (int frame = 0; frame < 5; ++frame) {
            Step();
            MapManager::UpdateInMainThread();
        }
        EXPECT_EQ(finished, 0);
        EXPECT_FALSE(MapManager::FindMap("empty"));
        // A load that is still running already counts as one whose view can be made, although
        // FindMap doesn't find the map yet. A true result here therefore doesn't mean that the
        // data is in.
        EXPECT_TRUE(MapManager::CanLoadMapView("empty"));
        EXPECT_FALSE(MapManager::CanLoadMapView(""));
        TheGate().open->count_down();
        PumpUntil([&] {
            MapManager::UpdateInMainThread();
            return finished == 1;
        });
        const Ptr<Map> map = MapManager::FindMap("empty");
        ASSERT_TRUE(map);
        EXPECT_FALSE(map->view());
        // The data stage builds no views, so the counter still shows the earlier rounds: 0 in the
        // first, 3 in the second.
        EXPECT_EQ(TheGate().viewLoads, 3 * round);

        EXPECT_TRUE(MapManager::LoadMapView("empty"));
        EXPECT_EQ(Map::currentMap(), map);
        EXPECT_TRUE(map->view());
        EXPECT_FALSE(map->configData());
        EXPECT_EQ(TheGate().viewLoads, 3 * (round + 1));
        // Making the view uses up the preloaded entry. A second LoadMapView for the same load then
        // has nothing to work on and fails with an error, which is announced before the call that
        // logs it.
        EXPECT_FALSE(MapManager::CanLoadMapView("empty"));
        test::ExpectError("Map empty data is not loaded!");
        EXPECT_FALSE(MapManager::LoadMapView("empty"));

        MapManager::UnloadMap("empty");
        Step();
        EXPECT_EQ(SceneObjects(), objectsBefore);
        EXPECT_EQ(MapManager::preloadedCount(), 0u);
        // The loading thread serves the process; a second load starts no other. A thread of the moment, one that
        // another part of the process ends as the count is taken, is waited for; one that stays is a hang.
        if (round == 0) {
            threadsAfterFirst = ThreadCount();
        } else {
            test::BlockUntil([&] { return ThreadCount() <= threadsAfterFirst; });
        }
    }
}

TEST_F(MapLoading, LoadsQueuedTogetherAllRunAndAFailedOneStillFinishes)
{
    TheGate().Arm();
    std::vector<std::string> finished;
    MapManager::LoadMapAsync("empty", [&] { finished.push_back("empty"); });
    // Waiting here makes sure that the thread has taken "empty" alone. Without it the three
    // requests could be picked up together, and the order of finishing checked below would no
    // longer be certain.
    TheGate().reached->wait();
    test::ExpectError("broken");
    MapManager::LoadMapAsync("broken", [&] { finished.push_back("broken"); });
    MapManager::LoadMapAsync("second", [&] { finished.push_back("second"); });
    TheGate().open->count_down();
    PumpUntil([&] {
        MapManager::UpdateInMainThread();
        return finished.size() == 3;
    });
    // Queued while the thread was busy, both ran in its next wake-up, the newest first.
    EXPECT_THAT(finished, testing::ElementsAre("empty", "second", "broken"));
    test::ExpectError("Map broken data failed to load!");
    // The callback comes for a failed load too, so it tells that the load has ended and not that
    // the map can be used. That shows in the result of LoadMapView.
    EXPECT_FALSE(MapManager::LoadMapView("broken"));
    EXPECT_FALSE(MapManager::CanLoadMapView("broken"));
    EXPECT_FALSE(MapManager::FindMap("broken"));

    ASSERT_TRUE(MapManager::LoadMapView("second"));
    EXPECT_EQ(MapManager::FindMap("second")->origin(), Vector3(100, 0, 50));
    // A synchronous load of a map whose data is in finds it and only builds its view.
    const Ptr<Map> empty = MapManager::LoadMap("empty", false);
    EXPECT_EQ(empty, MapManager::FindMap("empty"));
    EXPECT_TRUE(empty->view());
    // Three layers each for "empty" and "second"; the broken data fails before any of its test
    // layers load. The zero below shows that the synchronous call reused the data and loaded no
    // layer again.
    EXPECT_EQ(TheGate().dataLoads, 6);
    EXPECT_EQ(TheGate().loads, 0);
    EXPECT_EQ(MapManager::maps().size(), 2u);
}

TEST_F(MapLoading, AFailedLoadKeepsTheCurrentMapAndUnloadingAnotherLeavesItCurrent)
{
    const Ptr<Map> first = MapManager::LoadMap("empty", false);
    test::ExpectError("broken");
    EXPECT_FALSE(MapManager::LoadMap("broken", false));
    EXPECT_EQ(Map::currentMap(), first);
    EXPECT_EQ(MapManager::maps().size(), 1u);

    const Ptr<Map> second = MapManager::LoadMap("second", false);
    EXPECT_EQ(Map::currentMap(), second);
    // Loading "second" made it current, so the first map is put back. The unload below then
    // removes a map that is not the current one.
    MapManager::SetCurrentMap("empty");
    EXPECT_EQ(Map::currentMap(), first);
    // A rock of the current map fades between its levels; unloading the other map leaves it fading.
    Resources->Add("Map/rock_lod0.prefab", New<Node>("rock 0"));
    Resources->Add("Map/rock_lod1.prefab", New<Node>("rock 1"));
    const Ptr<ModelTemplate> rock = first->GetOrCreateModelTemplate(false, 0, "Map/rock_lod0.prefab", Rect(), false);
    const Ptr<CrossfadeModel> fading = CrossfadeModel::Require(first, rock->id(), 0, 1, 10, 20, true, Vector3::Zero,
                                                               Vector3::One, Quaternion::Identity);
    MapManager::UnloadMap("second");
    EXPECT_EQ(Map::currentMap(), first);
    EXPECT_EQ(MapManager::maps(), std::vector<Ptr<Map>>{first});
    EXPECT_EQ(CrossfadeModel::activeCount(), 1u);
    // The test asked for this model itself, so it also gives it back, while the map that the model
    // belongs to is still loaded.
    fading->Release();

    test::ExpectError("LoadMap failed! The map list has no map nowhere");
    EXPECT_FALSE(MapManager::LoadMap("nowhere", false));
    MapManager::UnloadAllMaps();
    EXPECT_FALSE(Map::currentMap());
}

TEST_F(MapLoading, DamagedDataNeitherCrashesNorHangsEitherWayAndAGoodMapLoadsAfter)
{
    // Whatever a damaged file makes the importer or the map say is allowed: the map must only survive it.
    test::AllowError("");
    const Bytes good = test::WriteMapWithEverySection();
    // Damages one byte per pass, at 16, 113, 210 and so on, leaving the first 16 bytes whole. The
    // step of 97 keeps the number of passes down, since each one loads the map both ways.
    for (size_t at = 16; at < good.size(); at += 97) {
        Bytes damaged = good;
        // XOR with a value other than zero changes the byte whatever it held, so no pass runs on
        // undamaged data by chance.
        damaged[at] ^= 0xA5;
        AddMap("Map/Broken", damaged);
        // The result is ignored, as it is for LoadMapView below: some damaged bytes may still give
        // a map and others not. What counts is that both calls return and the callback arrives.
        MapManager::LoadMap("broken", false);
        MapManager::UnloadAllMaps();
        bool finished = false;
        MapManager::LoadMapAsync("broken", [&] { finished = true; });
        PumpUntil([&] {
            MapManager::UpdateInMainThread();
            return finished;
        });
        MapManager::LoadMapView("broken");
        MapManager::UnloadAllMaps();
    }
    const Ptr<Map> map = MapManager::LoadMap("empty", false);
    ASSERT_TRUE(map);
    EXPECT_EQ(map->GetMapLayerCount(), 6);
}

TEST_F(MapLoading, ADamagedFileListStillEndsTheLoadAndItsCallerHearsOfIt)
{
    Bytes list(8);
    // Puts 127 where a good list with one path has 1, and the list ends right after these eight
    // bytes.
    list[4] = 0x7f;
    Resources->Add("Map/Second/exported_file_list.bytes", Text(AsString(list)));
    test::ExpectError("the file list of the map second is damaged");
    test::ExpectError("Load Map Failed: second");
    bool finished = false;
    MapManager::LoadMapAsync("second", [&] { finished = true; });
    PumpUntil([&] {
        MapManager::UpdateInMainThread();
        return finished;
    });
    // Without its data file the map is the empty one.
    EXPECT_TRUE(MapManager::LoadMapView("second"));
    // A damaged list ends differently from damaged map data: LoadMapView succeeds and the map just
    // has no layers, while for "broken" it returns false.
    EXPECT_EQ(MapManager::FindMap("second")->GetMapLayerCount(), 0);
}

TEST_F(MapLoading, OnlyTheActiveBindingHasObstaclesAndAnUnknownOneFallsBackToTheDefault)
{
    // Atomic because the factory may be called on the loading thread, while the checks run on the
    // test's.
    std::atomic<int> views = 0;
    std::atomic<int> made = 0;
    MapObstacleFactory::Installed().createGlobalObstacleManager = [&](const Ref<Map>&,
                                                                      const config::MapGlobalObstacleManager&, bool) {
        ++made;
        return std::make_shared<CountingObstacles>(views);
    };
    MapManager::LoadMapAsync("empty", nullptr);
    // No callback was given, so the test polls for the map itself. FindMap returns null until the
    // data is in.
    PumpUntil([&] { return MapManager::FindMap("empty") != nullptr; });
    ASSERT_TRUE(MapManager::LoadMapView("empty"));
    const Ptr<Map> map = MapManager::FindMap("empty");
    // The sample map has two bindings, with the ids 0 and 4, yet the factory ran once, for the
    // active one. Its view was built once too, by LoadMapView.
    EXPECT_EQ(made, 1);
    EXPECT_EQ(views, 1);
    EXPECT_TRUE(map->GetMapDataBindingByID(0)->globalObstacleManager());
    EXPECT_FALSE(map->GetMapDataBindingByID(4)->globalObstacleManager());
    MapManager::UnloadAllMaps();

    // A background load of a map that is loaded already finds it and builds no second view.
    const Ptr<Map> loaded = MapManager::LoadMap("empty", false);
    const Ptr<MapView> view = loaded->view();
    bool finished = false;
    MapManager::LoadMapAsync("empty", [&] { finished = true; });
    PumpUntil([&] {
        MapManager::UpdateInMainThread();
        return finished;
    });
    // Succeeds because the name was queued again, and hands back the view that exists. Without a
    // new load, a second LoadMapView logs an error, as the background test shows.
    EXPECT_TRUE(MapManager::LoadMapView("empty"));
    EXPECT_EQ(loaded->view(), view);
    EXPECT_EQ(MapManager::maps().size(), 1u);
    EXPECT_EQ(MapManager::preloadedCount(), 0u);
    MapManager::UnloadAllMaps();

    // The data file has no binding "summer": the default one is made active, with its obstacles.
    test::ExpectError("Can't find binding: summer, will use default binding!");
    // Made directly and not through MapManager, so the test loads it and has to unload it at the
    // end itself.
    const Ptr<Map> fallback = New<Map>("fallback", MapManager::GetSetting("empty"));
    fallback->Load(test::MakeMapWithEverySection(), nullptr, Vector3::Zero, Rect(), "summer", 1);
    EXPECT_EQ(fallback->activeBindingID(), 0);
    EXPECT_TRUE(fallback->GetActiveBinding()->globalObstacleManager());
    // Views: the background map's when its view was made, the synchronous map's at once, and this one's.
    EXPECT_EQ(views, 3);
    fallback->Unload();
}

TEST_F(MapLoading, AMapsCullingWorkerEndsBeforeItsCullManager)
{
    // Set before the load, as the map already has its worker when LoadMap returns.
    MapManager::GetSetting("empty")->useBackgroundThread = true;
    const Ptr<Map> map = MapManager::LoadMap("empty", false);
    ASSERT_TRUE(map->backgroundOperationThread());
    EXPECT_TRUE(map->backgroundOperationThread()->IsRunning());
    std::atomic<int> done = 0;
    for (int i = 0; i < 50; ++i) {
        RequestUpdateCullManagerData request;
        request.cullManager = map->cullManager();
        request.viewport = {static_cast<float>(i * 10), 0, 100, 100};
        // Captures a local by reference, so a callback that ran after the test would write to a
        // dead variable. Unloading has to end the worker first.
        request.onCullingFinish = [&](const std::vector<int64_t>&, const std::vector<int64_t>&) { ++done; };
        map->backgroundOperationThread()->AddRequest(std::move(request));
    }
    MapManager::UnloadMap("empty");
    EXPECT_FALSE(map->backgroundOperationThread());
    // Any number from 0 to 50 is fine, since unloading may come before the queue is empty. The
    // check after the frame demands that the number no longer moves.
    const int afterUnload = done;
    Step();
    EXPECT_EQ(done, afterUnload);
}

/// The sample world, with its own configuration and map list, and no layer kinds of the test.
class SampleWorldLoading : public test::CoreTest
{
public:
    SampleWorldLoading()
    {
        RegisterTypes();
        // The files and the data read below come from the same default options, so the prefab
        // paths found there belong to the world stored here.
        for (const auto& [path, bytes] : mapgen::MakeSampleWorldFiles({})) {
            Resources->Add(path, Text(AsString(bytes)));
        }
        // The assets that the world preloads, which the content gives the game.
        const Ptr<config::TerramoldData> data = mapgen::MakeSampleWorldData({});
        for (const Ptr<config::ModelTemplate>& record : data->modelTemplates->modelTemplates) {
            if (record->preload) {
                for (const int32_t index : record->lodInfo.lodPrefabPathIndices) {
                    // A template stores its prefab paths as indices into one string table shared
                    // by the records. An empty Template is enough, since preloading needs the
                    // asset to exist and the test doesn't look inside it.
                    Resources->Add(data->modelTemplates->stringTables.at(static_cast<size_t>(index)), New<Template>());
                }
            }
        }
        test::ShipSampleWorldLayerAssets(*Resources);
        MapModule::Init(MapConfig::CreateFromFile(mapgen::SampleWorldPaths::kConfig,
                                                  std::make_shared<MapResourceMgrImpl>(), nullptr));
        test::StartMapCamera();
    }

    void TearDown() override
    {
        test::ResetMapModule();
        CoreTest::TearDown();
    }
};

TEST_F(SampleWorldLoading, TheWorldMapLoadsAtOnceAndInTheBackgroundAlike)
{
    const std::string folder = mapgen::SampleWorldPaths::kDataFolder;
    const std::vector<std::string> files = MapManager::LoadFileList(folder);
    ASSERT_FALSE(files.empty());
    for (const std::string& file : files) {
        EXPECT_TRUE(MapModuleResourceMgr::Exists(file)) << file;
    }

    const Ptr<Map> atOnce = MapManager::LoadMap("", false);
    ASSERT_TRUE(atOnce);
    EXPECT_EQ(atOnce->name(), mapgen::SampleWorldPaths::kMapName);
    // Kept as a number, because the comparison comes after this map has been unloaded.
    const size_t templates = atOnce->data()->modelTemplates().size();
    // A background load makes neither the splines nor the layers that load only at once, such as the regions: the
    // templates of their objects are missing from it.
    std::set<std::string> onlyAtOnce;
    for (const char* kind : {"SplineLayer", "RuntimeRegionLayer"}) {
        const Ptr<MapLayerBase> layer = atOnce->GetTypedLayer(kind);
        ASSERT_TRUE(layer) << kind;
        // The cast to a reference throws std::bad_cast if a layer's data is of another type, so
        // the mistake shows here and not as a wrong count later.
        for (const auto& [id, object] : dynamic_cast<const MapObjectLayerData&>(*layer->GetLayerData()).objects()) {
            // A set, because objects that share a prefab share its template: three objects with
            // two different paths must count as 2.
            onlyAtOnce.insert(object->GetAssetPath(0));
        }
    }
    const Vector2 size(atOnce->mapWidth(), atOnce->mapHeight());
    EXPECT_GT(templates, 0u);
    EXPECT_TRUE(atOnce->view()->cameraCollider());
    MapManager::UnloadAllMaps();
    Step();

    bool finished = false;
    MapManager::LoadMapAsync("", [&] { finished = true; });
    PumpUntil([&] {
        MapManager::UpdateInMainThread();
        return finished;
    });
    // The load without a name is kept under the name it resolved to.
    EXPECT_FALSE(MapManager::CanLoadMapView(""));
    EXPECT_TRUE(MapManager::CanLoadMapView(mapgen::SampleWorldPaths::kMapName));
    // Without a name, LoadMapView finds the active map's preloaded data, although CanLoadMapView
    // answers false for the same argument.
    ASSERT_TRUE(MapManager::LoadMapView(""));
    const Ptr<Map> background = Map::currentMap();
    ASSERT_TRUE(background);
    // If 10 templates came with the load at once and 3 of the paths belong to the two skipped
    // kinds, 7 must be here. The sum holds as long as no other layer uses those paths.
    EXPECT_EQ(background->data()->modelTemplates().size() + onlyAtOnce.size(), templates);
    EXPECT_EQ(Vector2(background->mapWidth(), background->mapHeight()), size);
    EXPECT_TRUE(background->view()->cameraCollider());
    EXPECT_EQ(background->GetActiveBinding()->name(), "default");
    background->Update();
    background->LateUpdate();
    MapManager::UnloadAllMaps();
}

} // namespace
} // namespace QEL::Map
