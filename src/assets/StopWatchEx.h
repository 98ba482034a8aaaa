#pragma once

#include "base/time/Clock.h"

#include <cstdint>

namespace QEL {

/// The steady clock as a count of 100-nanosecond ticks, for stamps that other threads read. For any thread.
class StopWatchEx
{
public:
    static int64_t Now() { return base::Clock::Steady().Ticks(); }
    /// Truncated.
    static int64_t Milliseconds() { return Now() / base::TimeSpan::TicksPerMillisecond; }
    /// The seconds since a stamp of `Now`.
    static float Used(int64_t begin)
    {
        return static_cast<float>(Now() - begin) / static_cast<float>(base::TimeSpan::TicksPerSecond);
    }
};

} // namespace QEL
