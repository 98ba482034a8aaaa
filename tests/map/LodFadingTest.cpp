/*
 * Checks that a part of a detail-level group fades in and out when the level changes. OnLodChange
 * on the LODGroupManager singleton goes to the group, which looks up the level in activeState and
 * tells its handler; the handler then moves _FadeAlpha along a curve, one frame per Step, and
 * switches the renderer and the collider. The manager lives beyond a test, so the constructor
 * calls Init and TearDown calls Reset. The last test covers the offset and scale tables by height.
 */
#include "map/lod/LodFading.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"
#include "map/lod/LODGroupManager.h"
#include "map/lod/LodGroup.h"
#include "map/lod/LodOffsets.h"
#include "support/map/MapLodTest.h"

#include <limits>

namespace QEL::Map::test {
namespace {

using LOD::LodGroup;
using LOD::LODGroupManager;
using LOD::RendererLodFading;

/// A detail-level group over the sample world whose part fades its renderer and collider.
class LodFadingTest : public MapLodTest
{
public:
    LodFadingTest()
    {
        // Init comes before the group is made, and the Step at the end lets the group register
        // itself, since the tests reach it through the manager.
        LODGroupManager::I().Init();
        const Ref<Node> node = Node::Create("Part", MapRoot);
        Renderer = node->AddComponent<MeshRenderer>();
        Collider = node->AddComponent<SphereCollider>();
        Fading = node->AddComponent<RendererLodFading>();
        Fading->renderers = {Renderer};
        Fading->colliders = {Collider};
        Fading->fadingConfig = New<LOD::LodFadingConfig>();
        // Four frames along a straight line make steps of 0.25, so each expected alpha can be read
        // off.
        Fading->fadingConfig->fadeInFrameCount = 4;
        Fading->fadingConfig->fadeInAlphaCurve = Curve::Linear(0, 0, 1, 1);
        Fading->fadingConfig->fadeOutFrameCount = 4;
        Fading->fadingConfig->fadeOutAlphaCurve = Curve::Linear(0, 1, 1, 0);
        Group = Node::Create("Group", MapRoot)->AddComponent<LodGroup>();
        Group->activeSelf = false;
        // One flag for each level: shown at 0 and 1, hidden at 2, and a higher level uses the last
        // flag.
        Group->activeState = {1, 1, 0};
        Group->handlers = {Ref<LOD::LodActiveChangeHandler>(Fading)};
        Step();
    }

    void TearDown() override
    {
        LODGroupManager::I().Reset();
        MapLodTest::TearDown();
    }

    float Alpha() const { return Renderer->GetPropertyBlock().GetFloat("_FadeAlpha"); }
    LOD::MapCameraProvider& Provider()
    {
        // The cast isn't checked; it holds as long as the manager's provider is a
        // MapCameraProvider.
        return static_cast<LOD::MapCameraProvider&>(*LODGroupManager::I().CameraProvider());
    }

    Ref<MeshRenderer> Renderer;
    Ref<SphereCollider> Collider;
    Ref<RendererLodFading> Fading;
    Ref<LodGroup> Group;
};

TEST_F(LodFadingTest, AFadeOutStepsWithTheClockAndAFadeInDuringItStartsFromItsFirstFrame)
{
    ASSERT_EQ(LODGroupManager::groupSet().size(), 1u);
    EXPECT_TRUE(Renderer->Enabled());
    // The change itself already applies frame one: 1 - 1/4 = 0.75.
    LODGroupManager::I().OnLodChange(2, 100);
    EXPECT_TRUE(Fading->fading());
    EXPECT_FLOAT_EQ(Alpha(), 0.75f);
    Step();
    EXPECT_FLOAT_EQ(Alpha(), 0.5f);
    // Back to a level where the part shows: the fade out stops and the fade in begins from its first frame.
    LODGroupManager::I().OnLodChange(1, 80);
    EXPECT_TRUE(Renderer->Enabled());
    EXPECT_FLOAT_EQ(Alpha(), 0.25f);
    for (const float expected : {0.5f, 0.75f, 1.0f}) {
        Step();
        EXPECT_FLOAT_EQ(Alpha(), expected);
    }
    Step();
    EXPECT_FALSE(Fading->fading());
    EXPECT_TRUE(Fading->active());

    LODGroupManager::I().OnLodChange(7, 200);
    // Alpha is at 0.75 after the change and reaches 0 with the third step; the fourth leaves room
    // for the switch-off.
    for (int i = 0; i < 4; ++i) {
        Step();
    }
    EXPECT_FALSE(Renderer->Enabled()) << "level 7 uses the last flag, off";
    EXPECT_FALSE(Collider->Enabled());
    EXPECT_FLOAT_EQ(Alpha(), 0);
    EXPECT_FALSE(Fading->active());
}

TEST_F(LodFadingTest, TheStateFromOutsideHoldsBesideTheLevels)
{
    Group->SetActive(false, true);
    EXPECT_FALSE(Renderer->Enabled()) << "a sync change switches at once";
    // Level 0 has its flag set, yet the part stays hidden: it shows when both the flag and the
    // outside state are on.
    LODGroupManager::I().OnLodChange(0, 40);
    Step();
    EXPECT_FALSE(Renderer->Enabled());
    Group->SetActive(true, true);
    EXPECT_TRUE(Renderer->Enabled());
}

TEST_F(LodFadingTest, FastZoomingShortensTheFadesAndASwitchedOffDirectionPopsAtOnce)
{
    struct Case
    {
        int frames;
        int factor;
        int expected;
    };
    // The frames are divided by the factor in whole numbers with 1 as the least: 10 / 5 = 2, while
    // 3 / 5 = 0 becomes 1. A factor of 0 also gives 1.
    for (const Case c : {Case{10, 5, 2}, Case{3, 5, 1}, Case{0, 1, 1}, Case{4, 0, 1}, Case{4, 1, 4}}) {
        LODGroupManager::I().SetLODFadingSpeedScaleFactor(c.factor);
        EXPECT_EQ(LOD::LodFading::FadeFrameCount(c.frames), c.expected) << c.frames << " / " << c.factor;
    }
    // 15 still counts as slow and 15.5 as fast; the manager picks the factor when a level change
    // comes in.
    for (const auto& [speed, factor] : {std::pair{15.0f, 1}, std::pair{15.5f, 5}}) {
        Provider().SetZoomSpeed(speed);
        LODGroupManager::I().OnLodChange(0, 40);
        EXPECT_EQ(LODGroupManager::I().LODFadingSpeedScaleFactor(), factor) << speed;
    }

    Fading->fadingSwitch.fadeOutZoomDown = false;
    Provider().SetZoomType(LOD::ZoomType::Down);
    LODGroupManager::I().OnLodChange(2, 100);
    EXPECT_FALSE(Fading->fading());
    EXPECT_FALSE(Renderer->Enabled());
}

TEST_F(LodFadingTest, TheProviderTellsTheWayAndTheSpeedOfTheZoom)
{
    Provider().OnZoomChanged(TheMap->GetZoom() + 10);
    EXPECT_EQ(Provider().ZoomType(), LOD::ZoomType::Up);
    EXPECT_GT(Provider().ZoomSpeed(), 0);
    Provider().OnZoomChanged(TheMap->GetZoom());
    EXPECT_EQ(Provider().ZoomType(), LOD::ZoomType::Down);
}

// Each guard keeps a sound state where the plain rule would throw, read outside a list or give NaN.
TEST_F(LodFadingTest, NoConfigANegativeLevelAndTwoZoomsAtOneInstantKeepASoundState)
{
    Fading->fadingConfig = nullptr;
    LODGroupManager::I().OnLodChange(2, 100);
    EXPECT_FALSE(Fading->fading());
    EXPECT_FALSE(Renderer->Enabled()) << "without a fade the part switches at once";

    Fading->fadingConfig = New<LOD::LodFadingConfig>();
    Group->activeState = {1, 0, 0};
    Group->OnLodChange(-3, 0, true);
    EXPECT_TRUE(Renderer->Enabled()) << "a level below the list takes its first entry";

    const float zoom = TheMap->GetZoom() + 10;
    Provider().OnZoomChanged(zoom);
    // The clock stands still, so the same zoom again is 0 / 0 and one more is 1 / 0.
    Provider().OnZoomChanged(zoom);
    EXPECT_EQ(Provider().ZoomSpeed(), 0) << "no change at one instant";
    Provider().OnZoomChanged(zoom + 1);
    EXPECT_EQ(Provider().ZoomSpeed(), std::numeric_limits<float>::infinity()) << "a change at one instant";
}

TEST_F(LodFadingTest, TablesOfHeightsGiveTheirEndsOutsideAndAStraightLineBetween)
{
    const Ref<Node> node = Node::Create("Offset", MapRoot);
    const Ref<LOD::LodOffset> offset = node->AddComponent<LOD::LodOffset>();
    offset->offsets = {{10, {2, 0, 0}}, {20, {4, 2, 0}}};
    struct Case
    {
        float height;
        Vector3 expected;
    };
    for (const Case c : {Case{5, {2, 0, 0}}, Case{15, {3, 1, 0}}, Case{25, {4, 2, 0}}}) {
        EXPECT_EQ(offset->CalculateOffset(c.height), c.expected) << c.height;
    }
    const Ref<LOD::LodScaler> scaler = node->AddComponent<LOD::LodScaler>();
    EXPECT_FLOAT_EQ(scaler->GetScale(50), 1) << "no entries";
    scaler->unitScaleInfo = {{40, 1}, {60, 3}};
    LookAtFrom(900, 900, 50);
    scaler->SetScaleFactor(2);
    // Between 40 and 60 the scale goes from 1 to 3; at 50 that is 2, and times the factor 2 it
    // gives 4. Height() is used since the camera may be a little off 50.
    EXPECT_NEAR(node->LocalScale().x, 2 * (1 + 2 * (Height() - 40) / 20), 1e-4);
}

} // namespace
} // namespace QEL::Map::test
