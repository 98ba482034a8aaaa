/*
 * Answers questions about the current frame from the single InputState, without keeping data of
 * its own. What was queued becomes visible only when that state's BeginFrame runs, so two queries
 * in one frame agree; mouse presence and text entry are the exceptions and change at once. Apart
 * from SetTextEntry, the functions here only read.
 */
#include "engine/input/Input.h"

#include "engine/input/InputState.h"

#include <stdexcept>

namespace engine {

std::span<const Touch> Input::Touches()
{
    return InputState::I().Touches.Touches();
}

int Input::TouchCount()
{
    return static_cast<int>(Touches().size());
}

Touch Input::GetTouch(int index)
{
    // With two touches, 0 and 1 pass while -1 and 2 throw. Indexing the span does not check by
    // itself.
    if (index < 0 || index >= TouchCount()) {
        throw std::out_of_range("No touch has that index");
    }
    return Touches()[index];
}

Vector2 Input::MousePosition()
{
    return InputState::I().PointerPosition;
}

bool Input::IsMousePresent()
{
    return InputState::I().MousePresent;
}

Vector2 Input::MouseScrollDelta()
{
    return InputState::I().Scroll;
}

bool Input::GetMouseButton(int button)
{
    const InputState& state = InputState::I();
    // In the frame in which the primary finger lifts, Primary is still set, so this is false while
    // GetMouseButtonUp is true.
    return button == 0 ? state.Primary && !state.Primary->IsLifted() : state.MouseButtons.IsHeld(button);
}

bool Input::GetMouseButtonDown(int button)
{
    const InputState& state = InputState::I();
    return button == 0 ? state.Primary && state.Primary->Phase == TouchPhase::Began
                       : state.MouseButtons.WasPressed(button);
}

bool Input::GetMouseButtonUp(int button)
{
    const InputState& state = InputState::I();
    return button == 0 ? state.Primary && state.Primary->IsLifted() : state.MouseButtons.WasReleased(button);
}

bool Input::GetKey(KeyCode key)
{
    return InputState::I().Keys.IsHeld(key);
}

bool Input::GetKeyDown(KeyCode key)
{
    return InputState::I().Keys.WasPressed(key);
}

bool Input::GetKeyUp(KeyCode key)
{
    return InputState::I().Keys.WasReleased(key);
}

std::span<const KeyEvent> Input::KeyEvents()
{
    // The span views a vector that the next frame replaces, so it must not be kept.
    return InputState::I().Typing;
}

void Input::SetTextEntry(bool active)
{
    InputState::I().TextEntry = active;
}

bool Input::IsTextEntryActive()
{
    return InputState::I().TextEntry;
}

} // namespace engine
