#pragma once

#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"

#include <string>

namespace engine {

/// Where input enters the engine, from the host window and from tests alike. What is queued shows in Input from the
/// next frame on. Positions are in pixels from the bottom left. Main thread only.
class InputQueue
{
public:
    static void TouchDown(int fingerId, Vector2 position);
    static void TouchMove(int fingerId, Vector2 position);
    static void TouchUp(int fingerId, Vector2 position);
    static void TouchCancel(int fingerId);

    /// The left button is finger 0, a right-button drag a two-finger twist and the wheel a pinch.
    static void MouseMove(Vector2 position);
    static void MouseButton(int button, bool down);
    static void MouseWheel(Vector2 notches);
    static void MouseLeave();
    /// Whether the wheel alone pinches; off, it only counts its notches. The right button's twist takes the wheel's
    /// pinch either way.
    static void SetWheelMakesPinch(bool pinches);

    static void Key(KeyCode key, bool down);
    static void Text(std::string text);

    /// Cancels every finger and lets go of every key and button, as when the window loses the focus.
    static void ReleaseAll();
};

} // namespace engine
