/*
 * Sends single attacks into an AttackSystem and checks the hits and damage on the building and the
 * ids that come back with the finish events. Each test calls Start once, which wires the repair
 * system, the selector and the attack system together, and then lets frames run. Damage is read
 * from Home, while the listener added in SetUp gathers the finished ids in Finished in the order
 * they arrive. TearDown undoes the wiring, because the managers and the play module are shared by
 * the whole process.
 */
#include "game/storm/AttackSystem.h"

#include "config/tables/storm.h"
#include "core/events/EventMgr.h"
#include "core/module/ModuleMgr.h"
#include "game/storm/RepairSystem.h"
#include "game/storm/StormEvents.h"
#include "game/storm/StormGamePlayModule.h"
#include "game/storm/StormGameTargetSelector.h"
#include "game/storm/StormGameUtil.h"
#include "game/storm/TornadoAttack.h"
#include "net/time/GameTime.h"
#include "support/config/BakedTables.h"
#include "support/core/CoreTest.h"
#include "support/game/StormTestTargets.h"

#include <gmock/gmock.h>

namespace Q7::ScriptGame::StormGame {
namespace {

using test::StormTestTarget;
using testing::ElementsAre;

/// A game's attack system over one building, or none, with the implementations of the process.
class StormAttackTest : public test::CoreTest
{
protected:
    void SetUp() override
    {
        ModuleMgr::I().Register(GameTime::I());
        EventMgr::I().RegisterEvent(kListener,
                                    [this](const TEventAttackFinish& event) { Finished.push_back(event.Id); });
    }

    void TearDown() override
    {
        // Attacks is still null if a test ends before it calls Start.
        if (Attacks) {
            Attacks->DeInit();
        }
        EventMgr::I().UnregisterEvent(kListener);
        StormGamePlayModule::I().RepairSystem = nullptr;
        ModuleMgr::I().UnRegister(GameTime::I());
        CoreTest::TearDown();
    }

    // Every id in the list must belong to a living test target, since the result of Find is
    // dereferenced unchecked. An empty list gives a game without buildings.
    void Start(TargetList targets)
    {
        const Ptr<RepairSystem> repairs = New<RepairSystem>();
        repairs->Init({});
        for (const int64_t id : targets) {
            repairs->AppendTarget(*StormTargets::Find(id));
        }
        StormGamePlayModule::I().RepairSystem = repairs;
        Selector = std::make_unique<StormGameTargetSelector>(targets);
        Attacks = New<AttackSystem>();
        // The attack system gets a bare pointer to the selector, so Selector has to stay alive as
        // long as Attacks is in use.
        Attacks->Init({.Selector = Selector.get(), .AttackMap = StormGameUtil::StormGameAttackMap()});
    }

    static const XCfg::StormGameAttackType& Types() { return XCfg::StormGameAttackType::I(); }

    static constexpr const char* kListener = "StormAttackTest";
    test::BakedTables Tables{""};
    StormTestTarget Home{1, RectInt(60, 60, 6, 6)};
    std::unique_ptr<StormGameTargetSelector> Selector;
    Ptr<AttackSystem> Attacks;
    std::vector<int64_t> Finished;
};

TEST_F(StormAttackTest, LightningOnOneBuildingStrikesItAsOftenAsAskedWithAShareEachAndFinishesOnce)
{
    Start({1});
    // Damage is the total of the attack: 90 over three strikes is 30 each, and the three together
    // bring Collected back to 90.
    Attacks->Attack({.Id = 7, .Type = Types().ThunderBig(), .Damage = 90, .TargetNum = 3}, 0);
    Step();
    EXPECT_EQ(Home.Hits, 3);
    EXPECT_FLOAT_EQ(Home.Collected, 90);
    EXPECT_THAT(Finished, ElementsAre(7));
    EXPECT_FALSE(Attacks->IsAttackTypeExecuting(Types().ThunderBig()));
}

TEST_F(StormAttackTest, AttacksWithoutATargetFinishAtOnceSoThatTheNextCanCome)
{
    Start({});
    // The type doubles as the id, so that Finished tells which of the four types have ended.
    for (const int type : {Types().HitSky(), Types().HitWater(), Types().Waterspout(), Types().ThunderSmall()}) {
        Attacks->Attack({.Id = type, .Type = type, .Damage = 10, .TargetNum = 1}, 0);
    }
    Step();
    EXPECT_THAT(Finished, testing::UnorderedElementsAre(Types().HitSky(), Types().HitWater(), Types().Waterspout(),
                                                        Types().ThunderSmall()));
    EXPECT_FALSE(Attacks->IsAttackTypeExecuting(Types().Waterspout()));
}

TEST_F(StormAttackTest, ASecondWaterspoutWhileOneRunsFinishesUnderItsOwnId)
{
    Start({1});
    Attacks->Attack({.Id = 1, .Type = Types().Waterspout(), .Damage = 30, .TargetNum = 1}, 0);
    // Both attacks start before the first frame, so the second meets the first still running.
    Attacks->Attack({.Id = 2, .Type = Types().Waterspout(), .Damage = 30, .TargetNum = 1}, 0);
    Step();
    EXPECT_THAT(Finished, ElementsAre(2));
    EXPECT_TRUE(Attacks->IsAttackTypeExecuting(Types().Waterspout()));
    // Thirteen seconds leave a margin of one second over the twelve that the first needs.
    RunFor(13);
    EXPECT_THAT(Finished, ElementsAre(2, 1)) << "the first ends twelve seconds after it began";
    EXPECT_EQ(Home.Hits, 1) << "it hit its building once, on the way past";
    EXPECT_FALSE(Attacks->IsAttackTypeExecuting(Types().Waterspout()));
}

TEST_F(StormAttackTest, FallingThingsLandAfterTheirDelayEachFinishingOnce)
{
    Start({1});
    // The damage is shared here too, 10 for each of the two things, but every landing reports the
    // finish, so id 5 comes twice.
    Attacks->Attack({.Id = 5, .Type = Types().HitSky(), .Damage = 20, .TargetNum = 2}, 0);
    Step();
    EXPECT_EQ(Home.Hits, 0);
    RunFor(1);
    EXPECT_EQ(Home.Hits, 2);
    EXPECT_FLOAT_EQ(Home.Collected, 20);
    EXPECT_THAT(Finished, ElementsAre(5, 5));
}

TEST_F(StormAttackTest, LastingDamageTicksEachSecondForItsDuration)
{
    Start({1});
    Attacks->Attack({.Id = 3,
                     .Type = Types().ThunderSmall(),
                     .Damage = 10,
                     .TargetNum = 1,
                     .Dot = 2,
                     .DotInterval = 1000,
                     .DotDuration = 5000},
                    0);
    Step();
    EXPECT_FLOAT_EQ(Home.Collected, 10);
    EXPECT_EQ(Attacks->DotComp().Count(), 1U);
    // The condition also does the work: each evaluation advances the lasting damage by one frame,
    // until no entry is left.
    RunUntil(
        [&] {
            Attacks->DotComp().Update(kFrame);
            return Attacks->DotComp().Count() == 0;
        },
        10);
    // The strike itself gives 10, and 5000 / 1000 = 5 ticks of 2 add another 10. The tolerance
    // allows one tick more or less at the ends.
    EXPECT_NEAR(Home.Collected, 20, 2.01) << "about five ticks of 2";
}

} // namespace
} // namespace Q7::ScriptGame::StormGame
