/*
 * Tests how map layers choose which objects are on and how their views follow. Layer data keeps
 * its objects in a quad tree and reports each switch through a callback, which the fixture hands
 * to the layer view; the view then makes, shows or hides the object's own view. Switches happen at
 * once or wait for the map's late update. Further tests cover the tree by itself, the message
 * queue that carries changes of place, and border layers whose models fade between detail levels.
 */
#include "engine/scene/Destroy.h"
#include "engine/scene/Node.h"
#include "map/RegisterTypes.h"
#include "map/core/Map.h"
#include "map/core/MapView.h"
#include "map/data/LayerData.h"
#include "map/data/TerramoldData.h"
#include "map/layers/CircleBorderLayer.h"
#include "map/layers/FrameAction.h"
#include "map/layers/MapLayerLODConfig.h"
#include "map/layers/MapObjectLayerData.h"
#include "map/layers/MapObjectLayerView.h"
#include "map/models/CrossfadeModel.h"
#include "map/models/ModelBase.h"
#include "map/resource/MapModuleResourceMgr.h"
#include "map/resource/MapResourceMgrImpl.h"
#include "map/templates/ModelTemplate.h"
#include "map/utils/GameMessageQueue.h"
#include "support/core/CoreTest.h"

#include <gmock/gmock.h>

#include <set>

namespace QEL::Map {
namespace {

using testing::UnorderedElementsAre;

/// A square object of 10 m.
Ptr<ModelData> Buoy(const Ref<Map>& map, int32_t id, float x, float z, bool listed = true)
{
    // The bounds are relative to the position and centred on it, so a buoy at (20, 20) covers (15,
    // 15) to (25, 25).
    return New<ModelData>(id, map, Vector3(x, 0, z), Quaternion::Identity, Vector3::One, nullptr, true,
                          Rect(-5, -5, 10, 10), listed);
}

TEST(QuadTree, ObjectsOnAQuadrantLineOrOutsideTheAreaStayAboveAndAreStillFound)
{
    const Ptr<Map> map = New<Map>("tree", nullptr);
    // Each level halves the side: 800 at the root, then 400, 200, 100 and, at depth 4, 50. The
    // buoy at (20, 20) covers 15 to 25 on both axes and fits a cell of the deepest level.
    QuadTree<ModelData> tree(0, 0, 800, 800, 4);
    const Ptr<ModelData> deep = Buoy(map, 1, 20, 20);
    // This one covers 395 to 405 along x and so crosses the middle line at 400. No quadrant holds
    // it whole, which keeps it at the root.
    const Ptr<ModelData> onLine = Buoy(map, 2, 400, 100);
    const Ptr<ModelData> outside = Buoy(map, 3, 2000, 2000);
    for (const Ptr<ModelData>& object : {deep, onLine, outside}) {
        tree.AddObject(object.Get());
    }
    EXPECT_EQ(tree.DepthOf(1), 4);
    EXPECT_EQ(tree.DepthOf(2), 0);
    EXPECT_EQ(tree.DepthOf(3), 0);

    std::vector<ModelData*> found;
    // The query covers 396 to 398 along x, left of the middle line, and still has to find the
    // object kept at the root. Its last argument is written to the visibilityValue of what it
    // finds.
    tree.GetIntersection(Rect(396, 96, 2, 2), IntersectCondition, found, 1);
    EXPECT_THAT(found, testing::ElementsAre(onLine.Get()));
    EXPECT_EQ(onLine->visibilityValue, 1);
    found.clear();
    // A query beyond the area looks only at the root: the deep object touching it would not count anyway.
    tree.GetIntersection(Rect(1990, 1990, 50, 50), IntersectCondition, found, 0);
    EXPECT_THAT(found, testing::ElementsAre(outside.Get()));
    found.clear();
    // The outside buoy also sits at the root but is not returned, so being at the root is not
    // enough: an object's own bounds must meet the query.
    tree.GetIntersection(Rect(0, 0, 800, 800), IntersectCondition, found, 0);
    EXPECT_THAT(found, UnorderedElementsAre(deep.Get(), onLine.Get()));
}

TEST(GameMessageQueue, AReceiverHearsAMessageOnceAndLeavesOnlyWhatItJoined)
{
    GameMessageQueue queue;
    // Receivers are told apart by address, not by value: both hold 0, and yet a removal for the
    // other one is refused.
    const int receiver = 0;
    const int other = 0;
    const std::string& name = GMMapObjectTransformChange::staticType();
    EXPECT_EQ(name, "GMMapObjectTransformChange");
    EXPECT_TRUE(queue.RegisterGameMessageHandler(name, &receiver, [](const GameMessage&) {}));
    EXPECT_FALSE(queue.RegisterGameMessageHandler(name, &receiver, [](const GameMessage&) {}));
    // One receiver may join under several names. Leaving one of them must not touch its entry
    // under another, which the last count confirms.
    EXPECT_TRUE(queue.RegisterGameMessageHandler("Other", &receiver, [](const GameMessage&) {}));
    EXPECT_FALSE(queue.RemoveGameMessageHandler(name, &other));
    EXPECT_FALSE(queue.RemoveGameMessageHandler("Nobody", &receiver));
    EXPECT_TRUE(queue.RemoveGameMessageHandler(name, &receiver));
    EXPECT_EQ(queue.HandlerCount(name), 0u);
    EXPECT_EQ(queue.HandlerCount("Other"), 1u);
}

/// A model that is one node under the layer's root.
class NodeModel final : public ModelBase
{
public:
    explicit NodeModel(Ref<Node> node) { mGameObject = std::move(node); }
    // The model has no pool to go back to, so a release ends it directly.
    void Release() override { OnDestroy(); }
};

class BuoyView final : public MapObjectView
{
public:
    using MapObjectView::MapObjectView;

    // Counts the calls that report a change of level and ignores the zoom itself.
    void SetZoom(float, bool lodChanged) override { zoomed += lodChanged ? 1 : 0; }
    void DestroyModelImpl() override
    {
        // The pointer is cleared after the release, so a second call finds no model and does
        // nothing.
        if (mModel) {
            mModel->Release();
            mModel = nullptr;
        }
    }

    int zoomed = 0;
    int made = 0;

protected:
    // The count lets a test tell a view that was kept from one whose model was built again. The
    // node's name joins id and level, as in "buoy1011_0", and its parent is the layer's root.
    Ptr<ModelBase> CreateModelInternal(IMapObjectData& data, int32_t lod) override
    {
        ++made;
        return New<NodeModel>(
            Node::Create("buoy" + std::to_string(data.GetEntityID()) + "_" + std::to_string(lod), layerView()->root()));
    }
};

class BuoyLayerView final : public MapObjectLayerView
{
public:
    using MapObjectLayerView::MapObjectLayerView;

protected:
    Ptr<MapObjectView> CreateObjectView(IMapObjectData& data) override
    {
        const Ptr<BuoyView> view = New<BuoyView>(data, Ref<MapObjectLayerView>(this));
        // The model is made along with the view, at the layer's present level, so the view has a
        // node by the time Shown() looks at it.
        view->CreateModel(data, mLayerData->currentLOD());
        return view;
    }
};

/// The buoys' data, which can be told to switch its objects through the map's frame actions.
class BuoyLayerData final : public QuadTreeObjectLayerData
{
public:
    using QuadTreeObjectLayerData::QuadTreeObjectLayerData;

    // To be called before a viewport update. Switches then wait for the map's LateUpdate instead
    // of reaching the callback during the update.
    void SwitchInFrameActions() { mUseFrameAction = true; }
};

class ObjectLayers : public test::CoreTest
{
public:
    ObjectLayers()
    {
        RegisterTypes();
        MapModuleResourceMgr::SetResourceManagerImpl(std::make_shared<MapResourceMgrImpl>());
        TheMap->Load(New<config::TerramoldData>(), nullptr, Vector3::Zero, Rect(), "", 1);
        std::vector<MapLayerLODConfig::LOD> levels(2);
        // Level 1 begins at zoom 10; level 0 keeps its default.
        levels[1].changeZoom = 10;
        // The 40 is the layer's id, which decides later whether a transform message is meant for
        // this layer.
        const MapLayerDataHeader header(40, "buoys", 1, 1, 1000, 1000, config::GridType::Rectangle, Vector3::Zero, 0);
        Data =
            New<BuoyLayerData>(header, New<MapLayerLODConfig>(TheMap, levels), TheMap, std::vector<int32_t>{}, nullptr);
        View = New<BuoyLayerView>(Ptr<MapLayerData>(Data), false);
        // The data does not know the view; this callback joins them. Counting first lets a test
        // see whether an update switched anything at all.
        Data->SetObjectActiveStateChangeCallback([this](IMapObjectData* data, int32_t lod) {
            ++Switches;
            View->OnObjectActiveStateChange(*data, lod);
        });
        // A buoy every 100 m.
        Data->isLoading = true;
        // Ids run along x first: i = 11 gives buoy 1011 at (150, 150), and i = 26 gives 1026 at
        // (650, 250).
        for (int32_t i = 0; i < 100; ++i) {
            EXPECT_TRUE(Data->AddObjectData(Buoy(TheMap, 1000 + i, 50.0f + 100.0f * static_cast<float>(i % 10),
                                                 50.0f + 100.0f * static_cast<float>(i / 10)),
                                            false));
        }
        Data->isLoading = false;
    }

    void TearDown() override
    {
        // Taken down from the outside in: the view works on the data and the data on the map, so
        // each goes before what it uses. The resource manager is cleared after all of them.
        View->OnDestroy();
        Data->OnDestroy();
        TheMap->Unload();
        MapModuleResourceMgr::SetResourceManagerImpl(nullptr);
        CoreTest::TearDown();
    }

    /// The ids of the objects that are on, with a view on.
    std::set<int32_t> Shown() const
    {
        std::set<int32_t> ids;
        // Walks the data's visible objects and checks the view's side of each, so the two cannot
        // drift apart unnoticed.
        for (const auto& [id, object] : Data->visibleObjects()) {
            ids.insert(id);
            const Ptr<MapObjectView> view = View->GetObjectView(id);
            EXPECT_TRUE(view && view->transform() && view->transform()->ActiveSelf()) << id;
        }
        return ids;
    }

    Ptr<Map> TheMap = New<Map>("objects", nullptr);
    Ptr<BuoyLayerData> Data;
    Ptr<BuoyLayerView> View;
    int Switches = 0;
};

TEST_F(ObjectLayers, ObjectsStreamInAndOutAsTheViewLeavesItsOuterRectangle)
{
    // Id 1000 belongs to the fixture's first buoy, so a second one is refused. Adding objects
    // switches none of them on; that takes a viewport update.
    EXPECT_FALSE(Data->AddObjectData(Buoy(TheMap, 1000, 10, 10), false));
    EXPECT_TRUE(Data->visibleObjects().empty());
    EXPECT_EQ(Switches, 0);

    // The outer rectangle moves to the view grown by 10 m on every side, so (90, 90) to (310, 310).
    Data->UpdateViewport({100, 100, 200, 200}, 0);
    // Between 90 and 310 lie the buoys at 150 and 250 on both axes. Those at 50 end at 55, and
    // those at 350 begin at 345.
    EXPECT_EQ(Shown(), (std::set<int32_t>{1011, 1012, 1021, 1022}));
    EXPECT_EQ(View->viewCount(), 4u);
    const int first = Switches;

    // Inside the outer rectangle and holding the inner one: nothing is looked at again.
    Data->UpdateViewport({105, 105, 200, 200}, 0);
    // The new view spans 105 to 305, still within 90 to 310.
    EXPECT_EQ(Switches, first);

    Data->UpdateViewport({600, 100, 200, 200}, 0);
    // Grown by 10 m, the view spans 590 to 810 along x and takes in columns 6 and 7. The four
    // views of the first place are hidden but kept, which makes eight in all.
    EXPECT_EQ(Shown(), (std::set<int32_t>{1016, 1017, 1026, 1027}));
    EXPECT_EQ(View->visibleViewCount(), 4u);
    EXPECT_EQ(View->viewCount(), 8u);
    const Ptr<MapObjectView> away = View->GetObjectView(1011);
    ASSERT_TRUE(away);
    EXPECT_FALSE(away->transform()->ActiveSelf());

    // Back again: the kept views come back without new models.
    Data->UpdateViewport({100, 100, 200, 200}, 0);
    EXPECT_EQ(Shown().count(1011), 1u);
    // This view was fetched before the way back, so a count of 1 shows that its first model is
    // still the one in use.
    EXPECT_EQ(dynamic_cast<BuoyView&>(*away).made, 1);
    EXPECT_EQ(View->viewCount(), 8u);
}

TEST_F(ObjectLayers, ALayerThatSwitchesInFrameActionsShowsItsObjectsWhenTheMapRunsThem)
{
    Data->SwitchInFrameActions();
    // A generous limit lets a single LateUpdate run all the waiting switches, so the results do
    // not hang on how fast the machine is.
    TheMap->frameActionManager().SetOneFrameMaxExecuteTime(1000);
    Data->UpdateViewport({100, 100, 200, 200}, 0);
    EXPECT_TRUE(Shown().empty());
    EXPECT_EQ(Switches, 0);

    TheMap->LateUpdate();
    EXPECT_EQ(Shown(), (std::set<int32_t>{1011, 1012, 1021, 1022}));
    EXPECT_EQ(Switches, 4);

    Data->UpdateViewport({600, 100, 200, 200}, 0);
    // Hiding waits as well: the four old buoys stay on until the map runs the actions.
    EXPECT_EQ(Shown().size(), 4u);
    TheMap->LateUpdate();
    EXPECT_EQ(Shown(), (std::set<int32_t>{1016, 1017, 1026, 1027}));

    // Switches still waiting when the layer lets go of its objects come to nothing.
    Data->UpdateViewport({100, 600, 200, 200}, 0);
    const int before = Switches;
    // TearDown will call OnDestroy on the same data again, so the layer has to bear a second call.
    Data->OnDestroy();
    TheMap->LateUpdate();
    EXPECT_EQ(Switches, before);
}

TEST_F(ObjectLayers, AZoomSwitchesLevelsAndAStoppedLayerKeepsItsObjectsUntilItResumes)
{
    std::vector<int> lods;
    TheMap->MapLayerLODChangeEvent.Add([&](const std::string&, int lod) { lods.push_back(lod); });
    // A level includes its own threshold: zoom 10 already belongs to level 1. The call returns
    // true because the level changed.
    EXPECT_TRUE(Data->UpdateViewport({100, 100, 200, 200}, 10));
    EXPECT_EQ(Data->currentLOD(), 1);
    // Looked up, this zoom would go back to level 0; it is too close to the last one to be looked up at all.
    EXPECT_FALSE(Data->UpdateViewport({100, 100, 200, 200}, 9.99999f));
    EXPECT_EQ(Data->currentLOD(), 1);
    View->SetZoom(12, true);
    EXPECT_EQ(dynamic_cast<BuoyView&>(*View->GetObjectView(1011)).zoomed, 1);
    // With levels turned off on the map, zoom 1 does not bring level 0 back, so the event is heard
    // just once, for level 1.
    TheMap->enableLOD = false;
    EXPECT_FALSE(Data->UpdateViewport({100, 100, 200, 200}, 1));
    EXPECT_THAT(lods, testing::ElementsAre(1));

    Data->StopUpdateViewport(true);
    const std::set<int32_t> before = Shown();
    Data->UpdateViewport({600, 600, 200, 200}, 1);
    EXPECT_EQ(Shown(), before);

    // Resuming weighs the whole layer as the old view against the present one: what is in both keeps its state.
    Map::SetCurrentMap(TheMap);
    // Resuming is given no rectangle, so the present view is set on the map, which is made current
    // for the call and taken back afterwards. The view from 100 to 200 meets buoy 1011 at (150,
    // 150); its nearest neighbours begin at 245.
    TheMap->viewport = {100, 100, 100, 100};
    Data->StopUpdateViewport(false);
    EXPECT_EQ(Shown(), (std::set<int32_t>{1011}));
    Map::SetCurrentMap(nullptr);

    std::vector<ModelData*> found;
    // Buoys at 50, 150 and 250 on each axis count, the last because it begins at 245: three by
    // three makes nine. A plain search leaves visibilityValue at 0, even for 1011, which is on.
    Data->FindObjectsInRange(0, 0, 250, 250, found);
    EXPECT_EQ(found.size(), 9u);
    for (const ModelData* object : found) {
        EXPECT_EQ(object->visibilityValue, 0);
    }
}

TEST_F(ObjectLayers, AMovedObjectsViewFollowsTheMessagesOfItsOwnLayer)
{
    Data->UpdateViewport({100, 100, 200, 200}, 0);
    const Ptr<MapObjectData> object = Data->GetObjectData(1011);
    ASSERT_TRUE(object);
    EXPECT_EQ(View->GetObjectView(1011)->transform()->Parent(), View->root());
    EXPECT_EQ(View->root()->Parent(), TheMap->root());

    // The message is one shared object that is filled in and used again. Its data pointer is
    // cleared below, before the moved buoy it points to goes out of scope.
    GMMapObjectTransformChange& message = MapObjectLayerData::transformChangeMessage();
    const Ptr<ModelData> moved = Buoy(TheMap, 1011, 170, 180, false);
    moved->SetScale({2, 2, 2});
    message.data = moved.Get();
    // The id of a different layer: the view must leave its node where it is.
    message.layerID = 41;
    View->OnObjectTransformChange(message);
    const Ref<Node> node = View->GetObjectView(1011)->transform();
    EXPECT_EQ(node->LocalPosition(), Vector3(150, 0, 150));
    message.layerID = 40;
    View->OnObjectTransformChange(message);
    EXPECT_EQ(node->LocalPosition(), Vector3(170, 0, 180));
    EXPECT_EQ(node->LocalScale(), Vector3(2, 2, 2));
    message.data = nullptr;

    EXPECT_EQ(TheMap->messageQueue().HandlerCount(GMMapObjectTransformChange::staticType()), 1u);
    View->OnDestroy();
    EXPECT_EQ(TheMap->messageQueue().HandlerCount(GMMapObjectTransformChange::staticType()), 0u);
    Step();
    // A Ref does not keep its node alive; after the step it reads as false.
    EXPECT_FALSE(node);
    // TearDown destroys the view in this member, so a new one replaces the one that is already
    // gone.
    View = New<BuoyLayerView>(Ptr<MapLayerData>(Data), false);
}

/// A border layer of two buoys, one of them lasting, over a template of four levels, combined from level 2.
class BorderLayers : public test::CoreTest
{
public:
    BorderLayers()
    {
        RegisterTypes();
        MapModuleResourceMgr::SetResourceManagerImpl(std::make_shared<MapResourceMgrImpl>());
        TheMap->Load(New<config::TerramoldData>(), nullptr, Vector3::Zero, Rect(), "", 1);
        auto levels = std::make_shared<ModelTemplateLODInfo>();
        // Each level has a prefab of its own whose name ends in the level's number, which is what
        // Levels() reads back.
        for (int32_t lod = 0; lod < 4; ++lod) {
            const std::string path = "Map/buoy_lod" + std::to_string(lod) + ".prefab";
            Resources->Add(path, New<Node>(path));
            levels->existedLODs.push_back(lod);
            levels->lODPrefabPaths.push_back(path);
        }
        TheMap->AddModelTemplate("Map/buoy_lod0.prefab", Rect(), false, {}, {}, levels, 77);

        const Ptr<config::CircleBorderLayerData> record = New<config::CircleBorderLayerData>();
        record->SetID(2);
        record->name = "LayerCircleBorder";
        record->width = 1000;
        record->height = 1000;
        record->combineBorderLOD = 2;
        record->config = New<config::MapLayerLODConfig>();
        record->config->lodConfigs.clear();
        for (int lod = 0; lod < 4; ++lod) {
            config::MapLayerLODConfigItem item;
            // The levels begin at zoom 0, 10, 20 and 30, and with a threshold of 0 they change
            // exactly there.
            item.changeZoom = 10.0f * static_cast<float>(lod);
            item.changeZoomThreshold = 0;
            record->config->lodConfigs.push_back(item);
        }
        for (const auto& [id, lasting] : {std::pair(2001, false), std::pair(2002, true), std::pair(2003, false)}) {
            const Ptr<config::CircleBorderData> buoy = New<config::CircleBorderData>();
            buoy->SetID(id);
            // The buoys stand at x = 100 for 2001, 120 for 2002 and 50 for 2003. The last one
            // names template 99, which the map does not have.
            buoy->position = {id == 2003 ? 50.0f : 100.0f + static_cast<float>(id - 2001) * 20, 0, 100};
            buoy->modelTemplateID = id == 2003 ? 99 : 77;
            buoy->isAlwaysVisibleAtHigherLODs = lasting;
            record->objects.push_back(buoy);
        }
        // Loading looks up the buoys' templates in the map, so the map is set, and template 77
        // added to it, before this.
        Layer->SetMap(TheMap);
        Layer->Load(record, nullptr, false);
    }

    void TearDown() override
    {
        TheMap->Unload();
        MapModuleResourceMgr::SetResourceManagerImpl(nullptr);
        CoreTest::TearDown();
    }

    /// The levels that a buoy's model shows: the one it keeps, then the one it fades in ("-" for none).
    std::string Levels(int32_t id) const
    {
        const auto& view = dynamic_cast<MapObjectLayerView&>(*Layer->GetLayerView());
        const Ptr<MapObjectView> objectView = view.GetObjectView(id);
        const auto* model = objectView ? dynamic_cast<CrossfadeModel*>(objectView->model().Get()) : nullptr;
        // Covers a buoy without a view and one whose view has no model at this level.
        if (!model) {
            return "none";
        }
        const auto level = [](const Ref<Node>& node) {
            // One character after "lod" is enough, as the levels run from 0 to 3: a name with
            // "buoy_lod2" gives "2".
            const size_t at = node ? node->Name.find("lod") : std::string::npos;
            return at == std::string::npos ? std::string("-") : node->Name.substr(at + 3, 1);
        };
        return level(model->currentLODObject()) + level(model->newLODObject());
    }

    Ptr<Map> TheMap = New<Map>("borders", nullptr);
    Ptr<CircleBorderLayer> Layer = New<CircleBorderLayer>();
};

TEST_F(BorderLayers, BordersFadeBelowTheCombinedLevelAndOnlyLastingOnesStayAtIt)
{
    const auto& data = dynamic_cast<QuadTreeObjectLayerData&>(*Layer->GetLayerData());
    // The buoy of an unknown template is left out, without an error.
    EXPECT_EQ(data.objects().size(), 2u);
    // The layer is found by its class name, not by the record's name, "LayerCircleBorder".
    EXPECT_EQ(TheMap->GetTypedLayer("CircleBorderLayer"), Ptr<MapLayerBase>(Layer));
    const Rect view(0, 0, 300, 300);
    Layer->UpdateViewport(view, 0);
    EXPECT_EQ(Levels(2001), "0-");
    EXPECT_EQ(Levels(2002), "0-");

    EXPECT_TRUE(Layer->UpdateViewport(view, 10));
    EXPECT_EQ(Levels(2001), "1-");
    EXPECT_TRUE(Layer->UpdateViewport(view, 20));
    // Level 2 is where the borders are combined, so the buoy that does not last loses its model
    // but gets one again on the way back to level 1.
    EXPECT_EQ(Levels(2001), "none");
    // The lasting buoy fades in the new level over nothing, as the old one is not kept at the combined levels.
    EXPECT_EQ(Levels(2002), "-2");
    EXPECT_TRUE(Layer->UpdateViewport(view, 30));
    EXPECT_EQ(Levels(2002), "-3");
    EXPECT_TRUE(Layer->UpdateViewport(view, 10));
    EXPECT_EQ(Levels(2001), "1-");
    EXPECT_EQ(Levels(2002), "1-");

    // The lasting buoy is in any view of the map; the other leaves with its place.
    Layer->UpdateViewport({5000, 5000, 300, 300}, 10);
    EXPECT_EQ(Levels(2001), "none");
    EXPECT_EQ(Levels(2002), "1-");
}

} // namespace
} // namespace QEL::Map
