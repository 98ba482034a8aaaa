/*
 * Tests the region layer and the region colour layer on a loaded map whose resources are held in
 * memory. The fixture registers the types, installs a resource manager and makes its map the
 * current one; a test then fills a config record, loads a layer from it and looks at the layer's
 * data or view. Region meshes are checked through the node tree that a viewport update builds.
 * Region colours come from the record, while their properties come from a separate side file that
 * is matched to the record by region id.
 */
#include "base/bytes/ByteWriter.h"
#include "engine/assets/Template.h"
#include "engine/assets/TextAsset.h"
#include "engine/scene/Node.h"
#include "map/RegisterTypes.h"
#include "map/core/Map.h"
#include "map/core/MapView.h"
#include "map/data/TerramoldData.h"
#include "map/data/TerritoryLayerData.h"
#include "map/layers/GameObjectPool.h"
#include "map/layers/RuntimeRegionLayer.h"
#include "map/resource/MapModuleResourceMgr.h"
#include "map/resource/MapResourceMgrImpl.h"
#include "map/utils/PropertyData.h"
#include "support/core/CoreTest.h"

#include <gmock/gmock.h>

namespace QEL::Map {
namespace {

/// Writes a region colour properties file: per sub-layer, (region id, one integer property "tax") pairs.
Bytes PropertiesFile(const std::vector<std::vector<std::pair<int32_t, int32_t>>>& layers)
{
    // The file starts with the integer 1 and the number of sub-layers. A sub-layer is a count of
    // entries, and an entry is a region id followed by a property list, which here has a single
    // element of type, name and value.
    ByteWriter writer;
    writer.WriteInt32(1);
    writer.WriteInt32(static_cast<int32_t>(layers.size()));
    for (const auto& entries : layers) {
        writer.WriteInt32(static_cast<int32_t>(entries.size()));
        for (const auto& [region, tax] : entries) {
            writer.WriteInt32(region);
            writer.WriteInt32(1);
            writer.WriteInt32(static_cast<int32_t>(PropertyType::Int));
            // The byte length of "tax", written by hand because WriteText is not given one. It
            // must change together with the name, or the value is read from the wrong place.
            writer.WriteInt32(3);
            writer.WriteText("tax");
            writer.WriteInt32(tax);
        }
    }
    return writer.Data();
}

// Keeps one loaded map for the length of a test, together with the global state that the layers
// use: the resource manager and the current map.
class RegionLayers : public test::CoreTest
{
public:
    RegionLayers()
    {
        RegisterTypes();
        MapModuleResourceMgr::SetResourceManagerImpl(std::make_shared<MapResourceMgrImpl>());
        TheMap->Load(New<config::TerramoldData>(), nullptr, Vector3::Zero, Rect(), "", 1);
        Map::SetCurrentMap(TheMap);
        // Empty templates are enough, since the tests look at names, parents and active flags and
        // not at meshes.
        for (const char* path : {"G/north.prefab", "G/south.prefab", "G/line.prefab", "G/border.prefab"}) {
            Resources->Add(path, New<Template>());
        }
    }

    void TearDown() override
    {
        // The map is unloaded while it is still the current one and the resource manager is still
        // installed. The globals are cleared after that, so that nothing of this map reaches the
        // next test, and the base class comes last.
        TheMap->Unload();
        Map::SetCurrentMap(nullptr);
        MapModuleResourceMgr::SetResourceManagerImpl(nullptr);
        CoreTest::TearDown();
    }

    void AddFile(const std::string& path, const Bytes& bytes)
    {
        // A binary file is served as a text asset whose Text holds the raw bytes, zeros included,
        // which is why it is assigned from a range and not from a C string.
        const Ptr<TextAsset> asset = New<TextAsset>();
        asset->Text.assign(bytes.begin(), bytes.end());
        Resources->Add(path, asset);
    }

    Ptr<config::RuntimeRegionColorLayerData> ColorRecord()
    {
        const auto record = New<config::RuntimeRegionColorLayerData>();
        record->SetID(14);
        record->name = "LayerRegionColor";
        const auto sub = New<config::RuntimeRegionColorSubLayerData>();
        sub->name = "quarters";
        sub->horizontalTileCount = 2;
        sub->verticalTileCount = 1;
        sub->regionIDs = {1, 2};
        // Two regions share id 2 and differ only in colour, which lets a test tell which of them
        // received the properties of that id.
        sub->regions = {{1, Color::White}, {2, Color(1, 0, 0, 1)}, {2, Color(0, 1, 0, 1)}};
        record->layers = {sub};
        return record;
    }

    // Created before the constructor body runs, which already loads it.
    Ptr<Map> TheMap = New<Map>("regions", nullptr);
};

TEST_F(RegionLayers, ARegionShowsItsMeshAndKeepsItsBorderLineHiddenUnderOnePooledObject)
{
    const auto record = New<config::RuntimeRegionLayerData>();
    record->SetID(13);
    record->name = "LayerRegion";
    record->layerWidth = 100;
    record->layerHeight = 100;
    record->borderPrefabPath = "G/border.prefab";
    // The two regions split a square of 100 by 100 into an upper and a lower half. Only the north
    // one names a border line prefab; the empty path of the south one means that it has no line.
    for (const auto& [path, line, bounds] : {std::tuple("G/north.prefab", "G/line.prefab", Rect(0, 50, 100, 50)),
                                             std::tuple("G/south.prefab", "", Rect(0, 0, 100, 50))}) {
        const auto region = New<config::RuntimeRegionData>();
        region->assetPath = path;
        region->borderLinePrefabPath = line;
        region->worldBounds = bounds;
        record->regions.push_back(region);
    }
    const Ptr<RuntimeRegionLayer> layer = New<RuntimeRegionLayer>(TheMap);
    layer->Load(Ptr<config::MapLayerData>(record), nullptr, false);
    const auto& view = dynamic_cast<RuntimeRegionLayerView&>(*layer->GetLayerView());
    // The border of the whole layer exists as soon as the layer is loaded, before any viewport
    // update, and hangs directly under the root.
    ASSERT_TRUE(view.borderGameObject());
    EXPECT_EQ(view.borderGameObject()->Parent(), view.root());

    EXPECT_FALSE(layer->UpdateViewport(Rect(0, 0, 100, 100), 0));
    std::vector<const RuntimeRegionModel*> models;
    // The viewport covers both regions, so both must have a view and a model by now. The expected
    // tree is the layer's root, a "Dummy" object for the model, and the region's mesh below that.
    for (const auto& [id, object] : dynamic_cast<const MapObjectLayerData&>(*layer->GetLayerData()).objects()) {
        const Ptr<MapObjectView> objectView = view.GetObjectView(id);
        ASSERT_TRUE(objectView);
        const auto* model = dynamic_cast<const RuntimeRegionModel*>(objectView->model().Get());
        ASSERT_TRUE(model) << id;
        EXPECT_EQ(model->gameObject()->Name, "Dummy");
        EXPECT_EQ(model->gameObject()->Parent(), view.root());
        ASSERT_TRUE(model->regionObject());
        EXPECT_EQ(model->regionObject()->Parent(), model->gameObject());
        EXPECT_TRUE(model->regionObject()->ActiveSelf());
        models.push_back(model);
    }
    ASSERT_EQ(models.size(), 2u);
    const auto lined = std::count_if(models.begin(), models.end(), [](const RuntimeRegionModel* model) {
        // A missing line and a visible line both fail this test, so only a line that exists and is
        // inactive is counted.
        return model->borderLineObject() && !model->borderLineObject()->ActiveSelf();
    });
    EXPECT_EQ(lined, 1) << "only the region with a line has one, and it stays hidden";

    // Away from the view, the models go back to their pools.
    layer->UpdateViewport(Rect(5000, 5000, 10, 10), 0);
    // The two models use five objects: two parents, two meshes and one line. More than three
    // cached means that the parts were returned too, not just the two parents.
    EXPECT_GT(TheMap->view()->reusableGameObjectPool().cachedCount(), 3u);
}

TEST_F(RegionLayers, TheColoursPropertiesComeFromTheSideFileToTheFirstRegionOfEachID)
{
    // The entries are in another order than the regions of the record, so matching by position
    // would fail. Id 9 has no region, and the second sub-layer, with 99 for id 1, has no
    // counterpart in the record; both must be ignored.
    AddFile("/regionColorLayerData.bytes", PropertiesFile({{{2, 7}, {9, 1}, {1, 3}}, {{1, 99}}}));
    const Ptr<RuntimeRegionColorLayer> layer = New<RuntimeRegionColorLayer>(TheMap);
    layer->Load(Ptr<config::MapLayerData>(ColorRecord()), nullptr, false);
    RuntimeRegionColorLayerData::Layer* sub = layer->layerData()->GetLayer(0);
    ASSERT_TRUE(sub);
    EXPECT_FALSE(layer->layerData()->GetLayer(1));
    EXPECT_EQ(sub->name, "quarters");
    // Gives -1 for a region without properties, a value that the file does not contain.
    const auto tax = [](const RuntimeRegionColorData& region) {
        const auto& properties = region.properties->properties();
        return properties.empty() ? -1 : properties[0].As<PropertyData<int32_t>>()->value();
    };
    ASSERT_EQ(sub->regions.size(), 3u);
    EXPECT_EQ(tax(sub->regions[0]), 3);
    EXPECT_EQ(tax(sub->regions[1]), 7);
    EXPECT_EQ(tax(sub->regions[2]), -1) << "a second region of one id receives nothing";
    EXPECT_EQ(sub->regions[2].color, Color(0, 1, 0, 1));
    // This layer has no levels to change to: a zoom of 50 reports no change and the level stays 0.
    EXPECT_FALSE(layer->UpdateViewport(Rect(0, 0, 10, 10), 50));
    EXPECT_EQ(layer->GetCurrentLOD(), 0);
}

TEST_F(RegionLayers, AMissingOrDamagedSideFileLeavesTheRegionsWithoutProperties)
{
    // The missing file has to be tried first, because the damaged one stays in the resources once
    // it is added.
    for (const bool damaged : {false, true}) {
        if (damaged) {
            Bytes bytes = PropertiesFile({{{1, 3}, {2, 7}}});
            // Cutting two bytes breaks only the last integer, the 7 of region 2. The entry of
            // region 1 is still whole, yet region 1 must stay empty as well: a damaged file is
            // dropped entirely, not applied up to the break.
            bytes.resize(bytes.size() - 2);
            AddFile("/regionColorLayerData.bytes", bytes);
            // Announced before the load, which is where the error is logged.
            test::ExpectError("the region colour file /regionColorLayerData.bytes is damaged");
        }
        const Ptr<RuntimeRegionColorLayer> layer = New<RuntimeRegionColorLayer>(TheMap);
        layer->Load(Ptr<config::MapLayerData>(ColorRecord()), nullptr, false);
        for (const RuntimeRegionColorData& region : layer->layerData()->GetLayer(0)->regions) {
            EXPECT_TRUE(region.properties->properties().empty()) << damaged;
        }
        layer->Unload();
    }
}

} // namespace
} // namespace QEL::Map
