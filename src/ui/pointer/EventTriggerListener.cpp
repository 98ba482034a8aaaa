/*
 * Receives the pointer callbacks of a node and raises the matching `UIEvent`, either directly or
 * by way of a `ScrollRectFilter`. A press goes out as `Down` and then arms the long press, which
 * `StepLongPress` moves through its states, one step a call. Lifting, leaving and beginning a drag
 * only mark the press as interrupted, and the next step reports it. Events are created on demand,
 * and their mere existence matters: a press is armed only if a long-press event exists. Code that
 * just looks must therefore use `FindEvent`, not `EventOf`.
 */
#include "ui/pointer/EventTriggerListener.h"

#include "core/events/EventMgr.h"
#include "core/log/D.h"
#include "core/scene/Pointing.h"
#include "engine/loop/Time.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Node.h"
#include "ui/pointer/EventTriggerUpdater.h"
#include "ui/pointer/PointerEvents.h"
#include "ui/pointer/ScrollRectFilter.h"
#include "ui/widgets/tabs/QELTab.h"

#include <algorithm>

namespace QEL {

using enum EventTriggerType;
using FilterStep = ScrollRectFilter::Step;

namespace {

// One of these existing in `m_Events` is enough for `ArmLongPress` to arm a press.
constexpr std::array kLongPressTypes{LongPressBegin, LongPressInProgress, LongPressInterrupt, LongPressEnd};

/// The names under which templates set handlers, by event type.
constexpr std::array kEventNames{"OnUp",
                                 "OnDown",
                                 "OnClick",
                                 "OnBeginDrag",
                                 "OnDrag",
                                 "OnEndDrag",
                                 "OnSelect",
                                 "OnDeselect",
                                 "OnLongPressBegin",
                                 "OnLongPressInProgress",
                                 "OnLongPressInterrupt",
                                 "OnLongPressEnd"};

// `NumEventTrigger` is the size of `m_Events` and not a type, so it is excluded. A type that
// passes may be used as an index.
bool HasEvent(EventTriggerType type)
{
    return type >= Up && type < NumEventTrigger;
}

bool CheckSupported(EventTriggerType type)
{
    if (!HasEvent(type)) {
        D::Error("Event trigger type {0} not support", type);
    }
    return HasEvent(type);
}

} // namespace

void EventTriggerListener::RegisterType()
{
    using Self = EventTriggerListener;
    ReflectEnum<LongPressInterruptExFlag>("LongPressInterruptExFlag",
                                          {{"None", LongPressInterruptExFlag::None},
                                           {"PopupWindowShow", LongPressInterruptExFlag::PopupWindowShow},
                                           {"MultiTouch", LongPressInterruptExFlag::MultiTouch}});
    auto type = Reflect<Self, Component>("EventTriggerListener");
    type.Field("LongPressBeginTime", &Self::LongPressBeginTime)
        .Field("LongPressEndTime", &Self::LongPressEndTime)
        .Field("ClickThrough", &Self::clickThrough)
        .Field("SRFilter", &Self::SRFilter)
        .Field("FindScrollRectFilter", &Self::findScrollRectFilter)
        .Field("EnableScrollRectFilter", &Self::enableScrollRectFilter)
        .Field("CheckInteractable", &Self::checkInteractable)
        .Field("ContinueFireDownEventWhenSRFilter", &Self::continueFireDownEventWhenSRFilter)
        .Field("ContinueDragEventWhenSRFilter", &Self::continueDragEventWhenSRFilter)
        .Field("LongPressInterruptExFlag", &Self::longPressInterruptExFlag)
        .Field("ClickTriggerCD", &Self::ClickTriggerCD);
    ReflectEvent(type, "OnDrop", &Self::m_EventOnDrop);

    // Loading and cloning must not bring an event into being, because a long-press event swallows slow clicks.
    for (std::size_t i = 0; i < kEventNames.size(); ++i) {
        // A missing event reads as an empty list, and `EventOf` is avoided because it would create
        // one.
        const auto get = [i](const Self& self) {
            return self.m_Events[i] ? self.m_Events[i]->TemplateCalls : std::vector<TemplateCall>();
        };
        const auto set = [i](Self& self, std::vector<TemplateCall> calls) {
            if (!calls.empty()) {
                self.EventOf(static_cast<EventTriggerType>(i)).TemplateCalls = std::move(calls);
            }
        };
        type.Property(kEventNames[i], get, set);
    }
}

void EventTriggerListener::Start()
{
    // Looked up only here. If `checkInteractable` is switched on later, `m_Selectable` is still
    // null and `IsInteractable` keeps answering true.
    if (checkInteractable) {
        m_Selectable = GetNode()->GetComponent<Selectable>();
    }
    // The search starts at the parent, so a filter on this very node is not found. One that was
    // assigned beforehand is kept.
    if (const Ref<Node> parent = GetNode()->Parent(); parent && !SRFilter && findScrollRectFilter) {
        SRFilter = parent->GetComponentInParent<ScrollRectFilter>();
    }
}

void EventTriggerListener::OnDisable()
{
    // A node switched off in mid-press must not go on answering true to `IsPressed`.
    m_IsPointerDown = false;
    if (SRFilter) {
        SRFilter->AbandonDrag(*this);
    }
}

CallbackId EventTriggerListener::AddListener(EventTriggerType type, PointerHandler handler)
{
    if (!CheckSupported(type)) {
        return {};
    }
    // No pointer callback here moves a long press forward in time, so the node needs the updater
    // as well. Asking for an existing one first keeps repeated calls from adding more.
    if (std::ranges::count(kLongPressTypes, type) > 0) {
        GetNode()->GetOrAddComponent<EventTriggerUpdater>();
    }
    return EventOf(type).Add(std::move(handler));
}

// Clearing leaves the event object in its slot. A long-press type whose handlers are all gone thus
// still counts in `ArmLongPress`.
void EventTriggerListener::RemoveListener(EventTriggerType type)
{
    if (UIEvent* const event = CheckSupported(type) ? FindEvent(type) : nullptr) {
        event->Clear();
    }
}

void EventTriggerListener::RemoveListener(EventTriggerType type, CallbackId handler)
{
    if (UIEvent* const event = CheckSupported(type) ? FindEvent(type) : nullptr) {
        event->Remove(handler);
    }
}

void EventTriggerListener::RemoveAllListener()
{
    for (const std::unique_ptr<UIEvent>& event : m_Events) {
        if (event) {
            event->Clear();
        }
    }
}

void EventTriggerListener::SetTriggerPrediction(EventTriggerType type, TriggerPredictor prediction,
                                                bool blockEventHandler)
{
    if (CheckSupported(type)) {
        // Creates the event even if it has no handlers, so a prediction on a long-press type also
        // lets presses be armed.
        EventOf(type).TriggerPrediction = std::move(prediction);
        EventOf(type).BlockEventHandler = blockEventHandler;
    }
}

TriggerPredictionResult EventTriggerListener::CallTriggerPrediction(EventTriggerType type)
{
    TriggerPredictionResult result{};
    CallTriggerPrediction(type, true, result);
    return result;
}

// The return value and `result` can differ. If the prediction fails and `BlockEventHandler` is
// false, `result` holds the failure but the answer is true. An unsupported type gives `Success` in
// `result` and the answer false.
bool EventTriggerListener::CallTriggerPrediction(EventTriggerType type, bool isDryRun, TriggerPredictionResult& result)
{
    result = TriggerPredictionResult::Success;
    const UIEvent* const event = FindEvent(type);
    if (!event || !event->TriggerPrediction) {
        return HasEvent(type);
    }
    result = event->TriggerPrediction(isDryRun);
    return result == TriggerPredictionResult::Success || !event->BlockEventHandler;
}

bool EventTriggerListener::IsInterruptedBy(LongPressInterruptExFlag cause) const
{
    // With both causes set the flags are 1 | 2 = 3, and asking for `MultiTouch` gives 3 & 2 = 2,
    // hence true. With `None` the answer is false for every cause.
    return (static_cast<int>(longPressInterruptExFlag) & static_cast<int>(cause)) != 0;
}

void EventTriggerListener::OnPointerDown(PointerData& data)
{
    if (SRFilter) {
        SRFilter->FilterEvent(FilterStep::Press, *this, data);
        if (continueFireDownEventWhenSRFilter) {
            Raise(Down, data);
        }
    } else {
        // Without a filter the listener raises the event itself. Only this branch passes the press
        // to what lies underneath.
        Raise(Down, data);
        if (clickThrough && IsInteractable()) {
            Common::PassUIEvent(data, &IPointerDownHandler::OnPointerDown, "", "EventTrigger.Down");
        }
    }
    // Comes after `Down`, so a long-press listener that a `Down` handler adds already counts for
    // this press.
    ArmLongPress(data);
    m_IsPointerDown = true;
}

void EventTriggerListener::OnPointerUp(PointerData& data)
{
    // Raised before the interruption, so `Up` handlers still see the long press in the state it
    // had while held.
    Raise(Up, data);
    InterruptLongPress();
    m_IsPointerDown = false;
}

void EventTriggerListener::OnPointerExit(PointerData& /*data*/)
{
    // Leaving ends the long press but not the press itself: `IsPressed` stays true until the
    // pointer lifts or the component is disabled.
    InterruptLongPress();
}

void EventTriggerListener::OnPointerClick(PointerData& data)
{
    if (!PassClickCoolDown() || m_LongPressTriggered) {
        return;
    }
    D::I().Log("[EventTriggerListener] OnPointerClick {0}", GetNode()->Path());
    if (SRFilter) {
        // The filter is told whether the node is interactable instead of being skipped when it is
        // not. The test for dragging applies only to the unfiltered branch.
        SRFilter->FilterEvent(FilterStep::Click, *this, data, IsInteractable());
    } else if (!data.Dragging && IsInteractable()) {
        DeliverClick(data);
    }
}

bool EventTriggerListener::PassClickCoolDown()
{
    if (ClickTriggerCD <= 0) {
        return true;
    }
    // With a cooldown of 0.5 and a click accepted at 10.0, one at 10.3 is refused and one at 10.6
    // passes. A refused click leaves the stored time alone, so rapid tapping does not prolong the
    // wait.
    if (Time::ScaledTime() - m_LastClickTriggerTime < ClickTriggerCD) {
        D::I().Warning("[EventTriggerListener] {0} OnPointerClick canceled by ClickTriggerCD", GetNode()->Name);
        return false;
    }
    m_LastClickTriggerTime = Time::ScaledTime();
    return true;
}

void EventTriggerListener::DeliverClick(PointerData& data)
{
    // This is a real run, not a dry one, so the predictor is told that the click is actually
    // happening.
    if (TriggerPredictionResult result{}; CallTriggerPrediction(Click, false, result)) {
        const Ref<Node> node = GetNode();
        onClick()(node, data);
        // Fired whether or not the node has click handlers, but not when the prediction blocks the
        // click.
        EventMgr::I().FireEvent(nullptr, TEventOnUIClick{node, data});
    }
    // Stands outside the prediction's block, so a blocked click is still passed on.
    if (clickThrough) {
        Common::PassUIEvent(data, &IPointerClickHandler::OnPointerClick, "", "EventTrigger.Click");
    }
}

void EventTriggerListener::OnPotentialDrag(PointerData& data)
{
    if (data.Button == PointerButton::Left && FiltersDrags()) {
        SRFilter->FilterEvent(FilterStep::PotentialDrag, *this, data);
    }
}

void EventTriggerListener::OnBeginDrag(PointerData& data)
{
    // The lock is shared by all listeners. A drag begin that arrives while another is being
    // handled, such as one passed on from inside a handler, finds it taken and is dropped.
    if (std::exchange(GlobalPointDragThroughLock, true)) {
        D::I().Warning("[EventTriggerListener] GlobalPointDragThroughLock 屏蔽了一次穿透!");
        return;
    }
    Guarded([&] {
        // Routed first, so handlers of the drag still see the long press as it was before the drag
        // ended it.
        RouteDrag(BeginDrag, data);
        InterruptLongPress();
    });
    // Must follow every lock taken above. Left set, it would refuse all later drag begins on every
    // listener.
    GlobalPointDragThroughLock = false;
}

void EventTriggerListener::OnDrag(PointerData& data)
{
    RouteDrag(Drag, data);
}

void EventTriggerListener::OnEndDrag(PointerData& data)
{
    RouteDrag(EndDrag, data);
}

// Meant for the three drag types alone, since anything other than `BeginDrag` and `Drag` is sent
// to the filter as `EndDrag`.
void EventTriggerListener::RouteDrag(EventTriggerType type, PointerData& data)
{
    // Decided once, before the filter runs, so that both halves of the method act on the same
    // answer even if the call changes the settings.
    const bool isFiltered = FiltersDrags();
    if (isFiltered) {
        const FilterStep laterStep = type == Drag ? FilterStep::Drag : FilterStep::EndDrag;
        SRFilter->FilterEvent(type == BeginDrag ? FilterStep::BeginDrag : laterStep, *this, data);
    }
    if (!isFiltered || continueDragEventWhenSRFilter) {
        Raise(type, data);
    }
}

void EventTriggerListener::OnDrop(PointerData& data)
{
    if (IsInteractable()) {
        // This event lives outside `m_Events`, so it cannot go through `Raise` and needs its own
        // check.
        m_EventOnDrop(GetNode(), data);
    }
}

void EventTriggerListener::OnSelect(EventData& data)
{
    RaiseSelection(Select, data);
}

void EventTriggerListener::OnDeselect(EventData& data)
{
    RaiseSelection(Deselect, data);
}

/// A selection made by code has no finger, and is told with an empty one.
void EventTriggerListener::RaiseSelection(EventTriggerType type, EventData& data)
{
    PointerData none;
    auto* const pointer = dynamic_cast<PointerData*>(&data);
    Raise(type, pointer ? *pointer : none);
}

// Creates the event on first use and never returns null. A type outside the array makes `at`
// throw, so callers with an unchecked type test it first.
UIEvent& EventTriggerListener::EventOf(EventTriggerType type)
{
    std::unique_ptr<UIEvent>& event = m_Events.at(static_cast<std::size_t>(type));
    if (!event) {
        event = std::make_unique<UIEvent>();
    }
    return *event;
}

// Null means either an unsupported type or an event nobody has asked for yet. Nothing is created,
// so looking has no effect on long presses.
UIEvent* EventTriggerListener::FindEvent(EventTriggerType type) const
{
    return HasEvent(type) ? m_Events[static_cast<std::size_t>(type)].get() : nullptr;
}

bool EventTriggerListener::IsInteractable() const
{
    if (!checkInteractable || !m_Selectable) {
        return true;
    }
    // A `QELTab` counts even when it is inactive or disabled, but it too must be interactable.
    return m_Selectable->Interactable() && (m_Selectable->IsActiveAndEnabled() || m_Selectable.As<UI::QELTab>());
}

bool EventTriggerListener::FiltersDrags() const
{
    return enableScrollRectFilter && SRFilter;
}

void EventTriggerListener::Raise(EventTriggerType type, PointerData& data)
{
    if (UIEvent* const event = FindEvent(type); event && IsInteractable()) {
        event->Invoke(GetNode(), data);
    }
}

void EventTriggerListener::ArmLongPress(const PointerData& press)
{
    // Reset on every press, even when none is armed below. Otherwise one long press would suppress
    // all later clicks.
    m_LongPressTriggered = false;
    const auto exists = [this](EventTriggerType type) { return FindEvent(type) != nullptr; };
    if (EnableLongPress && std::ranges::any_of(kLongPressTypes, exists)) {
        m_CurLongPressState = LongPressEventState::Ready;
        m_TimePressStarted = Time::ScaledTime();
        // Kept as a copy, because the long-press events are raised in later steps, after the
        // callback that delivered the press has returned.
        m_LongPressEventData = press;
        m_LongPressProgress = 0;
    }
}

// A press in `Ready` has not raised `LongPressBegin`, so it is dropped silently. One in
// `InProgress` has, and moves to `Interrupt` so that the next step can report it. `End` is left
// alone: a press that has run its full time still reports `LongPressEnd`.
void EventTriggerListener::InterruptLongPress()
{
    if (m_CurLongPressState == LongPressEventState::InProgress) {
        m_CurLongPressState = LongPressEventState::Interrupt;
    } else if (m_CurLongPressState == LongPressEventState::Ready) {
        m_CurLongPressState = LongPressEventState::Invalid;
    }
}

bool EventTriggerListener::ForceInterruptLongPress()
{
    if (!LongPressStateValid()) {
        return false;
    }
    InterruptLongPress();
    // Reports an interrupted press now instead of at the next regular step. A press that was
    // merely armed is already `Invalid` here, so nothing is raised, yet the answer is true.
    StepLongPress();
    return true;
}

/// Each state is entered before its event is raised, because a handler may open a pop-up and so interrupt the press.
void EventTriggerListener::StepLongPress()
{
    // Subtracted as doubles and narrowed afterwards, so a large running time does not cost the
    // small difference its precision.
    const auto elapsed = static_cast<float>(Time::ScaledTime() - m_TimePressStarted);
    switch (m_CurLongPressState) {
    case LongPressEventState::Invalid:
        break;
    case LongPressEventState::Ready:
        if (elapsed >= LongPressBeginTime) {
            m_CurLongPressState = LongPressEventState::InProgress;
            // Set before the event, so handlers of `LongPressBegin` already see it, and kept after
            // the press so that the click on lifting is dropped.
            m_LongPressTriggered = true;
            Raise(LongPressBegin, m_LongPressEventData);
        }
        break;
    case LongPressEventState::InProgress:
        if (elapsed >= LongPressEndTime) {
            // Raises nothing in this step; the next one reports the end. With times of 0.3 and 1,
            // steps at 0.3, 0.65 and 1.0 give the begin, a progress of (0.65 - 0.3) / 0.7 = 0.5,
            // and the change to `End`.
            m_CurLongPressState = LongPressEventState::End;
        } else {
            m_LongPressProgress = InverseLerp(LongPressBeginTime, LongPressEndTime, elapsed);
            Raise(LongPressInProgress, m_LongPressEventData);
        }
        break;
    case LongPressEventState::Interrupt:
        m_CurLongPressState = LongPressEventState::Invalid;
        Raise(LongPressInterrupt, m_LongPressEventData);
        break;
    case LongPressEventState::End:
        m_CurLongPressState = LongPressEventState::Invalid;
        // The last progress step lies short of the end time, so the full value is set here for
        // handlers of `LongPressEnd`.
        m_LongPressProgress = 1;
        Raise(LongPressEnd, m_LongPressEventData);
        break;
    }
}

} // namespace QEL
