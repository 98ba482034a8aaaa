#pragma once

#include "base/containers/OrderedMap.h"
#include "sdk/hub/V3EventType.h"
#include "sdk/util/LogUtil.h"

#include <mutex>
#include <optional>
#include <vector>

namespace ZUB {

/// One callback per event and listener. For any thread.
template <class Key>
class EventTable
{
public:
    void Register(const Key& key, EventCallback callback, const void* listener)
    {
        const std::lock_guard lock(m_Mutex);
        m_Events[key][listener] = std::move(callback);
    }

    void Unregister(const Key& key, const void* listener)
    {
        const std::lock_guard lock(m_Mutex);
        if (Listeners* listeners = m_Events.Find(key)) {
            listeners->erase(listener);
        }
    }

    void RemoveEvent(const Key& key)
    {
        const std::lock_guard lock(m_Mutex);
        m_Events.erase(key);
    }

    void RemoveListener(const void* listener)
    {
        const std::lock_guard lock(m_Mutex);
        for (auto& [key, listeners] : m_Events) {
            listeners.erase(listener);
        }
    }

    /// Calls a copy of the listeners outside the lock, so that they may register and unregister.
    void Fire(const Key& key, const EventArgs& args) const
    {
        const std::optional<std::vector<EventCallback>> callbacks = CallbacksOf(key);
        if (!callbacks) {
            SdkLog("FireEvent({0})not exist!", key);
            return;
        }
        for (const EventCallback& callback : *callbacks) {
            callback(args);
        }
    }

    std::vector<Key> Keys() const
    {
        const std::lock_guard lock(m_Mutex);
        return m_Events.Keys();
    }

private:
    using Listeners = OrderedMap<const void*, EventCallback>;

    std::optional<std::vector<EventCallback>> CallbacksOf(const Key& key) const
    {
        const std::lock_guard lock(m_Mutex);
        const Listeners* listeners = m_Events.Find(key);
        return listeners ? std::optional(listeners->Values()) : std::nullopt;
    }

    mutable std::mutex m_Mutex;
    OrderedMap<Key, Listeners> m_Events;
};

} // namespace ZUB
