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
    /// The yardstick is another benchmark, measured in the same run.
    Ratio(const char* name, Function measured, Function yardstick, double limit);
    /// The yardstick is a fixed budget of time.
    Ratio(const char* name, Function measured, std::chrono::duration<double> budget, double limit);
};

} // namespace bench
