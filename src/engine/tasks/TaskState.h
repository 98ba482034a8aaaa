#pragma once

#include "engine/Fwd.h"

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

// The machinery behind Task and CompletionSource. Nothing outside engine/tasks needs it.

namespace engine::detail {

/// The outcome of a task, shared by its producer and everyone who waits for it.
class TaskState
{
public:
    /// Logs a failure that nobody asked for.
    virtual ~TaskState();

    bool IsDone() const { return m_Done; }
    bool HasFailed() const { return m_Done && m_Error; }
    void SetError(std::exception_ptr error) { m_Error = std::move(error); }
    /// Marks the outcome as final and runs the continuations inside the call.
    void Finish();
    /// Runs `continuation` when the task is done; at once if it is.
    void Then(std::function<void()> continuation);
    void RethrowError();

    /// Continues the coroutine that produces this outcome, if it still exists.
    void Resume() const;

    std::coroutine_handle<> Coroutine;

private:
    std::vector<std::function<void()>> m_Continuations;
    std::exception_ptr m_Error;
    bool m_Done = false;
    bool m_ErrorSeen = false;
};

template <class T>
struct TaskStateOf : TaskState
{
    std::optional<T> Value;
};

template <>
struct TaskStateOf<void> : TaskState
{};

/// Keeps the object of a member coroutine alive: a promise's constructor receives `*this` before the parameters.
class CoroutineOwner
{
public:
    CoroutineOwner() = default;
    template <class First, class... Rest>
    explicit CoroutineOwner(First& first, Rest&...)
    {
        if constexpr (std::is_convertible_v<First*, const Object*>) {
            m_Owner = static_cast<const Object*>(&first);
        }
    }

private:
    Ptr<const Object> m_Owner;
};

/// What the promises of all tasks have in common.
class PromiseBase
{
public:
    struct FinalAwaiter
    {
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> coroutine) noexcept;
        void await_resume() const noexcept {}

        PromiseBase& Promise;
    };

    PromiseBase(const PromiseBase&) = delete;

    std::suspend_never initial_suspend() const noexcept { return {}; }
    FinalAwaiter final_suspend() noexcept { return {*this}; }
    void unhandled_exception();

    /// Whoever is to continue this coroutine holds on to this.
    const std::shared_ptr<TaskState> State;

protected:
    PromiseBase(TaskState* state, CoroutineOwner owner);
    ~PromiseBase();

private:
    friend void DestroyUnfinishedTasks();

    CoroutineOwner m_Owner;
    PromiseBase* m_Previous = nullptr;
    PromiseBase* m_Next = nullptr;
};

template <class T>
struct PromiseOf : PromiseBase
{
    explicit PromiseOf(CoroutineOwner owner) : PromiseBase(new TaskStateOf<T>, std::move(owner)) {}
    void return_value(T value) { static_cast<TaskStateOf<T>&>(*State).Value.emplace(std::move(value)); }
};

template <>
struct PromiseOf<void> : PromiseBase
{
    explicit PromiseOf(CoroutineOwner owner);
    void return_void() const noexcept {}
};

/// Continues the coroutine of `waiter` when `awaited` is done.
void ResumeAfter(TaskState& awaited, const PromiseBase& waiter);

/// Frees the coroutines that still wait, without running them further.
void DestroyUnfinishedTasks();

/// How many coroutines have started and not ended; it shows whether tasks pile up.
std::size_t UnfinishedTaskCount();

} // namespace engine::detail
