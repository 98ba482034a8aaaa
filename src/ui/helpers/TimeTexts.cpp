#include "ui/helpers/TimeTexts.h"

#include "base/text/Format.h"
#include "core/localization/LocalizationMgr.h"
#include "core/time/DurationFormat.h"
#include "core/time/TimeUtil.h"

#include <array>

namespace QEL::UI::UIHelper {
namespace {

struct DayKeys
{
    const char* Menu;
    const char* Calendar;
};

const DayKeys& KeysOf(Weekday day)
{
    static constexpr std::array<DayKeys, 7> kKeys{{
        {"LC_MENU_sunday", "LC_EVENT_event_activity_calendar_15"},
        {"LC_MENU_monday", "LC_EVENT_event_activity_calendar_9"},
        {"LC_MENU_tuesday", "LC_EVENT_event_activity_calendar_10"},
        {"LC_MENU_wednesday", "LC_EVENT_event_activity_calendar_11"},
        {"LC_MENU_thursday", "LC_EVENT_event_activity_calendar_12"},
        {"LC_MENU_friday", "LC_EVENT_event_activity_calendar_13"},
        {"LC_MENU_saturday", "LC_EVENT_event_activity_calendar_14"},
    }};
    const auto index = static_cast<std::size_t>(day);
    return kKeys[index < kKeys.size() ? index : 0];
}

} // namespace

DHMS ConvertTimestamp2DHMS(std::int64_t duration)
{
    return {.Day = duration / TimeUtil::ONE_DAY,
            .Hour = static_cast<int>(duration / TimeUtil::ONE_HOUR % 24),
            .Min = static_cast<int>(duration / TimeUtil::ONE_MINUTE % 60),
            .Second = static_cast<int>(duration / 1000 % 60)};
}

std::string GetFormatTime(std::int64_t duration)
{
    const std::int64_t wholeSeconds = duration / 1000;
    return SCommon::FormatTimeString(static_cast<double>(wholeSeconds), true, 20);
}

std::string GetNewFormatTimeWithoutSeconds(std::int64_t duration)
{
    const DHMS time = ConvertTimestamp2DHMS(duration);
    return Format("{0}{1:D2}h{2:D2}m", time.Day > 0 ? Format("{0}d", time.Day) : "", time.Hour, time.Min);
}

std::string ParseWeekDayEnumToString(Weekday weekDay)
{
    return LocalizationMgr::Get(KeysOf(weekDay).Menu);
}

std::string ParseWeekDayEnumToStringEvent(Weekday weekDay)
{
    return LocalizationMgr::Get(KeysOf(weekDay).Calendar);
}

std::string FormatTimeRange(std::int64_t startTS, std::int64_t endTS, bool isUTC)
{
    const auto toDate = isUTC ? TimeUtil::FromTimestamp : TimeUtil::LocalDateFromTimestamp;
    const DateTime start = toDate(startTS);
    const DateTime end = toDate(endTS);
    return Format("{0:D2}.{1:D2} {2:D2}:{3:D2}-{4:D2}:{5:D2}    {6}", start.Month(), start.Day(), start.Hour(),
                  start.Minute(), end.Hour(), end.Minute(), ParseWeekDayEnumToString(start.DayOfWeek()));
}

std::string FormatUTCTime(std::int64_t timestamp)
{
    const DateTime time = TimeUtil::FromTimestamp(timestamp);
    return Format("{0} {1:D2}:{2:D2}", GetDateTime(timestamp), time.Hour(), time.Minute());
}

std::string GetDateTime(std::int64_t timestamp)
{
    const DateTime date = TimeUtil::FromTimestamp(timestamp);
    return LocalizationMgr::Format("LC_MENU_time_date_format", date.Year(), date.Month(), date.Day());
}

int GetMonthDay(std::int64_t timestamp)
{
    return TimeUtil::FromTimestamp(timestamp).Day();
}

Weekday GetWeekDay(std::int64_t timestamp)
{
    return TimeUtil::DayOfWeek(timestamp);
}

} // namespace QEL::UI::UIHelper
