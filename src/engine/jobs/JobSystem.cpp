#include "engine/jobs/JobSystem.h"

#include "base/object/Immortal.h"
#include "engine/jobs/TransformSync.h"
#include "engine/scene/Node.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

namespace detail {

/// A job from its scheduling to its end. The states are kept for later jobs; a handle knows its job by the
/// generation, which grows each time the state is taken again.
struct JobState
{
    BatchFunction Execute = nullptr;
    TransformFunction ExecuteTransform = nullptr;
    void* Context = nullptr;
    std::span<const Ref<Node>> Transforms;
    int Length = 0;
    int BatchSize = 1;
    int BatchCount = 0;
    JobState* Dependency = nullptr;
    std::uint64_t DependencyGeneration = 0;

    /// The batches that a thread has claimed, and those not yet run to their end.
    std::atomic<int> NextBatch{0};
    std::atomic<int> Unfinished{0};

    // Under the system's lock.
    std::uint64_t Generation = 0;
    bool Done = true;
    /// The threads that may still claim a batch of it: it is taken again only once none is left.
    int Runners = 0;
};

} // namespace detail

namespace {

constexpr int kTransformBatch = 16;
/// How many claims each thread makes of one job's batches, about.
constexpr int kClaimsPerThread = 8;

thread_local bool t_InJob = false;

} // namespace

namespace detail {

class JobSystem
{
public:
    JobHandle Schedule(JobState& job, JobHandle dependsOn);
    void Complete(const JobState* state, std::uint64_t generation);
    bool IsDone(const JobState* state, std::uint64_t generation);
    void CompleteTransformJobs();
    void Kick();
    void Stop();
    int WorkerCount();

    JobState& Take();

private:
    bool IsDoneLocked(const JobState* state, std::uint64_t generation) const
    {
        return state == nullptr || state->Generation != generation || state->Done;
    }
    JobState* FindReady();
    /// Runs batches of the job until none is left to claim; the lock is held on entry and on return.
    void RunBatches(JobState& job, std::unique_lock<std::mutex>& lock);
    static void RunBatch(const JobState& job, int batch);
    void Finish(JobState& job);
    void StartWorkers();
    /// Wakes one worker; a worker that finds more to do wakes the next, so that they do not all queue for the lock.
    void WakeOne()
    {
        ++m_Changes;
        m_Changed.notify_one();
    }
    void Work(const std::stop_token& stop);
    /// Helps with one ready job, or waits for a change: for a thread that waits for something to complete.
    void HelpOrWait(std::unique_lock<std::mutex>& lock);

    std::mutex m_Mutex;
    /// Where the workers sleep until there is work.
    std::condition_variable_any m_Changed;
    /// Where the threads that complete a handle wait for a job to end.
    std::condition_variable m_Ended;
    /// Counts the notifications of `m_Changed`.
    std::uint64_t m_Changes = 0;
    /// A ready job was scheduled since the workers were last kicked.
    bool m_Kick = false;
    std::deque<JobState> m_States;
    std::vector<JobState*> m_Free;
    /// The jobs with batches left to claim, in the order of scheduling.
    std::vector<JobState*> m_Queue;
    std::vector<std::jthread> m_Workers;
};

} // namespace detail

namespace {

using detail::JobState;
using detail::JobSystem;

JobSystem& System()
{
    return Immortal<JobSystem>();
}

} // namespace

namespace detail {

JobState& JobSystem::Take()
{
    const std::scoped_lock lock(m_Mutex);
    JobState* state = nullptr;
    if (m_Free.empty()) {
        state = &m_States.emplace_back();
    } else {
        state = m_Free.back();
        m_Free.pop_back();
    }
    ++state->Generation;
    return *state;
}

JobHandle JobSystem::Schedule(JobState& job, JobHandle dependsOn)
{
    job.BatchCount = job.Length <= 0 ? 0 : (job.Length + job.BatchSize - 1) / job.BatchSize;
    job.NextBatch.store(0, std::memory_order_relaxed);
    job.Unfinished.store(job.BatchCount, std::memory_order_relaxed);
    const std::scoped_lock lock(m_Mutex);
    const bool dependencyDone = IsDoneLocked(dependsOn.m_State, dependsOn.m_Generation);
    job.Dependency = dependencyDone ? nullptr : dependsOn.m_State;
    job.DependencyGeneration = dependsOn.m_Generation;
    job.Runners = 0;
    const std::uint64_t generation = job.Generation;
    if (job.ExecuteTransform) {
        detail::g_TransformJobsInFlight.fetch_add(1, std::memory_order_relaxed);
    }
    if (job.BatchCount == 0 && dependencyDone) {
        Finish(job);
    } else {
        job.Done = false;
        m_Queue.push_back(&job);
        if (m_Workers.empty()) {
            StartWorkers();
        }
        // The workers start on it when the scheduler kicks them, or when someone waits for a job.
        m_Kick = m_Kick || dependencyDone;
    }
    return {&job, generation};
}

JobState* JobSystem::FindReady()
{
    for (auto it = m_Queue.begin(); it != m_Queue.end();) {
        JobState* job = *it;
        if (job->NextBatch.load(std::memory_order_relaxed) >= job->BatchCount) {
            // Every batch is claimed; an empty job ends once what it waits for has.
            if (job->BatchCount == 0 && IsDoneLocked(job->Dependency, job->DependencyGeneration)) {
                it = m_Queue.erase(it);
                Finish(*job);
                continue;
            }
            if (job->BatchCount > 0) {
                it = m_Queue.erase(it);
                continue;
            }
        } else if (IsDoneLocked(job->Dependency, job->DependencyGeneration)) {
            return job;
        }
        ++it;
    }
    return nullptr;
}

void JobSystem::RunBatches(JobState& job, std::unique_lock<std::mutex>& lock)
{
    ++job.Runners;
    // Batches are claimed several at a time, so that the threads meet on the counters now and then rather than at
    // every batch, and each writes a stretch of its own; every batch is still handed over as one.
    const int claim = std::max(1, job.BatchCount / (kClaimsPerThread * (static_cast<int>(m_Workers.size()) + 1)));
    if (job.NextBatch.load(std::memory_order_relaxed) + claim < job.BatchCount) {
        WakeOne();
    }
    lock.unlock();
    const bool wasInJob = std::exchange(t_InJob, true);
    for (;;) {
        const int firstBatch = job.NextBatch.fetch_add(claim, std::memory_order_relaxed);
        if (firstBatch >= job.BatchCount) {
            break;
        }
        const int lastBatch = std::min(firstBatch + claim, job.BatchCount);
        for (int batch = firstBatch; batch < lastBatch; ++batch) {
            RunBatch(job, batch);
        }
        if (job.Unfinished.fetch_sub(lastBatch - firstBatch, std::memory_order_acq_rel) == lastBatch - firstBatch) {
            lock.lock();
            Finish(job);
            lock.unlock();
        }
    }
    t_InJob = wasInJob;
    lock.lock();
    if (--job.Runners == 0 && job.Done) {
        m_Free.push_back(&job);
    }
}

void JobSystem::RunBatch(const JobState& job, int batch)
{
    const int first = batch * job.BatchSize;
    const int count = std::min(job.BatchSize, job.Length - first);
    if (!job.ExecuteTransform) {
        job.Execute(job.Context, first, count);
        return;
    }
    for (int index = first; index < first + count; ++index) {
        if (Node* const transform = job.Transforms[static_cast<std::size_t>(index)].Get()) {
            job.ExecuteTransform(job.Context, index, *transform);
        }
    }
}

void JobSystem::Finish(JobState& job)
{
    job.Done = true;
    std::erase(m_Queue, &job);
    if (job.ExecuteTransform) {
        detail::g_TransformJobsInFlight.fetch_sub(1, std::memory_order_release);
    }
    if (job.Runners == 0) {
        m_Free.push_back(&job);
    }
    m_Ended.notify_all();
    // A job that waited for this one can run now.
    if (std::ranges::any_of(m_Queue, [&job](const JobState* waiting) { return waiting->Dependency == &job; })) {
        WakeOne();
    }
}

void JobSystem::HelpOrWait(std::unique_lock<std::mutex>& lock)
{
    if (JobState* const job = FindReady()) {
        RunBatches(*job, lock);
    } else {
        m_Ended.wait(lock);
    }
}

void JobSystem::Kick()
{
    const std::scoped_lock lock(m_Mutex);
    if (std::exchange(m_Kick, false)) {
        WakeOne();
    }
}

void JobSystem::Complete(const JobState* state, std::uint64_t generation)
{
    std::unique_lock lock(m_Mutex);
    if (std::exchange(m_Kick, false)) {
        WakeOne();
    }
    while (!IsDoneLocked(state, generation)) {
        HelpOrWait(lock);
    }
}

bool JobSystem::IsDone(const JobState* state, std::uint64_t generation)
{
    const std::scoped_lock lock(m_Mutex);
    return IsDoneLocked(state, generation);
}

void JobSystem::CompleteTransformJobs()
{
    if (t_InJob) {
        return;
    }
    std::unique_lock lock(m_Mutex);
    if (std::exchange(m_Kick, false)) {
        WakeOne();
    }
    while (detail::g_TransformJobsInFlight.load(std::memory_order_acquire) != 0) {
        HelpOrWait(lock);
    }
}

void JobSystem::StartWorkers()
{
    const int count = std::clamp(static_cast<int>(std::thread::hardware_concurrency()) - 1, 1, 7);
    for (int i = 0; i < count; ++i) {
        m_Workers.emplace_back([this](std::stop_token stop) { Work(stop); });
    }
}

int JobSystem::WorkerCount()
{
    const std::scoped_lock lock(m_Mutex);
    return static_cast<int>(m_Workers.size());
}

void JobSystem::Work(const std::stop_token& stop)
{
    std::unique_lock lock(m_Mutex);
    while (!stop.stop_requested()) {
        if (JobState* const job = FindReady()) {
            RunBatches(*job, lock);
            continue;
        }
        // Nothing is ready: sleep until a job is scheduled or ends.
        const std::uint64_t seen = m_Changes;
        m_Changed.wait(lock, stop, [&] { return m_Changes != seen; });
    }
}

void JobSystem::Stop()
{
    std::unique_lock lock(m_Mutex);
    while (!m_Queue.empty()) {
        HelpOrWait(lock);
    }
    std::vector<std::jthread> workers = std::exchange(m_Workers, {});
    for (std::jthread& worker : workers) {
        worker.request_stop();
    }
    lock.unlock();
    m_Changed.notify_all();
}

} // namespace detail

void JobHandle::Complete()
{
    if (m_State) {
        System().Complete(m_State, m_Generation);
        m_State = nullptr;
    }
}

void JobHandle::ScheduleBatchedJobs()
{
    System().Kick();
}

bool JobHandle::IsCompleted() const
{
    return System().IsDone(m_State, m_Generation);
}

JobHandle Jobs::ScheduleParallelFor(BatchFunction execute, void* context, int length, int batchSize,
                                    JobHandle dependsOn)
{
    JobState& job = System().Take();
    job.Execute = execute;
    job.ExecuteTransform = nullptr;
    job.Context = context;
    job.Transforms = {};
    job.Length = length;
    job.BatchSize = std::max(1, batchSize);
    return System().Schedule(job, dependsOn);
}

JobHandle Jobs::ScheduleTransforms(TransformFunction execute, void* context, std::span<const Ref<Node>> transforms,
                                   JobHandle dependsOn)
{
    JobState& job = System().Take();
    job.Execute = nullptr;
    job.ExecuteTransform = execute;
    job.Context = context;
    job.Transforms = transforms;
    job.Length = static_cast<int>(transforms.size());
    job.BatchSize = kTransformBatch;
    return System().Schedule(job, dependsOn);
}

int Jobs::WorkerCount()
{
    return System().WorkerCount();
}

bool Jobs::InJob()
{
    return t_InJob;
}

void detail::CompleteTransformJobs()
{
    System().CompleteTransformJobs();
}

void detail::StopJobWorkers()
{
    System().Stop();
}

} // namespace engine
