#include "map/camera/MapCameraMgr.h"
#include "map/core/Map.h"
#include "map/core/MapManager.h"
#include "map/data/LayerData.h"
#include "map/data/TerramoldData.h"
#include "map/frontend/MapMgr.h"
#include "map/layers/DetailSprites.h"
#include "map/layers/FrameAction.h"
#include "map/layers/GridModelLayer.h"
#include "map/layers/TileGridObjectLayerData.h"
#include "map/layers/TileGridObjectLayerView.h"
#include "map/loading/StopWatchWrapper.h"
#include "mapgen/SampleWorldMap.h"
#include "support/map/MapDemoTest.h"
#include "support/map/MapModuleFixture.h"

#include <gmock/gmock.h>

#include <chrono>

namespace QEL::Map {
namespace {

class SampleWorldFront : public test::MapDemoTest
{
public:
    void TearDown() override
    {
        StopWatchWrapper::testClock = nullptr;
        MapDemoTest::TearDown();
    }

    /// Puts the camera over (x, z) at a height where the palms and rocks show.
    static void LookAt(float x, float z)
    {
        MapCameraMgr::MoveCameraToTargetInstantly(MapMgr::CalculateCameraPositionFromLookAtPosition(x, z, 80), [] {});
    }
};

TEST_F(SampleWorldFront, DraggingAcrossTheWorldStreamsItsObjectsInOverSeveralFramesAndTheirCountStopsGrowing)
{
    // Every look at the budgets' clock costs a millisecond: a frame of 2.5 ms runs three steps of layer work.
    test::StepTheBudgetsClock();
    ASSERT_TRUE(StartDemo(900, 900));
    const Ptr<Map> map = Map::currentMap();
    map->frameActionManager().SetOneFrameMaxExecuteTime(0.0025);
    const auto* layer = dynamic_cast<GridModelLayer*>(map->GetTypedLayer("GridModelLayer").Get());
    ASSERT_TRUE(layer);
    const TileGridObjectLayerData& data = *layer->layerData();
    ASSERT_TRUE(data.inited());
    EXPECT_EQ(layer->name(), "LayerFront");
    EXPECT_EQ(data.prefabInitInfo().size(), 8u) << "three sizes of city at two levels, palms and rocks";

    // Down over the largest island, where its palms and rocks show: they come in step by step.
    Vector3 island;
    float largest = 0;
    const auto& record =
        dynamic_cast<const config::GridModelLayerData&>(*mapgen::MakeSampleWorldData({})->map->mapLayers[0]);
    for (const Ptr<config::GridMapObjectData>& object : record.objects) {
        const auto* model = dynamic_cast<const config::GridModelData*>(object.Get());
        if (model && model->modelTemplateID <= 3 && model->modelTemplateID > largest) {
            largest = static_cast<float>(model->modelTemplateID);
            island = model->position;
        }
    }
    ASSERT_GT(largest, 0);
    LookAt(island.x, island.z);
    std::vector<size_t> counts;
    for (int frame = 0; frame < 60; ++frame) {
        StepFrames(1);
        counts.push_back(data.activeTileChildren().size());
    }

    EXPECT_GT(counts.back(), 0u);
    EXPECT_GT(std::count_if(counts.begin(), counts.end(), [&](size_t n) { return n > 0 && n < counts.back(); }), 2)
        << "the objects arrive over several frames";
    EXPECT_GT(layer->layerView()->gameObjectCount(), 0u);

    // Across the sea and back, a few times: the live objects and the view's scene objects come back to the same
    // numbers each time, those of the island.
    std::vector<size_t> atHome;
    std::vector<size_t> shownAtHome;
    for (int round = 0; round < 3; ++round) {
        const float across = island.x < 900 ? 1 : -1;
        for (const float offset : {300.0f, 700.0f, 300.0f, 0.0f}) {
            LookAt(island.x + across * offset, island.z);
            StepFrames(120);
        }
        atHome.push_back(data.activeTileChildren().size());
        shownAtHome.push_back(layer->layerView()->gameObjectCount());
    }
    EXPECT_THAT(atHome, testing::Each(atHome.front()));
    EXPECT_THAT(shownAtHome, testing::Each(shownAtHome.front()));
    EXPECT_EQ(atHome.front(), counts.back());

    // Lower, the island's grass and flowers stand near the camera.
    const DetailSprites* sprites = map->detailSprites();
    ASSERT_TRUE(sprites);
    ASSERT_TRUE(sprites->initialized());
    EXPECT_TRUE(sprites->sprites().empty()) << "above the band";
    MapCameraMgr::MoveCameraToTargetInstantly(MapMgr::CalculateCameraPositionFromLookAtPosition(island.x, island.z, 40),
                                              [] {});
    StepFrames(2);
    EXPECT_FALSE(sprites->sprites().empty());
}

TEST_F(SampleWorldFront, ABackgroundLoadReadsTheFrontTilesOnTheLoadingThreadAndShowsThemOnTheMainOne)
{
    bool finished = false;
    MapManager::LoadMapAsync("", [&] { finished = true; });
    PumpUntil([&] {
        MapManager::UpdateInMainThread();
        return finished;
    });
    ASSERT_TRUE(MapManager::LoadMapView(""));
    const Ptr<Map> map = Map::currentMap();
    ASSERT_TRUE(map);
    auto* layer = dynamic_cast<GridModelLayer*>(map->GetTypedLayer("GridModelLayer").Get());
    ASSERT_TRUE(layer);
    const TileGridObjectLayerData& data = *layer->layerData();
    EXPECT_TRUE(data.inited()) << "read from the streams of the background load";
    EXPECT_GE(data.actionQueueIndex(), 0) << "its queues wait for the view, on the main thread";

    // Over the city north of the raft.
    const Rect home(900, 1060, 150, 150);
    map->viewport = home;
    map->originalViewport = home;
    layer->UpdateViewport(home, 0);
    for (int frame = 0; frame < 200; ++frame) {
        map->LateUpdate();
    }
    EXPECT_FALSE(data.activeTileChildren().empty());
    EXPECT_GT(layer->layerView()->gameObjectCount(), 0u);
    MapManager::UnloadAllMaps();
}

} // namespace
} // namespace QEL::Map
