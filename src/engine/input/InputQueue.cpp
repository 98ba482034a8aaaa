#include "engine/input/InputQueue.h"

#include "engine/input/InputState.h"

#include <algorithm>
#include <utility>

namespace engine {

namespace {

/// The primary finger stays so until it lifts; then the next direct finger to come down takes over.
std::optional<Touch> FindPrimary(const InputState& state)
{
    const bool continues = state.Primary && !state.Primary->IsLifted();
    const std::span<const Touch> touches = state.Touches.Touches();
    const auto found = std::ranges::find_if(touches, [&](const Touch& touch) {
        return continues ? touch.FingerId == state.Primary->FingerId
                         : touch.Type == TouchType::Direct && touch.Phase == TouchPhase::Began;
    });
    return found != touches.end() ? std::optional(*found) : std::nullopt;
}

} // namespace

void InputQueue::TouchDown(int fingerId, Vector2 position)
{
    InputState::I().Touches.Down(fingerId, position);
}

void InputQueue::TouchMove(int fingerId, Vector2 position)
{
    InputState::I().Touches.Move(fingerId, position);
}

void InputQueue::TouchUp(int fingerId, Vector2 position)
{
    InputState::I().Touches.Up(fingerId, position);
}

void InputQueue::TouchCancel(int fingerId)
{
    InputState::I().Touches.Cancel(fingerId);
}

void InputQueue::MouseMove(Vector2 position)
{
    InputState& state = InputState::I();
    state.MousePresent = true;
    state.WaitingMousePosition = position;
    state.Fingers.Move(position);
}

void InputQueue::MouseButton(int button, bool down)
{
    InputState& state = InputState::I();
    state.MouseButtons.Queue(button, down);
    if (button == 0) {
        state.Fingers.LeftButton(down);
    } else if (button == 1) {
        state.Fingers.RightButton(down);
    }
}

void InputQueue::MouseWheel(Vector2 notches)
{
    InputState& state = InputState::I();
    state.WaitingScroll += notches;
    state.Fingers.Wheel(notches.y);
}

void InputQueue::MouseLeave()
{
    InputState::I().MousePresent = false;
}

void InputQueue::Key(KeyCode key, bool down)
{
    InputState& state = InputState::I();
    ButtonStates<KeyCode>& keys = state.Keys;
    keys.Queue(key, down);
    if (down) {
        state.WaitingTyping.push_back(
            {.Key = key,
             .Text = {},
             .Shift = keys.WillBeHeld(KeyCode::LeftShift) || keys.WillBeHeld(KeyCode::RightShift),
             .Control = keys.WillBeHeld(KeyCode::LeftControl) || keys.WillBeHeld(KeyCode::RightControl)});
    }
}

void InputQueue::Text(std::string text)
{
    InputState::I().WaitingTyping.push_back({.Text = std::move(text)});
}

void InputQueue::ReleaseAll()
{
    InputState& state = InputState::I();
    state.Touches.CancelAll();
    state.Fingers.Forget();
    state.MouseButtons.ReleaseAll();
    state.Keys.ReleaseAll();
}

void InputQueue::BeginFrame(float unscaledDeltaTime)
{
    InputState& state = InputState::I();
    state.Fingers.BeginFrame();
    state.Touches.BeginFrame(unscaledDeltaTime);
    state.MouseButtons.BeginFrame();
    state.Keys.BeginFrame();
    state.Scroll = std::exchange(state.WaitingScroll, {});
    state.Typing = std::exchange(state.WaitingTyping, {});

    state.Primary = FindPrimary(state);
    if (state.Primary) {
        state.PointerPosition = state.Primary->Position;
    } else if (state.WaitingMousePosition) {
        state.PointerPosition = *std::exchange(state.WaitingMousePosition, std::nullopt);
    }
}

} // namespace engine
