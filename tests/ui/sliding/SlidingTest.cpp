/*
 * Drives three controls by finger or by direct calls: SlideEventTrigger, which names the direction
 * of a swipe, ContentSlider, which moves panels in and out of view, and RollPlate, a dial that
 * picks one of several views. The tests build a sample and then check where its nodes stand, which
 * are shown and how far the plate has turned. A slide takes frames, so its test steps a known
 * number of them before it looks.
 */
#include "engine/scene/Node.h"
#include "engine/ui/controls/Button.h"
#include "support/ui/WidgetTest.h"
#include "ui/sliding/ContentSlider.h"
#include "ui/sliding/RollPlate.h"
#include "ui/sliding/SlideEventTrigger.h"

#include <gmock/gmock.h>

#include <cmath>
#include <numbers>

namespace QEL {
namespace {

using testing::ElementsAre;

class SlidingTest : public test::WidgetTest
{
protected:
    /// Along x, from the sample's middle.
    float PlaceOf(std::string_view path) const { return NodeAt(path)->Position().x - Sample->Position().x; }

    /// Presses on the arc of the dial, starts the drag there and follows the arc by `degrees`, clockwise when
    /// positive.
    void TurnDial(float degrees)
    {
        const Vector2 centre = test::ScreenCentreOf(Sample);
        // An angle of 0 points straight up and positive ones go clockwise, hence sine for x and
        // cosine for y.
        const auto onArc = [&](float angle) {
            const float radians = angle * std::numbers::pi_v<float> / 180;
            return centre + Vector2(std::sin(radians), std::cos(radians)) * 150;
        };
        // The press is at radius 100 and the first move goes straight out to 150, which starts the
        // drag without turning anything.
        Thumb.Press(centre + Vector2(0, 100));
        Thumb.MoveTo(onArc(0));
        constexpr int kSteps = 6;
        for (int step = 1; step <= kSteps; ++step) {
            Thumb.MoveTo(onArc(degrees * static_cast<float>(step) / kSteps));
        }
        Thumb.Release();
    }
};

TEST_F(SlidingTest, ASwipeCountsOnceItCoversItsShareOfTheNodeAndSidewaysWins)
{
    Show("template Sample: {use: HitArea, size: [400, 200], SlideEventTrigger: }");
    std::vector<SlideDirection> swipes;
    At<SlideEventTrigger>("")->OnSlide = [&](SlideDirection direction) { swipes.push_back(direction); };

    // The node is 400 by 200, with y growing upwards. 130 is 0.325 of the width and counts, 40 is
    // 0.1 and does not. The third drag covers 0.325 of the width and half the height, yet is taken
    // as sideways. Down 70 is 0.35 of the height and counts, up 20 does not.
    Drag("", {-130, 0});
    Drag("", {40, 0});
    Drag("", {130, 100});
    Drag("", {0, -70});
    Drag("", {0, 20});
    EXPECT_THAT(swipes,
                ElementsAre(SlideDirection::RightToLeft, SlideDirection::LeftToRight, SlideDirection::TopToBottom));
}

TEST_F(SlidingTest, TheSliderMovesThePanelInViewOutOverTenFramesAndQueuesItLast)
{
    Show(R"(
template Sample:
  use: HitArea
  size: [400, 200]
  ContentSlider: {Panels: [A, B]}
  /A: {size: [400, 200]}
  /B: {size: [400, 200], pos: [400, 0], active: false})");
    const Ref<ContentSlider> slider = At<ContentSlider>("");

    EXPECT_EQ(slider->Slide(SlideDirection::RightToLeft), NodeAt("B"));
    EXPECT_TRUE(IsShown("B"));
    EXPECT_NEAR(PlaceOf("A"), -40, 0.01f);
    StepFrames(3);
    EXPECT_TRUE(slider->IsSliding());
    // Ignored, since a slide is under way: the end is B in view and A waiting on the right, as
    // after one slide.
    slider->Slide(SlideDirection::RightToLeft);
    StepFrames(7);
    EXPECT_FALSE(slider->IsSliding());
    EXPECT_EQ(slider->EnabledNode(), NodeAt("B"));
    EXPECT_NEAR(PlaceOf("B"), 0, 0.01f);
    EXPECT_NEAR(PlaceOf("A"), 400, 0.01f);
    EXPECT_FALSE(IsShown("A"));

    // The other way round, the panel that waits is first put on the other side.
    slider->Slide(SlideDirection::LeftToRight);
    // A waited at 400, is put at -400 and has already made its first step of 40.
    EXPECT_NEAR(PlaceOf("A"), -360, 0.01f);
    StepFrames(10);
    EXPECT_EQ(slider->EnabledNode(), NodeAt("A"));
    EXPECT_NEAR(PlaceOf("A"), 0, 0.01f);
    EXPECT_NEAR(PlaceOf("B"), -400, 0.01f);
    EXPECT_FALSE(IsShown("B"));
}

TEST_F(SlidingTest, TheSliderNeedsTwoPanels)
{
    Show("template Sample: {size: [400, 200], ContentSlider: {Panels: [A]}, /A: {size: [400, 200]}}");
    const Ref<ContentSlider> slider = At<ContentSlider>("");
    EXPECT_FALSE(slider->Slide(SlideDirection::BottomToTop));
    EXPECT_FALSE(slider->IsSliding());
    EXPECT_EQ(slider->EnabledNode(), NodeAt("A"));
}

TEST_F(SlidingTest, TheDialSnapsToTheNearestSliceAndShowsItsView)
{
    Show(R"(
template Sample:
  use: HitArea
  size: 400
  RollPlate: {Buttons: [B0, B1, B2], Views: [V0, V1, V2], Plate: Plate, Slices: 6, SizeScale: [0.5, 1]}
  /Plate: {size: 400}
  /B${i}: {each: {i: [0, 1, 2]}, size: 40, Button: , /Text: {active: false}, /Icon: {}}
  /V${i}: {each: {i: [0, 1, 2]}, size: [200, 100], active: false})");
    const auto shown = [this] { return std::array{IsShown("V0"), IsShown("V1"), IsShown("V2")}; };
    const auto plateAngle = [this] { return NodeAt("Plate")->LocalEulerAngles().z; };
    EXPECT_THAT(shown(), ElementsAre(false, true, false));
    EXPECT_FALSE(IsShown("B0/Text"));
    EXPECT_TRUE(IsShown("B1/Text"));
    // The view in front is 200 wide and is scaled by 0.5 in x, the first value of SizeScale;
    // HideRollPlate gives the shown view its full size back.
    EXPECT_EQ(At<RectTransform>("V1")->SizeDelta(), Vector2(100, 100));

    // Six slices make 60 degrees each, and the dial starts at index 1. A clockwise turn of 60 goes
    // to index 0 and turns the plate to -60, which the fold with fmod reads as 300.
    TurnDial(60);
    EXPECT_THAT(shown(), ElementsAre(true, false, false));
    EXPECT_TRUE(IsShown("B0/Text"));
    EXPECT_FALSE(IsShown("B1/Text"));
    EXPECT_NEAR(std::fmod(plateAngle() + 360, 360), 300, 0.01f);

    // 20 is less than half a slice, 30, so V0 stays; the 40 after it is more and brings V1.
    TurnDial(-20);
    EXPECT_THAT(shown(), ElementsAre(true, false, false));
    TurnDial(-40);
    EXPECT_THAT(shown(), ElementsAre(false, true, false));
    EXPECT_NEAR(plateAngle(), 0, 0.01f);
    TurnDial(-60);
    EXPECT_THAT(shown(), ElementsAre(false, false, true));
    EXPECT_NEAR(plateAngle(), 60, 0.01f);

    // Index 4 has no view: the dial stays where it was let go.
    TurnDial(-120);
    EXPECT_THAT(shown(), ElementsAre(false, false, true));
    EXPECT_GT(std::abs(plateAngle() - 60), 1);
    At<Button>("B0")->OnClick.Invoke();
    EXPECT_THAT(shown(), ElementsAre(true, false, false));

    At<RollPlate>("")->HideRollPlate();
    EXPECT_EQ(At<RectTransform>("V0")->SizeDelta(), Vector2(200, 100));
    EXPECT_FALSE(Sample->ActiveSelf());
}

} // namespace
} // namespace QEL
