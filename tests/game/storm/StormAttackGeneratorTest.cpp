#include "game/storm/StormGameAttackGenerator.h"

#include "base/random/Random.h"
#include "config/tables/storm.h"
#include "game/storm/AttackSystem.h"
#include "support/config/BakedTables.h"
#include "support/core/CoreTest.h"

#include <gmock/gmock.h>

#include <numeric>

namespace Q7::ScriptGame::StormGame {
namespace {

using testing::ElementsAre;

/// The attack table of these tests: one type with three strengths, one with two, one with one, and one whose only row
/// deals nothing.
constexpr const char* kTables = R"(
table StormGame:
  1: {AttackLvl: 1, NormalDistSigma: 10, RefreshDuration: 60s, RefreshInterval: 10s}
  2: {AttackLvl: 1, NormalDistSigma: 0, RefreshDuration: 60s, RefreshInterval: 10s}
  3: {AttackLvl: 1, NormalDistSigma: 10, RefreshDuration: 60s, RefreshInterval: 0}
table StormGameAttack:
  defaults: {AttackLvl: 1, TargetNum: 1}
  1: {AttackType: StormGameAttackType.ThunderSmall, AttackVal: 200}
  2: {AttackType: StormGameAttackType.ThunderSmall, AttackVal: 120}
  3: {AttackType: StormGameAttackType.ThunderSmall, AttackVal: 40}
  4: {AttackType: StormGameAttackType.HitSky, AttackVal: 200}
  5: {AttackType: StormGameAttackType.HitSky, AttackVal: 180}
  6: {AttackType: StormGameAttackType.HitWater, AttackVal: 120}
  7: {AttackType: StormGameAttackType.Wave, AttackVal: 0}
  8: {AttackType: StormGameAttackType.ThunderBig, AttackVal: 10, AttackLvl: 5}
)";

class StormAttackGeneratorTest : public test::CoreTest
{
protected:
    static Ptr<XCfg::StormGame> Game(int id) { return XCfg::StormGame::I().Get(id); }

    static std::vector<AttackData> Wave(float value)
    {
        const StormGameAttackGenerator generator(Game(1), value);
        const Ptr<AttackSystem> idle = New<AttackSystem>();
        std::vector<AttackData> attacks;
        generator.DoGenerate(*idle, value, attacks);
        return attacks;
    }

    test::BakedTables Tables{kTables};
};

TEST_F(StormAttackGeneratorTest, TheTotalFollowsABellCurveOverTheIntervalsAndTheTailsComeFirst)
{
    const StormGameAttackGenerator generator(Game(1), 1000);
    const std::vector<float>& waves = generator.AttackValues();
    const std::vector<float> expected{0.00237F, 0.02138F, 0.13581F, 0.34127F, 0.34168F, 0.13607F, 0.02143F};
    ASSERT_EQ(waves.size(), expected.size());
    for (size_t i = 0; i < waves.size(); ++i) {
        EXPECT_NEAR(waves[i] / 1000, expected[i], 2e-5) << "wave " << i;
    }
    EXPECT_NEAR(std::accumulate(waves.begin(), waves.end(), 0.0F), 1000, 0.01);
}

TEST_F(StormAttackGeneratorTest, AnIntervalOrSpreadThatIsNotPositiveGivesTheWholeTotalAtOnce)
{
    for (const int game : {2, 3}) {
        const StormGameAttackGenerator generator(Game(game), 900);
        EXPECT_THAT(generator.AttackValues(), ElementsAre(900)) << "game " << game;
    }
}

TEST_F(StormAttackGeneratorTest, AWaveTakesTheStrongestRowThatFitsWhatIsLeftAndDropsTypesThatWouldOverdoIt)
{
    // Strengths above the game's level never come; neither do rows that deal nothing, which would never end a wave.
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        base::Random::Pin(seed);
        const std::vector<AttackData> attacks = Wave(50);
        float dealt = 0;
        for (const AttackData& attack : attacks) {
            const auto& types = XCfg::StormGameAttackType::I();
            EXPECT_NE(attack.Type, types.ThunderBig());
            EXPECT_NE(attack.Type, types.Wave());
            // 200 and 180 against 50 are more than three times too strong, so falling things never come.
            EXPECT_NE(attack.Type, types.HitSky());
            if (attack.Type == types.ThunderSmall()) {
                EXPECT_FLOAT_EQ(attack.Damage, 40);
            }
            dealt += attack.Damage;
        }
        EXPECT_LE(dealt, 50.001F);
        EXPECT_GT(dealt, 0);
    }
}

TEST_F(StormAttackGeneratorTest, AStrongerOnlyRowDealsWhatIsLeftOfTheWave)
{
    // Only the floating debris is near enough to the wave of 50: 120 is within three times, and deals the rest.
    bool sawDebris = false;
    for (uint64_t seed = 1; seed <= 40 && !sawDebris; ++seed) {
        base::Random::Pin(seed);
        for (const AttackData& attack : Wave(50)) {
            if (attack.Type == XCfg::StormGameAttackType::I().HitWater()) {
                EXPECT_FLOAT_EQ(attack.Damage, 50);
                sawDebris = true;
            }
        }
    }
    EXPECT_TRUE(sawDebris);
}

} // namespace
} // namespace Q7::ScriptGame::StormGame
