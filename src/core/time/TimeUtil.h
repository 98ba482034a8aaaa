#pragma once

#include "base/time/DateTime.h"
#include "core/Fwd.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

/// Timestamps, which count milliseconds since 1970 UTC, as dates and texts. The server's day is the UTC day, whatever
/// the device's zone. What reads the server's clock or a localised text belongs to the main thread.
namespace QEL::TimeUtil {

inline constexpr int64_t UTC_1970_TICK = DateTime::UnixEpochTicks;
inline constexpr int ONE_MINUTE = 60'000;
inline constexpr int ONE_HOUR = 60 * ONE_MINUTE;
inline constexpr int ONE_DAY = 24 * ONE_HOUR;
inline constexpr int ONE_WEEK = 7 * ONE_DAY;

inline constexpr std::string_view DATE_FORMAT_DATE = "yyyy/MM/dd";
inline constexpr std::string_view DATE_FORMAT_MIN = "yyyy/MM/dd HH:mm";
inline constexpr std::string_view DATE_FORMAT_SEC = "yyyy/MM/dd HH:mm:ss";
inline constexpr std::string_view TIME_SPAN_FORMAT = R"(hh\:mm\:ss)";

// The device's clock.
int64_t GetUtcTimestamp();
int64_t GetUtcTime();
/// The local wall clock, counted as if it were UTC.
int64_t GetLocalTimestamp();
std::string GetFormatUTCTime();
DateTime GetDeviceLocalDateTime();
DateTime GetDeviceUtcDateTime();

// Conversions in UTC.
DateTime FromTimestamp(int64_t milliseconds);
DateTime ConvertUtcTimeStampToDateTime(int seconds);
/// Rounds to the nearest millisecond, halves to even.
int64_t GetTimestamp(DateTime utc);
int64_t GetUTC0ByTimeStamp(int64_t timestamp);
Weekday DayOfWeek(int64_t timestamp);
bool IsSameDay(int64_t timestamp, int64_t timestamp2);

// Conversions in the device's zone, with its offset at that instant.
DateTime LocalDateFromTimestamp(int64_t milliseconds);
/// Throws FormatError unless the text is a 64-bit integer.
DateTime ConvertUnixTimeStampToDateTime(std::string_view timestamp);
int64_t DateTimeToTimestamp(DateTime local);

/// Makes the game's clock the source of the server's time, in place of `GameServerTimeMgr`.
void SetServerClock(std::function<int64_t()> clock);
int64_t GetServerTimestamp();
DateTime GetServerTime();
std::string GetFormatedServerTime();

// The server's current day.
DateTime GetServerTimeByDay();
int64_t GetServerTimeByToday();
int64_t GetServerTimeByNextDay();
/// The milliseconds left of it.
int64_t GetCountDownTimeTo0();
/// Negative minutes and seconds count as 0.
DateTime GetTodayServerTime(int hour, int minute, int seconds);

std::string GetDateTimeString(DateTime date);
/// The time from start to end as "59:05", "01:02:03" or "1d 02:00:00", with the language's unit of days.
std::string GetTimeString(int64_t startTime, int64_t endTime);
/// "hh:mm:ss", whose hours go on past a day: a time span's own form would drop the whole days and show 25 hours as
/// 01:00:00.
std::string FormatTimeHms(int64_t seconds);

} // namespace QEL::TimeUtil
