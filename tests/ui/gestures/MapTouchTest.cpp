/*
 * Checks which touches reach the map's touch layer once the UI has had its share, and how the
 * mouse wheel and right button turn into touches there. TouchHistory is tested alone; the other
 * tests share a fixture that opens a UI, starts the raw map and the touch source, and counts
 * one-finger taps as they start. Input is queued or made by a finger, a step of the UI carries it
 * along, and RawMapMgr::Update then brings it to the gestures.
 */
#include "engine/input/Input.h"
#include "engine/input/InputQueue.h"
#include "support/engine/Finger.h"
#include "support/ui/WindowTest.h"
#include "ui/gestures/GestureManager.h"
#include "ui/touch/RawMapMgr.h"
#include "ui/touch/TouchHistory.h"
#include "ui/touch/TouchManager.h"

#include <gmock/gmock.h>

namespace QEL::UI {
namespace {

TEST(TouchHistoryTest, SmallStepsAreSwallowedAndTheStartWaitsForARealPoint)
{
    TouchHistory history(2);
    history.AddPoint({0, 0});
    EXPECT_EQ(history.startPosition(), Vector2::Zero);
    EXPECT_TRUE(history.AddPoint({100, 100}));
    EXPECT_EQ(history.startPosition(), Vector2(100, 100));

    EXPECT_FALSE(history.AddPoint({101, 100}));
    EXPECT_FALSE(history.AddPoint({102, 100}));
    // Swallowed steps still move current and previous, so the step to 107 measures 5 from 102 and
    // not 7 from 100.
    EXPECT_EQ(history.current(), Vector2(102, 100));
    EXPECT_EQ(history.previous(), Vector2(102, 100));
    EXPECT_FALSE(history.isMoved());

    EXPECT_TRUE(history.AddPoint({107, 100}));
    EXPECT_EQ(history.previous(), Vector2(102, 100));
    EXPECT_TRUE(history.isMoved());
    EXPECT_EQ(history.GetDelta({0, 3}), Vector2::Zero);
    EXPECT_EQ(history.GetDelta({2, 0}), Vector2(5, 0));
    EXPECT_EQ(history.GetDelta({}), Vector2(5, 0));
}

class UIBlocker final : public UIWnd
{
public:
    UIBlocker()
    {
        // Has to match the Blocker template that the fixture hands to StartUi.
        assetPath = "Blocker";
        SyncLoad = true;
    }
};

/// The map's share of the touches, as its frame drives them to the gestures.
class MapTouchTest : public test::WindowTest
{
protected:
    void SetUp() override
    {
        StartUi("template Blocker: {use: Modal, mask_closes: false, /Panel: {use: Button, text: Stop}}");
        RawMapMgr::Init();
        TouchManager::RegisterTouch();
        m_Tap = GestureManager::RegisterGestureListener(GestureType::kOneFingerTap, [this](const Gesture& tap) {
            // Further states of the same tap would otherwise raise the count again.
            if (tap.state == GestureState::Starting) {
                ++Taps;
            }
        });
    }

    void TearDown() override
    {
        // The listener captures this fixture, so it is removed before the fixture goes.
        GestureManager::UnregisterGestureListener(GestureType::kOneFingerTap, m_Tap);
        TouchManager::UnRegisterTouch();
        WindowTest::TearDown();
    }

    void MapFrame()
    {
        // The step comes first, so that the map's update reads the touches after this frame's
        // input was handled.
        Step();
        RawMapMgr::Update();
    }

    const Vector2 Corner{60, 200};
    test::Finger Thumb{[this] { MapFrame(); }};
    int Taps = 0;

private:
    CallbackId m_Tap{};
};

TEST_F(MapTouchTest, TheMapHearsTapsThatNoWindowKeeps)
{
    Thumb.Tap(Corner);
    // The lifted finger still counts as one touch in this frame, with the state Release.
    MapFrame();
    EXPECT_EQ(Taps, 1);
    ASSERT_EQ(TouchManager::touchCount(), 1);
    EXPECT_EQ(TouchManager::GetTouch(0)->state(), MapTouchState::Release);

    const Ptr<UIBlocker> blocker = Open<UIBlocker>();
    Thumb.Tap(Corner);
    const Vector2 button = test::ScreenCentreOf(blocker->GetChild("Panel"));
    ASSERT_GT(Vector2::Distance(button, Corner), 100);
    // With the modal window open, neither the tap beside the button nor the one on it adds to the
    // count, and mask_closes: false keeps the window up.
    Thumb.Tap(button);
    MapFrame();
    EXPECT_EQ(Taps, 1);
    EXPECT_TRUE(blocker->IsLogicShown());

    WndMgr::Pop();
    StepFrames(2);
    // A swipe of 200 is no tap, so of these two touches just the second raises the count, from 1
    // to 2.
    Thumb.Swipe(Corner, Corner + Vector2(0, 200));
    Thumb.Tap(Corner);
    MapFrame();
    EXPECT_EQ(Taps, 2);
}

TEST_F(MapTouchTest, TheWheelIsOneTouchWithItsNotchesInItsFrameAndTheRightButtonPinchesWithIt)
{
    // A tap first: its lifted finger stays with the source.
    Thumb.Tap(Corner);
    const Vector2 pointer(300, 240);
    InputQueue::MouseMove(pointer);
    MapFrame();
    // The count at rest, to which the touches have to return after the wheel.
    const int lifted = TouchManager::touchCount();

    // Each notch shows in its own frame, at the pointer; the wheel makes no pinch for the map.
    for (const float notches : {1.0f, -2.0f}) {
        InputQueue::MouseWheel({0, notches});
        MapFrame();
        ASSERT_EQ(TouchManager::touchCount(), 1);
        EXPECT_EQ(TouchManager::GetTouch(0)->position(), pointer);
        EXPECT_EQ(TouchManager::GetTouch(0)->scrollDelta(), Vector2(0, notches));
        // The frame after it keeps the pointer without notches, which ends the wheel's zoom.
        MapFrame();
        ASSERT_EQ(TouchManager::touchCount(), 1);
        EXPECT_EQ(TouchManager::GetTouch(0)->scrollDelta(), Vector2::Zero);
        for (int frame = 0; frame < 10; ++frame) {
            MapFrame();
            ASSERT_EQ(TouchManager::touchCount(), lifted) << frame;
            EXPECT_EQ(TouchManager::GetTouch(0)->scrollDelta(), Vector2::Zero);
        }
    }

    // A right-button drag twists two fingers; the wheel meanwhile spreads them.
    InputQueue::MouseButton(1, true);
    MapFrame();
    MapFrame();
    ASSERT_EQ(TouchManager::touchCount(), 2);
    const float apart = Vector2::Distance(TouchManager::GetTouch(0)->position(), TouchManager::GetTouch(1)->position());
    InputQueue::MouseWheel({0, 2});
    // These frames run without RawMapMgr::Update; the MapFrame after them brings the map's touches
    // up to date before the distance is read.
    StepFrames(10);
    MapFrame();
    ASSERT_EQ(TouchManager::touchCount(), 2);
    EXPECT_GT(Vector2::Distance(TouchManager::GetTouch(0)->position(), TouchManager::GetTouch(1)->position()),
              apart * 1.2f);
    InputQueue::MouseButton(1, false);
    MapFrame();
    MapFrame();

    // Without the map's touches the wheel pinches again, as everywhere else.
    TouchManager::UnRegisterTouch();
    // Input is asked directly here because TouchManager is unregistered; registering again
    // afterwards leaves TearDown its counterpart.
    InputQueue::MouseWheel({0, 1});
    StepFrames(3);
    EXPECT_EQ(Input::TouchCount(), 2);
    TouchManager::RegisterTouch();
}

} // namespace
} // namespace QEL::UI
