/*
 * Takes in events and files them in InputState, where they wait for its BeginFrame. Mouse events
 * go two ways: into the mouse's own state, and to Fingers, which may turn them into touches in the
 * same tracker that real fingers use.
 */
#include "engine/input/InputQueue.h"

#include "engine/input/InputState.h"

#include <utility>

namespace engine {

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
    // Takes effect at once, unlike the position, which waits for the frame.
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
    // Several wheel events before one frame add up: 1 and then 2 show as 3.
    state.WaitingScroll += notches;
    state.Fingers.Wheel(notches.y);
}

void InputQueue::MouseLeave()
{
    InputState::I().MousePresent = false;
}

void InputQueue::SetWheelMakesPinch(bool pinches)
{
    InputState::I().Fingers.SetWheelPinches(pinches);
}

void InputQueue::Key(KeyCode key, bool down)
{
    InputState& state = InputState::I();
    ButtonStates<KeyCode>& keys = state.Keys;
    // Queued before the modifiers are looked up, so that pressing Shift reports itself as held. A
    // repeated press adds typing below but is no new press to ButtonStates.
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
    // The tracker has just cancelled the fingers, so the gesture is dropped without queuing lifts
    // for them.
    state.Fingers.Forget();
    state.MouseButtons.ReleaseAll();
    state.Keys.ReleaseAll();
}

} // namespace engine
