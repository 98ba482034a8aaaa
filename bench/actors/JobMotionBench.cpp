#include "actors/motion/JobMotion.h"
#include "engine/loop/FrameLoop.h"
#include "engine/scene/Node.h"
#include "net/time/GameTime.h"
#include "support/Ratio.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <barrier>
#include <chrono>
#include <ctime>
#include <thread>
#include <vector>

namespace Q7::ScriptCore {
namespace {

constexpr int kTargets = 20000;

/// A slow rise and turn, long enough that no target ends while it is timed.
Ptr<AnimationClipCurves> SlowTurn()
{
    const Ptr<AnimationClipCurves> curves = New<AnimationClipCurves>();
    curves->Length = 1000;
    curves->Curves[CurveProperty::LocalPosY] = base::Curve::EaseInOut(0, 0, 1000, 10);
    curves->Curves[CurveProperty::LocalEulerY] = base::Curve::Linear(0, 0, 1000, 360);
    curves->Curves[CurveProperty::LocalEulerX] = base::Curve::Linear(0, 0, 1000, 30);
    return curves;
}

/// Whether every target has moved, and all alike, as targets started together on one curve do. A target that an update
/// left out would make its side cheaper.
bool AllMovedAlike(const std::vector<Ref<engine::Node>>& nodes)
{
    const Quaternion turn = nodes.front()->LocalRotation();
    const float rise = nodes.front()->LocalPosition().y;
    if (Quaternion::Angle(turn, Quaternion::Identity) < 0.01f) {
        return false;
    }
    return std::ranges::all_of(nodes, [&](const Ref<engine::Node>& node) {
        return Quaternion::Angle(node->LocalRotation(), turn) < 0.001f && node->LocalPosition().y == rise;
    });
}

std::vector<Ref<engine::Node>> MakeTargets()
{
    // Under one parent, as the city's things stand, which also lets them go in one piece.
    const Ref<engine::Node> parent = engine::Node::Create("Targets");
    std::vector<Ref<engine::Node>> nodes;
    for (int i = 0; i < kTargets; ++i) {
        nodes.push_back(engine::Node::Create("Target", parent));
        nodes.back()->SetLocalPosition({static_cast<float>(i % 100), 0, static_cast<float>(i / 100)});
    }
    return nodes;
}

/// Every target in one curve set of the job motion, started long ago, so that every target moves from the first
/// update on.
class WithJobs
{
public:
    WithJobs() : m_Nodes(MakeTargets()), m_Curves(SlowTurn())
    {
        JobMotion::I().SetActive(true);
        std::vector<MotionTarget> targets;
        for (const Ref<engine::Node>& node : m_Nodes) {
            targets.push_back(JobMotionUtil::MotionTarget(node, -1000, {}));
        }
        JobMotion::I().PlayCurve(targets, m_Curves);
    }

    ~WithJobs()
    {
        JobMotion::I().Clear();
        engine::FrameLoop::Shutdown();
    }

    WithJobs(const WithJobs&) = delete;
    WithJobs& operator=(const WithJobs&) = delete;

    /// One update, which completes the jobs of the last update and schedules the next.
    void Update()
    {
        QEL::GameTime::I().Update(1.0f / 60);
        JobMotion::I().Update(1.0f / 60);
    }

    engine::JobHandle Jobs() { return JobMotion::I().Curves().Handle(m_Curves); }

    /// Once the last update's jobs, which put their frames on the targets, are done.
    void Check(benchmark::State& state) const
    {
        if (!AllMovedAlike(m_Nodes)) {
            state.SkipWithError("the job motion did not move every target");
        }
    }

private:
    std::vector<Ref<engine::Node>> m_Nodes;
    Ptr<AnimationClipCurves> m_Curves;
};

/// The same work for the same targets, done by the calling thread alone.
class OnOneThread
{
public:
    OnOneThread()
        : m_Nodes(MakeTargets()), m_Curves(SlowTurn()), m_Baked(JobMotionUtil::BlobCurveNativeArray(*m_Curves))
    {
        for (const Ref<engine::Node>& node : m_Nodes) {
            m_Data.push_back(JobMotionUtil::MotionTarget(node, -1000, {}).Data);
            m_Data.back().StartTime = QEL::GameTime::I().Time();
        }
        m_Frames.resize(m_Nodes.size());
        m_Job = {m_Baked, m_Data.data(), 0, 1000 * 1000, m_Frames.data()};
        m_Apply = {m_Frames.data()};
    }

    ~OnOneThread() { engine::FrameLoop::Shutdown(); }

    OnOneThread(const OnOneThread&) = delete;
    OnOneThread& operator=(const OnOneThread&) = delete;

    void Update()
    {
        NextFrame();
        Curve(0, kTargets);
        Apply(0, kTargets);
    }

    /// The parts of an update, for threads that share them.
    void NextFrame()
    {
        QEL::GameTime::I().Update(1.0f / 60);
        m_Job.CurrentTime = QEL::GameTime::I().Time();
    }
    void Curve(int first, int count) { CurveMotionJob::ExecuteBatch(&m_Job, first, count); }
    void Apply(int first, int count)
    {
        for (int i = first; i < first + count; ++i) {
            FrameApplyJob::Execute(&m_Apply, i, *m_Nodes[static_cast<std::size_t>(i)]);
        }
    }

    void Check(benchmark::State& state) const
    {
        if (!AllMovedAlike(m_Nodes)) {
            state.SkipWithError("the work did not move every target");
        }
    }

private:
    std::vector<Ref<engine::Node>> m_Nodes;
    Ptr<AnimationClipCurves> m_Curves;
    std::vector<BlobCurve> m_Baked;
    std::vector<MotionData> m_Data;
    std::vector<MotionFrame> m_Frames;
    CurveMotionJob m_Job{};
    FrameApplyJob m_Apply{};
};

/// The rest of a frame, in which the workers settle; the caller keeps it outside the timing.
void RestOfTheFrame()
{
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

/// The main thread's share of a frame of job motion: one update. The jobs run on the workers between two updates, as
/// they do while the rest of a frame goes on, so the wait for them lies outside the timing.
void UpdateOnTheMainThreadWithJobs(benchmark::State& state)
{
    WithJobs motion;
    const auto waitForTheJobs = [&] {
        const engine::JobHandle jobs = motion.Jobs();
        while (!jobs.IsCompleted()) {
            std::this_thread::yield();
        }
        RestOfTheFrame();
    };
    // The first update takes the 20,000 targets in, a cost of once that is no frame's share; timed, it would be all
    // that a slow run counts, since a run that passes its minimum time in one update stops at one.
    motion.Update();
    waitForTheJobs();
    for (auto _ : state) {
        motion.Update();
        state.PauseTiming();
        waitForTheJobs();
        state.ResumeTiming();
    }
    motion.Check(state);
}

/// The same work for the same targets, done by the main thread alone.
void UpdateOnTheMainThread(benchmark::State& state)
{
    OnOneThread work;
    for (auto _ : state) {
        work.Update();
    }
    work.Check(state);
}

/// Not a ratio: the whole cost of the job motion's frame, for `--benchmark_filter=job_motion_cost`. Its "CPU" column
/// is the processor time of every thread, its "Time" the clock's, from the update to the end of the jobs that it
/// scheduled, which the main thread completes, helping; then the rest of a frame passes outside the timing.
void WholeUpdateWithJobs(benchmark::State& state)
{
    WithJobs motion;
    for (auto _ : state) {
        motion.Update();
        motion.Jobs().Complete();
        state.PauseTiming();
        RestOfTheFrame();
        state.ResumeTiming();
    }
    motion.Check(state);
}

/// The same work on the main thread alone, each frame followed by the same pause.
void WholeUpdateOnOneThread(benchmark::State& state)
{
    OnOneThread work;
    for (auto _ : state) {
        work.Update();
        state.PauseTiming();
        RestOfTheFrame();
        state.ResumeTiming();
    }
    work.Check(state);
}

/// How eight plain threads share the targets of a frame.
enum class Sharing
{
    /// Each thread the same eighth of them in every frame, for the curves and the apply alike.
    SameEighth,
    /// The threads take stretches as they come, as many as the job system claims at a time on eight threads, so
    /// that a target goes to any thread from one frame to the next and from the curves to the apply.
    AsTheyCome,
};

double ThreadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

/// Not a ratio: the same work as on one thread, on eight plain threads without the job system, for
/// `--benchmark_filter=job_motion_cost`, so that the work's own cost on eight threads can be told from the job
/// system's. Its counters are the processor time of a frame, every thread's, inside the curve work and inside the
/// apply; "CPU" holds the threads' meetings around them too.
void WholeUpdateOnPlainThreads(benchmark::State& state, Sharing sharing)
{
    constexpr int kThreads = 8;
    // The job system's claims on eight threads: 1/64 of the batches, of 3 targets for the curves, of 16 to apply.
    constexpr int kCurveClaim = (kTargets / 3) / 64 * 3;
    constexpr int kApplyClaim = (kTargets / 16) / 64 * 16;
    constexpr int kEighth = kTargets / kThreads;
    OnOneThread work;
    std::barrier meet(kThreads);
    std::atomic<bool> stop{false};
    alignas(64) std::atomic<int> nextCurve{0};
    alignas(64) std::atomic<int> nextApply{0};
    struct alignas(64) Spent
    {
        double Curve = 0;
        double Apply = 0;
    };
    std::array<Spent, kThreads> spent{};
    const auto share = [&](std::atomic<int>& next, int claim, int eighth, const auto& run) {
        if (sharing == Sharing::SameEighth) {
            run(eighth * kEighth, kEighth);
            return;
        }
        for (int first = next.fetch_add(claim); first < kTargets; first = next.fetch_add(claim)) {
            run(first, std::min(claim, kTargets - first));
        }
    };
    const auto frame = [&](int thread) {
        const double start = ThreadSeconds();
        share(nextCurve, kCurveClaim, thread, [&](int first, int count) { work.Curve(first, count); });
        const double curved = ThreadSeconds();
        meet.arrive_and_wait();
        const double applying = ThreadSeconds();
        share(nextApply, kApplyClaim, thread, [&](int first, int count) { work.Apply(first, count); });
        spent[static_cast<std::size_t>(thread)].Curve += curved - start;
        spent[static_cast<std::size_t>(thread)].Apply += ThreadSeconds() - applying;
    };
    std::vector<std::jthread> threads;
    for (int thread = 1; thread < kThreads; ++thread) {
        threads.emplace_back([&, thread] {
            for (meet.arrive_and_wait(); !stop; meet.arrive_and_wait()) {
                frame(thread);
                meet.arrive_and_wait();
            }
        });
    }
    for (auto _ : state) {
        work.NextFrame();
        nextCurve = 0;
        nextApply = 0;
        meet.arrive_and_wait();
        frame(0);
        meet.arrive_and_wait();
        state.PauseTiming();
        RestOfTheFrame();
        state.ResumeTiming();
    }
    stop = true;
    meet.arrive_and_wait();
    threads.clear();
    work.Check(state);
    const auto frames = static_cast<double>(state.iterations());
    const auto sum = [&](double Spent::* part) {
        double seconds = 0;
        for (const Spent& thread : spent) {
            seconds += thread.*part;
        }
        return seconds / frames;
    };
    state.counters["curve_ms"] = 1e3 * sum(&Spent::Curve);
    state.counters["apply_ms"] = 1e3 * sum(&Spent::Apply);
}

const auto* const kWholeCostWithJobs =
    benchmark::RegisterBenchmark("job_motion_cost/jobs", WholeUpdateWithJobs)->MeasureProcessCPUTime()->UseRealTime();
const auto* const kWholeCostOnOneThread =
    benchmark::RegisterBenchmark("job_motion_cost/one_thread", WholeUpdateOnOneThread)
        ->MeasureProcessCPUTime()
        ->UseRealTime();
const auto* const kWholeCostOnEighths = benchmark::RegisterBenchmark("job_motion_cost/plain_threads/same_eighth",
                                                                     WholeUpdateOnPlainThreads, Sharing::SameEighth)
                                            ->MeasureProcessCPUTime()
                                            ->UseRealTime();
const auto* const kWholeCostAsTheyCome = benchmark::RegisterBenchmark("job_motion_cost/plain_threads/as_they_come",
                                                                      WholeUpdateOnPlainThreads, Sharing::AsTheyCome)
                                             ->MeasureProcessCPUTime()
                                             ->UseRealTime();

// The main thread's share of an update is a few microseconds against some milliseconds of the jobs and the rest of the
// frame outside its timing, so its side counts a tenth of the usual time, some thousands of updates, which still take
// several seconds by the wall in each round. Both sides count the main thread's processor time: the jobs of the last
// update are done before the next is timed, so the update has nothing to wait for, and what it does to help them is
// its own time; by the clock, a busy machine put the workers that the update wakes in the main thread's place.
const bench::Ratio kJobMotion("job_motion_update", UpdateOnTheMainThreadWithJobs, UpdateOnTheMainThread, 0.2,
                              bench::Ratio::Clock::Thread, bench::Ratio::kMinSeconds / 10);

} // namespace
} // namespace Q7::ScriptCore
