#pragma once

#include "engine/tasks/Wait.h"

#include <memory>
#include <string>

namespace engine {

/// A coroutine that a component runs (`Component::StartRoutine`) and that, unlike a task, can be stopped from outside:
/// it then simply never continues. It may await a `Wait`, a task or another routine, and continues after the
/// components' update. It does not run until it is started or awaited. Main thread.
class [[nodiscard]] Routine
{
public:
    class promise_type;

    Routine(Routine&& other) noexcept : m_Coroutine(std::exchange(other.m_Coroutine, nullptr)) {}
    Routine& operator=(Routine other) noexcept
    {
        std::swap(m_Coroutine, other.m_Coroutine);
        return *this;
    }
    ~Routine();

    /// Runs up to the first wait. Returns whether the routine has ended, and throws what it throws.
    bool Begin();
    /// Runs on if the wait is at `point` and over. Returns and throws like `Begin`.
    bool Advance(WaitPoint point);

private:
    explicit Routine(std::coroutine_handle<promise_type> coroutine) : m_Coroutine(coroutine) {}

    std::coroutine_handle<promise_type> m_Coroutine;
};

class Routine::promise_type
{
    /// Suspends until `IsOver` says so, then gives what `Finish` gives.
    template <class Finish>
    struct Polled
    {
        bool await_ready() const noexcept { return IsReady; }
        void await_suspend(std::coroutine_handle<>) const noexcept {}
        decltype(auto) await_resume() { return Result(); }

        bool IsReady;
        Finish Result;
    };

public:
    template <class... Args>
    promise_type(Args&... args) : m_Owner(args...)
    {}

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() const noexcept { return {}; }
    std::suspend_always final_suspend() const noexcept { return {}; }
    void return_void() const noexcept {}
    void unhandled_exception() { m_Error = std::current_exception(); }

    Polled<std::function<void()>> await_transform(Wait wait);
    Polled<std::function<void()>> await_transform(Routine inner);
    template <class T>
    Polled<std::function<T()>> await_transform(Task<T> task)
    {
        m_IsOver = [task](WaitPoint point) { return point == WaitPoint::Update && task.IsCompleted(); };
        return {task.IsCompleted(), [task] { return task.Result(); }};
    }

private:
    friend class Routine;

    detail::CoroutineOwner m_Owner;
    std::function<bool(WaitPoint)> m_IsOver;
    std::exception_ptr m_Error;
};

/// A routine that a component has started.
class RunningRoutine : public Object
{
public:
    RunningRoutine(Routine routine, std::string name) : m_Routine(std::move(routine)), m_Name(std::move(name)) {}

    const std::string& Name() const { return m_Name; }
    /// Whether it ended by throwing, which was logged.
    bool HasFailed() const { return m_HasFailed; }
    /// From now on every `Ref` to this tests false. A routine may stop itself: it runs on to its next wait.
    void Stop() { MarkDestroyed(); }

    void Begin();
    void Advance(WaitPoint point);

private:
    Routine m_Routine;
    std::string m_Name;
    bool m_HasFailed = false;
};

} // namespace engine
