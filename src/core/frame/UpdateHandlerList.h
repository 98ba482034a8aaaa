#pragma once

#include "base/object/Callback.h"
#include "core/events/ListenerKey.h"

#include <optional>
#include <unordered_map>
#include <vector>

namespace QEL {

/// Handlers that run in the order of their registration, one per listener. The list may change while it runs.
class UpdateHandlerList
{
public:
    /// A method of the listener's own object, called through its member pointer: one that takes the time since the
    /// last run, or one that takes nothing.
    using Method = void (Object::*)(float);
    using MethodWithoutTime = void (Object::*)();

    /// A listener that is in the list, even if marked removed, keeps its old handler unless that one's owner is gone.
    void Add(const ListenerKey& listener, Action<float> handler);
    /// The same for a method of the listener's object: a run calls it directly, with no stored function between, and
    /// skips it once the listener is gone.
    void Add(const ListenerKey& listener, Method method);
    void Add(const ListenerKey& listener, MethodWithoutTime method);

    /// The handler is not called again, but stays in the list until the next `Resync`.
    void Remove(const ListenerKey& listener);

    /// A paused handler keeps its place but is skipped, at once, until it is resumed: a listener with nothing to do for
    /// a while costs a run nothing. A removal or a new handler for the listener resumes it. One whose owner goes while
    /// it is paused leaves the list within some hundreds of resyncs.
    void SetPaused(const ListenerKey& listener, bool paused);

    /// Takes out what was removed, and what a run found whose listener or owner is gone, and lets in what was added.
    void Resync();

    /// A handler that throws is logged, and the others still run.
    void Run(float dt);

private:
    /// What a run reads of an entry, kept apart from the rest in a list of its own, so that a run over the thousands
    /// of a city's frame reads one short record of each and, for a method, goes straight to the listener.
    struct Call
    {
        Ref<const Object> Owner; // the listener's object, on which a method is called; empty for a name
        Method Direct = nullptr; // null: the entry's stored handler; else a `MethodWithoutTime` unless `TakesTime`
        bool TakesTime = false;
        bool IsRemoved = false;
        bool IsPaused = false;
        /// What is left where an entry went out, until the list is packed.
        bool IsHole = false;
    };

    struct Entry
    {
        ListenerKey Listener;
        Action<float> Handler;
        /// Waits in `m_Pending` for the next resync to see whether it goes.
        bool IsPending = false;
    };

    /// The entry of the listener, made if it has none, and marked as not removed.
    size_t Admit(const ListenerKey& listener);
    /// The listener's entry as `Admit` gives it, where its handler is to be written: none when a live handler stands
    /// there already, and none, with a warning, when the listener or its handler is missing.
    std::optional<size_t> AdmitReplacing(const ListenerKey& listener, bool isListenerMissing, bool isHandlerMissing);
    void AddDirect(const ListenerKey& listener, Method method, bool takesTime);
    bool IsLive(size_t index) const;
    void Forget(size_t index);
    void Pack();
    /// Lets a few paused entries whose owners are gone out at the next resync.
    void SweepPaused();

    // Side by side: the same index is the same entry.
    std::vector<Call> m_Calls;
    std::vector<Entry> m_Entries;
    std::unordered_map<ListenerKey, size_t> m_Positions;
    size_t m_Admitted = 0; // the entries behind this position wait for the next resync
    // A resync looks only at the entries that may go, not at the thousands that a city's frame runs; the holes that
    // they leave are packed once they are many.
    std::vector<size_t> m_Pending;
    size_t m_Holes = 0;
    // Where the next resync looks for paused entries whose owners are gone, a few at a time.
    size_t m_SweepAt = 0;
};

} // namespace QEL
