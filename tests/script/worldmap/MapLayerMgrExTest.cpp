#include "script/worldmap/MapLayerMgrEx.h"
#include "map/core/Map.h"
#include "map/data/TerritoryLayerData.h"
#include "map/frontend/MapMgr.h"
#include "map/layers/ICityTerritoryLayer.h"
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

/// One territory, 4, over the cells (1..2, 1..2) of sub-layer 0, with a function configuration id.
class TerritoryProbe final : public QuietLayer, public ICityTerritoryLayer
{
public:
    TerritoryProbe()
    {
        Territory->territoryID = 4;
        Territory->properties = New<RuntimePropertyManager>(
            std::vector<Ptr<PropertyBase>>{New<PropertyData<int32_t>>(
                "A_INT_func_cfg_id", MapLayerMgrEx::FuncCfgIDNameHash(), PropertyType::Int, 6101)},
            false);
    }

    int32_t GetCurrentLOD() const override { return 0; }
    int32_t GetTerritoryID(int32_t x, int32_t y) const override { return GetTerritoryID(0, x, y); }
    int32_t GetTerritoryID(int32_t subLayerIndex, int32_t x, int32_t y) const override
    {
        return GetTerritory(subLayerIndex, x, y) ? 4 : 0;
    }
    Ptr<config::CityTerritoryData> GetTerritory(int32_t subLayerIndex, int32_t x, int32_t y) const override
    {
        return subLayerIndex == 0 && x >= 1 && x <= 2 && y >= 1 && y <= 2 ? Territory : nullptr;
    }
    Vector3 GetCityPosition(int32_t territoryID) const override
    {
        return territoryID == 4 ? Vector3(15, 0, 15) : Vector3::Zero;
    }
    void SetTerritoryColor(int32_t, Color color) override { Colour = color; }
    Color GetTerritoryColor(int32_t) const override { return Colour; }
    void SetSubLayerVisibility(int32_t subLayerIndex, bool visible) override { Hidden[subLayerIndex] = !visible; }
    void GetTerritoryCoordinates(const std::vector<Ptr<config::CityTerritoryData>>& territories, int32_t,
                                 std::vector<Vector2Int>& result) const override
    {
        for (const auto& territory : territories) {
            if (territory == Territory) {
                result.insert(result.end(), {{1, 1}, {2, 1}, {1, 2}, {2, 2}});
            }
        }
    }

    Ptr<config::CityTerritoryData> Territory = New<config::CityTerritoryData>();
    Color Colour = Color::Red;
    std::map<int32_t, bool> Hidden;
};

class MapLayerExtension : public test::MapDemoTest
{
protected:
    MapLayerExtension()
    {
        MapLayerVaryingTileSizeGround::RegisterType();
        MapLayerMgrEx::Prepare();
    }

    void Load()
    {
        MapMgr::Init();
        ASSERT_TRUE(MapMgr::LoadMap("empty", 900, 900, 1));
        // The probe stands in for the sample world's own ground.
        const Ptr<QEL::Map::Map> map = QEL::Map::Map::currentMap();
        if (const Ptr<QEL::Map::MapLayerBase> own = map->varyingTileSizeTerrainLayer()) {
            map->RemoveMapLayerByID(own->id());
        }
        ASSERT_TRUE(QEL::Map::Map::currentMap()->AddMapLayer(Ground));
        ASSERT_TRUE(QEL::Map::Map::currentMap()->AddMapLayer(Territories));
    }

    Ptr<GroundProbe> Ground = New<GroundProbe>();
    Ptr<TerritoryProbe> Territories = New<TerritoryProbe>();
};

TEST_F(MapLayerExtension, WithoutAMapEveryQuestionHasItsDefault)
{
    EXPECT_EQ(MapLayerMgrEx::GetTerritoryColor(4), Color::White);
    EXPECT_EQ(MapLayerMgrEx::GetCityTerritoryID(1, 1), 0);
    EXPECT_EQ(MapLayerMgrEx::GetTerritoryCityPosition(4), Vector3::Zero);
    EXPECT_FALSE(MapLayerMgrEx::IsCityTerritoryVisible());
    MapLayerMgrEx::ShowCityTerritory(true);
    std::vector<Vector2Int> cells;
    MapLayerMgrEx::GetGridListFromTerritory(cells, 0, Territories->Territory);
    EXPECT_TRUE(cells.empty());
    test::ExpectError("当前地图未加载");
    EXPECT_EQ(MapLayerMgrEx::GetFuncConfigIDByGridPos(0, 1, 1), 0);
}

TEST_F(MapLayerExtension, TheGroundTakesTheViewportOnceAFrameAfterAChangeAndItsTransitionEveryFrame)
{
    Load();
    const auto ground = MapMgr::GetMapLayer<MapLayerVaryingTileSizeGround>("LayerVaryingTileSizeGround");
    ASSERT_TRUE(ground);
    MapMgr::LateUpdate();
    ASSERT_EQ(Ground->Viewports.size(), 1u);
    EXPECT_EQ(ground->GetCurrentLOD(), 3);

    MapMgr::SetZoom(1.5f);
    MapMgr::SetZoom(2.5f);
    MapMgr::LateUpdate();
    MapMgr::LateUpdate();
    ASSERT_EQ(Ground->Viewports.size(), 2u);
    EXPECT_FLOAT_EQ(Ground->Zooms.back(), 2.5f);
    EXPECT_EQ(Ground->Transitions, 3);

    ground->SetLODSwitchTransitionTriggerHeight(650);
    EXPECT_FLOAT_EQ(Ground->SwitchHeight, 650);
    ground->SetLODSwitchTransitionHandler([](int32_t, int32_t) {});
    EXPECT_TRUE(Ground->Handler);
}

TEST_F(MapLayerExtension, TheTerritoriesOfTheLoadedMapAnswerByCellAndShowWithThePresentView)
{
    Load();
    EXPECT_EQ(MapLayerMgrEx::GetCityTerritoryID(2, 1), 4);
    EXPECT_EQ(MapLayerMgrEx::GetCityTerritoryID(0, 3, 1), 0);
    EXPECT_EQ(MapLayerMgrEx::GetTerritoryCityPosition(4), Vector3(15, 0, 15));
    EXPECT_EQ(MapLayerMgrEx::GetFuncConfigIDByGridPos(0, 1, 2), 6101);
    EXPECT_EQ(MapLayerMgrEx::GetFuncConfigIDByGridPos(0, 5, 5), 0);

    MapLayerMgrEx::SetTerritoryColor(4, Color::Green);
    EXPECT_EQ(MapLayerMgrEx::GetTerritoryColor(4), Color::Green);
    MapLayerMgrEx::SetCityTerritoryLayerSubLayerVisibility(1, false);
    EXPECT_TRUE(Territories->Hidden.at(1));

    MapLayerMgrEx::ShowCityTerritory(false);
    EXPECT_FALSE(MapLayerMgrEx::IsCityTerritoryVisible());
    EXPECT_TRUE(Territories->Viewports.empty());
    MapLayerMgrEx::ShowCityTerritory(true);
    EXPECT_TRUE(MapLayerMgrEx::IsCityTerritoryVisible());
    ASSERT_EQ(Territories->Viewports.size(), 1u);
    EXPECT_EQ(Territories->Viewports[0], QEL::Map::Map::currentMap()->viewport);

    std::vector<Vector2Int> cells;
    MapLayerMgrEx::GetGridListFromTerritories(cells, 0, {Territories->Territory, nullptr});
    EXPECT_EQ(cells.size(), 4u);
}

} // namespace
} // namespace Q7::ScriptCore
