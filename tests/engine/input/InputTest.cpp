/*
 * Feeds raw touch, mouse and key events into InputQueue and checks what Input reports after each
 * frame. Events only wait in the queue until Step runs a frame, so a test queues, steps and then
 * reads. One queue serves fingers and mouse alike: the first finger acts as the left button, the
 * left button as a finger, and the wheel and the right button as pairs of fingers.
 */
#include "engine/input/Input.h"

#include "engine/input/InputQueue.h"
#include "support/engine/EngineTest.h"

namespace engine {
namespace {

using testing::ElementsAre;
using enum TouchPhase;

class InputTest : public test::EngineTest
{
public:
    /// Steps until no finger is down, and gives the first finger's phase in each frame.
    std::vector<TouchPhase> PhasesUntilLifted()
    {
        std::vector<TouchPhase> phases;
        // A lifted finger is still listed in the frame of its Ended or Canceled phase, so that
        // phase is recorded before the count falls to 0. The cap of 20 frames stops a finger that
        // never lifts from hanging the test.
        for (Step(); Input::TouchCount() > 0 && phases.size() < 20; Step()) {
            phases.push_back(Input::GetTouch(0).Phase);
        }
        return phases;
    }

    static Vector2 BetweenFingers() { return Input::GetTouch(1).Position - Input::GetTouch(0).Position; }
};

TEST_F(InputTest, ASlowFrameSwallowsNeitherATapNorADrag)
{
    InputQueue::TouchDown(3, {10, 10});
    InputQueue::TouchUp(3, {10, 10});
    InputQueue::TouchDown(3, {10, 10});
    InputQueue::TouchMove(3, {20, 10});
    InputQueue::TouchMove(3, {30, 10});
    InputQueue::TouchUp(3, {30, 10});
    // Six events queued at once take five frames, since a finger shows one phase per frame. Only
    // the two moves share one, ending at x = 30.
    EXPECT_THAT(PhasesUntilLifted(), ElementsAre(Began, Ended, Began, Moved, Ended));
}

TEST_F(InputTest, MovesOfOneFrameAddUpAndAStillFingerIsStationary)
{
    InputQueue::TouchDown(0, {10, 10});
    Step();
    InputQueue::TouchMove(0, {15, 10});
    InputQueue::TouchMove(0, {30, 5});
    Step();
    // The moves (5, 0) and (15, -5) add up to (20, -5), while RawPosition stays where the finger
    // went down.
    EXPECT_EQ(Input::GetTouch(0).DeltaPosition, Vector2(20, -5));
    EXPECT_EQ(Input::GetTouch(0).RawPosition, Vector2(10, 10));
    Step();
    EXPECT_EQ(Input::GetTouch(0).Phase, Stationary);
    EXPECT_EQ(Input::GetTouch(0).DeltaPosition, Vector2::Zero);
    EXPECT_THROW(Input::GetTouch(1), std::out_of_range);
}

TEST_F(InputTest, TheFirstFingerIsThePrimaryPointerUntilItLifts)
{
    InputQueue::TouchDown(4, {1, 2});
    InputQueue::TouchDown(5, {50, 50});
    Step();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    InputQueue::TouchUp(5, {50, 50});
    Step();
    // Finger 4 went down first and is still down, so lifting finger 5 must not release the button.
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
    InputQueue::TouchUp(4, {3, 4});
    Step();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Input::MousePosition(), Vector2(3, 4));
}

TEST_F(InputTest, TheLeftButtonIsAFingerThatLosingTheFocusCancels)
{
    InputQueue::MouseMove({100, 200});
    Step();
    EXPECT_EQ(Input::TouchCount(), 0);
    InputQueue::MouseButton(0, true);
    InputQueue::Key(KeyCode::A, true);
    Step();
    EXPECT_EQ(Input::GetTouch(0).Position, Vector2(100, 200));
    InputQueue::ReleaseAll();
    // The helper steps by itself, so no Step comes before it; otherwise the single frame with
    // Canceled would be missed.
    EXPECT_THAT(PhasesUntilLifted(), ElementsAre(Canceled));
    EXPECT_FALSE(Input::GetKey(KeyCode::A));
}

TEST_F(InputTest, TheWheelPinchesAroundTheMouseAndPressesNothing)
{
    InputQueue::MouseMove({400, 900});
    for (const float notches : {2.0f, -2.0f}) {
        InputQueue::MouseWheel({0, notches});
        Step();
        ASSERT_EQ(Input::TouchCount(), 2);
        EXPECT_EQ(Input::GetTouch(0).Type, TouchType::Indirect);
        EXPECT_EQ(Input::MouseScrollDelta().y, notches);
        EXPECT_FALSE(Input::GetMouseButton(0));
        const float before = BetweenFingers().x;

        RunUntil([] { return Input::GetTouch(0).IsLifted(); }, 1);
        // Multiplying by the notches makes one check serve both directions: 2 needs the distance
        // to grow beyond 1.2 times, -2 needs it to shrink below 0.8 times.
        EXPECT_GT((BetweenFingers().x / before - 1) * notches, 0.4f);
        // The first finger's x plus half the distance is the midpoint, which has to stay at the
        // mouse's 400.
        EXPECT_NEAR(Input::GetTouch(0).Position.x + BetweenFingers().x / 2, 400, 0.01f);
    }
}

TEST_F(InputTest, ARightDragTwistsWithoutPinching)
{
    InputQueue::MouseMove({400, 900});
    InputQueue::MouseButton(1, true);
    Step();
    const Vector2 before = BetweenFingers();
    // The drag goes 221.5 sideways and 50 along y. Only the sideways part may count, as a turn of
    // 45 degrees.
    InputQueue::MouseMove({400 + 886 / 4.0f, 950});
    Step();
    EXPECT_NEAR(Vector2::SignedAngle(before, BetweenFingers()), 45, 0.1f);
    EXPECT_NEAR(BetweenFingers().Magnitude(), before.Magnitude(), 0.01f);
    InputQueue::MouseButton(1, false);
    EXPECT_THAT(PhasesUntilLifted(), ElementsAre(Ended));
}

TEST_F(InputTest, TypingKeepsItsOrderAndItsModifiers)
{
    InputQueue::Text("海");
    InputQueue::Key(KeyCode::LeftControl, true);
    InputQueue::Key(KeyCode::A, true);
    InputQueue::Key(KeyCode::LeftControl, false);
    InputQueue::Key(KeyCode::Backspace, true);
    Step();
    const auto typed = Input::KeyEvents();
    // Five events give four entries, because releasing LeftControl types nothing. It still has to
    // take effect in its place: A before it carries Control, Backspace after it does not.
    ASSERT_EQ(typed.size(), 4u);
    EXPECT_EQ(typed[0].Text, "海");
    EXPECT_TRUE(typed[2].Key == KeyCode::A && typed[2].Control);
    EXPECT_TRUE(typed[3].Key == KeyCode::Backspace && !typed[3].Control);

    // Backspace was never released, so this second press is a repeat.
    InputQueue::Key(KeyCode::Backspace, true);
    Step();
    EXPECT_EQ(Input::KeyEvents().size(), 1u) << "a repeat is typed";
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Backspace)) << "but is no new press";
}

} // namespace
} // namespace engine
