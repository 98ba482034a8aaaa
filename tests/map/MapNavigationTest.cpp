/*
 * Loads a generated world through the map module and asks for ways across its sea, by the plain
 * call and by the multithreaded one. The fixture puts the world's files into the test's resources
 * and keeps the navigation mesh's path and bytes. The test then cuts the mesh short and later
 * restores it, loading the map anew each time, because a loaded map does not take up a mesh that
 * changes in the resources afterwards.
 */
#include "engine/assets/Template.h"
#include "engine/assets/TextAsset.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "map/RegisterTypes.h"
#include "map/camera/MapCameraMgr.h"
#include "map/config/MapConfig.h"
#include "map/core/Map.h"
#include "map/core/MapManager.h"
#include "map/core/MapSetting.h"
#include "map/core/ObstacleServices.h"
#include "map/data/MapData.h"
#include "map/data/MapDataBinding.h"
#include "map/data/TerramoldData.h"
#include "map/module/MapModule.h"
#include "map/resource/MapModuleResourceMgr.h"
#include "map/resource/MapResourceMgrImpl.h"
#include "mapgen/SampleWorldMap.h"
#include "support/base/ExpectedErrors.h"
#include "support/core/CoreTest.h"
#include "support/map/MapModuleFixture.h"
#include "support/map/SampleWorldResources.h"

#include <gmock/gmock.h>

namespace QEL::Map {
namespace {

using namespace mapgen;

/// The sample world behind the game's resources, with its navigation mesh as given.
class MapNavigation : public test::CoreTest
{
public:
    MapNavigation()
    {
        RegisterTypes();
        for (const auto& [path, bytes] : MakeSampleWorldFiles({})) {
            Add(path, bytes);
            if (path.ends_with("/NavMesh1.bytes")) {
                NavMeshPath = path;
                NavMesh = bytes;
            }
        }
        test::ShipSampleWorldLayerAssets(*Resources);
        const Ptr<config::TerramoldData> data = MakeSampleWorldData({});
        for (const Ptr<config::ModelTemplate>& record : data->modelTemplates->modelTemplates) {
            // Records that are not marked for preloading yield an empty list here and so add no
            // template.
            for (const int32_t index :
                 record->preload ? record->lodInfo.lodPrefabPathIndices : std::vector<int32_t>()) {
                Resources->Add(data->modelTemplates->stringTables.at(static_cast<size_t>(index)), New<Template>());
            }
        }
        // The configuration is read from the files added above, so the module can start only once
        // they are among the resources.
        MapModule::Init(
            MapConfig::CreateFromFile(SampleWorldPaths::kConfig, std::make_shared<MapResourceMgrImpl>(), nullptr));
        CameraRoot = test::StartMapCamera({900, 90, 810}, {45, 0, 0});
    }

    void TearDown() override
    {
        test::ResetMapModule();
        // The installed factory is reached statically and would outlive this fixture, so it is
        // emptied for the next test.
        MapObstacleFactory::Installed() = {};
        CoreTest::TearDown();
    }

    void Add(const std::string& path, const Bytes& bytes)
    {
        const Ptr<TextAsset> asset = New<TextAsset>();
        asset->Text.assign(bytes.begin(), bytes.end());
        Resources->Add(path, asset);
    }

    /// A path from the home raft to each of a few places of the sea, from the main thread and from thread 1.
    static std::vector<std::vector<Vector3>> Paths(const Ptr<Map>& map)
    {
        std::vector<std::vector<Vector3>> paths;
        for (const Vector3 to :
             {Vector3(300, 0, 300), Vector3(1500, 0, 400), Vector3(400, 0, 1500), Vector3(1500, 0, 1500)}) {
            std::vector<Vector3> path;
            map->FindPath({900, 0, 900}, to, path, true);
            std::vector<Vector3> byWorker;
            map->FindPathWithMultithreading({900, 0, 900}, to, byWorker, 1, true);
            // This holds for a map without ways too: both vectors then stay empty.
            EXPECT_EQ(byWorker, path);
            paths.push_back(path);
        }
        return paths;
    }

    std::string NavMeshPath;
    Bytes NavMesh;
    Ref<Node> CameraRoot;
};

TEST_F(MapNavigation, TheSampleWorldFindsItsWaysFromEveryThreadAndADamagedMeshOnlyLosesThem)
{
    ASSERT_FALSE(NavMeshPath.empty());
    Ptr<Map> map = MapManager::LoadMap("", false, 2);
    ASSERT_TRUE(map);
    const std::vector<std::vector<Vector3>> ways = Paths(map);
    size_t bent = 0;
    for (const std::vector<Vector3>& path : ways) {
        ASSERT_GE(path.size(), 2u);
        EXPECT_EQ(path.front(), Vector3(900, 0, 900));
        // A way of two points is a straight line from start to goal; a third point means that it
        // turns somewhere.
        bent += path.size() > 2 ? 1 : 0;
    }
    EXPECT_GT(bent, 0u) << "the islands bend some of the ways";
    // The obstacles of the active binding came with the map.
    EXPECT_TRUE(map->GetActiveBinding()->globalObstacleManager());
    EXPECT_TRUE(map->GetActiveBinding()->dynamicObstacleManager());
    // Unloading goes by the map's name, so the pointer is dropped after this call and not before
    // it.
    MapManager::UnloadMap(map->name());
    map = nullptr;

    Bytes damaged = NavMesh;
    // The product is taken before the division, so 1000 bytes would leave 666, and the data breaks
    // off in the middle.
    damaged.resize(damaged.size() * 2 / 3);
    Add(NavMeshPath, damaged);
    test::ExpectError("Failed to create mesh from stream");
    map = MapManager::LoadMap("", false, 2);
    ASSERT_TRUE(map) << "the map loads without its ways";
    for (const std::vector<Vector3>& path : Paths(map)) {
        EXPECT_TRUE(path.empty());
    }
    MapManager::UnloadMap(map->name());
    map = nullptr;

    Add(NavMeshPath, NavMesh);
    map = MapManager::LoadMap("", false, 2);
    ASSERT_TRUE(map);
    // With the whole mesh back, the ways match point for point, so the failed load left nothing
    // behind that alters a later one.
    EXPECT_EQ(Paths(map), ways);
}

} // namespace
} // namespace QEL::Map
