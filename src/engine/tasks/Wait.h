#pragma once

#include "engine/tasks/Cancellation.h"
#include "engine/tasks/Task.h"

#include <functional>

// What a task or a routine can wait for on the frame loop. Waiters continue in the order in which they began to wait.
// A wait whose token is cancelled throws `Cancelled` at its next turn, which ends the task quietly.

namespace engine {

enum class WaitPoint
{
    Update,
    EndOfFrame,
};

/// A condition that the frame loop tests once a frame. Made by the functions below.
class [[nodiscard]] Wait
{
public:
    Wait(WaitPoint point, std::function<bool()> isOver, CancellationToken token, bool mayEndAtOnce = false);
    /// Over in the first frame after `frame` in which `clock` reads `end` or later.
    Wait(double (*clock)(), double end, int frame, CancellationToken token);

    WaitPoint Point() const { return m_Point; }
    /// Whether the waiter should continue, be it with an exception.
    bool Poll();

    bool await_ready() { return m_Token.IsCancelled() || (m_MayEndAtOnce && Poll()); }
    template <class Promise>
    void await_suspend(std::coroutine_handle<Promise> waiter)
    {
        Enqueue(waiter.promise());
    }
    void await_resume() const;

private:
    void Enqueue(const detail::PromiseBase& waiter);

    WaitPoint m_Point;
    std::function<bool()> m_IsOver;
    CancellationToken m_Token;
    std::exception_ptr m_Error;
    bool m_MayEndAtOnce;
    /// A delay's clock, or none for a condition.
    double (*m_Clock)() = nullptr;
    double m_End = 0;
    int m_Frame = 0;
};

Wait NextFrame(CancellationToken token = {});
Wait DelayFrames(int frames, CancellationToken token = {});
/// After this frame's drawing, before its destruction.
Wait EndOfFrame(CancellationToken token = {});

/// Scaled time. Every delay lasts until the next frame at least.
Wait Delay(double seconds, CancellationToken token = {});
Wait DelayUnscaled(double seconds, CancellationToken token = {});
Wait DelayRealTime(double seconds, CancellationToken token = {});

/// Does not wait at all when the condition holds already. What the condition throws reaches the waiter.
Wait WaitUntil(std::function<bool()> condition, CancellationToken token = {});
Wait WaitWhile(std::function<bool()> condition, CancellationToken token = {});

/// A wait as a task, for `WhenAny` and `WhenAll`.
Task<> AsTask(Wait wait);

namespace detail {

void ResumeWaits(WaitPoint point);
void DropWaits();

} // namespace detail
} // namespace engine
