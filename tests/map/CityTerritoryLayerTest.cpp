/*
 * Builds a small territory layer from hand-made records and checks tile lookup, recolouring,
 * levels of detail, tile lists and background loading. The fixture registers a model or material
 * for each path that the records name, and Load then makes a new layer from those records. Tests
 * ask the layer by territory id, while its views are keyed by map object id, so a helper goes from
 * one to the other. The current map and the resource manager are shared by the whole process and
 * are taken back after each test.
 */
#include "map/layers/CityTerritoryLayer.h"
#include "engine/assets/Template.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Node.h"
#include "map/RegisterTypes.h"
#include "map/core/Map.h"
#include "map/data/TerramoldData.h"
#include "map/data/TerritoryLayerData.h"
#include "map/layers/CityTerritoryLayerData.h"
#include "map/models/PooledModels.h"
#include "map/resource/MapModuleResourceMgr.h"
#include "map/resource/MapResourceMgrImpl.h"
#include "map/utils/PropertyData.h"
#include "support/core/CoreTest.h"

#include <gmock/gmock.h>

namespace QEL::Map {
namespace {

using testing::ElementsAre;

// Makes the least that a model needs to be recognised here. The renderer sits on the root because
// RendererOf looks for it on the model's own node and not among its children.
Ptr<Template> MeshTemplate()
{
    const Ptr<Template> shape = New<Template>();
    const Ref<MeshRenderer> renderer = shape->Root()->AddComponent<MeshRenderer>();
    renderer->SetSharedMesh(New<Mesh>());
    renderer->SetSharedMaterial(New<Material>(Shader::kUnlit));
    return shape;
}

// Makes a record from an inclusive range of tiles, at 10 m a tile. The range (1, 0) to (3, 2)
// gives bounds from x 10 to 40 and from y 0 to 30, because the last tile counts in full.
Ptr<config::CityTerritoryData> TerritoryRecord(int32_t id, Color color, int32_t block, Vector2Int min, Vector2Int max)
{
    const Ptr<config::CityTerritoryData> territory = New<config::CityTerritoryData>();
    territory->territoryID = id;
    territory->assetPath = "T/territory.prefab";
    territory->materialPath = "T/territory.mat";
    // The id doubles as the x position, so a lookup that returns the wrong territory is noticed at
    // once.
    territory->buildingPosition = {static_cast<float>(id), 0, 5};
    territory->position = {10.0f * static_cast<float>(min.x), 0, 10.0f * static_cast<float>(min.y)};
    territory->worldBounds =
        Rect::MinMaxRect(10.0f * static_cast<float>(min.x), 10.0f * static_cast<float>(min.y),
                         10.0f * static_cast<float>(max.x + 1), 10.0f * static_cast<float>(max.y + 1));
    territory->color = color;
    territory->blockIndex = block;
    territory->coordMinX = min.x;
    territory->coordMinY = min.y;
    territory->coordMaxX = max.x;
    territory->coordMaxY = max.y;
    return territory;
}

/// Two territories on a grid of 4 x 3 tiles of 10 m, both in one block, and a smaller second sub-layer of 2 x 2:
///
///     row 2:  .  .  9  9
///     row 1:  7  9  9  .
///     row 0:  7  7  9  .
class CityTerritories : public test::CoreTest
{
public:
    CityTerritories()
    {
        RegisterTypes();
        // This and the current map set below are process-wide, so TearDown must clear both.
        MapModuleResourceMgr::SetResourceManagerImpl(std::make_shared<MapResourceMgrImpl>());
        TheMap->Load(New<config::TerramoldData>(), nullptr, Vector3::Zero, Rect(), "", 1);
        Map::SetCurrentMap(TheMap);
        for (const char* path : {"T/territory.prefab", "T/edge.prefab", "T/block.prefab"}) {
            Resources->Add(path, MeshTemplate());
        }
        // The fixture keeps hold of this material so that a test can tell it from the block's
        // material by identity.
        Resources->Add("T/territory.mat", TerritoryMaterial);
        Resources->Add("T/edge.mat", New<Material>(Shader::kUnlit));

        Record->SetID(12);
        Record->name = "LayerCityTerritory";
        Record->config = New<config::MapLayerLODConfig>();
        // Cleared first, so that the three levels added next are the only ones.
        Record->config->lodConfigs.clear();
        // The levels begin at zoom 0, 10 and 20, so the tests' zooms of 15 and 25 fall in the
        // second and the third.
        for (const float zoom : {0.0f, 10.0f, 20.0f}) {
            config::MapLayerLODConfigItem item;
            item.changeZoom = zoom;
            item.changeZoomThreshold = 0;
            Record->config->lodConfigs.push_back(item);
        }
        const Ptr<config::CityTerritorySubLayerData> first = New<config::CityTerritorySubLayerData>();
        first->xTileCount = 4;
        first->zTileCount = 3;
        first->tileWidth = 10;
        first->tileHeight = 10;
        // The rows run from row 0 upwards. A byte of 0 means no territory and n means entry n - 1
        // of the list below, so 1 stands for territory 7 and 2 for territory 9.
        first->byteGrids = std::vector<uint8_t>{1, 1, 2, 0, 1, 2, 2, 0, 0, 0, 2, 2};
        first->offsetIndex = true;
        // The two bounding ranges overlap at column 1, so only the grid can tell whose tile it is:
        // (1, 0) belongs to 7 and (1, 1) to 9.
        first->territories = {TerritoryRecord(7, Color(1, 1, 1, 1), 0, {0, 0}, {1, 1}),
                              TerritoryRecord(9, Color(0, 0, 0, 1), 0, {1, 0}, {3, 2})};
        const Ptr<config::CityTerritorySubLayerEdgeInfo> edge = New<config::CityTerritorySubLayerEdgeInfo>();
        edge->position = {10, 0, 10};
        edge->worldBounds = Rect(5, 5, 10, 10);
        // The edge names the territories on both sides, and each side sees the other as its
        // neighbour.
        edge->leftRegionID = 7;
        edge->rightRegionID = 9;
        edge->prefabPath = "T/edge.prefab";
        edge->materialPath = "T/edge.mat";
        first->edgesInfo = {edge};
        first->blocks = {config::CityTerritoryDataBlock("T/block.prefab", Rect(0, 0, 40, 30))};
        // The mask has one texel for each territory, in list order, and starts with the same white
        // and black as the territories' own colours.
        first->maskTextureWidth = 2;
        first->maskTextureHeight = 1;
        first->maskTextureData = std::vector<Color32>{Color32(255, 255, 255, 255), Color32(0, 0, 0, 255)};
        const Ptr<config::CityTerritorySubLayerData> second = New<config::CityTerritorySubLayerData>();
        second->xTileCount = 2;
        second->zTileCount = 2;
        second->tileWidth = 20;
        second->tileHeight = 15;
        // Without an offset, 0 is already a valid index and 0xFFFF marks an empty tile. Column 0
        // therefore holds territories 20 and 21, and column 1 is empty.
        second->shortGrids = std::vector<uint16_t>{0, 0xFFFF, 1, 0xFFFF};
        // A block index of -1 leaves these territories without a block.
        second->territories = {TerritoryRecord(20, Color::White, -1, {0, 0}, {0, 0}),
                               TerritoryRecord(21, Color::White, -1, {0, 1}, {0, 1})};
        Record->subLayers = {first, second};
    }

    void TearDown() override
    {
        // The map is unloaded while it is still current and the resource manager is still
        // installed.
        TheMap->Unload();
        Map::SetCurrentMap(nullptr);
        MapModuleResourceMgr::SetResourceManagerImpl(nullptr);
        CoreTest::TearDown();
    }

    Ptr<CityTerritoryLayer> Load(bool async = false)
    {
        const Ptr<CityTerritoryLayer> layer = New<CityTerritoryLayer>(TheMap);
        layer->Load(Ptr<config::MapLayerData>(Record), nullptr, async);
        return layer;
    }

    /// The renderer of the model that shows the object of a territory id.
    static Ref<MeshRenderer> RendererOf(const CityTerritoryLayer& layer, int32_t territoryID)
    {
        // A missing link at any step gives null: an unknown id, an object without a view, or a
        // view without a model. Tests therefore use a null result to mean "not shown".
        const CityTerritoryData* territory = layer.layerData()->GetTerritory(territoryID);
        const Ptr<MapObjectView> view = territory ? layer.layerView()->GetObjectView(territory->id()) : nullptr;
        const Ptr<ModelBase> model = view ? view->model() : nullptr;
        return model && model->gameObject() ? model->gameObject()->GetComponent<MeshRenderer>() : nullptr;
    }

    Ptr<Map> TheMap = New<Map>("territories", nullptr);
    Ptr<Material> TerritoryMaterial = New<Material>(Shader::kUnlit);
    Ptr<config::CityTerritoryLayerData> Record = New<config::CityTerritoryLayerData>();
};

TEST_F(CityTerritories, TilesAnswerWithTheirTerritoryWithinTheGridOfBothTheLayerAndTheSubLayer)
{
    const Ptr<CityTerritoryLayer> layer = Load();
    struct Case
    {
        int32_t layer;
        int32_t x;
        int32_t y;
        int32_t territory;
    };
    // The first row covers tiles inside the 4 x 3 grid, an empty one, and positions just past its
    // left, right and upper sides. In the second, (3, 2) would fit the first sub-layer but not the
    // 2 x 2 one. Sub-layers 2 and -1 do not exist. Every miss answers 0.
    const Case cases[] = {
        {0, 0, 0, 7},  {0, 2, 0, 9},  {0, 3, 0, 0}, {0, 3, 2, 9}, {0, -1, 0, 0}, {0, 4, 0, 0}, {0, 0, 3, 0},
        {1, 0, 0, 20}, {1, 0, 1, 21}, {1, 1, 0, 0}, {1, 3, 2, 0}, {1, 2, 0, 0},  {2, 0, 0, 0}, {-1, 0, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(layer->GetTerritoryID(c.layer, c.x, c.y), c.territory) << c.layer << ": " << c.x << ", " << c.y;
    }
    // Without a sub-layer argument the lookup goes to the first one.
    EXPECT_EQ(layer->GetTerritoryID(2, 0), 9);
    EXPECT_EQ(layer->GetCityPosition(9), Vector3(9, 0, 5));
    EXPECT_EQ(layer->GetTerritoryColor(9), Color(0, 0, 0, 1));
    // An unknown id quietly gives white, whereas asking for its position also logs an error.
    EXPECT_EQ(layer->GetTerritoryColor(99), Color::White);
    test::ExpectError("territory not found with 99");
    EXPECT_EQ(layer->GetCityPosition(99), Vector3::Zero);
    // The layer's own count does not follow its sub-layers, the first of which is 4 tiles wide.
    EXPECT_EQ(layer->horizontalTileCount(), 1);
}

TEST_F(CityTerritories, TheGridsTellNoTerritoryEachInItsOwnWay)
{
    struct Case
    {
        const char* grid;
        std::optional<std::vector<uint8_t>> bytes;
        std::optional<std::vector<uint16_t>> shorts;
        bool offset;
        int32_t index;
    };
    // Bytes are shifted by one even when the offset flag is off, so 3 gives index 2. Shorts are
    // shifted only with the flag; without it 0 is a real index and 65535 means none. An index past
    // the end of the list also counts as no territory.
    const Case cases[] = {
        {"byte 0", std::vector<uint8_t>{0}, std::nullopt, false, -1},
        {"byte 3", std::vector<uint8_t>{3}, std::nullopt, false, 2},
        {"short 0 with offset", std::nullopt, std::vector<uint16_t>{0}, true, -1},
        {"short 3 with offset", std::nullopt, std::vector<uint16_t>{3}, true, 2},
        {"short 65535", std::nullopt, std::vector<uint16_t>{0xFFFF}, false, -1},
        {"short 0", std::nullopt, std::vector<uint16_t>{0}, false, 0},
        {"short past the territories", std::nullopt, std::vector<uint16_t>{3}, false, -1},
        {"no grid", std::nullopt, std::nullopt, false, -1},
    };
    for (const Case& c : cases) {
        const Ptr<CityTerritorySubLayerData> subLayer = New<CityTerritorySubLayerData>();
        std::vector<Ptr<CityTerritoryData>> territories;
        // Three territories make 0 to 2 the valid indices, so an unshifted 3 is just past the end.
        for (int32_t i = 0; i < 3; ++i) {
            territories.push_back(New<CityTerritoryData>(TheMap->nextCustomObjectID(), TheMap, Vector3::Zero, Rect(),
                                                         100 + i, i, nullptr, subLayer.Get(), "", "", Vector3::Zero,
                                                         Color::White, nullptr, CityTerritoryData::Tiles{}));
        }
        // The grid is a single tile, which makes (0, 0) the only position to ask for. The shorts
        // come before the bytes here, the other way round from the case table.
        subLayer->Init({1, 1, 10, 10, c.shorts, c.bytes, c.offset}, territories, {}, true, 0, 0, std::nullopt);
        int32_t index = -1;
        EXPECT_EQ(subLayer->GetIndex(0, 0, index), c.index >= 0) << c.grid;
        // The output is compared only after a success; what a failed lookup leaves in it is not
        // part of the check.
        if (c.index >= 0) {
            EXPECT_EQ(index, c.index) << c.grid;
        }
    }
}

TEST_F(CityTerritories, ARecolouredTerritoryShowsItsColourNearAndThroughTheBlocksMaskAtEveryCoarseLevel)
{
    const Ptr<CityTerritoryLayer> layer = Load();
    // The call reports a change of level. Zoom 0 stays at the first level and gives false, while
    // the later calls that cross a limit give true.
    EXPECT_FALSE(layer->UpdateViewport(Rect(0, 0, 40, 30), 0));
    const Ref<MeshRenderer> near = RendererOf(*layer, 7);
    ASSERT_TRUE(near);
    EXPECT_EQ(near->SharedMaterial(), TerritoryMaterial);
    EXPECT_EQ(near->GetPropertyBlock().GetColor("_Color"), Color(1, 1, 1, 1));

    const Color red(1, 0, 0, 1);
    // One call has to reach three places: the shown renderer's property block, the territory's
    // stored colour and its texel in the mask.
    layer->SetTerritoryColor(7, red);
    EXPECT_EQ(near->GetPropertyBlock().GetColor("_Color"), red);
    EXPECT_EQ(layer->GetTerritoryColor(7), red);
    const Ptr<Texture2D> mask = layer->GetSubLayer(0)->maskTexture();
    ASSERT_TRUE(mask);
    EXPECT_EQ(mask->GetPixel(0, 0), Color32(255, 0, 0, 255));
    // The neighbour's texel must stay as it was.
    EXPECT_EQ(mask->GetPixel(1, 0), Color32(0, 0, 0, 255));

    for (const float zoom : {15.0f, 25.0f}) {
        EXPECT_TRUE(layer->UpdateViewport(Rect(0, 0, 40, 30), zoom));
        // Both territories draw through one block, which takes the mask and no territory's own colour.
        EXPECT_EQ(layer->layerView()->sharedModelCount(), 1u) << zoom;
        const Ref<MeshRenderer> far = RendererOf(*layer, 7);
        ASSERT_TRUE(far) << zoom;
        EXPECT_EQ(far, RendererOf(*layer, 9));
        // The material holds the very texture that recolouring writes to, so new colours appear
        // without another material.
        EXPECT_EQ(far->SharedMaterial()->GetTexture("_Mask"), Ptr<Texture>(mask)) << zoom;
        // A colour set here would apply to the whole block and so to both territories.
        EXPECT_FALSE(far->GetPropertyBlock().HasProperty("_Color")) << zoom;
    }
    const Color blue(0, 0, 1, 1);
    // At a coarse level only the texel and the stored colour change; the renderer takes up the
    // blue when the near level returns.
    layer->SetTerritoryColor(7, blue);
    EXPECT_EQ(mask->GetPixel(0, 0), Color32(0, 0, 255, 255));
    EXPECT_FALSE(RendererOf(*layer, 7)->GetPropertyBlock().HasProperty("_Color"));

    // A hidden territory's texel changes too, so it comes back in its new colour.
    layer->SetSubLayerVisibility(0, false);
    EXPECT_FALSE(RendererOf(*layer, 9));
    layer->SetTerritoryColor(9, Color(0, 1, 0, 1));
    EXPECT_EQ(mask->GetPixel(1, 0), Color32(0, 255, 0, 255));
    layer->SetSubLayerVisibility(0, true);
    EXPECT_TRUE(RendererOf(*layer, 9));

    EXPECT_TRUE(layer->UpdateViewport(Rect(0, 0, 40, 30), 0));
    // The shared block is given up once each territory has its own model again.
    EXPECT_EQ(layer->layerView()->sharedModelCount(), 0u);
    EXPECT_EQ(RendererOf(*layer, 7)->GetPropertyBlock().GetColor("_Color"), blue);
}

TEST_F(CityTerritories, ATerritorysTilesAreListedRowByRowAndIdByIdWithErrorsForWhatDoesNotExist)
{
    const Ptr<CityTerritoryLayer> layer = Load();
    std::vector<Vector2Int> tiles;
    // The ids are handled in the order given: the three tiles of 7 come first, then the five of 9,
    // each group from the lowest row up and from left to right.
    layer->GetTerritoryCoordinates(std::vector<int32_t>{7, 9}, 0, tiles);
    EXPECT_THAT(tiles, ElementsAre(Vector2Int(0, 0), Vector2Int(1, 0), Vector2Int(0, 1), Vector2Int(2, 0),
                                   Vector2Int(1, 1), Vector2Int(2, 1), Vector2Int(2, 2), Vector2Int(3, 2)));
    tiles.clear();
    test::ExpectError("Invalid layer: 5");
    // Territory 20 exists, but in the other sub-layer, so asking sub-layer 0 for it is an error.
    test::ExpectError("Invalid territory id 20 in layer: 0");
    layer->GetTerritoryCoordinates(9, 5, tiles);
    layer->GetTerritoryCoordinates(20, 0, tiles);
    // The list was emptied beforehand, so this shows that neither failed call added a tile.
    EXPECT_TRUE(tiles.empty());
    const CityTerritoryData* seven = layer->layerData()->GetTerritory(7);
    ASSERT_EQ(seven->edges().size(), 1u);
    EXPECT_EQ(seven->edges()[0]->neighbourTerritoryID(), 9);
    EXPECT_EQ(seven->edges()[0]->index(), 2);
    EXPECT_EQ(layer->layerData()->GetTerritory(20)->subLayer(), layer->GetSubLayer(1));
    EXPECT_FALSE(layer->GetSubLayer(1)->isActive());
}

TEST_F(CityTerritories, ABackgroundLoadMakesTheObjectsOnTheMainThreadAndShowsThoseInView)
{
    // The view is set before loading because no viewport update follows; the load itself must show
    // what lies in it.
    TheMap->viewport = Rect(0, 0, 15, 15);
    const Ptr<CityTerritoryLayer> layer = Load(true);
    EXPECT_TRUE(layer->layerData()->objects().empty()) << "the objects wait for the main thread";
    ASSERT_TRUE(layer->layerView());
    // The step lets the main thread finish the part of the load that makes objects.
    Step();
    // Four territories and one edge.
    EXPECT_EQ(layer->layerData()->objects().size(), 5u);
    EXPECT_TRUE(RendererOf(*layer, 7)) << "in view at once";
    EXPECT_FALSE(RendererOf(*layer, 20)) << "its sub-layer is off";
    EXPECT_EQ(layer->GetTerritoryID(0, 1, 1), 9);
}

} // namespace
} // namespace QEL::Map
