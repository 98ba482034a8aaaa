/*
 * Sorts the pointer steps that listeners report into clicks and drags, and sends each drag one of
 * two ways. A press clears the lock and stamps the time. The beginning of a drag sets the lock,
 * which spoils the click, and compares the two axes once to set `m_bPost`. The later drag and end
 * steps follow that flag, either to the listener's own handlers or to the scroll rect, carousel,
 * list and slider, so they rely on a begin step having come first.
 */
#include "ui/pointer/ScrollRectFilter.h"

#include "core/events/EventMgr.h"
#include "engine/loop/Time.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Node.h"
#include "engine/ui/controls/Slider.h"
#include "engine/ui/rect/RectTransform.h"
#include "engine/ui/scroll/ScrollRect.h"
#include "ui/pointer/EventTriggerListener.h"
#include "ui/pointer/IDragTarget.h"
#include "ui/pointer/PointerEvents.h"

#include <cmath>

namespace QEL {

namespace {

// Drops a step that is raised from inside itself, for instance by a target that passes the event
// back here. The flag is cleared only once `Guarded` has returned.
template <class Step>
void RunUnlessRunning(bool& isRunning, Step step)
{
    if (!std::exchange(isRunning, true)) {
        Guarded(step);
        isRunning = false;
    }
}

Ref<IDragTarget> DragTargetOn(const Ref<Node>& node)
{
    return node ? node->GetComponent<IDragTarget>() : nullptr;
}

} // namespace

void ScrollRectFilter::RegisterType()
{
    Reflect<ScrollRectFilter, Component>("ScrollRectFilter")
        .Field("ScrollRect", &ScrollRectFilter::m_kScrollRect)
        .Field("ScrollViewPro", &ScrollRectFilter::m_kScrollViewPro)
        .Field("Slider", &ScrollRectFilter::m_Slider)
        .Field("LoopListView", &ScrollRectFilter::mLoopListView)
        .Field("ClickableTime", &ScrollRectFilter::m_fClickableTime)
        .Field("Vertical", &ScrollRectFilter::m_bVertical);
}

void ScrollRectFilter::Awake()
{
    if (!mLoopListView) {
        mLoopListView = GetNode();
    }
}

void ScrollRectFilter::FilterEvent(Step step, EventTriggerListener& listener, PointerData& data, bool interactable)
{
    switch (step) {
    case Step::Press:
        m_bLocked = false;
        m_fPointDownTime = Time::ScaledTime();
        break;
    case Step::Click:
        if (interactable) {
            Click(listener, data);
        }
        break;
    case Step::PotentialDrag:
        m_bLocked = false;
        // The scroll rect hears of this step whatever the direction, which is not known before the
        // drag begins.
        if (m_kScrollRect) {
            m_kScrollRect->OnPotentialDrag(data);
        }
        break;
    case Step::BeginDrag:
        // Each of the three drag steps has a flag of its own, so an end raised while a begin or a
        // drag is running still gets through.
        RunUnlessRunning(m_bDragBeginFlag, [&] { BeginDrag(listener, data); });
        break;
    case Step::Drag:
        RunUnlessRunning(m_bDragFlag, [&] { Drag(listener, data); });
        break;
    case Step::EndDrag:
        RunUnlessRunning(m_bDragEndFlag, [&] { EndDrag(listener, data); });
        break;
    }
}

void ScrollRectFilter::AbandonDrag(EventTriggerListener& listener)
{
    // Only a drag that goes to the scroll view is recorded in `m_Dragged`, so one that belongs to
    // the item is not ended here. The finger as last seen stands in for the event that will not
    // come.
    if (m_Dragged == &listener) {
        FilterEvent(Step::EndDrag, listener, m_LastDrag);
    }
}

void ScrollRectFilter::Click(EventTriggerListener& listener, PointerData& data)
{
    // With the default of 1, a press of 0.4 seconds clicks and one of exactly 1 second does not. A
    // press that dragged does not click either, even if the finger came back to where it started.
    if (!m_bLocked && Time::ScaledTime() - m_fPointDownTime < m_fClickableTime) {
        // Fetched before the handlers run, because they may destroy this component and the event
        // below still needs the node.
        const Ref<Node> node = GetNode();
        listener.onClick()(listener.GetNode(), data);
        EventMgr::I().FireEvent(nullptr, TEventOnUIClick{node, data});
    }
}

void ScrollRectFilter::BeginDrag(EventTriggerListener& listener, PointerData& data)
{
    m_bLocked = true;
    const Vector2 moved = data.Position - data.PressPosition;
    const int axis = m_bVertical ? 1 : 0;
    // Decided once for the whole drag. With `m_bVertical` false, a move of (30, -12) gives 30 > 12
    // and scrolls the view, while (10, 25) goes to the item's handlers. So does a tie, as the
    // comparison is strict.
    m_bPost = std::abs(moved[axis]) > std::abs(moved[1 - axis]);
    if (!m_bPost) {
        listener.onBeginDrag()(listener.GetNode(), data);
        return;
    }
    // The item travels with the finger, so the release would also click a button or a toggle beside the listener.
    data.ClickTarget = nullptr;
    // Set before the targets are told, so that a listener switched off by one of them can already
    // have its drag ended through `AbandonDrag`.
    m_Dragged = &listener;
    m_LastDrag = data;
    // Tests where the finger is as the drag begins, not where it was pressed.
    m_bDraggingSlider =
        m_Slider && m_Slider->GetRectTransform().ContainsScreenPoint(data.Position, data.PressCamera().Get());
    Forward(&ScrollRect::OnBeginDrag, &IDragTarget::OnItemBeginDrag, data);
}

void ScrollRectFilter::Drag(EventTriggerListener& listener, PointerData& data)
{
    if (!m_bPost) {
        listener.onDrag()(listener.GetNode(), data);
        return;
    }
    m_LastDrag = data;
    Forward(&ScrollRect::OnDrag, &IDragTarget::OnItemDrag, data);
    if (m_bDraggingSlider && m_Slider) {
        m_Slider->OnDrag(data);
    }
}

void ScrollRectFilter::EndDrag(EventTriggerListener& listener, PointerData& data)
{
    if (!m_bPost) {
        listener.onEndDrag()(listener.GetNode(), data);
        return;
    }
    // Cleared before the targets are told, so that an `AbandonDrag` caused by one of them finds
    // nothing left to end.
    m_Dragged = nullptr;
    m_bDraggingSlider = false;
    Forward(&ScrollRect::OnEndDrag, &IDragTarget::OnItemEndDrag, data);
}

void ScrollRectFilter::Forward(void (ScrollRect::*toScrollRect)(PointerData&),
                               void (IDragTarget::*toTarget)(PointerData&), PointerData& data) const
{
    if (m_kScrollRect) {
        std::invoke(toScrollRect, *m_kScrollRect, data);
    }
    const Ref<IDragTarget> carousel = DragTargetOn(m_kScrollViewPro);
    if (carousel) {
        std::invoke(toTarget, *carousel, data);
    }
    // Both fields may lead to the same target, which must not receive the step twice.
    if (const Ref<IDragTarget> list = DragTargetOn(mLoopListView); list && list != carousel) {
        std::invoke(toTarget, *list, data);
    }
}

} // namespace QEL
