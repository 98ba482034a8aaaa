#pragma once

#include "engine/input/ButtonStates.h"
#include "engine/input/Input.h"
#include "engine/input/MouseFingers.h"
#include "engine/input/TouchTracker.h"

#include <optional>
#include <vector>

namespace engine {

/// What InputQueue writes and Input reads; nothing else uses it. Main thread only.
struct InputState
{
    static InputState& I();

    TouchTracker Touches;
    MouseFingers Fingers{Touches};
    ButtonStates<int> MouseButtons;
    ButtonStates<KeyCode> Keys;

    /// This frame's state of the finger that acts as the primary pointer.
    std::optional<Touch> Primary;
    Vector2 PointerPosition;
    bool MousePresent = false;
    bool TextEntry = false;

    Vector2 Scroll;
    std::vector<KeyEvent> Typing;

    std::optional<Vector2> WaitingMousePosition;
    Vector2 WaitingScroll;
    std::vector<KeyEvent> WaitingTyping;

private:
    InputState();

    /// Turns what was queued into the state of the new frame.
    void BeginFrame();
    /// Lifts every finger, key and button without a word, at the end of a run: the next begins with none down.
    void Reset();
};

} // namespace engine
