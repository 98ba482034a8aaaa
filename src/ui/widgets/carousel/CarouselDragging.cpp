/*
 * Turns drags into angles of the carousel. The start stores the angle and the pointer's place,
 * each drag event moves towards that angle plus the whole turn since, and the release chooses
 * where to come to rest. `m_DragCount` counts the drags under way; the first saves `m_CanMove`,
 * which a drag across the axis may clear, and the last gives it back. Single steps play the same
 * start and end with a made-up pointer.
 */
#include "engine/ui/events/EventDispatch.h"
#include "ui/pointer/EventTriggerListener.h"
#include "ui/widgets/carousel/ScrollViewPro.h"

#include <cmath>

// How a finger turns the carousel.

namespace QEL::UI {

namespace {

constexpr float kDragGain = 2.35f;
constexpr float kFollowSeconds = 0.1f;
constexpr float kShortestGlideSeconds = 0.2f;
/// The length of the drag that `ShowNext` and `ShowPrev` stand for, in pixels.
constexpr float kStepDragLength = 100;

} // namespace

void ScrollViewPro::TakeDragsOf(const Ref<Node>& node)
{
    const auto route = [this](UIEvent& event, void (ScrollViewPro::*handler)(PointerData&)) {
        // Removed first, so that taking the same node twice does not handle each drag twice.
        event.RemoveAll(this);
        event.Add(PointerHandler(this, handler));
    };
    const Ref<EventTriggerListener> listener = node->GetOrAddComponent<EventTriggerListener>();
    route(listener->onBeginDrag(), &ScrollViewPro::onDragStart);
    route(listener->onDrag(), &ScrollViewPro::onDrag);
    route(listener->onEndDrag(), &ScrollViewPro::onDragEnd);
}

template <class Handler>
void ScrollViewPro::Share(void (Handler::*event)(PointerData&), PointerData& data)
{
    // Called before `enableDrag` is looked at, so the parents get the drag even when the carousel
    // ignores it.
    if (!handledDrag) {
        ExecuteUpward(GetNode()->Parent(), event, data);
    }
}

void ScrollViewPro::onDragStart(PointerData& data)
{
    m_IsDraging = true;
    Share(&IBeginDragHandler::OnBeginDrag, data);
    if (!enableDrag) {
        return;
    }
    const bool isOnlyDrag = ++m_DragCount == 1;
    if (isOnlyDrag) {
        m_CanMoveBeforeDrag = m_CanMove;
    }
    // A tie counts as vertical. On a horizontal carousel a delta of (3, 5) runs across it: a lone
    // drag then locks the movement until it ends, while a further one leaves the first in charge.
    if (const int dragAxis = std::abs(data.Delta.x) > std::abs(data.Delta.y) ? 0 : 1; dragAxis != Axis()) {
        m_CanMove = m_CanMove && !isOnlyDrag;
        return;
    }
    m_MayBrake = true;
    if (m_CanMove) {
        onStartMove();
    }
    m_AngleAtDragStart = m_RealAngle;
    m_PointerAtDragStart = data.Position[Axis()];
}

void ScrollViewPro::onDrag(PointerData& data)
{
    Share(&IDragHandler::OnDrag, data);
    if (!enableDrag || m_DragCount == 0) {
        return;
    }
    m_MayBrake = false;
    if (m_CanMove && !m_Slots.empty()) {
        const float wanted = m_AngleAtDragStart + TurnTo(data.Position);
        // Beyond an unconnected end only a share of the pull counts: at a wanted angle of 30 and a
        // stop value of 0.2, the carousel goes to 0 + 0.2 * 30 = 6.
        const float inRange = connectBeginEnd ? wanted : Clamp(wanted, LowestAngle(), 0.0f);
        Move({.To = inRange + m_DragStopValue * (wanted - inRange), .Duration = kFollowSeconds});
    }
}

void ScrollViewPro::onDragEnd(PointerData& data)
{
    // The drag lasts until its release is over, failed or not, so that a count set meanwhile, by a handler that
    // shares the drag for one, waits for it rather than be undone as the drag gives back the old mobility.
    struct DragEnds
    {
        bool& IsDraging;
        ~DragEnds() { IsDraging = false; }
    } const dragEnds{m_IsDraging};

    Share(&IEndDragHandler::OnEndDrag, data);
    if (m_DragCount == 0) {
        return;
    }
    // Read before the old mobility is given back, or a drag that was locked for running across the
    // axis would still turn the carousel.
    const bool couldMove = m_CanMove;
    if (--m_DragCount == 0) {
        m_CanMove = m_CanMoveBeforeDrag;
    }
    m_MayBrake = true;
    if (enableDrag && couldMove && !m_Slots.empty()) {
        Release(TurnTo(data.Position));
    }
}

float ScrollViewPro::TurnTo(Vector2 pointer) const
{
    const float travel = (pointer[Axis()] - m_PointerAtDragStart) * Sense();
    // Travel over radius is an angle in radians. With `m_DragMult` 0 and a radius of 235, a travel
    // of 100 gives about 57.3 degrees. A radius of zero gives no turn instead of a division by
    // zero.
    return m_Radius != 0 ? (m_DragMult + 1) * travel / m_Radius * kRadToDeg * kDragGain : 0;
}

void ScrollViewPro::Release(float turn)
{
    float target = m_AngleAtDragStart + turn + m_SlideMult * m_AngleTimeSpeed * (m_DragMult + 1);
    if (connectBeginEnd || !IsBeyondEnds(target)) {
        const float steps = target / m_AngleSpace;
        // Rounds the way the finger went, so even a short drag reaches the next slot: with slots
        // 30 apart, 35 becomes 60 after a positive turn and 30 after a negative one.
        target = (turn < 0 ? std::floor(steps) : std::ceil(steps)) * m_AngleSpace;
    }
    m_CurIndex = connectBeginEnd ? WrapIndex(IndexAt(target)) : IndexAt(Clamp(target, LowestAngle(), 0.0f));

    if (!connectBeginEnd && IsBeyondEnds(m_Angle)) {
        moveComplete();
        m_Motion->ReportsStop = true;
        return;
    }
    // The time grows with the way: 90 degrees take 90 / 360 + 0.2 = 0.45 seconds.
    Move({.To = target,
          .Duration = std::abs(m_Angle - target) / 360 + kShortestGlideSeconds,
          .ReportsStop = true,
          .OnComplete = connectBeginEnd ? &ScrollViewPro::ResetCurAngle : &ScrollViewPro::moveComplete});
}

void ScrollViewPro::DragBy(float sense)
{
    PointerData finger;
    finger.Delta = {sense * kStepDragLength, 0};
    onDragStart(finger);
    // Moved only after the start has stored the old position; the other way round the turn would
    // be zero.
    finger.Position += finger.Delta;
    // Else the speed of whatever moved it last would be taken for a fling.
    m_AngleTimeSpeed = 0;
    onDragEnd(finger);
}

} // namespace QEL::UI
