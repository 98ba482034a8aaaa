#pragma once

#include "base/time/DateTime.h"
#include "core/Fwd.h"

#include <string>
#include <string_view>

/// Display rules of chat messages. Times are ticks of the device's local calendar.
namespace QEL::Formula {

/// The gap after which a message shows its send time.
inline constexpr int64_t addSendTimeInterval = 3 * TimeSpan::TicksPerMinute;

constexpr bool IfAddSendTime(int64_t ticks, int64_t previousTicks)
{
    return ticks - previousTicks > addSendTimeInterval;
}

/// The time, with the date unless it is today's, and with the year unless it is this one.
std::string CalculateSendTime(int64_t ticks);

/// Monday 1 to Sunday 7.
constexpr int64_t WeekEnumToInt(Weekday day)
{
    return day == Weekday::Sunday ? 7 : static_cast<int64_t>(day);
}

/// "[short]name"; empty, after an assertion, if either is empty.
std::string GetUnionFullName(std::string_view shortName, std::string_view name);

} // namespace QEL::Formula
