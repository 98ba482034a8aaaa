/*
 * Checks the map helpers of MapLayerMgrEx and the ground wrapper against a live map. A probe layer
 * that records what reaches it takes the place of the map's own ground, so a test drives MapMgr or
 * the wrapper and then reads the probe's fields. The fixture's constructor registers the wrapper
 * type and prepares the helpers before a map exists. A test that needs a map calls Load first; the
 * one that does not pins the answers given with no map loaded. Territory answers are compared with
 * those of the map's own territory layer.
 */
#include "script/worldmap/MapLayerMgrEx.h"
#include "map/core/Map.h"
#include "map/data/TerritoryLayerData.h"
#include "map/frontend/MapMgr.h"
#include "map/layers/CityTerritoryLayer.h"
#include "map/layers/IVaryingTileSizeTerrainLayer.h"
#include "map/layers/MapLayerBase.h"
#include "map/utils/PropertyData.h"
#include "support/base/ExpectedErrors.h"
#include "support/map/MapDemoTest.h"

#include <gmock/gmock.h>

namespace Q7::ScriptCore {
namespace {

using namespace QEL::Map;

/// The part of a map layer that these tests do not look at.
class QuietLayer : public MapLayerBase
{
public:
    void OnDestroy() override {}
    void Load(const Ptr<config::MapLayerData>&, const std::shared_ptr<MapSetting>&, bool) override {}
    void Unload() override {}
    int32_t id() const override { return 91; }
    Ptr<MapLayerData> GetLayerData() const override { return nullptr; }
    Ptr<MapLayerView> GetLayerView() const override { return nullptr; }
    // Each call adds one entry to both lists, so their size counts the calls and back() is the
    // latest one.
    bool UpdateViewport(const Rect& viewport, float zoom) override
    {
        Viewports.push_back(viewport);
        Zooms.push_back(zoom);
        return false;
    }
    int32_t horizontalTileCount() const override { return 1; }
    int32_t verticalTileCount() const override { return 1; }
    Vector3 layerOffset() const override { return {}; }
    // Without a view of its own.
    void DoSetActive(bool active) override { mActiveState = active; }
    bool DoGetActive() const override { return mActiveState; }

    std::vector<Rect> Viewports;
    std::vector<float> Zooms;
};

// Being a map layer lets it go through AddMapLayer; the second interface carries the LOD calls
// that the wrapper passes on. The setters keep their last argument for the tests to read.
class GroundProbe final : public QuietLayer, public IVaryingTileSizeTerrainLayer
{
public:
    int32_t GetCurrentLOD() const override { return 3; }
    void UpdateLODTransition() override { ++Transitions; }
    void SetLODSwitchHandler(std::function<void(int32_t, int32_t)> handler) override { Handler = std::move(handler); }
    void SetLODSwitchHeight(float cameraHeight) override { SwitchHeight = cameraHeight; }

    int Transitions = 0;
    std::function<void(int32_t, int32_t)> Handler;
    float SwitchHeight = 0;
};

class MapLayerExtension : public test::MapDemoTest
{
protected:
    // GoogleTest builds a new fixture for each test, so both calls run again for every test of the
    // same process and have to bear repetition.
    MapLayerExtension()
    {
        MapLayerVaryingTileSizeGround::RegisterType();
        MapLayerMgrEx::Prepare();
    }

    void Load()
    {
        MapMgr::Init();
        // An ASSERT returns from the function it stands in, so Load has to stay void, and a
        // failure here ends Load but not the test body that called it.
        ASSERT_TRUE(MapMgr::LoadMap("empty", 900, 900, 1));
        // The probe stands in for the sample world's own ground.
        const Ptr<QEL::Map::Map> map = QEL::Map::Map::currentMap();
        if (const Ptr<QEL::Map::MapLayerBase> own = map->varyingTileSizeTerrainLayer()) {
            map->RemoveMapLayerByID(own->id());
        }
        ASSERT_TRUE(QEL::Map::Map::currentMap()->AddMapLayer(Ground));
    }

    // Held here as well as handed to the map, so a test can read what was recorded without looking
    // the layer up again.
    Ptr<GroundProbe> Ground = New<GroundProbe>();
};

TEST_F(MapLayerExtension, WithoutAMapEveryQuestionHasItsDefault)
{
    EXPECT_EQ(MapLayerMgrEx::GetTerritoryColor(4), Color::White);
    EXPECT_EQ(MapLayerMgrEx::GetCityTerritoryID(1, 1), 0);
    EXPECT_EQ(MapLayerMgrEx::GetTerritoryCityPosition(4), Vector3::Zero);
    EXPECT_FALSE(MapLayerMgrEx::IsCityTerritoryVisible());
    // Nothing is expected of this call except that it gets by without a map.
    MapLayerMgrEx::ShowCityTerritory(true);
    std::vector<Vector2Int> cells;
    MapLayerMgrEx::GetGridListFromTerritory(cells, 0, 4);
    EXPECT_TRUE(cells.empty());
    // The text says that the current map is not loaded. It is announced before the call that logs
    // it, and that call still answers 0.
    test::ExpectError("当前地图未加载");
    EXPECT_EQ(MapLayerMgrEx::GetFuncConfigIDByGridPos(0, 1, 1), 0);
}

TEST_F(MapLayerExtension, TheGroundTakesTheViewportOnceAFrameAfterAChangeAndItsTransitionEveryFrame)
{
    Load();
    const auto ground = MapMgr::GetMapLayer<MapLayerVaryingTileSizeGround>("LayerVaryingTileSizeGround");
    ASSERT_TRUE(ground);
    // The first update passes the viewport on although no zoom was set: a freshly loaded map
    // counts as changed.
    MapMgr::LateUpdate();
    ASSERT_EQ(Ground->Viewports.size(), 1u);
    EXPECT_EQ(ground->GetCurrentLOD(), 3);

    MapMgr::SetZoom(1.5f);
    MapMgr::SetZoom(2.5f);
    MapMgr::LateUpdate();
    MapMgr::LateUpdate();
    // Two zooms before one update make one call, with the later value 2.5. The update after that
    // finds no change and adds none, so the total is 1 + 1 + 0 = 2, while Transitions grows with
    // all three updates.
    ASSERT_EQ(Ground->Viewports.size(), 2u);
    EXPECT_FLOAT_EQ(Ground->Zooms.back(), 2.5f);
    EXPECT_EQ(Ground->Transitions, 3);

    ground->SetLODSwitchTransitionTriggerHeight(650);
    EXPECT_FLOAT_EQ(Ground->SwitchHeight, 650);
    ground->SetLODSwitchTransitionHandler([](int32_t, int32_t) {});
    // A std::function tests true once it holds a callable, even one with an empty body.
    EXPECT_TRUE(Ground->Handler);
}

TEST_F(MapLayerExtension, TheSampleWorldsTerritoriesAnswerByCellAndShowWithThePresentView)
{
    Load();
    const auto territories = QEL::Map::Map::currentMap()->cityTerritoryLayer().As<CityTerritoryLayer>();
    ASSERT_TRUE(territories);
    // The cells of territory 3, one of the cities near the raft, as the layer itself gives them.
    std::vector<Vector2Int> own;
    // The argument orders differ: the layer takes the territory first and the list last, the
    // helper takes the list first and the territory last.
    territories->GetTerritoryCoordinates(3, 0, own);
    ASSERT_FALSE(own.empty());
    std::vector<Vector2Int> cells;
    MapLayerMgrEx::GetGridListFromTerritory(cells, 0, 3);
    EXPECT_EQ(cells, own);
    std::vector<Vector2Int> more;
    territories->GetTerritoryCoordinates(10, 0, more);
    MapLayerMgrEx::GetGridListFromTerritories(cells, 0, {3, 10});
    // The helper appends and does not clear. The list still holds territory 3 from the call
    // before, so its cells count twice and those of territory 10 once.
    EXPECT_EQ(cells.size(), 2 * own.size() + more.size());
    for (const Vector2Int cell : {own.front(), own.back()}) {
        EXPECT_EQ(MapLayerMgrEx::GetCityTerritoryID(cell.x, cell.y), 3);
        EXPECT_EQ(MapLayerMgrEx::GetCityTerritoryID(0, cell.x, cell.y), 3);
        // The sample world stores no function configuration on its territories.
        EXPECT_EQ(MapLayerMgrEx::GetFuncConfigIDByGridPos(0, cell.x, cell.y), 0);
    }
    // The cell belongs to territory 3, as the loop showed for 0 as first argument; with 7 there
    // the answer is 0.
    EXPECT_EQ(MapLayerMgrEx::GetCityTerritoryID(7, own.front().x, own.front().y), 0);
    EXPECT_EQ(MapLayerMgrEx::GetTerritoryCityPosition(3), territories->GetCityPosition(3));
    // Without this line the comparison above would also pass if both sides answered zero.
    EXPECT_NE(MapLayerMgrEx::GetTerritoryCityPosition(3), Vector3::Zero);

    MapLayerMgrEx::SetTerritoryColor(3, Color::Green);
    EXPECT_EQ(MapLayerMgrEx::GetTerritoryColor(3), Color::Green);
    EXPECT_EQ(territories->GetTerritoryColor(3), Color::Green);

    // Hidden first, so that the later true must come from the call and not from the state the map
    // started in.
    MapLayerMgrEx::ShowCityTerritory(false);
    EXPECT_FALSE(MapLayerMgrEx::IsCityTerritoryVisible());
    MapLayerMgrEx::ShowCityTerritory(true);
    EXPECT_TRUE(MapLayerMgrEx::IsCityTerritoryVisible());
}

} // namespace
} // namespace Q7::ScriptCore
