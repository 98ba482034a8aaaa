#pragma once

#include "engine/scene/Component.h"
#include "engine/ui/events/EventHandlers.h"
#include "ui/pointer/EventTriggerType.h"
#include "ui/pointer/UIEvent.h"

#include <array>
#include <memory>

namespace engine {
class Selectable;
} // namespace engine

namespace QEL {

class ScrollRectFilter;

/// What ends a long press besides lifting, leaving or dragging. A set of bits.
enum class LongPressInterruptExFlag
{
    None = 0,
    PopupWindowShow = 1,
    MultiTouch = 2,
};

/// Turns the pointer events of a node into events that game code listens to, and recognises long presses.
///
///     listener->AddListener(EventTriggerType::Click, this, &Dock::OnSail);
///
/// It takes every drag that begins on its node. Inside a scroll view, the view's `ScrollRectFilter` passes
/// them on. Main thread only.
class EventTriggerListener : public Component,
                             public IPointerUpHandler,
                             public IPointerDownHandler,
                             public IPointerClickHandler,
                             public IBeginDragHandler,
                             public IDragHandler,
                             public IEndDragHandler,
                             public IDropHandler,
                             public IPointerExitHandler,
                             public ISelectHandler,
                             public IDeselectHandler,
                             public IPotentialDragHandler
{
public:
    static void RegisterType();

    /// Off, no press anywhere becomes a long press.
    static inline bool EnableLongPress = true;

    CallbackId AddListener(EventTriggerType type, PointerHandler handler);
    /// See `BindPointerHandler` for the forms that `function` may have.
    template <class Owner, class Function>
    CallbackId AddListener(EventTriggerType type, Owner* owner, Function function)
    {
        return AddListener(type, BindPointerHandler(owner, std::move(function)));
    }
    /// Removes every handler of the type that was added at run time.
    void RemoveListener(EventTriggerType type);
    void RemoveListener(EventTriggerType type, CallbackId handler);
    /// Removes the run-time handlers of all types. Those of `onDrop` stay.
    void RemoveAllListener();

    /// Only clicks ask their prediction by themselves, and only outside a scroll filter.
    void SetTriggerPrediction(EventTriggerType type, TriggerPredictor prediction, bool blockEventHandler);
    /// A dry run. Without a prediction the answer is `Success`.
    TriggerPredictionResult CallTriggerPrediction(EventTriggerType type);
    /// Tells whether the event may be delivered.
    bool CallTriggerPrediction(EventTriggerType type, bool isDryRun, TriggerPredictionResult& result);

    // Each event comes into being when it is first asked for.
    UIEvent& onUp() { return EventOf(EventTriggerType::Up); }
    UIEvent& onDown() { return EventOf(EventTriggerType::Down); }
    UIEvent& onClick() { return EventOf(EventTriggerType::Click); }
    UIEvent& onBeginDrag() { return EventOf(EventTriggerType::BeginDrag); }
    UIEvent& onDrag() { return EventOf(EventTriggerType::Drag); }
    UIEvent& onEndDrag() { return EventOf(EventTriggerType::EndDrag); }
    UIEvent& onDrop() { return m_EventOnDrop; }
    UIEvent& onSelect() { return EventOf(EventTriggerType::Select); }
    UIEvent& onDeselect() { return EventOf(EventTriggerType::Deselect); }
    UIEvent& onLongPressBegin() { return EventOf(EventTriggerType::LongPressBegin); }
    UIEvent& onLongPressInProgress() { return EventOf(EventTriggerType::LongPressInProgress); }
    UIEvent& OnLongPressInterrupt() { return EventOf(EventTriggerType::LongPressInterrupt); }
    UIEvent& onLongPressEnd() { return EventOf(EventTriggerType::LongPressEnd); }

    bool IsPressed() const { return m_IsPointerDown; }
    /// A long press began during the present or the last press, which therefore does not click.
    bool IsLongPressTriggered() const { return m_LongPressTriggered; }
    bool LongPressStateValid() const { return m_CurLongPressState != LongPressEventState::Invalid; }
    /// From 0 at the begin time to 1 at the end time.
    float LongPressProgress() const { return m_LongPressProgress; }
    bool IsInterruptedBy(LongPressInterruptExFlag cause) const;

    void OnPointerUp(PointerData& data) override;
    void OnPointerDown(PointerData& data) override;
    void OnPointerClick(PointerData& data) override;
    void OnBeginDrag(PointerData& data) override;
    void OnDrag(PointerData& data) override;
    void OnEndDrag(PointerData& data) override;
    void OnDrop(PointerData& data) override;
    void OnPointerExit(PointerData& data) override;
    void OnSelect(EventData& data) override;
    void OnDeselect(EventData& data) override;
    void OnPotentialDrag(PointerData& data) override;

    /// Seconds of holding after which a long press begins, and after which it ends by itself.
    float LongPressBeginTime = 0.3f;
    float LongPressEndTime = 1;
    /// Also passes presses and clicks to what lies underneath.
    bool clickThrough = false;
    Ref<ScrollRectFilter> SRFilter;
    /// Without a filter at its start, it takes the nearest one above its node.
    bool findScrollRectFilter = true;
    /// Off, drags stay with the node although it has a filter. Presses and clicks use the filter regardless.
    bool enableScrollRectFilter = true;
    /// Raises nothing while the node's selectable is not interactable.
    bool checkInteractable = true;
    bool continueFireDownEventWhenSRFilter = false;
    bool continueDragEventWhenSRFilter = false;
    LongPressInterruptExFlag longPressInterruptExFlag = LongPressInterruptExFlag::None;
    /// The least time between two clicks, in seconds; none unless positive.
    float ClickTriggerCD = -1;

protected:
    void Start() override;
    void OnDisable() override;

private:
    friend class EventTriggerUpdater;

    enum class LongPressEventState
    {
        Invalid,
        Ready,
        InProgress,
        Interrupt,
        End,
    };

    UIEvent& EventOf(EventTriggerType type);
    UIEvent* FindEvent(EventTriggerType type) const;
    bool IsInteractable() const;
    bool FiltersDrags() const;
    void Raise(EventTriggerType type, PointerData& data);
    void RaiseSelection(EventTriggerType type, EventData& data);
    void RouteDrag(EventTriggerType type, PointerData& data);
    bool PassClickCoolDown();
    void DeliverClick(PointerData& data);

    void ArmLongPress(const PointerData& press);
    void InterruptLongPress();
    void StepLongPress();
    /// Interrupts and reports it at once. False when there was no long press, not even an armed one.
    bool ForceInterruptLongPress();

    /// Set while any listener handles the begin of a drag.
    static inline bool GlobalPointDragThroughLock = false;

    std::array<std::unique_ptr<UIEvent>, static_cast<std::size_t>(EventTriggerType::NumEventTrigger)> m_Events;
    UIEvent m_EventOnDrop;
    Ref<Selectable> m_Selectable;
    double m_LastClickTriggerTime = 0;
    bool m_IsPointerDown = false;

    LongPressEventState m_CurLongPressState = LongPressEventState::Invalid;
    bool m_LongPressTriggered = false;
    float m_LongPressProgress = 0;
    double m_TimePressStarted = 0;
    PointerData m_LongPressEventData;
};

} // namespace QEL
