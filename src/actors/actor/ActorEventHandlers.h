#pragma once

#include "actors/actor/IActorEventHandler.h"
#include "base/object/Ref.h"

#include <cstddef>
#include <unordered_map>
#include <vector>

namespace Q7::ScriptCore {

using namespace base;

/// The handler table of an actor: a list with an index, so that adding and removing take constant time. A removal
/// moves the last handler into the freed place, so the order is that of registration only until then. Main thread.
class ActorEventHandlers
{
public:
    /// False, changing nothing, when the handler is there already.
    bool Add(const Ref<IActorEventHandler>& handler);
    /// Nothing when it is absent.
    void Remove(const Ref<IActorEventHandler>& handler);
    bool Contains(const Ref<IActorEventHandler>& handler) const { return m_Index.contains(handler); }
    int Count() const { return static_cast<int>(m_Handlers.size()); }
    /// Null for a handler that is gone.
    IActorEventHandler* At(int position) const { return m_Handlers.at(position).Get(); }
    void Clear();

    /// Calls `executor(handler)` for each live handler that is a `T`, in table order. A handler removed during the
    /// walk is not visited, nor is one added during it.
    template <class T, class Executor>
    void Trigger(Executor&& executor) const
    {
        // Over a copy: walked in place, a removal read past the end, and the last handler, moved into the freed place
        // behind the walk, never heard the notice.
        const std::vector<Ref<IActorEventHandler>> handlers = m_Handlers;
        for (const Ref<IActorEventHandler>& handler : handlers) {
            if (!Contains(handler)) {
                continue;
            }
            if (T* wanted = dynamic_cast<T*>(handler.Get())) {
                executor(*wanted);
            }
        }
    }

private:
    std::vector<Ref<IActorEventHandler>> m_Handlers;
    std::unordered_map<Ref<IActorEventHandler>, std::size_t> m_Index;
};

} // namespace Q7::ScriptCore
