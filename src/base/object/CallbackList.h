#pragma once

#include "base/log/Log.h"
#include "base/object/Callback.h"
#include "base/object/Subscription.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

namespace base {

/// Callbacks that run in the order in which they were added. For one thread.
///
/// The list may change while it fires: an entry added meanwhile waits for the next round, and one removed before its
/// turn is not called. An exception is logged and the other entries still run. Orphaned entries drop out by themselves.
///
/// `Subscribe` gives an entry that leaves this very list when it ends. A copy of a list holds the same entries under
/// the same ids, and the subscriptions stay with the original; a list that moves takes its subscriptions along.
template <class... Args>
class CallbackList
{
public:
    CallbackList() = default;
    CallbackList(const CallbackList& other) : m_Entries(other.m_Entries) {}
    CallbackList(CallbackList&& other) noexcept : m_Entries(std::move(other.m_Entries)), m_Link(std::move(other.m_Link))
    {
        PointLinkHere();
    }
    CallbackList& operator=(const CallbackList& other)
    {
        if (this != &other) {
            m_Entries = other.m_Entries;
        }
        return *this;
    }
    CallbackList& operator=(CallbackList&& other) noexcept
    {
        if (this != &other) {
            m_Entries = std::move(other.m_Entries);
            m_Link = std::move(other.m_Link);
            PointLinkHere();
        }
        return *this;
    }
    ~CallbackList() = default;

    CallbackId Add(Action<Args...> callback)
    {
        // Sweeping only when the storage is full keeps a list that never fires from collecting orphans.
        if (m_Entries.size() == m_Entries.capacity()) {
            Sweep();
        }
        m_Entries.push_back({detail::NextCallbackId(), std::move(callback)});
        return m_Entries.back().Id;
    }

    /// Adds a method of `owner`, or a function that runs as long as `owner` lives.
    template <class Owner, class Function>
    CallbackId Add(const Owner& owner, Function function)
    {
        return Add(Action<Args...>(owner, std::move(function)));
    }

    /// Adds the callback as an entry that its subscription takes out of this list.
    [[nodiscard]] Subscription Subscribe(Action<Args...> callback)
    {
        const CallbackId id = Add(std::move(callback));
        return {Link(), id};
    }
    template <class Owner, class Function>
    [[nodiscard]] Subscription Subscribe(const Owner& owner, Function function)
    {
        return Subscribe(Action<Args...>(owner, std::move(function)));
    }

    void Remove(CallbackId id)
    {
        RemoveIf([id](const Entry& entry) { return entry.Id == id; });
    }

    /// Removes every entry of one owner.
    void RemoveAll(const Object* owner)
    {
        RemoveIf([owner](const Entry& entry) { return entry.Function.Owner().Get() == owner; });
    }

    void Clear()
    {
        RemoveIf([](const Entry&) { return true; });
    }

    std::size_t Count() const
    {
        return std::count_if(m_Entries.begin(), m_Entries.end(), [](const Entry& entry) { return !!entry.Function; });
    }
    bool IsEmpty() const { return Count() == 0; }

    void Invoke(Args... args)
    {
        ++m_Firing;
        for (std::size_t i = 0, count = m_Entries.size(); i < count; ++i) {
            try {
                m_Entries[i].Function(args...);
            } catch (...) {
                LogCurrentException();
            }
        }
        --m_Firing;
        Sweep();
    }
    void operator()(Args... args) { Invoke(args...); }

private:
    struct Entry
    {
        CallbackId Id;
        Action<Args...> Function;
    };

    template <class Predicate>
    void RemoveIf(Predicate matches)
    {
        for (Entry& entry : m_Entries) {
            if (matches(entry)) {
                entry.Function = nullptr;
            }
        }
        Sweep();
    }

    void Sweep()
    {
        if (m_Firing == 0) {
            std::erase_if(m_Entries, [](const Entry& entry) { return !entry.Function; });
        }
    }

    using LinkHere = detail::ListLinkTo<CallbackList>;

    std::weak_ptr<detail::ListLink> Link()
    {
        if (!m_Link) {
            m_Link = std::make_shared<LinkHere>(this);
        }
        return m_Link;
    }

    void PointLinkHere() noexcept
    {
        if (m_Link) {
            m_Link->Target = this;
        }
    }

    std::vector<Entry> m_Entries;
    /// Made at the first subscription; it ends with the list, and with it every subscription's way back.
    std::shared_ptr<LinkHere> m_Link;
    int m_Firing = 0;
};

} // namespace base
