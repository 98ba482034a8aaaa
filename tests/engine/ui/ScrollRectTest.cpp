/*
 * Drives a vertical scroll view by touch, wheel, scrollbar and code, and checks where its content
 * comes to rest. The fixture pins the content's top to the view's top, so `Offset` is 0 at the top
 * and 2000 - 400 = 1600 at the end. Most expected numbers follow from that range and from frames
 * of 0.02 seconds.
 */
#include "engine/ui/scroll/ScrollRect.h"

#include "engine/input/InputQueue.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/Scrollbar.h"
#include "engine/ui/events/PointerData.h"
#include "support/engine/UiTest.h"

namespace engine {
namespace {

/// A list of 2000 in a view of 400, at its top.
class ScrollRectTest : public test::UiTest
{
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        const Ref<Node> view = AddImage(Root, "View", {0, 0, 300, 400});
        Content = &RectOf(AddImage(view, "Content", {0, 0, 300, 2000}));
        // Anchor and pivot both sit at the top centre, so the anchored y is the scrolled distance
        // itself.
        Content->SetAnchors({0.5f, 1}, {0.5f, 1});
        Content->SetPivot({0.5f, 1});
        Content->SetAnchoredPosition({});
        Scroll = view->AddComponent<ScrollRect>();
        Scroll->Content = Content;
        Scroll->Horizontal = false;
        Step();
    }

    float Offset() const { return Content->AnchoredPosition().y; }

    // The 20 units only turn the press into a drag and do not move the content; later moves count
    // in full from there.
    void BeginDrag()
    {
        Thumb.Press({100, 100});
        Thumb.MoveBy({0, 20});
    }

    Ref<ScrollRect> Scroll;
    Ref<RectTransform> Content;
};

TEST_F(ScrollRectTest, FlingFromAButtonScrollsOnAndClicksNothing)
{
    int clicks = 0;
    Content->GetNode()->AddComponent<Button>()->OnClick.Add([&] { ++clicks; });
    BeginDrag();
    Thumb.MoveBy({50, 100});
    // The 50 sideways are lost because `Horizontal` is off.
    EXPECT_EQ(Content->AnchoredPosition(), Vector2(0, 100));

    Thumb.Release();
    RunFor(0.5);
    EXPECT_GT(Offset(), 200);
    EXPECT_EQ(clicks, 0);

    Thumb.Press({100, 100});
    EXPECT_EQ(Scroll->Velocity(), Vector2::Zero);
}

TEST_F(ScrollRectTest, SetVelocityMovesTheContentAndReportsEveryMove)
{
    int moves = 0;
    Scroll->OnValueChanged.Add([&](Vector2) { ++moves; });
    Scroll->SetVelocity({0, 1000});
    StepFrames(50);
    // After 50 frames, one second, 0.135 of the velocity is left. The distance of 423 is the sum
    // of 50 steps that each slow down first and then move; moving first would give about 441.
    EXPECT_NEAR(Scroll->Velocity().y, 135, 0.1f);
    EXPECT_NEAR(Offset(), 423, 2);

    Scroll->StopMovement();
    StepFrames(5);
    // One report came for each of the 50 moving frames and none after the stop.
    EXPECT_EQ(moves, 50);
}

TEST_F(ScrollRectTest, ElasticEndResistsAndSpringsBackWhileClampedHolds)
{
    BeginDrag();
    Thumb.MoveBy({0, -100});
    // Past the end the content follows the finger only in part: a pull of 100 moves it by 30 to
    // 55.
    EXPECT_THAT(Offset(), testing::AllOf(testing::Lt(-30), testing::Gt(-55)));
    EXPECT_GT(Scroll->NormalizedPosition(1), 1);
    Thumb.Release();
    RunFor(1.5);
    EXPECT_NEAR(Offset(), 0, 0.001f);
    EXPECT_EQ(Scroll->Velocity(), Vector2::Zero);

    Scroll->Movement = ScrollMovement::Clamped;
    // Three frames at this speed would cover thousands of units, so the content must stop exactly
    // at 1600.
    Scroll->SetVelocity({0, 100000});
    StepFrames(3);
    EXPECT_NEAR(Offset(), 1600, 0.001f);
}

TEST_F(ScrollRectTest, DragGoesOnFromAJumpAfterBeginningAgain)
{
    BeginDrag();
    Content->SetAnchoredPosition({0, 700});
    PointerData pointer;
    // This is where the thumb already is, so the new drag starts from the content at 700 and the
    // next 10 units lead to 710.
    pointer.Position = {100, 120};
    Scroll->OnBeginDrag(pointer);
    Scroll->Rebuild(RebuildPhase::PostLayout);

    Thumb.MoveBy({0, 10});
    EXPECT_EQ(Offset(), 710);
    // Ten units in one frame are 500 a second; the jump of 700 counted as movement would be
    // 35,000.
    EXPECT_LT(Scroll->Velocity().y, 500) << "the jump is no movement";
}

TEST_F(ScrollRectTest, PositionWheelAndScrollbarAgree)
{
    const Ref<Node> track = AddImage(Root, "Bar", {400, 0, 20, 400});
    const Ref<Node> handle = AddImage(track, "Handle", {});
    RectOf(handle).Stretch();
    const Ref<Scrollbar> bar = track->AddComponent<Scrollbar>();
    bar->SetDirection(TrackDirection::BottomToTop);
    bar->SetHandleRect(&RectOf(handle));
    Scroll->SetScrollbar(1, bar);
    Scroll->VerticalScrollbarVisibility = ScrollbarVisibility::AutoHide;

    Scroll->SetNormalizedPosition(1, 0.5f);
    Step();
    EXPECT_EQ(Offset(), 800);
    // The view shows 400 of 2000, a fifth, so the handle takes 80 of the track's 400 and has 320
    // left to travel.
    EXPECT_NEAR(RectOf(handle).Size().y, 80, 0.01f);

    // At 0.5 the handle covers 160 to 240, so the swipe starts on it. Moving 80 of 320 down takes
    // the value to 0.25, and 0.75 * 1600 = 1200.
    Thumb.Swipe({410, 220}, {410, 140});
    EXPECT_NEAR(Offset(), 1200, 0.1f);

    InputQueue::MouseMove({100, 100});
    InputQueue::MouseWheel({0, 2});
    StepFrames(2);
    // Two wheel units go back 240, and (1600 - 960) / 1600 gives the bar's 0.4, so 1 stands for
    // the top.
    EXPECT_NEAR(Offset(), 960, 0.1f);
    EXPECT_NEAR(bar->Value(), 0.4f, 0.001f);

    // At 100 the content is shorter than the view and nothing is left to scroll, so the bar hides.
    Content->SetSize(1, 100);
    RunFor(2);
    EXPECT_FALSE(track->ActiveSelf());
    EXPECT_NEAR(Offset(), 0, 0.001f) << "a short list rests at its pivot";
}

} // namespace
} // namespace engine
