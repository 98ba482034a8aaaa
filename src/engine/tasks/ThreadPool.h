#pragma once

#include "engine/tasks/Task.h"

#include <cstddef>
#include <functional>
#include <stop_token>

namespace engine {

namespace detail {

Task<> RunJob(std::function<void(std::stop_token)> job);
/// Drops the jobs that have not begun, asks the running ones to stop and joins the threads.
void StopThreadPool();

template <class Job>
decltype(auto) CallJob(Job& job, std::stop_token stop)
{
    if constexpr (std::is_invocable_v<Job&, std::stop_token>) {
        return job(std::move(stop));
    } else {
        return job();
    }
}

} // namespace detail

/// How many threads the pool holds. It starts one whenever all are busy and keeps it, up to its limit, so the figure is
/// the most jobs that have yet run at once, which depends on the machine's speed as much as on the work.
std::size_t ThreadPoolSize();

/// Runs `job` on another thread. The task ends on the main thread, in a later update, with its result or exception.
/// A job that may block for long takes a `std::stop_token`, by which the pool ends it at shutdown.
template <class Job, class Result = decltype(detail::CallJob(std::declval<Job&>(), {}))>
Task<Result> RunOnThreadPool(Job job)
{
    // The job and its result stay in this coroutine, which outlives the pool's threads.
    if constexpr (std::is_void_v<Result>) {
        co_await detail::RunJob([&](std::stop_token stop) { detail::CallJob(job, stop); });
    } else {
        std::optional<Result> result;
        co_await detail::RunJob([&](std::stop_token stop) { result.emplace(detail::CallJob(job, stop)); });
        co_return std::move(*result);
    }
}

} // namespace engine
