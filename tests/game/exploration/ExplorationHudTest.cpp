#include "game/exploration/UIExplorationHud.h"

#include "base/time/DateTime.h"
#include "support/config/BakedTables.h"
#include "support/core/CoreTest.h"

#include <gtest/gtest.h>

namespace Q7::ScriptGame::Exploration {
namespace {

/// The countdown of the exploration HUD to the next hour at which the loop points refresh, on a server clock that
/// the test sets.
class ExplorationHudTest : public test::CoreTest
{
protected:
    void At(int hour, int minute)
    {
        TheClock.SetUtcNow(DateTime(2026, 3, 2, hour, minute));
        Step();
    }

    test::BakedTables Tables{""};
};

TEST_F(ExplorationHudTest, TheNextRefreshIsTheFirstOfTheHoursStillAheadTodayElseTheFirstTomorrow)
{
    // The sample refreshes at 0, 8 and 16 o'clock.
    struct Case
    {
        int hour;
        int minute;
        int64_t seconds;
    };
    for (const Case c : {Case{6, 0, 2 * 3600}, Case{9, 30, 6 * 3600 + 1800}, Case{16, 0, 8 * 3600}, Case{23, 59, 60},
                         Case{0, 0, 8 * 3600}}) {
        At(c.hour, c.minute);
        // A frame has passed since the clock was set: the whole seconds are one short.
        EXPECT_EQ(UIExplorationHud::GetNextRefreshTime(), c.seconds - 1) << c.hour << ":" << c.minute;
    }
}

} // namespace
} // namespace Q7::ScriptGame::Exploration
