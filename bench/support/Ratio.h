#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <vector>

namespace bench {

using Function = void (*)(benchmark::State&);

/// Declares a figure that `./dev bench` reports: the time of one iteration of `measured`, relative to a yardstick.
///
///     const bench::Ratio kSceneUpdate("scene_update", UpdateComponents, CallVirtuals, 3.0);
class Ratio
{
public:
    /// How the two sides of a ratio are timed.
    /// How long each side runs by its own clock, unless the ratio says otherwise.
    static constexpr double kMinSeconds = 0.1;

    enum class Clock
    {
        /// The processor time of the whole process, which leaves out the moments when the machine ran other work.
        Processor,
        /// The time that passes, for a ratio about threads: the processor time of several threads is no shorter
        /// than that of one doing the same work.
        Wall,
        /// The processor time of the thread that runs the side, for a ratio about that thread's share of work that
        /// others do beside it: neither the others' time nor the moments when the machine ran other work count.
        Thread,
    };

    /// The yardstick is another benchmark, measured in the same run. Each side runs until its clock has counted
    /// `minSeconds`; a side whose timed part is a sliver of each iteration, as when it waits for other threads outside
    /// its timing, may ask for less so that its run does not take minutes by the wall.
    Ratio(const char* name, Function measured, Function yardstick, double limit, Clock clock = Clock::Processor,
          double measuredMinSeconds = kMinSeconds);
    /// What a ratio against a budget compares with it.
    enum class Per
    {
        /// The median of its runs' times of an iteration: a start, say.
        Run,
        /// The 95th percentile of its frames, all runs together, the median printed beside it, and the 95th percentile
        /// of the same frames by the main thread's processor time. The side times each frame with `TimeFrames`, since
        /// the frames that a player notices are the slow ones, which a mean hides.
        Frame,
    };

    /// The yardstick is a fixed budget of time.
    Ratio(const char* name, Function measured, std::chrono::duration<double> budget, double limit, Per per = Per::Run);
};

/// Runs `end` as `main` returns, after the last benchmark, the latest first.
void EndAtReturn(std::function<void()> end);

/// The fixture made once for the process by its first use, which ends as `main` returns: its tear-down ends the client
/// that it booted, and then its servers go, so that no thread of either runs on into the process's exit while the
/// statics go. The fixture's class makes its `TearDown` public.
template <class Fixture>
Fixture& OneForTheProcess()
{
    static Fixture* const made = [] {
        auto* fixture = new Fixture();
        EndAtReturn([fixture] {
            fixture->TearDown();
            delete fixture;
        });
        return fixture;
    }();
    return *made;
}

namespace detail {
/// A frame's time by the clock, and by the processor time of the thread that ran it, in seconds.
struct FrameTime
{
    double Clock = 0;
    double Processor = 0;
};

/// The frames of the run under way; each run of a side begins with none.
std::vector<FrameTime>& RunFrames();
void CountFrame(benchmark::State& state, FrameTime time);
/// The processor time that the calling thread has taken so far, in seconds.
double ThreadProcessorSeconds();
} // namespace detail

/// Runs the benchmark's loop for a ratio of frames (`Ratio::Per::Frame`), one call of `frame` an iteration, each timed
/// on its own; `between` runs after each frame, outside its time. The figure is the clock's; the main thread's
/// processor time of each frame is kept beside it, so that a frame that was slow while its thread waited for a
/// processor can be told from one whose own work ran long.
template <class Frame, class Between>
void TimeFrames(benchmark::State& state, Frame frame, Between between)
{
    detail::RunFrames().clear();
    for (auto _ : state) {
        const double processorStart = detail::ThreadProcessorSeconds();
        const auto start = std::chrono::steady_clock::now();
        frame();
        const auto end = std::chrono::steady_clock::now();
        detail::CountFrame(state, {.Clock = std::chrono::duration<double>(end - start).count(),
                                   .Processor = detail::ThreadProcessorSeconds() - processorStart});
        between();
    }
}

template <class Frame>
void TimeFrames(benchmark::State& state, Frame frame)
{
    TimeFrames(state, frame, [] {});
}

} // namespace bench
