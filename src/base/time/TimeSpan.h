#pragma once

#include <chrono>
#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

namespace base {

/// A length of time, counted in ticks of 100 ns.
class TimeSpan
{
public:
    static constexpr int64_t TicksPerMillisecond = 10'000;
    static constexpr int64_t TicksPerSecond = 1000 * TicksPerMillisecond;
    static constexpr int64_t TicksPerMinute = 60 * TicksPerSecond;
    static constexpr int64_t TicksPerHour = 60 * TicksPerMinute;
    static constexpr int64_t TicksPerDay = 24 * TicksPerHour;

    using Duration = std::chrono::duration<int64_t, std::ratio<1, TicksPerSecond>>;

    constexpr TimeSpan() = default;

    static constexpr TimeSpan FromTicks(int64_t ticks) { return TimeSpan(ticks); }
    /// These round to the nearest tick, and throw std::out_of_range for NaN or a span too long to count.
    static constexpr TimeSpan FromMilliseconds(double value) { return FromUnits(value, TicksPerMillisecond); }
    static constexpr TimeSpan FromSeconds(double value) { return FromUnits(value, TicksPerSecond); }
    static constexpr TimeSpan FromMinutes(double value) { return FromUnits(value, TicksPerMinute); }
    static constexpr TimeSpan FromHours(double value) { return FromUnits(value, TicksPerHour); }
    static constexpr TimeSpan FromDays(double value) { return FromUnits(value, TicksPerDay); }

    constexpr int64_t Ticks() const { return m_Ticks; }
    constexpr Duration ToDuration() const { return Duration(m_Ticks); }

    /// The parts of the span, each with the span's sign.
    constexpr int Days() const { return static_cast<int>(m_Ticks / TicksPerDay); }
    constexpr int Hours() const { return static_cast<int>(m_Ticks / TicksPerHour % 24); }
    constexpr int Minutes() const { return static_cast<int>(m_Ticks / TicksPerMinute % 60); }
    constexpr int Seconds() const { return static_cast<int>(m_Ticks / TicksPerSecond % 60); }
    constexpr int Milliseconds() const { return static_cast<int>(m_Ticks / TicksPerMillisecond % 1000); }

    constexpr double TotalDays() const { return In(TicksPerDay); }
    constexpr double TotalHours() const { return In(TicksPerHour); }
    constexpr double TotalMinutes() const { return In(TicksPerMinute); }
    constexpr double TotalSeconds() const { return In(TicksPerSecond); }
    constexpr double TotalMilliseconds() const { return In(TicksPerMillisecond); }
    constexpr int64_t WholeMilliseconds() const { return m_Ticks / TicksPerMillisecond; }

    /// Without a format "[-][d.]hh:mm:ss[.fffffff]". A format has runs of d, h, m, s and f, and shows no sign;
    /// other characters, and those after a backslash or between quotes, stand for themselves.
    std::string ToString(std::string_view format = {}) const;

    constexpr TimeSpan operator-() const { return TimeSpan(-m_Ticks); }
    constexpr TimeSpan operator+(TimeSpan other) const { return TimeSpan(m_Ticks + other.m_Ticks); }
    constexpr TimeSpan operator-(TimeSpan other) const { return TimeSpan(m_Ticks - other.m_Ticks); }
    constexpr TimeSpan& operator+=(TimeSpan other) { return *this = *this + other; }
    constexpr TimeSpan& operator-=(TimeSpan other) { return *this = *this - other; }
    constexpr auto operator<=>(const TimeSpan&) const = default;

private:
    constexpr explicit TimeSpan(int64_t ticks) : m_Ticks(ticks) {}

    constexpr double In(int64_t unit) const { return static_cast<double>(m_Ticks) / static_cast<double>(unit); }

    static constexpr TimeSpan FromUnits(double value, int64_t unit)
    {
        // A long double holds every 64-bit tick count, so whole milliseconds since 1970 stay exact.
        const long double ticks = static_cast<long double>(value) * static_cast<long double>(unit);
        if (!(ticks > -9e18L && ticks < 9e18L)) {
            ThrowTooLong();
        }
        return TimeSpan(static_cast<int64_t>(ticks + (ticks < 0 ? -0.5L : 0.5L)));
    }

    [[noreturn]] static void ThrowTooLong();

    int64_t m_Ticks = 0;
};

} // namespace base
