/*
 * Plays mouse and keyboard input into the input queue, running a frame after each event. Clicks
 * and drags are built from moving, pressing and releasing. Button events carry no position, so the
 * pointer has to be moved to its place first.
 */
#include "support/engine/Mouse.h"

#include "engine/input/InputQueue.h"
#include "support/engine/Finger.h"

#include <utility>

namespace test {

using namespace engine;

namespace {

constexpr int kLeft = 0;
constexpr int kRight = 1;

} // namespace

Mouse::Mouse(std::function<void()> stepFrame) : m_StepFrame(std::move(stepFrame)) {}

void Mouse::MoveTo(Vector2 point)
{
    InputQueue::MouseMove(point);
    m_StepFrame();
}

void Mouse::Press(int button)
{
    InputQueue::MouseButton(button, true);
    m_StepFrame();
}

void Mouse::Release(int button)
{
    InputQueue::MouseButton(button, false);
    m_StepFrame();
}

void Mouse::Click(Vector2 point)
{
    MoveTo(point);
    Press(kLeft);
    Release(kLeft);
}

void Mouse::Click(const Ref<Node>& node)
{
    Click(ScreenCentreOf(node));
}

void Mouse::Drag(Vector2 from, Vector2 to, int steps)
{
    Hold(kLeft, from, to, steps);
}

void Mouse::RightDrag(Vector2 from, Vector2 to, int steps)
{
    Hold(kRight, from, to, steps);
}

void Mouse::Wheel(Vector2 point, float notches, int frames)
{
    MoveTo(point);
    // The notches are queued once; the frames after it only let their effect play out. With no
    // frames, they stay queued until a later action runs one.
    InputQueue::MouseWheel(Vector2(0, notches));
    for (int frame = 0; frame < frames; ++frame) {
        m_StepFrame();
    }
}

void Mouse::Type(const std::string& text)
{
    InputQueue::Text(text);
    m_StepFrame();
}

void Mouse::Hold(int button, Vector2 from, Vector2 to, int steps)
{
    MoveTo(from);
    Press(button);
    // Eight steps move by eighths and end exactly on the target; with the first move, the press
    // and the release, that makes 11 frames.
    for (int step = 1; step <= steps; ++step) {
        MoveTo(Vector2::Lerp(from, to, static_cast<float>(step) / static_cast<float>(steps)));
    }
    Release(button);
}

} // namespace test
