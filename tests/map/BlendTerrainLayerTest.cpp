/*
 * Checks a blended terrain ground from its prefab tables and height samples up to the objects
 * shown in a view. The fixture registers tile and block templates as resources, Record() describes
 * the ground, Data() maps tile indices to prefabs, and Load() loads the map and then the layer on
 * it. Tests move the viewport and zoom through UpdateViewport() and read the visible cells with
 * Shown(). A baked file has to be added before Load(), because the layer settles its detail levels
 * while loading. The current map and the resource manager are set globally and are reset after
 * use.
 */
#include "map/terrain/BlendTerrainLayer.h"
#include "engine/assets/TextAsset.h"
#include "engine/render/DebugDraw.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderScene.h"
#include "engine/scene/Node.h"
#include "map/RegisterTypes.h"
#include "map/core/Map.h"
#include "map/core/MapManager.h"
#include "map/data/ModelTemplates.h"
#include "map/data/TerrainLayerData.h"
#include "map/data/TerramoldData.h"
#include "map/layers/TerrainPrefabManager.h"
#include "map/resource/MapModuleResourceMgr.h"
#include "map/resource/MapResourceMgrImpl.h"
#include "map/terrain/RenderTextureBlendTerrainLayerDataDebug.h"
#include "mapgen/BakedGround.h"
#include "support/base/ExpectedErrors.h"
#include "support/core/CoreTest.h"

#include <gmock/gmock.h>

namespace QEL::Map {
namespace {

using testing::ElementsAre;

constexpr const char* kFolder = "Test/Ground";
constexpr const char* kBakedFile = "Test/Ground/Res/terrain_lod_data_ex.bytes";

// TilePath(15, 1) gives "Ground/tile_15_1.prefab"; sub-type 0 is the plain form of a tile.
std::string TilePath(int32_t index, int32_t subType = 0)
{
    return "Ground/tile_" + std::to_string(index) + "_" + std::to_string(subType) + ".prefab";
}

std::string BlockPath()
{
    return std::string(kFolder) + "/Res/Blocks/block.prefab";
}

/// One level of blocks of 2 × 2 tiles over a ground of 4 × 4, for the last of three levels.
BakedTerrainLODFile TwoByTwoBlocks()
{
    BakedTerrainLODFile file;
    // The folder here differs from the one in BlockPath(), where the template is registered.
    // Blocks can be shown only if the path is carried over to the map's own data folder.
    file.templatePaths = {"Baked/Res/Blocks/block.prefab"};
    BakedTerrainLODFile::Grid grid;
    grid.rows = 2;
    grid.cols = 2;
    // Blocks are stored row by row with x running fastest: (0, 0), (20, 0), (0, 20), (20, 20). The
    // 20 is two tiles of 10 m.
    for (int32_t z = 0; z < 2; ++z) {
        for (int32_t x = 0; x < 2; ++x) {
            grid.blocks.push_back({Vector3(20.0f * static_cast<float>(x), 0, 20.0f * static_cast<float>(z)), 0});
        }
    }
    file.grids.push_back(grid);
    // Grids and settings are paired by position, one setting for one grid; a file whose lists
    // differ in length is refused.
    file.settings.push_back({400, 2, 2, 0});
    return file;
}

/// A map whose ground is 4 × 4 tiles of 10 m, every tile of kind 0 with heights, and three detail levels.
class BlendTerrain : public test::CoreTest
{
public:
    // Tiles 1 to 15 get a template, and 15 a second sub-type as well. Index 0 has none, as it
    // stands for an empty path in Data().
    BlendTerrain()
    {
        RegisterTypes();
        MapModuleResourceMgr::SetResourceManagerImpl(std::make_shared<MapResourceMgrImpl>());
        for (int32_t index = 1; index <= 15; ++index) {
            AddTemplate(TilePath(index), OriginalMesh);
        }
        AddTemplate(TilePath(15, 1), OriginalMesh);
        AddTemplate(BlockPath(), OriginalMesh);
    }

    void TearDown() override
    {
        // The map is unloaded while the resource manager is still set, so its objects are let go
        // before the manager they came from is removed.
        TheMap->Unload();
        MapModuleResourceMgr::SetResourceManagerImpl(nullptr);
        CoreTest::TearDown();
    }

    void AddTemplate(const std::string& path, const Ptr<Mesh>& mesh)
    {
        const Ptr<Node> asset = New<Node>(path);
        asset->AddComponent<MeshRenderer>()->SetSharedMesh(mesh);
        Resources->Add(path, asset);
    }

    // The file goes through the real writer, so the layer parses actual bytes. Adding again under
    // the same path replaces the earlier file, which the loop over broken files depends on.
    void AddBakedFile(const BakedTerrainLODFile& file)
    {
        const base::Bytes bytes = mapgen::WriteBakedTerrainLODFile(file);
        const Ptr<TextAsset> asset = New<TextAsset>();
        asset->Text.assign(bytes.begin(), bytes.end());
        Resources->Add(kBakedFile, asset);
    }

    Ptr<config::BlendTerrainLayerData> Record(int32_t levels = 3) const
    {
        const auto record = New<config::BlendTerrainLayerData>();
        record->SetID(4);
        record->name = "LayerGround";
        record->rows = 4;
        record->cols = 4;
        record->tileWidth = 10;
        record->tileHeight = 10;
        record->useGeneratedLOD = true;
        record->getGroundHeightInGame = true;
        record->config = New<config::MapLayerLODConfig>();
        // Cleared first, so that the record ends up with exactly the asked number of levels
        // whatever a new config holds.
        record->config->lodConfigs.clear();
        for (int32_t lod = 0; lod < levels; ++lod) {
            config::MapLayerLODConfigItem item;
            // The levels begin at zoom 0, 10 and 20. With no threshold, zoom 0 gives level 0 and
            // zoom 25 gives level 2.
            item.changeZoom = static_cast<float>(lod * 10);
            item.changeZoomThreshold = 0;
            record->config->lodConfigs.push_back(item);
        }
        for (int32_t i = 0; i < 16; ++i) {
            const auto tile = New<config::BlendTerrainTileData>();
            tile->index = 15;
            // Two samples per side, x first: 0 at the origin, 10 at the far x, 20 at the far y and
            // 30 at the opposite corner.
            tile->heights = std::vector<float>{0, 10, 20, 30};
            record->tiles.push_back(tile);
        }
        return record;
    }

    Ptr<config::TerramoldData> Data() const
    {
        const auto data = New<config::TerramoldData>();
        data->setting->dataFolder = kFolder;
        const auto group = New<config::PrefabGroup>();
        group->id = 0;
        // Index 0 gets an entry with an empty path, so that the position in the list equals the
        // tile index.
        for (int32_t index = 0; index <= 15; ++index) {
            const auto sub = New<config::PrefabSubGroup>();
            sub->prefabPath = index == 0 ? "" : TilePath(index);
            if (index == 15) {
                sub->subGroupPrefabPaths = {TilePath(15), TilePath(15, 1)};
            }
            group->prefabPaths.push_back(sub);
        }
        data->terrainPrefabManager->groups = {group};
        return data;
    }

    // The map has to be loaded and handed to the layer before the layer itself loads, since the
    // data folder and the prefab groups come from the map.
    Ptr<BlendTerrainLayer> Load(const Ptr<config::MapLayerData>& record)
    {
        TheMap->Load(Data(), nullptr, Vector3::Zero, Rect(), "", 1);
        const Ptr<BlendTerrainLayer> layer = New<BlendTerrainLayer>();
        layer->SetMap(TheMap);
        layer->Load(record, nullptr, false);
        return layer;
    }

    /// The cells whose objects the view shows at that level, as x + 10 y.
    static std::vector<int32_t> Shown(const BlendTerrainLayer& layer, int32_t lod)
    {
        // Cell (2, 3) is listed as 32. At a baked level the coordinates count blocks instead of
        // tiles, so the four blocks appear as 0, 1, 10 and 11.
        std::vector<int32_t> cells;
        for (int32_t y = 0; y < 4; ++y) {
            for (int32_t x = 0; x < 4; ++x) {
                if (layer.blendView()->GetShownObject(lod, x, y)) {
                    cells.push_back(x + 10 * y);
                }
            }
        }
        return cells;
    }

    // The templates share this one mesh, so a renderer holding any other mesh has been given it by
    // the layer.
    Ptr<Mesh> OriginalMesh = New<Mesh>();
    Ptr<Map> TheMap = New<Map>("ground", nullptr);
};

TEST(TerrainPrefabGroups, SubTypesFullTilesAndLookupsFollowTheirRules)
{
    TerrainPrefabManager manager(false);
    manager.SetGroupPrefabByID(3, 5, 2, "p");
    // A reference into the manager: setting fixedPrefabIndex through it further down changes what
    // the manager answers.
    TerrainPrefabGroup& group = manager.GetOrCreateGroup(3);
    EXPECT_THAT(*group.GetPrefabValidSubTypeIndices(5), ElementsAre(0, 2)) << "sub-type 2 first gives [p, -, p]";
    manager.SetGroupPrefabByID(3, 6, 0, "a");
    manager.SetGroupPrefabByID(3, 6, 1, "b");
    manager.SetGroupPrefabByID(3, 6, 2, "c");
    // A sub-type outside the list is clamped to its ends: with three entries, 7 reads the last and
    // -1 the first.
    EXPECT_EQ(*manager.GetPrefabByID(3, 6, 7), "c");
    EXPECT_EQ(*manager.GetPrefabByID(3, 6, -1), "a");
    // 1024 and -1 lie outside the tile indices that a group holds. Reading gives null, and the two
    // writes after it must be dropped without harm.
    EXPECT_EQ(manager.GetPrefabByID(3, 1024, 0), nullptr);
    manager.SetGroupPrefabByID(3, 1024, 0, "ignored");
    manager.SetGroupPrefabByID(3, -1, 0, "ignored");

    EXPECT_THAT(manager.GetPrefabValidFullTileIndicesByID(3), ElementsAre(15)) << "an empty offer is [15]";
    manager.SetGroupPrefabByID(3, 15, 0, "full");
    manager.SetGroupPrefabByID(3, 20, 0, "variant");
    EXPECT_THAT(manager.GetPrefabValidFullTileIndicesByID(3), ElementsAre(15, 20));
    // A fixed index narrows the offer to itself, but only if it has a prefab: 20 does, while 40
    // has none and the answer falls back to 15.
    group.fixedPrefabIndex = 20;
    EXPECT_THAT(manager.GetPrefabValidFullTileIndicesByID(3), ElementsAre(20));
    group.fixedPrefabIndex = 40;
    EXPECT_THAT(manager.GetPrefabValidFullTileIndicesByID(3), ElementsAre(15));
    EXPECT_THAT(*manager.GetPrefabValidSubTypeIndicesByID(3, 20), ElementsAre(0));
    EXPECT_FALSE(manager.GetPrefabValidSubTypeIndicesByID(3, 16));

    const size_t groups = manager.groupCount();
    EXPECT_EQ(manager.GetPrefabByID(99, 1, 0), nullptr);
    EXPECT_EQ(manager.groupCount(), groups + 1) << "a lookup makes the group";

    VaryingTileSizeTerrainPrefabManager varying;
    varying.SetGroupPrefabByID(0, 2, "big");
    EXPECT_EQ(varying.GetOrCreateGroup(0).GetItem(2)->size, Vector2Int(1, 1));
    // The size is stored beside the path, so setting it later leaves "big" in place.
    varying.SetGroupPrefabSizeByID(0, 2, {2, 2});
    EXPECT_EQ(varying.GetOrCreateGroup(0).GetItem(2)->size, Vector2Int(2, 2));
    EXPECT_EQ(*varying.GetPrefabByID(0, 2), "big");
    EXPECT_EQ(varying.GetPrefabByID(0, 3), nullptr);
}

TEST_F(BlendTerrain, PaintingMergesCornersOfOneKindAndAnotherKindReplacesTheTile)
{
    TheMap->Load(Data(), nullptr, Vector3::Zero, Rect(), "", 1);
    const auto tile = New<BlendTerrainTileData>(1, TheMap, Vector3::Zero, nullptr, 1, 0, 2, std::nullopt, false);
    // Corners are bits of the index and painting joins them: 1 with 2 gives 3, 3 with 12 gives 15,
    // and 15 with 1 stays 15.
    tile->PushTile(2, 0, false);
    EXPECT_EQ(tile->index(), 3);
    tile->PushTile(12, 0, false);
    EXPECT_EQ(tile->index(), 15);
    tile->PushTile(1, 0, false);
    EXPECT_EQ(tile->index(), 15) << "a full tile stays full";
    // Another kind cannot share the tile, so the old corners are dropped: the index becomes 4
    // alone, and the sub-type ends at 0.
    tile->PushTile(4, 1, false);
    EXPECT_EQ(tile->type(), 1);
    EXPECT_EQ(tile->index(), 4);
    EXPECT_EQ(tile->subTypeIndex(), 0);
}

TEST_F(BlendTerrain, HeightsFollowTheTwoTrianglesOfEachSquareAndStayInsideTheSamples)
{
    // On a 10 m square these samples lie on the plane x + 2y, so (7, 2) gives 7 + 4 = 11 and (2,
    // 7) gives 2 + 14 = 16.
    const TerrainHeights square(std::vector<float>{0, 10, 20, 30});
    EXPECT_FLOAT_EQ(square.GetHeightAtPos(7, 2, 10), 11);
    EXPECT_FLOAT_EQ(square.GetHeightAtPos(2, 7, 10), 16);
    // The far edge, and beyond it, as on a tile higher than wide, read the last square and no further.
    EXPECT_FLOAT_EQ(square.GetHeightAtPos(10, 10, 10), 30);
    // Positions are clamped to the square: y = 25 is read as 10, which gives 5 + 20 = 25, and (-5,
    // -5) is read as the origin.
    EXPECT_FLOAT_EQ(square.GetHeightAtPos(5, 25, 10), 25);
    EXPECT_FLOAT_EQ(square.GetHeightAtPos(-5, -5, 10), 0);
    EXPECT_FLOAT_EQ(TerrainHeights(std::vector<float>{4}).GetHeightAtPos(3, 3, 10), 4) << "one sample";
    EXPECT_FLOAT_EQ(TerrainHeights().GetHeightAtPos(3, 3, 10), 0);

    const Ptr<BlendTerrainLayer> layer = Load(Record());
    // The position is split into a cell and a rest: (17, 12) is cell (1, 1) with rest (7, 2), so
    // the height equals that of the single square above. (40, 40) is the first position past four
    // tiles of 10 m.
    EXPECT_FLOAT_EQ(layer->GetHeightAtPos(17, 12), 11) << "in the tile of cell (1, 1)";
    EXPECT_FLOAT_EQ(layer->GetHeightAtPos(40, 40), 0) << "outside the grid";
}

TEST_F(BlendTerrain, TheViewShowsTheTilesInViewAndFarOffTheBakedBlocks)
{
    AddBakedFile(TwoByTwoBlocks());
    const Ptr<BlendTerrainLayer> layer = Load(Record());
    ASSERT_TRUE(layer->GetLayerData());
    EXPECT_EQ(TheMap->GetTypedLayer("BlendTerrainLayer"), Ptr<MapLayerBase>(layer));
    // One of the three levels is taken by the file's single grid, the last one; the first two
    // still show plain tiles.
    EXPECT_EQ(layer->layerData()->defaultLODCount(), 2);
    EXPECT_TRUE(layer->layerData()->IsOneTileLOD(2));
    EXPECT_TRUE(Shown(*layer, 0).empty()) << "nothing before the first viewport";

    // The rectangle is x, y, width and height. It spans 5 to 15 on both axes and so touches cells
    // 0 and 1 of each.
    layer->UpdateViewport({5, 5, 10, 10}, 0);
    EXPECT_THAT(Shown(*layer, 0), ElementsAre(0, 1, 10, 11));
    layer->UpdateViewport({5.5f, 5, 10, 10}, 0);
    EXPECT_THAT(Shown(*layer, 0), ElementsAre(0, 1, 10, 11)) << "less than a tile changes nothing";
    // From 25 to 35 on both axes are cells 2 and 3; the four cells shown before must be gone.
    layer->UpdateViewport({25, 25, 10, 10}, 0);
    EXPECT_THAT(Shown(*layer, 0), ElementsAre(22, 23, 32, 33));

    // Zoom 25 lies past the 20 at which level 2 begins. The call returns true here, as on the way
    // back, because the level changes.
    EXPECT_TRUE(layer->UpdateViewport({0, 0, 40, 40}, 25));
    EXPECT_EQ(layer->GetCurrentLOD(), 2);
    EXPECT_TRUE(Shown(*layer, 0).empty()) << "the tiles make way for the blocks";
    EXPECT_THAT(Shown(*layer, 2), ElementsAre(0, 1, 10, 11));
    EXPECT_EQ(layer->blendView()->GetShownObject(2, 1, 1)->LocalPosition(), Vector3(20, 0, 20));

    EXPECT_TRUE(layer->UpdateViewport({0, 0, 15, 15}, 0));
    EXPECT_TRUE(Shown(*layer, 2).empty());
    EXPECT_THAT(Shown(*layer, 0), ElementsAre(0, 1, 10, 11));
}

TEST_F(BlendTerrain, TheDebugOutlinesShowTheGroundsLastViewportInCyanAndTheMapsInBlue)
{
    const Ptr<BlendTerrainLayer> layer = Load(Record());
    layer->UpdateViewport({5, 5, 10, 20}, 0);
    // Unlike the layer's viewport in position and size, so the two outlines cannot be mistaken for
    // each other.
    TheMap->viewport = {30, 40, 8, 6};
    Map::SetCurrentMap(TheMap);
    const Ref<RenderTextureBlendTerrainLayerDataDebug> debug =
        Node::Create("Debug")->AddComponent<RenderTextureBlendTerrainLayerDataDebug>();
    debug->layerData = Ref<TerrainLayerData>(layer->layerData().Get());
    // A reference to the scene's live list, so its size can be compared before and after an
    // update.
    const auto& draws = engine::RenderScene::I().InstancedDraws();
    const size_t before = draws.size();
    debug->Update();
    EXPECT_EQ(draws.size(), before) << "nothing while the debug lines are off";

    engine::DebugDraw::SetEnabled(true);
    debug->Update();
    // The debug switch and the current map are global. They are reset before the ASSERT below,
    // which would leave the test on failure.
    engine::DebugDraw::SetEnabled(false);
    Map::SetCurrentMap(nullptr);
    // Two outlines of four bars each; the lambda below indexes into them, so the count must hold
    // first.
    ASSERT_EQ(draws.size(), before + 8);
    // Each bar runs from one corner of the rectangle to the next, on the ground.
    const auto expectOutline = [&](size_t first, const Rect& rect, const Color& color) {
        const Vector3 corners[] = {{rect.XMin(), 0, rect.YMin()},
                                   {rect.XMax(), 0, rect.YMin()},
                                   {rect.XMax(), 0, rect.YMax()},
                                   {rect.XMin(), 0, rect.YMax()}};
        for (size_t i = 0; i < 4; ++i) {
            const engine::InstancedDraw& bar = draws[first + i];
            ASSERT_EQ(bar.Transforms.size(), 1u);
            // A bar is a unit long along z before its transform, so its ends are at -0.5 and 0.5.
            // The rectangle's y becomes the world's z, and the fourth bar closes the outline by
            // returning to corner 0.
            EXPECT_LT(Vector3::Distance(bar.Transforms[0].MultiplyPoint({0, 0, -0.5f}), corners[i]), 1e-3f) << i;
            EXPECT_LT(Vector3::Distance(bar.Transforms[0].MultiplyPoint({0, 0, 0.5f}), corners[(i + 1) % 4]), 1e-3f)
                << i;
            EXPECT_EQ(bar.Block.GetColor("_Color"), color) << i;
        }
    };
    expectOutline(before, Rect(5, 5, 10, 20), Color(0, 1, 1, 1));
    expectOutline(before + 4, Rect(30, 40, 8, 6), Color(0, 0, 1, 1));
}

TEST_F(BlendTerrain, ABakedFileThatDoesNotFitTheLevelsCountsAsMissing)
{
    // Ends with three grids and three settings for a ground of three levels, which would leave no
    // level for plain tiles.
    BakedTerrainLODFile tooMany = TwoByTwoBlocks();
    tooMany.grids.push_back(tooMany.grids.front());
    tooMany.settings.push_back(tooMany.settings.front());
    tooMany.grids.push_back(tooMany.grids.front());
    tooMany.settings.push_back(tooMany.settings.front());
    BakedTerrainLODFile unpaired = TwoByTwoBlocks();
    unpaired.settings.push_back(unpaired.settings.front());
    // The other three each break one rule: a setting without a grid, a block size of 0, and a
    // template index of 1 where the list holds one path.
    BakedTerrainLODFile noBlock = TwoByTwoBlocks();
    noBlock.settings.front().realBlockSize = 0;
    BakedTerrainLODFile badIndex = TwoByTwoBlocks();
    badIndex.grids.front().blocks.back().templateIndex = 1;
    for (const BakedTerrainLODFile& file : {tooMany, unpaired, noBlock, badIndex}) {
        AddBakedFile(file);
        test::ExpectError("the baked ground");
        const Ptr<BlendTerrainLayer> layer = Load(Record());
        // The file is dropped as a whole, so all three levels remain tile levels.
        EXPECT_EQ(layer->layerData()->defaultLODCount(), 3);
        EXPECT_TRUE(layer->layerData()->otherLODTiles().empty());
        layer->UpdateViewport({0, 0, 15, 15}, 25);
        EXPECT_THAT(Shown(*layer, 2), ElementsAre(0, 1, 10, 11)) << "the coarse level shows the tiles";
        // A fresh map for the next file, so no layer from this round is left on it; TearDown
        // unloads whichever map is current.
        TheMap->Unload();
        TheMap = New<Map>("ground", nullptr);
    }
    base::Bytes cut = mapgen::WriteBakedTerrainLODFile(TwoByTwoBlocks());
    // Three bytes short, the file fails while it is being parsed, earlier than the files above,
    // and with a different error.
    cut.resize(cut.size() - 3);
    const Ptr<TextAsset> asset = New<TextAsset>();
    asset->Text.assign(cut.begin(), cut.end());
    Resources->Add(kBakedFile, asset);
    test::ExpectError("does not read");
    EXPECT_EQ(Load(Record())->layerData()->defaultLODCount(), 3);
}

TEST_F(BlendTerrain, AGroundOfAnotherKindBuildsNothingAndAddsNoLayer)
{
    test::ExpectError("builds no ground");
    const auto simple = New<config::SimpleBlendTerrainLayerData>();
    simple->name = "LayerGround";
    // Load() takes the base record type, so a record of the wrong kind gets as far as the layer,
    // which must then stay without data and view and keep itself off the map.
    const Ptr<BlendTerrainLayer> layer = Load(simple);
    EXPECT_FALSE(layer->GetLayerData());
    EXPECT_FALSE(layer->GetLayerView());
    EXPECT_EQ(TheMap->GetMapLayerCount(), 0);
}

TEST_F(BlendTerrain, AHeightMeshGoesBackAtHideSoThePooledObjectShowsItsOwnMesh)
{
    const Ptr<Mesh> baked = New<Mesh>();
    // Baked meshes are found by cell and level in the file name. This is the only one, for cell
    // (1, 1) at level 0.
    Resources->Add(std::string(kFolder) + "/TerrainMesh/terrain_Mesh_1_1_lod0.asset", baked);
    const Ptr<BlendTerrainLayer> layer = Load(Record());
    // Spans 12 to 17, inside cell (1, 1) alone; the later viewport, 32 to 37, lies inside cell (3,
    // 3) alone.
    layer->UpdateViewport({12, 12, 5, 5}, 0);
    const Ref<Node> shown = layer->blendView()->GetShownObject(0, 1, 1);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->GetComponentInChildren<MeshRenderer>()->SharedMesh(), baked);
    layer->UpdateViewport({32, 32, 5, 5}, 0);
    // The hidden object lives on in the pool, so the search has to include inactive nodes. It must
    // hold its template's mesh again, or the next tile to reuse it would show the ground of cell
    // (1, 1).
    EXPECT_EQ(shown->GetComponentInChildren<MeshRenderer>(true)->SharedMesh(), OriginalMesh);
    const Ref<Node> reused = layer->blendView()->GetShownObject(0, 3, 3);
    ASSERT_TRUE(reused);
    EXPECT_EQ(reused->GetComponentInChildren<MeshRenderer>()->SharedMesh(), OriginalMesh)
        << "a tile without a baked mesh keeps its template's";
}

} // namespace
} // namespace QEL::Map
