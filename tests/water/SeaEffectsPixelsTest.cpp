/*
 * Draws the sea with an effect at work and judges it mainly by counting the pixels that differ
 * between two pictures. For the ripples, the shore foam and the colour copy, the first picture is
 * taken before the effect starts, so its arrival is what counts. The river and the pre-baked waves
 * start before both pictures, so there the count measures movement. The buoy is judged by its
 * height over the frames instead. The camera and the screen size are set before the first frame,
 * since both pictures must share one view.
 */
#include "engine/host/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Node.h"
#include "support/water/SeaEffectsScene.h"
#include "water/dynamic/HV_DynamicWaves.h"
#include "water/effects/HVN_CopyColor_CommandPass.h"
#include "water/flow/HV_FlowMap.h"
#include "water/flow/HV_FluidsSimulation2D.h"
#include "water/heights/HVN_FFT_ToHeightMap.h"
#include "water/shore/HV_ShorelineWaves.h"
#include "water/system/WaterSystem.h"

namespace HVN {
namespace {

class SeaEffectsPixelsTest : public test::SeaEffectsScene
{
public:
    using SeaEffectsScene::SeaEffectsScene;

    /// Pixels that differ by more than a little, over a rectangle of the picture.
    static int Changed(const engine::Texture2D& a, const engine::Texture2D& b, int x0, int y0, int x1, int y1)
    {
        // The rectangle is half open: x1 and y1 are left out, so 0, 0, 480, 320 covers a whole
        // picture of that size. Row 0 is the bottom one. A pixel counts once when its three
        // channel differences add up to 13 or more: 5 + 4 + 4 counts, 4 + 4 + 4 does not.
        int changed = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                const auto p = a.GetPixel(x, y);
                const auto q = b.GetPixel(x, y);
                changed += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 12 ? 1 : 0;
            }
        }
        return changed;
    }
};

TEST_F(SeaEffectsPixelsTest, ABoatLeavesRipplesBehindIt)
{
    engine::Screen::SetSize(480, 320);
    Camera->SetPosition({-10, 10, -6});
    Camera->SetEulerAngles({50, 0, 0});
    for (int frame = 0; frame < 3; ++frame) {
        DrawFrame();
    }
    const auto calm = Pictures.Save("sea-effects-before-the-boat");
    RunRipples = true;
    for (int frame = 0; frame < 50; ++frame) {
        // In steps of 0.16 the boat goes from x = -14 to -14 + 0.16 * 49 = -6.16, at a fixed
        // height and depth into the view.
        Boat->SetPosition({-14 + 0.16f * static_cast<float>(frame), -0.35f, 6});
        DrawFrame();
    }
    const auto wake = Pictures.Save("sea-effects-ripples-behind-the-boat");
    EXPECT_EQ(Ripples->lastWidth, 192);
    // Only the lower 200 of the 320 rows are compared.
    EXPECT_GT(Changed(*calm, *wake, 0, 0, 480, 200), 1500);
}

TEST_F(SeaEffectsPixelsTest, TheShoreFoamsWhereItsBakedWavesBreak)
{
    engine::Screen::SetSize(480, 320);
    Camera->SetPosition({0, 7, 2});
    Camera->SetEulerAngles({24, 0, 0});
    for (int frame = 0; frame < 3; ++frame) {
        DrawFrame();
    }
    const auto bare = Pictures.Save("sea-effects-shore-before");
    StartShore();
    EXPECT_EQ(Shore->FoamObjects().size(), 5u);
    for (int frame = 0; frame < 40; ++frame) {
        DrawFrame();
    }
    const auto foam = Pictures.Save("sea-effects-shore-foam");
    for (const auto& [id, lod] : Shore->FoamObjects()) {
        // ActiveLod is -1 until a level has been chosen, so this also fails if the 40 frames pass
        // without a choice.
        EXPECT_GE(lod.ActiveLod, 3) << "the finest level stays out";
    }
    EXPECT_GT(Changed(*bare, *foam, 0, 0, 480, 320), 2000);
}

TEST_F(SeaEffectsPixelsTest, TheRiverFlowsDownstreamAndFoams)
{
    engine::Screen::SetSize(480, 320);
    Camera->SetPosition({-120, 14, -30});
    Camera->SetEulerAngles({30, 0, 0});
    StartFlow();
    for (int frame = 0; frame < 20; ++frame) {
        DrawFrame();
    }
    const auto first = Pictures.Save("sea-effects-river-flow-1");
    for (int frame = 0; frame < 15; ++frame) {
        DrawFrame();
    }
    const auto second = Pictures.Save("sea-effects-river-flow-2");
    EXPECT_TRUE(River->WaterMesh());
    EXPECT_GT(Fluids->frameNumber, 10);
    EXPECT_GT(Changed(*first, *second, 0, 0, 480, 320), 1000);
}

TEST_F(SeaEffectsPixelsTest, ABuoyRidesTheLiveWavesThroughTheReadBackOfTheirHeights)
{
    engine::Screen::SetSize(480, 320);
    Sea->WindSpeed = 6;
    Camera->SetPosition({3, 3, -2});
    Camera->SetEulerAngles({18, 0, 0});
    RunHeights = true;
    // The bounds start far outside any real height, so the first sample replaces both.
    float lowest = 1e9f;
    float highest = -1e9f;
    for (int frame = 0; frame < 40; ++frame) {
        DrawFrame();
        // Frames 0 to 5 are left out, so the height at which the buoy starts does not widen the
        // range; frames 6 to 39 give 34 samples.
        if (frame > 5) {
            lowest = std::min(lowest, Buoy->Position().y);
            highest = std::max(highest, Buoy->Position().y);
        }
        if (frame == 20) {
            Pictures.Save("sea-effects-buoy-1");
        }
    }
    Pictures.Save("sea-effects-buoy-2");
    ASSERT_TRUE(Sea->HeightMapReadback());
    EXPECT_TRUE(Sea->HeightMapReadback()->IsHeightDataUpdated());
    EXPECT_GT(highest - lowest, 0.05f) << "it rises and falls";
    EXPECT_LT(highest - lowest, 3.0f);
    // The middle of the range must lie near the sea's own level: a buoy that bobs properly but far
    // above or below the water would pass the two checks before this one.
    EXPECT_NEAR((highest + lowest) / 2, Sea->GetNode()->Position().y, 1.0f);
}

TEST_F(SeaEffectsPixelsTest, TheSeaShowsTheReefUnderItThroughTheCopyOfTheCamerasColour)
{
    engine::Screen::SetSize(480, 320);
    Camera->SetPosition({6, 5, 1});
    Camera->SetEulerAngles({35, 0, 0});
    for (int frame = 0; frame < 3; ++frame) {
        DrawFrame();
    }
    const auto opaque = Pictures.Save("sea-effects-colour-copy-off");
    StartColorCopy();
    for (int frame = 0; frame < 3; ++frame) {
        DrawFrame();
    }
    const auto seeThrough = Pictures.Save("sea-effects-colour-copy-on");
    ASSERT_TRUE(ColorCopy->GetTargetColorBuffer().rt);
    // The red rock of the reef, under the water.
    const base::Vector3 rock =
        Camera->GetComponent<engine::Camera>()->WorldToScreenPoint(Reef->Position() + base::Vector3(-2, 0.6f, 0));
    const auto x = static_cast<int>(rock.x);
    const auto y = static_cast<int>(rock.y);
    // The margin of 10 pixels keeps the rock well inside the picture, as x and y index both the
    // pictures and the copy below.
    ASSERT_TRUE(x > 10 && x < 470 && y > 10 && y < 310) << x << ", " << y;
    const base::Ptr<engine::RenderTexture>& copy = ColorCopy->GetTargetColorBuffer().rt;
    const std::vector<float> copied = copy->ReadFloats().value();
    // Scales a screen pixel to the copy's own size, four floats to a texel. The row is divided by
    // 320 before it is multiplied by the width, so it is a whole row. With a copy of 240 by 160,
    // pixel (300, 100) gives row 50 and column 150, thus 4 * (50 * 240 + 150) = 48600. Red is at
    // that index and blue two further on.
    const std::size_t texel =
        4 * static_cast<std::size_t>(y * copy->Height() / 320 * copy->Width() + x * copy->Width() / 480);
    ASSERT_LT(texel + 2, copied.size());
    EXPECT_GT(copied[texel], copied[texel + 2] + 0.2f) << "the copy holds the rock";
    const auto before = opaque->GetPixel(x, y);
    const auto after = seeThrough->GetPixel(x, y);
    // Red less blue is compared rather than red alone, so water that merely got brighter does not
    // pass for the rock.
    EXPECT_GT(after.r - after.b, before.r - before.b + 40) << "the water shows it";
    EXPECT_GT(Changed(*opaque, *seeThrough, 0, 0, 480, 240), 3000);

    StopColorCopy();
    for (int frame = 0; frame < 2; ++frame) {
        DrawFrame();
    }
    const auto again = Pictures.Take();
    EXPECT_LT(again->GetPixel(x, y).r - again->GetPixel(x, y).b, after.r - after.b - 40)
        << "without a copy the water no longer looks for one";
}

class PrebakedSeaEffectsTest : public SeaEffectsPixelsTest
{
public:
    // TEST_F makes its fixture without arguments, so the flag for the scene has to be passed on by
    // a default constructor.
    PrebakedSeaEffectsTest() : SeaEffectsPixelsTest(true) {}
};

TEST_F(PrebakedSeaEffectsTest, ThePreBakedWavesRunUnderTheShoreFoam)
{
    engine::Screen::SetSize(480, 320);
    // Set before the first frame is drawn, so both pictures show the pre-baked waves.
    Sea->isRealtime = false;
    Camera->SetPosition({0, 7, 2});
    Camera->SetEulerAngles({24, 0, 0});
    StartShore();
    for (int frame = 0; frame < 20; ++frame) {
        DrawFrame();
    }
    const auto first = Pictures.Save("sea-effects-prebaked-1");
    for (int frame = 0; frame < 15; ++frame) {
        DrawFrame();
    }
    const auto second = Pictures.Save("sea-effects-prebaked-2");
    ASSERT_TRUE(Sea->Frames(1).Displacement);
    EXPECT_GT(Changed(*first, *second, 0, 0, 480, 160), 1000);
}

} // namespace
} // namespace HVN
