/*
 * Checks the water effect that volumes can lay over a camera's picture. The fixture loads a small
 * deck scene from a text template, with a camera that asks for post-processing and a volume whose
 * profile holds the effect switched off. The tests then flip settings on the volume, its profile
 * or the camera and draw again, either counting the effect's blits in the recorded graphics calls
 * or comparing pictures with and without it. Edits go through the volume's own copy of the
 * profile, so the shared one keeps its values.
 */
#include "engine/render/PostProcessing.h"
#include "engine/RegisterTypes.h"
#include "engine/host/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Volume.h"
#include "engine/scene/Node.h"
#include "support/engine/BakedContent.h"
#include "support/engine/PixelTest.h"

#include <algorithm>
#include <cstdlib>

namespace engine {
namespace {

/// A camera over a chequered deck, and a volume beside it that can run water over the lens.
constexpr const char* kDeck = R"(
template Deck:
  /Camera: {pos: [0, 20, 0], rot: [90, 0, 0], Camera: {Orthographic: true, OrthographicSize: 5, RenderPostProcessing: true, BackgroundColor: "#406080"}}
  /Sun: {use: Daylight, rot: [45, 90, 0]}
  /Planks:
    shapes:
      - {box: [10, 0.5, 2], pos: [0, -0.5, -4], color: "#c08040"}
      - {box: [10, 0.5, 2], pos: [0, -0.5, 0], color: "#40c080"}
      - {box: [10, 0.5, 2], pos: [0, -0.5, 4], color: "#e0e0e0"}
  /Lens:
    Volume: {SharedProfile: {Components: [{ScreenWater: {Enable: false}}]}}
)";

class PostProcessingTest : public test::PixelTest
{
public:
    // The order matters: the types are registered before the template that names them is loaded,
    // and the content has to exist before Deck can be instantiated from it.
    PostProcessingTest()
    {
        RegisterTypes();
        m_Content.emplace(kDeck, std::vector<std::string>{"engine"});
        const Ref<Node> deck = test::BakedContent::Instantiate("Deck");
        View = deck->Find("Camera")->GetComponent<Camera>();
        Lens = deck->Find("Lens")->GetComponent<Volume>();
    }

    /// A frame's blits that draw the screen's water.
    static int ScreenWaterBlits()
    {
        // Recording surrounds exactly one frame, so the count reflects the settings at the moment
        // of the call and nothing drawn earlier.
        Graphics::StartRecording();
        RenderPipeline::DrawFrame();
        const std::vector<GraphicsCall> calls = Graphics::StopRecording();
        return static_cast<int>(std::ranges::count_if(calls, [](const GraphicsCall& call) {
            return call.What == GraphicsCall::Kind::Blit && call.Shader == PostProcessing::kScreenWaterShader;
        }));
    }

    // The profile holds the component even when enable is false, so this volume says no outright
    // instead of having no say.
    static Ref<Volume> AnotherVolume(bool enable, float priority)
    {
        auto profile = New<VolumeProfile>();
        auto water = New<ScreenWater>();
        water->Enable = enable;
        profile->Components.push_back(water);
        const Ref<Volume> volume = Node::Create("Other")->AddComponent<Volume>();
        volume->SharedProfile = profile;
        volume->Priority = priority;
        return volume;
    }

    Ref<Camera> View;
    Ref<Volume> Lens;

private:
    // Optional so that it can be built in the constructor's body, after RegisterTypes, and a
    // member so that the content lives as long as the test uses the deck.
    std::optional<test::BakedContent> m_Content;
};

// Each step undoes the one before it, so every zero has a single cause.
TEST_F(PostProcessingTest, TheScreensWaterIsDrawnOnlyWhileTheVolumesSwitchItOnForACameraThatAsks)
{
    EXPECT_EQ(ScreenWaterBlits(), 0) << "switched off in the profile";
    // Profile gives the volume's own copy, so this pointer stays the way to change what the
    // following frames read.
    const Ptr<ScreenWater> water = Lens->Profile()->TryGet<ScreenWater>();
    ASSERT_TRUE(water);
    water->Enable = true;
    EXPECT_EQ(ScreenWaterBlits(), 1);

    View->RenderPostProcessing = false;
    EXPECT_EQ(ScreenWaterBlits(), 0) << "a camera that does not ask for it";
    View->RenderPostProcessing = true;

    water->Active = false;
    EXPECT_EQ(ScreenWaterBlits(), 0) << "an inactive component";
    water->Active = true;

    Lens->SetEnabled(false);
    EXPECT_EQ(ScreenWaterBlits(), 0) << "a disabled volume";
    Lens->SetEnabled(true);

    // Both volumes now hold the effect with opposite settings. At priority 10 the new one
    // overrules the lens, at -10 the lens overrules it, and the blit returns without any change to
    // the lens.
    const Ref<Volume> over = AnotherVolume(false, 10);
    EXPECT_EQ(ScreenWaterBlits(), 0) << "the volume of higher priority sets it";
    over->Priority = -10;
    EXPECT_EQ(ScreenWaterBlits(), 1);
}

TEST_F(PostProcessingTest, AVolumeChangesOnlyItsOwnCopyOfTheSharedProfile)
{
    const Ptr<VolumeProfile> shared = Lens->SharedProfile;
    // Asked before the first call of Profile, because that call is what makes the copy.
    EXPECT_FALSE(Lens->HasInstantiatedProfile());
    Lens->Profile()->TryGet<ScreenWater>()->Enable = true;
    EXPECT_TRUE(Lens->HasInstantiatedProfile());
    EXPECT_NE(Lens->Profile(), shared);
    EXPECT_FALSE(shared->TryGet<ScreenWater>()->Enable);
    EXPECT_EQ(Lens->ProfileInUse(), Lens->Profile());

    const Ref<Volume> empty = Node::Create("Empty")->AddComponent<Volume>();
    EXPECT_FALSE(empty->Profile()) << "no shared profile, no own one";
}

TEST_F(PostProcessingTest, WaterRunsOverTheLensBendingAndDarkeningThePicture)
{
    // Set before the first picture, so that both pictures have the same size and can be compared
    // pixel by pixel.
    Screen::SetSize(320, 200);
    const Ptr<Texture2D> dry = Pictures.Save("screen-water-off");
    Lens->Profile()->TryGet<ScreenWater>()->Enable = true;
    const Ptr<Texture2D> wet = Pictures.Save("screen-water-on");
    int bent = 0;
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 320; ++x) {
            const Color32 a = dry->GetPixel(x, y);
            const Color32 b = wet->GetPixel(x, y);
            // A pixel counts as changed when its three channel differences add up to more than 24,
            // so slight shifts in colour are ignored.
            bent += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 24 ? 1 : 0;
        }
    }
    // Of 64000 pixels, more than 1280 and fewer than 48000 may change.
    EXPECT_GT(bent, 320 * 200 / 50) << "drops show in many places";
    EXPECT_LT(bent, 320 * 200 * 3 / 4) << "but the picture still shows through";
    // The corners darken; the middle keeps its light.
    const auto brightness = [](Color32 c) { return c.r + c.g + c.b; };
    // A dry corner whose channels add up to 288, for example, has to come out below 216.
    EXPECT_LT(brightness(wet->GetPixel(2, 2)), brightness(dry->GetPixel(2, 2)) * 3 / 4);

    // Switching the effect off has to bring back the exact dry colours, so nothing of the wet
    // frame may carry over.
    Lens->Profile()->TryGet<ScreenWater>()->Enable = false;
    const Ptr<Texture2D> again = Pictures.Take();
    EXPECT_EQ(again->GetPixel(160, 100), dry->GetPixel(160, 100));
    EXPECT_EQ(again->GetPixel(2, 2), dry->GetPixel(2, 2));
}

} // namespace
} // namespace engine
