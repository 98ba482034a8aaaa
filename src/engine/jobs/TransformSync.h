#pragma once

#include <atomic>

namespace engine {

namespace detail {

/// How many scheduled jobs that read or write nodes have not yet run to their end.
inline std::atomic<int> g_TransformJobsInFlight{0};

/// Waits, helping, until no job that works on nodes is left; does nothing inside a job.
void CompleteTransformJobs();

} // namespace detail

/// Called by the node before the calling thread reads or changes a pose or a hierarchy: the jobs that work on nodes
/// run while the main thread goes on, and the first look at any node waits for them to end. One load when none runs.
inline void SyncTransformJobs()
{
    if (detail::g_TransformJobsInFlight.load(std::memory_order_acquire) != 0) [[unlikely]] {
        detail::CompleteTransformJobs();
    }
}

} // namespace engine
