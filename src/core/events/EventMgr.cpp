#include "core/events/EventMgr.h"

#include "core/log/D.h"
#include "core/values/TypeName.h"

#include <unordered_map>

namespace QEL {

struct EventMgr::Tables
{
    using Senders = std::unordered_map<ListenerKey, Listeners>;

    // Keyed by address, which is cheaper than hashing the name; the client is one executable, so it is unique.
    std::unordered_map<const std::type_info*, Senders> ByEvent;

    Listeners* Find(const std::type_info& type, const ListenerKey& sender)
    {
        const auto senders = ByEvent.find(&type);
        if (senders == ByEvent.end()) {
            return nullptr;
        }
        const auto listeners = senders->second.find(sender);
        return listeners == senders->second.end() ? nullptr : &listeners->second;
    }

    /// Collected first, because what a dropped handler captured may use the bus as it goes.
    std::vector<Listeners*> All()
    {
        std::vector<Listeners*> all;
        for (auto& [type, senders] : ByEvent) {
            for (auto& [sender, listeners] : senders) {
                all.push_back(&listeners);
            }
        }
        return all;
    }
};

/// One raise of `FireEventRef`, on its way through the listener tables.
struct EventMgr::Raise
{
    const std::type_info& Type;
    void* Event;
    std::source_location Site;
    bool Result = false;
    bool IsAborted = false;

    void Walk(Listeners* listeners)
    {
        if (!listeners || IsAborted) {
            return;
        }
        bool hasOrphans = false;
        listeners->ForEach([&](const Slot& slot) {
            if (slot.Owner.IsExpired()) [[unlikely]] {
                hasOrphans = true;
                return true;
            }
            if (slot.HandlerKind != Kind::Ref) {
                return true;
            }
            try {
                Result |= slot.Call(Event);
                return true;
            } catch (...) {
                Failed(Type, std::current_exception(), Site);
                IsAborted = true;
                return false;
            }
        });
        if (hasOrphans) {
            DropOrphans(*listeners);
        }
    }
};

EventMgr::EventMgr() : m_Tables(std::make_unique<Tables>()) {}

EventMgr::~EventMgr() = default;

void EventMgr::Init()
{
    for (Listeners* listeners : m_Tables->All()) {
        listeners->Clear();
    }
    DropUnusedTables();
}

void EventMgr::Register(const std::type_info& type, const ListenerKey& listener, const ListenerKey& sender, Slot slot)
{
    if (listener.IsNone()) {
        D::Error("a handler of {0} was registered without a listener", FullTypeName(type));
        return;
    }
    slot.Owner = listener.Owner();
    m_Tables->ByEvent[&type][SenderOrBus(sender)].AddOrUpdate(listener, std::move(slot));
}

void EventMgr::Unregister(const std::type_info& type, const ListenerKey& listener, const ListenerKey& sender)
{
    if (Listeners* listeners = m_Tables->Find(type, SenderOrBus(sender))) {
        listeners->Remove(listener);
    }
}

void EventMgr::UnregisterEvent(const ListenerKey& listener)
{
    for (Listeners* listeners : m_Tables->All()) {
        listeners->Remove(listener);
    }
    DropUnusedTables();
}

void EventMgr::UnregisterEvent(const ListenerKey& listener, const ListenerKey& sender)
{
    for (const auto& [type, senders] : m_Tables->ByEvent) {
        Unregister(*type, listener, sender);
    }
}

int EventMgr::ListenerCount() const
{
    int count = 0;
    for (const Listeners* listeners : m_Tables->All()) {
        count += listeners->Count();
    }
    return count;
}

EventMgr::Listeners* EventMgr::Find(const std::type_info& type, const ListenerKey& sender) const
{
    return m_Tables->Find(type, sender);
}

bool EventMgr::FireRef(const std::type_info& type, const ListenerKey& sender, void* event, std::source_location site)
{
    Raise raise{type, event, site};
    const Raising raising(*this);
    if (!sender.IsNone()) {
        raise.Walk(Find(type, sender));
    }
    raise.Walk(Find(type, m_Bus));
    return raise.Result && !raise.IsAborted;
}

void EventMgr::Failed(const std::type_info& type, const std::exception_ptr& error, const std::source_location& site)
{
    D::Exception(Format("Event ({0}) invoke failed", FullTypeName(type)), error, site);
}

void EventMgr::DropOrphans(Listeners& listeners)
{
    listeners.RemoveIf([](const ListenerKey& listener, const Slot&) { return listener.IsExpired(); });
}

void EventMgr::DropUnusedTables()
{
    if (m_Raising > 0) {
        return;
    }
    for (auto& [type, senders] : m_Tables->ByEvent) {
        std::erase_if(senders, [](const auto& entry) { return entry.second.Count() == 0; });
    }
}

} // namespace QEL
