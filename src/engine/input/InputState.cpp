/*
 * Keeps the one input state and moves it on by a frame. The first call to I() hooks it into the
 * frame loop: the input phase turns waiting events into current ones, and the shutdown phase
 * clears everything.
 */
#include "engine/input/InputState.h"

#include "engine/loop/FrameLoop.h"
#include "engine/loop/Time.h"

#include <algorithm>
#include <utility>

namespace engine {

namespace {

/// The primary finger stays so until it lifts; then the next direct finger to come down takes over.
std::optional<Touch> FindPrimary(const InputState& state)
{
    const bool continues = state.Primary && !state.Primary->IsLifted();
    const std::span<const Touch> touches = state.Touches.Touches();
    // A finger that is already down when the primary lifts does not take over, because only one in
    // its Began phase qualifies.
    const auto found = std::ranges::find_if(touches, [&](const Touch& touch) {
        return continues ? touch.FingerId == state.Primary->FingerId
                         : touch.Type == TouchType::Direct && touch.Phase == TouchPhase::Began;
    });
    return found != touches.end() ? std::optional(*found) : std::nullopt;
}

} // namespace

InputState& InputState::I()
{
    static InputState state;
    return state;
}

InputState::InputState()
{
    FrameLoop::On(FramePhase::Input).Add([this] { BeginFrame(); });
    FrameLoop::On(FramePhase::Shutdown).Add([this] { Reset(); });
}

void InputState::Reset()
{
    Touches = {};
    // Built anew on the same tracker, which also turns the wheel's pinch back on.
    Fingers = MouseFingers(Touches);
    MouseButtons = {};
    Keys = {};
    Primary.reset();
    PointerPosition = {};
    MousePresent = false;
    TextEntry = false;
    Scroll = {};
    Typing.clear();
    WaitingMousePosition.reset();
    WaitingScroll = {};
    WaitingTyping.clear();
}

void InputState::BeginFrame()
{
    // Runs before the tracker, so that the finger moves it queues show in this very frame.
    Fingers.BeginFrame();
    Touches.BeginFrame(Time::UnscaledDeltaTime());
    MouseButtons.BeginFrame();
    Keys.BeginFrame();
    Scroll = std::exchange(WaitingScroll, {});
    Typing = std::exchange(WaitingTyping, {});

    // Needs the new touches and the previous Primary, so it comes after the tracker's step and
    // before the assignment.
    Primary = FindPrimary(*this);
    if (Primary) {
        PointerPosition = Primary->Position;
    } else if (WaitingMousePosition) {
        // A mouse position that arrives while a finger is primary waits here until there is none.
        // With neither, the pointer stays where it was.
        PointerPosition = *std::exchange(WaitingMousePosition, std::nullopt);
    }
}

} // namespace engine
