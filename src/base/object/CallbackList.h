#pragma once

#include "base/log/Log.h"
#include "base/object/Callback.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace base {

/// Names one entry of a `CallbackList`. The default value names none.
enum class CallbackId : std::uint64_t
{
};

/// Callbacks that run in the order in which they were added. For one thread.
///
/// The list may change while it fires: an entry added meanwhile waits for the next round, and one removed before its
/// turn is not called. An exception is logged and the other entries still run. Orphaned entries drop out by themselves.
template <class... Args>
class CallbackList
{
public:
    CallbackId Add(Action<Args...> callback)
    {
        // Sweeping only when the storage is full keeps a list that never fires from collecting orphans.
        if (m_Entries.size() == m_Entries.capacity()) {
            Sweep();
        }
        m_Entries.push_back({CallbackId{++m_LastId}, std::move(callback)});
        return m_Entries.back().Id;
    }

    /// Adds a method of `owner`, or a function that runs as long as `owner` lives.
    template <class Owner, class Function>
    CallbackId Add(const Owner& owner, Function function)
    {
        return Add(Action<Args...>(owner, std::move(function)));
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

    std::vector<Entry> m_Entries;
    std::uint64_t m_LastId = 0;
    int m_Firing = 0;
};

} // namespace base
