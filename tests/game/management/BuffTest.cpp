/*
 * Grants and ends buffs by handing messages to the message manager, then checks the sums, the
 * lookups in the tables and the texts made from them. A buff's config row decides which properties
 * it raises and whether its value counts as an absolute number or as a percentage in
 * ten-thousandths. The buff manager is a singleton that keeps player and worker buffs in separate
 * maps, so each test runs between an Init and a DeInit.
 */
#include "FakeCity.h"

#include "config/tables/buffs.h"
#include "game/management/BuffMgr.h"
#include "net/messages/MessageMgr.h"
#include "protocol/messages/common.h"
#include "protocol/messages/player_info.h"
#include "support/base/ExpectedErrors.h"
#include "support/config/BakedTables.h"
#include "support/core/CoreTest.h"

#include <gtest/gtest.h>

namespace Q7::ScriptGame {
namespace {

// Both speed rows raise the same property, one by percentage and one by number, so a sum over that
// property has to keep the two apart.
constexpr std::int32_t kSpeedPct = 1170008;
constexpr std::int32_t kSpeedAbs = 1170010;
constexpr std::int32_t kBeds = 1170001;
constexpr std::int64_t kHutId = 500;

// The building level and the worker row both use buff 1170008, with 1000 and 500, so that their
// bonuses can be added up for a building.
constexpr const char* kRows = R"yaml(
table Buff:
  1170001: {Properties: ResidentialCapacityAdd, ValueType: BuffValueType.Abs, Name: LC_BEDS}
  1170008: {Properties: [BuildingSpeedAdd, ResearchSpeedAdd], ValueType: BuffValueType.Pct}
  1170010: {Properties: BuildingSpeedAdd, ValueType: BuffValueType.Abs}
table BuildingLevel:
  columns: [BuildingID, Level, WorkerPropertyAdd]
  rows:
    - [111803, 1, {1170008: 1000}]
table Worker:
  19320056: {Buffs: [[1170008, 500, 0]]}
)yaml";

class Buffs : public test::CoreTest
{
protected:
    void SetUp() override
    {
        test::SetTexts({{"LC_BEDS", "Beds"}});
        BuffMgr::I().Init();
    }

    void TearDown() override
    {
        BuffMgr::I().DeInit();
        CoreTest::TearDown();
    }

    // The id names the instance and the config id its row. Granting an id again replaces the
    // earlier buff.
    static void Grant(std::int64_t id, cspb::BuffToTyp to, std::int64_t toId, std::int32_t cfgId, std::int64_t value)
    {
        const Ptr<cspb::BuffNtf> ntf = New<cspb::BuffNtf>();
        const Ptr<cspb::Buff> buff = New<cspb::Buff>();
        buff->ID = id;
        buff->toTyp = to;
        buff->toID = toId;
        buff->cfgID = cfgId;
        buff->value = value;
        ntf->buffs.push_back(buff);
        MessageMgr::HandleMessage(ntf);
    }

    static void End(std::vector<std::int64_t> ids)
    {
        const Ptr<cspb::BuffDeleteNtf> ntf = New<cspb::BuffDeleteNtf>();
        ntf->ids = std::move(ids);
        MessageMgr::HandleMessage(ntf);
    }

    static std::int32_t Speed() { return XCfg::BuffProperty::I().BuildingSpeedAdd(); }

    test::BakedTables Tables{kRows};
    FakeCity City;
};

TEST_F(Buffs, PlayerBuffsAreSummedByTheirKind)
{
    Grant(1, cspb::BuffToTyp::ToTypePlayer, 0, kSpeedPct, 1000);
    Grant(2, cspb::BuffToTyp::ToTypePlayer, 0, kSpeedAbs, 30);
    Grant(3, cspb::BuffToTyp::ToTypePlayer, 0, kBeds, 4);
    // A buff aimed at neither player nor worker must not count: with its 99 the sum would be 129.
    Grant(4, cspb::BuffToTyp::ToTypeNone, 0, kSpeedAbs, 99);
    const BuffValue value = BuffMgr::I().GetPlayerBuffValue(Speed());
    EXPECT_EQ(value.Abs, 30);
    // 1000 ten-thousandths are 0.1. The sum begins at a tiny start value and not at zero, so that
    // is part of the expected result.
    EXPECT_FLOAT_EQ(value.Pct, 0.1F + BuffMgr::kPctStart);
    // A replaced instance counts once, with its new value.
    Grant(2, cspb::BuffToTyp::ToTypePlayer, 0, kSpeedAbs, 40);
    EXPECT_EQ(BuffMgr::I().GetPlayerBuffValue(Speed()).Abs, 40);
    EXPECT_EQ(BuffMgr::I().GetPlayerBuffValue(XCfg::BuffProperty::I().ExplorationSpeedAdd()).Abs, 0);
    EXPECT_GT(BuffMgr::I().GetPlayerBuffValue(XCfg::BuffProperty::I().ExplorationSpeedAdd()).Pct, 0.0F);
}

TEST_F(Buffs, AWorkersBuffCountsForAllWorkersOrForItsOwn)
{
    Grant(1, cspb::BuffToTyp::ToTypeWorker, 7, kSpeedAbs, 5);
    Grant(2, cspb::BuffToTyp::ToTypeWorker, 8, kSpeedAbs, 6);
    Grant(3, cspb::BuffToTyp::ToTypePlayer, 0, kSpeedAbs, 100);
    // Without a list of workers everything counts: 5 + 6 + 100. With worker 8 alone it is 6 + 100.
    EXPECT_EQ(BuffMgr::I().GetBuffValue(Speed()).Abs, 111);
    EXPECT_EQ(BuffMgr::I().GetBuffValue(Speed(), {8}).Abs, 106);
    EXPECT_EQ(BuffMgr::I().GetWorkerBuffValue(Speed(), 7).Abs, 5);
    // A null list stands for all workers, here 5 + 6; the player's 100 stays out of a worker sum.
    EXPECT_EQ(BuffMgr::I().GetWorkerBuffValue(Speed(), nullptr).Abs, 11);
    EXPECT_EQ(BuffMgr::I().GetPlayerBuffValue(Speed()).Abs, 100);
}

TEST_F(Buffs, EndedBuffsLeaveBothMapsAndALogOutForgetsThemAll)
{
    Grant(1, cspb::BuffToTyp::ToTypeWorker, 7, kSpeedAbs, 5);
    Grant(2, cspb::BuffToTyp::ToTypePlayer, 0, kSpeedAbs, 100);
    Grant(3, cspb::BuffToTyp::ToTypeWorker, 8, kSpeedAbs, 6);
    // Ids 1 and 2 lie in different maps and go with one message; 42 was never granted and does no
    // harm.
    End({1, 2, 42});
    EXPECT_EQ(BuffMgr::I().GetBuffValue(Speed()).Abs, 6);
    EXPECT_EQ(BuffMgr::I().WorkerBuffs().size(), 1U);

    // Starting again must not bring back worker 8's buff, which was still held.
    BuffMgr::I().DeInit();
    BuffMgr::I().Init();
    EXPECT_TRUE(BuffMgr::I().PlayerBuffs().empty());
    EXPECT_TRUE(BuffMgr::I().WorkerBuffs().empty());
    EXPECT_EQ(BuffMgr::I().GetBuffValue(Speed()).Abs, 0);
}

TEST_F(Buffs, ABuffWithoutARowIsLoggedAndLeftOut)
{
    Grant(1, cspb::BuffToTyp::ToTypePlayer, 0, 1179999, 5);
    Grant(2, cspb::BuffToTyp::ToTypePlayer, 0, kSpeedAbs, 3);
    test::ExpectError("Find buff config failed! cfgID = 1179999");
    EXPECT_EQ(BuffMgr::I().GetPlayerBuffValue(Speed()).Abs, 3);
    // The buff without a row is stored like the other one; it is passed over only when the values
    // are summed.
    EXPECT_EQ(BuffMgr::I().PlayerBuffs().size(), 2U);
}

TEST_F(Buffs, ABuildingGivesEachWorkerItsLevelsBonusPlusTheWorkersOwn)
{
    City.Add(kHutId, 111803, 1);
    // Worker 8 points to a config id without a row, and worker 9 is not in the city at all. Both
    // have a bonus of 0.
    City.Workers = {{7, 19320056}, {8, 19320099}};
    BuffMgr& buffs = BuffMgr::I();
    EXPECT_EQ(buffs.GetBuildPropertyValueByCfg(kSpeedPct, kHutId), 1000);
    EXPECT_EQ(buffs.GetBuildPropertyValueByCfg(kBeds, kHutId), 0);
    EXPECT_EQ(buffs.GetBuildPropertyValueByCfg(kSpeedPct, 999), 0);
    EXPECT_EQ(buffs.GetWorkerBuffValueByCfg(kSpeedPct, 7), 500);
    EXPECT_EQ(buffs.GetWorkerBuffValueByCfg(kSpeedPct, 8), 0);
    EXPECT_EQ(buffs.GetWorkerBuffValueByCfg(kSpeedPct, 9), 0);
    // The level's bonus counts once per worker: (1000 + 500) for worker 7 plus (1000 + 0) for
    // worker 8. With no workers there is no bonus either.
    EXPECT_EQ(buffs.GetBuildingBuffValueById(kSpeedPct, {7, 8}, kHutId), 2500);
    EXPECT_EQ(buffs.GetBuildingBuffValueById(kSpeedPct, {}, kHutId), 0);
}

TEST_F(Buffs, ValuesAreAddedAndShownByTheirKind)
{
    const BuffValue start{.Abs = 1, .Pct = 0.5F};
    // 500 ten-thousandths add 0.05 to the percentage and leave the absolute part alone. For an
    // absolute buff the same 500 is added as it is, and an id without a row adds nothing.
    const BuffValue pct = BuffUtils::AddBuffValue(start, kSpeedPct, 500);
    EXPECT_EQ(pct.Abs, 1);
    EXPECT_FLOAT_EQ(pct.Pct, 0.55F);
    EXPECT_EQ(BuffUtils::AddBuffValue(start, kSpeedAbs, 500).Abs, 501);
    EXPECT_EQ(BuffUtils::AddBuffValue(start, 1179999, 500).Abs, 1);

    EXPECT_EQ(BuffMgr::I().FormatBuffValue(kSpeedPct, 500), "+5%");
    EXPECT_EQ(BuffMgr::I().FormatBuffValue(kSpeedAbs, 30), "+30");
    EXPECT_EQ(BuffMgr::I().GetBuffName(kBeds), "Beds");
    // The config id decides which half of the value is shown; the other half is ignored, as the
    // "+0" beside a Pct of 0.5 shows.
    EXPECT_EQ(BuffUtils::BuffValueString({.Abs = 0, .Pct = 0.1234F}, kSpeedPct), "+12.34%");
    EXPECT_EQ(BuffUtils::BuffValueString({.Abs = 0, .Pct = -0.05F}, kSpeedPct), "-5%");
    EXPECT_EQ(BuffUtils::BuffValueString({.Abs = 0, .Pct = 0.5F}, kSpeedAbs), "+0");
    EXPECT_EQ(BuffUtils::BuffValueString({.Abs = -3, .Pct = 0}, kSpeedAbs), "-3");

    // Without a buff the sum's tiny start shows as nothing at all.
    EXPECT_EQ(BuffUtils::GetWorkerBuffFormatValue(kSpeedPct, Speed(), 7), "+0%");
    Grant(1, cspb::BuffToTyp::ToTypeWorker, 7, kSpeedPct, 1500);
    EXPECT_EQ(BuffUtils::GetWorkerBuffFormatValue(kSpeedPct, Speed(), 7), "+15%");
    // Worker 7 now has 15% and 12 on the same property. Asking with the absolute buff's id shows
    // the 12 alone.
    Grant(2, cspb::BuffToTyp::ToTypeWorker, 7, kSpeedAbs, 12);
    EXPECT_EQ(BuffUtils::GetWorkerBuffFormatValue(kSpeedAbs, Speed(), 7), "+12");
}

} // namespace
} // namespace Q7::ScriptGame
