/*
 * Checks which buildings StormGameTargetSelector picks for attacks and which ones StormGameUtil
 * counts as the outer edge. Grid lays out the targets and returns their ids, and Repairs then
 * gives the game a repair system in which some of them are damaged or broken. That order matters,
 * because Repairs only knows the targets that exist when it is called. The picks are random, so
 * the tests compare sets and counts, or pin the seed.
 */
#include "game/storm/StormGameTargetSelector.h"

#include "base/random/Random.h"
#include "game/storm/RepairSystem.h"
#include "game/storm/StormGamePlayModule.h"
#include "game/storm/StormGameUtil.h"
#include "support/config/BakedTables.h"
#include "support/core/CoreTest.h"
#include "support/game/StormTestTargets.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <memory>

namespace Q7::ScriptGame::StormGame {
namespace {

using test::StormTestTarget;
using testing::UnorderedElementsAre;
using testing::UnorderedElementsAreArray;

/// Buildings on a grid of 3 by 3, `side` cells wide with corners `step` cells apart; ids 1 to 9, row by row.
class StormTargetSelectorTest : public test::CoreTest
{
protected:
    void TearDown() override
    {
        StormGamePlayModule::I().RepairSystem = nullptr;
        // The targets go while the core is still up, and after the module has let go of the repair
        // system that knows them.
        Targets.clear();
        CoreTest::TearDown();
    }

    TargetList Grid(int side, int step)
    {
        TargetList ids;
        for (int row = 0; row < 3; ++row) {
            for (int column = 0; column < 3; ++column) {
                // Ids run from 1, row by row: row 1 and column 2 give 1 * 3 + 2 + 1 = 6, and the
                // middle is 5.
                const int64_t id = row * 3 + column + 1;
                // Each target sits behind its own pointer, so its address stays the same when the
                // vector grows.
                Targets.push_back(
                    std::make_unique<StormTestTarget>(id, RectInt(column * step, row * step, side, side)));
                ids.push_back(id);
            }
        }
        return ids;
    }

    /// The repair system of a game that knows the targets; those listed lost the hit points given.
    void Repairs(const std::vector<std::pair<int64_t, float>>& damage = {})
    {
        const Ptr<RepairSystem> repairs = New<RepairSystem>();
        repairs->Init({});
        for (const auto& target : Targets) {
            repairs->AppendTarget(*target);
        }
        for (const auto& [id, lost] : damage) {
            Target(id).Collected = lost;
        }
        // The first update turns the collected damage into lost hit points, the second derives the
        // states from them. With a step of 0 no time passes.
        repairs->Update(0);
        repairs->Update(0);
        StormGamePlayModule::I().RepairSystem = repairs;
    }

    // The id must be in Targets, since the result of the search is dereferenced at once.
    StormTestTarget& Target(int64_t id) { return **std::ranges::find(Targets, id, &StormTestTarget::Id); }

    std::vector<std::unique_ptr<StormTestTarget>> Targets;
    test::BakedTables Tables{""};
};

TEST_F(StormTargetSelectorTest, TheOuterEdgeOfSeparateFootprintsIsAllButTheMiddle)
{
    OrderedSet<int64_t> edge;
    // Buildings two cells wide with corners three apart leave a gap of one cell between
    // neighbours.
    StormGameUtil::FetchOutsideTargets(Grid(2, 3), edge);
    EXPECT_THAT(std::vector<int64_t>(edge.begin(), edge.end()), UnorderedElementsAre(1, 2, 3, 4, 6, 7, 8, 9));
}

TEST_F(StormTargetSelectorTest, OverlappingFootprintsLeaveOnlyTheCornersOnTheEdge)
{
    OrderedSet<int64_t> edge;
    // Three cells wide with corners two apart, neighbours share a strip one cell wide.
    StormGameUtil::FetchOutsideTargets(Grid(3, 2), edge);
    EXPECT_THAT(std::vector<int64_t>(edge.begin(), edge.end()), UnorderedElementsAre(1, 3, 7, 9));
}

TEST_F(StormTargetSelectorTest, IntactBuildingsComeFirstAndOneFrameNeverPicksABuildingTwice)
{
    const TargetList all = Grid(2, 3);
    // Losing 30 of 100 hit points makes a building damaged; losing all 100 breaks it.
    Repairs({{1, 30}, {2, 30}, {3, 30}, {4, 30}, {5, 30}, {6, 100}, {7, 30}});
    // Standing intact: 8 and 9. Damaged: 1 to 5 and 7. Broken: 6.
    StormGameTargetSelector selector(all);
    for (uint64_t seed = 1; seed <= 10; ++seed) {
        base::Random::Pin(seed);
        // Forgets the picks so far, as a new frame would; without it the second seed would find
        // nearly everything taken.
        selector.SetDirty();
        TargetList first;
        EXPECT_TRUE(selector.Select(3, first));
        ASSERT_EQ(first.size(), 3U);
        // Both intact buildings must be used up before a damaged one fills the third place.
        EXPECT_THAT(TargetList(first.begin(), first.begin() + 2), UnorderedElementsAre(8, 9));
        EXPECT_NE(first[2], 6);
        TargetList rest;
        // Six buildings are damaged and one of them is already taken, so five remain. The answer
        // is false because ten were asked for, yet the five are still handed over.
        EXPECT_FALSE(selector.Select(10, rest));
        EXPECT_EQ(rest.size(), 5U) << "the damaged ones left, never the broken one";
        EXPECT_EQ(std::ranges::count(rest, first[2]), 0);
    }
}

TEST_F(StormTargetSelectorTest, AttacksFromOutsideFallBackOnBrokenBuildings)
{
    const TargetList all = Grid(2, 3);
    // Every building on the edge is broken and only the middle one is intact, so a choice by state
    // alone would take 5.
    Repairs({{1, 100}, {2, 100}, {3, 100}, {4, 100}, {6, 100}, {7, 100}, {8, 100}, {9, 100}});
    StormGameTargetSelector selector(all);
    TargetList picked;
    EXPECT_TRUE(selector.SelectOutside(2, picked));
    EXPECT_EQ(picked.size(), 2U);
    EXPECT_EQ(std::ranges::count(picked, 5), 0) << "the middle is not on the edge";
}

TEST_F(StormTargetSelectorTest, AKindWithFewerBuildingsThanAskedRepeatsThem)
{
    Targets.push_back(std::make_unique<StormTestTarget>(1, RectInt(0, 0, 2, 2), 111801));
    Targets.push_back(std::make_unique<StormTestTarget>(2, RectInt(5, 0, 2, 2), 111802));
    Targets.push_back(std::make_unique<StormTestTarget>(3, RectInt(10, 0, 2, 2), 111801));
    StormGameTargetSelector selector({1, 2, 3});
    TargetList picked;
    EXPECT_TRUE(selector.SelectByCfgId(111801, 3, picked));
    // The two matching buildings are added as a whole round each time until at least three are
    // there, so asking for three gives four.
    EXPECT_THAT(picked, testing::ElementsAre(1, 3, 1, 3));
    TargetList none;
    // A kind that no building has must end with false and an empty list, since there is nothing to
    // repeat.
    EXPECT_FALSE(selector.SelectByCfgId(111899, 3, none));
    EXPECT_TRUE(none.empty());
}

} // namespace
} // namespace Q7::ScriptGame::StormGame
