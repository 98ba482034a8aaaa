#pragma once

#include "base/object/Callback.h"
#include "sdk/Fwd.h"

#include <deque>
#include <mutex>
#include <optional>

namespace ZUB {

/// Actions that any thread adds and one thread runs, first in, first out.
class ActionQueue
{
public:
    void Push(Action<> action)
    {
        const std::lock_guard lock(m_Mutex);
        m_Actions.push_back(std::move(action));
    }

    /// Also runs what is added meanwhile. An exception leaves the rest in the queue.
    void Drain()
    {
        while (const std::optional<Action<>> action = Pop()) {
            (*action)();
        }
    }

    void Clear()
    {
        while (Pop()) {
        }
    }

private:
    std::optional<Action<>> Pop()
    {
        const std::lock_guard lock(m_Mutex);
        if (m_Actions.empty()) {
            return std::nullopt;
        }
        Action<> action = std::move(m_Actions.front());
        m_Actions.pop_front();
        return action;
    }

    std::mutex m_Mutex;
    std::deque<Action<>> m_Actions;
};

} // namespace ZUB
