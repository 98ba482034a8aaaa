/*
 * Tells the UTC time, the local offset and a steady time, from the system or from values set by
 * hand. A ManualClock switches the whole process to those values while it lives, and its
 * destructor switches back. The values sit in one global, so there can be one such clock at a
 * time.
 */
#include "base/time/Clock.h"

#include <atomic>
#include <chrono>
#include <ctime>
#include <stdexcept>

namespace base {
namespace {

struct ManualTime
{
    std::atomic<bool> InUse;
    std::atomic<int64_t> UtcTicks;
    std::atomic<int64_t> SteadyTicks;
    std::atomic<int64_t> OffsetTicks;
};

ManualTime g_Manual;

template <class SystemClock>
int64_t TicksOf()
{
    return std::chrono::duration_cast<TimeSpan::Duration>(SystemClock::now().time_since_epoch()).count();
}

} // namespace

DateTime Clock::UtcNow()
{
    // The system clock counts from 1970, so the ticks of that moment are added.
    return DateTime::FromTicks(g_Manual.InUse ? g_Manual.UtcTicks.load()
                                              : DateTime::UnixEpochTicks + TicksOf<std::chrono::system_clock>());
}

TimeSpan Clock::UtcOffset(DateTime utc)
{
    if (g_Manual.InUse) {
        return TimeSpan::FromTicks(g_Manual.OffsetTicks);
    }
    // Asks for the offset at the given moment, not the present one, so daylight saving time
    // follows the date.
    const std::time_t seconds = utc.ToUnixSeconds();
    std::tm local{};
    localtime_r(&seconds, &local);
    return TimeSpan::FromTicks(local.tm_gmtoff * TimeSpan::TicksPerSecond);
}

TimeSpan Clock::Steady()
{
    return TimeSpan::FromTicks(g_Manual.InUse ? g_Manual.SteadyTicks.load() : TicksOf<std::chrono::steady_clock>());
}

ManualClock::ManualClock(DateTime utcNow)
{
    if (g_Manual.InUse) {
        throw std::logic_error("There is a manual clock already.");
    }
    g_Manual.UtcTicks = utcNow.Ticks();
    // Still reads the real clock, as InUse is not yet set, so steady time carries on without a
    // jump. InUse comes last, once the values are ready.
    g_Manual.SteadyTicks = Clock::Steady().Ticks();
    g_Manual.OffsetTicks = 0;
    g_Manual.InUse = true;
}

ManualClock::~ManualClock()
{
    g_Manual.InUse = false;
}

void ManualClock::Advance(TimeSpan span)
{
    g_Manual.UtcTicks += span.Ticks();
    g_Manual.SteadyTicks += span.Ticks();
}

// Leaves steady time alone, so measured spans don't change when the date is set.
void ManualClock::SetUtcNow(DateTime utcNow)
{
    g_Manual.UtcTicks = utcNow.Ticks();
}

void ManualClock::SetUtcOffset(TimeSpan offset)
{
    g_Manual.OffsetTicks = offset.Ticks();
}

} // namespace base
