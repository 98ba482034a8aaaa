/*
 * Passes presses, lifts, clicks, drops and selections to public events, provided that the node may
 * be interacted with. Handlers are added through `AddListener` for three types or directly on the
 * event fields. `Raise` checks and delivers in one go, while a click made without dragging is
 * checked at once and delivered by a routine at the end of the frame.
 */
#include "ui/pointer/EventTriggerListenerWithoutDrag.h"

#include "core/log/D.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Node.h"
#include "engine/tasks/Routine.h"
#include "engine/ui/controls/Selectable.h"

namespace QEL {

void EventTriggerListenerWithoutDrag::RegisterType()
{
    using Self = EventTriggerListenerWithoutDrag;
    auto type = Reflect<Self, Component>("EventTriggerListenerWithoutDrag");
    type.Field("Selectable", &Self::m_selectComponent);
    // These four are `UIEvent` members and fit one list. The selection events are of type
    // `BaseEvent`, so their member pointers differ and they are reflected separately.
    for (const auto& [name, event] : {std::pair("OnUp", &Self::onUp), std::pair("OnDown", &Self::onDown),
                                      std::pair("OnClick", &Self::onClick), std::pair("OnDrop", &Self::onDrop)}) {
        ReflectEvent(type, name, event);
    }
    ReflectEvent(type, "OnSelect", &Self::onSelect);
    ReflectEvent(type, "OnDeselect", &Self::onDeselect);
}

void EventTriggerListenerWithoutDrag::Start()
{
    // A selectable set in the template wins, which lets the node depend on a control elsewhere.
    if (!m_selectComponent) {
        m_selectComponent = GetNode()->GetComponent<Selectable>();
    }
}

CallbackId EventTriggerListenerWithoutDrag::AddListener(EventTriggerType type, PointerHandler handler)
{
    // An empty handler is refused here, and the caller gets an empty id.
    if (!handler) {
        D::I().Warning("GameObject '{0}' 添加事件 '{1}' 监听失败: 事件响应为空", GetNode()->Name, type);
        return {};
    }
    UIEvent* const event = FindEvent(type);
    // An unsupported type gives an empty id as well, after `FindEvent` has warned.
    return event ? event->Add(std::move(handler)) : CallbackId{};
}

void EventTriggerListenerWithoutDrag::RemoveListener(EventTriggerType type)
{
    if (UIEvent* const event = FindEvent(type)) {
        event->Clear();
    }
}

void EventTriggerListenerWithoutDrag::RemoveListener(EventTriggerType type, CallbackId handler)
{
    if (UIEvent* const event = FindEvent(type)) {
        event->Remove(handler);
    }
}

// A template because pointer events carry `PointerData` and selection events the more general
// `EventData`.
template <class Event, class Data>
void EventTriggerListenerWithoutDrag::Raise(Event& event, Data& data)
{
    if (IsInteractable()) {
        event(GetNode(), data);
    }
}

void EventTriggerListenerWithoutDrag::OnPointerUp(PointerData& data)
{
    Raise(onUp, data);
}

void EventTriggerListenerWithoutDrag::OnPointerDown(PointerData& data)
{
    Raise(onDown, data);
}

void EventTriggerListenerWithoutDrag::OnPointerClick(PointerData& data)
{
    if (data.Dragging) {
        Raise(onClick, data);
    } else if (IsInteractable()) {
        // The check is made now; the routine itself does not repeat it.
        StartRoutine(ClickAtEndOfFrame(data));
    }
}

void EventTriggerListenerWithoutDrag::OnDrop(PointerData& data)
{
    Raise(onDrop, data);
}

void EventTriggerListenerWithoutDrag::OnSelect(EventData& data)
{
    Raise(onSelect, data);
}

void EventTriggerListenerWithoutDrag::OnDeselect(EventData& data)
{
    Raise(onDeselect, data);
}

// Drop and selection have events too, but they are reached only through their fields.
UIEvent* EventTriggerListenerWithoutDrag::FindEvent(EventTriggerType type)
{
    switch (type) {
    case EventTriggerType::Up:
        return &onUp;
    case EventTriggerType::Down:
        return &onDown;
    case EventTriggerType::Click:
        return &onClick;
    default:
        D::I().Warning("GameObject '{0}' 添加事件 '{1}' 监听失败: 该事件类型不存在", GetNode()->Name, type);
        return nullptr;
    }
}

bool EventTriggerListenerWithoutDrag::IsInteractable() const
{
    // A handler beside this one may have switched the node off already.
    const bool isAllowed =
        !m_selectComponent || (m_selectComponent->Interactable() && m_selectComponent->IsActiveAndEnabled());
    // Without a selectable, only this component's own state decides.
    return isAllowed && IsActiveAndEnabled();
}

// Takes the data by value, so the copy lives in the routine. A reference could outlast the
// caller's data by the end of the frame.
Routine EventTriggerListenerWithoutDrag::ClickAtEndOfFrame(PointerData data)
{
    co_await EndOfFrame();
    onClick(GetNode(), data);
}

} // namespace QEL
