#include "engine/ui/events/PointerTracker.h"

#include "engine/ui/events/EventDispatch.h"

#include <algorithm>
#include <utility>

namespace engine {
namespace {

std::vector<Ref<Node>> SelfAndAncestors(Ref<Node> node)
{
    std::vector<Ref<Node>> chain;
    for (; node; node = node->Parent()) {
        chain.push_back(node);
    }
    return chain;
}

bool Holds(const std::vector<Ref<Node>>& nodes, const Ref<Node>& node)
{
    return std::find(nodes.begin(), nodes.end(), node) != nodes.end();
}

} // namespace

PointerTracker::PointerTracker(int fingerId, Vector2 position)
{
    m_Data.PointerId = fingerId;
    m_Data.Position = position;
}

void PointerTracker::MoveTo(Vector2 position, const PointerHit& hit)
{
    m_Data.Delta = position - m_Data.Position;
    m_Data.Position = position;
    m_Data.CurrentHit = hit;
    m_IsOverUi = static_cast<bool>(hit.Target);
    Hover(hit.Target);
}

void PointerTracker::Press()
{
    const Ref<Node> target = m_Data.CurrentHit.Target;
    m_Data.PressPosition = m_Data.Position;
    m_Data.PressHit = m_Data.CurrentHit;

    // The node that takes the press is the one that a release can click: a slider or a field that handles only the
    // press keeps its tap from the button that holds it, since a release over it finds that button, not the slider.
    const Ref<Node> pressed = ExecuteUpward(target, &IPointerDownHandler::OnPointerDown, m_Data);
    m_Data.PressTarget = pressed ? pressed : FindHandler<IPointerClickHandler>(target);
    m_Data.ClickTarget = m_Data.PressTarget;
    m_Data.DragTarget = FindHandler<IDragHandler>(target);
    ExecuteOn(m_Data.DragTarget, &IPotentialDragHandler::OnPotentialDrag, m_Data);
}

void PointerTracker::Drag(float threshold)
{
    m_HasStrayed = m_HasStrayed || Vector2::Distance(m_Data.Position, m_Data.PressPosition) >= threshold;
    if (!m_Data.DragTarget || m_Data.Delta == Vector2::Zero) {
        return;
    }
    const bool isFarEnough = Vector2::Distance(m_Data.Position, m_Data.PressPosition) >= threshold;
    if (!m_Data.Dragging && (isFarEnough || !m_Data.UseDragThreshold)) {
        BeginDrag();
    }
    if (m_Data.Dragging) {
        ExecuteOn(m_Data.DragTarget, &IDragHandler::OnDrag, m_Data);
    }
}

void PointerTracker::Release()
{
    // Lifted before any handler runs: one that switches the event system off must not have this finger cancelled too.
    m_IsLifted = true;
    const Ref<Node> target = m_Data.CurrentHit.Target;
    ExecuteOn(m_Data.PressTarget, &IPointerUpHandler::OnPointerUp, m_Data);
    // A finger that stayed where it pressed taps what it pressed even when that has moved away from under it, as the
    // bubble over a swimming shark does, as long as nothing else came under the finger and the node still shows.
    const bool isMovedAway =
        !target && !m_HasStrayed && !m_Data.Dragging && m_Data.ClickTarget && m_Data.ClickTarget->ActiveInHierarchy();
    if (m_Data.ClickTarget && (m_Data.ClickTarget == FindHandler<IPointerClickHandler>(target) || isMovedAway)) {
        // The world behind does not take this tap as well.
        m_IsOverUi = m_IsOverUi || isMovedAway;
        ExecuteOn(m_Data.ClickTarget, &IPointerClickHandler::OnPointerClick, m_Data);
    }
    if (m_Data.Dragging) {
        ExecuteUpward(target, &IDropHandler::OnDrop, m_Data);
    }
    Leave();
}

void PointerTracker::Cancel()
{
    m_IsLifted = true;
    EndPress();
    Leave();
}

void PointerTracker::Hover(const Ref<Node>& target)
{
    const std::vector<Ref<Node>> now = SelfAndAncestors(target);
    const std::vector<Ref<Node>> before = std::exchange(m_Data.Hovered, now);
    for (const Ref<Node>& node : before) {
        if (!Holds(now, node)) {
            ExecuteOn(node, &IPointerExitHandler::OnPointerExit, m_Data);
        }
    }
    for (const Ref<Node>& node : now) {
        if (!Holds(before, node)) {
            ExecuteOn(node, &IPointerEnterHandler::OnPointerEnter, m_Data);
        }
    }
}

void PointerTracker::BeginDrag()
{
    ExecuteOn(m_Data.DragTarget, &IBeginDragHandler::OnBeginDrag, m_Data);
    m_Data.Dragging = true;
    // A button in a list lets go as soon as the list starts to scroll.
    if (m_Data.PressTarget != m_Data.DragTarget) {
        EndPress();
    }
}

void PointerTracker::EndPress()
{
    ExecuteOn(m_Data.PressTarget, &IPointerUpHandler::OnPointerUp, m_Data);
    m_Data.PressTarget = nullptr;
    m_Data.ClickTarget = nullptr;
}

void PointerTracker::Leave()
{
    if (m_Data.Dragging) {
        ExecuteOn(m_Data.DragTarget, &IEndDragHandler::OnEndDrag, m_Data);
    }
    m_Data.Dragging = false;
    Hover(nullptr);
}

} // namespace engine
