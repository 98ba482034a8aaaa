#include "base/object/Object.h"
#include "base/text/FormatError.h"
#include "engine/assets/TextAsset.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Node.h"
#include "map/RegisterTypes.h"
#include "map/core/Map.h"
#include "map/data/LayerData.h"
#include "map/data/MapCoreDef.h"
#include "map/data/TerramoldData.h"
#include "map/layers/DecorationFrameActions.h"
#include "map/layers/DecorationObjectModifiers.h"
#include "map/layers/FrameAction.h"
#include "map/layers/GridModelLayer2.h"
#include "map/layers/RuntimeDecorationBorderLayer.h"
#include "map/layers/TileGridObjectLayerData2.h"
#include "map/layers/TileGridObjectLayerView2.h"
#include "map/loading/LoadingTaskManager.h"
#include "map/loading/StopWatchWrapper.h"
#include "map/lod/KeepScaleConfig.h"
#include "map/lod/KeepScaleUpdater.h"
#include "map/module/MapModule.h"
#include "map/objects/MapObjectManager.h"
#include "map/resource/MapModuleResourceMgr.h"
#include "map/resource/MapResourceMgrImpl.h"
#include "mapgen/DecorationFileWriter.h"
#include "support/base/BlockUntil.h"
#include "support/base/ExpectedErrors.h"
#include "support/core/CoreTest.h"

#include <gmock/gmock.h>

#include <chrono>
#include <functional>
#include <thread>

namespace QEL::Map {
namespace {

using mapgen::DecorationFileWriter::BigTiles;
using mapgen::DecorationFileWriter::BorderBigTiles;
using mapgen::DecorationFileWriter::Header;
using mapgen::DecorationFileWriter::RemovableObjects;
using testing::ElementsAre;

constexpr const char* kFolder = "Deco";
constexpr int32_t kTiles = 10;
constexpr float kTile = 100;
constexpr int32_t kFlagView = 9000;
constexpr int32_t kArea = 1;
const Vector3 kFlagAt(560, 0, 560);

enum Template : int32_t
{
    Rock,
    Isle,
    Flag,
};

/// A sea of 10 × 10 tiles of 100 m. At the fine level every tile holds two small rocks, at the coarse level one
/// island 120 m across, which switches at once. Tile (5, 5) also holds a special area's flag at both levels.
struct DecorationFiles
{
    DecorationBigTileFile tiles;
    DecorationLayerHeader header;
    std::vector<RemovableObjectRecord> removable;

    int32_t AddObject(float x, float z, int32_t viewID, Template prefab, TileObjectType type)
    {
        tiles.objectX.push_back(x);
        tiles.objectZ.push_back(z);
        tiles.objectViewID.push_back(viewID);
        tiles.objectPrefabInitInfoIndex.push_back(prefab);
        tiles.objectType.push_back(type);
        return static_cast<int32_t>(tiles.objectX.size()) - 1;
    }
};

PrefabInitInfo2 MakeTemplate(std::vector<std::string> paths, float size, int32_t meshGroup = -1)
{
    return {std::move(paths),
            -size / 2,
            -size / 2,
            size,
            size,
            Quaternion::Identity,
            Vector3::One,
            0,
            true,
            DecorationObjectHidingFilterMask::None,
            meshGroup,
            -1};
}

DecorationFiles MakeFiles()
{
    DecorationFiles files;
    files.header.major = 1;
    files.header.minor = 7;
    files.header.templates = {MakeTemplate({"Deco/rock.prefab"}, 4), MakeTemplate({"Deco/isle.prefab"}, 120),
                              MakeTemplate({"Deco/flag.prefab"}, 10)};
    files.header.dontUpdateTileBigObjectCulling.assign(kTiles * kTiles, false);
    DecorationBigTileFile& tiles = files.tiles;
    tiles.version = 4;
    tiles.useOptimizedFormat = true;
    tiles.calculateObjectID = true;
    tiles.gridObjectCountInLOD0 = 300;
    tiles.maxObjectCountInOneGrid = 3;
    for (int32_t y = 0; y < kTiles; ++y) {
        for (int32_t x = 0; x < kTiles; ++x) {
            const int32_t tile = x + y * kTiles;
            const float left = static_cast<float>(x) * kTile;
            const float bottom = static_cast<float>(y) * kTile;
            DecorationBigTileFile::BigTile big{x, y, {{}, {}}};
            big.objectIndicesOfEachLOD[0] = {
                files.AddObject(left + 25, bottom + 25, 2 * tile + 1, Rock, TileObjectType::NoneScaleDecorationObject),
                files.AddObject(left + 75, bottom + 75, 2 * tile + 2, Rock, TileObjectType::StaticObject)};
            big.objectIndicesOfEachLOD[1] = {
                files.AddObject(left + 50, bottom + 50, 5000 + tile, Isle, TileObjectType::BigObject)};
            if (x == 5 && y == 5) {
                for (std::vector<int32_t>& level : big.objectIndicesOfEachLOD) {
                    level.push_back(
                        files.AddObject(kFlagAt.x, kFlagAt.z, kFlagView, Flag, TileObjectType::SpecialArea));
                }
            }
            tiles.bigTiles.push_back(std::move(big));
        }
    }
    tiles.specialAreas.push_back({kArea, 40, 40, SpecialAreaShape::Rectangle, kFlagAt, {kFlagView}});
    files.removable.push_back({kFlagAt, {{0, kFlagView, {{55, 2}}}, {1, kFlagView, {{55, 1}}}}});
    return files;
}

/// The budgets' clock, one millisecond further at each reading, while a test installs it.
std::chrono::steady_clock::duration SteppedClock()
{
    static std::chrono::steady_clock::duration clock{};
    clock += std::chrono::milliseconds(1);
    return clock;
}

class DecorationLayer : public test::CoreTest
{
public:
    DecorationLayer()
    {
        RegisterTypes();
        MapModuleResourceMgr::SetResourceManagerImpl(std::make_shared<MapResourceMgrImpl>());
        Resources->Add("keep_decoration_size.asset", New<KeepScaleConfig>());
        for (const char* path : {"Deco/rock.prefab", "Deco/isle.prefab"}) {
            Resources->Add(path, New<Node>(path));
        }
        // The flag wears the material of its state.
        const Ptr<Node> flag = New<Node>("flag");
        flag->AddComponent<MeshRenderer>()->SetSharedMaterials({Materials[0]});
        flag->AddComponent<ChangeObjectMaterial>()->subMeshSettings = {{{Materials[0], Materials[1], Materials[2]}}};
        Resources->Add("Deco/flag.prefab", flag);
    }

    void TearDown() override
    {
        StopWatchWrapper::testClock = nullptr;
        LoadingTaskManager::Stop();
        if (TheMap) {
            TheMap->Unload();
        }
        Map::SetCurrentMap(nullptr);
        MapModuleResourceMgr::SetResourceManagerImpl(nullptr);
        CoreTest::TearDown();
    }

    void Ship(const DecorationFiles& files)
    {
        Add(MapCoreDef::GetMapBigTileDataPath(kFolder, ""), BigTiles(files.tiles));
        Add(MapCoreDef::GetGridModelLayerHeaderFilePath(kFolder, ""), Header(files.header, true));
        Add(MapCoreDef::GetRemovableObjectsFilePath(kFolder, ""), RemovableObjects(files.removable));
    }

    void Add(const std::string& path, const Bytes& bytes)
    {
        const Ptr<TextAsset> asset = New<TextAsset>();
        asset->Text.assign(bytes.begin(), bytes.end());
        Resources->Add(path, asset);
    }

    /// The map with the layer, loaded at once; frames run one step of work each unless a test says otherwise.
    void Load(std::vector<config::DecorationObjectModifierOption> options = {{"Change Material", true},
                                                                             {"Change Shader Property", true}},
              bool async = false)
    {
        const Ptr<config::TerramoldData> data = New<config::TerramoldData>();
        data->setting->dataFolder = kFolder;
        TheMap = New<Map>("decorations", nullptr);
        TheMap->Load(data, nullptr, Vector3::Zero, Rect(), "", 1);
        Map::SetCurrentMap(TheMap);
        const Ptr<config::GridModelLayerData2> record = New<config::GridModelLayerData2>();
        record->SetID(9);
        record->name = "LayerDecoration";
        record->tileWidth = kTile;
        record->tileHeight = kTile;
        record->realLayerBounds = Rect(0, 0, kTile * kTiles, kTile * kTiles);
        record->config = New<config::MapLayerLODConfig>();
        record->config->lodConfigs.push_back({"far", 10, 0.1f});
        record->modifierOptions = std::move(options);
        Layer = New<GridModelLayer2>(TheMap);
        Layer->Load(record, nullptr, async);
        Layer->PostLoad();
        TheMap->frameActionManager().SetOneFrameMaxExecuteTime(0);
    }

    TileGridObjectLayerData2& Data() const { return *Layer->layerData(); }

    void View(const Rect& view, float zoom)
    {
        TheMap->viewport = view;
        TheMap->originalViewport = view;
        Layer->UpdateViewport(view, zoom);
    }

    /// Runs frames of work until the queues are empty; how many it took.
    int Drain()
    {
        int frames = 0;
        while (PendingWork() && frames < 100000) {
            Frame();
            ++frames;
        }
        EXPECT_FALSE(PendingWork());
        return frames;
    }

    void Frame() { TheMap->frameActionManager().Update(); }

    /// Work other than the layer's kept-alive updates.
    bool PendingWork()
    {
        FrameActionManager& actions = TheMap->frameActionManager();
        return !actions.queue(Data().actionQueueIndex()).empty();
    }

    /// The live objects of one kind, and how many of them are shown.
    std::pair<int, int> Live(TileObjectType type) const
    {
        int live = 0;
        int shown = 0;
        for (int32_t id = 1000000; id < 1000600; ++id) {
            const Ptr<TileObjectData2> object = Data().GetTileObject(id);
            if (object && object->objectType() == type) {
                ++live;
                shown += object->IsObjActive() ? 1 : 0;
            }
        }
        return {live, shown};
    }

    std::array<Ptr<Material>, 3> Materials = {New<Material>(), New<Material>(), New<Material>()};
    Ptr<Map> TheMap;
    Ptr<GridModelLayer2> Layer;
};

TEST_F(DecorationLayer, DecorationsStreamInOverSeveralFramesAndTheirCountStopsGrowingAcrossADragAndBack)
{
    Ship(MakeFiles());
    Load();
    ASSERT_TRUE(Data().inited());
    EXPECT_EQ(Data().objectCount(), 302);

    // Tiles 0 to 2 each way: nine tiles of two rocks, shown over many frames, one step of work in each.
    View(Rect(0, 0, 250, 250), 1);
    Frame();
    EXPECT_LT(Data().liveObjectCount(), 18u);
    EXPECT_GT(Drain(), 18);
    EXPECT_EQ(Data().liveObjectCount(), 18u);
    // The rocks beyond the view's edge live, hidden by the grid culling.
    EXPECT_EQ(Live(TileObjectType::NoneScaleDecorationObject), std::make_pair(9, 9));
    EXPECT_EQ(Live(TileObjectType::StaticObject), std::make_pair(9, 4));
    EXPECT_EQ(Layer->layerView()->gameObjectViewCount(), 13u);

    // Across the sea and back, twice: the second trip makes nothing that the first did not leave to reuse.
    const auto drag = [&] {
        for (float x = 0; x <= 700; x += 50) {
            View(Rect(x, x, 250, 250), 1);
            Frame();
            Frame();
        }
        for (float x = 700; x >= 0; x -= 50) {
            View(Rect(x, x, 250, 250), 1);
            Frame();
        }
        Drain();
        TheMap->objectManager().Update();
        base::FreeReleasedObjects();
    };
    drag();
    const std::int64_t afterFirst = base::LiveObjectCount();
    EXPECT_EQ(Data().liveObjectCount(), 18u);
    drag();
    EXPECT_EQ(Data().liveObjectCount(), 18u);
    EXPECT_EQ(Layer->layerView()->gameObjectViewCount(), 13u);
    EXPECT_EQ(base::LiveObjectCount(), afterFirst);

    // A move by less than a tile changes no tile.
    View(Rect(10, 10, 250, 250), 1);
    Drain();
    EXPECT_EQ(Data().liveObjectCount(), 18u);
}

TEST_F(DecorationLayer, ZoomingOutSwapsTheBigObjectsInThatFrameAndTheRestFollow)
{
    Ship(MakeFiles());
    Load();
    View(Rect(0, 0, 250, 250), 1);
    Drain();
    View(Rect(0, 0, 250, 250), 20);
    Frame();
    EXPECT_EQ(Layer->GetCurrentLOD(), 1);
    EXPECT_EQ(Live(TileObjectType::BigObject), std::make_pair(9, 9));
    EXPECT_GT(Live(TileObjectType::NoneScaleDecorationObject).first, 0);
    Drain();
    EXPECT_EQ(Live(TileObjectType::NoneScaleDecorationObject).first, 0);
    EXPECT_EQ(Live(TileObjectType::StaticObject).first, 0);
    EXPECT_EQ(Data().liveObjectCount(), 9u);

    // And back: the islands go in the frame of the change, the rocks come over the next ones.
    View(Rect(0, 0, 250, 250), 1);
    Frame();
    EXPECT_EQ(Layer->GetCurrentLOD(), 0);
    EXPECT_EQ(Live(TileObjectType::BigObject).first, 0);
    Drain();
    EXPECT_EQ(Data().liveObjectCount(), 18u);
}

TEST_F(DecorationLayer, AHiddenSpecialAreaIsGoneAtEveryLevelAndAfterScrollingAwayUntilShown)
{
    Ship(MakeFiles());
    Load();
    const Rect overFlag(500, 500, 120, 120);
    View(overFlag, 1);
    Drain();
    ASSERT_TRUE(Layer->GetSpecialAreaGameObject(kArea));

    Layer->HideSpecialAreaObject(kArea);
    EXPECT_FALSE(Layer->GetSpecialAreaGameObject(kArea));
    EXPECT_EQ(Live(TileObjectType::SpecialArea).second, 0);
    View(overFlag, 20);
    Drain();
    EXPECT_FALSE(Layer->GetSpecialAreaGameObject(kArea));
    EXPECT_EQ(Live(TileObjectType::SpecialArea).second, 0);
    View(Rect(0, 0, 120, 120), 20);
    Drain();
    View(overFlag, 20);
    Drain();
    EXPECT_FALSE(Layer->GetSpecialAreaGameObject(kArea));

    // Shown again at the coarse level, where it was never made while it was hidden.
    Layer->ShowSpecialAreaObject(kArea);
    EXPECT_TRUE(Layer->GetSpecialAreaGameObject(kArea));
    View(overFlag, 1);
    Drain();
    EXPECT_TRUE(Layer->GetSpecialAreaGameObject(kArea));

    // A second hide of the same area changes nothing more, and an unknown area is an error.
    Layer->HideSpecialAreaObject(kArea);
    Layer->HideSpecialAreaObject(kArea);
    test::ExpectError("Special Area 77 not found!");
    Layer->ShowSpecialAreaObject(77);
    Layer->ShowSpecialAreaObject(kArea);
    EXPECT_TRUE(Layer->GetSpecialAreaGameObject(kArea));
}

TEST_F(DecorationLayer, ARecolouredObjectGoesBackToItsPoolOrdinaryAndComesBackRecoloured)
{
    Ship(MakeFiles());
    Load();
    const auto material = [](const Ref<Node>& node) { return node->GetComponent<MeshRenderer>()->SharedMaterial(); };
    const Rect overFlag(500, 500, 120, 120);
    View(overFlag, 1);
    Drain();
    const Ref<Node> flag = Layer->GetSpecialAreaGameObject(kArea);
    ASSERT_TRUE(flag);
    // A shown area's own objects wear its state's material.
    EXPECT_EQ(material(flag), Materials[1]);
    Layer->ChangeObjectsMaterialInSpecialArea(kArea, 2);
    EXPECT_EQ(material(flag), Materials[2]);

    View(Rect(0, 0, 120, 120), 1);
    Drain();
    EXPECT_FALSE(flag->ActiveSelf());
    EXPECT_EQ(material(flag), Materials[0]);
    View(overFlag, 1);
    Drain();
    const Ref<Node> back = Layer->GetSpecialAreaGameObject(kArea);
    ASSERT_TRUE(back);
    EXPECT_EQ(material(back), Materials[2]);

    // A request for the special material counts; two asked and one let go still leave it.
    std::vector<DecorationObjectInfo> infos;
    Layer->GetAllDecorationObjectsInfo(infos);
    // The flag's two levels stand at one place and make one entry.
    const auto flagInfo = std::find_if(infos.begin(), infos.end(),
                                       [](const DecorationObjectInfo& info) { return info.position == kFlagAt; });
    ASSERT_NE(flagInfo, infos.end());
    EXPECT_THAT(flagInfo->objectIDsInEachLOD, ElementsAre(kFlagView, kFlagView));
    Layer->ChangeObjectsMaterialInSpecialArea(kArea, 0);
    EXPECT_EQ(material(back), Materials[0]);
    const DecorationObjectInfo only{{kFlagView}, kFlagAt};
    Layer->ChangeObjectMaterial(only, true);
    Layer->ChangeObjectMaterial(only, true);
    Layer->ChangeObjectMaterial(only, false);
    EXPECT_EQ(Data().GetObjectState(kFlagView), 1);
    EXPECT_EQ(material(back), Materials[1]);
    Layer->ChangeObjectMaterial(only, false);
    EXPECT_FALSE(Data().IsObjectInSpecialArea(kFlagView));
    EXPECT_EQ(material(back), Materials[0]);
}

TEST_F(DecorationLayer, ACulledObjectStartsFromTheStateThatItsOwnViewGaveIt)
{
    Ship(MakeFiles());
    Load();
    // The layer shows by the map's extended view; the rock at (125, 125) lies outside the plain one.
    TheMap->viewport = Rect(0, 0, 150, 150);
    TheMap->originalViewport = Rect(0, 0, 100, 100);
    Layer->UpdateViewport(TheMap->viewport, 1);
    Drain();
    const Ptr<TileObjectData2> rock = Data().GetTileObject(1000000 + 33);
    ASSERT_TRUE(rock);
    EXPECT_EQ(rock->GetPosition(), Vector3(125, 0, 125));
    EXPECT_TRUE(rock->IsObjActive());
    // The view shrinks within the same tiles: the grid culling hides it.
    TheMap->viewport = Rect(0, 0, 110, 110);
    Frame();
    Frame();
    EXPECT_FALSE(rock->IsObjActive());
}

TEST_F(DecorationLayer, ATileFileReadInTheBackgroundIsTakenOnlyWithItsRemovableObjects)
{
    Ship(MakeFiles());
    LoadingTaskManager::Init();
    Load({}, true);
    // Until the loading thread is done the layer ignores the view; then its tables and removable objects are there.
    const test::HangDeadline until;
    while (!Data().inited() && !until.HasPassed()) {
        View(Rect(500, 500, 120, 120), 1);
        EXPECT_TRUE(!Data().inited() || PendingWork() || Data().liveObjectCount() == 0);
        std::this_thread::yield();
    }
    ASSERT_TRUE(Data().inited());
    const RemovableObjectData* flag = Data().FindRemovableObject(kFlagAt);
    ASSERT_TRUE(flag);
    ASSERT_EQ(flag->lods.size(), 2u);
    EXPECT_EQ(flag->lods[1].tileObjectIDs.front(), Data().GetObjectID(1, Data().GetBigTileData(55), 55, 1));
    View(Rect(500, 500, 120, 120), 1);
    Drain();
    EXPECT_TRUE(Layer->GetSpecialAreaGameObject(kArea));
}

TEST_F(DecorationLayer, AFrameRunsOnlyAsManyStepsAsTheBudgetAllows)
{
    Ship(MakeFiles());
    Load();
    TheMap->frameActionManager().SetOneFrameMaxExecuteTime(0.003);
    StopWatchWrapper::testClock = &SteppedClock;
    View(Rect(0, 0, 450, 450), 1);
    int frames = 0;
    while (PendingWork()) {
        Frame();
        ++frames;
        EXPECT_LE(TheMap->frameActionManager().executedActionCount(), 3);
    }
    EXPECT_GE(frames, 50 / 3);
    EXPECT_EQ(Data().liveObjectCount(), 50u);
}

TEST_F(DecorationLayer, DamagedSideFilesLeaveTheLayerEmpty)
{
    struct Case
    {
        const char* what;
        std::function<void(DecorationFiles&)> damage;
        const char* error;
    };
    const std::vector<Case> cases = {
        {"a template past the table", [](DecorationFiles& f) { f.tiles.objectPrefabInitInfoIndex[7] = 3; },
         "object 7 names template 3 of 3"},
        {"an object past the table", [](DecorationFiles& f) { f.tiles.bigTiles[4].objectIndicesOfEachLOD[1] = {999}; },
         "tile 4_0 names object 999 of 302"},
        {"a negative object", [](DecorationFiles& f) { f.tiles.bigTiles[0].objectIndicesOfEachLOD[0] = {-1}; },
         "names object -1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DecorationFiles files = MakeFiles();
        c.damage(files);
        Ship(files);
        test::ExpectError(c.error);
        Load();
        EXPECT_FALSE(Data().inited());
        View(Rect(0, 0, 250, 250), 1);
        EXPECT_FALSE(PendingWork());
        TheMap->Unload();
        TheMap = nullptr;
    }

    // A file that ends before its counts, and a removable object in a tile that the grid does not have.
    DecorationFiles files = MakeFiles();
    Bytes cut = BigTiles(files.tiles);
    cut.resize(cut.size() / 2);
    Ship(files);
    Add(MapCoreDef::GetMapBigTileDataPath(kFolder, ""), cut);
    test::ExpectError("the decoration tiles of the layer LayerDecoration are damaged");
    Load();
    EXPECT_FALSE(Data().inited());
    TheMap->Unload();

    files.removable.front().lods.front().pieces.front().tileIndex = 100;
    Ship(files);
    test::ExpectError("a piece stands in tile 100 of 100");
    Load();
    EXPECT_TRUE(Data().inited());
    EXPECT_FALSE(Data().FindRemovableObject(kFlagAt));
    test::ExpectError("RemoveRemovableObject failed, object at position");
    Layer->HideSpecialAreaObject(kArea);
}

TEST_F(DecorationLayer, ATemplateWithoutItsMeshGroupDrawsNothingAndSaysSoOnce)
{
    DecorationFiles files = MakeFiles();
    files.header.templates[Rock].meshGroupIndex = 4;
    Ship(files);
    Load();
    test::ExpectError("the decoration layer LayerDecoration has no mesh group 4 for Deco/rock.prefab");
    View(Rect(0, 0, 250, 250), 1);
    Drain();
    EXPECT_EQ(Data().liveObjectCount(), 18u);
    EXPECT_EQ(Layer->layerView()->meshInstanceCount(), 0u);
    EXPECT_EQ(test::CountErrors("has no mesh group"), 1);
    Layer->Update();
}

TEST_F(DecorationLayer, ItsModifiersComeFromTheExportedOptionsAndTheShaderOneNeedsAVaryingGround)
{
    Ship(MakeFiles());
    Load({{"Change Material", true}, {"Change Shader Property", true}, {"Unknown", true}, {"Change Material", false}});
    const std::vector<Ptr<DecorationObjectModifier>>& modifiers = Layer->layerView()->objectModifiers();
    ASSERT_EQ(modifiers.size(), 2u);
    EXPECT_TRUE(modifiers[0].As<DecorationObjectModifierChangeMaterial>());
    const auto shader = modifiers[1].As<DecorationObjectModifierChangeShaderProperty>();
    ASSERT_TRUE(shader);
    EXPECT_EQ(shader->groundEntryCount(), 0u);
    View(Rect(0, 0, 250, 250), 1);
    Drain();
    EXPECT_EQ(Layer->layerView()->gameObjectViewCount(), 13u);
}

TEST_F(DecorationLayer, ItsKeepScaleUpdaterIsBuiltFromTheSizeSetting)
{
    Ship(MakeFiles());
    Load();
    // The layer keeps one updater for its objects' size on screen, from the map's decoration size setting.
    ASSERT_TRUE(Data().scaleUpdater());
    EXPECT_EQ(Data().scaleUpdater()->currentScaleFactor(), 0);
}

TEST_F(DecorationLayer, ABigObjectIsMadeByClosedEdgesKeptByOpenOnesAndTheCullLimitIsItsOwn)
{
    // Tile (0, 0) holds, besides its rocks, an object of exactly the cull manager's limit and one a little wider.
    DecorationFiles files = MakeFiles();
    files.tiles.maxObjectCountInOneGrid = 5;
    files.header.templates.push_back(MakeTemplate({"Deco/rock.prefab"}, 100));
    PrefabInitInfo2 plank = MakeTemplate({"Deco/rock.prefab"}, 10);
    plank.boundsMinX = -50.25F;
    plank.boundsWidth = 100.5F;
    files.header.templates.push_back(plank);
    const int32_t square = files.AddObject(50, 50, 7001, static_cast<Template>(3), TileObjectType::StaticObject);
    const int32_t wide = files.AddObject(50, 20, 7002, static_cast<Template>(4), TileObjectType::StaticObject);
    files.tiles.bigTiles.front().objectIndicesOfEachLOD[0].insert(
        files.tiles.bigTiles.front().objectIndicesOfEachLOD[0].end(), {square, wide});
    Ship(files);
    Load();
    // The view begins where the wide object ends, at x = 100.25.
    TheMap->viewport = Rect(100.25F, 0, 100, 100);
    TheMap->originalViewport = TheMap->viewport;
    const auto run = [](const Ptr<FrameAction>& action) {
        for (int step = 0; step < 100 && !action->Do(); ++step) {
        }
        action->OnDestroy();
    };
    const auto add = [&](int32_t index, int32_t id) {
        run(FrameActionAddTileObject2::Require(Layer->layerData(), index, Vector2Int(0, 0), id, 0, {}));
        return Data().GetTileObject(id);
    };
    const Ptr<TileObjectData2> squareObject = add(square, 7001);
    const Ptr<TileObjectData2> wideObject = add(wide, 7002);
    ASSERT_TRUE(squareObject && wideObject);
    EXPECT_TRUE(squareObject->useCullManager());
    EXPECT_FALSE(wideObject->useCullManager());
    // Touching edges make an object visible when it is made, but do not keep it so.
    EXPECT_TRUE(wideObject->IsObjActive());
    run(FrameActionUpdateTileObject2::Require(Layer->layerData(), 7002));
    EXPECT_FALSE(wideObject->IsObjActive());
    // Only the object past the limit is checked on its own; the square and the rocks are the cull manager's.
    const Ptr<FrameActionUpdateTileObjects2> tile =
        FrameActionUpdateTileObjects2::Require(Layer->layerData(), Data().GetBigTileData(0), 0, 0, 0);
    ASSERT_EQ(tile->childActions.size(), 1U);
    EXPECT_EQ(tile->childActions[0]->key(),
              FrameActionUpdateTileObject2::MakeActionKey(Data().GetObjectID(0, Data().GetBigTileData(0), 0, 3)));
    tile->OnDestroy();
}

TEST_F(DecorationLayer, ObjectIdsAreCalculatedOrDrawnOnceAndKeysFollowTheirLayout)
{
    EXPECT_EQ(FrameActionSetFrontTileVisibility2::MakeActionKey(23, 1, FrameActionType::ShowFrontTile2),
              (int64_t{23} << 32) + (1 << 16) + 14);
    EXPECT_EQ(FrameActionAddTileObject2::MakeActionKey(-1), static_cast<int64_t>(0xFFFFFFFF00000001ULL));
    EXPECT_EQ(FrameActionUpdateTileObjects2::MakeActionKey(7, 2), (int64_t{7} << 32) + (2 << 16) + 7);

    DecorationFiles files = MakeFiles();
    files.tiles.gridObjectCountInLOD0 = 500;
    files.tiles.maxObjectCountInOneGrid = 40;
    Ship(files);
    Load();
    EXPECT_EQ(Data().GetObjectID(1, nullptr, 3, 2), 1000622);
    EXPECT_EQ(Data().GetObjectID(-1, nullptr, 3, 2), Data().GetObjectID(0, nullptr, 3, 2));
    TheMap->Unload();

    // Drawn from the map's counter, a tile's ids are made all at once on first use and kept.
    files.tiles.calculateObjectID = false;
    Ship(files);
    Load();
    const ComplexGridBigTileData3* tile = Data().GetBigTileData(12);
    ASSERT_TRUE(tile);
    const int32_t first = Data().GetObjectID(0, tile, 12, 0);
    EXPECT_NE(first, 0);
    // Level by level, index by index, the counter's next draws; the draw after them is the counter's next.
    const int32_t step = TheMap->nextCustomObjectID() - Data().GetObjectID(1, tile, 12, 0);
    EXPECT_EQ(std::abs(step), 1);
    EXPECT_EQ(Data().GetObjectID(0, tile, 12, 1), first + step);
    EXPECT_EQ(Data().GetObjectID(1, tile, 12, 0), first + 2 * step);
    EXPECT_EQ(Data().GetObjectID(0, tile, 12, 0), first);
    EXPECT_EQ(Data().GetObjectID(0, tile, 12, 5), 0);
    EXPECT_EQ(Data().GetObjectID(3, tile, 12, 0), 0);
}

TEST(DecorationLayerFiles, OlderVersionsReadTheFieldsThatTheyHaveAndDefaultTheRest)
{
    DecorationLayerHeader header;
    header.major = 1;
    PrefabInitInfo2 info = MakeTemplate({"Deco/a.prefab", "Deco/b.prefab"}, 4, 3);
    info.meshShadowGroupIndex = 5;
    info.maxVisibleQuality = 2;
    header.templates = {info};
    header.dontUpdateTileBigObjectCulling = {true, false};
    struct Case
    {
        int32_t minor;
        size_t paths;
        int32_t group;
        int32_t shadow;
        int16_t quality;
        size_t flags;
    };
    for (const Case& c : {Case{1, 1, -1, -1, kAnyQuality, 0}, Case{3, 1, -1, -1, 2, 2}, Case{6, 2, 3, -1, 2, 2},
                          Case{7, 2, 3, 5, 2, 2}}) {
        SCOPED_TRACE(c.minor);
        header.minor = c.minor;
        const DecorationLayerHeader read = DecorationLayerFiles::ReadHeader(Header(header, true), 1, 2, true);
        ASSERT_EQ(read.templates.size(), 1u);
        EXPECT_EQ(read.templates[0].prefabPathForEachCustomType.size(), c.paths);
        EXPECT_EQ(read.templates[0].meshGroupIndex, c.group);
        EXPECT_EQ(read.templates[0].meshShadowGroupIndex, c.shadow);
        EXPECT_EQ(read.templates[0].maxVisibleQuality, c.quality);
        EXPECT_EQ(read.dontUpdateTileBigObjectCulling.size(), c.flags);
    }

    // Before version 4 a template index is 16 bits: unsigned in the decoration tiles, signed in the border's.
    DecorationBigTileFile tiles;
    tiles.version = 3;
    tiles.useOptimizedFormat = true;
    tiles.objectX = {1};
    tiles.objectZ = {2};
    tiles.objectViewID = {3};
    tiles.objectPrefabInitInfoIndex = {65535};
    tiles.objectType = {TileObjectType::Removable};
    EXPECT_THAT(DecorationLayerFiles::ReadBigTiles(BigTiles(tiles)).objectPrefabInitInfoIndex, ElementsAre(65535));
    tiles.version = 2;
    EXPECT_FALSE(DecorationLayerFiles::ReadBigTiles(BigTiles(tiles)).HasTables());
    BorderBigTileFile border;
    border.version = 3;
    border.bigTiles = {{0, 0, {{{1, 2, 7, 0xFFFF, TileObjectType::StaticObject}}}}};
    EXPECT_EQ(DecorationLayerFiles::ReadBorderBigTiles(BorderBigTiles(border))
                  .bigTiles[0]
                  .objectsOfEachLOD[0][0]
                  .prefabInitInfoIndex,
              -1);

    // A count that the bytes cannot hold is an error before anything is made for it.
    Bytes cut = BigTiles(MakeFiles().tiles);
    cut.resize(40);
    EXPECT_THROW(DecorationLayerFiles::ReadBigTiles(cut), FormatError);

    // The binding's path name comes after "_", with blanks as "_"; binding 0 has none.
    EXPECT_EQ(MapCoreDef::GetMapBigTileDataPath("Deco", ""), "Deco/BigTiles/all_tiles.bytes");
    EXPECT_EQ(MapCoreDef::GetMapBigTileDataPath("Deco", "winter_sea"), "Deco/BigTiles/all_tiles_winter_sea.bytes");
}

/// The border: 4 × 4 tiles of 100 m, two buoys near and one far in each; the first buoys of tiles (0, 0) and (1, 0)
/// are one placed object.
BorderBigTileFile MakeBorder()
{
    BorderBigTileFile border;
    border.version = 4;
    int32_t view = 100;
    for (int32_t y = 0; y < 4; ++y) {
        for (int32_t x = 0; x < 4; ++x) {
            const int32_t first = y == 0 && x < 2 ? 777 : view++;
            border.bigTiles.push_back(
                {x,
                 y,
                 {{{10, 10, first, 0, TileObjectType::StaticObject}, {60, 60, view++, 0, TileObjectType::StaticObject}},
                  {{50, 50, view++, 0, TileObjectType::StaticObject}}}});
        }
    }
    return border;
}

class DecorationBorder : public DecorationLayer
{
public:
    void ShipBorder(const BorderBigTileFile& tiles)
    {
        DecorationLayerHeader header;
        header.major = 1;
        header.minor = 7;
        header.templates = {MakeTemplate({"Deco/rock.prefab"}, 4)};
        header.dontUpdateTileBigObjectCulling.assign(16, false);
        Add(MapCoreDef::GetMapBorderBigTileDataPath(kFolder, ""), BorderBigTiles(tiles));
        Add(MapCoreDef::GetDecorationBorderLayerHeaderFilePath(kFolder, ""), Header(header, false));
    }

    void LoadBorder(float yRotation = 0)
    {
        const Ptr<config::TerramoldData> data = New<config::TerramoldData>();
        data->setting->dataFolder = kFolder;
        TheMap = New<Map>("border", nullptr);
        TheMap->Load(data, nullptr, Vector3::Zero, Rect(), "", 1);
        Map::SetCurrentMap(TheMap);
        const Ptr<config::GridModelLayerData2> record = New<config::GridModelLayerData2>();
        record->SetID(10);
        record->name = "LayerDecorationBorder";
        record->tileWidth = kTile;
        record->tileHeight = kTile;
        record->realLayerBounds = Rect(0, 0, 400, 400);
        record->yRotation = yRotation;
        record->config = New<config::MapLayerLODConfig>();
        record->config->lodConfigs.push_back({"far", 10, 0.1f});
        Border = New<RuntimeDecorationBorderLayer>(TheMap);
        Border->Load(record, nullptr, false);
    }

    RuntimeDecorationBorderLayerData& BorderData() const { return *Border->layerData(); }

    Ptr<RuntimeDecorationBorderLayer> Border;
};

TEST_F(DecorationBorder, ATileMakesItsObjectsWithinTheCallAndALevelChangeSwapsThemAtOnce)
{
    ShipBorder(MakeBorder());
    LoadBorder();
    ASSERT_TRUE(BorderData().inited());
    Border->UpdateViewport(Rect(0, 0, 150, 50), 1);
    // Tiles (0, 0) and (1, 0), two buoys each, one of them shared: three scene objects.
    EXPECT_EQ(BorderData().liveObjectCount(), 4u);
    EXPECT_EQ(Border->layerView()->tileViewCount(), 3u);
    Border->UpdateViewport(Rect(20, 20, 150, 50), 1);
    EXPECT_EQ(BorderData().liveObjectCount(), 4u);

    // Far off, within the same call: one buoy a tile.
    Border->UpdateViewport(Rect(20, 20, 150, 50), 20);
    EXPECT_EQ(Border->GetCurrentLOD(), 1);
    EXPECT_EQ(BorderData().liveObjectCount(), 2u);
    EXPECT_EQ(Border->layerView()->tileViewCount(), 2u);
    Border->UpdateViewport(Rect(20, 20, 150, 50), 1);
    EXPECT_EQ(BorderData().liveObjectCount(), 4u);

    // The shared buoy stays while either of its tiles shows, and goes back to the pool with the last.
    const Ref<Node> shared = Border->layerView()->GetGameObject(777);
    ASSERT_TRUE(shared);
    EXPECT_EQ(shared->LocalPosition(), Vector3(10, 0, 10));
    Border->UpdateViewport(Rect(120, 0, 30, 50), 1);
    EXPECT_EQ(Border->layerView()->GetGameObject(777), shared);
    Border->UpdateViewport(Rect(220, 0, 30, 50), 1);
    EXPECT_FALSE(Border->layerView()->GetGameObject(777));
    // Back in the pool, it was handed out again to one of the two buoys of tile (2, 0).
    EXPECT_EQ(Border->layerView()->tileViewCount(), 2u);
    EXPECT_TRUE(shared->ActiveSelf());
}

TEST_F(DecorationBorder, ATurnedBorderTakesTheTilesUnderTheViewAsItComesAndDoesNotTurnItsObjects)
{
    ShipBorder(MakeBorder());
    LoadBorder(90);
    Border->UpdateViewport(Rect(300, 0, 50, 50), 1);
    // Tile (3, 0) of the unturned grid, whatever the turn would make of the view.
    const Ptr<TileObjectData2> buoy =
        BorderData().GetTileObject(BorderData().GetObjectID(0, BorderData().GetBigTileData(3), 3, 1));
    ASSERT_TRUE(buoy);
    EXPECT_EQ(buoy->GetPosition(), Vector3(360, 0, 60));
    const Ref<Node> node = Border->layerView()->GetGameObject(buoy->viewID());
    ASSERT_TRUE(node);
    EXPECT_EQ(node->LocalPosition(), Vector3(360, 0, 60));
    EXPECT_EQ(node->LocalRotation(), Quaternion::Identity);
}

TEST_F(DecorationBorder, ADamagedOrMissingFileLeavesTheBorderEmpty)
{
    BorderBigTileFile damaged = MakeBorder();
    damaged.bigTiles[5].objectsOfEachLOD[0][1].prefabInitInfoIndex = 1;
    ShipBorder(damaged);
    test::ExpectError(
        "the border tiles of the layer LayerDecorationBorder are damaged: tile 1_1 names template 1 of 1");
    LoadBorder();
    EXPECT_FALSE(BorderData().inited());
    Border->UpdateViewport(Rect(0, 0, 400, 400), 1);
    EXPECT_EQ(BorderData().liveObjectCount(), 0u);
    TheMap->Unload();

    // Without a header, the templates are missing and a tile file that names one is damaged too.
    Add(MapCoreDef::GetMapBorderBigTileDataPath(kFolder, ""), BorderBigTiles(MakeBorder()));
    Resources->Add(MapCoreDef::GetDecorationBorderLayerHeaderFilePath(kFolder, ""), nullptr);
    test::ExpectError("invalid header Deco/BorderBigTiles/DecorationBorderLayerHeader.bytes");
    test::ExpectError("names template 0 of 0");
    LoadBorder();
    EXPECT_FALSE(BorderData().inited());
}

} // namespace
} // namespace QEL::Map
