#pragma once

#include "base/object/Cancelled.h"
#include "engine/tasks/TaskState.h"

namespace engine {

/// A coroutine on the frame loop, and a handle to its outcome. Main thread.
///
/// It runs at once up to its first wait, and runs to its end whether or not the handle is kept. Any number of
/// coroutines may await it; they continue inside the call that ends it, and receive its result or its exception.
/// An exception that nobody receives is logged, except `Cancelled`. A member coroutine keeps its object alive.
/// Take parameters by value, and never write a coroutine as a capturing lambda.
template <class T>
class Task
{
public:
    struct promise_type : detail::PromiseOf<T>
    {
        template <class... Args>
        promise_type(Args&... args) : detail::PromiseOf<T>(detail::CoroutineOwner(args...))
        {}

        Task get_return_object()
        {
            this->State->Coroutine = std::coroutine_handle<promise_type>::from_promise(*this);
            return Task(this->State);
        }
    };

    /// A task that has already ended, with a default result.
    Task() = default;

    bool IsCompleted() const { return !m_State || m_State->IsDone(); }
    /// Whether it ended in an exception, `Cancelled` included.
    bool HasFailed() const { return m_State && m_State->HasFailed(); }

    /// The result of a completed task, or its exception.
    T Result() const
    {
        if (m_State) {
            m_State->RethrowError();
        }
        if constexpr (!std::is_void_v<T>) {
            if constexpr (std::is_default_constructible_v<T>) {
                if (!m_State) {
                    return T();
                }
            }
            auto& value = *static_cast<detail::TaskStateOf<T>&>(*m_State).Value;
            if constexpr (std::is_copy_constructible_v<T>) {
                return value;
            } else {
                return std::move(value);
            }
        }
    }

    /// Runs `continuation` when the task ends in any way; at once if it has.
    void OnCompleted(std::function<void()> continuation) const
    {
        if (m_State) {
            m_State->Then(std::move(continuation));
        } else {
            continuation();
        }
    }

    /// The same task, for those who do not need its result.
    operator Task<>() const
        requires(!std::is_void_v<T>)
    {
        return Task<std::conditional_t<true, void, T>>(m_State);
    }

    bool await_ready() const noexcept { return IsCompleted(); }
    template <class Promise>
    void await_suspend(std::coroutine_handle<Promise> waiter) const
    {
        detail::ResumeAfter(*m_State, waiter.promise());
    }
    T await_resume() const { return Result(); }

private:
    template <class U>
    friend class Task;
    template <class U>
    friend class CompletionSource;

    explicit Task(std::shared_ptr<detail::TaskState> state) : m_State(std::move(state)) {}

    std::shared_ptr<detail::TaskState> m_State;
};

} // namespace engine
