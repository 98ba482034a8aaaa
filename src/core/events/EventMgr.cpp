#include "core/events/EventMgr.h"

#include "core/collections/ModifiableDictionary.h"
#include "core/log/D.h"
#include "core/values/TypeName.h"

#include <unordered_map>

namespace QEL {

struct EventMgr::Slot
{
    Ref<const Object> Owner;
    Kind HandlerKind = Kind::In;
    EventCall Call;
};

struct EventMgr::Tables
{
    using Listeners = ModifiableDictionary<ListenerKey, Slot>;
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

/// One raise, on its way through the listener tables.
struct EventMgr::Raise
{
    const std::type_info& Type;
    Kind HandlerKind;
    void* Event;
    std::source_location Site;
    bool Result = false;
    bool IsAborted = false;

    [[gnu::flatten]] void Walk(Tables::Listeners* listeners)
    {
        if (!listeners || IsAborted) {
            return;
        }
        // Copied out, so that a listener's call, which could reach the raise, need not be followed by reloading them.
        const Kind kind = HandlerKind;
        void* const event = Event;
        bool result = false;
        bool hasOrphans = false;
        listeners->ForEach([&, kind, event](const Slot& slot) __attribute__((always_inline)) {
            if (slot.Owner.IsExpired()) [[unlikely]] {
                hasOrphans = true;
                return true;
            }
            if (slot.HandlerKind != kind) {
                return true;
            }
            try {
                result |= slot.Call(event);
                return true;
            } catch (...) {
                return Failed(std::current_exception());
            }
        });
        Result |= result;
        if (hasOrphans) {
            listeners->RemoveIf([](const ListenerKey& listener, const Slot&) { return listener.IsExpired(); });
        }
    }

    [[gnu::noinline, gnu::cold]] bool Failed(const std::exception_ptr& error)
    {
        D::Exception(Format("Event ({0}) invoke failed", FullTypeName(Type)), error, Site);
        IsAborted = HandlerKind == Kind::Ref;
        return !IsAborted;
    }
};

EventMgr::EventMgr() : m_Tables(std::make_unique<Tables>()) {}

EventMgr::~EventMgr() = default;

void EventMgr::Init()
{
    for (Tables::Listeners* listeners : m_Tables->All()) {
        listeners->Clear();
    }
    DropUnusedTables();
}

void EventMgr::Register(const std::type_info& type, const ListenerKey& listener, const ListenerKey& sender, Kind kind,
                        EventCall call)
{
    if (listener.IsNone()) {
        D::Error("a handler of {0} was registered without a listener", FullTypeName(type));
        return;
    }
    m_Tables->ByEvent[&type][SenderOrBus(sender)].AddOrUpdate(listener, {listener.Owner(), kind, std::move(call)});
}

void EventMgr::Unregister(const std::type_info& type, const ListenerKey& listener, const ListenerKey& sender)
{
    if (Tables::Listeners* listeners = m_Tables->Find(type, SenderOrBus(sender))) {
        listeners->Remove(listener);
    }
}

void EventMgr::UnregisterEvent(const ListenerKey& listener)
{
    for (Tables::Listeners* listeners : m_Tables->All()) {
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
    for (const Tables::Listeners* listeners : m_Tables->All()) {
        count += listeners->Count();
    }
    return count;
}

bool EventMgr::Fire(const std::type_info& type, const ListenerKey& sender, Kind kind, void* event,
                    std::source_location site)
{
    Raise raise{type, kind, event, site};
    ++m_Raising;
    if (!sender.IsNone()) {
        raise.Walk(m_Tables->Find(type, sender));
    }
    raise.Walk(m_Tables->Find(type, m_Bus));
    --m_Raising;
    return raise.Result && !raise.IsAborted;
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
