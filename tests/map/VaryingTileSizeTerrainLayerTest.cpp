/*
 * Tests a terrain layer in which several cells may share one large tile, driving the layer
 * directly instead of through a scene. The fixture puts prefabs and baked files into the shared
 * test resources, then loads a map whose template list the layer's tiles index into, and last the
 * layer itself. Tests therefore change the record, the module settings or the baked files before
 * loading. Afterwards they toggle single cells or move the viewport, and read the result from the
 * layer's data and view. Zoom 0 selects the detailed ground and zoom 15 the baked blocks.
 */
#include "map/terrain/VaryingTileSizeTerrainLayer.h"
#include "engine/assets/TextAsset.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Node.h"
#include "map/RegisterTypes.h"
#include "map/core/Map.h"
#include "map/data/ModelTemplates.h"
#include "map/data/TerrainLayerData.h"
#include "map/data/TerramoldData.h"
#include "map/module/MapModule.h"
#include "map/resource/MapModuleResourceMgr.h"
#include "map/resource/MapResourceMgrImpl.h"
#include "mapgen/BakedGround.h"
#include "support/base/ExpectedErrors.h"
#include "support/core/CoreTest.h"

#include <gmock/gmock.h>

#include <cmath>

namespace QEL::Map {
namespace {

// Load gives this to the map as its data folder, and the baked files are added below it, so both
// sides must use the same value.
constexpr const char* kFolder = "Test/Shallows";
constexpr const char* kSmall = "Shallows/small.prefab";
constexpr const char* kBig = "Shallows/big.prefab";

/// Records what a world map's switch handler is asked, and finishes on the third update.
class CountingHandler final : public IGroundLayerLODSwitchTransitionHandler
{
public:
    void OnDestroy() override { ++Destroyed; }
    void OnStartTransition(int32_t, int32_t, float, Vector3) override { ++Started; }
    void OnFinishTransition(int32_t, int32_t, float) override { ++Finished; }
    // Counts before comparing, so the third call is the first to return true. The count would go
    // on to 4 if a finished transition were updated again, which a test relies on.
    bool UpdateTransition(int32_t, int32_t, float) override { return ++Updates >= 3; }
    // A duration of 0 does not end the transition by itself; the tests expect it to last until
    // UpdateTransition returns true.
    float GetTransitionDuration() override { return 0; }

    int Destroyed = 0;
    int Started = 0;
    int Finished = 0;
    int Updates = 0;
};

/// A ground of 4 × 4 cells of 10 m whose lower left 2 × 2 cells are one big tile, with heights everywhere, and two
/// detail levels, the second of them baked in blocks of two cells.
class VaryingGround : public test::CoreTest
{
public:
    // Both tile prefabs share OwnMesh, so a test can tell a baked mesh from the prefab's own and
    // see that the own one is put back.
    VaryingGround()
    {
        RegisterTypes();
        MapModuleResourceMgr::SetResourceManagerImpl(std::make_shared<MapResourceMgrImpl>());
        for (const char* path : {kSmall, kBig}) {
            const Ptr<Node> asset = New<Node>(path);
            asset->AddComponent<MeshRenderer>()->SetSharedMesh(OwnMesh);
            Resources->Add(path, asset);
        }
        // The baked file names this template as Baked/Res/block.prefab, while the asset lies under
        // the data folder. The two paths agree only from /Res/ on.
        const Ptr<Node> block = New<Node>("block");
        block->AddComponent<MeshRenderer>();
        Resources->Add(std::string(kFolder) + "/Res/block.prefab", block);
    }

    void TearDown() override
    {
        // The map is unloaded while the resource manager is still set. Settings and manager are
        // static state and would otherwise carry over into the next test.
        TheMap->Unload();
        MapModule::settings() = {};
        MapModuleResourceMgr::SetResourceManagerImpl(nullptr);
        CoreTest::TearDown();
    }

    // Builds a fresh record on each call, so a test may alter its copy before passing it to Load.
    // The rotation is in degrees about the vertical axis.
    Ptr<config::VaryingTileSizeTerrainLayerData> Record(float yRotation = 0) const
    {
        const auto record = New<config::VaryingTileSizeTerrainLayerData>();
        record->SetID(5);
        record->name = "LayerVaryingTileSizeGround";
        record->rows = 4;
        record->cols = 4;
        record->tileWidth = 10;
        record->tileHeight = 10;
        record->yRotation = yRotation;
        record->useGeneratedLOD = true;
        // The height of -0.5 is what the root falls back to when the module's own height is unset.
        record->layerPosition = {0, -0.5f, 0};
        record->config = New<config::MapLayerLODConfig>();
        // Leaves exactly the two levels added below, whatever entries a new config starts with.
        record->config->lodConfigs.clear();
        for (int32_t lod = 0; lod < 2; ++lod) {
            config::MapLayerLODConfigItem item;
            // Level 0 gets zoom 0 and level 1 gets zoom 10, so a viewport zoom of 15 falls in
            // level 1.
            item.changeZoom = static_cast<float>(lod * 10);
            item.changeZoomThreshold = 0;
            record->config->lodConfigs.push_back(item);
        }
        record->bigTiles.push_back({0, 0, 2, 2});
        // Tiles are stored row by row, so cell (x, y) is entry y * 4 + x: cell (1, 0) is entry 1
        // and cell (3, 3) is entry 15, the last.
        for (int32_t y = 0; y < 4; ++y) {
            for (int32_t x = 0; x < 4; ++x) {
                const auto tile = New<config::VaryingTileSizeTerrainTileData>();
                const bool big = x < 2 && y < 2;
                // The index counts into the prefab list that Load builds: 1 is the small prefab
                // and 2 the big one. Cell (1, 1) gets index 2 and big tile 0; cell (2, 1) gets
                // index 1 and -1, which stands for no big tile.
                tile->index = big ? 2 : 1;
                tile->bigTileIndex = big ? 0 : -1;
                tile->hasHeightData = true;
                tile->heights = std::vector<float>{1, 1, 1, 1};
                record->tiles.push_back(tile);
            }
        }
        return record;
    }

    // Loads the map with its template list first, since the record's tile indices refer to that
    // list, and sets the map on the layer before the layer loads.
    Ptr<VaryingTileSizeTerrainLayer> Load(const Ptr<config::VaryingTileSizeTerrainLayerData>& record)
    {
        const auto data = New<config::TerramoldData>();
        data->setting->dataFolder = kFolder;
        const auto group = New<config::PrefabGroup>();
        group->id = 0;
        // The empty path fills position 0, so that the small and big prefabs land at the positions
        // 1 and 2 that the record uses.
        for (const char* path : {"", kSmall, kBig}) {
            const auto sub = New<config::PrefabSubGroup>();
            sub->prefabPath = path;
            group->prefabPaths.push_back(sub);
        }
        data->varyingTileSizeTerrainPrefabManager->groups = {group};
        TheMap->Load(data, nullptr, Vector3::Zero, Rect(), "", 1);
        const Ptr<VaryingTileSizeTerrainLayer> layer = New<VaryingTileSizeTerrainLayer>();
        layer->SetMap(TheMap);
        layer->Load(record, nullptr, false);
        return layer;
    }

    // Must be called before Load, because the tests find the blocks in the layer's data as soon as
    // it has loaded. The layout decides both the file's name and which of the two size fields is
    // filled.
    void AddBakedBlocks(bool rotate, BakedTerrainLODFile::Layout layout = BakedTerrainLODFile::Layout::BlockSizeInTiles)
    {
        BakedTerrainLODFile file;
        file.layout = layout;
        file.rotate = rotate;
        file.templatePaths = {"Baked/Res/block.prefab"};
        BakedTerrainLODFile::Grid grid;
        grid.rows = 2;
        grid.cols = 2;
        // One block for each cell of the 2 × 2 grid; the count must match rows times cols.
        grid.blocks.assign(4, {Vector3::Zero, 0});
        file.grids.push_back(grid);
        const bool inTiles = layout == BakedTerrainLODFile::Layout::BlockSizeInTiles;
        // Only the size belonging to the layout is set, the other stays 0. In tiles, 2 cells of 10
        // m give an edge of 20 m; in metres, 25 is taken as it stands.
        file.settings.push_back({500, 4, inTiles ? 2 : 0, inTiles ? 0 : 25.0f});
        const base::Bytes bytes = mapgen::WriteBakedTerrainLODFile(file);
        const Ptr<TextAsset> asset = New<TextAsset>();
        // Copying by range keeps zero bytes inside the binary data, which a copy from a C string
        // would cut off at the first one.
        asset->Text.assign(bytes.begin(), bytes.end());
        Resources->Add(std::string(kFolder) +
                           (inTiles ? "/Res/terrain_lod_data_ex.bytes" : "/Res/terrain_lod_data_ex_new.bytes"),
                       asset);
    }

    // Goes through the layer's data instead of a viewport, so a test can show and hide single
    // cells in an order of its choosing.
    void Switch(VaryingTileSizeTerrainLayer& layer, int32_t x, int32_t y, bool on)
    {
        layer.varyingData()->SetObjectActive(layer.GetTile(x, y), x, y, on, 0);
    }

    Ptr<Mesh> OwnMesh = New<Mesh>();
    Ptr<Map> TheMap = New<Map>("shallows", nullptr);
};

TEST_F(VaryingGround, ABigTileIsOneObjectWhileAnyOfItsCellsIsShown)
{
    const Ptr<Mesh> baked = New<Mesh>();
    // The only baked mesh is for cell (1, 0) at level 0, so that cell has to be shown first for
    // the big tile to take it.
    Resources->Add(std::string(kFolder) + "/TerrainMesh/terrain_Mesh_1_0_lod0.asset", baked);
    const Ptr<VaryingTileSizeTerrainLayer> layer = Load(Record());
    const VaryingTileSizeTerrainLayerView& view = *layer->varyingView();
    EXPECT_EQ(layer->varyingData()->bigTiles().size(), 1u);

    Switch(*layer, 1, 0, true);
    const Ref<Node> object = view.GetBigTileView(0)->gameObject;
    ASSERT_TRUE(object);
    EXPECT_EQ(object->LocalPosition(), Vector3::Zero) << "at the big tile's first cell";
    EXPECT_EQ(object->GetComponent<MeshRenderer>()->SharedMesh(), baked) << "the mesh of the cell first shown";
    for (const auto& [x, y] : {std::pair(0, 0), std::pair(0, 1), std::pair(1, 1)}) {
        Switch(*layer, x, y, true);
    }
    EXPECT_EQ(view.GetBigTileView(0)->referenceCount, 4);
    EXPECT_EQ(view.GetBigTileView(0)->gameObject, object);
    // Hiding three of the four cells takes the reference count from 4 to 1, so the object must
    // stay. Hiding cell (1, 0) afterwards takes it to 0 and releases the object.
    for (const auto& [x, y] : {std::pair(0, 0), std::pair(0, 1), std::pair(1, 1)}) {
        Switch(*layer, x, y, false);
    }
    EXPECT_EQ(view.GetBigTileView(0)->gameObject, object) << "one cell still shows it";
    Switch(*layer, 1, 0, false);
    EXPECT_FALSE(view.GetBigTileView(0)->gameObject);
    EXPECT_FALSE(object->ActiveSelf()) << "back in the pool";
    EXPECT_EQ(object->GetComponent<MeshRenderer>()->SharedMesh(), OwnMesh) << "with its own mesh";

    // Showing the big tile again through a different cell must also work after its object was
    // given back.
    Switch(*layer, 0, 1, true);
    ASSERT_TRUE(view.GetBigTileView(0)->gameObject);
    EXPECT_TRUE(view.GetBigTileView(0)->gameObject->ActiveSelf());
    Switch(*layer, 3, 3, true);
    EXPECT_TRUE(view.GetShownObject(0, 3, 3)) << "a cell of its own";
}

TEST_F(VaryingGround, ATurnedLayerTurnsItsTilesItsViewAndItsBakedBlocks)
{
    AddBakedBlocks(true);
    const Ptr<VaryingTileSizeTerrainLayer> layer = Load(Record(30));
    const RenderTextureVaryingTileSizeTerrainLayerData& data = *layer->varyingData();
    ASSERT_EQ(data.otherLODTiles().size(), 1u);
    EXPECT_FLOAT_EQ(data.lodSettings().front().tileSize, 20) << "two cells of 10 m";
    EXPECT_EQ(data.otherLODTiles().front().At(0, 0)->GetRotation(), Quaternion::Euler(0, 30, 0))
        << "the layer's turn, not the file's";

    // A viewport around the layer's centre, turned back, still covers the centre cells.
    layer->UpdateViewport({18, 18, 4, 4}, 0);
    const Ref<Node> centre = layer->varyingView()->GetShownObject(0, 2, 2);
    ASSERT_TRUE(centre);
    EXPECT_EQ(centre->LocalRotation(), Quaternion::Euler(0, 30, 0));
    // The cell's unturned corner is (20, 20), two cells of 10 m along each axis. The distance is
    // compared with a tolerance because the turn is computed in floats.
    const Vector3 turned = data.ToRotatedSpace({20, 0, 20});
    EXPECT_NEAR(Vector3::Distance(centre->LocalPosition(), turned), 0, 1e-4f);
}

TEST_F(VaryingGround, WithoutTheBakedFileOfTileSizesTheOneOfEdgesInMetresIsRead)
{
    // Only the file with edges in metres is present, so a tile size of 25 proves that it was the
    // one read.
    AddBakedBlocks(false, BakedTerrainLODFile::Layout::BlockEdgeInMetres);
    const Ptr<VaryingTileSizeTerrainLayer> layer = Load(Record());
    ASSERT_EQ(layer->varyingData()->lodSettings().size(), 1u);
    EXPECT_FLOAT_EQ(layer->varyingData()->lodSettings().front().tileSize, 25);
    EXPECT_FLOAT_EQ(layer->varyingData()->lodSettings().front().cameraHeight, 500);
}

TEST_F(VaryingGround, ATileNamingABigTileThatTheRecordLacksLeavesTheLayerEmpty)
{
    const Ptr<config::VaryingTileSizeTerrainLayerData> record = Record();
    // The record holds one big tile, so 0 is the only valid index and 1 points just past the end.
    // The changed tile is cell (3, 3).
    record->tiles.back()->bigTileIndex = 1;
    // The error has to be announced before Load, which raises it.
    test::ExpectError("names big tiles that it does not have");
    const Ptr<VaryingTileSizeTerrainLayer> layer = Load(record);
    ASSERT_TRUE(layer->GetLayerData());
    EXPECT_FALSE(layer->GetTile(3, 3));
    // Cell (0, 0) is valid in itself, yet it is missing too: one bad index rejects the tiles as a
    // whole, while the layer's data object still exists.
    EXPECT_FALSE(layer->GetTile(0, 0));
    layer->UpdateViewport({0, 0, 40, 40}, 0);
    EXPECT_FALSE(layer->varyingView()->GetShownObject(0, 2, 2));
}

TEST_F(VaryingGround, TheRootStandsAtTheModuleHeightUnlessThatIsUnset)
{
    // Both -1000 and -900 count as unset and give the record's height of -0.5. Zero is a real
    // setting and gives 0, as 3 gives 3.
    for (const auto& [setting, expected] :
         {std::pair(-1000.0f, -0.5f), std::pair(0.0f, 0.0f), std::pair(-900.0f, -0.5f), std::pair(3.0f, 3.0f)}) {
        MapModule::settings().defaultVaryingTileSizeTerrainLayerYPosition = setting;
        const Ptr<VaryingTileSizeTerrainLayer> layer = Load(Record());
        EXPECT_FLOAT_EQ(layer->GetLayerView()->root()->Position().y, expected) << setting;
        TheMap->Unload();
        // Each round gets a new map, and the last one is left for TearDown to unload.
        TheMap = New<Map>("shallows", nullptr);
    }
}

TEST_F(VaryingGround, TheSwitchToTheCoarsestLevelRunsTheTransitionAndThenHidesTheGround)
{
    AddBakedBlocks(false);
    const Ptr<VaryingTileSizeTerrainLayer> layer = Load(Record());
    ASSERT_TRUE(layer->layerData()->IsOneTileLOD(1));
    layer->UpdateViewport({0, 0, 40, 40}, 0);
    EXPECT_TRUE(layer->varyingView()->GetShownObject(0, 3, 3));

    // The test keeps its own shared pointer, so the counters can still be read after the layer has
    // unloaded.
    const auto handler = std::make_shared<CountingHandler>();
    layer->SetLODSwitchHandler(handler);
    EXPECT_TRUE(layer->UpdateViewport({0, 0, 40, 40}, 15));
    EXPECT_EQ(handler->Started, 1);
    EXPECT_TRUE(layer->varyingView()->GetShownObject(1, 1, 1)) << "the blocks come at once";
    // These two updates return false, so the ground stays active; the third returns true, which
    // finishes the transition and hides it.
    layer->UpdateLODTransition();
    layer->UpdateLODTransition();
    EXPECT_TRUE(layer->GetLayerView()->active()) << "still fading";
    layer->UpdateLODTransition();
    EXPECT_EQ(handler->Finished, 1);
    EXPECT_FALSE(layer->GetLayerView()->active());
    layer->UpdateLODTransition();
    EXPECT_EQ(handler->Updates, 3) << "a finished transition rests";

    EXPECT_TRUE(layer->UpdateViewport({0, 0, 40, 40}, 0));
    EXPECT_TRUE(layer->GetLayerView()->active()) << "coming down shows the ground at once";
    // The handler is told of the way down as well, although the ground does not wait for it.
    EXPECT_EQ(handler->Started, 2);
    layer->Unload();
    EXPECT_EQ(handler->Destroyed, 1);
}

TEST_F(VaryingGround, TheGameHearsASwitchThroughItsInterfaceAndTheGroundGoesOffAtOnce)
{
    AddBakedBlocks(false);
    const Ptr<VaryingTileSizeTerrainLayer> layer = Load(Record());
    // Calls through this reference use the interface's overload, which takes a plain function of
    // the old and new level instead of a transition handler.
    IVaryingTileSizeTerrainLayer& game = *layer;
    std::vector<std::pair<int32_t, int32_t>> heard;
    game.SetLODSwitchHandler([&](int32_t from, int32_t to) { heard.emplace_back(from, to); });
    layer->UpdateViewport({0, 0, 40, 40}, 0);
    layer->UpdateViewport({0, 0, 40, 40}, 15);
    // A single update is enough here to hide the ground, unlike the counting handler's three.
    game.UpdateLODTransition();
    EXPECT_FALSE(layer->GetLayerView()->active());
    layer->UpdateViewport({0, 0, 40, 40}, 0);
    EXPECT_TRUE(layer->GetLayerView()->active());
    // The first viewport at zoom 0 is not reported as a switch, so just the way up and the way
    // down are heard.
    EXPECT_THAT(heard, testing::ElementsAre(std::pair(0, 1), std::pair(1, 0)));

    // An empty function removes the handler. The next switch to level 1 then reports nothing and
    // leaves the ground active.
    game.SetLODSwitchHandler(std::function<void(int32_t, int32_t)>());
    layer->UpdateViewport({0, 0, 40, 40}, 15);
    game.UpdateLODTransition();
    EXPECT_EQ(heard.size(), 2u) << "without a handler the switch is direct";
    EXPECT_TRUE(layer->GetLayerView()->active());
}

} // namespace
} // namespace QEL::Map
