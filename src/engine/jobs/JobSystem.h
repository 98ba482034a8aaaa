#pragma once

#include "base/object/Ref.h"
#include "engine/Fwd.h"

#include <cstdint>
#include <span>

namespace engine {

namespace detail {
struct JobState;
class JobSystem;
void StopJobWorkers();
} // namespace detail

/// One scheduled job. Completing it waits, helping with the queued work, until it and the jobs that it depends on
/// have run; then what they wrote can be read. An empty handle is complete. Main thread.
class JobHandle
{
public:
    JobHandle() = default;

    void Complete();
    bool IsCompleted() const;

    /// Starts the workers on the jobs scheduled since the last call. Scheduling alone leaves them asleep, so that a
    /// chain of jobs is scheduled without the workers queueing for the scheduler; completing a handle, or a look at
    /// a node while a transform job is pending, starts them too.
    static void ScheduleBatchedJobs();

private:
    friend class detail::JobSystem;

    JobHandle(detail::JobState* state, std::uint64_t generation) : m_State(state), m_Generation(generation) {}

    detail::JobState* m_State = nullptr;
    std::uint64_t m_Generation = 0;
};

/// Handles `count` consecutive indexes from `first`; `context` is what the scheduler was given.
using BatchFunction = void (*)(void* context, int first, int count);
/// Handles the transform at `index`, which is still alive.
using TransformFunction = void (*)(void* context, int index, Node& transform);

/// The engine's job system: a fixed set of worker threads that run batches of parallel work, each job after the one
/// that it depends on. The jobs are scheduled and completed on the main thread; what they read and write, the
/// context and the transform list, must stay as it is until their handle is completed.
class Jobs
{
public:
    /// Runs `execute` over the indexes 0 to `length` - 1 in batches of `batchSize`, once `dependsOn` has run.
    static JobHandle ScheduleParallelFor(BatchFunction execute, void* context, int length, int batchSize,
                                         JobHandle dependsOn = {});
    /// Runs `execute` for each transform of the list that is still alive, passing over the destroyed ones. Until it
    /// has run, the main thread's first look at the pose or the hierarchy of any node waits for it.
    static JobHandle ScheduleTransforms(TransformFunction execute, void* context, std::span<const Ref<Node>> transforms,
                                        JobHandle dependsOn = {});

    static int WorkerCount();
    /// Whether the calling thread is running a job now.
    static bool InJob();
};

} // namespace engine
