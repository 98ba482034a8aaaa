#pragma once

#include "base/time/DateTime.h"
#include "ui/Fwd.h"

#include <cstdint>
#include <string>

// Durations are milliseconds, and timestamps milliseconds since 1970. Dates are in UTC unless a function says
// otherwise.

namespace QEL::UI::UIHelper {

struct DHMS
{
    std::int64_t Day = 0;
    int Hour = 0;
    int Min = 0;
    int Second = 0;

    bool operator==(const DHMS&) const = default;
};

DHMS ConvertTimestamp2DHMS(std::int64_t duration);
/// The two largest units, with their localised names in small type.
std::string GetFormatTime(std::int64_t duration);
/// "1d01h01m" or "23h59m".
std::string GetNewFormatTimeWithoutSeconds(std::int64_t duration);

std::string ParseWeekDayEnumToString(Weekday weekDay);
/// As the event calendar names the day.
std::string ParseWeekDayEnumToStringEvent(Weekday weekDay);

/// "01.01 00:00-01:00    Thursday", in the device's zone unless `isUTC`.
std::string FormatTimeRange(std::int64_t startTS, std::int64_t endTS, bool isUTC = false);
/// The date in the language's format, then hour and minute.
std::string FormatUTCTime(std::int64_t timestamp);
std::string GetDateTime(std::int64_t timestamp);
int GetMonthDay(std::int64_t timestamp);
Weekday GetWeekDay(std::int64_t timestamp);

} // namespace QEL::UI::UIHelper
