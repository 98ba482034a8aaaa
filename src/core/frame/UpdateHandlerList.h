#pragma once

#include "base/object/Callback.h"
#include "core/events/ListenerKey.h"

#include <unordered_map>
#include <vector>

namespace QEL {

/// Handlers that run in the order of their registration, one per listener. The list may change while it runs.
class UpdateHandlerList
{
public:
    /// A listener that is in the list, even if marked removed, keeps its old handler unless that one's owner is gone.
    void Add(const ListenerKey& listener, Action<float> handler);

    /// The handler is not called again, but stays in the list until the next `Resync`.
    void Remove(const ListenerKey& listener);

    /// Takes out what was removed, and what a run found whose listener or owner is gone, and lets in what was added.
    void Resync();

    /// A handler that throws is logged, and the others still run.
    void Run(float dt);

private:
    struct Entry
    {
        ListenerKey Listener;
        Action<float> Handler;
        bool IsRemoved = false;
        /// Waits in `m_Pending` for the next resync to see whether it goes.
        bool IsPending = false;

        bool IsLive() const { return !IsRemoved && Handler && !Listener.IsExpired(); }
        /// What is left where an entry went out, until the list is packed.
        bool IsHole() const { return Listener.IsNone(); }
    };

    void Forget(size_t index);
    void Pack();

    std::vector<Entry> m_Entries;
    std::unordered_map<ListenerKey, size_t> m_Positions;
    size_t m_Admitted = 0; // the entries behind this position wait for the next resync
    // A resync looks only at the entries that may go, not at the thousands that a city's frame runs; the holes that
    // they leave are packed once they are many.
    std::vector<size_t> m_Pending;
    size_t m_Holes = 0;
};

} // namespace QEL
