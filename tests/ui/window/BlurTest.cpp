/*
 * Checks the blurred pictures behind windows, by their pixels and by the callbacks around them.
 * The fixture opens a window that is black on the left and white on the right, so a blur shows as
 * grey near the middle, and a green or black pixel tells whether the world or that window is seen.
 * Pictures are taken as frames are drawn, so the tests must let a frame pass between asking for
 * one and looking at it. The cases cover a blur inside a window, a backdrop that pictures only the
 * world, and a grab pass that publishes the frame as a shader texture.
 */
#include "core/events/ConnectionEvents.h"
#include "core/events/EventMgr.h"
#include "engine/host/Screen.h"
#include "engine/loop/FrameLoop.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveMeshes.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "engine/render/ShaderValues.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Node.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/graphics/RawImage.h"
#include "support/engine/PixelTest.h"
#include "support/ui/WindowTest.h"
#include "ui/blur/UIBlur.h"
#include "ui/blur/UICommonBluredBackground.h"
#include "ui/blur/UIGrabPassFeature.h"
#include "ui/root/UICamera.h"

namespace test {
namespace {

using namespace QEL;
using namespace QEL::UI;

constexpr const char* kTemplates = R"(
template Halves:
  use: Overlay
  /Left: {anchor: [0, 0, 0.5, 1], Image: {Color: "#000"}}
  /Right: {anchor: [0.5, 0, 1, 1], Image: {Color: "#fff"}}
template Frosted:
  use: Overlay
  /Glass: {anchor: fill, UIBlur: {TopShowObjs: Top}}
  /Top: {anchor: fill-top, size: 400, Image: {Color: "#f00"}}
template Backdrop:
  use: Overlay
  UICommonBluredBackground: {ImageBluredBackground: World, ImageMask: Tint}
  /World: {RawImage: }
  /Tint: {Image: {Color: "#0000"}, EventTriggerListener: }
)";

/// Loads the template that bears the window's name.
struct UINamed : UIWnd
{
    // The path is taken from the window's name, so this one type can open Halves, Frosted and
    // Backdrop.
    void OnSetInitData() override { assetPath = Name; }

    UINamed() { SyncLoad = true; }
};

class BlurTest : public WindowTest
{
protected:
    void SetUp() override
    {
        // The odd width gives the picture a middle column, number 100, right on the edge between
        // black and white. Neither side divides by four, so the sizes of the reduced copies also
        // pin how they are rounded.
        Screen::SetSize(201, 401);
        StartUi(kTemplates);
        Pictures.OpenHost();
        Open<UINamed>({}, "Halves");
    }

    void DrawnFrame() { FrameLoop::Step(kFrame, Drawing::Yes); }
};

TEST_F(BlurTest, TheBlurShowsTheFrameBehindItSoftenedAndClosesOnATap)
{
    const Ptr<UINamed> window = WndMgr::Show<UINamed>("Frosted");
    // The blur shows a frame that has been drawn, so one is drawn with the window open before the
    // screenshot is taken.
    DrawnFrame();
    Step();
    const Ptr<Texture2D> picture = Screenshot("windows-blur");
    EXPECT_THAT(picture->GetPixel(5, 100), IsColor({0, 0, 0, 255}));
    EXPECT_THAT(picture->GetPixel(100, 100), IsColor({128, 128, 128, 255}, 30));
    // Column 92 is eight pixels inside the black half. Without a blur it would be 0; a value
    // between 20 and 120 shows that white has spread that far.
    EXPECT_THAT(picture->GetPixel(92, 100).r, testing::AllOf(testing::Gt(20), testing::Lt(120)));
    EXPECT_THAT(picture->GetPixel(195, 100), IsColor({255, 255, 255, 255}));
    // Top is listed in TopShowObjs and so keeps its pure red in front of the blur.
    EXPECT_THAT(picture->GetPixel(5, 395), IsColor({255, 0, 0, 255}));

    const Ptr<RenderTexture> copy = window->GetComponent<UIBlur>("Glass")->BlurredTexture();
    EXPECT_EQ(copy->Width(), 50);
    // Row 98 of the quarter-sized copy matches about row 392 of the screen, where the red bar is.
    // Black there means that the window's own objects are not in the copy.
    EXPECT_THAT(test::PixelsOf(*copy)->GetPixel(1, 98), IsColor({0, 0, 0, 255}));

    Player.Tap("Frosted", "Glass");
    EXPECT_FALSE(window->IsLogicShown());
}

TEST_F(BlurTest, TheBlurredWorldHoldsNoWindowAndAnnouncesNoReconnect)
{
    // The test fails if this event is fired at any point while the backdrop is shown or hidden.
    EventMgr::I().RegisterEvent<TEventReconnectSuccess>("Test", [] { ADD_FAILURE(); });
    WorldCamera->BackgroundColor = {0, 1, 0, 1};
    const Ptr<UINamed> window = Open<UINamed>({}, "Backdrop");
    const auto backdrop = window->GetComponent<UICommonBluredBackground>();
    int shows = 0;
    // The callbacks add 10, 100 and 1, so the sum tells which of them ran: 11 at the end means the
    // first and the last, each once.
    backdrop->Show(true, [&] { shows += 10; });
    EXPECT_EQ(shows, 0) << "the picture waits for the end of the frame";
    StepFrames(1);
    EXPECT_EQ(shows, 10);
    EXPECT_TRUE(window->GetComponent<RawImage>("World")->GetTexture());
    backdrop->Hide();
    EXPECT_FALSE(window->GetComponent<RawImage>("World")->GetTexture());

    // Shown and hidden within one frame, the backdrop takes no picture and its callback never runs.
    backdrop->Show(true, [&] { shows += 100; });
    backdrop->Hide();
    StepFrames(1);
    EXPECT_EQ(shows, 10);
    EXPECT_FALSE(window->GetComponent<RawImage>("World")->GetTexture());

    backdrop->Show(true, [&] { ++shows; });
    StepFrames(2);
    EXPECT_EQ(shows, 11);

    const Ptr<Texture> world = window->GetComponent<RawImage>("World")->GetTexture();
    EXPECT_EQ(std::pair(world->Width(), world->Height()), std::pair(50, 101));
    // Green comes from the world's camera, so the black half of the other window is not in the
    // picture. After Hide the same pixel is black again.
    EXPECT_THAT(Pictures.Take()->GetPixel(5, 100), IsColor({0, 255, 0, 255}));
    backdrop->Hide();
    EXPECT_THAT(Pictures.Take()->GetPixel(5, 100), IsColor({0, 0, 0, 255}));
}

// The world is drawn into the backdrop with its depth, so that what stands nearer hides what stands behind it there
// as on the screen, whatever the order of drawing.
TEST_F(BlurTest, TheBlurredWorldHidesWhatStandsBehindWhatIsNearer)
{
    WorldCamera->GetNode()->SetPosition({0, 0, -100});
    WorldCamera->Orthographic = true;
    WorldCamera->OrthographicSize = 100;
    // Both squares cover the centre of the view. The camera stands at z -100, so red at 0 is
    // nearer than green at 10, but green has the higher sorting order and is drawn later. Only a
    // depth test keeps red in front.
    const auto square = [](float z, Color color, int order) {
        const auto renderer = Node::Create("Square")->AddComponent<MeshRenderer>();
        renderer->GetNode()->SetPosition({0, 0, z});
        renderer->SetSharedMesh(MakeQuad({-80, -80}, {80, 80}));
        renderer->SetSharedMaterial(New<Material>(Shader::kUnlit));
        renderer->SharedMaterial()->SetMainColor(color);
        renderer->SortingOrder = order;
    };
    square(0, Color::Red, 0);
    square(10, Color::Green, 1);
    const Ptr<UINamed> window = Open<UINamed>({}, "Backdrop");
    window->GetComponent<UICommonBluredBackground>()->Show(true, {});
    StepFrames(1);
    const Ptr<RenderTexture> world = window->GetComponent<RawImage>("World")->GetTexture().As<RenderTexture>();
    // The texture must be a render texture, or its pixels could not be read below.
    ASSERT_TRUE(world);
    EXPECT_THAT(test::PixelsOf(*world)->GetPixel(world->Width() / 2, world->Height() / 2),
                IsColor({255, 0, 0, 255}, 10));
}

TEST_F(BlurTest, ATapOnTheBackdropReachesNothingAndLeavesTheWindowOpen)
{
    const Ptr<UINamed> window = Open<UINamed>({}, "Backdrop");
    window->GetComponent<UICommonBluredBackground>()->Show(false);
    Step();
    // Tint is fully transparent but has a listener, so it takes the tap. Unlike the blur in
    // Frosted, it does not close its window.
    Player.Tap("Backdrop", "Tint");
    EXPECT_TRUE(window->IsLogicShown());
}

TEST_F(BlurTest, TheBackdropAnnouncesEachShowAndHideOnce)
{
    const Ptr<UINamed> window = Open<UINamed>({}, "Backdrop");
    const auto backdrop = window->GetComponent<UICommonBluredBackground>();
    std::string heard;
    const CallbackId shown = UICommonBluredBackground::OnShowUIBluredBackground().Add([&] { heard += "S"; });
    const CallbackId hidden = UICommonBluredBackground::OnHideUIBluredBackground().Add([&] { heard += "H"; });

    // Two shows give one "S". Hiding without the callback switches the tint off in silence, so the
    // next show brings it back without a second "S". Two hides give one "H", and the pictured show
    // at the end adds the last "S".
    backdrop->Show(false);
    backdrop->Show(false);
    backdrop->HideBgWithoutCallBack();
    EXPECT_FALSE(window->GetComponent<Image>("Tint")->Enabled());
    backdrop->Show(false);
    EXPECT_TRUE(window->GetComponent<Image>("Tint")->Enabled());
    backdrop->Hide();
    backdrop->Hide();
    backdrop->Show(true);
    StepFrames(2);
    EXPECT_EQ(heard, "SHS");

    // Both callback lists are static while the lambdas refer to a local string, so they must be
    // removed before the test returns. The Hide below also proves that they are gone.
    UICommonBluredBackground::OnShowUIBluredBackground().Remove(shown);
    UICommonBluredBackground::OnHideUIBluredBackground().Remove(hidden);
    backdrop->Hide();
    EXPECT_EQ(heard, "SHS");
}

TEST_F(BlurTest, TheGrabPassPublishesOneFrame)
{
    WorldCamera->BackgroundColor = {0, 1, 0, 1};
    const Ref<UIGrabPassFeature> feature = Node::Create("Grab")->AddComponent<UIGrabPassFeature>();
    feature->uiCameraName = UICamera::Instance()->GetNode()->Name;
    std::vector<Color32> grabbed;
    // This runs at the end of each camera and collects a pixel whenever the texture is published,
    // so the length of the list counts how often that happened.
    RenderPipeline::CameraEnds().Add(feature, [&](Camera&) {
        if (const auto copy = Shader::Globals().GetTexture("_UIGrabPassCacheRT").As<RenderTexture>()) {
            grabbed.push_back(test::PixelsOf(*copy)->GetPixel(5, 5));
        }
    });

    // The grab is asked for first and completes through the frame that Take draws. The frame drawn
    // afterwards must not add a second pixel, which is why exactly one is expected.
    const Task<> grab = UIGrabPassFeature::Instance()->SetGrabPass();
    Pictures.Take();
    Await(grab);
    DrawnFrame();
    EXPECT_THAT(grabbed, testing::ElementsAre(IsColor({0, 255, 0, 255})));
}

} // namespace
} // namespace test
