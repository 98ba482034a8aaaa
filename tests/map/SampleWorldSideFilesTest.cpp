#include "engine/assets/Template.h"
#include "engine/assets/TextAsset.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "map/RegisterTypes.h"
#include "map/camera/CameraClampInRegion.h"
#include "map/camera/MapCameraMgr.h"
#include "map/config/MapConfig.h"
#include "map/core/Map.h"
#include "map/core/MapManager.h"
#include "map/data/MapData.h"
#include "map/data/MapDataBinding.h"
#include "map/data/TerramoldData.h"
#include "map/layers/RuntimeRuinLayer.h"
#include "map/module/MapModule.h"
#include "map/navigation/INavigationManager.h"
#include "map/resource/MapModuleResourceMgr.h"
#include "map/resource/MapResourceMgrImpl.h"
#include "mapgen/SampleWorldMap.h"
#include "support/core/CoreTest.h"
#include "support/map/MapModuleFixture.h"
#include "support/map/SampleWorldResources.h"

#include <gmock/gmock.h>

#include <set>

namespace QEL::Map {
namespace {

using namespace mapgen;

/// The map engine started from the sample world's own configuration, with its files behind the game's resources.
class SampleWorldSideFiles : public test::CoreTest
{
public:
    SampleWorldSideFiles()
    {
        RegisterTypes();
        test::ShipSampleWorld(*Resources);
        const auto service = std::make_shared<MapResourceMgrImpl>();
        MapModule::Init(MapConfig::CreateFromFile(SampleWorldPaths::kConfig, service, nullptr));
        CameraRoot = test::StartMapCamera({900, 90, 810}, {45, 0, 0});
    }

    void TearDown() override
    {
        test::ResetMapModule();
        CoreTest::TearDown();
    }

    /// What the map read beside its data file: its navigation mesh, the camera's look-at area and its ruins.
    static void ExpectSideFilesRead(const Ptr<Map>& map)
    {
        EXPECT_EQ(map->dataFolder(), SampleWorldPaths::kDataFolder);
        EXPECT_EQ(map->GetActiveBinding()->name(), "default");
        ASSERT_TRUE(map->data()->lookAtAreaClamp());
        EXPECT_EQ(map->data()->lookAtAreaClamp()->vertices().size(), 4u);
        ASSERT_TRUE(map->runtimeRuinLayer());
        EXPECT_GT(map->runtimeRuinLayer()->ruinCount(), 0u);
        EXPECT_EQ(map->runtimeRuinLayer()->GetRuinData("ruin_1")->ruinTemplate->objectType, "wreck");
        const std::shared_ptr<INavigationManager> navigation = map->mapNavigationManager();
        ASSERT_TRUE(navigation);
        // From the home waters in the south half to the far north, round whatever islands lie between.
        std::vector<Vector3> path;
        navigation->FindPathInThread({900, 0, 840}, {900, 0, 1700}, path, Vector3::Zero, false, false, 0);
        ASSERT_GE(path.size(), 2u);
        EXPECT_NEAR(path.back().z, 1700, 1);
        // Points on an island lie in no region; of those at sea, the south half is region 1, the north half 2.
        std::set<int> south;
        std::set<int> north;
        for (float x = 45; x < 1800; x += 90) {
            south.insert(navigation->GetNavMeshRegionID({x, 0, 300}));
            north.insert(navigation->GetNavMeshRegionID({x, 0, 1500}));
        }
        south.erase(0);
        north.erase(0);
        EXPECT_THAT(south, testing::ElementsAre(1));
        EXPECT_THAT(north, testing::ElementsAre(2));
    }

    Ref<Node> CameraRoot;
};

TEST_F(SampleWorldSideFiles, BothWaysOfLoadingReadTheNavigationMeshTheLookAtAreaAndTheRuins)
{
    const Ptr<Map> atOnce = MapManager::LoadMap("", false);
    ASSERT_TRUE(atOnce);
    ExpectSideFilesRead(atOnce);
    MapManager::UnloadAllMaps();
    Step();

    // In the background the files come only from the streams of the world's file list.
    bool finished = false;
    MapManager::LoadMapAsync("empty", [&] { finished = true; });
    PumpUntil([&] {
        MapManager::UpdateInMainThread();
        return finished;
    });
    ASSERT_TRUE(MapManager::LoadMapView("empty"));
    const Ptr<Map> background = MapManager::FindMap("empty");
    ASSERT_TRUE(background);
    ExpectSideFilesRead(background);
    MapManager::UnloadAllMaps();
}

} // namespace
} // namespace QEL::Map
