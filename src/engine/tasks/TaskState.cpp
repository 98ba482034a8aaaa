/*
 * Keeps the outcomes of tasks and a list of the coroutines that have not ended. A promise joins
 * the list when it is built and leaves it when it is destroyed. At a normal end the coroutine is
 * freed first, and then `Finish` runs the continuations, which resume the waiters. Waiters are
 * reached through their `TaskState`, not through a raw handle, so waking one that is already gone
 * does nothing.
 */
#include "engine/tasks/TaskState.h"

#include "base/log/Log.h"

#include <mutex>

namespace engine::detail {
namespace {

// Every coroutine that has not ended, as a linked list. A task may start on any thread, hence the lock.
std::mutex g_UnfinishedMutex;
PromiseBase* g_Unfinished = nullptr;
std::size_t g_UnfinishedCount = 0;

} // namespace

TaskState::~TaskState()
{
    if (m_Error && !m_ErrorSeen) {
        LogException(m_Error);
    }
}

void TaskState::Finish()
{
    // Set before the loop, so that a continuation added by another one runs at once instead of
    // landing in the list that was just taken.
    m_Done = true;
    for (const std::function<void()>& continuation : std::exchange(m_Continuations, {})) {
        Guarded(continuation);
    }
}

void TaskState::Then(std::function<void()> continuation)
{
    if (m_Done) {
        Guarded(continuation);
    } else {
        m_Continuations.push_back(std::move(continuation));
    }
}

void TaskState::RethrowError()
{
    if (!m_Done) {
        throw std::logic_error("the task has not ended");
    }
    if (m_Error) {
        // Keeps the destructor from logging an exception that someone has received.
        m_ErrorSeen = true;
        std::rethrow_exception(m_Error);
    }
}

void TaskState::Resume() const
{
    if (Coroutine) {
        Coroutine.resume();
    }
}

PromiseBase::PromiseBase(TaskState* state, CoroutineOwner owner) : State(state), m_Owner(std::move(owner))
{
    const std::scoped_lock lock(g_UnfinishedMutex);
    // New promises go to the front: after A and then B start, the head is B, and A is its next.
    m_Next = std::exchange(g_Unfinished, this);
    if (m_Next) {
        m_Next->m_Previous = this;
    }
    ++g_UnfinishedCount;
}

PromiseBase::~PromiseBase()
{
    // The state can outlive the coroutine; from here on `Resume` finds no handle and returns.
    State->Coroutine = nullptr;
    const std::scoped_lock lock(g_UnfinishedMutex);
    (m_Previous ? m_Previous->m_Next : g_Unfinished) = m_Next;
    if (m_Next) {
        m_Next->m_Previous = m_Previous;
    }
    --g_UnfinishedCount;
}

void PromiseBase::unhandled_exception()
{
    State->SetError(std::current_exception());
}

void PromiseBase::FinalAwaiter::await_suspend(std::coroutine_handle<> coroutine) noexcept
{
    // The parameters and this awaiter go with the coroutine, before anyone hears that it ended.
    const std::shared_ptr<TaskState> state = Promise.State;
    coroutine.destroy();
    state->Finish();
}

PromiseOf<void>::PromiseOf(CoroutineOwner owner) : PromiseBase(new TaskStateOf<void>, std::move(owner)) {}

void ResumeAfter(TaskState& awaited, const PromiseBase& waiter)
{
    // Holds the waiter's state rather than its handle, which would dangle if the waiter were
    // destroyed first.
    awaited.Then([state = waiter.State] { state->Resume(); });
}

void DestroyUnfinishedTasks()
{
    // Gives up the lock before the coroutine is destroyed, because the promise's destructor takes
    // the same non-recursive mutex.
    const auto newest = [] {
        const std::scoped_lock lock(g_UnfinishedMutex);
        return g_Unfinished;
    };
    // Reads the head anew each time, since destroying one coroutine may release others. `Finish`
    // is not called for these tasks, so their continuations do not run.
    while (const PromiseBase* promise = newest()) {
        std::coroutine_handle<>(promise->State->Coroutine).destroy();
    }
}

std::size_t UnfinishedTaskCount()
{
    const std::scoped_lock lock(g_UnfinishedMutex);
    return g_UnfinishedCount;
}

} // namespace engine::detail
