#pragma once

#include "protocol/messages/Fwd.h"
#include "sandbox/city/City.h"

/// The day's clock and the workers' schedule. The day stands still while the player is away.
namespace sandbox::day {

/// A member of `ScheduleState`.
int ScheduleState(const City& city);
bool IsWorkTime(const City& city);
int64_t Length(const City& city);
/// How long after the start of the clock's day the night ends and the workers' day begins.
int64_t MorningAt(const City& city);

/// Moves the clock to the start of the next period in that state, without living through those between.
void SkipTo(City& city, int scheduleState);

void SendClock(const City& city);
void Tick(City& city);

} // namespace sandbox::day
