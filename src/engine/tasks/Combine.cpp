/*
 * Turns the ends of tasks that are already under way into new tasks. The helpers hang
 * continuations on the given tasks and settle a completion source, whose first outcome decides.
 * The given tasks are not stopped.
 */
#include "engine/tasks/Combine.h"

#include "engine/tasks/CompletionSource.h"
#include "engine/tasks/Wait.h"

namespace engine {
namespace {

/// Ends with `task`, however that ends, and leaves its exception unseen.
Task<> EndOf(const Task<>& task)
{
    const CompletionSource<> ended;
    // `OnCompleted` does not touch the outcome, so a failure still counts as unseen until someone
    // calls `Result`.
    task.OnCompleted([ended] { ended.TrySetResult(); });
    return ended.GetTask();
}

} // namespace

Task<> WhenAll(std::vector<Task<>> tasks)
{
    for (const Task<>& task : tasks) {
        // Waiting in turn costs no extra time, since the tasks run side by side.
        co_await EndOf(task);
    }
    for (const Task<>& task : tasks) {
        // Throws in list order, not in order of time: if task 2 failed before task 0, task 0's
        // exception is the one thrown.
        task.Result();
    }
}

Task<std::size_t> WhenAny(std::vector<Task<>> tasks)
{
    if (tasks.empty()) {
        throw std::invalid_argument("WhenAny needs at least one task");
    }
    const CompletionSource<std::size_t> first;
    for (std::size_t i = 0; i < tasks.size(); ++i) {
        // A finished task calls back at once, so if tasks 1 and 2 are already over, the winner is
        // 1.
        tasks[i].OnCompleted([first, i] { first.TrySetResult(i); });
    }
    const std::size_t winner = co_await first.GetTask();
    tasks[winner].Result();
    co_return winner;
}

Task<> UntilCancelled(Task<> task, CancellationToken token)
{
    const CompletionSource<> ended;
    // Registered before the task's continuation, so cancellation wins if both have already
    // happened.
    const CallbackId entry = token.Register([ended] { ended.TrySetCancelled(); });
    task.OnCompleted([ended] { ended.TrySetResult(); });
    co_await ended.GetTask();
    // Reached only if the task ended first; otherwise the await above throws `Cancelled`.
    token.Unregister(entry);
    task.Result();
}

Task<bool> EndsWithin(Task<> task, double seconds)
{
    const CancellationSource timer;
    task.OnCompleted([timer] { timer.Cancel(); });
    // `task` has index 0 and the delay index 1. If `task` wins by failing, `WhenAny` throws its
    // exception.
    co_return co_await WhenAny({task, AsTask(DelayRealTime(seconds, timer.Token()))}) == 0;
}

Task<bool> WasCancelled(Task<> task)
{
    try {
        co_await task;
        co_return false;
    } catch (const Cancelled&) {
        // Other exceptions pass through to the caller.
        co_return true;
    }
}

} // namespace engine
