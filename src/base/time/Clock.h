#pragma once

#include "base/time/DateTime.h"
#include "base/time/TimeSpan.h"

#include <cstdint>

namespace base {

/// The one place that tells the time: the machine's, or that of a ManualClock while one exists. For any thread.
class Clock
{
public:
    static DateTime UtcNow();
    /// Local time.
    static DateTime Now() { return UtcNow().ToLocalTime(); }
    static int64_t UnixSeconds() { return UtcNow().ToUnixSeconds(); }
    static int64_t UnixMilliseconds() { return UtcNow().ToUnixMilliseconds(); }

    /// How far local time is ahead of UTC at a moment.
    static TimeSpan UtcOffset(DateTime utc);

    /// The time since an arbitrary start. It does not jump when the wall clock is set.
    static TimeSpan Steady();
};

/// Stops the wall clock and the steady clock for as long as it lives; they then move only when it says so.
/// Local time is UTC until SetUtcOffset() is called. Only one may exist at a time.
class ManualClock
{
public:
    explicit ManualClock(DateTime utcNow = DateTime(2024, 6, 3, 12));
    ~ManualClock();
    ManualClock(const ManualClock&) = delete;
    ManualClock& operator=(const ManualClock&) = delete;

    /// Moves both clocks on.
    void Advance(TimeSpan span);
    void AdvanceSeconds(double seconds) { Advance(TimeSpan::FromSeconds(seconds)); }
    /// Sets the wall clock alone, as a user might.
    void SetUtcNow(DateTime utcNow);
    void SetUtcOffset(TimeSpan offset);
};

} // namespace base
