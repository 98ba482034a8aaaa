/*
 * Checks how map objects change scale with the camera's height so that they keep their size on
 * screen. A test puts the camera at a height with LookAtFrom, calls SetInitScale to take the
 * starting values, then moves the camera and calls UpdateScaleImpl, which rescales the node and
 * reports passages through the height limits to the callbacks that Listen adds. The layer updater,
 * the object layer and the renderer switch that works by height follow the same camera, and their
 * results are compared with ScreenSize, plain ratios or the renderer's state.
 */
#include "map/lod/KeepScale.h"
#include "engine/render/MeshRenderer.h"
#include "map/layers/MapLayerLODConfig.h"
#include "map/layers/MapObjectLayerData.h"
#include "map/lod/KeepScaleConfig.h"
#include "map/lod/KeepScaleUpdater.h"
#include "support/core/LogCapture.h"
#include "support/engine/BakedContent.h"
#include "support/map/MapLodTest.h"

#include <numbers>

namespace QEL::Map::test {
namespace {

/// How large an object of this scale looks at this height, up to a constant: the camera's pitch is fixed, so its
/// distance grows with the height, and the view widens with the field of view.
float TheMapFov(float height);

float ScreenSize(float scale, float height)
{
    const float fov = TheMapFov(height);
    // Pi / 360 turns degrees into radians and halves the angle in one step, as the tangent is
    // taken of half the view.
    return scale / (height * std::tan(fov * std::numbers::pi_v<float> / 360));
}

float TheMapFov(float height)
{
    // Goes through the current map, so one has to be set.
    return Map::currentMap()->GetCameraFOVAtHeight(height);
}

/// Counts the passages of the camera through an object's two limits.
struct Passages
{
    // Each entry is the height at the passage and whether the camera was rising.
    std::vector<std::pair<float, bool>> upper;
    std::vector<std::pair<float, bool>> lower;
};

class KeepScaleTest : public MapLodTest
{
public:
    // The node gets its scale before the component is added, so the component meets the finished
    // scale whenever it first reads it.
    template <class T>
    Ref<T> Make(float localScale)
    {
        const Ref<Node> node = Node::Create("Keep", MapRoot);
        node->SetLocalScale({localScale, localScale, localScale});
        return node->AddComponent<T>();
    }

    // Both callbacks write into Heard, so a test listens to one object; a second would mix its
    // passages in.
    void Listen(KeepScale& keep)
    {
        keep.AddPassUpperHeightLimitEvent([this](float h, bool rising) { Heard.upper.emplace_back(h, rising); });
        keep.AddPassLowerHeightLimitEvent([this](float h, bool rising) { Heard.lower.emplace_back(h, rising); });
    }

    Passages Heard;
};

TEST_F(KeepScaleTest, AnObjectKeepsItsSizeOnScreenBetweenTheBuildingHeightsAndStopsGrowingAbove)
{
    const Ref<KeepScaleBySize> keep = Make<KeepScaleBySize>(2);
    LookAtFrom(900, 900, 40);
    keep->SetInitScale();
    EXPECT_NEAR(keep->GetNode()->LocalScale().x, 2, 1e-4) << "at the base height the object has its own scale";
    const float atBase = ScreenSize(2, 40);
    for (const float height : {45.0f, 50.0f, 60.0f}) {
        LookAtFrom(900, 900, height);
        ASSERT_TRUE(keep->UpdateScaleImpl());
        // The tolerance is a share of the size, because ScreenSize divides by the height and gives
        // small numbers.
        EXPECT_NEAR(ScreenSize(keep->GetNode()->LocalScale().x, height), atBase, atBase * 1e-4) << height;
    }
    // The loop ended at 60, the upper height, so this is the largest scale; at 80 it has to be the
    // same.
    const float atTop = keep->GetNode()->LocalScale().x;
    LookAtFrom(900, 900, 80);
    keep->UpdateScaleImpl();
    EXPECT_FLOAT_EQ(keep->GetNode()->LocalScale().x, atTop);
}

TEST_F(KeepScaleTest, TheLimitEventsTellEachPassageOnceWithItsDirection)
{
    const Ref<KeepScaleBySize> keep = Make<KeepScaleBySize>(1);
    LookAtFrom(900, 900, 50);
    keep->SetInitScale();
    Listen(*keep);
    // Up through the upper height (60), and on above it: nothing more, not even a rescale.
    for (const float height : {55.0f, 61.0f, 70.0f, 80.0f}) {
        LookAtFrom(900, 900, height);
        keep->UpdateScaleImpl();
    }
    // 61 is the first height above 60, so it is told and recorded; 70 and 80 change nothing, which
    // leaves lastCameraHeight at 61.
    ASSERT_EQ(Heard.upper.size(), 1u);
    EXPECT_TRUE(Heard.upper[0].second);
    EXPECT_NEAR(keep->lastCameraHeight(), 61, 1e-3);
    EXPECT_FALSE(keep->UpdateScaleImpl());
    // Down through it and then through the lower height (40).
    for (const float height : {58.0f, 45.0f, 39.0f, 30.0f}) {
        LookAtFrom(900, 900, height);
        keep->UpdateScaleImpl();
    }
    // 58 passes 60 downwards; of the rest only 39 passes 40, since 30 follows from below it.
    ASSERT_EQ(Heard.upper.size(), 2u);
    EXPECT_FALSE(Heard.upper[1].second);
    ASSERT_EQ(Heard.lower.size(), 1u);
    EXPECT_FALSE(Heard.lower[0].second);
    LookAtFrom(900, 900, 45);
    keep->UpdateScaleImpl();
    ASSERT_EQ(Heard.lower.size(), 2u);
    EXPECT_TRUE(Heard.lower[1].second);
}

TEST_F(KeepScaleTest, AnObjectsTemplateRaisesItsUpperHeightAboveTheMaximum)
{
    const char* const types[] = {"KeepScaleByUpdate", "BuildingLODControl", "BuildingLODControl3D",
                                 "ResourceBuildingLODControl"};
    std::string yaml;
    for (const std::string type : types) {
        yaml += "template " + type + ":\n  " + type + ": {mUpScaleThresholdDistance: 5}\n";
    }
    const ::test::BakedContent content(yaml);
    for (const std::string type : types) {
        const Ref<KeepScale> keep = ::test::BakedContent::Instantiate(type, MapRoot)->GetComponent<KeepScale>();
        ASSERT_TRUE(keep) << type;
        // The threshold is added to the range's maximum: 60 + 5 gives 65, so 62 and 64 further
        // down stay silent and 66 is told.
        EXPECT_FLOAT_EQ(keep->upperHeight(), keep->GetCameraHeightRange().y + 5) << type;
    }

    // Through the maximum (60) the building heard nothing; through the upper height it hears the camera rise.
    const Ref<KeepScale> building =
        ::test::BakedContent::Instantiate("BuildingLODControl3D", MapRoot)->GetComponent<KeepScale>();
    LookAtFrom(900, 900, 50);
    building->SetInitScale();
    Listen(*building);
    for (const float height : {58.0f, 62.0f, 64.0f}) {
        LookAtFrom(900, 900, height);
        building->UpdateScaleImpl();
    }
    EXPECT_TRUE(Heard.upper.empty());
    LookAtFrom(900, 900, 66);
    building->UpdateScaleImpl();
    ASSERT_EQ(Heard.upper.size(), 1U);
    EXPECT_TRUE(Heard.upper[0].second);
}

TEST_F(KeepScaleTest, TheGridFormSpansHalfItsCellsAndCapsItsRadiusAtTheTop)
{
    struct Case
    {
        float gridCount;
        float maxRadius;
    };
    // Without cells the cap is not applied: it would divide by 0.
    for (const Case c : {Case{4, 0}, Case{4, 3}, Case{0, 3}}) {
        LookAtFrom(900, 900, 40);
        const Ref<KeepScaleByGrid> keep = Make<KeepScaleByGrid>(1.5f);
        keep->objectResourceRadius = 2;
        keep->objectGridCount = c.gridCount;
        keep->objectMaxSizeInGameRadius = c.maxRadius;
        keep->SetInitScale();
        // A model of radius 2 over 4 cells of 1 is resized by 4 / 2 / 2 = 1.
        EXPECT_FLOAT_EQ(keep->prefabInitScale(), 1.5f);
        EXPECT_NEAR(keep->GetNode()->LocalScale().x, keep->objectMinScale(), 1e-4);
        const float factorAtTop = keep->GetScaleFactor(60);
        EXPECT_FLOAT_EQ(keep->objectMaxScale(), 1.5f * factorAtTop);
        // At the lowest scale the object's radius is 4 * 0.5 = 2 cells, and at the top 2 * max /
        // min. The cap multiplies the top scale by 3 over that radius; a limit of 0 means no cap.
        const float expectedTop =
            c.maxRadius == 0 || c.gridCount == 0
                ? keep->objectMaxScale()
                : keep->objectMaxScale() * c.maxRadius / (4 * 0.5f * keep->objectMaxScale() / keep->objectMinScale());
        EXPECT_FLOAT_EQ(keep->GetScaleAtHeight(75), expectedTop) << c.gridCount << " cells, radius " << c.maxRadius;
    }
}

TEST_F(KeepScaleTest, TheLayersUpdaterGivesOneFactorInsideItsRangeAndNoneWhenTheCameraStaysAbove)
{
    const Ptr<KeepScaleConfig> config = New<KeepScaleConfig>();
    config->minimumCameraHeight = 30;
    config->maximumCameraHeight = 60;
    config->cameraHeightWhenScaleIsBaseScale = 30;
    config->cameraFovWhenScaleIsOne = 30;
    // The list starts with a null entry, which the updater has to pass over to find the setting.
    KeepScaleUpdater updater({nullptr, config});
    LookAtFrom(900, 900, 45);
    const float factor = updater.UpdateObjectScaleAtHeight();
    EXPECT_NEAR(ScreenSize(factor, 45), ScreenSize(1, 30), 1e-6f);
    EXPECT_FLOAT_EQ(updater.currentScaleFactor(), factor);
    LookAtFrom(900, 900, 100);
    EXPECT_GT(updater.UpdateObjectScaleAtHeight(), factor) << "a pass through the top still gives the top's factor";
    LookAtFrom(900, 900, 120);
    // From 100 to 120 the camera stays above 60, so 0 tells that there is nothing to rescale,
    // while currentScaleFactor keeps the top's value.
    EXPECT_EQ(updater.UpdateObjectScaleAtHeight(), 0);
    EXPECT_GT(updater.currentScaleFactor(), factor);
}

TEST_F(KeepScaleTest, WithoutAMapTheViewsWidthsAreEqualAndAFactorFollowsTheHeightAlone)
{
    const Ptr<KeepScaleConfig> config = New<KeepScaleConfig>();
    config->minimumCameraHeight = 30;
    config->maximumCameraHeight = 60;
    config->cameraHeightWhenScaleIsBaseScale = 30;
    config->cameraFovWhenScaleIsOne = 30;
    const KeepScaleUpdater updater({config});
    // Held here because the current map is taken away for the checks and has to be set again
    // afterwards.
    const Ref<Map> map = Map::currentMap();
    Map::SetCurrentMap(nullptr);
    EXPECT_EQ(KeepScale::ViewportWidth(30), 1);
    // With both widths 1 the heights alone are left: 45 / 30 = 1.5.
    EXPECT_FLOAT_EQ(updater.GetScaleAtHeight(0, 45), 1.5f);
    Map::SetCurrentMap(map);
}

TEST_F(KeepScaleTest, AnObjectLayerWithASettingWidensItsObjectsAndOneWithoutLeavesThem)
{
    const Ptr<KeepScaleConfig> config = New<KeepScaleConfig>();
    config->minimumCameraHeight = 30;
    config->maximumCameraHeight = 60;
    config->cameraHeightWhenScaleIsBaseScale = 30;
    config->cameraFovWhenScaleIsOne = 30;
    LookAtFrom(900, 900, 45);
    const MapLayerDataHeader header(77, "widened", 1, 1, 1000, 1000, config::GridType::Rectangle, Vector3::Zero, 0);
    std::vector<MapLayerLODConfig::LOD> levels(1);
    // The same layer is built twice, with the setting and with none; the object ids 5001 and 5002
    // differ so that the two rounds don't share one.
    for (const Ptr<KeepScaleConfig>& setting : {config, Ptr<KeepScaleConfig>()}) {
        const Ptr<QuadTreeObjectLayerData> layer = New<QuadTreeObjectLayerData>(
            header, New<MapLayerLODConfig>(Ref<Map>(TheMap), levels), TheMap, std::vector<int32_t>{}, nullptr, setting);
        const Ptr<ModelData> object =
            New<ModelData>(setting ? 5001 : 5002, TheMap, Vector3(900, 0, 900), Quaternion::Identity, Vector3::One,
                           nullptr, true, Rect(-5, -5, 10, 10), true);
        ASSERT_TRUE(layer->AddObjectData(object, false));
        const float expected = setting ? KeepScaleUpdater({config}).UpdateObjectScaleAtHeight() : 1.0f;
        if (setting) {
            EXPECT_GT(expected, 1) << "a setting widens at 45 of 30 to 60";
        }
        EXPECT_FLOAT_EQ(object->GetScale().z, expected);
        EXPECT_FLOAT_EQ(object->GetScale().x, 1) << "only across";
        layer->OnDestroy();
    }
}

TEST_F(KeepScaleTest, HideAtHeightSwitchesTheRenderersOffAtItsHeightOnEachZoom)
{
    LookAtFrom(900, 900, 50);
    const Ref<Node> node = Node::Create("Hide", MapRoot);
    const Ref<MeshRenderer> renderer = node->AddComponent<MeshRenderer>();
    const Ref<HideAtHeight> hide = node->AddComponent<HideAtHeight>();
    hide->hideHeight = 0;
    hide->SetEnabled(false);
    // The height is changed while the component is off; switched on again at 50, below 60, it
    // leaves the renderer on.
    hide->hideHeight = 60;
    hide->SetEnabled(true);
    EXPECT_TRUE(renderer->Enabled());
    LookAtFrom(900, 900, 60);
    EXPECT_FALSE(renderer->Enabled()) << "at exactly the height it hides";
    LookAtFrom(900, 900, 59);
    EXPECT_TRUE(renderer->Enabled());
    // Switched off at 59 while the renderer is on, so a zoom event that still arrived at 70 would
    // show.
    hide->SetEnabled(false);
    LookAtFrom(900, 900, 70);
    EXPECT_TRUE(renderer->Enabled()) << "a disabled one no longer hears the zoom";
}

TEST_F(KeepScaleTest, MissingSettingsAreToldOnceForEachPathHoweverOftenTheLayersAskForThem)
{
    // Has to stand before the first load, as it counts what is logged from here on.
    const ::test::LogCapture log;
    // Three loads of one path give one message, and another path gets its own, so the memory is
    // kept by path.
    for (int load = 0; load < 3; ++load) {
        EXPECT_EQ(KeepScaleConfig::LoadFrom("Config/keep_missing_size.asset"), nullptr);
    }
    EXPECT_EQ(KeepScaleConfig::LoadFrom("Config/keep_other_size.asset"), nullptr);
    EXPECT_EQ(log.Count("Config/keep_missing_size.asset are missing"), 1);
    EXPECT_EQ(log.Count("Config/keep_other_size.asset are missing"), 1);
}

} // namespace
} // namespace QEL::Map::test
