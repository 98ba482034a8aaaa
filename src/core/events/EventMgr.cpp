#include "core/events/EventMgr.h"

#include "core/log/D.h"
#include "core/values/TypeName.h"

#include <unordered_map>

namespace QEL {

struct EventMgr::Tables
{
    /// Lets a raise look its sender up without making a key of it.
    struct SenderHash
    {
        using is_transparent = void;
        size_t operator()(const ListenerKey& key) const { return key.Hash(); }
        size_t operator()(const EventSender& sender) const { return sender.Hash(); }
    };

    struct SenderEqual
    {
        using is_transparent = void;
        bool operator()(const ListenerKey& a, const ListenerKey& b) const { return a == b; }
        bool operator()(const EventSender& a, const ListenerKey& b) const { return a == b; }
        bool operator()(const ListenerKey& a, const EventSender& b) const { return b == a; }
    };

    /// The listeners of one event type: those of any sender, and those of each sender apart.
    struct OfEvent
    {
        ListenerTable Any;
        std::unordered_map<ListenerKey, ListenerTable, SenderHash, SenderEqual> BySender;
    };

    // Keyed by address, which is cheaper than hashing the name; the client is one executable, so it is unique. The
    // entries are never erased, so a raise may hold their tables while its handlers register and unregister.
    std::unordered_map<const std::type_info*, OfEvent> ByEvent;

    /// The table of the sender, where the bus itself stands for any sender; null when there is none.
    template <class Sender>
    static ListenerTable* Of(OfEvent& tables, const Sender& sender, const ListenerKey& bus)
    {
        if (sender == bus) {
            return &tables.Any;
        }
        if (tables.BySender.empty()) {
            return nullptr;
        }
        const auto listeners = tables.BySender.find(sender);
        return listeners == tables.BySender.end() ? nullptr : &listeners->second;
    }

    ListenerTable* Find(const std::type_info& type, const ListenerKey& sender, const ListenerKey& bus)
    {
        const auto tables = ByEvent.find(&type);
        return tables == ByEvent.end() ? nullptr : Of(tables->second, sender.IsNone() ? bus : sender, bus);
    }

    ListenerTable& Make(const std::type_info& type, const ListenerKey& sender, const ListenerKey& bus)
    {
        OfEvent& tables = ByEvent[&type];
        return sender.IsNone() || sender == bus ? tables.Any : tables.BySender[sender];
    }

    /// Collected first, because what a dropped handler captured may use the bus as it goes.
    std::vector<ListenerTable*> All()
    {
        std::vector<ListenerTable*> all;
        for (auto& [type, tables] : ByEvent) {
            all.push_back(&tables.Any);
            for (auto& [sender, listeners] : tables.BySender) {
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

    void Walk(ListenerTable* listeners)
    {
        if (!listeners || IsAborted) {
            return;
        }
        bool hasOrphans = false;
        {
            const ListenerTable::Walk walk(*listeners);
            for (std::size_t position = walk.Count(); position-- > 0;) {
                const ListenerTable::Entry& entry = listeners->At(position);
                if (!entry.Alive->load(std::memory_order_relaxed)) {
                    hasOrphans |= ListenerTable::IsOrphan(entry);
                    continue;
                }
                ListenerTable::Handler* const handler = listeners->StoredAt(position);
                if (!handler) {
                    continue;
                }
                try {
                    Result |= handler->Change(Event);
                } catch (...) {
                    Failed(Type, std::current_exception(), Site);
                    IsAborted = true;
                    break;
                }
            }
        }
        if (hasOrphans) {
            listeners->RemoveOrphans();
        }
    }
};

EventMgr::EventMgr() : m_Tables(std::make_unique<Tables>()) {}

EventMgr::~EventMgr() = default;

void EventMgr::Init()
{
    for (ListenerTable* listeners : m_Tables->All()) {
        listeners->Clear();
    }
    DropUnusedTables();
}

void EventMgr::Register(const std::type_info& type, const ListenerKey& listener, const ListenerKey& sender,
                        Object* target, ErasedMethod method, std::unique_ptr<ListenerTable::Handler> stored)
{
    if (listener.IsNone()) {
        D::Error("a handler of {0} was registered without a listener", FullTypeName(type));
        return;
    }
    m_Tables->Make(type, sender, m_Bus).Set(listener, target, method, std::move(stored));
}

void EventMgr::Unregister(const std::type_info& type, const ListenerKey& listener, const ListenerKey& sender)
{
    if (ListenerTable* listeners = m_Tables->Find(type, sender, m_Bus)) {
        listeners->Remove(listener);
    }
}

void EventMgr::UnregisterEvent(const ListenerKey& listener)
{
    for (ListenerTable* listeners : m_Tables->All()) {
        listeners->Remove(listener);
    }
    DropUnusedTables();
}

void EventMgr::UnregisterEvent(const ListenerKey& listener, const ListenerKey& sender)
{
    for (const auto& [type, tables] : m_Tables->ByEvent) {
        Unregister(*type, listener, sender);
    }
}

int EventMgr::ListenerCount() const
{
    int count = 0;
    for (const ListenerTable* listeners : m_Tables->All()) {
        count += listeners->Count();
    }
    return count;
}

EventMgr::Audience EventMgr::Find(const std::type_info& type, const EventSender& sender) const
{
    const auto tables = m_Tables->ByEvent.find(&type);
    if (tables == m_Tables->ByEvent.end()) {
        return {};
    }
    return {sender.IsNone() ? nullptr : Tables::Of(tables->second, sender, m_Bus), &tables->second.Any};
}

bool EventMgr::FireRef(const std::type_info& type, const EventSender& sender, void* event, std::source_location site)
{
    Raise raise{type, event, site};
    const Raising raising(*this);
    const Audience audience = Find(type, sender);
    raise.Walk(audience.Sender);
    raise.Walk(audience.Any);
    return raise.Result && !raise.IsAborted;
}

void EventMgr::Failed(const std::type_info& type, const std::exception_ptr& error, const std::source_location& site)
{
    D::Exception(Format("Event ({0}) invoke failed", FullTypeName(type)), error, site);
}

void EventMgr::DropUnusedTables()
{
    if (m_Raising > 0) {
        return;
    }
    for (auto& [type, tables] : m_Tables->ByEvent) {
        std::erase_if(tables.BySender, [](const auto& entry) { return entry.second.Count() == 0; });
    }
}

} // namespace QEL
