/*
 * Carries a name along with a stopwatch's readings; New returns one that is already running unless
 * `autoStart` is false.
 */
#pragma once

#include "base/time/Stopwatch.h"
#include "core/Fwd.h"

#include <string>

namespace QEL {

/// A stopwatch with a name.
class TimeProfiler : public Stopwatch
{
public:
    std::string Name;

    static TimeProfiler New(std::string name, bool autoStart = true)
    {
        TimeProfiler profiler;
        profiler.Name = std::move(name);
        if (autoStart) {
            profiler.Start();
        }
        return profiler;
    }
};

} // namespace QEL
