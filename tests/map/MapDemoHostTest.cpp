#include "map/frontend/MapDemoHost.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "map/camera/MapCameraMgr.h"
#include "map/core/Map.h"
#include "map/frontend/MapMgr.h"
#include "map/layers/MapLayerBase.h"
#include "support/base/ExpectedErrors.h"
#include "support/core/LogCapture.h"
#include "support/map/MapDemoTest.h"

#include <gmock/gmock.h>

#include <vector>

namespace QEL::Map {
namespace {

/// A map layer of a kind that the demo host does not know, which writes down the viewports it is given.
class ViewportProbe final : public MapLayerBase
{
public:
    void OnDestroy() override {}
    void Load(const Ptr<config::MapLayerData>&, const std::shared_ptr<MapSetting>&, bool) override {}
    void Unload() override {}
    int32_t id() const override { return 77; }
    int32_t GetCurrentLOD() const override { return 0; }
    Ptr<MapLayerData> GetLayerData() const override { return nullptr; }
    Ptr<MapLayerView> GetLayerView() const override { return nullptr; }
    bool UpdateViewport(const Rect& newViewport, float newCameraZoom) override
    {
        Viewports.push_back(newViewport);
        Zooms.push_back(newCameraZoom);
        return false;
    }
    int32_t horizontalTileCount() const override { return 1; }
    int32_t verticalTileCount() const override { return 1; }
    Vector3 layerOffset() const override { return {}; }

    std::vector<Rect> Viewports;
    std::vector<float> Zooms;
};

using MapDemo = test::MapDemoTest;

TEST_F(MapDemo, EveryLayerOfTheMapHearsTheViewportOnceAfterEachMoveOfTheCamera)
{
    const Ref<MapDemoHost> host = StartDemo(900, 700);
    ASSERT_TRUE(host);
    const Ptr<Map> map = Map::currentMap();
    ASSERT_TRUE(map);
    EXPECT_EQ(map->name(), "empty");
    EXPECT_GT(map->GetMapLayerCount(), 0);
    const Ptr<ViewportProbe> probe = New<ViewportProbe>();
    ASSERT_TRUE(map->AddMapLayer(probe));

    // The load leaves the viewport to be given in the first frame; frames without a move give nothing more.
    StepFrames(3);
    ASSERT_EQ(probe->Viewports.size(), 1u);
    EXPECT_TRUE(probe->Viewports[0].Contains({900, 700}));
    EXPECT_FLOAT_EQ(probe->Zooms[0], MapMgr::GetZoom());

    // The camera's listener places the root; the layers follow in the same frame.
    bool arrived = false;
    MapCameraMgr::MoveCameraToTargetInstantly(
        MapMgr::CalculateCameraPositionFromLookAtPosition(1200, 1000, MapCameraMgr::currentCameraHeight()),
        [&] { arrived = true; });
    StepFrames(2);
    ASSERT_EQ(probe->Viewports.size(), 2u);
    EXPECT_TRUE(probe->Viewports[1].Contains({1200, 1000}));
    EXPECT_FALSE(probe->Viewports[1].Contains({900, 700}));
    EXPECT_NEAR(MapMgr::GetLookAtPosition().x, 1200, 0.5);
    EXPECT_NEAR(MapMgr::GetLookAtPosition().z, 1000, 0.5);
    EXPECT_EQ(host->viewportUpdates(), 2);
}

TEST_F(MapDemo, StoppingLeavesNothingBehindAndASecondStartShowsTheMapAgain)
{
    const size_t before = SceneManager::AllRoots().size();
    ASSERT_TRUE(StartDemo());
    StepFrames(2);
    ASSERT_TRUE(MapMgr::MapRoot());
    const size_t roots = SceneManager::AllRoots().size();
    EXPECT_GT(roots, before);
    EXPECT_TRUE(SceneManager::FindActive("/empty"));
    EXPECT_TRUE(SceneManager::FindActive("/MapRoot"));
    EXPECT_TRUE(SceneManager::FindActive(MapDemoHost::kNodeName));

    // Only a layer of a kind that no map makes is a stranger when it goes; the map's own, the railway among them
    // though it has no slot of its own, are not.
    const test::LogCapture log;
    ASSERT_TRUE(Map::currentMap()->AddMapLayer(New<ViewportProbe>()));
    EXPECT_TRUE(Map::currentMap()->RemoveMapLayerByID(77));
    EXPECT_EQ(log.Count("Erase Unknown Layer"), 1);
    MapDemoHost::Stop();
    StepFrames(1);
    EXPECT_EQ(log.Count("Erase Unknown Layer"), 1);
    EXPECT_FALSE(MapDemoHost::Current());
    EXPECT_FALSE(Map::currentMap());
    EXPECT_FALSE(MapMgr::MapRoot());
    EXPECT_FALSE(MapMgr::initialized());
    EXPECT_EQ(SceneManager::AllRoots().size(), before);
    EXPECT_FALSE(SceneManager::FindActive("/empty"));
    EXPECT_FALSE(SceneManager::FindActive("/MapRoot"));
    EXPECT_FALSE(SceneManager::FindActive(MapDemoHost::kNodeName));
    MapDemoHost::Stop();

    const Ref<MapDemoHost> again = StartDemo(1000, 1000);
    ASSERT_TRUE(again);
    StepFrames(2);
    EXPECT_EQ(again->viewportUpdates(), 1);
    EXPECT_EQ(SceneManager::AllRoots().size(), roots);
}

TEST_F(MapDemo, AMapThatDoesNotLoadStartsNoHost)
{
    test::ExpectError("The map list has no map nowhere");
    test::ExpectError("the map nowhere did not load");
    EXPECT_FALSE(MapDemoHost::Start("nowhere", 0, 0));
    EXPECT_FALSE(MapDemoHost::Current());
    EXPECT_FALSE(MapMgr::MapRoot());
}

} // namespace
} // namespace QEL::Map
