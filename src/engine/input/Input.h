#pragma once

#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"

#include <span>
#include <string>

namespace engine {

/// One step of typing: a key press (repeats included) or a piece of entered text.
struct KeyEvent
{
    /// None when the event carries text.
    KeyCode Key = KeyCode::None;
    std::string Text;
    bool Shift = false;
    bool Control = false;
};

/// What the player does in the current frame. It is fed through InputQueue. Main thread only.
class Input
{
public:
    /// In the order they came down. A finger begins and ends in different frames, however quick the tap.
    static std::span<const Touch> Touches();
    static int TouchCount();
    /// Throws std::out_of_range for an index beyond TouchCount().
    static Touch GetTouch(int index);

    /// The primary pointer: the first direct finger while there is one, else the mouse.
    static Vector2 MousePosition();
    /// True while a real mouse is over the window, so that its position means something with no button held.
    static bool IsMousePresent();
    /// Wheel notches in this frame; positive y is away from the player.
    static Vector2 MouseScrollDelta();
    /// Button 0 is the primary pointer, 1 the right and 2 the middle mouse button.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);

    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    /// This frame's typing, in order.
    static std::span<const KeyEvent> KeyEvents();

    /// A text field switches this on while it has the focus, which lets the system's input method compose text.
    static void SetTextEntry(bool active);
    static bool IsTextEntryActive();
};

} // namespace engine
