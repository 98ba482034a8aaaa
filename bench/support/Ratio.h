#pragma once

#include <benchmark/benchmark.h>

#include <chrono>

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
    /// The yardstick is a fixed budget of time.
    Ratio(const char* name, Function measured, std::chrono::duration<double> budget, double limit);
};

} // namespace bench
