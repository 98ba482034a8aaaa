/*
 * Converts a tick count to and from calendar fields, Unix time, text and local time. m_Ticks stays
 * between 0 and MaxTicks because the constructor and FromTicks check what they are given and throw
 * std::out_of_range; arithmetic and the other factories end in FromTicks. The date getters go
 * through CalendarDayOf, which hands the calendar rules to std::chrono. ToString splits a format
 * into pieces and TextOf turns each into text, while TryParse goes the other way and reports
 * failure as nullopt.
 */
#include "base/time/DateTime.h"

#include "base/text/FormatPieces.h"
#include "base/text/Parse.h"
#include "base/text/Regex.h"
#include "base/text/Strings.h"
#include "base/time/Clock.h"
#include "base/time/TimePieces.h"

#include <array>
#include <chrono>
#include <stdexcept>

namespace base {
namespace {

namespace chrono = std::chrono;

// 719162, the days from 0001-01-01 to 1970-01-01. It shifts between the day count of ticks and
// that of chrono::sys_days, which starts in 1970.
constexpr int64_t kUnixEpochDay = DateTime::UnixEpochTicks / TimeSpan::TicksPerDay;
constexpr std::array<std::string_view, 12> kMonthNames = {"January",   "February", "March",    "April",
                                                          "May",       "June",     "July",     "August",
                                                          "September", "October",  "November", "December"};

[[noreturn]] void ThrowOutOfRange()
{
    throw std::out_of_range("The value is not a date and time in the years 1 to 9999.");
}

// Both bounds are allowed. The value comes back unchanged, so a check can stand inside an
// expression.
int64_t Checked(int64_t value, int64_t min, int64_t max)
{
    if (value < min || value > max) {
        ThrowOutOfRange();
    }
    return value;
}

chrono::year_month_day CalendarDayOf(DateTime time)
{
    // The division drops the time of day. Days before 1970 become negative, which sys_days
    // accepts.
    return chrono::sys_days(chrono::days(time.Ticks() / TimeSpan::TicksPerDay - kUnixEpochDay));
}

DateTime FromUnixUnits(int64_t count, int64_t unit)
{
    // Bounding the count first keeps the multiplication from overflowing. The sum with the epoch
    // is checked again on its way through FromTicks, so a count within the limit can still throw.
    const int64_t limit = DateTime::MaxTicks / unit;
    return DateTime::UnixEpoch().AddTicks(Checked(count, -limit, limit) * unit);
}

/// One or two letters give the number, three the short name, more the full one.
std::string NumberOrName(int number, std::string_view name, int letters)
{
    // For June: "6", "06", "Jun", "June" with one to four letters.
    return letters <= 2 ? detail::ZeroPadded(number, letters) : std::string(letters == 3 ? name.substr(0, 3) : name);
}

std::string TextOf(const detail::FormatPiece& piece, DateTime time)
{
    switch (piece.Letter) {
    case 'y':
        // Up to two letters keep the last two digits, so 2005 gives "5" or "05"; with four, the
        // year 987 gives "0987".
        return detail::ZeroPadded(piece.Count <= 2 ? time.Year() % 100 : time.Year(), piece.Count);
    case 'M':
        return NumberOrName(time.Month(), kMonthNames.at(static_cast<size_t>(time.Month() - 1)), piece.Count);
    case 'd':
        return NumberOrName(time.Day(), EnumName(time.DayOfWeek()), piece.Count);
    case 'H':
        return detail::ZeroPadded(time.Hour(), piece.Count);
    case 'h':
        // Maps 0 to 23 onto 12, 1 to 11 twice: 0 gives 11 % 12 + 1 = 12, and 13 gives 24 % 12 + 1
        // = 1.
        return detail::ZeroPadded((time.Hour() + 11) % 12 + 1, piece.Count);
    case 'm':
        return detail::ZeroPadded(time.Minute(), piece.Count);
    case 's':
        return detail::ZeroPadded(time.Second(), piece.Count);
    case 'f':
        return detail::FractionOfSecond(time.Ticks(), piece.Count);
    case 't':
        return std::string(time.Hour() < 12 ? "AM" : "PM").substr(0, static_cast<size_t>(piece.Count));
    default:
        return piece.Text;
    }
}

} // namespace

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond)
{
    // The parts are checked before the chrono types are built, as those store small integers and
    // would not keep a large value intact.
    const chrono::year_month_day date(chrono::year(static_cast<int>(Checked(year, 1, 9999))),
                                      chrono::month(static_cast<unsigned>(Checked(month, 1, 12))),
                                      chrono::day(static_cast<unsigned>(Checked(day, 1, 31))));
    // Catches days that the month lacks, such as 30 February, or 29 February outside a leap year.
    if (!date.ok()) {
        ThrowOutOfRange();
    }
    m_Ticks = (chrono::sys_days(date).time_since_epoch().count() + kUnixEpochDay) * TimeSpan::TicksPerDay +
              Checked(hour, 0, 23) * TimeSpan::TicksPerHour + Checked(minute, 0, 59) * TimeSpan::TicksPerMinute +
              Checked(second, 0, 59) * TimeSpan::TicksPerSecond +
              Checked(millisecond, 0, 999) * TimeSpan::TicksPerMillisecond;
}

// Apart from the constructor and the default of zero, this is where m_Ticks gets its value, so the
// range rule rests on this check.
DateTime DateTime::FromTicks(int64_t ticks)
{
    DateTime time;
    time.m_Ticks = Checked(ticks, 0, MaxTicks);
    return time;
}

DateTime DateTime::FromUnixSeconds(int64_t seconds)
{
    return FromUnixUnits(seconds, TimeSpan::TicksPerSecond);
}

DateTime DateTime::FromUnixMilliseconds(int64_t milliseconds)
{
    return FromUnixUnits(milliseconds, TimeSpan::TicksPerMillisecond);
}

std::optional<DateTime> DateTime::TryParse(std::string_view text)
{
    // Built once, on first use. A fraction needs seconds before it, while a zone may follow a bare
    // date as well.
    static const Regex pattern(R"(^(?<year>[0-9]{4})[-/](?<month>[0-9]{1,2})[-/](?<day>[0-9]{1,2}))"
                               R"((?:[T ](?<hour>[0-9]{1,2}):(?<minute>[0-9]{2}))"
                               R"((?::(?<second>[0-9]{2})(?:\.(?<fraction>[0-9]+))?)?)?)"
                               R"((?:Z|(?<sign>[-+])(?<zoneHours>[0-9]{2}):?(?<zoneMinutes>[0-9]{2})?)?$)");
    const std::optional<RegexMatch> match = pattern.Match(Trim(text));
    if (!match) {
        return std::nullopt;
    }
    // A group without a number counts as 0, so a bare date means midnight.
    const auto number = [&match](std::string_view group) { return ParseOr((*match)[group], 0); };
    // Seven digits count ticks of a second: "5" becomes "5000000", half a second. Further digits
    // are cut off, not rounded.
    const auto fraction = Parse<int64_t>(PadRight((*match)["fraction"].substr(0, 7), 7, '0'));
    const TimeSpan zone = TimeSpan::FromMinutes(number("zoneHours") * 60 + number("zoneMinutes"));
    try {
        const DateTime time(number("year"), number("month"), number("day"), number("hour"), number("minute"),
                            number("second"));
        // The offset is taken away to reach UTC: 12:00+02:00 becomes 10:00. "Z" has no sign or
        // zone digits, so it subtracts zero.
        return time.AddTicks(fraction) - ((*match)["sign"] == "-" ? -zone : zone);
    } catch (const std::out_of_range&) {
        // The pattern lets through month 13 or hour 24, and an offset can push a time at the edge
        // out of the range.
        return std::nullopt;
    }
}

int64_t DateTime::ToUnixSeconds() const
{
    // Each side is divided before subtracting, which rounds down before 1970 too: half a second
    // before the epoch gives -1, where dividing the difference would give 0.
    return m_Ticks / TimeSpan::TicksPerSecond - UnixEpochTicks / TimeSpan::TicksPerSecond;
}

int64_t DateTime::ToUnixMilliseconds() const
{
    return m_Ticks / TimeSpan::TicksPerMillisecond - UnixEpochTicks / TimeSpan::TicksPerMillisecond;
}

int DateTime::Year() const
{
    return static_cast<int>(CalendarDayOf(*this).year());
}

int DateTime::Month() const
{
    return static_cast<int>(static_cast<unsigned>(CalendarDayOf(*this).month()));
}

int DateTime::Day() const
{
    return static_cast<int>(static_cast<unsigned>(CalendarDayOf(*this).day()));
}

int DateTime::DayOfYear() const
{
    return (*this - DateTime(Year(), 1, 1)).Days() + 1;
}

Weekday DateTime::DayOfWeek() const
{
    // c_encoding() counts from Sunday as 0, so Weekday must keep its order.
    return static_cast<Weekday>(chrono::weekday(CalendarDayOf(*this)).c_encoding());
}

DateTime DateTime::AddTicks(int64_t ticks) const
{
    // Two values of at most MaxTicks add up to less than the int64_t limit, so the sum cannot
    // overflow before FromTicks checks it.
    return FromTicks(m_Ticks + Checked(ticks, -MaxTicks, MaxTicks));
}

DateTime DateTime::ToLocalTime() const
{
    // Near the ends of the range the offset could lead outside it; the result then stops at the
    // end instead of throwing.
    return FromTicks(std::clamp<int64_t>(m_Ticks + Clock::UtcOffset(*this).Ticks(), 0, MaxTicks));
}

// If the offset goes from +1 to +2 hours at 01:00 UTC, local 01:30 is first tried with +2, giving
// 23:30 the day before. The offset there is +1, so the result is 00:30.
DateTime DateTime::ToUniversalTime() const
{
    const auto minus = [this](TimeSpan offset) {
        return FromTicks(std::clamp<int64_t>(m_Ticks - offset.Ticks(), 0, MaxTicks));
    };
    // The offset depends on the moment that is sought: a first guess finds the right side of a change of clocks.
    return minus(Clock::UtcOffset(minus(Clock::UtcOffset(*this))));
}

std::string DateTime::ToString(std::string_view format) const
{
    std::string text;
    for (const auto& piece : detail::SplitFormat(format.empty() ? "MM/dd/yyyy HH:mm:ss" : format, "yMdHhmsft")) {
        text += TextOf(piece, *this);
    }
    return text;
}

} // namespace base
