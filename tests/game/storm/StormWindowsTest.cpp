/*
 * Checks the numbers and texts that the storm windows show through their static functions, with
 * plain values in and out, so no window, scene or fixture is needed.
 */
#include "game/storm/UIStormGameEntrance.h"
#include "game/storm/UIStormGameHud.h"
#include "game/storm/UIStormGameReward.h"

#include <gtest/gtest.h>

namespace Q7::ScriptGame::StormGame {
namespace {

TEST(StormWindows, ATasksProgressNeverShowsMoreThanItsTargetAndIsColouredWhileShort)
{
    EXPECT_EQ(UIStormGameEntrance::ProgressText(7, 5), "(5/5)");
    EXPECT_EQ(UIStormGameEntrance::ProgressText(5, 5), "(5/5)");
    EXPECT_EQ(UIStormGameEntrance::ProgressText(2, 5), "(<color=#f76c59>2</color>/5)");
}

TEST(StormWindows, TheShownScoreClosesSevenTimesTheFramesShareOfTheGapAndSnapsWithinTen)
{
    struct Case
    {
        int64_t Shown;
        int64_t Target;
        float DeltaTime;
        int64_t Next;
    };
    // From 0 towards 1000, 0.1 s closes 7 * 0.1 of the gap, 700; 0.5 s would close 3.5 gaps and
    // stops at the target. In 0.13 s, 0 comes to 91 of 100, and the 9 left snap.
    for (const Case& c : {Case{0, 1000, 0.1F, 700}, Case{0, 1000, 0.5F, 1000}, Case{1000, 0, 0.1F, 300},
                          Case{0, 9, 0.0F, 9}, Case{0, 100, 0.0F, 0}, Case{0, 100, 0.13F, 100}}) {
        EXPECT_EQ(UIStormGameHud::StepScore(c.Shown, c.Target, c.DeltaTime), c.Next)
            << c.Shown << " towards " << c.Target << " in " << c.DeltaTime << " s";
    }
}

TEST(StormWindows, TheResultScoreIsTheRepairScoreTimesTheShareOfSurvivorsAndZeroWithoutTargets)
{
    EXPECT_EQ(UIStormGameReward::ResultScore(3, 4, 1000), 750);
    // 1000 / 3 is 333.3, and the fraction is dropped.
    EXPECT_EQ(UIStormGameReward::ResultScore(1, 3, 1000), 333);
    EXPECT_EQ(UIStormGameReward::ResultScore(0, 0, 1000), 0);
    EXPECT_EQ(UIStormGameReward::ResultScore(4, 4, 0), 0);
}

} // namespace
} // namespace Q7::ScriptGame::StormGame
