/*
 * Checks calendar arithmetic, the writing and reading of times and spans, and a clock that tests
 * move by hand. Expected values sit at edges such as a leap day, the last second of a month and
 * the ends of the supported range.
 */
#include "base/time/Clock.h"
#include "base/time/Stopwatch.h"

#include <gmock/gmock.h>

namespace base {
namespace {

TEST(DateTime, KnowsTheCalendar)
{
    const DateTime time = DateTime::FromUnixMilliseconds(1709251199123);
    EXPECT_EQ(time.ToString("yyyy-MM-ddTHH:mm:ss.fffZ"), "2024-02-29T23:59:59.123Z");
    EXPECT_EQ(time.ToString("ddd d MMMM yy, h tt 'day'"), "Thu 29 February 24, 11 PM day");
    // Ticks are 100 nanoseconds long and count from the start of year 1, not from the Unix epoch.
    EXPECT_EQ(time.Ticks(), 638448479991230000);
    // 31 days of January and 29 of February make 60.
    EXPECT_EQ(time.DayOfYear(), 60);
    EXPECT_EQ(time.AddSeconds(1).Date(), DateTime(2024, 3, 1));
    EXPECT_EQ(DateTime::UnixEpoch().AddMilliseconds(1709251199123.0), time);
    EXPECT_EQ(DateTime().ToString(), "01/01/0001 00:00:00");
}

TEST(DateTime, RefusesWhatIsOutOfRange)
{
    EXPECT_THROW(DateTime(2023, 2, 29), std::out_of_range);
    EXPECT_THROW(DateTime::FromUnixSeconds(INT64_MAX), std::out_of_range);
    EXPECT_THROW(DateTime::MaxValue().AddTicks(1), std::out_of_range);
    EXPECT_THROW(TimeSpan::FromSeconds(std::nan("")), std::out_of_range);
}

TEST(DateTime, ParsesIsoTexts)
{
    EXPECT_EQ(DateTime::TryParse("2024/6/3"), DateTime(2024, 6, 3));
    // The offset is subtracted to reach UTC: 01:02 at +08:00 is 17:02 on the day before.
    EXPECT_EQ(DateTime::TryParse("2024-06-03T01:02:03.5+08:00"), DateTime(2024, 6, 2, 17, 2, 3, 500));
    EXPECT_EQ(DateTime::TryParse("2024-13-03"), std::nullopt);
    EXPECT_EQ(DateTime::TryParse("2024-06-03 noon"), std::nullopt);
}

TEST(TimeSpan, WritesItsParts)
{
    // The sum is one day, 2 hours, 1 minute and 5.25 seconds; the custom format below names no
    // days, so it shows just 02.
    const TimeSpan span = TimeSpan::FromHours(26) + TimeSpan::FromSeconds(65.25);
    EXPECT_EQ((-span).ToString(), "-1.02:01:05.2500000");
    EXPECT_EQ(span.ToString(R"(hh\:mm\:ss)"), "02:01:05");
    EXPECT_EQ(TimeSpan().ToString(), "00:00:00");
}

TEST(Clock, ManualClockMovesOnlyWhenTold)
{
    // Clock::Now and the stopwatch follow this object while it lives, so it must exist before the
    // stopwatch starts.
    ManualClock clock(DateTime(2024, 1, 1));
    Stopwatch stopwatch = Stopwatch::StartNew();
    clock.AdvanceSeconds(2);
    clock.SetUtcNow(DateTime(2020, 1, 1));
    stopwatch.Stop();
    clock.AdvanceSeconds(5);
    clock.SetUtcOffset(TimeSpan::FromHours(8));

    // Only the two seconds advanced before Stop count; setting the date back to 2020 does not
    // touch the stopwatch. The later five seconds and the offset show in Now.
    EXPECT_EQ(stopwatch.ElapsedMilliseconds(), 2000);
    EXPECT_EQ(Clock::Now(), DateTime(2020, 1, 1, 8, 0, 5));
    EXPECT_EQ(Clock::Now().ToUniversalTime(), Clock::UtcNow());
}

} // namespace
} // namespace base
