#pragma once

#include "base/containers/OrderedMap.h"
#include "base/log/Log.h"
#include "core/collections/CollectionHelpers.h"
#include "core/events/ListenerKey.h"

#include <map>
#include <vector>

namespace QEL {

/// Callbacks by key and listener, which run in the order of their first registration. It may change while it is raised,
/// since a callback that (un)registers itself must not break the walk: a callback added meanwhile waits for the next
/// time, and one removed before its turn is not called. Main thread only.
template <class Key, class Function>
class ListenerTable
{
public:
    /// False when it replaced the listener's earlier callback.
    bool Set(Key key, const ListenerKey& listener, Function callback)
    {
        m_ByKey[key].EraseIf([](const auto& entry) { return entry.first.IsExpired(); });
        return !Common::AddOrNewToDictValue(m_ByKey, key, listener, std::move(callback));
    }

    void Remove(Key key, const ListenerKey& listener) { m_ByKey[key].erase(listener); }
    void Clear() { m_ByKey.clear(); }

    std::vector<Key> Keys() const
    {
        std::vector<Key> keys;
        keys.reserve(m_ByKey.size());
        for (const auto& entry : m_ByKey) {
            keys.push_back(entry.first);
        }
        return keys;
    }

    /// What a callback throws is logged, and the others still run: one faulty listener must not deafen the rest.
    template <class... Args>
    void Raise(Key key, const Args&... args)
    {
        for (const ListenerKey& listener : m_ByKey[key].Keys()) {
            if (!listener.IsExpired()) {
                Guarded([&] { m_ByKey[key].GetOr(listener)(args...); });
            }
        }
    }

private:
    using Listeners = OrderedMap<ListenerKey, Function>;

    std::map<Key, Listeners> m_ByKey;
};

} // namespace QEL
