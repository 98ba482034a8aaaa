/*
 * Drives routines by polling. When a routine awaits something, its promise stores a test for
 * whether that wait is over, and `Advance` resumes the coroutine once the test passes.
 * `RunningRoutine` adds the guard that contains exceptions and marks the routine destroyed when it
 * ends.
 */
#include "engine/tasks/Routine.h"

#include "base/log/Log.h"

namespace engine {

Routine::~Routine()
{
    if (m_Coroutine) {
        m_Coroutine.destroy();
    }
}

bool Routine::Begin()
{
    m_Coroutine.resume();
    if (m_Coroutine.promise().m_Error) {
        std::rethrow_exception(m_Coroutine.promise().m_Error);
    }
    return m_Coroutine.done();
}

bool Routine::Advance(WaitPoint point)
{
    // Needs an earlier `Begin` that returned false: before the first wait there is no test to
    // call, and an ended coroutine must not be resumed.
    return m_Coroutine.promise().m_IsOver(point) && Begin();
}

auto Routine::promise_type::await_transform(Wait wait) -> Polled<std::function<void()>>
{
    // The test and the result must use the same `Wait`, hence the shared pointer.
    const auto shared = std::make_shared<Wait>(std::move(wait));
    m_IsOver = [shared](WaitPoint point) { return point == shared->Point() && shared->Poll(); };
    return {shared->await_ready(), [shared] { shared->await_resume(); }};
}

auto Routine::promise_type::await_transform(Routine inner) -> Polled<std::function<void()>>
{
    // A `Routine` can only be moved, while `std::function` needs a copyable callable.
    const auto shared = std::make_shared<Routine>(std::move(inner));
    m_IsOver = [shared](WaitPoint point) { return shared->Advance(point); };
    // The inner routine starts here; if it ends without waiting, the outer one goes on without
    // suspending.
    return {shared->Begin(), [] {}};
}

void RunningRoutine::Begin()
{
    // Stays true if the call throws, so a failed routine is stopped as well.
    bool ended = true;
    m_HasFailed = !Guarded([&] { ended = m_Routine.Begin(); });
    if (ended) {
        Stop();
    }
}

void RunningRoutine::Advance(WaitPoint point)
{
    bool ended = true;
    m_HasFailed = !Guarded([&] { ended = IsDestroyed() || m_Routine.Advance(point); });
    if (ended) {
        Stop();
    }
}

} // namespace engine
