/*
 * Works out where nodes lie on the screen and feeds touches into the input queue. Each touch
 * action queues its event and then runs one frame through the callback, so its effects are in
 * place before the next action starts. Taps and swipes are chains of the basic actions, which
 * share the last touched position.
 */
#include "support/engine/Finger.h"

#include "engine/input/InputQueue.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/rect/RectTransform.h"

#include <algorithm>
#include <utility>

namespace test {

using namespace engine;

Vector2 ScreenCentreOf(const Ref<Node>& node)
{
    const RectTransform* const rect = RectTransform::Of(*node);
    // A node without a rectangle counts as the point at its own origin.
    const Vector3 world = node->TransformPoint(rect ? Vector3(rect->LocalRect().Center()) : Vector3::Zero);
    const Canvas* const canvas = Canvas::Above(*node);
    const Ref<Camera> camera = canvas ? canvas->EventCamera() : Camera::Main();
    // Without a camera the world position is taken as the screen position.
    return (camera ? camera->WorldToScreenPoint(world) : world).XY();
}

Rect ScreenRectOf(const Ref<Node>& node)
{
    const RectTransform* const rect = RectTransform::Of(*node);
    const Rect local = rect ? rect->LocalRect() : Rect();
    const Canvas* const canvas = Canvas::Above(*node);
    const Ref<Camera> camera = canvas ? canvas->EventCamera() : Camera::Main();
    const auto screen = [&](Vector2 corner) {
        const Vector3 world = node->TransformPoint(Vector3(corner));
        return (camera ? camera->WorldToScreenPoint(world) : world).XY();
    };
    const Vector2 a = screen(local.Min());
    const Vector2 b = screen(local.Max());
    // A mirrored node swaps its corners: (80, 10) and (20, 50) still give the rectangle from (20,
    // 10) to (80, 50).
    return Rect::MinMaxRect(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
}

Finger::Finger(std::function<void()> stepFrame, int id) : m_StepFrame(std::move(stepFrame)), m_Id(id) {}

void Finger::Press(Vector2 point)
{
    m_Position = point;
    InputQueue::TouchDown(m_Id, point);
    m_StepFrame();
}

void Finger::MoveTo(Vector2 point)
{
    m_Position = point;
    InputQueue::TouchMove(m_Id, point);
    m_StepFrame();
}

void Finger::Release()
{
    InputQueue::TouchUp(m_Id, m_Position);
    m_StepFrame();
}

void Finger::Cancel()
{
    InputQueue::TouchCancel(m_Id);
    m_StepFrame();
}

void Finger::Tap(Vector2 point)
{
    Press(point);
    Release();
}

void Finger::Swipe(Vector2 from, Vector2 to, int steps)
{
    Press(from);
    // Counts from 1 because the press already stands at the start. Five steps go to 0.2, 0.4, 0.6,
    // 0.8 and 1, so the last lands on the end.
    for (int step = 1; step <= steps; ++step) {
        MoveTo(Vector2::Lerp(from, to, static_cast<float>(step) / static_cast<float>(steps)));
    }
    Release();
}

} // namespace test
