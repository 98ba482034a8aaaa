/*
 * Checks the building rules against a handful of table rows written into the test and a fake city
 * whose buildings, workers and queues are plain fields. BuildingRules bakes the rows, starts the
 * asset, buff and allotment managers and hands the player 120 wood. The tests then change the city
 * directly or feed notices through MessageMgr, and ask BuildingUtils for the outcome. Expected
 * values follow from kRows, so a change there has to be carried through to the tests. The last
 * test leaves the tables aside and follows workers entering and leaving a building.
 */
#include "FakeCity.h"

#include "base/text/Format.h"
#include "config/tables/assets.h"
#include "config/tables/buildings.h"
#include "config/tables/workers.h"
#include "core/events/EventMgr.h"
#include "game/kit/assets/PlayerAssetMgr.h"
#include "game/management/BuffMgr.h"
#include "game/management/BuildWorkerInteractionMgr.h"
#include "game/management/BuildingUtils.h"
#include "game/management/LUnitAllotMgr.h"
#include "net/messages/MessageMgr.h"
#include "protocol/messages/asset.h"
#include "protocol/messages/city.h"
#include "protocol/messages/player_info.h"
#include "protocol/messages/queue.h"
#include "support/config/BakedTables.h"
#include "support/core/CoreTest.h"
#include "support/game/OwnedAssets.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace Q7::ScriptGame {
namespace {

using testing::ElementsAre;

constexpr std::int32_t kHouse = 111802;
constexpr std::int32_t kHut = XCfg::BuildingIDType::BuildingHut;
constexpr std::int32_t kGarden = 111809;
constexpr std::int32_t kWall = 111820;
constexpr std::int64_t kHutId = 500;

// The gaps are cases of their own: the house has build rows up to 5 against a MaxCount of 3, the
// wall stops at row 2, the garden has no level rows, and the house's level 3 has no buffs. Two of
// the three queues are of the Build type.
constexpr const char* kRows = R"yaml(
table Building:
  111802: {MaxCount: 3, BuildShopOrder: 2, BuildShopLabel: 1, DisplayKey: 1521002, Name: LC_HOUSE}
  111803: {MaxCount: 1, BuildShopOrder: 1, BuildShopLabel: 2}
  111809: {MaxCount: 5, BuildShopOrder: 0, BuildShopLabel: 3}
table BuildingBuild:
  columns: [BuildingID, CurCount, Cost, Condition]
  rows:
    - [111809, 1, ~, "ConditionAsset(cfgID == RssIDIron, curNum >= 5)"]
    - [111802, 1, {RssIDWood: 50}]
    - [111802, 2, {RssIDWood: 500}]
    - [111802, 3, {RssIDWood: 50}]
    - [111802, 4, {RssIDWood: 50}]
    - [111802, 5]
    - [111820, 1]
    - [111820, 2]
table BuildingLevel:
  columns: [BuildingID, Level, BuildTime, UpgradeCost, UpgradeCondition, Buffs, WorkerPropertyAdd, WorkerNum]
  rows:
    - [111802, 1, 0, ~, ~, {1170001: 2}]
    - [111802, 2, 20s, {RssIDWood: 50}, ~, {1170001: 4, 1170004: 10}]
    - [111802, 3, 20s, {RssIDWood: 50, RssIDIron: 1}, "ConditionAsset(cfgID == RssIDIron, curNum >= 5)"]
    - [111803, 1, 10s, ~, ~, ~, {1170008: 1000}, 2]
    - [111803, 2, 10s]
table Buff:
  1170001: {Properties: ResidentialCapacityAdd, ValueType: BuffValueType.Abs}
  1170004: {Properties: FoodStorageCapacityAdd, ValueType: BuffValueType.Abs}
  1170008: {Properties: BuildingSpeedAdd, ValueType: BuffValueType.Pct}
  1170009: {Properties: ConstructionTimeDec, ValueType: BuffValueType.Abs}
table Worker:
  19320056: {Buffs: [[1170008, 500, 0]]}
table Queue:
  1: {Typ: QueueType.Build}
  2: {Typ: QueueType.Build}
  3: {Typ: QueueType.Research}
)yaml";

class BuildingRules : public test::CoreTest
{
protected:
    void SetUp() override
    {
        test::SetTexts({{"LC_HOUSE", "House"},
                        {"LC_MENU_building_lv", "Lv.{0}"},
                        {"LC_TIP_build_hut_no_worker", "no builder"},
                        {"LC_TIP_build_queue_max", "queues full"},
                        {"LC_TIP_build_queue_unlock", "unlock a queue"},
                        {"LC_TIP_rss_not_enough", "too poor"},
                        {"LC_TIP_building_build_max", "too many"},
                        {"LC_TIP_worker_not_enough", "no workers"}});
        PlayerAssetMgr::I().Init();
        BuffMgr::I().Init();
        LUnitAllotMgr::I().Init(nullptr);
        Own(XCfg::RssIDType::RssIDWood, 120);
    }

    void TearDown() override
    {
        LUnitAllotMgr::I().DeInit();
        BuffMgr::I().DeInit();
        PlayerAssetMgr::I().DeInit();
        CoreTest::TearDown();
    }

    // Sets the amount held rather than adding to it: the upgrade test goes from 120 wood to 10
    // this way and is then too poor for a cost of 50.
    static void Own(std::int64_t asset, std::int64_t amount) { test::OwnAssets({{asset, amount}}); }

    void Houses(int count, std::int32_t level = 1)
    {
        for (int i = 0; i < count; ++i) {
            // Ids run on from 100 by the number of buildings already there, so repeated calls give
            // distinct ids, such as 100 and then 101.
            City.Add(100 + static_cast<std::int64_t>(City.Buildings.size()), kHouse, level);
        }
    }

    static void Allot(std::int64_t unit, std::vector<std::int64_t> workers)
    {
        const Ptr<cspb::WorkerAssignedNtf> ntf = New<cspb::WorkerAssignedNtf>();
        const Ptr<cspb::WorkerAssignedInfo> info = New<cspb::WorkerAssignedInfo>();
        info->unitID = unit;
        info->workType = XCfg::WorkerWorkType::I().Building();
        info->workerIDs = std::move(workers);
        ntf->info.push_back(info);
        MessageMgr::HandleMessage(ntf);
    }

    test::BakedTables Tables{kRows};
    FakeCity City;
};

TEST_F(BuildingRules, TheBuildRowIsThatOfTheNextInstanceOrElseOfTheLastOwned)
{
    EXPECT_THAT(BuildingUtils::GetBuildingBuildList(), ElementsAre(kGarden, kHouse, kWall));
    const auto rowFor = [&](int owned) {
        City.Buildings.clear();
        for (int i = 0; i < owned; ++i) {
            City.Add(i + 1, kWall, 1);
        }
        const Ptr<XCfg::BuildingBuild> row = BuildingUtils::GetBuildingBuildCfg(kWall);
        return row ? row->CurCount : -1;
    };
    // With n walls owned the row for n + 1 is wanted, and failing that the row for n. Two walls
    // find no row 3 and fall back to row 2; three find neither row 4 nor row 3 and get null, shown
    // here as -1.
    EXPECT_EQ(rowFor(0), 1);
    EXPECT_EQ(rowFor(1), 2);
    EXPECT_EQ(rowFor(2), 2);
    EXPECT_EQ(rowFor(3), -1);
}

TEST_F(BuildingRules, CanBuildTestsTheRowTheCountTheConditionsAndTheCostInThisOrder)
{
    struct Case
    {
        int Houses;
        BuildResult Expected;
    };
    // The second house costs 500 wood; the fourth is beyond the limit of three, unless more were already owned.
    for (const auto& [houses, expected] :
         {Case{0, BuildResult::CanBuild}, Case{1, BuildResult::NotEnoughRss}, Case{2, BuildResult::CanBuild},
          Case{3, BuildResult::MaxCount}, Case{4, BuildResult::CanBuild}, Case{6, BuildResult::ConfigNotFind}}) {
        // With 3 houses the next is row 4, whose 50 wood is at hand, but the limit of 3 refuses.
        // With 4 owned, row 5 has no cost and the limit no longer stops it. With 6 owned there is
        // neither a row 7 nor a row 6.
        City.Buildings.clear();
        Houses(houses);
        EXPECT_EQ(BuildingUtils::CanBuild(kHouse), expected) << houses << " houses";
    }
    EXPECT_EQ(BuildingUtils::CanBuild(111899), BuildResult::ConfigNotFind);
    EXPECT_EQ(BuildingUtils::CanBuild(kGarden), BuildResult::ConditionNotMet);
    Own(XCfg::RssIDType::RssIDIron, 5);
    EXPECT_EQ(BuildingUtils::CanBuild(kGarden), BuildResult::CanBuild);
}

TEST_F(BuildingRules, CanUpgradeTestsTheConditionsThenEachCost)
{
    const auto level = [](std::int32_t n) { return XCfg::BuildingLevel::I().GroupByBuildingIDLevel(kHouse, n); };
    EXPECT_EQ(BuildingUtils::CanUpgrade(level(1)), UpgradeResult::CanUpgrade);
    EXPECT_EQ(BuildingUtils::CanUpgrade(level(2)), UpgradeResult::CanUpgrade);
    // Without iron, level 3 fails both its condition (5 iron) and its cost (1 iron); the condition
    // is the one reported. Once 5 iron are owned, 10 wood against a cost of 50 is what refuses.
    EXPECT_EQ(BuildingUtils::CanUpgrade(level(3)), UpgradeResult::ConditionNotMet);
    Own(XCfg::RssIDType::RssIDIron, 5);
    Own(XCfg::RssIDType::RssIDWood, 10);
    EXPECT_EQ(BuildingUtils::CanUpgrade(level(3)), UpgradeResult::NotEnoughRss);
}

TEST_F(BuildingRules, TipsNameEachRefusalThatHasOne)
{
    EXPECT_EQ(BuildingUtils::BuildTipsText(BuildResult::MaxCount), "too many");
    EXPECT_EQ(BuildingUtils::BuildTipsText(BuildResult::NoWorker), "no workers");
    EXPECT_EQ(BuildingUtils::BuildTipsText(BuildResult::NotEnoughRss), "too poor");
    EXPECT_EQ(BuildingUtils::BuildTipsText(BuildResult::ConditionNotMet), "");
    EXPECT_EQ(BuildingUtils::BuildTipsText(BuildResult::ConfigNotFind), "");
    EXPECT_EQ(BuildingUtils::UpgradeTipsText(UpgradeResult::NotEnoughRss), "too poor");
    EXPECT_EQ(BuildingUtils::UpgradeTipsText(UpgradeResult::NoWorker), "no workers");
    EXPECT_EQ(BuildingUtils::UpgradeTipsText(UpgradeResult::ConditionNotMet), "");
}

TEST_F(BuildingRules, LevelZeroStandsForTheBestOwnedLevelAndAtLeastOne)
{
    const auto levelOf = [](std::int32_t level) {
        const Ptr<XCfg::BuildingLevel> row = BuildingUtils::GetBuildingLevelCfgByCfgId(kHouse, level);
        return row ? row->Level : -1;
    };
    EXPECT_EQ(levelOf(0), 1);
    Houses(1, 0);
    EXPECT_EQ(levelOf(0), 1);
    // The best level wins, not the latest added: houses of levels 0, 3 and 2 give 3. A level other
    // than 0 is looked up as given, so -1 finds nothing.
    Houses(1, 3);
    Houses(1, 2);
    EXPECT_EQ(levelOf(0), 3);
    EXPECT_EQ(levelOf(2), 2);
    EXPECT_EQ(levelOf(-1), -1);
    EXPECT_EQ(BuildingUtils::GetBuildingLevelCfgById(City.Buildings[1].Id, 0)->Level, 3);
    EXPECT_EQ(BuildingUtils::GetBuildingLevelCfgById(9999, 1), nullptr);

    EXPECT_EQ(BuildingUtils::GetMaxLevelBuildingLevelCfg(kHut)->Level, 2);
    EXPECT_EQ(BuildingUtils::GetMaxLevelBuildingLevelCfg(kHouse)->Level, 3);
    EXPECT_EQ(BuildingUtils::GetMaxLevelBuildingLevelCfg(kGarden), nullptr);
}

TEST_F(BuildingRules, KindsSortAndFallIntoTheirShopCategories)
{
    std::vector<std::int32_t> kinds{kHouse, kHut, kGarden};
    // The comparer is three-way, negative when the first kind comes first, while sort wants a yes
    // or no; hence the comparison with 0. The order is that of BuildShopOrder: garden 0, hut 1,
    // house 2.
    std::ranges::sort(kinds, [](auto a, auto b) { return BuildingUtils::BuildingOrderComparer(a, b) < 0; });
    EXPECT_THAT(kinds, ElementsAre(kGarden, kHut, kHouse));
    EXPECT_TRUE(BuildingUtils::IsEconomyBuilding(kHouse));
    EXPECT_TRUE(BuildingUtils::IsMilitaryBuilding(kHut));
    EXPECT_TRUE(BuildingUtils::IsDecorationBuilding(kGarden));
    EXPECT_FALSE(BuildingUtils::IsEconomyBuilding(111899));
    EXPECT_EQ(BuildingUtils::GetPreparingModelPath(111899), "");
    EXPECT_EQ(BuildingUtils::LevelName(kHouse, 2), "House Lv.2");
}

TEST_F(BuildingRules, AnUpgradeListsEveryBuffOfTheNextLevelWithItsValueNow)
{
    // The row passed is the current level. 1170001 goes from 2 to 4; 1170004 is new at level 2, so
    // its present value counts as 0.
    const auto effects = BuildingUtils::GetUpgradeEffect(XCfg::BuildingLevel::I().GroupByBuildingIDLevel(kHouse, 1));
    ASSERT_TRUE(effects);
    EXPECT_THAT(*effects, ElementsAre(UpgradeEffect{1170001, 2, 4}, UpgradeEffect{1170004, 0, 10}));
    // Level 3 drops both buffs; nothing is listed for them.
    const auto dropped = BuildingUtils::GetUpgradeEffect(XCfg::BuildingLevel::I().GroupByBuildingIDLevel(kHouse, 2));
    ASSERT_TRUE(dropped);
    EXPECT_TRUE(dropped->empty());
    // No list at all means there is no next level, unlike the empty list above, where the next
    // level exists but brings no buffs.
    EXPECT_FALSE(BuildingUtils::GetUpgradeEffect(XCfg::BuildingLevel::I().GroupByBuildingIDLevel(kHouse, 3)));
    EXPECT_FALSE(BuildingUtils::GetUpgradeEffect(nullptr));
}

TEST_F(BuildingRules, TheHutTakesAJobWithABuilderAndAnIdleQueue)
{
    std::string msg = "stale";
    const std::int32_t build = XCfg::QueueType::I().Build();
    const auto idle = static_cast<std::int32_t>(cspb::PlayerQueueState::Idle);
    const auto working = static_cast<std::int32_t>(cspb::PlayerQueueState::Working);
    City.Queues[build] = {idle};

    EXPECT_FALSE(BuildingUtils::CheckCanBuildOrUpgrade(msg));
    EXPECT_EQ(msg, "no builder");
    City.Add(kHutId, kHut, 1);
    EXPECT_FALSE(BuildingUtils::CheckCanBuildOrUpgrade(msg));
    EXPECT_EQ(msg, "no builder");

    Allot(kHutId, {7});
    EXPECT_TRUE(BuildingUtils::CheckCanBuildOrUpgrade(msg));
    EXPECT_EQ(msg, "");
    // The Queue table knows two build queues. With one held and busy there is still another to
    // unlock; with both busy the limit is reached.
    City.Queues[build] = {working};
    EXPECT_FALSE(BuildingUtils::CheckCanBuildOrUpgrade(msg));
    EXPECT_EQ(msg, "unlock a queue");
    City.Queues[build] = {working, working};
    EXPECT_FALSE(BuildingUtils::CheckCanBuildOrUpgrade(msg));
    EXPECT_EQ(msg, "queues full");
}

TEST_F(BuildingRules, TheBuildTimeIsCutByThePlayersAndTheHutsBuffs)
{
    const Ptr<XCfg::BuildingLevel> upgrade = XCfg::BuildingLevel::I().GroupByBuildingIDLevel(kHouse, 2);
    EXPECT_EQ(BuildingUtils::RealBuildTimeMs(nullptr), 0);
    EXPECT_EQ(BuildingUtils::RealBuildTimeMs(XCfg::BuildingLevel::I().GroupByBuildingIDLevel(kHouse, 1)), 0);
    EXPECT_FLOAT_EQ(BuildingUtils::RealBuildTimeMs(upgrade), 20000);

    // The hut gives each builder 10 %, and this builder brings 5 % of its own: 1 / (1 + 0.25).
    City.Add(kHutId, kHut, 1);
    // Worker 8's config id has no Worker row, so it counts for the hut's share only: 1000 + 1000
    // from the hut and 500 from worker 7 make 2500 ten-thousandths, and 20000 / 1.25 is 16000.
    City.Workers = {{7, 19320056}, {8, 19320099}};
    Allot(kHutId, {7, 8});
    EXPECT_FLOAT_EQ(BuildingUtils::RealBuildTimeMs(upgrade), 16000);

    const Ptr<cspb::BuffNtf> buffs = New<cspb::BuffNtf>();
    const Ptr<cspb::Buff> cut = New<cspb::Buff>();
    cut->ID = 1;
    cut->toTyp = cspb::BuffToTyp::ToTypePlayer;
    cut->cfgID = 1170009;
    cut->value = 6000;
    buffs->buffs.push_back(cut);
    MessageMgr::HandleMessage(buffs);
    // The player's cut is absolute and comes off after the speed-up: 16000 - 6000 = 10000. Taken
    // off first, it would give 14000 / 1.25 = 11200.
    EXPECT_FLOAT_EQ(BuildingUtils::RealBuildTimeMs(upgrade), 10000);
    // The notice still points to this buff, so changing the value and sending it again is enough.
    // A cut longer than the time left stops at 0 instead of going negative.
    cut->value = 60000;
    MessageMgr::HandleMessage(buffs);
    EXPECT_EQ(BuildingUtils::RealBuildTimeMs(upgrade), 0);
}

TEST_F(BuildingRules, WorkersInsideABuildingAreListedInArrivalOrder)
{
    BuildWorkerInteractionMgr& inside = BuildWorkerInteractionMgr::I();
    std::vector<std::string> events;
    // The callback holds a reference to a local of this test, so it has to be unregistered under
    // the same key before the test ends.
    EventMgr::I().RegisterEvent("BuildingRules", [&](const TEventOnBuildWorkerInteractionChange& event) {
        events.push_back(Format("{0} {1} {2}", event.BuildId, event.WorkerId, event.IsArrived));
    });
    // Nobody ever entered: nothing to tell.
    inside.RequestLeaveBuild(900, 1);
    EXPECT_EQ(inside.GetWorkerIndex(900, 1), -1);
    EXPECT_EQ(inside.GetWorkerCount(900), 0);

    inside.RequestArriveBuild(900, 1);
    inside.RequestArriveBuild(900, 2);
    EXPECT_EQ(inside.GetWorkerIndex(900, 2), 1);
    inside.RequestLeaveBuild(900, 1);
    EXPECT_EQ(inside.GetWorkerIndex(900, 2), 0);
    // Worker 5 was never inside. The count stays at 1, yet an event is sent, since the building
    // has had arrivals; the leave at the start, for a building with none, sent nothing.
    inside.RequestLeaveBuild(900, 5);
    EXPECT_EQ(inside.GetWorkerCount(900), 1);
    EXPECT_THAT(events, ElementsAre("900 1 True", "900 2 True", "900 1 False", "900 5 False"));
    EventMgr::I().UnregisterEvent("BuildingRules");
}

} // namespace
} // namespace Q7::ScriptGame
