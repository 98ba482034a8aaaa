/*
 * Checks that a layer of moving objects switches them on and off by region as the view moves, and
 * which layer the map hands out when two of one kind exist. Objects are put into the layer's data,
 * which sorts them into square regions. UpdateViewport compares the old and new views, sets each
 * object's active flag and reports the change through a callback, and the callback passes it to
 * the layer's view, which shows or hides the node. The tests compare the flags, the recorded
 * switches and the view's nodes.
 */
#include "map/layers/DynamicObjectLayer.h"
#include "engine/scene/Node.h"
#include "map/RegisterTypes.h"
#include "map/core/Map.h"
#include "map/data/LayerData.h"
#include "map/data/TerramoldData.h"
#include "map/resource/MapModuleResourceMgr.h"
#include "map/resource/MapResourceMgrImpl.h"
#include "map/templates/ModelTemplate.h"
#include "support/core/CoreTest.h"

#include <gmock/gmock.h>

#include <set>

namespace QEL::Map {
namespace {

/// A boat in the middle of a region.
class Boat final : public IDynamicObjectData
{
public:
    Boat(int32_t id, Vector3 position) : Id(id), Position(position) {}

    int32_t GetEntityID() const override { return Id; }
    // Must equal the id that the fixture registers its model template under, or the boat has no
    // prefab to show.
    int32_t GetModelTemplateID() const override { return 55; }
    Vector3 GetPosition() const override { return Position; }
    Vector3 GetScale() const override { return {2, 2, 2}; }
    Quaternion GetRotation() const override { return Quaternion::Identity; }
    bool IsObjActive() const override { return Active; }
    // Returns whether the flag really changed, so that a caller can tell a switch from a repeated
    // setting.
    bool SetObjActive(bool active) override
    {
        const bool changed = active != Active;
        Active = active;
        return changed;
    }

    int32_t Id;
    Vector3 Position;
    bool Active = false;
};

class DynamicObjects : public test::CoreTest
{
public:
    DynamicObjects()
    {
        RegisterTypes();
        MapModuleResourceMgr::SetResourceManagerImpl(std::make_shared<MapResourceMgrImpl>());
        TheMap->Load(New<config::TerramoldData>(), nullptr, Vector3::Zero, Rect(), "", 1);
        // Two levels of detail, each with a prefab of its own in the resources. The lists run in
        // parallel: level lod uses the path at the same index.
        auto levels = std::make_shared<ModelTemplateLODInfo>();
        for (int32_t lod = 0; lod < 2; ++lod) {
            const std::string path = "Map/boat_lod" + std::to_string(lod) + ".prefab";
            Resources->Add(path, New<Node>(path));
            levels->existedLODs.push_back(lod);
            levels->lODPrefabPaths.push_back(path);
        }
        TheMap->AddModelTemplate("Map/boat_lod0.prefab", Rect(), false, {}, {}, levels, 55);
    }

    void TearDown() override
    {
        TheMap->Unload();
        MapModuleResourceMgr::SetResourceManagerImpl(nullptr);
        CoreTest::TearDown();
    }

    /// A layer of 600 m by 600 m, ten regions a side, whose level 1 from zoom 10 hides its objects.
    Ptr<DynamicObjectLayer> Load(float width, float height)
    {
        // The map keeps the loaded layer, so a caller may drop the returned pointer. Calling this
        // twice gives the map two layers with the same id and name.
        const Ptr<config::MapObjectLayerData> record = New<config::MapObjectLayerData>();
        record->SetID(9);
        record->name = "LayerDynamicObject";
        record->width = width;
        record->height = height;
        record->config = New<config::MapLayerLODConfig>();
        config::MapLayerLODConfigItem hidden;
        hidden.changeZoom = 10;
        hidden.changeZoomThreshold = 0;
        hidden.hideObject = true;
        record->config->lodConfigs.push_back(hidden);
        const Ptr<DynamicObjectLayer> layer = New<DynamicObjectLayer>();
        layer->SetMap(TheMap);
        layer->Load(record, nullptr, false);
        return layer;
    }

    Ptr<Map> TheMap = New<Map>("boats", nullptr);
};

TEST_F(DynamicObjects, OnlyTheRegionsBetweenTheOldAndTheNewViewAreSwitched)
{
    // Regions are 60 m wide and a partial one counts as whole: 130 / 60 is rounded up to 3. This
    // layer stays in the map, so the lookup below also shows that the newer one is found.
    EXPECT_EQ(Load(130, 60)->horizontalTileCount(), 3);
    const Ptr<DynamicObjectLayer> layer = Load(600, 600);
    EXPECT_EQ(TheMap->GetTypedLayer("DynamicObjectLayer"), Ptr<MapLayerBase>(layer));
    auto& data = dynamic_cast<DynamicObjectLayerData&>(*layer->GetLayerData());
    auto& view = dynamic_cast<DynamicObjectLayerView&>(*layer->GetLayerView());
    std::vector<std::unique_ptr<Boat>> boats;
    for (int32_t y = 0; y < 10; ++y) {
        for (int32_t x = 0; x < 10; ++x) {
            // Each boat stands in the centre of its region and its id spells the place: 33 is
            // column 3, row 3. Holding them by unique_ptr keeps their addresses fixed while the
            // vector grows, as the layer is given references.
            boats.push_back(std::make_unique<Boat>(x + 10 * y, Vector3(30.0f + 60.0f * x, 0, 30.0f + 60.0f * y)));
            data.AddObject(*boats.back());
        }
    }
    // Its x is below zero, so it belongs to no region of the grid and is kept in the invalid
    // region, where no view reaches it.
    Boat stray(500, {-100, 0, 50});
    data.AddObject(stray);
    EXPECT_EQ(data.invalidRegion().objects.size(), 1u);

    std::vector<std::pair<int32_t, bool>> switches;
    // Notes the flag as it stands when the callback runs, which is already the new state, and then
    // hands the switch to the view so that the nodes follow.
    const auto& callback = [&](IDynamicObjectData& object, int32_t lod) {
        switches.emplace_back(object.GetEntityID(), object.IsObjActive());
        view.OnObjectActiveStateChange(object, lod);
    };
    data.SetObjectActiveStateChangeCallback(callback);
    // Gathers the active boats and checks them against the view, so that every use also proves
    // that flags and nodes agree.
    const auto shown = [&] {
        std::set<int32_t> ids;
        for (const auto& boat : boats) {
            if (boat->Active) {
                ids.insert(boat->Id);
                EXPECT_TRUE(view.GetView(boat->Id)) << boat->Id;
            }
        }
        EXPECT_EQ(view.shownCount(), ids.size());
        return ids;
    };

    // Regions 2 to 4 across and up.
    layer->UpdateViewport({130, 130, 150, 150}, 0);
    // The view spans 130 to 280 m: 130 / 60 falls in region 2 and 280 / 60 in region 4, on both
    // axes.
    EXPECT_EQ(shown(), (std::set<int32_t>{22, 23, 24, 32, 33, 34, 42, 43, 44}));
    const Ref<Node> boat = view.GetView(33);
    // Boat 33 stands at 30 + 60 * 3 = 210 on both axes; the scale is the object's own.
    EXPECT_EQ(boat->LocalPosition(), Vector3(210, 0, 210));
    EXPECT_EQ(boat->LocalScale(), Vector3(2, 2, 2));

    // One region right and up: the left column and bottom row go, the right column and top row come, each once.
    switches.clear();
    // The view now covers regions 3 to 5. The four regions 33, 34, 43 and 44 are in both views and
    // must not be switched, which leaves five off and five on.
    layer->UpdateViewport({190, 190, 150, 150}, 0);
    EXPECT_THAT(switches, testing::UnorderedElementsAre(std::pair(22, false), std::pair(23, false),
                                                        std::pair(24, false), std::pair(32, false),
                                                        std::pair(42, false), std::pair(35, true), std::pair(45, true),
                                                        std::pair(53, true), std::pair(54, true), std::pair(55, true)));
    // Diagonally back down and left.
    switches.clear();
    layer->UpdateViewport({130, 130, 150, 150}, 0);
    EXPECT_EQ(switches.size(), 10u);
    EXPECT_EQ(shown(), (std::set<int32_t>{22, 23, 24, 32, 33, 34, 42, 43, 44}));

    // A level that hides its objects switches all off, also in regions that enter the view.
    EXPECT_TRUE(layer->UpdateViewport({190, 190, 150, 150}, 12));
    EXPECT_TRUE(shown().empty());
    // Zoom 1 is below the hiding level's 10. The rectangle is unchanged, so the true result comes
    // from the change of level alone, and the nine regions must come back without any movement.
    EXPECT_TRUE(layer->UpdateViewport({190, 190, 150, 150}, 1));
    EXPECT_EQ(shown().size(), 9u);

    // Leaving the grid switches off every region of the old view that lies in it.
    layer->UpdateViewport({5000, 5000, 150, 150}, 1);
    EXPECT_TRUE(shown().empty());
    EXPECT_FALSE(stray.Active);
}

TEST_F(DynamicObjects, TheMapReachesTheNewerLayerOfAKindUntilThatOneGoes)
{
    Load(130, 60);
    const Ptr<DynamicObjectLayer> newer = Load(600, 600);
    ASSERT_EQ(TheMap->GetMapLayerCount(), 2);
    // This removes the older layer, and the lookup by kind must not be lost with it. The newer
    // layer then moves down to index 0, which is why the same index is removed again.
    EXPECT_TRUE(TheMap->RemoveMapLayerByIndex(0));
    EXPECT_EQ(TheMap->GetTypedLayer("DynamicObjectLayer"), Ptr<MapLayerBase>(newer));
    EXPECT_TRUE(TheMap->RemoveMapLayerByIndex(0));
    EXPECT_FALSE(TheMap->GetTypedLayer("DynamicObjectLayer"));
    EXPECT_FALSE(TheMap->RemoveMapLayerByIndex(0));
}

} // namespace
} // namespace QEL::Map
