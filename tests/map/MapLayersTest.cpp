/*
 * Checks how map layers place their grids, pick a detail level from the zoom, follow the visible
 * rectangle, reuse scene nodes and show or cull objects. The earlier tests use small hand-built
 * objects, so expected positions and levels can be worked out from a few numbers. The later ones
 * load a generated sample world through the map module, then drive it by calling a layer's
 * UpdateViewport directly or by moving the camera and updating the map. The fixtures set up the
 * map or its resources in their constructors and take them down before the core fixture goes.
 */
#include "engine/assets/Template.h"
#include "engine/assets/TextAsset.h"
#include "engine/render/Camera.h"
#include "engine/scene/Destroy.h"
#include "engine/scene/Node.h"
#include "map/RegisterTypes.h"
#include "map/camera/MapCameraMgr.h"
#include "map/config/MapConfig.h"
#include "map/core/Map.h"
#include "map/core/MapManager.h"
#include "map/core/MapView.h"
#include "map/data/LayerData.h"
#include "map/data/TerramoldData.h"
#include "map/geometry/RotateRect.h"
#include "map/layers/CircleBorderLayer.h"
#include "map/layers/GameObjectPool.h"
#include "map/layers/LODLayer.h"
#include "map/layers/MapLayerLODConfig.h"
#include "map/layers/MapLayerView.h"
#include "map/layers/MapLayerViewport.h"
#include "map/models/CrossfadeModel.h"
#include "map/module/MapModule.h"
#include "map/resource/MapModuleResourceMgr.h"
#include "map/resource/MapResourceMgrImpl.h"
#include "mapgen/SampleWorldMap.h"
#include "support/core/CoreTest.h"
#include "support/map/MapModuleFixture.h"
#include "support/map/SampleWorldResources.h"

#include <gmock/gmock.h>

#include <numbers>
#include <set>

namespace QEL::Map {
namespace {

using Flag = config::MapLayerLODConfigFlag;
using testing::ElementsAre;
using testing::Pair;

/// A layer's data that only has a grid.
class GridData final : public MapLayerData
{
public:
    using MapLayerData::MapLayerData;
    void OnDestroy() override {}
    // The rectangle plays no part here; the result is that of SetZoom, which is true when the
    // detail level changed.
    bool UpdateViewport(const Rect&, float zoom) override { return SetZoom(zoom); }
};

/// Three levels beginning at zoom 0, 10 and 20.
Ptr<MapLayerLODConfig> Levels(std::vector<float> thresholds, Flag flag = Flag::None)
{
    std::vector<MapLayerLODConfig::LOD> levels;
    for (size_t i = 0; i < thresholds.size(); ++i) {
        // The level at index i begins at zoom 10 * i, and thresholds[i] is the width of the band
        // above that start. So {0, 2, 2} gives level 1 a band from 10 to 12 and level 2 a band
        // from 20 to 22.
        levels.emplace_back(MapLayerLODConfig::GetDefaultLODName(static_cast<int32_t>(i)),
                            10.0f * static_cast<float>(i), thresholds[i], false, 100, false, flag, 0);
    }
    return New<MapLayerLODConfig>(nullptr, std::move(levels));
}

class MapLayers : public test::CoreTest
{
public:
    // TheMap is declared last but has a member initialiser, which runs before this body, so Load
    // can already use it.
    MapLayers() { TheMap->Load(New<config::TerramoldData>(), nullptr, Vector3::Zero, Rect(), "", 1); }

    void TearDown() override
    {
        // The map has to go while the core fixture still stands, so the base TearDown comes last.
        TheMap->Unload();
        CoreTest::TearDown();
    }

    // Builds two rows of three 10 m cells: 30 m along x and 20 m along z from the origin. Each
    // grid gets the id 5 on the same map. Without lods or bindings the data still reports one
    // level and the single binding 0.
    Ptr<GridData> Grid(Vector3 origin, float yRotation, Ptr<MapLayerLODConfig> lods = nullptr,
                       std::vector<int32_t> bindings = {})
    {
        const MapLayerDataHeader header(5, "grid", 2, 3, 10, 10, config::GridType::Rectangle, origin, yRotation);
        return New<GridData>(header, std::move(lods), TheMap, std::move(bindings));
    }

    Ptr<Map> TheMap = New<Map>("layers", nullptr);
};

TEST_F(MapLayers, ALayersGridLiesFromItsOriginAndTurnsAboutItsCentre)
{
    const Ptr<GridData> grid = Grid({5, 0, 7}, 0);
    // Constructing the data is enough to register it with the map. This is checked before a second
    // grid is made with the same id.
    EXPECT_EQ(TheMap->FindObject(5), Ptr<BaseObject>(grid));
    // The centre is the origin plus half the size: 5 + 15 = 20 and 7 + 10 = 17. It is also the
    // pivot of a turned layer.
    EXPECT_EQ(grid->center(), Vector3(20, 0, 17));
    EXPECT_EQ(grid->FromWorldPositionToCoordinate({5, 0, 7}), Vector2Int(0, 0));
    // Coordinates round down rather than towards zero, so a point just west of the origin falls in
    // column -1, not 0.
    EXPECT_EQ(grid->FromWorldPositionToCoordinate({4.99f, 0, 7}), Vector2Int(-1, 0));
    // The far corner gives (3, 2), one past the last cell (2, 1). Coordinates are not clamped to
    // the grid, so a caller that indexes cells with them needs its own range check.
    EXPECT_EQ(grid->FromWorldPositionToCoordinate({35, 0, 27}), Vector2Int(3, 2));
    // The centre of cell (1, 1) lies one and a half cells from the origin: 5 + 15 = 20 and 7 + 15
    // = 22.
    EXPECT_EQ(grid->FromCoordinateToWorldPositionCenter(1, 1), Vector3(20, 0, 22));
    EXPECT_EQ(grid->GetLayerWidthInMeter(0), 30);
    EXPECT_EQ(grid->GetLayerHeightInMeter(1), 10);
    EXPECT_EQ(grid->ToRotatedSpace({1, 2, 3}), Vector3(1, 2, 3));
    EXPECT_THAT(grid->bindingIDs(), ElementsAre(0));
    EXPECT_EQ(grid->lodCount(), 1);

    const Ptr<GridData> turned = Grid({5, 0, 7}, 90);
    const Vector3 corner = turned->ToRotatedSpace({5, 1, 7});
    // A quarter turn about (20, 17) takes the corner 15 m west and 10 m south of it to 10 m west, 15 m north.
    EXPECT_NEAR(corner.x, 10, 1e-4);
    EXPECT_NEAR(corner.y, 1, 1e-4);
    EXPECT_NEAR(corner.z, 32, 1e-4);
    // The two conversions must undo each other, here back to the corner (5, 7) within rounding.
    const Vector3 back = turned->ToUnrotatedSpace(corner);
    EXPECT_NEAR(back.x, 5, 1e-4);
    EXPECT_NEAR(back.z, 7, 1e-4);
    // However small, a turn is a turn.
    EXPECT_NE(Grid({5, 0, 7}, 0.001f)->ToRotatedSpace({5, 0, 7}), Vector3(5, 0, 7));
}

TEST_F(MapLayers, AViewTurnedBackIntoALayersSpaceIsTheUprightBoundsOfItsCorners)
{
    const Rect view(10, 12, 20, 4);
    EXPECT_EQ(RotateRect::ToUnrotatedSpace(view, *Grid({5, 0, 7}, 0)), view);
    // A quarter turn about (20, 17) swaps the sides of the view around that centre.
    const Rect back = RotateRect::ToUnrotatedSpace(view, *Grid({5, 0, 7}, 90));
    // The view's centre (20, 14) lies 3 m south of the pivot. Undoing the turn puts it 3 m east,
    // at (23, 17), and a box of 4 by 20 around that point starts at (21, 7).
    EXPECT_NEAR(back.x, 21, 1e-4);
    EXPECT_NEAR(back.y, 7, 1e-4);
    EXPECT_NEAR(back.width, 4, 1e-4);
    EXPECT_NEAR(back.height, 20, 1e-4);
    // An eighth of a turn makes a larger box of the same centre.
    const Rect slanted = RotateRect::ToUnrotatedSpace(view, *Grid({5, 0, 7}, 45));
    // At 45 degrees both sides add to the width: (20 + 4) / sqrt(2), about 16.97.
    EXPECT_NEAR(slanted.width, 24 / std::numbers::sqrt2_v<float>, 1e-3);
    // The 2 m square shares the view's centre (20, 14), so both boxes must be centred on the same
    // x whatever their size.
    EXPECT_NEAR(slanted.Center().x, RotateRect::ToUnrotatedSpace(Rect(19, 13, 2, 2), *Grid({5, 0, 7}, 45)).Center().x,
                1e-3);
}

TEST_F(MapLayers, AZoomChangesTheLevelOnlyPastItsBandAndTellsTheMap)
{
    std::vector<std::pair<std::string, int>> events;
    TheMap->MapLayerLODChangeEvent.Add([&](const std::string& name, int lod) { events.emplace_back(name, lod); });
    const Ptr<GridData> plain = Grid({}, 0, nullptr, {3, 4});
    // With a single level no zoom can cause a change, so SetZoom returns false and no event is
    // sent.
    EXPECT_FALSE(plain->SetZoom(50));
    EXPECT_EQ(plain->currentLOD(), 0);
    EXPECT_THAT(plain->bindingIDs(), ElementsAre(3, 4));

    const Ptr<GridData> grid = Grid({}, 0, Levels({0, 2, 2}));
    EXPECT_EQ(grid->lodCount(), 3);
    // Level 1 begins at 10, but 10.5 is still inside its band up to 12, so the layer stays at
    // level 0.
    EXPECT_FALSE(grid->SetZoom(10.5f));
    // 25 lies beyond the band of level 2, so the layer jumps there from 0 in one step. lastLOD
    // keeps the level it left, and the map hears one event rather than one for each level crossed.
    EXPECT_TRUE(grid->SetZoom(25));
    EXPECT_EQ(grid->currentLOD(), 2);
    EXPECT_EQ(grid->lastLOD(), 0);
    EXPECT_FALSE(grid->SetZoom(24));
    // Going down, 19 is below the start of level 2 and above the band of level 1, so level 1 is
    // taken at once.
    EXPECT_TRUE(grid->SetZoom(19));
    EXPECT_THAT(events, ElementsAre(Pair("grid", 2), Pair("grid", 1)));
}

TEST(MapLayerLODConfig, ThePlainRuleHoldsALevelInsideItsBand)
{
    struct Case
    {
        std::vector<float> thresholds;
        int32_t current;
        float zoom;
        int32_t expected;
    };
    // Inside the band of the level the zoom points to, a current level equal to it is kept, and
    // otherwise the level below is taken. That is why {0, 10, 2} sends level 2 at zoom 19 down to
    // 0: the band of level 1 then reaches from 10 to 20. A current level of -1 means none yet and
    // ignores the band, and a zoom below the first level leaves the current one as it is.
    const Case cases[] = {
        {{0, 2, 2}, 0, 10.5f, 0},  {{0, 2, 2}, 0, 12, 1},  {{0, 2, 2}, 1, 11, 1},
        {{0, 2, 2}, 1, 9.9f, 0},   {{0, 2, 2}, 2, 19, 1},  {{0, 10, 2}, 2, 19, 0},
        {{0, 2, 2}, -1, 10.5f, 1}, {{0, 2, 2}, 0, 500, 2}, {{0, 2, 2}, 2, -1, 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Levels(c.thresholds)->GetLODLevel(c.current, c.zoom), c.expected)
            << "from " << c.current << " at " << c.zoom;
    }
    const Ptr<MapLayerLODConfig> levels = Levels({0, 2, 2});
    EXPECT_EQ(levels->GetLODFromZoom(-1), -1);
    EXPECT_EQ(levels->GetLODFromZoom(10), 1);
    EXPECT_FALSE(levels->IsInLODThreshold(-1, 0));
    // The band includes its upper end here, although GetLODLevel already moves from 0 to 1 at
    // exactly 12.
    EXPECT_TRUE(levels->IsInLODThreshold(1, 12));
    // Going up, level 1 is reached at its start plus its band, 10 + 2. An index past the last
    // level gives 0.
    EXPECT_EQ(levels->GetLODChangeZoom(1, true), 12);
    EXPECT_EQ(levels->GetLODChangeZoom(3, false), 0);

    // An empty list is replaced by one default level, so lodCount is at least 1 and the first
    // entry can be read.
    const MapLayerLODConfig none(nullptr, {});
    ASSERT_EQ(none.lodCount(), 1);
    EXPECT_EQ(none.lodConfigs()[0].name, "lod height 0");
    EXPECT_EQ(none.lodConfigs()[0].shaderLOD, 100);
    EXPECT_EQ(none.GetLODFromZoom(7), 0);
}

TEST(MapLayerLODConfig, TheDirectionRuleSwitchesUpAtOnceAndDownInsideTheBand)
{
    const Ptr<MapLayerLODConfig> levels = Levels({0, 2, 2}, Flag::UseSpecialHeightBuffer);
    int32_t lod = 0;
    std::vector<int32_t> seen;
    // The level is fed back in, as a layer would do. The second and third calls pass the same
    // level 1 and zoom 11 but get 1 and then 0, because the config remembers the zoom of the call
    // before.
    for (const float zoom : {10.5f, 11.0f, 11.0f, 11.0f}) {
        lod = levels->GetLODLevel(lod, zoom);
        seen.push_back(lod);
    }
    // An unchanged zoom counts as falling, and 11 lies in the band of level 1.
    EXPECT_THAT(seen, ElementsAre(1, 1, 0, 0));

    // A separate config is needed, since the first one still remembers its last zoom. From level 1
    // the fall to 12.5 stays above the band, and 11.9 enters it and drops to level 0.
    const Ptr<MapLayerLODConfig> falling = Levels({0, 2, 2}, Flag::UseSpecialHeightBuffer);
    EXPECT_EQ(falling->GetLODLevel(1, 15), 1);
    EXPECT_EQ(falling->GetLODLevel(1, 12.5f), 1);
    EXPECT_EQ(falling->GetLODLevel(1, 11.9f), 0);
}

TEST(MapLayerViewport, ItMovesOnlyWhenTheViewLeavesTheOuterOrUncoversTheInnerRectangle)
{
    MapLayerViewport viewport({0, 0, 100, 100}, {20, 20}, {0, 0}, {1000, 1000});
    // The constructor sets the outer rectangle 20 beyond each side of the view and the inner one
    // 20 inside it.
    EXPECT_EQ(viewport.outerViewport(), Rect(-20, -20, 140, 140));
    EXPECT_EQ(viewport.innerViewport(), Rect(20, 20, 60, 60));
    bool passOutline = true;
    // The view from 10 to 110 stays within the outer -20 to 120 and still covers the inner 20 to
    // 80, so nothing moves. The flag is written even then, which clears its earlier true.
    EXPECT_FALSE(viewport.Update({10, 10, 100, 100}, passOutline));
    EXPECT_FALSE(passOutline);
    // The far edge at 150 passes the outer edge at 120. The rectangles are rebuilt around the new
    // view with 10 on each side, half of what the constructor used: outer 40 to 160, inner 60 to
    // 140.
    EXPECT_TRUE(viewport.Update({50, 50, 100, 100}, passOutline));
    EXPECT_TRUE(passOutline);
    EXPECT_EQ(viewport.outerViewport(), Rect(40, 40, 120, 120));
    EXPECT_EQ(viewport.innerViewport(), Rect(60, 60, 80, 80));
    EXPECT_EQ(viewport.lastOuterViewport(), Rect(-20, -20, 140, 140));

    // Shrinking past the inner rectangle moves both, without passing the outline.
    EXPECT_TRUE(viewport.Update({70, 70, 50, 50}, passOutline));
    EXPECT_FALSE(passOutline);
    EXPECT_EQ(viewport.innerViewport(), Rect(80, 80, 30, 30));
    EXPECT_EQ(viewport.outerViewport(), Rect(60, 60, 70, 70));

    MapLayerViewport limited({0, 0, 100, 100}, {20, 20}, {50, 50}, {100, 100});
    // The last argument caps the size. Both rectangles would exceed 100 by 100, so they are cut to
    // that around the view's centre (700, 600) and start at (650, 550).
    EXPECT_TRUE(limited.Update({500, 500, 400, 200}, passOutline));
    EXPECT_EQ(limited.outerViewport(), Rect(650, 550, 100, 100));
    EXPECT_EQ(limited.innerViewport(), Rect(650, 550, 100, 100));
}

using GameObjectPools = test::CoreTest;

TEST_F(GameObjectPools, AReleasedObjectIsHandedOutAgainLastInFirstOut)
{
    int made = 0;
    // The factory runs when no released node is waiting, so counting its successes in made shows
    // whether a node was reused.
    GameObjectPool pool([&](const std::string& path) -> Ref<Node> {
        if (path == "missing") {
            return nullptr;
        }
        ++made;
        return Node::Create(path + std::to_string(made));
    });
    // A failed creation hands back null and leaves nothing cached under that path.
    EXPECT_FALSE(pool.Require("missing"));
    EXPECT_FALSE(pool.HasCache("missing"));
    const Ref<Node> a = pool.Require("rock");
    const Ref<Node> b = pool.Require("rock");
    EXPECT_EQ(made, 2);
    EXPECT_FALSE(pool.HasCache("rock"));

    const Ref<Node> parent = Node::Create("layer");
    a->SetParent(parent);
    // Releasing switches the node off and detaches it from its parent. A null release is ignored.
    pool.Release("rock", a);
    pool.Release("rock", b);
    pool.Release("rock", nullptr);
    EXPECT_FALSE(a->ActiveSelf());
    EXPECT_FALSE(a->Parent());
    EXPECT_TRUE(pool.HasCache("rock"));
    EXPECT_EQ(pool.Require("rock"), b);
    // This overload also sets position and scale on the reused node, so nothing remains of its
    // earlier placement.
    const Ref<Node> placed = pool.Require("rock", {1, 2, 3}, {2, 2, 2}, Quaternion::Identity);
    EXPECT_EQ(placed, a);
    EXPECT_TRUE(placed->ActiveSelf());
    EXPECT_EQ(placed->LocalPosition(), Vector3(1, 2, 3));
    EXPECT_EQ(placed->LocalScale(), Vector3(2, 2, 2));
    EXPECT_FALSE(placed->Parent());
    EXPECT_EQ(made, 2);

    // One that was destroyed while it waited is never handed out.
    pool.Release("rock", a);
    // The pool still has an entry for this node, but Require must skip it and call the factory,
    // which brings made to 3.
    DestroyImmediate(a);
    const Ref<Node> fresh = pool.Require("rock");
    EXPECT_TRUE(fresh);
    EXPECT_EQ(made, 3);

    pool.Release("rock", fresh);
    // Clearing a path that was never used does nothing. Clearing a used one destroys its waiting
    // nodes, and after the step the reference held here tests as empty.
    pool.Clear("never used");
    pool.Clear("rock");
    EXPECT_FALSE(pool.HasCache("rock"));
    Step();
    EXPECT_FALSE(fresh);
}

/// The sample world, loaded at once with the layer kinds that exist.
class SampleWorldLayers : public test::CoreTest
{
public:
    SampleWorldLayers()
    {
        RegisterTypes();
        // The files go into Resources ahead of MapModule::Init, whose config is created from one
        // of the sample world's paths.
        for (const auto& [path, bytes] : mapgen::MakeSampleWorldFiles({})) {
            const Ptr<TextAsset> asset = New<TextAsset>();
            asset->Text.assign(bytes.begin(), bytes.end());
            Resources->Add(path, asset);
        }
        // The content gives the game a template for every model of the world.
        const Ptr<config::TerramoldData> data = mapgen::MakeSampleWorldData({});
        for (const Ptr<config::ModelTemplate>& record : data->modelTemplates->modelTemplates) {
            // Template records hold indices into a shared string table, not paths. The at call
            // throws on a bad index instead of reading outside the table.
            for (const int32_t index : record->lodInfo.lodPrefabPathIndices) {
                const std::string& path = data->modelTemplates->stringTables.at(static_cast<size_t>(index));
                Resources->Add(path, New<Node>(path));
            }
        }
        test::ShipSampleWorldLayerAssets(*Resources);
        MapModule::Init(MapConfig::CreateFromFile(mapgen::SampleWorldPaths::kConfig,
                                                  std::make_shared<MapResourceMgrImpl>(), nullptr));
        CameraContainer = test::StartMapCamera({300, 200, 300}, {90, 0, 0})->Find("MapCamera");
    }

    void TearDown() override
    {
        test::ResetMapModule();
        CoreTest::TearDown();
    }

    Ref<Node> CameraContainer;
};

TEST_F(SampleWorldLayers, TheDetailLevelLayerLoadsAndFollowsTheZoom)
{
    const Ptr<Map> map = MapManager::LoadMap("", false);
    ASSERT_TRUE(map);
    const Ptr<LODLayer> layer = map->lodLayer();
    ASSERT_TRUE(layer);
    EXPECT_EQ(layer->name(), "LayerLOD");
    EXPECT_EQ(layer->id(), 7);
    EXPECT_TRUE(layer->active());
    EXPECT_EQ(map->FindObject(7), Ptr<BaseObject>(layer->GetLayerData()));
    EXPECT_EQ(layer->GetLayerView()->root()->Parent(), map->root());
    EXPECT_EQ(layer->GetLayerData()->GetLayerWidthInMeter(0), map->mapWidth());
    EXPECT_GT(layer->GetLayerData()->lodCount(), 2);

    std::vector<int> lods;
    map->MapLayerLODChangeEvent.Add([&](const std::string&, int lod) { lods.push_back(lod); });
    // The result tells whether the level changed. Both changes, up to 1 and back to 0, reach the
    // map's event as well.
    EXPECT_FALSE(layer->UpdateViewport(map->viewport, 0.5f));
    EXPECT_TRUE(layer->UpdateViewport(map->viewport, 1.2f));
    EXPECT_EQ(layer->GetCurrentLOD(), 1);
    EXPECT_TRUE(layer->UpdateViewport(map->viewport, 0.5f));
    // With enableLOD off the zoom no longer changes the level, so no third event follows.
    map->enableLOD = false;
    EXPECT_FALSE(layer->UpdateViewport(map->viewport, 2.5f));
    EXPECT_THAT(lods, ElementsAre(1, 0));

    map->SetActive(false);
    EXPECT_FALSE(layer->active());
    map->SetActive(true);

    // The layer goes with its map, its data at the map's next update.
    MapManager::UnloadAllMaps();
    // The map itself is kept alive by the pointer held here, which is what allows asking it for
    // its layer after the unload.
    EXPECT_FALSE(map->lodLayer());
}

TEST_F(SampleWorldLayers, TheBordersStandAroundTheRaftAndOnlyTheLastingOnesStayFarOff)
{
    const Ptr<Map> map = MapManager::LoadMap("", false);
    ASSERT_TRUE(map);
    auto* border = dynamic_cast<CircleBorderLayer*>(map->GetTypedLayer("CircleBorderLayer").Get());
    ASSERT_TRUE(border);
    // A cast to a reference throws if the type differs, while the pointer cast above gives null
    // and is checked.
    const auto& data = dynamic_cast<QuadTreeObjectLayerData&>(*border->GetLayerData());
    ASSERT_EQ(data.objects().size(), 24u);
    EXPECT_TRUE(data.visibleObjects().empty());
    Vector3 raft;
    std::set<int32_t> lasting;
    for (const auto& [id, object] : data.objects()) {
        // Averages the buoys' positions to find the raft. The divisor 24 is right because of the
        // count asserted above.
        raft = raft + object->GetPosition() / 24.0f;
        if (dynamic_cast<const CircleBorderData&>(*object).isAlwaysVisibleAtHigherLODs()) {
            lasting.insert(id);
        }
    }
    ASSERT_EQ(lasting.size(), 4u);
    const auto& view = dynamic_cast<MapObjectLayerView&>(*border->GetLayerView());
    // Gives null when the object has no view or its model is of another type. The pointer does not
    // own the model, so it must be used while the layer's view still holds it.
    const auto modelOf = [&](int32_t id) {
        const Ptr<MapObjectView> objectView = view.GetObjectView(id);
        return objectView ? dynamic_cast<CrossfadeModel*>(objectView->model().Get()) : nullptr;
    };

    // Near the raft every buoy is in view, each a model of one level under the layer.
    const Rect home(raft.x - 200, raft.z - 200, 400, 400);
    // False means the level stayed the same; the visible set is filled all the same.
    EXPECT_FALSE(border->UpdateViewport(home, 0));
    ASSERT_EQ(data.visibleObjects().size(), 24u);
    for (const auto& [id, object] : data.objects()) {
        const CrossfadeModel* model = modelOf(id);
        ASSERT_TRUE(model) << id;
        EXPECT_EQ(model->gameObject()->Parent(), view.root());
        EXPECT_FALSE(model->newLODObject());
    }

    // Far away only the lasting ones are in view.
    EXPECT_FALSE(border->UpdateViewport({raft.x + 600, raft.z + 600, 200, 200}, 0));
    std::set<int32_t> shown;
    for (const auto& [id, object] : data.visibleObjects()) {
        shown.insert(id);
    }
    EXPECT_EQ(shown, lasting);

    // The world's buoy has one level only: at the combined level every buoy keeps the model of that level.
    EXPECT_TRUE(border->UpdateViewport(home, 2.5f));
    EXPECT_EQ(border->GetCurrentLOD(), 2);
    EXPECT_EQ(data.visibleObjects().size(), 24u);
    for (const auto& [id, object] : data.objects()) {
        const CrossfadeModel* model = modelOf(id);
        ASSERT_TRUE(model) << id;
        EXPECT_TRUE(model->currentLODObject()) << id;
        EXPECT_FALSE(model->newLODObject()) << id;
    }
    MapManager::UnloadAllMaps();
}

TEST_F(SampleWorldLayers, TheMapCullsItsObjectsAsTheViewMoves)
{
    const Ptr<Map> map = MapManager::LoadMap("", false);
    ASSERT_TRUE(map);
    // The first update computes originalViewport from the camera, so it has to come before the
    // view is read.
    map->Update();
    const Rect view = map->originalViewport;
    ASSERT_GT(view.width, 0);
    ASSERT_LT(view.width, 900);

    // A row of buoys across the sea, one every 100 m.
    std::map<int64_t, bool> shown;
    std::map<int64_t, float> where;
    int calls = 0;
    const auto heard = [&](int64_t id, const Ptr<Object>&, bool visible) {
        ++calls;
        shown[id] = visible;
    };
    // The row runs through the middle of the view in z and the camera later moves along x only, so
    // x alone decides what is visible.
    const float z = view.y + view.height / 2;
    for (float x = 50; x < map->mapWidth(); x += 100) {
        bool visible = false;
        // The state at registration comes back through visible, later changes through the
        // callback; both end up in shown.
        const int64_t id = map->RegisterCullObject(5, x, z, heard, nullptr, visible);
        ASSERT_NE(id, 0);
        shown[id] = visible;
        where[id] = x;
    }
    const auto expectShownInside = [&](const Rect& rect) {
        for (const auto& [id, visible] : shown) {
            const float x = where[id];
            // A buoy counts as visible when its circle of radius 5 touches the view. For a view
            // from 200 to 400, those at 250 and 350 are shown, while 150 and 450 end 45 m short of
            // it.
            EXPECT_EQ(visible, x + 5 >= rect.XMin() && x - 5 <= rect.XMax()) << "the buoy at " << x;
        }
    };
    expectShownInside(view);

    // The last stop, 300, is where the fixture placed the camera, so the view must end up equal to
    // the first one.
    for (const float x : {900.0f, 1500.0f, 300.0f}) {
        CameraContainer->SetPosition({x, 200, 300});
        const int before = calls;
        map->Update();
        EXPECT_GT(calls, before);
        expectShownInside(map->originalViewport);
    }
    // Back where it began: the same buoys as at first, and a second update changes nothing.
    const int settled = calls;
    map->Update();
    EXPECT_EQ(calls, settled);
    EXPECT_EQ(map->originalViewport, view);
    MapManager::UnloadAllMaps();
}

} // namespace
} // namespace QEL::Map
