#pragma once

#include "base/math/Rect.h"
#include "base/math/Vector2.h"
#include "engine/Fwd.h"

#include <functional>

namespace test {

/// The screen point at the middle of a node's rectangle, seen through the camera of its canvas.
base::Vector2 ScreenCentreOf(const base::Ref<engine::Node>& node);
/// The screen rectangle that a node's rectangle covers, in pixels from the bottom left.
base::Rect ScreenRectOf(const base::Ref<engine::Node>& node);

/// A finger on the screen. Its touches enter where real ones do, and every action runs the frame that handles it.
class Finger
{
public:
    explicit Finger(std::function<void()> stepFrame, int id = 0);

    void Press(base::Vector2 point);
    void MoveTo(base::Vector2 point);
    void MoveBy(base::Vector2 offset) { MoveTo(m_Position + offset); }
    void Release();
    /// As when the system takes the touch away.
    void Cancel();

    void Tap(base::Vector2 point);
    /// Taps where the node is; whatever lies in front there gets the tap.
    void Tap(const base::Ref<engine::Node>& node) { Tap(ScreenCentreOf(node)); }
    /// Presses, moves in even steps of one frame each, and releases.
    void Swipe(base::Vector2 from, base::Vector2 to, int steps = 5);

private:
    std::function<void()> m_StepFrame;
    int m_Id;
    base::Vector2 m_Position;
};

} // namespace test
