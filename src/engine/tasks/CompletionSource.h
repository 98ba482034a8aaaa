#pragma once

#include "engine/tasks/Task.h"

namespace engine {

namespace detail {

/// A handle to `state` for its producers. When the last copy goes with the task unfinished, the task is cancelled.
std::shared_ptr<TaskState> ShareWithProducers(const std::shared_ptr<TaskState>& state);

} // namespace detail

/// A task that a callback ends. Its waiters continue inside the call that ends it; only the first outcome counts.
/// Copies share the task. If every copy is dropped first, the waiters are cancelled in the next frame. Main thread.
template <class T = void>
class CompletionSource
{
public:
    CompletionSource()
        : m_Task(std::shared_ptr<detail::TaskState>(static_cast<detail::TaskState*>(new detail::TaskStateOf<T>))),
          m_Producers(detail::ShareWithProducers(m_Task.m_State))
    {}
    CompletionSource(const CompletionSource&) = default;
    CompletionSource& operator=(const CompletionSource&) = default;

    Task<T> GetTask() const { return m_Task; }
    bool IsCompleted() const { return m_Task.IsCompleted(); }

    template <class... Value>
    bool TrySetResult(Value&&... value) const
    {
        if (IsCompleted()) {
            return false;
        }
        if constexpr (!std::is_void_v<T>) {
            static_cast<detail::TaskStateOf<T>&>(*m_Producers).Value.emplace(std::forward<Value>(value)...);
        }
        return Finish();
    }

    bool TrySetException(std::exception_ptr error) const
    {
        if (IsCompleted()) {
            return false;
        }
        m_Producers->SetError(std::move(error));
        return Finish();
    }

    bool TrySetCancelled() const { return TrySetException(std::make_exception_ptr(Cancelled())); }

private:
    bool Finish() const
    {
        // A waiter may destroy this source.
        const Task<T> task = m_Task;
        task.m_State->Finish();
        return true;
    }

    Task<T> m_Task;
    std::shared_ptr<detail::TaskState> m_Producers;
};

} // namespace engine
