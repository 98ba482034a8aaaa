/*
 * Checks how RepairSystem turns collected damage into lost hit points and states, how workers
 * repair them, and how ScoreSystem turns repairs into points and stars. A test puts damage into
 * Collected of a target and runs frames; Update takes it from there. Two frames are usually
 * needed, one for the hit points and one for the state that follows from them. Finished repairs
 * reach the tests as events, which the fixture collects in Finished.
 */
#include "game/storm/RepairSystem.h"

#include "core/events/EventMgr.h"
#include "core/module/ModuleMgr.h"
#include "game/storm/ScoreSystem.h"
#include "game/storm/StormEvents.h"
#include "game/storm/StormGamePlayModule.h"
#include "net/time/GameTime.h"
#include "support/config/BakedTables.h"
#include "support/core/CoreTest.h"
#include "support/game/StormTestTargets.h"

#include <gmock/gmock.h>

#include <cmath>
#include <limits>

namespace Q7::ScriptGame::StormGame {
namespace {

using test::StormTestTarget;
using testing::ElementsAre;

// The row belongs to the hall through its building id 111801. The home has no row.
constexpr const char* kTables = R"(
table StormGameBuilding:
  1: {BuildingID: 111801, ScoreTimes: 1.5, RepairWorker: 2}
)";

/// One game's repair system over a hall (id 1, needs two workers) and a home (id 2), with three workers; the sample
/// repairs 10 hit points a second.
class StormRepairTest : public test::CoreTest
{
protected:
    void SetUp() override
    {
        ModuleMgr::I().Register(GameTime::I());
        // The workers are handed over first, then the buildings, and only the finished system is
        // given to the module.
        Repairs->Init({11, 12, 13});
        Repairs->AppendTarget(Hall);
        Repairs->AppendTarget(Home);
        StormGamePlayModule::I().RepairSystem = Repairs;
        EventMgr::I().RegisterEvent(kListener,
                                    [this](const TEventRepairFinish& event) { Finished.push_back(event.RepairPct); });
    }

    void TearDown() override
    {
        EventMgr::I().UnregisterEvent(kListener);
        StormGamePlayModule::I().RepairSystem = nullptr;
        ModuleMgr::I().UnRegister(GameTime::I());
        CoreTest::TearDown();
    }

    float HpOf(const StormTestTarget& target) const { return Repairs->GetRepairTarget(target.Id).Hp; }
    RepairState StateOf(const StormTestTarget& target) const
    {
        RepairState state = RepairState::Intact;
        Repairs->GetTargetState(target.Id, state);
        return state;
    }
    // The repair system is not moved on by Step alone, so each frame updates it by hand.
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i) {
            Step();
            Repairs->Update(kFrame);
        }
    }
    // The target must already be damaged, since the wait ends as soon as its state is Intact.
    void RepairUntilWhole(StormTestTarget& target, std::vector<int64_t> workers)
    {
        Repairs->StartRepairMove(target, std::move(workers));
        RunUntil(
            [&] {
                Repairs->Update(kFrame);
                return StateOf(target) == RepairState::Intact;
            },
            30);
    }

    static constexpr const char* kListener = "StormRepairTest";
    // Members are built in the order they are declared, so the tables are in place before the
    // repair system and the targets.
    test::BakedTables Tables{kTables};
    Ptr<RepairSystem> Repairs = New<RepairSystem>();
    StormTestTarget Hall{1, RectInt(0, 0, 12, 12), 111801};
    StormTestTarget Home{2, RectInt(20, 0, 6, 6)};
    std::vector<float> Finished;
};

TEST_F(StormRepairTest, DamageBecomesLostHitPointsTheNextFrameAndABuildingAtNoneBreaksTheFrameAfter)
{
    // Hit points start at 100, so 40 leaves 60, and 30 more leaves 30. The 80 after that would go
    // below zero and stops at 0.
    Home.Collected = 40;
    Frames(1);
    EXPECT_FLOAT_EQ(HpOf(Home), 60);
    EXPECT_EQ(Home.Collected, 0);
    EXPECT_EQ(StateOf(Home), RepairState::Intact) << "the state follows the frame before's hit points";
    Home.Collected = 30;
    Frames(1);
    EXPECT_FLOAT_EQ(HpOf(Home), 30);
    EXPECT_EQ(StateOf(Home), RepairState::Damaged);
    Home.Collected = 80;
    Frames(1);
    EXPECT_FLOAT_EQ(HpOf(Home), 0);
    Frames(1);
    EXPECT_EQ(StateOf(Home), RepairState::Broken);
    Home.Collected = 10;
    Frames(2);
    EXPECT_FLOAT_EQ(HpOf(Home), 0) << "a broken building takes no more damage";
    int32_t total = 0;
    // Only the hall still stands, while the total counts the broken home as well.
    EXPECT_EQ(Repairs->GetSurviveBuildingCount(total), 1);
    EXPECT_EQ(total, 2);
}

TEST_F(StormRepairTest, ATargetThatCannotBreakStaysDamagedAtNoHitPoints)
{
    Hall.Breakable = false;
    // More than the full 100 hit points, so that nothing is left, and the third frame gives the
    // state time to settle.
    Hall.Collected = 150;
    Frames(3);
    EXPECT_EQ(StateOf(Hall), RepairState::Damaged);
}

TEST_F(StormRepairTest, ARepairRestoresTenHitPointsASecondWhateverTheCrewAndSumsAllRepairsOfTheTarget)
{
    Hall.Collected = 50;
    Frames(2);
    ASSERT_EQ(StateOf(Hall), RepairState::Damaged);
    const int64_t start = GameTime::I().Time();
    RepairUntilWhole(Hall, {11, 12});
    // 50 lost hit points at 10 a second take 5 seconds. The clock counts milliseconds, hence the
    // division.
    EXPECT_NEAR(static_cast<double>(GameTime::I().Time() - start) / 1000, 5, 0.1) << "two workers are no faster";
    EXPECT_THAT(Hall.States, ElementsAre(RepairState::Damaged, RepairState::Repairing, RepairState::Intact));
    ASSERT_EQ(Finished.size(), 1U);
    EXPECT_NEAR(Finished[0], 50, 1);
    EXPECT_FALSE(Repairs->IsWorking(11));
    EXPECT_FALSE(Repairs->IsWorking(12));

    Hall.Collected = 20;
    Frames(2);
    // One worker is enough to finish the hall, although its row asks for two.
    RepairUntilWhole(Hall, {13});
    ASSERT_EQ(Finished.size(), 2U);
    // The second repair restores only 20, but the event carries 50 + 20 = 70.
    EXPECT_NEAR(Finished[1], 70, 1) << "the amount of both repairs together";
}

TEST_F(StormRepairTest, IdleWorkersComeInWorkerOrderAndACountBelowOneAsksForAll)
{
    Home.Collected = 50;
    Frames(2);
    // Worker 12 is now busy, which leaves 11 and 13. Asking for three therefore yields two, and
    // the total still counts all three workers.
    Repairs->StartRepairMove(Home, {12});
    const struct
    {
        int32_t Count;
        std::vector<int64_t> Idle;
    } cases[] = {{1, {11}}, {2, {11, 13}}, {3, {11, 13}}, {0, {11, 13}}, {-1, {11, 13}}};
    for (const auto& [count, idle] : cases) {
        std::vector<int64_t> found;
        int32_t total = 0;
        Repairs->GetIdleWorkers(found, total, count);
        EXPECT_EQ(found, idle) << "count " << count;
        EXPECT_EQ(total, 3);
    }
}

TEST_F(StormRepairTest, DamagedIsBelowAHundredHitPoints)
{
    // 99.5 hit points are left, so even half a point lost counts as damage.
    Home.Collected = 0.5F;
    Frames(2);
    EXPECT_EQ(StateOf(Home), RepairState::Damaged);
    // Starts as Broken to show that an unknown id does not just return false but also overwrites
    // the state with Intact.
    RepairState unknown = RepairState::Broken;
    EXPECT_FALSE(Repairs->GetTargetState(99, unknown));
    EXPECT_EQ(unknown, RepairState::Intact);
}

TEST_F(StormRepairTest, StarsGrowWithTheRepairedShareAndAGameWithoutBuildingsHasNone)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The steps lie at 0.4 and 0.7, each belonging to the higher number of stars. NaN fails every
    // comparison, so it needs a case of its own.
    const struct
    {
        float Ratio;
        int32_t Stars;
    } cases[] = {{nan, 0}, {0, 0}, {-1, 0}, {0.01F, 1}, {0.39F, 1}, {0.4F, 2}, {0.69F, 2}, {0.7F, 3}, {0.8F, 3}};
    for (const auto& [ratio, stars] : cases) {
        EXPECT_EQ(ScoreSystem::StarsOf(ratio), stars) << "ratio " << ratio;
    }
    // No buildings make the surviving share 0 / 0.
    StormGamePlayModule::I().RepairSystem = New<RepairSystem>();
    StormGamePlayModule::I().TotalAttackValue = 900;
    const Ptr<ScoreSystem> score = New<ScoreSystem>();
    // A high score is given, so that the missing star comes from the missing buildings and not
    // from a lack of points.
    score->Score = 9000;
    score->Evaluate();
    EXPECT_EQ(score->Star, 0);
}

TEST_F(StormRepairTest, ARepairScoresWholeHundredsRoundedUpAndWeighedByTheBuilding)
{
    const Ptr<ScoreSystem> score = New<ScoreSystem>();
    score->Init();
    std::vector<std::pair<float, float>> changes;
    EventMgr::I().RegisterEvent(kListener,
                                [&](const TEventScoreChange& event) { changes.emplace_back(event.Pre, event.Cur); });
    // The events are fired directly, so no repair has to run. The hall's factor of 1.5 enters the
    // first result.
    EventMgr::I().FireEvent(kListener, TEventRepairFinish{.Target = &Hall, .RepairPct = 12.5F});
    EventMgr::I().FireEvent(kListener, TEventRepairFinish{.Target = &Home, .RepairPct = 0});
    // A repair of 0 adds nothing, yet the change is still announced, with the same score before
    // and after.
    EXPECT_THAT(changes, ElementsAre(std::pair(0.0F, 200.0F), std::pair(200.0F, 200.0F)));
    score->DeInit();
}

} // namespace
} // namespace Q7::ScriptGame::StormGame
