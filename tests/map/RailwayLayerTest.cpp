/*
 * Loads a railway layer from a hand-made record and checks where its rails run, which pieces a
 * view turns on and where their models stand. The fixture sets up the map, two model templates and
 * the record; a test may still change the record until it calls Load(). After loading,
 * UpdateViewport decides which pieces are visible, and their models arrive only as the map's task
 * queue is worked off.
 */
#include "map/layers/RailwayLayer.h"
#include "engine/assets/Template.h"
#include "engine/scene/Node.h"
#include "map/RegisterTypes.h"
#include "map/core/Map.h"
#include "map/data/LayerData.h"
#include "map/data/TerramoldData.h"
#include "map/models/ModelBase.h"
#include "map/resource/MapModuleResourceMgr.h"
#include "map/resource/MapResourceMgrImpl.h"
#include "map/templates/ModelTemplate.h"
#include "support/core/CoreTest.h"

#include <gmock/gmock.h>

#include <set>

namespace QEL::Map {
namespace {

using config::RailObjectType;

/// Four rails of 950 m in pieces of 100 m from the origin. Rail 2 points along +x and has all its pieces, rail 0
/// (along -x) its first; a tunnel stands far off.
class Railways : public test::CoreTest
{
public:
    Railways()
    {
        RegisterTypes();
        MapModuleResourceMgr::SetResourceManagerImpl(std::make_shared<MapResourceMgrImpl>());
        TheMap->Load(New<config::TerramoldData>(), nullptr, Vector3::Zero, Rect(), "", 1);
        Map::SetCurrentMap(TheMap);
        // The pieces refer to their models by these ids, 77 for a rail and 78 for the tunnel.
        for (const auto& [path, id] : {std::pair("R/rail.prefab", 77), std::pair("R/tunnel.prefab", 78)}) {
            Resources->Add(path, New<Template>());
            auto levels = std::make_shared<ModelTemplateLODInfo>();
            levels->existedLODs = {0};
            levels->lODPrefabPaths = {path};
            TheMap->AddModelTemplate(path, Rect(), false, {}, {}, levels, id);
        }
        Record->SetID(1006);
        Record->name = "LayerRailway";
        Record->width = 2000;
        Record->height = 2000;
        Record->count = 4;
        Record->railWidth = 6;
        Record->railTotalLength = 950;
        Record->railPrefabLength = 100;
        for (int32_t j = 0; j < 10; ++j) {
            // Piece j is centred half a length into its stretch: piece 3 lies at 50 + 300 = 350.
            // The rail of 950 needs ten pieces, the last one reaching past its end.
            Add(200 + j, {50.0f + 100.0f * static_cast<float>(j), 0, 0}, 2, j);
        }
        Add(300, {-50, 0, 0}, 0, 0);
        const Ptr<config::RailObjectData> tunnel = Add(400, {0, 0, -900}, 3, 9);
        // Add() has already put the piece in the record, but the pointer is shared, so changes
        // made before loading still count.
        tunnel->type = RailObjectType::Tunnel;
        tunnel->modelTemplateID = 78;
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

    // Appends a piece with the rail's model to the record and returns it for further changes.
    Ptr<config::RailObjectData> Add(int32_t id, Vector3 position, int32_t rail, int32_t segment)
    {
        const Ptr<config::RailObjectData> piece = New<config::RailObjectData>();
        piece->SetID(id);
        piece->position = position;
        piece->modelTemplateID = 77;
        piece->railIndex = rail;
        piece->segmentIndex = segment;
        Record->objects.push_back(piece);
        return piece;
    }

    Ptr<RailwayLayer> Load()
    {
        const Ptr<RailwayLayer> layer = New<RailwayLayer>(TheMap);
        layer->Load(Ptr<config::MapLayerData>(Record), nullptr, false);
        return layer;
    }

    // Collects the visible ids in a set, so comparisons do not depend on the order in which the
    // layer keeps them.
    static std::set<int32_t> Shown(const RailwayLayer& layer)
    {
        std::set<int32_t> ids;
        for (const auto& [id, object] : layer.railLayerData()->visibleObjects()) {
            ids.insert(id);
        }
        return ids;
    }

    /// A square view whose circle, half its diagonal, has that radius.
    static Rect CircleView(float x, float z, float radius)
    {
        // The half diagonal of a square is its half side times the root of two. For a radius of
        // 105 the half side is about 74.2.
        const float half = radius / std::sqrt(2.0f);
        return {x - half, z - half, 2 * half, 2 * half};
    }

    Ptr<Map> TheMap = New<Map>("railways", nullptr);
    Ptr<config::RailwayLayerData> Record = New<config::RailwayLayerData>();
};

TEST_F(Railways, TheRailsLeaveTheCentreAtEqualAnglesAndPiecesCountFromIt)
{
    // A length of 1000 gives round end points and exactly 1000 / 100 = 10 segments.
    Record->railTotalLength = 1000;
    const Ptr<RailwayLayer> layer = Load();
    const RailwayLayerData& data = *layer->railLayerData();
    const std::vector<Vector2> ends = {{-1000, 0}, {0, 1000}, {1000, 0}, {0, -1000}};
    ASSERT_EQ(data.railSegments().size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(data.railSegments()[i].end.x, ends[i].x, 1e-3) << i;
        EXPECT_NEAR(data.railSegments()[i].end.y, ends[i].y, 1e-3) << i;
        // Four rails are 360 / 4 = 90 degrees apart, starting at 180. Angles are not wrapped, so
        // rail 3 has 450, and they turn from +x towards -z: 270 degrees points along +z.
        EXPECT_FLOAT_EQ(data.GetRailAngle(static_cast<int32_t>(i)), 180.0f + 90.0f * static_cast<float>(i));
    }
    // 250 from the centre in pieces of 100 is 2.5, which lies in piece 2.
    EXPECT_EQ(data.GetRailSegmentIndex({250, 0, 0}, 100), 2);
    EXPECT_EQ(data.segmentCount(), 10);
}

TEST_F(Railways, APieceWithoutItsIndexTakesItFromItsDistanceAlongItsOwnAxis)
{
    Record->objects.clear();
    // The index -1 marks it as unset. Without rotation the piece's axis is x, and 249 / 100 rounds
    // down to 2.
    const Ptr<config::RailObjectData> piece = Add(500, {249, 0, 0}, 2, -1);
    piece->rotation = Quaternion::Identity;
    const Ptr<RailwayLayer> layer = Load();
    const auto& rail = layer->railLayerData()->railwayObjects()[2];
    ASSERT_TRUE(rail[2]);
    EXPECT_EQ(rail[2]->id(), 500);
}

TEST_F(Railways, TheViewsCircleShowsThePiecesItCrossesAndEveryRailsFirstPieceAndTunnelsAlways)
{
    const Ptr<RailwayLayer> layer = Load();
    EXPECT_TRUE(Shown(*layer).empty()) << "nothing is on before the first view";

    // A circle from 120 m to 330 m along rail 2 takes pieces 1 to 4.
    layer->UpdateViewport(CircleView(225, 0, 105), 0);
    // The circle's far end, at 3.3 pieces, still brings in piece 4. Piece 200 is on as the first
    // of its rail, although the circle starts beyond it.
    EXPECT_EQ(Shown(*layer), (std::set<int32_t>{200, 201, 202, 203, 204, 300, 400}));
    EXPECT_TRUE(layer->railLayerData()->showTunnels());

    // Far from every rail, only their first pieces and the tunnel stay.
    layer->UpdateViewport(CircleView(600, 600, 50), 0);
    EXPECT_EQ(Shown(*layer), (std::set<int32_t>{200, 300, 400}));

    // A circle over the whole rail takes all of it.
    layer->UpdateViewport(CircleView(475, 0, 600), 0);
    // Ten pieces on rail 2, the first of rail 0 and the tunnel.
    EXPECT_EQ(Shown(*layer).size(), 12u);
    float start = 0;
    float end = 0;
    EXPECT_TRUE(layer->railLayerData()->GetCircleLineSegmentIntersection({475, 0}, 600, 2, start, end));
    // The circle spans -125 to 1075 along the rail, and the result is cut to the rail's own 0 to
    // 950.
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 950);
    // The centre is 300 from the rail, more than the radius of 100.
    EXPECT_FALSE(layer->railLayerData()->GetCircleLineSegmentIntersection({475, 300}, 100, 2, start, end));
}

TEST_F(Railways, ThePiecesModelsStandUnderTheLayersRootWhereThePiecesLie)
{
    const Ptr<RailwayLayer> layer = Load();
    layer->UpdateViewport(CircleView(225, 0, 105), 0);
    // The views load their models through the map's queue.
    EXPECT_GT(TheMap->loadingTaskManager().taskCount(), 0u);
    // Each update does a part of the queued loading; the check after the loop proves that 20 are
    // enough.
    for (int frame = 0; frame < 20; ++frame) {
        TheMap->loadingTaskManager().Update();
    }
    EXPECT_EQ(TheMap->loadingTaskManager().taskCount(), 0u);
    const Ptr<MapObjectView> view = layer->GetLayerView().As<MapObjectLayerView>()->GetObjectView(203);
    ASSERT_TRUE(view && view->model() && view->model()->gameObject());
    const Ref<Node> model = view->model()->gameObject();
    EXPECT_EQ(model->Parent(), layer->GetLayerView()->root());
    // Id 203 is piece 3 of rail 2, recorded at x = 350.
    EXPECT_EQ(model->Position(), Vector3(350, 0, 0));
    layer->SetActive(false);
    // The model hangs under the layer's root, so switching the layer off hides it as well.
    EXPECT_FALSE(model->ActiveInHierarchy());
}

TEST_F(Railways, APieceOnARailThatDoesNotExistLeavesTheLayerEmpty)
{
    // Four rails have the indices 0 to 3, so 4 is the first invalid one.
    Add(600, {0, 0, 50}, 4, 0);
    test::ExpectError("its piece 600 lies on rail 4 of 4");
    const Ptr<RailwayLayer> layer = Load();
    // A single bad piece discards the valid ones too, yet the layer itself remains on the map and
    // still accepts viewport updates.
    EXPECT_TRUE(layer->railLayerData()->objects().empty());
    EXPECT_EQ(TheMap->GetMapLayerCount(), 1);
    layer->UpdateViewport(CircleView(225, 0, 105), 0);
    EXPECT_TRUE(Shown(*layer).empty());
}

} // namespace
} // namespace QEL::Map
