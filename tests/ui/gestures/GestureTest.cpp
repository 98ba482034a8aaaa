/*
 * Drives the gesture manager with simulated fingers and compares what its listeners are told, in
 * order, with short strings. Press, MoveTo and Release set the finger's state and position and
 * then run one frame, in which the engine steps first and the manager sees the touches second.
 * Listen turns each callback into a line of Heard through Describe. The manager is static and
 * outlives each test, so the fixture resets it at the start and removes its listeners at the end.
 */
#include "support/engine/EngineTest.h"
#include "ui/gestures/DragGesture.h"
#include "ui/gestures/GestureManager.h"
#include "ui/gestures/LongTapGesture.h"
#include "ui/touch/TouchSimulator.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace QEL {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

/// Fingers on the map, one frame per call, as the touch source hands them to the gestures.
class GestureTest : public test::EngineTest
{
protected:
    // A gesture that the test before left under way is not this test's.
    GestureTest() { GestureManager::Reset(); }

    ~GestureTest() override
    {
        // The callbacks hold `this`, so they must be gone before the fixture is. Enabling the
        // manager again undoes a test that switched it off.
        for (const auto& [type, id] : m_Listeners) {
            GestureManager::UnregisterGestureListener(type, id);
        }
        GestureManager::SetEnable(true);
    }

    /// Writes down what the listeners of that type are told: the state, and what the gesture adds to it.
    void Listen(GestureType type)
    {
        m_Listeners.emplace_back(type, GestureManager::RegisterGestureListener(type, [this](const Gesture& gesture) {
                                     Heard.push_back(Describe(gesture));
                                 }));
    }

    void Press(Vector2 point, const Ptr<TouchSimulator>& finger)
    {
        // Clears what the finger recorded before, so that a new press is not measured against an
        // old position.
        finger->Reset();
        finger->SetState(MapTouchState::Touch);
        finger->AddPosition(point);
        Frame();
    }
    void Press(Vector2 point) { Press(point, Thumb); }
    void MoveTo(Vector2 point)
    {
        Thumb->SetState(MapTouchState::Touching);
        Thumb->AddPosition(point);
        Frame();
    }
    /// Frames in which the finger rests.
    void Hold(double seconds)
    {
        // The small tolerance absorbs rounding in the summed frame times, which could otherwise
        // add a frame. With frames of 0.02, for example, 0.1 seconds makes five.
        for (double held = 0; held < seconds - 1e-6; held += kFrame) {
            MoveTo(Thumb->position());
        }
    }
    void Release()
    {
        Thumb->SetState(MapTouchState::Release);
        // Repeats the last position, so lifting the finger adds no movement of its own.
        Thumb->AddPosition(Thumb->position());
        Frame();
    }
    /// Frames without a new press. A released touch stays listed until the next one comes.
    void Wait(double seconds)
    {
        for (double waited = 0; waited < seconds - 1e-6; waited += kFrame) {
            Frame();
        }
    }
    void Frame()
    {
        Step();
        GestureManager::Update(Touches);
    }

    const Ptr<TouchSimulator> Thumb = New<TouchSimulator>(0);
    // Built from Thumb, so it must stay declared after it: members are initialised in the order of
    // declaration.
    std::vector<Ptr<ITouch>> Touches{Thumb};
    std::vector<std::string> Heard;

private:
    // The names are looked up by enum value, so each array must keep the order of its enum. A
    // value past the end makes at() throw rather than read outside the array.
    static std::string Describe(const Gesture& gesture)
    {
        static constexpr std::array kTypes = {"tap", "long tap", "double tap", "drag"};
        static constexpr std::array kStates = {"Invalid", "Starting", "Running", "Ending", "Cancelled"};
        std::string text = std::string(kTypes.at(static_cast<std::size_t>(gesture.type()))) + " " +
                           kStates.at(static_cast<std::size_t>(gesture.state));
        if (const auto* drag = dynamic_cast<const DragGesture*>(&gesture)) {
            static constexpr std::array kDragStates = {"None", "DragEnd", "DragCancel", "DragBegin", "Dragging"};
            text += std::string(" ") + kDragStates.at(static_cast<std::size_t>(drag->CurDragState()));
        }
        if (const auto* longTap = dynamic_cast<const LongTapGesture*>(&gesture); longTap && longTap->IsInterrupted()) {
            text += " interrupted";
        }
        return text;
    }

    std::vector<std::pair<GestureType, CallbackId>> m_Listeners;
};

TEST_F(GestureTest, ATapIsToldOnceWhenTheFingerStaysNearItsPress)
{
    Listen(GestureType::kOneFingerTap);
    Press({100, 100});
    MoveTo({105, 100});
    Release();
    Wait(0.2);
    EXPECT_THAT(Heard, ElementsAre("tap Starting", "tap Ending"));

    Heard.clear();
    Press({100, 100});
    // Strays by 15, too far for a tap, and comes back. The release at the press point does not
    // help: having left the range once is enough. The 5 of the first case stays within it.
    MoveTo({115, 100});
    MoveTo({100, 100});
    Release();
    Wait(0.2);
    EXPECT_THAT(Heard, IsEmpty());
}

TEST_F(GestureTest, ALongTapRunsFromHalfASecondUntilTheFingerLiftsOrStrays)
{
    Listen(GestureType::kOneFingerTap);
    Listen(GestureType::LongTap);
    Press({100, 100});
    // Stays just below half a second; the next hold passes it. Running can be told in several
    // frames, hence the check for at least two entries.
    Hold(0.46);
    EXPECT_THAT(Heard, IsEmpty());
    Hold(0.1);
    ASSERT_GE(Heard.size(), 2U);
    EXPECT_EQ(Heard.front(), "long tap Starting");
    EXPECT_EQ(Heard.back(), "long tap Running");

    // The finger did not stray, so its release is a tap as well, and the tap goes first.
    Heard.clear();
    Release();
    Wait(0.1);
    EXPECT_THAT(Heard, ElementsAre("tap Starting", "tap Ending", "long tap Ending"));

    Heard.clear();
    Press({100, 100});
    Hold(0.6);
    MoveTo({100, 250});
    // Cleared after the stray, so that only what follows it is compared: one interrupted ending
    // and no tap.
    Heard.clear();
    Wait(0.1);
    EXPECT_THAT(Heard, ElementsAre("long tap Ending interrupted"));
}

TEST_F(GestureTest, ADoubleTapNeedsTwoNearPressesWithinTheInterval)
{
    Listen(GestureType::DoubleClick);
    Press({100, 100});
    Release();
    Wait(0.18);
    // 30 away from the first press still counts as near, and the gesture is told on the second
    // press, before its release.
    Press({130, 100});
    EXPECT_THAT(Heard, ElementsAre("double tap Starting"));
    Release();
    Wait(0.5);

    Heard.clear();
    Press({100, 100});
    Release();
    // Too long for a pair. The late press does not open a new one either: the third, 0.08 seconds
    // after its release, stays silent, and only the fourth completes a double tap.
    Wait(0.38);
    Press({100, 100});
    Release();
    Wait(0.08);
    Press({100, 100});
    EXPECT_THAT(Heard, IsEmpty());
    Release();
    Wait(0.08);
    Press({100, 100});
    EXPECT_THAT(Heard, ElementsAre("double tap Starting"));

    Release();
    Wait(0.5);
    Heard.clear();
    Press({100, 100});
    Release();
    // Soon enough, but 100 away, so the distance alone rules it out.
    Press({200, 100});
    EXPECT_THAT(Heard, IsEmpty());
}

TEST_F(GestureTest, ADragBeginsPastItsRangeAndASecondFingerCancelsIt)
{
    Listen(GestureType::Drag);
    Press({100, 100});
    MoveTo({120, 100});
    EXPECT_THAT(Heard, IsEmpty());
    // 20 from the press was not enough, 30 begins the drag. The release is told as DragEnd while
    // the gesture is still Running; its Ending comes in a later frame.
    MoveTo({130, 100});
    MoveTo({140, 100});
    Release();
    EXPECT_THAT(Heard, ElementsAre("drag Starting DragBegin", "drag Running Dragging", "drag Running DragEnd"));
    Wait(0.1);
    EXPECT_EQ(Heard.back(), "drag Ending None");

    Heard.clear();
    Press({100, 100});
    MoveTo({140, 100});
    MoveTo({150, 100});
    const Ptr<TouchSimulator> second = New<TouchSimulator>(1);
    // Listed before its press, so that the press's frame hands both fingers to the manager. The
    // thumb is still down, and the drag is cancelled rather than ended.
    Touches.push_back(second);
    Press({300, 300}, second);
    EXPECT_THAT(Heard, ElementsAre("drag Starting DragBegin", "drag Running Dragging", "drag Running DragCancel"));
}

TEST_F(GestureTest, NothingIsToldWhileTheManagerIsOff)
{
    Listen(GestureType::kOneFingerTap);
    GestureManager::SetEnable(false);
    Press({100, 100});
    Release();
    Wait(0.1);
    EXPECT_THAT(Heard, IsEmpty());
}

TEST_F(GestureTest, AListenerMayLeaveWhileItIsTold)
{
    Listen(GestureType::kOneFingerTap);
    // Declared ahead of the callback and captured by reference, because the id is known only once
    // the registration returns.
    CallbackId own{};
    int calls = 0;
    own = GestureManager::RegisterGestureListener(GestureType::kOneFingerTap, [&](const Gesture&) {
        ++calls;
        GestureManager::UnregisterGestureListener(GestureType::kOneFingerTap, own);
    });
    Press({100, 100});
    Release();
    Wait(0.1);
    // The listener hears Starting and is gone before Ending, while the one registered before it
    // still hears both.
    EXPECT_EQ(calls, 1);
    EXPECT_THAT(Heard, ElementsAre("tap Starting", "tap Ending"));
}

} // namespace
} // namespace QEL
