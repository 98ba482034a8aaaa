/*
 * Tests what a loaded map offers its layers: an object registry that defers destruction, model
 * templates with detail levels, budgeted loading, pooled and shared models, and plug-in layers.
 * The loading tests replace the clock of the time budgets with one that moves when a load says so,
 * which makes the number of loads in a frame exact. Released models go back to pools, so several
 * tests look there for the same node again. The fixture unloads the map while its resource manager
 * is still set.
 */
#include "base/bytes/ByteWriter.h"
#include "engine/assets/Template.h"
#include "engine/assets/TextAsset.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Node.h"
#include "map/RegisterTypes.h"
#include "map/core/Map.h"
#include "map/core/MapPlugin.h"
#include "map/core/MapView.h"
#include "map/data/MapCoreDef.h"
#include "map/data/MapData.h"
#include "map/data/MapDataBinding.h"
#include "map/data/MapLODManager.h"
#include "map/data/TerramoldData.h"
#include "map/layers/HideLastLOD.h"
#include "map/layers/RuntimeRuinLayer.h"
#include "map/loading/ModelLoadingTaskManager.h"
#include "map/loading/OptimizedGameObjectPool.h"
#include "map/loading/PrefabLoadingQueue.h"
#include "map/models/CrossfadeModel.h"
#include "map/models/GroupLODModel.h"
#include "map/models/ModelLODGroup.h"
#include "map/models/PooledModels.h"
#include "map/objects/MapObjectManager.h"
#include "map/resource/MapModuleResourceMgr.h"
#include "map/resource/MapResourceMgrImpl.h"
#include "map/templates/ModelTemplate.h"
#include "support/core/CoreTest.h"

#include <gmock/gmock.h>

namespace QEL::Map {
namespace {

/// A map loaded at once from an empty data file, over the test's resources.
class MapObjects : public test::CoreTest
{
public:
    MapObjects()
    {
        RegisterTypes();
        MapModuleResourceMgr::SetResourceManagerImpl(std::make_shared<MapResourceMgrImpl>());
        TheMap->Load(New<config::TerramoldData>(), nullptr, Vector3::Zero, Rect(), "", 1);
    }

    void TearDown() override
    {
        TheMap->Unload();
        // The clock is static, so a test that replaced it must not pass it on to the next one.
        StopWatchWrapper::testClock = nullptr;
        MapModuleResourceMgr::SetResourceManagerImpl(nullptr);
        CoreTest::TearDown();
    }

    /// An object template, which the facade instantiates.
    void AddPrefab(const std::string& path, const std::function<void(const Ref<Node>&)>& fill = {})
    {
        const Ptr<Node> prefab = New<Node>(path);
        // Calling an empty std::function throws, so a prefab without a filler skips the call. The
        // filler runs before the prefab is added, and what it attaches is there for every
        // instance.
        if (fill) {
            fill(prefab);
        }
        Resources->Add(path, prefab);
    }

    Ptr<Map> TheMap = New<Map>("objects", nullptr);
    // Noted objects hold a reference to this list. TearDown unloads the map while the list still
    // exists, so late destructions can be written to it.
    std::vector<int32_t> destroyed;
};

/// Something registered in a map that notes its destruction, and may destroy another then.
class Noted : public BaseObject
{
public:
    Noted(int32_t id, const Ref<Map>& map, std::vector<int32_t>& destroyed) : BaseObject(id, map), Log(destroyed) {}

    // The id is noted before the next object is destroyed, so the list shows causes ahead of their
    // effects. The second destruction is asked for while the first is still being carried out.
    void OnDestroy() override
    {
        Log.push_back(id());
        if (Then) {
            mMap->DestroyObject(Then);
        }
    }

    std::vector<int32_t>& Log;
    Ptr<BaseObject> Then;
};

TEST_F(MapObjects, DestructionWaitsForTheNextUpdateAndFlushesWhatItCauses)
{
    const Ptr<Noted> layerData = New<Noted>(1, TheMap, destroyed);
    const Ptr<Noted> tile = New<Noted>(2, TheMap, destroyed);
    layerData->Then = tile;
    EXPECT_EQ(TheMap->FindObject(1), layerData);
    EXPECT_FALSE(TheMap->FindObject(0));

    // Asked for twice, by id and by pointer, the object is destroyed once. It can no longer be
    // found from here on, though OnDestroy waits for the update.
    TheMap->DestroyObject(1);
    TheMap->DestroyObject(layerData);
    EXPECT_FALSE(TheMap->FindObject(1));
    EXPECT_TRUE(destroyed.empty());
    TheMap->Update();
    // The tile that the layer data destroyed went in the same flush, once each.
    EXPECT_THAT(destroyed, testing::ElementsAre(1, 2));
    EXPECT_FALSE(TheMap->FindObject(2));
    EXPECT_EQ(TheMap->objectManager().pendingDestroyCount(), 0u);

    // A newer object under an old id keeps its entry when the old one is flushed.
    const Ptr<Noted> older = New<Noted>(7, TheMap, destroyed);
    const Ptr<Noted> newer = New<Noted>(7, TheMap, destroyed);
    // Passed by pointer, since id 7 already finds the newer object.
    TheMap->DestroyObject(older);
    TheMap->Update();
    EXPECT_EQ(TheMap->FindObject(7), newer);
}

TEST_F(MapObjects, TemplatesFindTheirDetailLevelsAmongTheAssets)
{
    AddPrefab("Map/house_lod0.prefab");
    AddPrefab("Map/house_lod1.prefab");
    AddPrefab("Map/tower_LOD0.prefab");
    AddPrefab("Map/tower_LOD2.prefab");
    AddPrefab("Map/tower_LOD3.prefab");
    const Ptr<ModelTemplate> house =
        TheMap->GetOrCreateModelTemplate(false, 11, "Map/house_lod0.prefab", Rect(), false);
    // A template made at run time takes its id from the map's custom ids, which count down from
    // -1.
    EXPECT_EQ(house->id(), -1);
    // The path is kept up to and including "lod"; a level's path adds the number and the extension
    // to it. Level 5 does not exist and gives the highest one, 1, while -1 gives the bare stem.
    EXPECT_EQ(house->prefabPath(), "Map/house_lod");
    EXPECT_EQ(house->GetLODPrefabPath(0), "Map/house_lod0.prefab");
    EXPECT_EQ(house->GetLODPrefabPath(5), "Map/house_lod1.prefab");
    EXPECT_EQ(house->GetLODPrefabPath(-1), "Map/house_lod");
    // Entities with the same prefab path share one template, and each entity id leads to it.
    EXPECT_EQ(TheMap->GetOrCreateModelTemplate(false, 12, "Map/house_lod0.prefab", Rect(), false), house);
    EXPECT_EQ(TheMap->GetEntityModelTemplate(11), house);
    EXPECT_EQ(TheMap->GetEntityModelTemplate(12), house);
    EXPECT_EQ(TheMap->FindObject(-1), house);

    const Ptr<ModelTemplate> tower = TheMap->GetOrCreateModelTemplate(false, 0, "Map/tower_LOD2.prefab", Rect(), false);
    EXPECT_EQ(tower->prefabPathPrefix(), "Map/tower");
    // Level 1 has no asset, and the search goes on past the gap to 2 and 3.
    EXPECT_THAT(*tower->existedLODs(), testing::ElementsAre(0, 2, 3));
    // The missing level falls back to the nearest one below it, 0.
    EXPECT_EQ(tower->GetLODPrefabPath(1), "Map/tower_LOD0.prefab");
    EXPECT_EQ(tower->GetLODPrefabPath(3), "Map/tower_LOD2.prefab");
    EXPECT_EQ(tower->GetNearestLODSmallerThan(3), 2);
    EXPECT_FALSE(tower->ExistLOD(1));

    // None of these has levels: the first has "lod" in its folder and not in the file name, the
    // second has no number after it, and the third has no "lod" at all. Any level asked for then
    // gives the path unchanged.
    for (const std::string path : {"Map_lod/house.prefab", "Map/house_lodA.prefab", "Map/plain.prefab"}) {
        const Ptr<ModelTemplate> plain = TheMap->GetOrCreateModelTemplate(false, 0, path, Rect(), false);
        EXPECT_EQ(plain->lodCount(), 0) << path;
        EXPECT_EQ(plain->GetLODPrefabPath(3), path);
    }
    // An empty path makes no template, even when an entity id comes with it.
    EXPECT_FALSE(TheMap->GetOrCreateModelTemplate(false, 1, "", Rect(), false));
}

TEST_F(MapObjects, ZoomRunsAlongTheDetailLevelsAndUpToTheHighestCameraHeight)
{
    // No camera setting is active, so the highest height is 0: levels end at the last level's height.
    MapLODManager lods(
        TheMap, std::vector<MapLODManager::LOD>{{.cameraHeight = 0}, {.cameraHeight = 100}, {.cameraHeight = 300}});
    // The whole part of a zoom is the level, the rest the share of the way to the next. Height 200
    // lies halfway between 100 and 300, hence 1 + 100 / 200 = 1.5. Heights below the first level
    // are held at zoom 0.
    const std::vector<std::pair<float, float>> heightToZoom = {{50, 0.5f}, {200, 1.5f}, {300, 2}, {-5, 0}};
    for (const auto& [height, zoom] : heightToZoom) {
        EXPECT_FLOAT_EQ(lods.GetZoom(height), zoom) << height;
    }
    const std::vector<std::pair<float, float>> zoomToHeight = {{0.5f, 50}, {1.5f, 200}, {-1, 0}, {2, 300}};
    for (const auto& [zoom, height] : zoomToHeight) {
        EXPECT_FLOAT_EQ(lods.GetCameraHeight(zoom), height) << zoom;
    }
    // Zoom 7 is past the last level, at 2, and gives 0 instead of that level's 300.
    EXPECT_FLOAT_EQ(lods.GetCameraHeight(7), 0);
    EXPECT_EQ(lods.GetLOD(3), nullptr);
    // Without a list of levels the manager still has a level 0, named after its height.
    EXPECT_EQ(MapLODManager(TheMap, std::nullopt).GetLOD(0)->name, "lod height 0");
}

TEST_F(MapObjects, MapDataFillsWhatTheFileLeavesEmpty)
{
    const Ptr<MapData> data = New<MapData>(TheMap, MapData::Setup{.mapWidth = 100, .mapHeight = 50});
    EXPECT_EQ(data->mapDataGenerationRange().Min(), Vector3::Zero);
    // The map's width runs along x and its height along z; y stays flat.
    EXPECT_EQ(data->mapDataGenerationRange().Max(), Vector3(100, 0, 50));
    EXPECT_EQ(data->fixedViewportExtendedSize(), 20);
    EXPECT_EQ(data->zoom(), -1);
    // Each call uses up an id and counts down, so these two lines depend on their order.
    EXPECT_EQ(data->nextCustomObjectID(), -1);
    EXPECT_EQ(data->nextCustomObjectID(), -2);
}

TEST_F(MapObjects, AGroupMemberAtItsCombiningLevelShowsNothingButKeepsItsPlace)
{
    AddPrefab("Map/rail.prefab");
    const Ptr<ModelTemplate> rail = TheMap->GetOrCreateModelTemplate(false, 0, "Map/rail.prefab", Rect(), false);
    const Ptr<ModelLODGroup> group = New<ModelLODGroup>(500, TheMap, 2, true, 9);
    // Level 2 is the group's combining level, and this member does not lead, so it gets no object
    // of its own. It still has to answer for its scaling.
    const Ptr<GroupLODModel> member =
        GroupLODModel::Require(TheMap, rail->id(), 2, group, false, {1, 0, 1}, {2, 2, 2}, Quaternion::Identity);
    EXPECT_FALSE(member->gameObject());
    EXPECT_EQ(member->scaling(), Vector3(2, 2, 2));
    // The same request with the leading flag set: the leader's object is the one that shows at the
    // combining level.
    const Ptr<GroupLODModel> leader =
        GroupLODModel::Require(TheMap, rail->id(), 2, group, true, {1, 0, 1}, {2, 2, 2}, Quaternion::Identity);
    ASSERT_TRUE(leader->gameObject());
    EXPECT_EQ(leader->gameObject()->LocalPosition(), Vector3(1, 0, 1));
    // At level 1 nothing is combined yet, so a member that does not lead has an object as well.
    const Ptr<GroupLODModel> near =
        GroupLODModel::Require(TheMap, rail->id(), 1, group, false, Vector3::Zero, Vector3::One, Quaternion::Identity);
    EXPECT_TRUE(near->gameObject());
    leader->Release();
    // The leader's object went into the map's cache under its prefab path. The member without an
    // object is released in the same way below.
    EXPECT_TRUE(TheMap->HasCachedObject("Map/rail.prefab"));
    member->Release();
    near->Release();
}

TEST(MapCoreDef, FileNamesCarryTheBindingAndBlanksBecomeUnderscoresInTheDataFileOnly)
{
    // An empty binding name leaves out the suffix together with its underscore.
    EXPECT_EQ(MapCoreDef::GetFullMapDataFilePath("Map/World", ""), "Map/World/mapData1.bytes");
    EXPECT_EQ(MapCoreDef::GetFullMapDataFilePath("Map/World", "a b"), "Map/World/mapData1_a_b.bytes");
    EXPECT_EQ(MapCoreDef::GetMapBigTileDataPath("F", "x"), "F/BigTiles/all_tiles_x.bytes");
    EXPECT_EQ(MapCoreDef::GetOptimizedFrontTileDataV2Path("F", ""), "F/OptimizedTiles/OptimizedTileData1.bytes");
    EXPECT_EQ(MapCoreDef::GetBlendTerrainLayerBakedLODDataFilePath("F", ""), "F/Res/terrain_lod_data_ex.bytes");
    EXPECT_EQ(MapCoreDef::GetTerrainMeshPath("F", 1, 2, 3), "F/TerrainMesh/terrain_Mesh_1_2_lod3.asset");
    // An empty folder gives an empty path, not a file name without a folder.
    EXPECT_EQ(MapCoreDef::GetNavMeshDataFilePath("", "x"), "");
    EXPECT_EQ(MapCoreDef::GetNavMeshDataFilePath("F"), "F/NavMesh1.bytes");
    EXPECT_EQ(MapDataBinding("north sea", 3).pathName(), "north_sea");
    // With 0 as its second argument a binding adds nothing to paths, whatever its name.
    EXPECT_EQ(MapDataBinding("north sea", 0).pathName(), "");
    EXPECT_EQ(MapCoreDef::GetNavigationMode("Island"), NavigationCreateMode::CreateLandNavigationMesh);
    EXPECT_EQ(MapCoreDef::GetObstacleMode("island_ocean"), NavigationCreateMode::CreateIslandAndOceanObstacles);
}

/// A model task that notes its run and takes as long as it is told, on the budgets' clock.
class TimedTask : public ModelLoadingTask
{
public:
    TimedTask(const Ref<Map>& map, int32_t id, float priority, std::vector<int32_t>& log, double seconds)
        : Log(log), Seconds(seconds)
    {
        // The callback notes whether the task was reported as a success. It captures this, so the
        // task has to live until it has been run or dropped.
        Set(map, id, priority, [this](const Ptr<ModelBase>&, bool succeeded) { Succeeded = succeeded; });
    }

    Ptr<ModelBase> LoadImpl() override
    {
        Log.push_back(id());
        // Nothing really waits. The task moves the shared clock on by its seconds, and the budget
        // sees the time pass in exact steps.
        Elapsed() +=
            std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(Seconds));
        // A placeholder is a model that needs no prefab, so the task can succeed without any
        // asset.
        return ModelPlaceholder::Require(Vector3::Zero, Vector3::One, Quaternion::Identity);
    }
    void OnDestroy() override { ++Destroyed; }

    static std::chrono::steady_clock::duration& Elapsed()
    {
        // A static, because the clock function is a lambda without captures. It is not reset
        // between tests, so only differences of its value mean anything.
        static std::chrono::steady_clock::duration elapsed{};
        return elapsed;
    }

    std::vector<int32_t>& Log;
    double Seconds;
    bool Succeeded = false;
    int Destroyed = 0;
};

TEST_F(MapObjects, ModelTasksRunByPriorityWithinTwoMillisecondsAFrame)
{
    StopWatchWrapper::testClock = [] { return TimedTask::Elapsed(); };
    std::vector<Ptr<Noted>> objects;
    // A task is dropped when the object of its id is gone, so the tasks that are meant to run need
    // these objects. Id 7 has none, but its task is still waiting when the test ends.
    for (int32_t id = 1; id <= 6; ++id) {
        objects.push_back(New<Noted>(id, TheMap, destroyed));
    }
    std::vector<int32_t> ran;
    ModelLoadingTaskManager& tasks = TheMap->loadingTaskManager();
    const auto add = [&](int32_t id, float priority, double seconds = 0.0015) {
        const Ptr<TimedTask> task = New<TimedTask>(TheMap, id, priority, ran, seconds);
        return std::pair(tasks.AddTask(task), task);
    };
    add(1, 5);
    add(2, 1);
    add(3, 5);
    add(4, 3);
    // Id 4 is already waiting, so the second task is refused and destroyed at once. Its better
    // priority does not pass to the first.
    const auto [added, refused] = add(4, 0);
    EXPECT_FALSE(added);
    EXPECT_EQ(refused->Destroyed, 1);

    tasks.Update();
    // Lower numbers run first. Task 2 ends at 1.5 ms, below the 2 ms, so task 4 still starts and
    // ends at 3 ms, which closes the frame.
    EXPECT_THAT(ran, testing::ElementsAre(2, 4));
    tasks.Update();
    // Tasks 3 and 1 share priority 5, and the one added later goes first.
    EXPECT_THAT(ran, testing::ElementsAre(2, 4, 3, 1));

    add(5, 1, 0.010);
    add(6, 2);
    // Cancelling takes task 6 out before it runs; cancelling an id that has no task does nothing.
    tasks.CancelTask(6);
    tasks.CancelTask(99);
    // The map's own update is not run, but the object cannot be found from here on, and that is
    // enough to drop its task.
    TheMap->DestroyObject(5);
    tasks.Update();
    // The object went before its turn: its task is dropped unheard.
    EXPECT_THAT(ran, testing::ElementsAre(2, 4, 3, 1));
    EXPECT_EQ(tasks.taskCount(), 0u);

    add(6, 2, 0.010);
    add(7, 3);
    tasks.Update();
    // The budget is checked between tasks and does not cut one short: task 6 takes 10 ms, and task
    // 7 waits for another frame. A cancelled id can be added again.
    EXPECT_THAT(ran, testing::ElementsAre(2, 4, 3, 1, 6));
    EXPECT_TRUE(tasks.ContainsTask(7));
}

TEST_F(MapObjects, PreloadingResumesWhereTheBudgetRanOut)
{
    StopWatchWrapper::testClock = [] { return TimedTask::Elapsed(); };
    std::vector<std::string> paths;
    for (int i = 0; i < 10; ++i) {
        paths.push_back("Map/p" + std::to_string(i) + ".prefab");
        Resources->Add(paths.back(), New<Template>());
    }
    // Each load takes a millisecond of the budgets' clock.
    struct Slow : MapResourceMgrImpl
    {
        Ref<Node> LoadPrefab(const std::string& path) override
        {
            // Only the clock is moved; the load itself is still done by the base class.
            TimedTask::Elapsed() += std::chrono::milliseconds(1);
            return MapResourceMgrImpl::LoadPrefab(path);
        }
    };
    MapModuleResourceMgr::SetResourceManagerImpl(std::make_shared<Slow>());
    PrefabLoadingQueue& queue = TheMap->prefabLoadingQueue();
    queue.AddRange(paths);
    // Pairs of the paths left and the queue's index after each frame. Four loads fit in a frame:
    // ten paths leave six, then two. The third frame finishes the list and puts the index back to
    // 0.
    const std::vector<std::pair<size_t, int32_t>> frames = {{6, 4}, {2, 8}, {0, 0}};
    for (const auto& [waiting, index] : frames) {
        queue.Update();
        EXPECT_EQ(queue.waitingCount(), waiting);
        EXPECT_EQ(queue.currentIndex(), index);
    }
    // A preload makes no instance in the scene.
    EXPECT_EQ(Resources->References("Map/p0.prefab"), 1);
}

TEST_F(MapObjects, AnOptimizedPoolKeepsObjectsWithAndWithoutHeightApart)
{
    int made = 0;
    OptimizedGameObjectPool pool(
        TheMap,
        [&](int32_t id, int32_t lod) {
            ++made;
            return Node::Create("T" + std::to_string(id) + "_" + std::to_string(lod));
        },
        true, true, true);
    const Ref<Node> a = pool.Require(7, 0, true);
    const Ref<Node> b = pool.Require(7, 0, true);
    // The first object is still out, so the second request cannot be given the same one.
    EXPECT_NE(a, b);
    pool.Release(7, 0, a, true);
    const Ref<Node> c = pool.Require(7, 0, false);
    // The free object was released as one with height, so a request without height passes it over.
    // The next request with height gets it back, switched on.
    EXPECT_NE(c, a);
    EXPECT_EQ(pool.Require(7, 0, true), a);
    EXPECT_TRUE(a->ActiveSelf());
    // Always level 0: a second key of the same template has its own template, made from level 0.
    const Ref<Node> far = pool.Require(7, 2, true);
    // Five requests, but the function ran twice: it makes templates to copy from, not each object.
    EXPECT_EQ(made, 2);
    EXPECT_TRUE(far);
    pool.Clear();
    EXPECT_EQ(pool.keyCount(), 0u);
}

TEST_F(MapObjects, ACrossFadeSharesOutAlphaAndGivesBackWhatItSwitchedOff)
{
    // The levels have separate materials, so the alpha of the old look and that of the new one can
    // be read apart.
    const Ptr<Material> oldLook = New<Material>();
    const Ptr<Material> newLook = New<Material>();
    AddPrefab("Map/rock_lod0.prefab",
              [&](const Ref<Node>& root) { root->AddComponent<MeshRenderer>()->SetSharedMaterial(oldLook); });
    AddPrefab("Map/rock_lod1.prefab", [&](const Ref<Node>& root) {
        root->AddComponent<MeshRenderer>()->SetSharedMaterial(newLook);
        Node::Create("Roof", root)->AddComponent<HideLastLOD>();
    });
    const Ptr<ModelTemplate> rock = TheMap->GetOrCreateModelTemplate(false, 0, "Map/rock_lod0.prefab", Rect(), false);

    // The fade runs from 100 to 200, so at 150 either level has half the alpha, and from 200 on
    // the new level stands alone.
    const Ptr<CrossfadeModel> model = CrossfadeModel::Require(TheMap, rock->id(), -1, 1, 100, 200, true, {5, 0, 5},
                                                              Vector3::One, Quaternion::Identity);
    ASSERT_TRUE(model->newLODObject());
    const Ref<Node> roof = model->newLODObject()->Find("Roof");
    CrossfadeModel::UpdateAll(150);
    EXPECT_FLOAT_EQ(oldLook->GetFloat("_Alpha"), 0.5f);
    EXPECT_FLOAT_EQ(newLook->GetFloat("_Alpha"), 0.5f);
    CrossfadeModel::UpdateAll(250);
    EXPECT_FLOAT_EQ(oldLook->GetFloat("_Alpha"), 0);
    // The child marked with HideLastLOD is switched off once the fade is over and comes on again
    // when it falls back to 199.
    EXPECT_FALSE(roof->ActiveSelf());
    CrossfadeModel::UpdateAll(199);
    EXPECT_TRUE(roof->ActiveSelf());
    // The roof is switched off once more before the release, so that the release has something to
    // restore.
    CrossfadeModel::UpdateAll(260);
    EXPECT_FALSE(roof->ActiveSelf());

    // Kept here because the model gives its nodes away on release.
    const Ref<Node> used = model->newLODObject();
    model->Release();
    // UpdateAll works on all active models together, so a released one has to leave their number.
    EXPECT_EQ(CrossfadeModel::activeCount(), 0u);
    // The pooled object comes back whole to its next user.
    EXPECT_TRUE(roof->ActiveSelf());
    EXPECT_EQ(TheMap->view()->reusableGameObjectPool().Require("Map/rock_lod1.prefab"), used);
}

TEST_F(MapObjects, ASharedModelGoesBackAtItsLastUser)
{
    AddPrefab("Map/line.prefab");
    int forgotten = 0;
    const Ptr<SharedModel> model = SharedModel::Require(
        TheMap, "Map/line.prefab", 0, Vector3::Zero, Vector3::One, Quaternion::Identity,
        [&](const Ptr<SharedModel>&) { ++forgotten; }, nullptr, nullptr);
    // Require counts no user by itself: three IncRef calls are matched by three releases, and the
    // third gives the object back.
    for (int i = 0; i < 3; ++i) {
        model->IncRef();
    }
    // Taken before the releases, as the model has no object after the last one. The object is
    // switched off and cached, not destroyed.
    const Ref<Node> object = model->gameObject();
    model->Release();
    model->Release();
    EXPECT_EQ(forgotten, 0);
    model->Release();
    EXPECT_EQ(forgotten, 1);
    EXPECT_FALSE(model->gameObject());
    EXPECT_FALSE(object->ActiveSelf());
    EXPECT_TRUE(TheMap->HasCachedObject("Map/line.prefab"));
    // A release too many changes nothing.
    model->Release();
    EXPECT_EQ(forgotten, 1);
}

TEST_F(MapObjects, TheViewStandsInForWhatDoesNotLoadAndMovesItsCentreOnTheGround)
{
    MapView& view = *TheMap->view();
    // The first two paths give an empty node without an error, so the error is expected just ahead
    // of the third, a proper path whose asset is missing.
    EXPECT_EQ(view.LoadGameObject("_Dummy")->Name, "Dummy");
    EXPECT_EQ(view.LoadGameObject("")->Name, "");
    test::ExpectError("asset not exist");
    EXPECT_EQ(view.LoadGameObject("Map/missing.prefab")->Name, "Map/missing.prefab");
    EXPECT_FALSE(view.cameraCollider());
    // There is no collider to switch, and the call has to accept that.
    view.SetCameraColliderActive(false);

    TheMap->SetLookAtPosition({10, 5, 20});
    // The height of 5 is dropped: the centre lies on the ground at y = 0.
    EXPECT_EQ(view.viewCenterMarker()->Position(), Vector3(10, 0, 20));
    EXPECT_EQ(TheMap->viewCenter(), Vector3(10, 0, 20));

    // Starts away from zero, so the check after the miss shows that the call itself wrote the zero
    // vector. That ray starts above the plane and points away from it.
    Vector3 hit{1, 1, 1};
    EXPECT_FALSE(Map::GetRayPlaneIntersection(Plane(Vector3::Up, Vector3::Zero), Ray({0, 10, 0}, Vector3::Up), hit));
    EXPECT_EQ(hit, Vector3::Zero);
    EXPECT_TRUE(Map::GetRayPlaneIntersection(Plane(Vector3::Up, Vector3::Zero), Ray({3, 10, 4}, -Vector3::Up), hit));
    EXPECT_EQ(hit, Vector3(3, 0, 4));
    // A pitch of 90 degrees looks straight down, which puts the camera right above the point (10,
    // 20) at height 100. The tolerance takes up rounding in the trigonometry.
    const Vector3 above = Map::CalculateCameraPositionFromLookAtPositionWithRotation(10, 20, 100, 90, 0);
    EXPECT_NEAR((above - Vector3(10, 100, 20)).Magnitude(), 0, 0.001);
}

TEST_F(MapObjects, RuinsAreFoundByNameAndADamagedFileGivesNone)
{
    // Strings are written as a 32-bit length and then their bytes, without a terminator.
    const auto text = [](ByteWriter& writer, const std::string& value) {
        writer.WriteInt32(static_cast<int32_t>(value.size()));
        writer.WriteArray(std::string_view(value));
    };
    // Writes one template and then one ruin that names its template by index: 0 is the one that
    // exists, 1 is past the end. The order of the writes is the file's layout, so it must match
    // what the layer reads.
    const auto ruins = [&](int32_t templateIndex) {
        ByteWriter writer;
        writer.WriteInt32(1);
        writer.WriteInt32(1);
        text(writer, "fort");
        writer.WriteArray(std::array<float, 4>{1, 0.5f, 0, 1});
        text(writer, "Ruins/fort.prefab");
        writer.WriteInt32(1);
        writer.WriteArray(std::array<float, 10>{30, 0, 40, 1, 1, 1, 0, 0, 0, 1});
        writer.WriteInt32(templateIndex);
        text(writer, "Old Fort");
        writer.WriteInt32(9);
        const Ptr<TextAsset> asset = New<TextAsset>();
        // The data is binary and holds zero bytes. Building the string from a view with a length
        // keeps them, where a C string would stop at the first.
        asset->Text = std::string(AsText(writer.Data()));
        return asset;
    };
    Resources->Add("Map/ruin_data.bytes", ruins(0));
    const RuntimeRuinLayer layer("Map/ruin_data.bytes", nullptr);
    EXPECT_EQ(layer.GetRuinPosition("Old Fort"), Vector3(30, 0, 40));
    EXPECT_EQ(layer.GetRuinData("Old Fort")->ruinTemplate->prefabPath, "Ruins/fort.prefab");
    test::ExpectError("ruin not found: New Fort");
    // An unknown name gives the zero vector along with the error, so the position alone does not
    // tell a caller that the ruin is missing.
    EXPECT_EQ(layer.GetRuinPosition("New Fort"), Vector3::Zero);

    Resources->Add("Map/bad_ruins.bytes", ruins(1));
    test::ExpectError("names template 1 of 1");
    // One bad index costs the whole file: no ruin is kept.
    EXPECT_EQ(RuntimeRuinLayer("Map/bad_ruins.bytes", nullptr).ruinCount(), 0u);
    EXPECT_EQ(RuntimeRuinLayer("Map/none.bytes", nullptr).ruinCount(), 0u);
}

/// A plug-in layer kind, known only by its registered name.
class PluginLayer final : public MapPluginLayerBase
{
public:
    void OnDestroyImpl() override { ++Destroyed; }
    void LoadGameData() override
    {
        // The layer gives itself an id, hangs its node under the map's root and enters itself in
        // the map; unloading has to undo the last two.
        mLayerID = 77;
        mGameObject = Node::Create("Plug-in", mMap->root());
        mMap->AddMapLayer(Ptr<MapLayerBase>(this));
    }
    bool UpdateViewport(const Rect&, float) override { return false; }
    int32_t horizontalTileCount() const override { return 0; }
    int32_t verticalTileCount() const override { return 0; }

    // Static, so it can be read without the layer and lasts from test to test; the test sets it to
    // 0 first.
    static inline int Destroyed = 0;
};

TEST_F(MapObjects, PluginLayersAreMadeByTheClassNameThatTheMapGives)
{
    PluginLayer::Destroyed = 0;
    // Ahead of the comma, the registered name joins the namespace and the runtime name that the
    // list gives, "Sea" and "RuntimeWaves".
    Reflect<PluginLayer, MapLayerBase>("Sea.RuntimeWaves, Q7.ScriptGame");
    Resources->Add("plugins.bytes", New<TextAsset>());
    // Each call puts a new asset under the same path and loads it. A load replaces the earlier
    // list, which is why "Old" is not found afterwards.
    const auto list = [&](const std::string& text) {
        const Ptr<TextAsset> asset = New<TextAsset>();
        asset->Text = text;
        Resources->Add("plugins.bytes", asset);
        MapPlugin::LoadPluginList("plugins.bytes");
    };
    list(R"({"layers": [{"name": "Old"}]})");
    // The second entry repeats the name "Waves" and is refused, while the first one stays.
    test::ExpectError("Waves has already been registered!");
    list(R"({"layers": [{"namespace": "Sea", "name": "Waves", "runtime name": "RuntimeWaves"}, {"name": "Waves"}]})");
    EXPECT_FALSE(MapPlugin::GetPluginLayerInfo("Old"));
    // One entry is found under its runtime name as well as its layer name.
    EXPECT_EQ(MapPlugin::GetPluginLayerInfo("RuntimeWaves"), MapPlugin::GetPluginLayerInfo("Waves"));
    // The class looked up is the one of the name asked for, and only "RuntimeWaves" is registered.
    EXPECT_FALSE(MapPlugin::CreatePluginLayer("Waves", TheMap));
    EXPECT_FALSE(MapPlugin::CreatePluginLayer("Tides", TheMap));
    const Ptr<MapPluginLayerBase> layer = MapPlugin::CreatePluginLayer("RuntimeWaves", TheMap);
    ASSERT_TRUE(layer);
    EXPECT_EQ(layer->pluginLayerInfo()->layerClassName, "Waves");
    layer->LoadGameData();
    // Fetched before the unload, so that the check after the step shows the layer's node gone as
    // well.
    const Ref<Node> root = TheMap->root()->Find("Plug-in");
    EXPECT_EQ(TheMap->GetMapLayerCount(), 1);
    layer->Unload();
    EXPECT_EQ(TheMap->GetMapLayerCount(), 0);
    EXPECT_EQ(PluginLayer::Destroyed, 1);
    Step();
    EXPECT_FALSE(root);
    // The list is static, so it is emptied here and not left to other tests.
    MapPlugin::Clear();
}

} // namespace
} // namespace QEL::Map
