#pragma once

#include "base/math/Vector2.h"
#include "engine/Fwd.h"

#include <functional>
#include <string>

namespace test {

/// A desktop's mouse and keyboard, entering where the window's do: the left button is one finger, the wheel a pinch
/// and a right-button drag a two-finger twist. Every action runs the frame that handles it.
class Mouse
{
public:
    explicit Mouse(std::function<void()> stepFrame);

    void MoveTo(base::Vector2 point);
    /// Presses or lets go of a button where the mouse is: 0 is the left one, 1 the right one.
    void Press(int button = 0);
    void Release(int button = 0);
    void Click(base::Vector2 point);
    /// Clicks the middle of the node; whatever lies in front there gets the click.
    void Click(const base::Ref<engine::Node>& node);
    /// Holds the left button from `from` to `to`, moving in even steps of one frame each.
    void Drag(base::Vector2 from, base::Vector2 to, int steps = 8);
    /// The same with the right button.
    void RightDrag(base::Vector2 from, base::Vector2 to, int steps = 8);
    /// Turns the wheel over a point, away from the player for positive notches, and plays the frames in which the
    /// pinch that it makes runs out.
    void Wheel(base::Vector2 point, float notches, int frames = 30);
    /// Types text into whatever has the keyboard.
    void Type(const std::string& text);

private:
    void Hold(int button, base::Vector2 from, base::Vector2 to, int steps);

    std::function<void()> m_StepFrame;
};

} // namespace test
