#include "engine/assets/TextAsset.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Destroy.h"
#include "engine/scene/Node.h"
#include "map/RegisterTypes.h"
#include "map/core/Map.h"
#include "map/data/LayerData.h"
#include "map/data/MapCoreDef.h"
#include "map/data/TerramoldData.h"
#include "map/layers/DrawRegion.h"
#include "map/layers/FrameAction.h"
#include "map/layers/FrontLayerFrameActions.h"
#include "map/layers/GridModelLayer.h"
#include "map/layers/TileGridObjectLayerData.h"
#include "map/layers/TileGridObjectLayerView.h"
#include "map/layers/TileLayerDebugger.h"
#include "map/loading/StopWatchWrapper.h"
#include "map/meshes/MeshGroup.h"
#include "map/module/MapModule.h"
#include "map/resource/MapModuleResourceMgr.h"
#include "map/resource/MapResourceMgrImpl.h"
#include "map/utils/QualityControl.h"
#include "mapgen/FrontTileWriter.h"
#include "support/core/CoreTest.h"
#include "support/map/MapModuleFixture.h"

#include <gmock/gmock.h>

#include <chrono>
#include <set>

namespace QEL::Map {
namespace {

using mapgen::FrontTileSource;
using Type = TileObjectType;

constexpr const char* kFolder = "Front";

enum Template : uint16_t
{
    Rock,
    Tower,
    Reef,
    Palm,
};

PrefabInitInfo1 MakeTemplate(const char* path, float half, int32_t group = -1)
{
    return {path,        -half,
            -half,       2 * half,
            2 * half,    Quaternion::Identity,
            {1, 1, 1},   0,
            kAnyQuality, DecorationObjectHidingFilterMask::None,
            group,       -1};
}

/// A layer of 4 × 4 tiles of 100 m. Every tile holds a rock, a tower and a palm at level 0 and a lone tower at
/// level 1, but for the top row: a reef larger than the grid cull follows at (3, 3), nothing at (2, 3).
FrontTileSource Tiles()
{
    FrontTileSource source;
    source.templates = {MakeTemplate("rock", 5), MakeTemplate("tower", 10), MakeTemplate("reef", 60),
                        MakeTemplate("palm", 2)};
    source.objects = {{50, 50, Rock, Type::StaticObject},
                      {20, 20, Tower, Type::BigObject},
                      {50, 50, Reef, Type::StaticObject},
                      {80, 80, Palm, Type::NoneScaleDecorationObject},
                      {20, 20, Tower, Type::BigObject}};
    source.records = {{0, {{0, 1, 3}, {4}}}, {1, {{2}}}};
    for (int32_t tile = 0; tile < 16; ++tile) {
        source.grid.push_back({tile == 15 ? 1 : tile == 14 ? -1 : 0, false});
    }
    source.maxObjectCountInLOD0 = 64;
    source.maxObjectCountInOneTile = 4;
    return source;
}

class FrontLayer : public test::CoreTest
{
public:
    FrontLayer()
    {
        RegisterTypes();
        TileGridObjectLayerData::ResetActionTimeStamp();
        MapModuleResourceMgr::SetResourceManagerImpl(std::make_shared<MapResourceMgrImpl>());
        const Ptr<config::TerramoldData> data = New<config::TerramoldData>();
        data->setting->dataFolder = kFolder;
        data->map->width = 400;
        data->map->height = 400;
        TheMap->Load(data, nullptr, Vector3::Zero, Rect(), "", 1);
        for (const char* path : {"rock", "tower", "reef", "palm"}) {
            Resources->Add(path, New<Node>(path));
        }
    }

    void TearDown() override
    {
        TheMap->Unload();
        StopWatchWrapper::testClock = nullptr;
        MapModule::settings() = {};
        MapModuleResourceMgr::SetResourceManagerImpl(nullptr);
        CoreTest::TearDown();
    }

    static std::string Path() { return MapCoreDef::GetOptimizedFrontTileDataV2Path(kFolder, ""); }

    void Ship(const Bytes& bytes, const std::string& path = Path())
    {
        const Ptr<TextAsset> asset = New<TextAsset>();
        asset->Text.assign(bytes.begin(), bytes.end());
        Resources->Add(path, asset);
    }

    /// The layer of the record; with two levels, the second from zoom 10.
    Ptr<GridModelLayer> Load(float yRotation = 0)
    {
        const Ptr<config::GridModelLayerData> record = New<config::GridModelLayerData>();
        record->SetID(3);
        record->name = "LayerFront";
        record->xTileCount = 4;
        record->zTileCount = 4;
        record->tileWidth = 100;
        record->tileHeight = 100;
        record->yRotation = yRotation;
        record->config = New<config::MapLayerLODConfig>();
        record->config->lodConfigs.resize(2);
        record->config->lodConfigs[1].changeZoom = 10;
        const Ptr<MapLayerBase> layer = TypeRegistry::Create<MapLayerBase>("GridModelLayer");
        EXPECT_TRUE(layer);
        layer->SetMap(TheMap);
        layer->Load(record, nullptr, false);
        return layer.As<GridModelLayer>();
    }

    TileGridObjectLayerData& Data(const Ptr<GridModelLayer>& layer) { return *layer->layerData(); }
    TileGridObjectLayerView& View(const Ptr<GridModelLayer>& layer) { return *layer->layerView(); }

    /// Moves the map's view (the extended one) and tells the layer.
    void Look(const Ptr<GridModelLayer>& layer, const Rect& view, float zoom = 0)
    {
        TheMap->viewport = view;
        TheMap->originalViewport = view;
        layer->UpdateViewport(view, zoom);
    }

    /// Frames until the front tile queue is done; how many it took.
    int Settle(const Ptr<GridModelLayer>& layer)
    {
        FrameActionQueue& queue = TheMap->frameActionManager().queue(Data(layer).actionQueueIndex());
        int frames = 0;
        while (!queue.empty() && frames < 10000) {
            TheMap->LateUpdate();
            ++frames;
        }
        TheMap->LateUpdate();
        return frames;
    }

    std::set<int32_t> LiveIDs(const Ptr<GridModelLayer>& layer)
    {
        std::set<int32_t> ids;
        for (const auto& [id, object] : Data(layer).activeTileChildren()) {
            ids.insert(id);
        }
        return ids;
    }

    Ptr<Map> TheMap = New<Map>("front", nullptr);
};

int32_t IDOf(int32_t lod, int32_t tile, int32_t local)
{
    return local + tile * 4 + 64 * lod + TileGridObjectLayerData::kObjectIDBase;
}

TEST_F(FrontLayer, TheViewsTilesAreMadeOneStepAtATimeAndNothingIsMadeTwice)
{
    Ship(mapgen::WriteFrontTiles(Tiles()));
    const Ptr<GridModelLayer> layer = Load();
    ASSERT_TRUE(Data(layer).inited());
    EXPECT_EQ(TheMap->GetTypedLayer("GridModelLayer"), Ptr<MapLayerBase>(layer));
    EXPECT_EQ(layer->name(), "LayerFront");

    // One step a frame: the view's action, then each of tiles (0, 0) and (1, 0) and their objects in turn.
    Look(layer, {10, 10, 180, 80});
    std::vector<size_t> counts;
    for (int frame = 0; frame < 12; ++frame) {
        TheMap->LateUpdate();
        counts.push_back(Data(layer).activeTileChildren().size());
    }
    EXPECT_THAT(counts, testing::ElementsAre(0, 0, 1, 2, 3, 3, 4, 5, 6, 6, 6, 6));
    EXPECT_EQ(LiveIDs(layer), (std::set<int32_t>{IDOf(0, 0, 0), IDOf(0, 0, 1), IDOf(0, 0, 2), IDOf(0, 1, 0),
                                                 IDOf(0, 1, 1), IDOf(0, 1, 2)}));
    // Each is in the map's registry; rocks and towers are scene objects under the layer, the palms too without a
    // mesh group configuration.
    const Ptr<TileObjectData> rock = Data(layer).GetTileObject(IDOf(0, 1, 0));
    ASSERT_TRUE(rock);
    EXPECT_EQ(TheMap->FindObject(rock->id()), Ptr<BaseObject>(rock));
    EXPECT_EQ(rock->GetPosition(), Vector3(150, 0, 50));
    EXPECT_EQ(rock->GetWorldBounds(), Rect(145, 45, 10, 10));
    EXPECT_TRUE(rock->IsObjActive());
    EXPECT_TRUE(rock->useCullManager());
    EXPECT_EQ(View(layer).gameObjectCount(), 6u);
    EXPECT_EQ(View(layer).GetGameObject(rock->id())->Parent(), View(layer).root());

    // The same view and zoom again queue nothing.
    Look(layer, {10, 10, 180, 80});
    EXPECT_TRUE(TheMap->frameActionManager().queue(Data(layer).actionQueueIndex()).empty());

    // Across the map and back: what went is released, what comes is made, and the count of objects and scene objects
    // stops growing.
    size_t most = 0;
    for (int round = 0; round < 3; ++round) {
        for (const float x : {10.0f, 110.0f, 210.0f, 110.0f}) {
            Look(layer, {x, 10, 150, 150});
            Settle(layer);
            most = std::max(most, Data(layer).activeTileChildren().size());
        }
    }
    EXPECT_EQ(most, 12u) << "the tiles that leave go before those that come";
    Look(layer, {10, 10, 150, 150});
    Settle(layer);
    const int nodes = View(layer).root()->ChildCount();
    Look(layer, {210, 10, 150, 150});
    Settle(layer);
    Look(layer, {10, 10, 150, 150});
    Settle(layer);
    EXPECT_EQ(View(layer).root()->ChildCount(), nodes);
    EXPECT_EQ(Data(layer).activeTileChildren().size(), 12u);
    // Three of the palms lie beyond the view: live, but not shown.
    EXPECT_EQ(View(layer).gameObjectCount(), 9u);
    EXPECT_EQ(nodes, 9);
}

TEST_F(FrontLayer, ANewLevelSwapsTheBigObjectsInItsFrameAndTheRestFollow)
{
    Ship(mapgen::WriteFrontTiles(Tiles()));
    const Ptr<GridModelLayer> layer = Load();
    std::vector<std::string> levels;
    TheMap->MapLayerLODChangeEvent.Add(
        [&](const std::string& name, int lod) { levels.push_back(Format("{0} {1}", name, lod)); });
    Look(layer, {10, 10, 150, 50});
    Settle(layer);
    ASSERT_EQ(Data(layer).activeTileChildren().size(), 6u);

    // The step of the view's action switches the towers of both tiles at once.
    Look(layer, {10, 10, 150, 50}, 12);
    TheMap->LateUpdate();
    EXPECT_EQ(layer->GetCurrentLOD(), 1);
    EXPECT_THAT(levels, testing::ElementsAre("LayerFront 1"));
    EXPECT_EQ(LiveIDs(layer), (std::set<int32_t>{IDOf(0, 0, 0), IDOf(0, 0, 2), IDOf(0, 1, 0), IDOf(0, 1, 2),
                                                 IDOf(1, 0, 0), IDOf(1, 1, 0)}));
    // The rocks and palms of level 0 go over the next steps; nothing of level 0 is left at the end.
    Settle(layer);
    EXPECT_EQ(LiveIDs(layer), (std::set<int32_t>{IDOf(1, 0, 0), IDOf(1, 1, 0)}));
    EXPECT_EQ(View(layer).gameObjectCount(), 2u);

    // A tile without a level 1 shows nothing there.
    Look(layer, {310, 310, 50, 50}, 12);
    Settle(layer);
    EXPECT_TRUE(Data(layer).activeTileChildren().empty());
}

TEST_F(FrontLayer, IdsAreComputedFromTheMaximaOrDrawnOncePerTileWithoutThem)
{
    Ship(mapgen::WriteFrontTiles(Tiles()));
    const Ptr<GridModelLayer> withMaxima = Load();
    const IOptimizedTileData& tile = *Data(withMaxima).GetBigTileData(1, 0);
    // Local index + tile × the most objects of a tile + level × the most objects of level 0 + ten million.
    EXPECT_EQ(Data(withMaxima).GetObjectID(1, tile, 3, 1), 1 + 3 * 4 + 64 + 10000000);
    EXPECT_EQ(Data(withMaxima).GetObjectID(-1, tile, 3, 1), Data(withMaxima).GetObjectID(0, tile, 3, 1));
    EXPECT_FALSE(Data(withMaxima).GetBigTileData(2, 3)) << "an empty tile";
    EXPECT_FALSE(Data(withMaxima).GetBigTileData(4, 0));
    EXPECT_FALSE(Data(withMaxima).GetBigTileData(0, -1));
    withMaxima->Unload();

    FrontTileSource source = Tiles();
    source.maxObjectCountInLOD0 = 0;
    source.maxObjectCountInOneTile = 0;
    Ship(mapgen::WriteFrontTiles(source));
    const Ptr<GridModelLayer> layer = Load();
    const IOptimizedTileData& drawn = *Data(layer).GetBigTileData(0, 0);
    // The first request names every object of the tile, level by level.
    const int32_t first = Data(layer).GetObjectID(1, drawn, 0, 0);
    EXPECT_EQ(Data(layer).GetObjectID(0, drawn, 0, 0), first + 3);
    EXPECT_EQ(Data(layer).GetObjectID(0, drawn, 0, 2), first + 1);
    EXPECT_EQ(Data(layer).GetObjectID(1, drawn, 0, 0), first);
    EXPECT_EQ(Data(layer).GetObjectID(1, drawn, 0, 1), 0);
    EXPECT_EQ(Data(layer).GetObjectID(2, drawn, 0, 0), 0);
    EXPECT_NE(Data(layer).GetObjectID(0, drawn, 1, 0), Data(layer).GetObjectID(0, drawn, 0, 0));

    // The objects keep their ids each time their tile comes back.
    Look(layer, {10, 10, 50, 50});
    Settle(layer);
    const std::set<int32_t> shown = LiveIDs(layer);
    EXPECT_TRUE(shown.contains(first + 3));
    Look(layer, {310, 10, 50, 50});
    Settle(layer);
    Look(layer, {10, 10, 50, 50});
    Settle(layer);
    EXPECT_EQ(LiveIDs(layer), shown);
}

TEST_F(FrontLayer, BothFormsOfTheFileReadWhatTheirVersionsHold)
{
    struct Case
    {
        const char* name;
        bool newForm;
        int32_t version;
        int32_t group;
        int32_t shadow;
        int16_t quality;
        bool flagged;
        int32_t maximum;
    };
    for (const Case& c :
         {Case{"newest", true, 5, 2, 3, 7, true, 4}, Case{"no shadow group", true, 4, 2, -1, 7, true, 4},
          Case{"no groups", true, 3, -1, -1, 7, true, 4},
          Case{"older, first version", false, 1, -1, -1, kAnyQuality, false, 0},
          Case{"older, newest", false, 4, -1, -1, 7, true, 4}}) {
        FrontTileSource source = Tiles();
        source.version = c.version;
        source.templates[Palm].meshGroupIndex = 2;
        source.templates[Palm].shadowGroupIndex = 3;
        source.templates[Palm].maxVisibleQuality = 7;
        source.grid[5].dontUpdateBigObjects = true;
        source.grid[14].dontUpdateBigObjects = true;
        source.masks = {{Palm, 1 << 4}};
        const Bytes file = c.newForm ? mapgen::WriteFrontTiles(source) : mapgen::WriteOldFrontTiles(source);
        ByteReader reader{ByteSpan(file)};
        const FrontTileContents contents = ReadFrontTileFile(reader, c.newForm, 4, 4);
        EXPECT_TRUE(reader.AtEnd()) << c.name;
        ASSERT_EQ(contents.prefabInfos.size(), 4u) << c.name;
        const PrefabInitInfo1& palm = contents.prefabInfos[Palm];
        EXPECT_EQ(palm.prefabPath, "palm") << c.name;
        EXPECT_EQ(palm.boundsMinX, -2) << c.name;
        EXPECT_EQ(palm.boundsWidth, 4) << c.name;
        EXPECT_EQ(palm.meshGroupIndex, c.group) << c.name;
        EXPECT_EQ(palm.shadowGroupIndex, c.shadow) << c.name;
        EXPECT_EQ(palm.maxVisibleQuality, c.quality) << c.name;
        EXPECT_EQ(contents.dontUpdateTileBigObjectCulling.at(5), c.flagged) << c.name;
        EXPECT_EQ(contents.dontUpdateTileBigObjectCulling.at(14), c.flagged) << "an empty tile's flag is read too";
        EXPECT_EQ(contents.maxObjectCountInOneTile, c.maximum) << c.name;
        const auto tiles = c.newForm ? contents.bigTilesV2.size() : contents.bigTilesV1.size();
        EXPECT_EQ(tiles, 16u) << c.name;
        EXPECT_EQ(contents.records.size(), 2u) << c.name;
        if (c.newForm) {
            EXPECT_FALSE(contents.bigTilesV2[14]);
            EXPECT_EQ(contents.bigTilesV2[0], contents.bigTilesV2[1]) << "tiles share a record";
            EXPECT_EQ(contents.allObjectsX.size(), 5u);
            EXPECT_EQ(contents.prefabInfoIndexToObjectTypeMask.size(), c.version >= 2 ? 1u : 0u);
        } else {
            ASSERT_TRUE(contents.bigTilesV1[15]);
            EXPECT_EQ(contents.bigTilesV1[15]->objectsOfEachLOD.at(0).childPrefabs.at(0).prefabInfoIndex, Reef);
        }
    }
}

TEST_F(FrontLayer, ADamagedOrMissingFileLeavesTheLayerEmpty)
{
    const auto damaged = [](auto change) {
        FrontTileSource source = Tiles();
        change(source);
        return mapgen::WriteFrontTiles(source);
    };
    Bytes truncated = mapgen::WriteFrontTiles(Tiles());
    truncated.resize(truncated.size() - 3);
    Bytes negative = mapgen::WriteFrontTiles(Tiles());
    // The template count, right after the version.
    negative[4] = 0xff;
    negative[5] = 0xff;
    negative[6] = 0xff;
    negative[7] = 0xff;
    const std::vector<std::pair<const char*, Bytes>> files = {
        {"ends early", truncated},
        {"a negative count", negative},
        {"a record past the records", damaged([](FrontTileSource& s) { s.grid[3].record = 2; })},
        {"an object past the objects", damaged([](FrontTileSource& s) { s.records[1].lods[0] = {5}; })},
        {"a template past the templates", damaged([](FrontTileSource& s) { s.objects[2].prefab = 4; })},
    };
    for (const auto& [name, bytes] : files) {
        test::ExpectError("do not read");
        Ship(bytes);
        const Ptr<GridModelLayer> layer = Load();
        EXPECT_FALSE(Data(layer).inited()) << name;
        Look(layer, {10, 10, 300, 300});
        Settle(layer);
        EXPECT_TRUE(Data(layer).activeTileChildren().empty()) << name;
        EXPECT_EQ(View(layer).gameObjectCount(), 0u) << name;
        layer->Unload();
    }

    Resources->Add(Path(), nullptr);
    test::ExpectError("Stream is null!");
    const Ptr<GridModelLayer> missing = Load();
    EXPECT_FALSE(Data(missing).inited());
    EXPECT_EQ(test::CountErrors("Stream is null!"), 1);
}

TEST_F(FrontLayer, AGroupThatTheConfigurationLacksIsLoggedOnceAndDrawsNothing)
{
    FrontTileSource source = Tiles();
    source.templates[Palm].meshGroupIndex = 1;
    source.templates[Tower].meshGroupIndex = 0;
    Ship(mapgen::WriteFrontTiles(source));

    // Without the map's configuration asset, both groups are missing: once each.
    {
        test::ExpectError("mesh group 1 is not in its configuration");
        test::ExpectError("mesh group 0 is not in its configuration");
        const Ptr<GridModelLayer> layer = Load();
        Look(layer, {10, 10, 150, 150});
        Settle(layer);
        EXPECT_EQ(Data(layer).activeTileChildren().size(), 12u);
        EXPECT_EQ(View(layer).gameObjectCount(), 4u) << "only the rocks";
        EXPECT_EQ(View(layer).instanceCount(), 0u);
        Look(layer, {310, 10, 50, 50});
        Settle(layer);
        EXPECT_EQ(test::CountErrors("mesh group 1"), 1);
        EXPECT_EQ(test::CountErrors("mesh group 0"), 1);
        layer->Unload();
    }

    // With one group only, the towers are instances and the palms, past its end, still nothing.
    const Ptr<MeshGroupConfigData> groups = New<MeshGroupConfigData>();
    groups->groups.push_back({New<Mesh>(), New<Material>(), 0, false, true});
    Resources->Add(std::string(kFolder) + "/front_layer_mesh_group.asset", groups);
    test::ExpectError("mesh group 1 is not in its configuration");
    const Ptr<GridModelLayer> layer = Load();
    Look(layer, {10, 10, 150, 150});
    Settle(layer);
    EXPECT_EQ(View(layer).instanceCount(), 4u);
    EXPECT_EQ(View(layer).meshGroupCount(), 1u);
    EXPECT_EQ(View(layer).gameObjectCount(), 4u);
    Look(layer, {310, 10, 50, 50});
    Settle(layer);
    EXPECT_EQ(View(layer).instanceCount(), 1u) << "the towers that left gave their instances back";
}

TEST_F(FrontLayer, AnObjectShownByTheWiderViewIsHiddenWhenTheViewLeavesIt)
{
    // A rock at the left edge of each tile, its footprint reaching 3 m into the tile before.
    FrontTileSource source = Tiles();
    source.objects.push_back({2, 50, Rock, Type::StaticObject});
    source.records[0].lods[0].push_back(5);
    Ship(mapgen::WriteFrontTiles(source));
    const Ptr<GridModelLayer> layer = Load();
    Look(layer, {10, 10, 89.5f, 80});
    Settle(layer);
    for (int frame = 0; frame < 10; ++frame) {
        TheMap->LateUpdate();
    }

    // A metre wider, and tile (1, 0) comes in with its edge rock in the extended view. The map's plain view misses
    // the rock, and the view moved too little for the cull to look again.
    TheMap->viewport = {10, 10, 90.5f, 80};
    TheMap->originalViewport = {40, 20, 40, 40};
    layer->UpdateViewport(TheMap->viewport, 0);
    Settle(layer);
    const Ptr<TileObjectData> rock = Data(layer).GetTileObject(IDOf(0, 1, 3));
    ASSERT_TRUE(rock);
    EXPECT_TRUE(rock->IsObjActive());
    EXPECT_TRUE(rock->useCullManager());
    ASSERT_TRUE(View(layer).GetGameObject(rock->id()));

    // When the view leaves it, the cull says so and the rock is hidden.
    TheMap->viewport = {300, 300, 10, 10};
    for (int frame = 0; frame < 10; ++frame) {
        TheMap->LateUpdate();
    }
    EXPECT_FALSE(rock->IsObjActive());
    EXPECT_FALSE(View(layer).GetGameObject(rock->id()));
}

TEST_F(FrontLayer, AFrameRunsOnlyAsManyStepsAsItsBudgetAllows)
{
    // Every look at the clock costs a millisecond: a budget of 2.5 ms holds three steps.
    test::StepTheBudgetsClock();
    TheMap->frameActionManager().SetOneFrameMaxExecuteTime(0.0025);
    Ship(mapgen::WriteFrontTiles(Tiles()));
    const Ptr<GridModelLayer> layer = Load();
    Look(layer, {10, 10, 150, 150});
    std::vector<size_t> counts;
    int frames = 0;
    FrameActionQueue& queue = TheMap->frameActionManager().queue(Data(layer).actionQueueIndex());
    while (!queue.empty() && frames < 100) {
        TheMap->LateUpdate();
        ++frames;
        EXPECT_LE(TheMap->frameActionManager().executedActionCount(), 3);
        counts.push_back(Data(layer).activeTileChildren().size());
    }
    // The view, four tiles and twelve objects: 17 steps over 6 frames.
    EXPECT_EQ(frames, 6);
    EXPECT_EQ(counts.back(), 12u);
    for (size_t i = 1; i < counts.size(); ++i) {
        EXPECT_LE(counts[i] - counts[i - 1], 3u);
    }
}

TEST_F(FrontLayer, TheViewsQueueMakesOneSceneObjectAFrameAndAShowThenAHideMakeNone)
{
    Ship(mapgen::WriteFrontTiles(Tiles()));
    const Ptr<GridModelLayer> layer = Load();
    Look(layer, {10, 10, 80, 80});
    Settle(layer);
    const Ptr<TileObjectData> rock = Data(layer).GetTileObject(IDOf(0, 0, 0));
    const Ptr<TileObjectData> palm = Data(layer).GetTileObject(IDOf(0, 0, 2));
    ASSERT_TRUE(rock && palm);
    // The queue's clock stands still: its budget of 5 ms is never spent here, however slow the machine.
    StopWatchWrapper::testClock = [] { return std::chrono::steady_clock::duration{}; };
    const Ptr<TileGridObjectLayerView> view = New<TileGridObjectLayerView>(layer->layerData(), true, true);

    view->ShowObject(*rock);
    view->HideObject(*rock);
    EXPECT_EQ(view->queue()->pendingCount(), 0u);
    view->Update();
    EXPECT_FALSE(view->GetGameObject(rock->id())) << "a show and a hide before the queue ran make nothing";

    // Shown twice and hidden once: one scene object, and the object leaves the queue with that frame.
    view->ShowObject(*rock);
    view->ShowObject(*rock);
    view->HideObject(*rock);
    view->ShowObject(*palm);
    EXPECT_EQ(view->queue()->pendingCount(), 2u);
    view->Update();
    EXPECT_TRUE(view->GetGameObject(rock->id()));
    EXPECT_TRUE(view->GetGameObject(palm->id()));
    EXPECT_EQ(view->queue()->pendingCount(), 0u);
    view->HideObject(*rock);
    view->HideObject(*palm);
    view->Update();
    EXPECT_EQ(view->gameObjectCount(), 0u);
    view->OnDestroy();
}

TEST_F(FrontLayer, AnObjectOfATurnedLayerStandsWhereTheTurnTakesIt)
{
    Ship(mapgen::WriteFrontTiles(Tiles()));
    const Ptr<GridModelLayer> layer = Load(90);
    // The whole layer, whichever way it is turned.
    Look(layer, {-100, -100, 600, 600});
    Settle(layer);
    const Ptr<TileObjectData> rock = Data(layer).GetTileObject(IDOf(0, 0, 0));
    ASSERT_TRUE(rock);
    const Ref<Node> node = View(layer).GetGameObject(rock->id());
    ASSERT_TRUE(node);
    // A quarter turn about the layer's centre (200, 200) takes (50, 50) to (50, 350).
    const Vector3 at = node->Position();
    EXPECT_NEAR(at.x, 50, 1e-3);
    EXPECT_NEAR(at.z, 350, 1e-3);
    EXPECT_EQ(rock->GetPosition(), Vector3(50, 0, 50)) << "the data keeps the layer's own space";
    const Vector3 forward = node->Rotation() * Vector3::Forward;
    EXPECT_NEAR(std::abs(forward.x), 1, 1e-4) << "the layer's turn comes before the object's own";
}

TEST_F(FrontLayer, TheDebuggerLabelsEveryTileInRowOrder)
{
    Ship(mapgen::WriteFrontTiles(Tiles()));
    const Ptr<GridModelLayer> layer = Load();
    const Ref<TileLayerDebugger> debugger = Node::Create("debugger")->AddComponent<TileLayerDebugger>();
    debugger->Create(layer->GetLayerData());
    debugger->Create(layer->GetLayerData());
    ASSERT_EQ(debugger->labels().size(), 16u);
    EXPECT_EQ(debugger->labels()[1]->Name, "1, (1,0)");
    EXPECT_EQ(debugger->labels()[4]->Name, "4, (0,1)");
    EXPECT_EQ(debugger->labels()[5]->LocalPosition(), Vector3(150, 20, 150));
    EXPECT_EQ(debugger->labels()[5]->Parent(), debugger->GetNode());
    // Each tile is outlined, green for an even index and purple for an odd one, around the tile in the world.
    const Ref<DrawRegion> even = debugger->labels()[4]->GetComponent<DrawRegion>();
    const Ref<DrawRegion> odd = debugger->labels()[5]->GetComponent<DrawRegion>();
    ASSERT_TRUE(even && odd);
    EXPECT_EQ(even->color(), Color(34 / 255.0f, 177 / 255.0f, 76 / 255.0f, 1));
    EXPECT_EQ(odd->color(), Color(163 / 255.0f, 73 / 255.0f, 164 / 255.0f, 1));
    EXPECT_EQ(odd->center(), Vector3(150, 0, 150));
    EXPECT_EQ(odd->size(), Vector3(100, 10, 100));
    const base::Bounds box = odd->line()->LocalBounds();
    EXPECT_NEAR(box.Min().x, 100, 1);
    EXPECT_NEAR(box.Max().x, 200, 1);
    EXPECT_NEAR(box.Max().y, 5, 1);
    const Ref<Node> label = debugger->labels()[0];
    Destroy(debugger->GetNode());
    Step();
    EXPECT_FALSE(label);
}

TEST_F(FrontLayer, ANewerViewReplacesTheWaitingOneAndStartsFromTheLastApplied)
{
    Ship(mapgen::WriteFrontTiles(Tiles()));
    const Ptr<GridModelLayer> layer = Load();
    TileGridObjectLayerData& data = Data(layer);
    FrameActionQueue& queue = TheMap->frameActionManager().queue(data.actionQueueIndex());

    // Two views before the queue runs: one action waits, from the first state to the newest view.
    Look(layer, {10, 10, 50, 50});
    Look(layer, {110, 10, 50, 50});
    EXPECT_EQ(queue.size(), 1u);
    EXPECT_EQ(TileGridObjectLayerData::actionTimeStamp(), 2);
    EXPECT_TRUE(queue.Contains(FrameActionUpdateFrontLayerViewport::MakeActionKey(3, 2)));
    Settle(layer);
    EXPECT_EQ(LiveIDs(layer), (std::set<int32_t>{IDOf(0, 1, 0), IDOf(0, 1, 1), IDOf(0, 1, 2)}));
    EXPECT_EQ(data.lastViewport(), Rect(110, 10, 50, 50));

    // A move inside the same tiles makes and releases nothing, but the view is kept; no move at all queues nothing.
    Look(layer, {120, 20, 50, 50});
    Settle(layer);
    EXPECT_EQ(data.lastViewport(), Rect(120, 20, 50, 50));
    EXPECT_EQ(data.activeTileChildren().size(), 3u);
    Look(layer, {120, 20, 50, 50});
    EXPECT_TRUE(queue.empty());
    EXPECT_EQ(TileGridObjectLayerData::actionTimeStamp(), 4);

    // The time stamp stops at 10000: later updates share one key, and the newest is the one found by it.
    for (int i = 0; i < 10010; ++i) {
        Look(layer, {120, 20, 50, 50 + static_cast<float>(i % 2)});
    }
    EXPECT_EQ(TileGridObjectLayerData::actionTimeStamp(), 10000);
    EXPECT_EQ(queue.size(), 1u);

    // Keys: a tile shown at two levels has two, a hidden one carries the old level, and the families never meet.
    EXPECT_NE(FrameActionSetFrontTileVisibility::MakeActionKey(5, 0, FrameActionType::ShowFrontTile),
              FrameActionSetFrontTileVisibility::MakeActionKey(5, 1, FrameActionType::ShowFrontTile));
    EXPECT_EQ(FrameActionSetFrontTileVisibility::MakeActionKey(5, 1, FrameActionType::HideFrontTile),
              (int64_t(5) << 32) | (1 << 16) | 15);
    EXPECT_NE(FrameActionAddTileObject::MakeActionKey(7), FrameActionRemoveTileObject::MakeActionKey(7));

    // A layer that goes before its map takes its work out of the queues that other layers share.
    FrameActionQueue& updates = TheMap->frameActionManager().queue(data.updateActionQueueIndex());
    EXPECT_TRUE(updates.Contains(FrameActionUpdateTileObjectCull::MakeActionKey(3)));
    EXPECT_TRUE(updates.Contains(FrameActionUpdateTileObjects::MakeActionKey(1, 0)));
    layer->Unload();
    EXPECT_TRUE(queue.empty());
    EXPECT_TRUE(updates.empty());
}

/// The quality that the tests' game draws at.
class Quality final : public IQualityControl
{
public:
    int32_t GetCurrentQuality() override { return 5; }
};

TEST_F(FrontLayer, EachKindOfObjectIsMadeAndFollowedByItsOwnRule)
{
    FrontTileSource source;
    PrefabInitInfo1 reef = MakeTemplate("reef", 0);
    // 105 m wide, too large for the grid cull, ending 5 m before the layer's edge.
    reef.boundsMinX = -160;
    reef.boundsMinZ = -10;
    reef.boundsWidth = reef.boundsHeight = 105;
    PrefabInitInfo1 palm = MakeTemplate("palm", 5);
    palm.scale = {2, 3, 4};
    PrefabInitInfo1 rare = MakeTemplate("rock", 5);
    rare.maxVisibleQuality = 2;
    source.templates = {reef, MakeTemplate("rock", 5), palm, rare};
    source.objects = {{50, 50, 0, Type::StaticObject},
                      {90, 90, 1, Type::AlwaysVisible},
                      {20, 20, 2, Type::ScaleDecorationObject},
                      {30, 30, 3, Type::StaticObject}};
    source.records = {{0, {{0, 1, 2, 3}}}};
    source.grid.assign(16, {-1, false});
    source.grid[0].record = 0;
    source.maxObjectCountInOneTile = 4;
    source.maxObjectCountInLOD0 = 64;
    Ship(mapgen::WriteFrontTiles(source));
    QualityControl::SetImpl(std::make_shared<Quality>());
    const Ptr<GridModelLayer> layer = Load();

    // A view whose left edge, 5 m before the layer, touches the reef; it still counts as tile 0.
    Look(layer, {-5, 50, 50, 50});
    Settle(layer);
    ASSERT_TRUE(Data(layer).GetTileObject(IDOf(0, 0, 0)));
    EXPECT_TRUE(Data(layer).GetTileObject(IDOf(0, 0, 0))->IsObjActive()) << "at its creation a shared edge counts";
    for (int frame = 0; frame < 5; ++frame) {
        TheMap->LateUpdate();
    }
    const Ptr<TileObjectData> large = Data(layer).GetTileObject(IDOf(0, 0, 0));
    const Ptr<TileObjectData> always = Data(layer).GetTileObject(IDOf(0, 0, 1));
    const Ptr<TileObjectData> scaled = Data(layer).GetTileObject(IDOf(0, 0, 2));
    ASSERT_TRUE(large && always && scaled);
    EXPECT_FALSE(Data(layer).GetTileObject(IDOf(0, 0, 3))) << "finer than the game's quality";
    QualityControl::SetImpl(nullptr);

    // The reef's own re-test does not count a shared edge: the step after its creation hides it.
    EXPECT_FALSE(large->useCullManager());
    EXPECT_FALSE(large->IsObjActive());
    // The always-visible rock is shown though the view misses it, and nobody hides it.
    EXPECT_TRUE(always->IsObjActive());
    EXPECT_FALSE(always->useCullManager());
    // The palm keeps its template's scale and is followed by the cull.
    EXPECT_TRUE(scaled->useCullManager());
    EXPECT_FALSE(scaled->IsObjActive());
    EXPECT_EQ(scaled->GetScale(), Vector3(2, 3, 4));
    EXPECT_EQ(scaled->baseScale(), 2);
    EXPECT_TRUE(Data(layer).hasScaleObject());

    // The map's view moves over the palm: the cull shows it at its base scale on every axis.
    TheMap->viewport = {-20, 0, 80, 60};
    for (int frame = 0; frame < 10; ++frame) {
        TheMap->LateUpdate();
    }
    EXPECT_TRUE(scaled->IsObjActive());
    EXPECT_EQ(scaled->GetScale(), Vector3(2, 2, 2));
    EXPECT_EQ(View(layer).GetGameObject(scaled->id())->LocalScale(), Vector3(2, 2, 2));
    EXPECT_TRUE(always->IsObjActive());
    EXPECT_TRUE(large->IsObjActive()) << "the reef overlaps this view";
}

} // namespace
} // namespace QEL::Map
