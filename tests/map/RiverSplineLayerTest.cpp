/*
 * Tests the river layer, which is loaded from a config record, and the spline layer, which gets
 * its objects and levels from a binary file, plus the curve function of the splines. In both
 * layers the zoom passed to UpdateViewport selects a level, and the level decides whether objects
 * are shown. A river can also hide at a level of its own. The fixture supplies a loaded current
 * map, the prefabs and one model template, and its helper Shows tells whether an object can be
 * seen.
 */
#include "base/bytes/ByteWriter.h"
#include "engine/assets/Template.h"
#include "engine/assets/TextAsset.h"
#include "engine/scene/Node.h"
#include "map/RegisterTypes.h"
#include "map/core/Map.h"
#include "map/data/LayerData.h"
#include "map/data/TerramoldData.h"
#include "map/layers/MapLayerLODConfig.h"
#include "map/layers/RiverLayer.h"
#include "map/layers/SplineLayer.h"
#include "map/loading/ModelLoadingTaskManager.h"
#include "map/models/ModelBase.h"
#include "map/resource/MapModuleResourceMgr.h"
#include "map/resource/MapResourceMgrImpl.h"
#include "map/templates/ModelTemplate.h"
#include "support/core/CoreTest.h"

#include <gmock/gmock.h>

namespace QEL::Map {
namespace {

/// Three levels at zoom 0, 10 and 20; the last hides objects.
Ptr<config::MapLayerLODConfig> Levels()
{
    const Ptr<config::MapLayerLODConfig> config = New<config::MapLayerLODConfig>();
    // Emptied first, so that the levels are exactly the three added below and index equals level.
    config->lodConfigs.clear();
    for (int32_t lod = 0; lod < 3; ++lod) {
        config::MapLayerLODConfigItem item;
        item.changeZoom = 10.0f * static_cast<float>(lod);
        // With a threshold of 0 the level changes right at 10 and 20: zoom 5 is level 0, 15 is
        // level 1 and 25 is level 2.
        item.changeZoomThreshold = 0;
        item.hideObject = lod == 2;
        config->lodConfigs.push_back(item);
    }
    return config;
}

class RiversAndSplines : public test::CoreTest
{
public:
    RiversAndSplines()
    {
        RegisterTypes();
        MapModuleResourceMgr::SetResourceManagerImpl(std::make_shared<MapResourceMgrImpl>());
        TheMap->Load(New<config::TerramoldData>(), nullptr, Vector3::Zero, Rect(), "", 1);
        Map::SetCurrentMap(TheMap);
        Resources->Add("W/river.prefab", New<Template>());
        Resources->Add("W/lane.prefab", New<Template>());
        auto levels = std::make_shared<ModelTemplateLODInfo>();
        // The template has a prefab for level 0 only. The river test still expects an object at
        // level 1, so a level without its own prefab does not hide anything.
        levels->existedLODs = {0};
        levels->lODPrefabPaths = {"W/river.prefab"};
        TheMap->AddModelTemplate("W/river.prefab", Rect(), false, {}, {}, levels, 55);
    }

    void TearDown() override
    {
        // Unloading needs the current map and the resource manager, so both are cleared only
        // afterwards.
        TheMap->Unload();
        Map::SetCurrentMap(nullptr);
        MapModuleResourceMgr::SetResourceManagerImpl(nullptr);
        CoreTest::TearDown();
    }

    /// A shown object's model, or none.
    static Ptr<ModelBase> ModelOf(const MapLayerBase& layer, int32_t id)
    {
        // An object outside the viewport or not yet shown may have no view, which gives a null
        // model and not an error.
        const Ptr<MapObjectView> view = layer.GetLayerView().As<MapObjectLayerView>()->GetObjectView(id);
        return view ? view->model() : nullptr;
    }

    static bool Shows(const MapLayerBase& layer, int32_t id)
    {
        const Ptr<ModelBase> model = ModelOf(layer, id);
        // A missing model, a model without a game object and an inactive game object all count as
        // not shown, so the tests do not depend on how a layer hides something.
        return model && model->gameObject() && model->gameObject()->ActiveSelf();
    }

    void AddSplineFile(int32_t splines, int32_t levels)
    {
        // The file is a short header, the spline count and the splines, then the level count and
        // the levels. A spline holds its bounds, a counted prefab path and a position, but no id.
        ByteWriter writer;
        writer.WriteInt32(1);
        writer.WriteInt32(0);
        writer.WriteInt32(splines);
        for (int32_t i = 0; i < splines; ++i) {
            // Two corners of the local bounds, smallest first: x from -10 to 10 gives the width of
            // 20 that the test expects, whatever the position is.
            for (const float value : {-10.0f, -2.0f, 10.0f, 2.0f}) {
                writer.WriteFloat(value);
            }
            // The byte length of the path on the next line; the two must be changed together.
            writer.WriteInt32(13);
            writer.WriteText("W/lane.prefab");
            // Splines stand 50 apart along x, so two of them cover -10 to 10 and 40 to 60.
            for (const float value : {50.0f * static_cast<float>(i), 0.0f, 20.0f}) {
                writer.WriteFloat(value);
            }
        }
        writer.WriteInt32(levels);
        for (int32_t i = 0; i < levels; ++i) {
            writer.WriteFloat(10.0f * static_cast<float>(i));
            writer.WriteFloat(0);
            // Only level 1 hides objects. Because level 2 shows them again, a test can tell a real
            // lookup of the level from a rule that hides everything beyond some zoom.
            writer.WriteByte(i == 1 ? 1 : 0);
            writer.WriteInt32(100);
            writer.WriteByte(0);
        }
        const Bytes bytes = writer.Data();
        const Ptr<TextAsset> asset = New<TextAsset>();
        asset->Text.assign(bytes.begin(), bytes.end());
        Resources->Add("/Splines.bytes", asset);
    }

    Ptr<SplineLayer> LoadSplines()
    {
        const Ptr<SplineLayer> layer = New<SplineLayer>(TheMap);
        // No record is passed: name, objects and levels have to come from the layer itself and its
        // file.
        layer->Load(nullptr, nullptr, false);
        return layer;
    }

    Ptr<Map> TheMap = New<Map>("rivers", nullptr);
};

TEST_F(RiversAndSplines, ARiverHidesAtItsOwnLevelAndAtTheLevelsThatHideObjects)
{
    const auto record = New<config::RiverLayerData>();
    record->SetID(8);
    record->name = "LayerRiver";
    record->width = 1000;
    record->height = 1000;
    // The origin is added to the position of a river, so {100, 0, 100} ends up at a height of 2.
    record->origin = {0, 2, 0};
    record->config = Levels();
    // One river hides at level 1, one has -1 and no level of its own, and one hides at level 0.
    // Together they separate the river's own rule from that of the levels.
    for (const auto& [id, hideLOD] : {std::pair(801, 1), std::pair(802, -1), std::pair(803, 0)}) {
        const auto river = New<config::RiverData>();
        river->SetID(id);
        river->position = {100, 0, 100};
        river->modelTemplateID = 55;
        river->hideLOD = hideLOD;
        record->objects.push_back(river);
    }
    const auto unknown = New<config::RiverData>();
    unknown->SetID(804);
    // No template 56 is registered, so this river must be skipped without disturbing the three
    // before it.
    unknown->modelTemplateID = 56;
    record->objects.push_back(unknown);
    const Ptr<RiverLayer> layer = New<RiverLayer>(TheMap);
    layer->Load(Ptr<config::MapLayerData>(record), nullptr, false);
    const auto& data = dynamic_cast<const MapObjectLayerData&>(*layer->GetLayerData());
    EXPECT_EQ(data.objects().size(), 3u) << "a river of an unknown template is left out";
    EXPECT_EQ(data.GetObjectData(801)->GetPosition(), Vector3(100, 2, 100));

    // The flags say whether a river is expected to be visible; hideLOD1 stands for the river that
    // hides at level 1, not for being hidden.
    struct Step
    {
        float zoom;
        bool hideLOD1;
        bool always;
        bool hideLOD0;
    };
    // Level 0 hides only 803, level 1 only 801, and level 2 hides all three through its
    // hideObject. The last step returns to level 0 to check that hidden rivers come back.
    const Step steps[] = {
        {0, true, true, false}, {15, false, true, true}, {25, false, false, false}, {5, true, true, false}};
    for (const Step& step : steps) {
        layer->UpdateViewport(Rect(0, 0, 200, 200), step.zoom);
        // Runs the loading tasks of the map before looking, since a model may still be waiting in
        // them after the viewport update.
        TheMap->loadingTaskManager().Update();
        EXPECT_EQ(Shows(*layer, 801), step.hideLOD1) << step.zoom;
        EXPECT_EQ(Shows(*layer, 802), step.always) << step.zoom;
        EXPECT_EQ(Shows(*layer, 803), step.hideLOD0) << step.zoom;
    }
}

TEST_F(RiversAndSplines, SplinesComeFromTheirFileWithTheFilesLevels)
{
    AddSplineFile(2, 3);
    const Ptr<SplineLayer> layer = LoadSplines();
    EXPECT_EQ(layer->name(), "LayerSpline");
    const auto& data = dynamic_cast<const MapObjectLayerData&>(*layer->GetLayerData());
    ASSERT_EQ(data.objects().size(), 2u);
    ASSERT_EQ(data.lodCount(), 3);
    EXPECT_TRUE(data.lodConfig()->lodConfigs()[1].hideObject);
    std::vector<int32_t> ids;
    for (const auto& [id, object] : data.objects()) {
        // The ids are given out while loading, so the test has to collect them.
        ids.push_back(id);
        EXPECT_EQ(object->GetAssetPath(0), "W/lane.prefab");
        EXPECT_EQ(object->GetWorldBounds().width, 20);
    }
    // The view spans x from -50 to 150 and takes in both splines, so it does not matter which of
    // them comes first in ids.
    layer->UpdateViewport(Rect(-50, 0, 200, 50), 0);
    EXPECT_TRUE(Shows(*layer, ids[0]));
    layer->UpdateViewport(Rect(-50, 0, 200, 50), 12);
    EXPECT_FALSE(Shows(*layer, ids[0])) << "level 1 hides them";
    layer->UpdateViewport(Rect(-50, 0, 200, 50), 25);
    EXPECT_TRUE(Shows(*layer, ids[0]));
}

TEST_F(RiversAndSplines, WithoutSplinesTheLayerKeepsOneLevelOrTheFilesAndADamagedFileIsLogged)
{
    struct Case
    {
        const char* what;
        // A count of -1 writes no file at all, which differs from a file with 0 splines: that one
        // still supplies its three levels.
        int32_t splines;
        int32_t levels;
        bool damaged;
        int32_t expectedLevels;
    };
    // The case without a file has to stay first, because a file added by a later case remains in
    // the resources.
    const Case cases[] = {
        {"no file", -1, 0, false, 1},
        {"no splines", 0, 3, false, 3},
        {"a damaged file", 2, 3, true, 1},
    };
    for (const Case& c : cases) {
        if (c.splines >= 0) {
            AddSplineFile(c.splines, c.levels);
        }
        if (c.damaged) {
            const Ptr<TextAsset> file = Resources->LoadResource("/Splines.bytes", typeid(TextAsset)).As<TextAsset>();
            // Three bytes fewer break only the last level. The two splines and the first two
            // levels are still readable, but nothing of them may be kept: the layer ends with no
            // objects and its single default level.
            file->Text.resize(file->Text.size() - 3);
            test::ExpectError("the spline file /Splines.bytes is damaged");
        }
        const Ptr<SplineLayer> layer = LoadSplines();
        const auto& data = dynamic_cast<const MapObjectLayerData&>(*layer->GetLayerData());
        EXPECT_TRUE(data.objects().empty()) << c.what;
        EXPECT_EQ(data.lodCount(), c.expectedLevels) << c.what;
        // Whatever the levels come from, the first one must not hide objects.
        EXPECT_FALSE(data.lodConfig()->lodConfigs()[0].hideObject) << c.what;
        layer->Unload();
    }
}

TEST(SplineUtils, TheBezierRunsFromTheFirstPointToTheLast)
{
    const Vector3 p0(0, 0, 0);
    const Vector3 p1(4, 8, 0);
    const Vector3 p2(8, 0, 4);
    EXPECT_EQ(SplineUtils::Bezier(p0, p1, p2, 0), p0);
    EXPECT_EQ(SplineUtils::Bezier(p0, p1, p2, 1), p2);
    // The weights at one half are 0.25, 0.5 and 0.25, which gives (4, 4, 1). These factors are
    // powers of two and the points are small whole numbers, so the result is exact and can be
    // compared without a tolerance.
    EXPECT_EQ(SplineUtils::Bezier(p0, p1, p2, 0.5f), p0 * 0.25f + p1 * 0.5f + p2 * 0.25f);
}

} // namespace
} // namespace QEL::Map
