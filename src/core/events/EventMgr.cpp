/*
 * Keeps the listener tables of the bus, placed by event number and then by sender, and runs the
 * raises whose handlers may change the event. Registering makes a table on demand; unregistering
 * only empties it. Empty sender tables are dropped by `Init` and by the removal of a listener from
 * the whole bus, and only while no raise is under way, because a raise holds plain pointers to the
 * tables it walks.
 */
#include "core/events/EventMgr.h"

#include "core/log/D.h"
#include "core/values/TypeName.h"

#include <atomic>
#include <unordered_map>
#include <vector>

namespace QEL {

struct EventMgr::Tables
{
    /// Lets a raise look its sender up without making a key of it.
    struct SenderHash
    {
        using is_transparent = void;
        // Both overloads must give the same number for a key and a sender that compare equal, or a
        // raise would miss the sender's table.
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
        // The map's nodes stay put when it grows, so a handler may register for a new sender while
        // a raise holds another sender's table.
        std::unordered_map<ListenerKey, ListenerTable, SenderHash, SenderEqual> BySender;
    };

    // Placed by the event type's number. An entry stays once made, so that a raise may hold its tables while its
    // handlers register and unregister.
    std::vector<std::unique_ptr<OfEvent>> ByEvent;

    OfEvent* At(std::size_t index) const { return index < ByEvent.size() ? ByEvent[index].get() : nullptr; }

    /// The table of the sender, where the bus itself stands for any sender; null when there is none.
    template <class Sender>
    static ListenerTable* Of(OfEvent& tables, const Sender& sender, const ListenerKey& bus)
    {
        if (sender == bus) {
            return &tables.Any;
        }
        // Spares hashing the sender when every listener of the event is in `Any`.
        if (tables.BySender.empty()) {
            return nullptr;
        }
        const auto listeners = tables.BySender.find(sender);
        return listeners == tables.BySender.end() ? nullptr : &listeners->second;
    }

    // Makes nothing, so unregistering what was never registered leaves no empty table behind. A
    // sender of none means any sender, as it does in `Make`; the two must agree for a handler to
    // be found again.
    ListenerTable* Find(std::size_t index, const ListenerKey& sender, const ListenerKey& bus) const
    {
        OfEvent* const tables = At(index);
        return tables ? Of(*tables, sender.IsNone() ? bus : sender, bus) : nullptr;
    }

    ListenerTable& Make(std::size_t index, const ListenerKey& sender, const ListenerKey& bus)
    {
        // Event numbers can arrive out of order: number 7 on a vector of 3 grows it to 8 and
        // leaves 3 to 6 null. Growing moves only the pointers, not the tables that a raise may
        // hold.
        if (index >= ByEvent.size()) {
            ByEvent.resize(index + 1);
        }
        if (!ByEvent[index]) {
            ByEvent[index] = std::make_unique<OfEvent>();
        }
        OfEvent& tables = *ByEvent[index];
        return sender.IsNone() || sender == bus ? tables.Any : tables.BySender[sender];
    }

    /// Collected first, because what a dropped handler captured may use the bus as it goes.
    std::vector<ListenerTable*> All()
    {
        std::vector<ListenerTable*> all;
        for (const std::unique_ptr<OfEvent>& tables : ByEvent) {
            if (!tables) {
                continue;
            }
            all.push_back(&tables->Any);
            for (auto& [sender, listeners] : tables->BySender) {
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
            // The count is read once and run down, so 3 entries are visited as 2, 1, 0, and
            // entries appended by a handler are not reached.
            for (std::size_t position = walk.Count(); position-- > 0;) {
                const ListenerTable::Entry& entry = listeners->At(position);
                if (!entry.Alive->load(std::memory_order_relaxed)) {
                    hasOrphans |= ListenerTable::IsOrphan(entry);
                    continue;
                }
                ListenerTable::Handler* const handler = listeners->StoredAt(position);
                // A plain method is registered without a stored handler and hears only
                // `FireEvent`.
                if (!handler) {
                    continue;
                }
                try {
                    // `|=` does not short-circuit, so the handlers after one that answers true are
                    // still called.
                    Result |= handler->Change(Event);
                } catch (...) {
                    Failed(Type, std::current_exception(), Site);
                    // Also keeps the second table from being walked. What earlier handlers changed
                    // in the event stays changed.
                    IsAborted = true;
                    break;
                }
            }
        }
        // Swept only after the block above has ended the walk.
        if (hasOrphans) {
            listeners->RemoveOrphans();
        }
    }
};

std::size_t detail::NextEventIndex()
{
    // Atomic, so that two event types first used on different threads at once still get different
    // numbers.
    static std::atomic<std::size_t> next{0};
    return next++;
}

EventMgr::EventMgr() : m_Tables(std::make_unique<Tables>()) {}

// Defined here, where `Tables` is complete, as the `unique_ptr` needs that to delete it.
EventMgr::~EventMgr() = default;

void EventMgr::Init()
{
    for (ListenerTable* listeners : m_Tables->All()) {
        listeners->Clear();
    }
    DropUnusedTables();
}

// For a stored handler `target` points at the object that `stored` owns, so the table has to keep
// the two together. `type` serves only the message; a refused handler is destroyed on return.
void EventMgr::Register(const std::type_info& type, std::size_t index, const ListenerKey& listener,
                        const ListenerKey& sender, Object* target, ErasedMethod method,
                        std::unique_ptr<ListenerTable::Handler> stored)
{
    if (listener.IsNone()) {
        D::Error("a handler of {0} was registered without a listener", FullTypeName(type));
        return;
    }
    m_Tables->Make(index, sender, m_Bus).Set(listener, target, method, std::move(stored));
}

void EventMgr::Unregister(std::size_t index, const ListenerKey& listener, const ListenerKey& sender)
{
    if (ListenerTable* listeners = m_Tables->Find(index, sender, m_Bus)) {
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
    // Goes by index and reads the size anew each time, since a dropped handler may register a new
    // event type and grow the vector. A sender of none reaches only the listeners of any sender,
    // not those of each sender.
    for (std::size_t index = 0; index < m_Tables->ByEvent.size(); ++index) {
        Unregister(index, listener, sender);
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

EventMgr::Audience EventMgr::Find(std::size_t index, const EventSender& sender) const
{
    Tables::OfEvent* const tables = m_Tables->At(index);
    if (!tables) {
        return {};
    }
    // A sender of none leaves the first table null, so that the listeners of any sender are not
    // called twice.
    return {sender.IsNone() ? nullptr : Tables::Of(*tables, sender, m_Bus), &tables->Any};
}

bool EventMgr::FireRef(const std::type_info& type, std::size_t index, const EventSender& sender, void* event,
                       std::source_location site)
{
    Raise raise{type, event, site};
    // Counted before the lookup and until both walks are over, so that neither table is dropped in
    // between.
    const Raising raising(*this);
    const Audience audience = Find(index, sender);
    raise.Walk(audience.Sender);
    raise.Walk(audience.Any);
    return raise.Result && !raise.IsAborted;
}

void EventMgr::Failed(const std::type_info& type, const std::exception_ptr& error, const std::source_location& site)
{
    D::Exception(Format("Event ({0}) invoke failed", FullTypeName(type)), error, site);
}

// Does nothing during a raise, and the empty tables then wait for a later call. It is a count
// because raises nest: when an inner one ends, 2 becomes 1 and the outer one's tables are still
// kept.
void EventMgr::DropUnusedTables()
{
    if (m_Raising > 0) {
        return;
    }
    for (const std::unique_ptr<Tables::OfEvent>& tables : m_Tables->ByEvent) {
        if (tables) {
            std::erase_if(tables->BySender, [](const auto& entry) { return entry.second.Count() == 0; });
        }
    }
}

} // namespace QEL
