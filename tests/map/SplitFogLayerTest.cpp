/*
 * Runs a fog layer from its record to its scene objects and checks that the tile data and the view
 * agree. The fixture builds a map, sixteen tile templates and a record; a test may alter the
 * record, then calls Load() and works on the layer's data and view. PopTiles() changes the tile
 * types and rectangles in the data, and the view follows without another viewport call.
 * UpdateViewport() chooses what is in view and, by zoom, whether tiles and rectangles or one
 * masked plane show it. A type below 16 is a mask of the quarters still closed; from 16 up it is a
 * rectangle's id.
 */
#include "map/layers/SplitFogLayer.h"
#include "engine/assets/Template.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Node.h"
#include "map/RegisterTypes.h"
#include "map/core/Map.h"
#include "map/data/TerrainLayerData.h"
#include "map/data/TerramoldData.h"
#include "map/layers/SplitFogLayerData.h"
#include "map/layers/SplitFogLayerView.h"
#include "map/resource/MapModuleResourceMgr.h"
#include "map/resource/MapResourceMgrImpl.h"
#include "support/core/CoreTest.h"

#include <gmock/gmock.h>

namespace QEL::Map {
namespace {

using Direction = SplitFogLayerView::TileBorderDirection;

/// A template of one mesh with the atlas corners of its tile type in its second UV set.
Ptr<Template> TileTemplate(const std::string& name, int32_t type)
{
    const Ptr<Template> tile = New<Template>();
    tile->Root()->Name = name;
    const Ref<MeshRenderer> renderer = tile->Root()->AddComponent<MeshRenderer>();
    renderer->SetSharedMesh(New<Mesh>());
    // The quad starts at its own origin, so a tile placed at (20, 5, 20) covers x and z from 20 to
    // 30: a tile's position is its lower left corner, not its centre.
    renderer->SharedMesh()->SetVertices({{0, 0, 0}, {0, 0, 10}, {10, 0, 10}, {10, 0, 0}});
    // The atlas has sixteen columns of 1/16 = 0.0625 each. Type 15 runs from 0.9375 to 1, and the
    // selection test looks for that 15/16.
    const auto u = static_cast<float>(type) / 16.0f;
    renderer->SharedMesh()->SetUvs(1, {{u, 0}, {u, 1}, {u + 0.0625f, 1}, {u + 0.0625f, 0}});
    renderer->SetSharedMaterial(New<Material>(Shader::kUnlit));
    return tile;
}

/// A fog of 4 x 4 tiles of 10 m at height 5, with two levels that change at zoom 10.
class SplitFog : public test::CoreTest
{
public:
    // Builds the record but no layer, so that a test can still change the record before it calls
    // Load(). TheMap and Record have initialisers of their own and exist before this body runs.
    SplitFog()
    {
        RegisterTypes();
        MapModuleResourceMgr::SetResourceManagerImpl(std::make_shared<MapResourceMgrImpl>());
        TheMap->Load(New<config::TerramoldData>(), nullptr, Vector3::Zero, Rect(), "", 1);
        // The place of a path in the list is the tile type it stands for, so the templates must be
        // added in the order 0 to 15.
        for (int32_t type = 0; type < 16; ++type) {
            const std::string path = "Fog/fog_" + std::to_string(type) + ".prefab";
            Resources->Add(path, TileTemplate(path, type));
            Record->fogTilePrefabPaths.push_back(path);
        }
        Resources->Add("Fog/plane.prefab", TileTemplate("plane", 0));
        Resources->Add("Fog/selection.mat", New<Material>(Shader::kUnlit));
        Record->SetID(11);
        Record->name = "LayerSplitFog";
        Record->rows = 4;
        Record->cols = 4;
        Record->tileWidth = 10;
        Record->tileHeight = 10;
        Record->fogHeight = 5;
        // Every tile closed: no corner opens at first.
        Record->tiles.assign(16, 15);
        Record->fogLOD1PrefabPath = "Fog/plane.prefab";
        Record->selectionMaterialPath = "Fog/selection.mat";
        Record->fogMaskTexPropertyName = "_FogMaskTex";
        Record->config = New<config::MapLayerLODConfig>();
        Record->config->lodConfigs.clear();
        // One entry per level, in rising zoom: the tests use zoom 0 for level 0 and zoom 20 for
        // level 1.
        for (const float zoom : {0.0f, 10.0f}) {
            config::MapLayerLODConfigItem item;
            item.changeZoom = zoom;
            item.changeZoomThreshold = 0;
            Record->config->lodConfigs.push_back(item);
        }
    }

    // Undoes the constructor in reverse: the map unloads while the resource manager is still set,
    // and the base class comes last. The manager is set through a static call, so it would
    // otherwise outlast this fixture.
    void TearDown() override
    {
        TheMap->Unload();
        MapModuleResourceMgr::SetResourceManagerImpl(nullptr);
        CoreTest::TearDown();
    }

    // Returns a layer even when the record is refused; layerData() is null then, so a test of bad
    // records must check it before use.
    Ptr<SplitFogLayer> Load()
    {
        const Ptr<SplitFogLayer> layer = New<SplitFogLayer>(TheMap);
        layer->Load(Ptr<config::MapLayerData>(Record), nullptr, false);
        return layer;
    }

    /// The tile types row by row, from the bottom.
    static std::vector<int32_t> Types(const SplitFogLayerData& data)
    {
        // The index of a tile is x + y * columns, the same order as the record's own tiles.
        std::vector<int32_t> types;
        for (int32_t y = 0; y < data.verticalTileCount(); ++y) {
            for (int32_t x = 0; x < data.horizontalTileCount(); ++x) {
                types.push_back(data.GetTileType(x, y));
            }
        }
        return types;
    }

    // Keeps the order in which the data holds its rectangles. ElementsAre compares order too, so
    // the tests also require rising ids.
    static std::vector<int32_t> RectIDs(const SplitFogLayerData& data)
    {
        std::vector<int32_t> ids;
        for (const auto& [id, rect] : data.rectFogs()) {
            ids.push_back(id);
        }
        return ids;
    }

    Ptr<Map> TheMap = New<Map>("fog", nullptr);
    Ptr<config::SplitFogLayerData> Record = New<config::SplitFogLayerData>();
};

TEST_F(SplitFog, AnOpenedCornerSplitsTheClosedMapAndTheSameHoleShowsInThePlaneFarOff)
{
    const Ptr<SplitFogLayer> layer = Load();
    SplitFogLayerData& data = *layer->layerData();
    SplitFogLayerView& view = *layer->layerView();
    // The closed map is one rectangle. Its id is the first number above the highest mask, 15, so
    // GetTileType() can give a mask or a rectangle id in one integer.
    EXPECT_THAT(RectIDs(data), testing::ElementsAre(16));
    // The result tells whether the level changed, not whether anything was shown: the first call
    // at zoom 0 stays on level 0 and gives false, yet the rectangle's quad is there.
    EXPECT_FALSE(layer->UpdateViewport(Rect(0, 0, 40, 40), 0));
    EXPECT_EQ(view.rectViewCount(), 1u);

    // The bits of a mask are 1 for the upper right quarter, 2 upper left, 4 lower right and 8
    // lower left. The corner at (20, 20) is the upper right of tile (1, 1), so 15 - 1 = 14; its
    // neighbours become 15 - 2 = 13, 15 - 4 = 11 and 15 - 8 = 7.
    data.PopTiles({20, 0, 20});
    // Each of the four tiles around the corner lost the quarter that touches it.
    EXPECT_THAT(Types(data), testing::ElementsAre(17, 17, 17, 17, //
                                                  19, 14, 13, 20, //
                                                  19, 11, 7, 20,  //
                                                  18, 18, 18, 18));
    // Rectangle 16 is gone and its number is not used again. The bottom and top strips take the
    // full width, and the left and right ones only the two rows between them.
    EXPECT_THAT(RectIDs(data), testing::ElementsAre(17, 18, 19, 20));
    // The text gives the lowest x and z, then the highest x and z, unlike Rect, which takes a
    // corner and a size.
    EXPECT_EQ(data.GetRectFog(17)->ToString(), "0, 0, 40, 10");
    EXPECT_EQ(data.GetRectFog(19)->ToString(), "0, 10, 10, 30");
    EXPECT_EQ(view.rectViewCount(), 4u);
    // The four tiles with a mask have an object each; the other twelve are covered by the four
    // quads.
    EXPECT_EQ(view.tileViewCount(), 4u);
    ASSERT_TRUE(view.TileView(2, 2));
    EXPECT_EQ(view.TileView(2, 2)->Position(), Vector3(20, 5, 20));
    const Ref<Node> quad = view.RectView(19);
    ASSERT_TRUE(quad);
    // A quad is placed by its centre and scaled to its size. Rectangle 19 runs from (0, 10) to
    // (10, 30), so its centre is (5, 20) and its scale 10 by 20.
    EXPECT_EQ(quad->Position(), Vector3(5, 5, 20));
    EXPECT_EQ(quad->LocalScale(), Vector3(10, 1, 20));

    // The level changes while the view stands still: the plane takes over at once.
    EXPECT_TRUE(layer->UpdateViewport(Rect(0, 0, 40, 40), 20));
    EXPECT_EQ(view.tileViewCount(), 0u);
    EXPECT_EQ(view.rectViewCount(), 0u);
    ASSERT_TRUE(view.fogPlane());
    EXPECT_TRUE(view.fogPlane()->ActiveSelf());
    EXPECT_EQ(view.fogPlane()->Position(), Vector3(20, 5, 20));
    const Texture2D& mask = *view.maskTexture();
    // Two pixels a side for each tile, one per quarter: 4 tiles make 8 pixels.
    ASSERT_EQ(mask.Width(), 8);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            // Pixel 3 is the upper half of tile 1 and pixel 4 the lower half of tile 2, on both
            // axes. The hole is thus the four quarters that meet at (20, 20), the same ones the
            // masks have lost.
            const bool hole = x >= 3 && x <= 4 && y >= 3 && y <= 4;
            EXPECT_EQ(mask.GetPixel(x, y).a, hole ? 0 : 255) << x << ", " << y;
        }
    }

    // And back near, the tiles and quads return.
    EXPECT_TRUE(layer->UpdateViewport(Rect(0, 0, 40, 40), 0));
    // The plane is switched off rather than destroyed, so fogPlane() stays valid on the near
    // level.
    EXPECT_FALSE(view.fogPlane()->ActiveSelf());
    EXPECT_EQ(view.tileViewCount(), 4u);
    EXPECT_EQ(view.rectViewCount(), 4u);
}

TEST_F(SplitFog, OpeningAllFourQuartersOfATileReleasesItsObjectAndEqualStripsMerge)
{
    const Ptr<SplitFogLayer> layer = Load();
    SplitFogLayerData& data = *layer->layerData();
    layer->UpdateViewport(Rect(0, 0, 40, 40), 0);
    // These are the four corners of tile (1, 1), which loses 8, 4, 2 and 1 in turn: 15, 7, 3, 1,
    // 0. The tiles around it lose only some of their quarters, so together they form a 3 x 3 block
    // of masks.
    for (const Vector3 corner : {Vector3(10, 0, 10), Vector3(20, 0, 10), Vector3(10, 0, 20), Vector3(20, 0, 20)}) {
        data.PopTiles(corner);
    }
    EXPECT_EQ(data.GetTileType(1, 1), 0);
    // A tile of type 0 has nothing to draw and so has no object, while tile (0, 0), at 14, keeps
    // its own.
    EXPECT_FALSE(layer->layerView()->TileView(1, 1));
    EXPECT_TRUE(layer->layerView()->TileView(0, 0));
    // Every tile is open, a quarter mask, or inside a live rectangle whose range holds it.
    for (int32_t y = 0; y < 4; ++y) {
        for (int32_t x = 0; x < 4; ++x) {
            const int32_t type = data.GetTileType(x, y);
            if (type >= 16) {
                const Ptr<FogRect> rect = data.GetRectFog(type);
                ASSERT_TRUE(rect) << x << ", " << y;
                // The tested area is drawn in by 1 m on each side, so that a rectangle which
                // merely touches the tile's border does not pass as one that holds it.
                EXPECT_TRUE(rect->Intersect(10.0f * x + 1, 10.0f * y + 1, 10.0f * x + 9, 10.0f * y + 9));
            }
        }
    }
    // Right of the block, two pieces of one width that stand on each other became one.
    const Ptr<FogRect> right = data.GetRectFog(data.GetTileType(3, 0));
    ASSERT_TRUE(right);
    EXPECT_EQ(right->ToString(), "30, 0, 40, 30");
    // Tiles (3, 0) and (3, 2) carrying one id shows that the merge also rewrote the tiles, not
    // just the bounds of the rectangle.
    EXPECT_EQ(data.GetTileType(3, 2), right->id);
    EXPECT_EQ(data.GetRectFog(data.GetTileType(0, 3))->ToString(), "0, 30, 40, 40");
}

TEST_F(SplitFog, PicksTakeTheCornerNearestAndTheMapsBorderHasNoTilesBeyond)
{
    const Ptr<SplitFogLayer> layer = Load();
    SplitFogLayerData& data = *layer->layerData();
    using testing::ElementsAre;
    // Copies the array into a vector, the form the matchers below compare. The order is lower
    // left, lower right, upper left, upper right.
    const auto tiles = [](const std::array<Vector2Int, 4>& picked) {
        return std::vector<Vector2Int>(picked.begin(), picked.end());
    };
    // Exactly at a corner, and half way, count toward the lower left.
    EXPECT_THAT(tiles(data.PickTiles({20, 0, 20})),
                ElementsAre(Vector2Int(1, 1), Vector2Int(2, 1), Vector2Int(1, 2), Vector2Int(2, 2)));
    EXPECT_THAT(tiles(data.PickTiles({25, 0, 25})),
                ElementsAre(Vector2Int(1, 1), Vector2Int(2, 1), Vector2Int(1, 2), Vector2Int(2, 2)));
    // Each axis is rounded by itself: 26 goes up to 30 and 24 down to 20, which gives the corner
    // between tiles (2, 1) and (3, 2).
    EXPECT_THAT(tiles(data.PickTiles({26, 0, 24})),
                ElementsAre(Vector2Int(2, 1), Vector2Int(3, 1), Vector2Int(2, 2), Vector2Int(3, 2)));
    // On the map's left border two of the tiles lie outside and are left alone.
    data.PopTiles({0, 0, 20});
    // Tile (0, 1) lies below and to the right of the corner and loses its upper left quarter, 2;
    // tile (0, 2) lies above it and loses its lower left, 8.
    EXPECT_EQ(data.GetTileType(0, 1), 13);
    EXPECT_EQ(data.GetTileType(0, 2), 7);
    // Outside the grid the type is -1, which is neither a mask nor a rectangle id.
    EXPECT_EQ(data.GetTileType(-1, 1), -1);
}

TEST_F(SplitFog, TheRecordsOpenTilesOpenTheirLowerLeftCornerAtLoad)
{
    Record->tiles.assign(16, 15);
    // Type 7 lacks the bit 8, the lower left quarter. Opening that corner also takes the upper
    // right quarter from tile (0, 0), which the record still gives as 15, so it ends at 14.
    Record->tiles[1 + 1 * 4] = 7;
    const Ptr<SplitFogLayer> layer = Load();
    EXPECT_EQ(layer->layerData()->GetTileType(1, 1), 7);
    EXPECT_EQ(layer->layerData()->GetTileType(0, 0), 14);
}

TEST_F(SplitFog, RectanglesAndTilesLieOnTheGridWhereverTheLayerStands)
{
    // With this origin the corner (1020, -480) is the same grid corner as (20, 20) in a layer at
    // zero, so the types must match those of the first test.
    Record->origin = {1000, 0, -500};
    const Ptr<SplitFogLayer> layer = Load();
    SplitFogLayerData& data = *layer->layerData();
    EXPECT_EQ(data.GetRectFog(16)->ToString(), "1000, -500, 1040, -460");
    layer->UpdateViewport(Rect(1000, -500, 40, 40), 0);
    data.PopTiles({1020, 0, -480});
    EXPECT_THAT(Types(data), testing::ElementsAre(17, 17, 17, 17, //
                                                  19, 14, 13, 20, //
                                                  19, 11, 7, 20,  //
                                                  18, 18, 18, 18));
    EXPECT_EQ(data.GetRectFog(20)->ToString(), "1030, -490, 1040, -470");
    EXPECT_EQ(layer->layerView()->RectView(20)->Position(), Vector3(1035, 5, -480));
    EXPECT_EQ(layer->layerView()->TileView(1, 1)->Position(), Vector3(1010, 5, -490));
}

TEST_F(SplitFog, ARectangleMadeOutOfViewShowsOnceOneOfItsTilesComesIntoView)
{
    const Ptr<SplitFogLayer> layer = Load();
    SplitFogLayerData& data = *layer->layerData();
    // The view reaches to 15 m and so covers tiles 0 and 1 on both axes, exactly the four that the
    // next call opens.
    layer->UpdateViewport(Rect(0, 0, 15, 15), 0);
    data.PopTiles({10, 0, 10});
    // The strips right of and above the block lie outside the view of the two lowest tiles.
    const int32_t right = data.GetTileType(3, 0);
    ASSERT_GE(right, 16);
    EXPECT_FALSE(layer->layerView()->RectView(right));
    // The view now runs from x = 25 to 35 in the lowest row, over tiles 2 and 3. The data does not
    // change here, so the quad must come from the viewport update alone.
    layer->UpdateViewport(Rect(25, 0, 10, 5), 0);
    EXPECT_TRUE(layer->layerView()->RectView(right));
    EXPECT_FALSE(layer->layerView()->TileView(0, 0)) << "out of view again";
}

TEST_F(SplitFog, TheLayersSwitchHidesItsRectanglesAndItsPlane)
{
    const Ptr<SplitFogLayer> layer = Load();
    layer->UpdateViewport(Rect(0, 0, 40, 40), 0);
    const Ref<Node> quad = layer->layerView()->RectView(16);
    ASSERT_TRUE(quad);
    EXPECT_TRUE(quad->ActiveInHierarchy());
    layer->SetActive(false);
    // The quad is hidden through the hierarchy and not destroyed, so the reference taken before
    // the switch still holds.
    EXPECT_FALSE(quad->ActiveInHierarchy());
    layer->SetActive(true);
    layer->UpdateViewport(Rect(0, 0, 40, 40), 20);
    EXPECT_TRUE(layer->layerView()->fogPlane()->ActiveInHierarchy());
    layer->SetActive(false);
    EXPECT_FALSE(layer->layerView()->fogPlane()->ActiveInHierarchy());
}

TEST_F(SplitFog, ARecordThatDoesNotFillItsGridMakesNoLayer)
{
    struct Case
    {
        const char* what;
        size_t tiles;
        size_t paths;
        int32_t rows;
        float tileHeight;
        float originZ;
        const char* error;
    };
    const Case cases[] = {
        {"too few tiles", 15, 16, 4, 10, 0, "it has 15 tiles for a grid of 16"},
        {"too few templates", 16, 15, 4, 10, 0, "it has 15 tile templates of 16"},
        {"a negative grid", 16, 16, -4, 10, 0, "its grid is 4 x -4"},
        {"tiles too small for their place", 16, 16, 4, 0.0001f, 500, "are too small to tell apart where it lies"},
    };
    // Each round sets every field that a case can change, so nothing of the case before carries
    // over. The expected error is announced before Load() because the message comes during it.
    for (const Case& c : cases) {
        test::ExpectError(c.error);
        Record->tiles.assign(c.tiles, 15);
        Record->fogTilePrefabPaths.resize(c.paths);
        Record->rows = c.rows;
        Record->tileHeight = c.tileHeight;
        Record->origin = {0, 0, c.originZ};
        const Ptr<SplitFogLayer> layer = Load();
        EXPECT_FALSE(layer->layerData()) << c.what;
        // A refused layer must not stay registered with the map either.
        EXPECT_EQ(TheMap->GetMapLayerCount(), 0) << c.what;
    }
}

TEST_F(SplitFog, TheSelectionOutlinesTheTilesThatCouldStillBeOpened)
{
    struct Case
    {
        Direction direction;
        int32_t type;
        bool opens;
    };
    // A tile can be opened if it still has a quarter that faces into the selection. The left
    // bottom corner tile faces in with its upper right quarter, bit 1, so 1 opens and 14 does not.
    // A right edge faces in with 2 and 8, which type 5 lacks; a bottom edge with 1 and 2, which 12
    // lacks. An unknown direction opens no mask, but a rectangle id still counts.
    const Case cases[] = {
        {Direction::kLeftBottomCorner, 1, true}, {Direction::kLeftBottomCorner, 14, false},
        {Direction::kLeftTopCorner, 4, true},    {Direction::kRightBottomCorner, 2, true},
        {Direction::kRightTopCorner, 7, false},  {Direction::kLeftEdge, 4, true},
        {Direction::kRightEdge, 5, false},       {Direction::kBottomEdge, 12, false},
        {Direction::kTopEdge, 8, true},          {Direction::kInner, 1, true},
        {static_cast<Direction>(9), 3, false},   {static_cast<Direction>(9), 16, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SplitFogLayerView::IfTileCanBeOpened(c.direction, c.type), c.opens)
            << static_cast<int>(c.direction) << " " << c.type;
    }
    // In one column every middle tile is a left edge.
    EXPECT_EQ(SplitFogLayerView::GetTileBorderDirection(2, 1, 2, 0, 2, 3), Direction::kLeftEdge);
    // With one column the tile is at the left and the right border at once, and left wins for the
    // corners as well.
    EXPECT_EQ(SplitFogLayerView::GetTileBorderDirection(2, 3, 2, 0, 2, 3), Direction::kLeftTopCorner);

    const Ptr<SplitFogLayer> layer = Load();
    SplitFogLayerView& view = *layer->layerView();
    // Closed rectangles join with the look of a closed tile.
    EXPECT_FALSE(view.OnSelectionChange(0, 0, 2, 1));
    EXPECT_TRUE(view.selectionGameObject()->ActiveSelf());
    const Mesh& mesh = *view.selectionMesh();
    // Four vertices a tile for a selection of 2 x 1 tiles. The vertices are not shared between
    // tiles, since each tile has its own atlas corners.
    ASSERT_EQ(mesh.Vertices().size(), 8u);
    EXPECT_EQ(mesh.Vertices()[2].x, 10);
    EXPECT_NEAR(mesh.Vertices()[2].y, 0.1f, 1e-4);
    EXPECT_EQ(mesh.Vertices()[2].z, 10);
    EXPECT_EQ(mesh.Uvs(0)[0], Vector2(15.0f / 16, 0));
    EXPECT_THAT(mesh.Triangles(0), testing::ElementsAre(0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7));

    // A selection of open tiles only leaves the mesh as it was.
    for (const Vector3 corner : {Vector3(30, 0, 30), Vector3(40, 0, 30), Vector3(30, 0, 40), Vector3(40, 0, 40)}) {
        layer->layerData()->PopTiles(corner);
    }
    ASSERT_EQ(layer->layerData()->GetTileType(3, 3), 0);
    // True means that nothing in the selection can be opened. The mesh then still holds the two
    // tiles from before, so its size alone does not tell what is selected.
    EXPECT_TRUE(view.OnSelectionChange(3, 3, 1, 1));
    EXPECT_EQ(mesh.Vertices().size(), 8u);
    view.OnHideSelection();
    EXPECT_FALSE(view.selectionGameObject()->ActiveSelf());
}

TEST_F(SplitFog, WithoutAPlaneTemplateTheMaskIsDropped)
{
    Record->fogLOD1PrefabPath.clear();
    const Ptr<SplitFogLayer> layer = Load();
    layer->layerData()->PopTiles({20, 0, 20});
    layer->UpdateViewport(Rect(0, 0, 40, 40), 20);
    EXPECT_FALSE(layer->layerView()->fogPlane());
    EXPECT_FALSE(layer->layerView()->maskTexture());
    // The level still changes without a plane; only the far picture is absent.
    EXPECT_EQ(layer->GetCurrentLOD(), 1);
}

} // namespace
} // namespace QEL::Map
