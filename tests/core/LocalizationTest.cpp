/*
 * Looks up texts, formats numbers and durations, and computes server days and local dates,
 * comparing each result with a literal. The fixture fills two small text tables before each of its
 * tests, and the language, clock and key switch are shared state that a test sets before it calls
 * the static functions. The last test stands outside the fixture because it works with the time
 * zone of the process instead of the test clock.
 */
#include "core/localization/LocalizationMgr.h"
#include "core/text/Formula.h"
#include "core/text/NumberFormat.h"
#include "core/time/DurationFormat.h"
#include "core/time/GameServerTimeMgr.h"
#include "core/time/TimeUtil.h"
#include "engine/platform/Device.h"
#include "engine/platform/Preferences.h"
#include "support/core/CoreTest.h"

namespace QEL {
namespace {

using namespace Common;
using Texts = LocalizationMgr;

class Localization : public test::CoreTest
{
protected:
    Localization()
    {
        test::SetTexts({{"LC_HI", "你好"}}, "cn");
        // This table is given no language and serves as the English one. Just LC_HI exists in both
        // tables, so a lookup shows by its text which table answered.
        test::SetTexts({{"LC_HI", "Hello"},
                        {"LC_TWO", "{0} and {1}"},
                        {"LC_MENU_unit_time_day", "d"},
                        {"LC_MENU_unit_time_minute", "m"},
                        {"LC_MENU_day", "D"},
                        {"LC_MENU_time_minute", "M"},
                        {"LC_MENU_time_second", "S"}});
    }

    // Showing keys is a process-wide switch that a test may turn on.
    ~Localization() override { Texts::KeyDisplay = false; }
};

TEST_F(Localization, TheLanguageIsThePlayersChoiceElseTheSystemsElseEnglish)
{
    // Configuring again makes the manager choose its language anew, as at a start. The preferences
    // are left alone in between, so a choice stored by SetCurrentLanguage survives: with "de"
    // stored, a French system still gives "de".
    const auto languageAfterRestart = [](SystemLanguage system) {
        Device::Profile().Language = system;
        Texts::Configure({});
        return Texts::CurrentLanguage();
    };
    // A stored choice wins over the system's language, so it has to go before the first two cases
    // can see the system's.
    Preferences::DeleteAll();
    EXPECT_EQ(languageAfterRestart(SystemLanguage::ChineseSimplified), "cn");
    EXPECT_EQ(languageAfterRestart(SystemLanguage::Korean), "en");
    Texts::SetCurrentLanguage("de");
    EXPECT_EQ(languageAfterRestart(SystemLanguage::French), "de");
}

TEST_F(Localization, WhatIsMissingFallsBackToEnglishOrTheKey)
{
    // The fixture has no table for "th" or "fr", so both end at the English text. A key that no
    // table knows comes back as itself.
    EXPECT_EQ(Texts::Get("LC_HI", "cn"), "你好");
    EXPECT_EQ(Texts::Get("LC_HI", "th"), "Hello");
    EXPECT_EQ(Texts::Get("LC_HI", "fr"), "Hello");
    EXPECT_EQ(Texts::Get("LC_NONE"), "LC_NONE");
    EXPECT_EQ(Texts::GetText("Plain {text}"), "Plain {text}");
    EXPECT_TRUE(Texts::HasKey("LC_TWO"));
    EXPECT_FALSE(Texts::HasKey("LC_NONE"));

    // One argument for two placeholders is an error that reports the count, and the caller gets
    // the key instead of a half-filled text.
    test::ExpectError("[LocalizationMgr] Failed format. key:LC_TWO, args.Length = 1.");
    EXPECT_EQ(Texts::Format("LC_TWO", 1), "LC_TWO");
    EXPECT_EQ(Texts::Format("LC_TWO", 1, "two"), "1 and two");

    // With the switch on, even a key that has a text gives the key.
    Texts::KeyDisplay = true;
    EXPECT_EQ(Texts::Get("LC_HI"), "LC_HI");
}

TEST_F(Localization, ADamagedTextIsReportedOnceAndGivesItsKey)
{
    // The hook supplies an entry that cannot be decoded. The second Get must give the key again
    // without a second report, hence the count of one error after two reads.
    Texts::I18NLoadHook = [](const std::string&) { return LanguageTable::EncodedTexts{{"LC_CUT", {20, 'a'}}}; };
    test::ExpectError("LC_CUT is damaged");
    EXPECT_EQ(Texts::Get("LC_CUT"), "LC_CUT");
    EXPECT_EQ(Texts::Get("LC_CUT"), "LC_CUT");
    EXPECT_EQ(test::CountErrors(), 1);
}

TEST_F(Localization, NumbersAreGroupedOrCutToAUnitOfTheLanguage)
{
    // Digits beyond the precision are cut, not rounded: 1,999,999 gives 1.99M, and 123,456 in
    // units of 10,000 gives 12.34 for "cn". Up to 99,999 FormatNumber groups the digits instead,
    // with the separator of the language. INT64_MIN has no positive counterpart in 64 bits, so its
    // case guards the handling of the sign. Sizes change unit early: 999 stays in bytes, while
    // 1000 / 1024 = 0.98 shows as 1.0 KB.
    const std::pair<std::string, std::string> cases[] = {
        {FormatNumber(0, 2), "0"},
        {FormatNumber(99'999, 2), "99,999"},
        {FormatNumber(99'999, 2, "sp"), "99.999"},
        {FormatNumber(-123'456, 2), "-123.45K"},
        {FormatNumber(123'456, 2, "th"), "123.45K"},
        {FormatNumber(123'456, 2, "cn"), "12.34万"},
        {FormatNumber(1'234'567, 1, "de"), "1.2 Mio."},
        {FormatNumber(1'234'567'890, 1, "kr"), "12.3억"},
        {FormatNumber(1'200'000, 2), "1.20M"},
        {FormatNumberThousands(123'456), "123.4K"},
        {FormatNumberThousands(1'999'999), "1.99M"},
        {FormatNumberThousands(100'000'000'000'000'000), "100000T"},
        {FormatNumberThousands(INT64_MIN), "-9,223,372T"},
        {FormatRssNumber(123'456'789), "123.45M"},
        {FormatNumberCombatPowerFull(999'999'999), "999,999,999"},
        {FormatNumberCombatPowerFull(12'345'678'901), "12.34B"},
        {FormatNumberCombatPowerFull(1'234'567'890'123), "1,234B"},
        {FormatNumberCombatPowerShort(999), "999"},
        {FormatNumberCombatPowerShort(1999), "1.9K"},
        {FormatDamageNumber(1999), "1K"},
        {FormatNumberThousandsWithTxt("+1234 of 56789!"), "+1,234 of 56,789!"},
        {ToSizeSuffix(999, 1), "999.0 bytes"},
        {ToSizeSuffix(1000, 1), "1.0 KB"},
        {ToSizeSuffix(-1536, 2), "-1.5 KB"},
    };
    for (const auto& [actual, expected] : cases) {
        EXPECT_EQ(actual, expected);
    }
}

TEST_F(Localization, DurationsShowTheUnitsThatMatter)
{
    // GetTimeString takes two instants in milliseconds and shows zero when the end lies before the
    // start. The others take seconds: 86,465 is one day and 65 seconds, so Seconds2DHM leaves out
    // the zero hours and the odd 5 seconds and gives "1d1m", and 59 seconds leave it nothing to
    // show. FormatTimeHms lets hours run past 24 and drops a minus sign.
    const std::pair<std::string, std::string> cases[] = {
        {TimeUtil::GetTimeString(5000, 0), "00:00"},
        {TimeUtil::GetTimeString(0, 3'545'000), "59:05"},
        {TimeUtil::GetTimeString(0, 3'723'000), "01:02:03"},
        {TimeUtil::GetTimeString(0, 93'600'000), "1d 02:00:00"},
        {TimeUtil::FormatTimeHms(90'000), "25:00:00"},
        {TimeUtil::FormatTimeHms(-65), "00:01:05"},
        {SCommon::Seconds2HMS(90'061), "25:01:01"},
        {SCommon::Seconds2DHM(86'465), "1d1m"},
        {SCommon::Seconds2DHM(59), ""},
        {SCommon::FormatTimeString(86'465, false), "01D01M"},
        {SCommon::FormatTimeString(0.5), "00<size= 20>S</size>"},
    };
    for (const auto& [actual, expected] : cases) {
        EXPECT_EQ(actual, expected);
    }
}

TEST_F(Localization, TheServersDayIsTheUtcDayInAnyZone)
{
    // Eight hours ahead, the local date is already 2 March while UTC is still on 1 March, so a day
    // taken from the local zone would fail the checks below.
    TheClock.SetUtcOffset(TimeSpan::FromHours(8));
    TheClock.SetUtcNow(DateTime(2026, 3, 1, 23, 59, 58));
    // The server runs 1.5 seconds ahead: 23:59:58 becomes 23:59:59.5, which leaves 500 ms to
    // midnight. The day itself stays 1 March.
    GameServerTimeMgr::m_TimeDiff = 1500;

    EXPECT_EQ(TimeUtil::GetServerTimeByToday(), DateTime(2026, 3, 1).ToUnixMilliseconds());
    EXPECT_EQ(TimeUtil::GetCountDownTimeTo0(), 500);
    // A negative minute counts as zero, so 6, -30, 15 is 06:00:15.
    EXPECT_EQ(TimeUtil::GetTodayServerTime(6, -30, 15), DateTime(2026, 3, 1, 6, 0, 15));
    EXPECT_FALSE(TimeUtil::IsSameDay(TimeUtil::GetUtcTime(), TimeUtil::GetUtcTime() + 2000));

    // Here the local day counts, and it is 2 March. A time after that day's start shows the hour
    // alone. Midnight itself already gets the date, and the first instant of the year gets the
    // year too, so both limits are exclusive.
    EXPECT_EQ(Formula::CalculateSendTime(DateTime(2026, 3, 2, 7, 5).Ticks()), "07:05");
    EXPECT_EQ(Formula::CalculateSendTime(DateTime(2026, 3, 2).Ticks()), "03/02 00:00");
    EXPECT_EQ(Formula::CalculateSendTime(DateTime(2026, 1, 1).Ticks()), "2026/01/01 00:00");
}

TEST(LocalDates, UseTheZonesOffsetAtThatInstant)
{
    // The rule gives one hour ahead of UTC in winter and two in summer, and tzset makes the C
    // library take it up. Noon UTC in July is therefore 14:00; the winter offset would give 13:00.
    // The second check converts back and must land on the same instant.
    setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
    tzset();
    const int64_t summer = DateTime(2024, 7, 1, 12).ToUnixMilliseconds();
    EXPECT_EQ(TimeUtil::ConvertUnixTimeStampToDateTime(std::to_string(summer)), DateTime(2024, 7, 1, 14));
    EXPECT_EQ(TimeUtil::DateTimeToTimestamp(DateTime(2024, 7, 1, 14)), summer);
}

} // namespace
} // namespace QEL
