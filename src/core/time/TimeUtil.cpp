/*
 * Turns clock readings into timestamps, dates and texts. Device readings go straight to Clock,
 * while the server's time and day start at GetServerTimestamp, which asks the clock given to
 * SetServerClock or else GameServerTimeMgr. That replaceable clock is the only state held here and
 * has no lock, so it must not be set while another thread reads it.
 */
#include "core/time/TimeUtil.h"

#include "base/text/Format.h"
#include "base/text/Parse.h"
#include "core/localization/LocalizationMgr.h"
#include "core/time/DurationFormat.h"
#include "core/time/GameServerTimeMgr.h"

#include <algorithm>

namespace QEL::TimeUtil {
namespace {

std::function<int64_t()>& ServerClock()
{
    static std::function<int64_t()> clock;
    return clock;
}

} // namespace

int64_t GetUtcTimestamp()
{
    return Clock::UnixMilliseconds();
}

int64_t GetUtcTime()
{
    return GetUtcTimestamp();
}

int64_t GetLocalTimestamp()
{
    return Clock::Now().ToUnixMilliseconds();
}

std::string GetFormatUTCTime()
{
    return Clock::UtcNow().ToString("yyyy-MM-dd HH:mm:ss.ffffff");
}

DateTime GetDeviceLocalDateTime()
{
    return Clock::Now();
}

DateTime GetDeviceUtcDateTime()
{
    return Clock::UtcNow();
}

DateTime FromTimestamp(int64_t milliseconds)
{
    return DateTime::FromUnixMilliseconds(milliseconds);
}

DateTime ConvertUtcTimeStampToDateTime(int seconds)
{
    return DateTime::FromUnixSeconds(seconds);
}

int64_t GetTimestamp(DateTime utc)
{
    return std::chrono::round<std::chrono::milliseconds>((utc - DateTime::UnixEpoch()).ToDuration()).count();
}

int64_t GetUTC0ByTimeStamp(int64_t timestamp)
{
    return GetTimestamp(FromTimestamp(timestamp));
}

Weekday DayOfWeek(int64_t timestamp)
{
    return FromTimestamp(timestamp).DayOfWeek();
}

bool IsSameDay(int64_t timestamp, int64_t timestamp2)
{
    // Dates are compared, not distances: two moments a minute apart on either side of UTC midnight
    // are different days.
    return FromTimestamp(timestamp).Date() == FromTimestamp(timestamp2).Date();
}

DateTime LocalDateFromTimestamp(int64_t milliseconds)
{
    return FromTimestamp(milliseconds).ToLocalTime();
}

DateTime ConvertUnixTimeStampToDateTime(std::string_view timestamp)
{
    return LocalDateFromTimestamp(Parse<int64_t>(timestamp));
}

int64_t DateTimeToTimestamp(DateTime local)
{
    return local.ToUniversalTime().ToUnixMilliseconds();
}

void SetServerClock(std::function<int64_t()> clock)
{
    ServerClock() = std::move(clock);
}

int64_t GetServerTimestamp()
{
    // The test comes first because calling an empty std::function throws. Setting an empty clock
    // therefore returns to GameServerTimeMgr.
    return ServerClock() ? ServerClock()() : GameServerTimeMgr::Time();
}

DateTime GetServerTime()
{
    return FromTimestamp(GetServerTimestamp());
}

std::string GetFormatedServerTime()
{
    return GetDateTimeString(GetServerTime());
}

DateTime GetServerTimeByDay()
{
    return GetServerTime().Date();
}

int64_t GetServerTimeByToday()
{
    return GetTimestamp(GetServerTimeByDay());
}

int64_t GetServerTimeByNextDay()
{
    // A fixed day length is enough, since UTC has no daylight saving shifts.
    return GetServerTimeByToday() + ONE_DAY;
}

int64_t GetCountDownTimeTo0()
{
    // Exactly at midnight this is a full ONE_DAY, not 0.
    return ONE_DAY - GetServerTime().TimeOfDay().WholeMilliseconds();
}

DateTime GetTodayServerTime(int hour, int minute, int seconds)
{
    // The hour is not clamped: 24 gives the next midnight, and -1 gives 23:00 of the day before.
    return GetServerTimeByDay().AddHours(hour).AddMinutes(std::max(minute, 0)).AddSeconds(std::max(seconds, 0));
}

std::string GetDateTimeString(DateTime date)
{
    return date.ToString(DATE_FORMAT_DATE);
}

std::string GetTimeString(int64_t startTime, int64_t endTime)
{
    // An end before the start counts as no time at all and reads "00:00".
    const TimeSpan span = FromTimestamp(std::max(startTime, endTime)) - FromTimestamp(startTime);
    // The format's hours leave out whole days, so these are written separately in front.
    if (span.Days() > 0) {
        return Format("{0}{1} {2}", span.Days(), LocalizationMgr::Get("LC_MENU_unit_time_day"),
                      span.ToString(TIME_SPAN_FORMAT));
    }
    return span.ToString(span.Hours() == 0 ? R"(mm\:ss)" : TIME_SPAN_FORMAT);
}

std::string FormatTimeHms(int64_t seconds)
{
    // Like a time span's form, it shows a negative duration without its sign.
    return SCommon::Seconds2HMS(seconds < 0 ? -seconds : seconds);
}

} // namespace QEL::TimeUtil
