/*
 * Tests the clock of the game's day and the table that maps its hours to effect hours. The first
 * fixture registers game time and the clock as modules, lets time pass with RunFor() and sends the
 * server's day through the message manager. A whole day takes 7200 s there, so 300 s are one hour
 * and 150 s half an hour. The second fixture needs only a table.
 */
#include "core/module/ModuleMgr.h"
#include "game/weather/DayNightModule.h"
#include "game/weather/DayNightUtil.h"
#include "net/messages/MessageMgr.h"
#include "net/time/GameTime.h"
#include "protocol/messages/player.h"
#include "script/settings/ClientConfig.h"
#include "support/config/BakedTables.h"
#include "support/core/CoreTest.h"

namespace Q7::ScriptGame::Weather {
namespace {

class DayNightTest : public test::CoreTest
{
protected:
    void SetUp() override
    {
        const Ptr<ClientConfig> config = New<ClientConfig>();
        config->WeatherCfg.StartHour = 6;
        SingletonConfig<ClientConfig>::Set(config);
        ModuleMgr::I().Register(GameTime::I());
        ModuleMgr::I().Register(Clock(), true);
        // The sample day is shorter; this one is the length that the server uses.
        Clock().RealWholeDayTime = 7200;
        Clock().SetActive(true);
    }

    void TearDown() override
    {
        ModuleMgr::I().UnRegister(Clock());
        ModuleMgr::I().UnRegister(GameTime::I());
        SingletonConfig<ClientConfig>::Set(nullptr);
        CoreTest::TearDown();
    }

    static DayNightModule& Clock() { return DayNightModule::I(); }

    // The period is the time into the day in milliseconds: 3,600,000 ms is half of 7200 s, so the
    // clock shows 12.
    static void ServerDay(int64_t curPeriodMs)
    {
        const Ptr<cspb::DayNightNtf> ntf = New<cspb::DayNightNtf>();
        ntf->curPeriodMs = curPeriodMs;
        MessageMgr::HandleMessage(ntf);
    }

    test::BakedTables Tables{""};
};

TEST_F(DayNightTest, TheClockRunsFromTheStartHourUntilTheServerTellsTheDay)
{
    EXPECT_FLOAT_EQ(Clock().DayHour, 6);
    RunFor(300);
    EXPECT_NEAR(Clock().DayHour, 7, 0.01);

    ServerDay(3'600'000);
    EXPECT_FLOAT_EQ(Clock().DayHour, 12);
    EXPECT_FLOAT_EQ(Clock().Minutes, 0);
    RunFor(150);
    EXPECT_NEAR(Clock().DayHour, 12.5, 0.01);
    EXPECT_NEAR(Clock().Minutes, 30, 0.5);
}

TEST_F(DayNightTest, AnHourSetByHandIsTakenModuloTheDay)
{
    // A plain remainder would leave -1 as it is; the clock has to wrap it up to 23.
    const std::vector<std::pair<float, float>> cases = {{25, 1}, {-1, 23}, {24, 0}, {10.5f, 10.5f}};
    for (const auto& [set, shown] : cases) {
        Clock().SetDayHour(set);
        EXPECT_NEAR(Clock().DayHour, shown, 0.001) << set;
    }
    Clock().SetDayProcess(0.25f);
    EXPECT_FLOAT_EQ(Clock().DayHour, 6);
}

TEST_F(DayNightTest, AFrozenClockShowsWhatIsSetAndRunsOnFromItWhenResumed)
{
    Clock().SetDayHour(10.5f);
    Clock().EnableUpdate(false);
    EXPECT_FALSE(Clock().UpdateEnabled());
    RunFor(600);
    EXPECT_NEAR(Clock().DayHour, 10.5, 0.001);

    // An hour set while frozen shows at once, and stays put after the time already frozen.
    Clock().SetDayHour(15);
    EXPECT_NEAR(Clock().DayHour, 15, 0.001);
    // Neither the hour that passes here nor freezing a frozen clock again may shift the time from
    // which it resumes.
    RunFor(300);
    Clock().EnableUpdate(false);
    Clock().EnableUpdate(true);
    Step();
    EXPECT_NEAR(Clock().DayHour, 15, 0.01);
    RunFor(150);
    EXPECT_NEAR(Clock().DayHour, 15.5, 0.01);
}

TEST_F(DayNightTest, ADayFromTheServerWhileFrozenShowsAtOnceAndRunsOnFromItWithoutLag)
{
    Clock().EnableUpdate(false);
    RunFor(600);
    ServerDay(3'600'000);
    EXPECT_NEAR(Clock().DayHour, 12, 0.001);
    // Another hour frozen: if it counted, the clock would resume at 13.
    RunFor(300);
    Clock().EnableUpdate(true);
    Step();
    EXPECT_NEAR(Clock().DayHour, 12, 0.01);
    RunFor(150);
    EXPECT_NEAR(Clock().DayHour, 12.5, 0.01);
}

TEST_F(DayNightTest, ANotificationWhileOffTheServerWaitsUntilTheServerTimeIsTakenBack)
{
    // With no day told yet there is nothing to take over, so the start hour stays.
    Clock().EnableServerTime(true, true);
    EXPECT_FLOAT_EQ(Clock().DayHour, 6);

    Clock().EnableServerTime(false, false);
    Clock().SetDayHour(20);
    ServerDay(3'600'000);
    EXPECT_NEAR(Clock().DayHour, 20, 0.001);
    RunFor(300);
    // The day told by the notification has run on for 300 s, so it is 12 + 1, not 12 and not the
    // 20 set by hand.
    Clock().EnableServerTime(true, true);
    EXPECT_NEAR(Clock().DayHour, 13, 0.01);
}

class EffectHoursTest : public test::CoreTest
{
protected:
    // Each row pairs a length in clock hours with a length in effect hours; both columns add up to
    // 24. Clock 3 is halfway through the first row, giving 2. Clock 21 is 3 hours into the last
    // row: 4 + 16 + 3 * 4 / 6 = 22.
    test::BakedTables Tables{R"(
table dayNightTime:
  1: {StdRange: 6, NewRange: 4}
  2: {StdRange: 12, NewRange: 16}
  3: {StdRange: 6, NewRange: 4}
)"};
};

TEST_F(EffectHoursTest, TheTableStretchesTheSegmentsOfTheDay)
{
    const std::vector<std::pair<float, float>> cases = {{0, 0}, {3, 2}, {12, 12}, {21, 22}, {24, 24}};
    for (const auto& [clock, effect] : cases) {
        EXPECT_NEAR(DayNightUtil::EffectHourOf(clock), effect, 1e-4) << clock;
    }
    DayNightModule::I().DayHour = 21;
    float effectHour = 0;
    // The return value is the share of the day; the hour itself comes back through the argument.
    EXPECT_NEAR(DayNightUtil::GetDayNightEffectProgress(effectHour), 22.0f / 24, 1e-6);
    EXPECT_NEAR(effectHour, 22, 1e-4);
}

} // namespace
} // namespace Q7::ScriptGame::Weather
