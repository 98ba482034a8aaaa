#pragma once

#include "base/math/Vector2.h"
#include "engine/Fwd.h"

namespace engine {

enum class TouchPhase
{
    Began = 0,
    Moved = 1,
    Stationary = 2,
    Ended = 3,
    Canceled = 4,
};

enum class TouchType
{
    /// A finger on the screen, or the left mouse button standing in for one.
    Direct = 0,
    /// A finger of a gesture made up from the wheel or the right button. It must not press controls.
    Indirect = 1,
};

/// One finger in one frame. Positions are in pixels from the bottom left of the screen.
struct Touch
{
    int FingerId = 0;
    Vector2 Position;
    /// Where the finger came down.
    Vector2 RawPosition;
    Vector2 DeltaPosition;
    float DeltaTime = 0;
    int TapCount = 0;
    TouchPhase Phase = TouchPhase::Began;
    TouchType Type = TouchType::Direct;

    bool IsLifted() const { return Phase == TouchPhase::Ended || Phase == TouchPhase::Canceled; }
};

} // namespace engine
