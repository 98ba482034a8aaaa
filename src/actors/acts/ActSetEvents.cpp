/*
 * Keeps one listener list per event type of a run and remembers which types have fired. Adding and
 * firing find their list through the same lookup, and a type outside the three is logged and
 * dropped. Clearing the listeners also clears the record of fired types, so the handler starts
 * again from nothing.
 */
#include "actors/acts/ActSetEvents.h"

#include "core/log/D.h"

namespace Q7::ScriptCore {

void ActSetEventHandler::AddEvent(ActSetEventType eventType, ActSetEvent eventFunc)
{
    ActSetEventList* list = nullptr;
    // The type is checked before the lookup, so the list cannot still be null when the listener is
    // added.
    if (eventType != ActSetEventType::End && eventType != ActSetEventType::HitTarget &&
        eventType != ActSetEventType::ActionEnd) {
        QEL::D::Error("Event type {0} not support", static_cast<int>(eventType));
        return;
    }
    GetEventByType(eventType, list);
    list->Add(std::move(eventFunc));
}

void ActSetEventHandler::TriggerEvent(ActSetEventType eventType, const ActResultInfo& info)
{
    ActSetEventList* list = nullptr;
    if (!GetEventByType(eventType, list)) {
        QEL::D::Error("Event type {0} not support", static_cast<int>(eventType));
        return;
    }
    // Recorded before the listeners run, so one that asks `IsTriggeredEvent` gets true, and
    // recorded even when nobody listens.
    m_TriggeredEvent.insert(eventType);
    list->Invoke(info);
}

bool ActSetEventHandler::GetEventByType(ActSetEventType t, ActSetEventList*& actSetEvent)
{
    switch (t) {
    case ActSetEventType::End:
        actSetEvent = &m_EventEnd;
        return true;
    case ActSetEventType::HitTarget:
        actSetEvent = &m_EventHitTarget;
        return true;
    case ActSetEventType::ActionEnd:
        actSetEvent = &m_EventActionEnd;
        return true;
    }
    QEL::D::Error("Can't add Event : {0}", static_cast<int>(t));
    return false;
}

void ActSetEventHandler::RemoveAllListener()
{
    m_TriggeredEvent.clear();
    m_EventEnd.Clear();
    m_EventHitTarget.Clear();
    m_EventActionEnd.Clear();
}

} // namespace Q7::ScriptCore
