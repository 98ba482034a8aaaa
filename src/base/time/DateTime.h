#pragma once

#include "base/text/EnumNames.h"
#include "base/time/TimeSpan.h"

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace base {

enum class Weekday
{
    Sunday,
    Monday,
    Tuesday,
    Wednesday,
    Thursday,
    Friday,
    Saturday
};
ENUM_NAMES(Weekday, Sunday, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday)

/// A reading of calendar and clock in the years 1 to 9999, counted in ticks of 100 ns from 0001-01-01.
///
/// It carries no time zone: whether it is UTC or local is for its user to know. Leaving the range throws
/// std::out_of_range. Clock gives the current time.
class DateTime
{
public:
    static constexpr int64_t UnixEpochTicks = 621'355'968'000'000'000;
    static constexpr int64_t MaxTicks = 3'155'378'975'999'999'999;

    constexpr DateTime() = default;
    DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int millisecond = 0);

    static DateTime FromTicks(int64_t ticks);
    static DateTime FromUnixSeconds(int64_t seconds);
    static DateTime FromUnixMilliseconds(int64_t milliseconds);
    static DateTime UnixEpoch() { return FromTicks(UnixEpochTicks); }
    static DateTime MinValue() { return {}; }
    static DateTime MaxValue() { return FromTicks(MaxTicks); }

    /// Reads "yyyy-MM-dd" or "yyyy/MM/dd", then optionally "T" or a space and "HH:mm[:ss[.fraction]]", then
    /// optionally "Z" or an offset. With an offset the result is in UTC.
    static std::optional<DateTime> TryParse(std::string_view text);

    int64_t Ticks() const { return m_Ticks; }
    int64_t ToUnixSeconds() const;
    int64_t ToUnixMilliseconds() const;

    int Year() const;
    int Month() const;
    int Day() const;
    int DayOfYear() const;
    Weekday DayOfWeek() const;
    int Hour() const { return TimeOfDay().Hours(); }
    int Minute() const { return TimeOfDay().Minutes(); }
    int Second() const { return TimeOfDay().Seconds(); }
    /// Midnight of the same day.
    DateTime Date() const { return *this - TimeOfDay(); }
    TimeSpan TimeOfDay() const { return TimeSpan::FromTicks(m_Ticks % TimeSpan::TicksPerDay); }

    DateTime AddTicks(int64_t ticks) const;
    DateTime AddMilliseconds(double value) const { return *this + TimeSpan::FromMilliseconds(value); }
    DateTime AddSeconds(double value) const { return *this + TimeSpan::FromSeconds(value); }
    DateTime AddMinutes(double value) const { return *this + TimeSpan::FromMinutes(value); }
    DateTime AddHours(double value) const { return *this + TimeSpan::FromHours(value); }
    DateTime AddDays(double value) const { return *this + TimeSpan::FromDays(value); }

    /// Takes this reading as UTC.
    DateTime ToLocalTime() const;
    /// Takes this reading as local.
    DateTime ToUniversalTime() const;

    /// A format has runs of y, M, d, H, h, m, s, f and t, with English names for MMM and ddd; other characters, and
    /// those after a backslash or between quotes, stand for themselves. Without one: "MM/dd/yyyy HH:mm:ss".
    std::string ToString(std::string_view format = {}) const;

    DateTime operator+(TimeSpan span) const { return AddTicks(span.Ticks()); }
    DateTime operator-(TimeSpan span) const { return AddTicks(-span.Ticks()); }
    TimeSpan operator-(DateTime other) const { return TimeSpan::FromTicks(m_Ticks - other.m_Ticks); }
    DateTime& operator+=(TimeSpan span) { return *this = *this + span; }
    DateTime& operator-=(TimeSpan span) { return *this = *this - span; }
    auto operator<=>(const DateTime&) const = default;

private:
    int64_t m_Ticks = 0;
};

} // namespace base
