/*
 * Checks how city buildings work out their state and figures from the unit record, the build
 * queue, a ready worker and the wood that is owned. The fixture starts a grid, small tables and
 * the queue and asset managers, and takes them down in reverse, since the managers outlive a test.
 * A test hands a unit record to a new house, hall or wheel through OnCreate, sends a queue or
 * assets where it needs them, and reads the state back. Update events land in a list, so a test
 * can also tell when a building stayed silent.
 */
#include "config/tables/assets.h"
#include "config/tables/buildings.h"
#include "core/events/EventMgr.h"
#include "core/module/ModuleMgr.h"
#include "game/city/CityEvents.h"
#include "game/city/block/CityBlockMgr.h"
#include "game/city/building/LBuildingKinds.h"
#include "game/city/building/LHouse.h"
#include "game/city/building/LPaddleWheel.h"
#include "game/city/building/LRationCenter.h"
#include "game/kit/assets/PlayerAssetMgr.h"
#include "game/workers/queue/PlayerQueueMgr.h"
#include "net/messages/MessageMgr.h"
#include "protocol/RegisterTypes.h"
#include "protocol/messages/asset.h"
#include "protocol/messages/city.h"
#include "protocol/messages/queue.h"
#include "support/config/BakedTables.h"
#include "support/game/BuildQueues.h"
#include "support/game/CityGridTest.h"
#include "support/game/OwnedAssets.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>

namespace Q7::ScriptGame::City {
namespace {

using S = CityEntityState;
using cspb::PlayerQueueState;
using cspb::UnderBuildingType;

// Short rows leave their last columns out, and ~ holds the place of Buffs so that the cost lands
// in UpgradeCost. Level 2 of the hall carries neither of the two named buffs, which lets a test
// see both figures fall to 0. The wheel's costs rise by 10 a level, so 20 wood covers the rows of
// levels 2 and 3 but not the 30 of level 4.
constexpr const char* kRows = R"yaml(
table Building:
  CityHall: {Size: [12, 12], DisplayKey: 1521001}
  Dwelling: {Size: [6, 6], DisplayKey: 1521002}
  PaddleWheel: {Size: [6, 6], DisplayKey: 1521008}
table BuildingLevel:
  columns: [BuildingID, Level, DisplayKey, Buffs, UpgradeCost]
  rows:
    - [CityHall, 1, 1522011, {MaxWorkersAddBuffID: 12, FoodStorageCapacityAddBuffID: 120}]
    - [CityHall, 2, 1522012, {1170001: 3}]
    - [Dwelling, 1, 1522021]
    - [Dwelling, 2, 1522022]
    - [PaddleWheel, 1, 1522081]
    - [PaddleWheel, 2, 1522082, ~, {RssIDWood: 10}]
    - [PaddleWheel, 3, 1522083, ~, {RssIDWood: 20}]
    - [PaddleWheel, 4, 1522084, ~, {RssIDWood: 30}]
table Queue:
  1: {Typ: QueueType.Build}
)yaml";

// The number at each place is the cell's kind. With a building at (20, 30), the 9 in the middle
// falls on (21, 31) and the 4 beside it on (21, 30), which the placing test reads back as a board.
constexpr const char* kFootprints = R"({"111802": {"BlockRect": [[1, 4, 1], [4, 9, 4], [1, 4, 1]]}})";

const char* const kListener = "BuildingTest";

class BuildingTest : public test::CityGridTest
{
protected:
    void SetUp() override
    {
        cspb::RegisterTypes();
        // The grid reads its footprints as it starts; the tables are read later, from their own content.
        StartGrid(kFootprints);
        Tables.emplace(kRows);
        ModuleMgr::I().Register(PlayerQueueMgr());
        PlayerAssetMgr::I().Init();
        EventMgr::I().RegisterEvent(
            kListener, [this](const Event::TEventCityEntityUpdate& update) { Updates.push_back(update.Id); });
    }

    void TearDown() override
    {
        // The callback holds this fixture's address; left registered, it would write to a list
        // that is gone once the next test runs.
        EventMgr::I().UnregisterEvent(kListener);
        PlayerAssetMgr::I().DeInit();
        ModuleMgr::I().UnRegister(PlayerQueueMgr());
        Tables.reset();
        CityGridTest::TearDown();
    }

    static Queue::PlayerQueueMgr& PlayerQueueMgr() { return Queue::PlayerQueueMgr::I(); }

    static Ptr<cspb::CityUnitInfo> Unit(int64_t id, int32_t cfgId, int32_t level,
                                        UnderBuildingType under = UnderBuildingType::Default, bool placing = false)
    {
        const Ptr<cspb::CityUnitInfo> unit = New<cspb::CityUnitInfo>();
        unit->unitID = id;
        unit->cfgID = cfgId;
        unit->pos = New<cspb::Coord>();
        unit->pos->X = 20;
        unit->pos->Z = 30;
        unit->property = New<cspb::CityPropertyUnion>();
        unit->property->building = New<cspb::CityBuildingProp>();
        unit->property->building->level = level;
        unit->property->building->underBuildingType = under;
        unit->property->building->IsPlacing = placing;
        return unit;
    }

    /// The build queue, used by `user` when it is not 0; "Type" is left out when `type` is empty.
    static void SendQueue(PlayerQueueState state, int64_t user, const std::string& type)
    {
        const Ptr<cspb::PlayerQueue> queue = test::BuildQueue(1, 1, state, user);
        if (!type.empty()) {
            queue->ext["Type"] = type;
        }
        test::NotifyQueues({queue});
    }

    static void Own(int64_t asset, int64_t amount) { test::OwnAssets({{asset, amount}}); }

    std::optional<test::BakedTables> Tables;
    std::vector<int64_t> Updates;
};

TEST_F(BuildingTest, TheStateFollowsTheBuildQueueAndWithoutOneTheRecord)
{
    struct Case
    {
        const char* Name;
        std::optional<PlayerQueueState> Queue;
        std::string Type;
        UnderBuildingType Under;
        bool WorkerReady;
        bool CachedLevel;
        S Expected;
    };
    // A working queue goes by its type: 1 builds and 3 upgrades; without a type, a cached level
    // record means an upgrade and none means a construction, and x ends as a construction too. A
    // preparing queue picks the upgrade stages for 2 and the construction stages for 1 or no type,
    // and a ready worker selects the later stage of the two. An idle queue gives Normal even while
    // the record still says Create.
    const std::vector<Case> cases = {
        {"no queue, finished", std::nullopt, "", UnderBuildingType::Default, true, false, S::Normal},
        {"no queue, created", std::nullopt, "", UnderBuildingType::Create, false, false, S::WorkerPreparing},
        {"no queue, upgrading", std::nullopt, "", UnderBuildingType::Upgrade, false, false, S::Upgrading},
        {"working construction beats the record", PlayerQueueState::Working, "1", UnderBuildingType::Upgrade, false,
         false, S::Build},
        {"working of another type", PlayerQueueState::Working, "3", UnderBuildingType::Default, false, false,
         S::Upgrading},
        {"working, no type, no level record", PlayerQueueState::Working, "", UnderBuildingType::Default, false, false,
         S::Build},
        {"working, no type, a level record", PlayerQueueState::Working, "", UnderBuildingType::Default, false, true,
         S::Upgrading},
        {"working, a type that is no number", PlayerQueueState::Working, "x", UnderBuildingType::Default, false, false,
         S::Build},
        {"preparing an upgrade", PlayerQueueState::Preparing, "2", UnderBuildingType::Default, false, false,
         S::UpgradePreparing},
        {"an upgrade whose worker came", PlayerQueueState::Preparing, "2", UnderBuildingType::Default, true, false,
         S::UpgradeReady},
        {"preparing a construction", PlayerQueueState::Preparing, "1", UnderBuildingType::Create, false, false,
         S::WorkerPreparing},
        {"a construction whose worker came", PlayerQueueState::Preparing, "", UnderBuildingType::Create, true, false,
         S::ReadyToBuild},
        {"an idle queue", PlayerQueueState::Idle, "1", UnderBuildingType::Create, true, false, S::Normal},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // A new house per case, since the cached level and the ready worker live in the house and
        // would leak into the next case.
        const Ptr<LHouse> house = New<LHouse>();
        house->OnCreate(Unit(41, XCfg::BuildingIDType::Dwelling, 1, c.Under));
        house->SetIsWorkerReady(c.WorkerReady);
        if (c.CachedLevel) {
            ASSERT_TRUE(house->BuildingLvlCfg());
        }
        SendQueue(c.Queue.value_or(PlayerQueueState::Idle), c.Queue ? 41 : 0, c.Type);
        EXPECT_EQ(house->GetCurrentState(), c.Expected);
        // A finished building forgets its ready worker; the stages before keep it.
        EXPECT_EQ(house->IsWorkerReady(), c.Expected != S::Normal && c.WorkerReady);
    }
}

TEST_F(BuildingTest, ABuildingBeingPlacedLeavesTheGridAloneAndAPlacedOneMarksItsCells)
{
    const Ptr<LHouse> placing = New<LHouse>();
    placing->OnCreate(Unit(7, XCfg::BuildingIDType::Dwelling, 1, UnderBuildingType::Default, true));
    EXPECT_EQ(placing->State, S::Placing);
    int64_t id = 0;
    // The cell lies inside the footprint at (20, 30) and is read again below, so what separates
    // the two answers is the placing flag.
    EXPECT_FALSE(CityBlockMgr::I().GetBlockIdData(21, 31, id, true));

    const Ptr<LHouse> house = New<LHouse>();
    house->OnCreate(Unit(8, XCfg::BuildingIDType::Dwelling, 1));
    EXPECT_EQ(house->PlaceInfo.StartPos(), Vector2Int(20, 30));
    EXPECT_TRUE(CityBlockMgr::I().GetBlockIdData(21, 31, id, true));
    EXPECT_EQ(id, 8);
    EXPECT_EQ(CityBlockMgr::I().GetCityBlockInfo(21, 30), CityBlockInfo::Board);
    EXPECT_TRUE(Updates.empty());
}

TEST_F(BuildingTest, AReadyWorkerMovesTheStateOnOnceAndANewLevelDropsTheLevelRecord)
{
    const Ptr<LHouse> house = New<LHouse>();
    house->OnCreate(Unit(9, XCfg::BuildingIDType::Dwelling, 1, UnderBuildingType::Create));
    SendQueue(PlayerQueueState::Preparing, 9, "1");
    house->RefreshState(false);
    ASSERT_EQ(house->State, S::WorkerPreparing);
    house->BuildReady();
    house->BuildReady();
    EXPECT_EQ(house->State, S::ReadyToBuild);
    // One entry for the refresh and both ready calls together, so a repeated signal is not
    // announced twice.
    EXPECT_EQ(Updates, std::vector<int64_t>{9});

    EXPECT_EQ(house->BuildingLvlCfg()->DisplayKey, 1522021);
    house->UpdateBuildingLevel(2);
    EXPECT_FALSE(house->HasCachedLevelCfg());
    EXPECT_EQ(house->BuildingLvlCfg()->DisplayKey, 1522022);
    // A new record of level 1 also has to drop the cached row of level 2; otherwise the key would
    // stay 1522022.
    house->SetEntityInfo(Unit(9, XCfg::BuildingIDType::Dwelling, 1));
    EXPECT_EQ(house->BuildingLvlCfg()->DisplayKey, 1522021);
}

TEST_F(BuildingTest, AHouseHasTwoBedsThatTheSameWorkerMayTakeBoth)
{
    const Ptr<LHouse> house = New<LHouse>();
    house->OnCreate(Unit(10, XCfg::BuildingIDType::Dwelling, 1));
    EXPECT_EQ(house->LeftBed(), 2);
    EXPECT_TRUE(house->RequestBed(5));
    // Beds are counted by request and not by worker, so worker 5 fills both and worker 6 finds
    // none.
    EXPECT_TRUE(house->RequestBed(5));
    EXPECT_FALSE(house->RequestBed(6));
    EXPECT_EQ(house->LeftBed(), 0);
    house->RemoveBed(6);
    EXPECT_EQ(house->LeftBed(), 0);
    // Frees one bed of the two that worker 5 holds, so the count goes from 0 to 1 and the id stays
    // listed once.
    house->RemoveBed(5);
    EXPECT_EQ(house->LeftBed(), 1);
    EXPECT_EQ(house->BedWorkerIds(), std::vector<int64_t>{5});
    // Destroying the house also empties its beds and lets go of the unit record, so UnitInfo must
    // not be used afterwards.
    house->Destroy();
    EXPECT_TRUE(house->BedWorkerIds().empty());
    EXPECT_FALSE(house->UnitInfo);
}

TEST_F(BuildingTest, TheHallStoresFoodAndHousesWorkersByItsLevel)
{
    const Ptr<LRationCenter> hall = New<LRationCenter>();
    hall->OnCreate(Unit(11, XCfg::BuildingIDType::CityHall, 1));
    EXPECT_EQ(hall->FoodStorageCapacity(), 120);
    EXPECT_EQ(hall->WorkerMaxNum(), 12);
    hall->UpdateBuildingLevel(2);
    // The row of level 2 lacks both buffs. The result is 0 and not the 120 and 12 of level 1, so
    // nothing is carried over when the level changes.
    EXPECT_EQ(hall->FoodStorageCapacity(), 0);
    EXPECT_EQ(hall->WorkerMaxNum(), 0);
}

TEST_F(BuildingTest, AMissingRecordIsAnAssertionAndNone)
{
    const Ptr<LHouse> house = New<LHouse>();
    house->OnCreate(Unit(12, 111899, 1));
    EXPECT_FALSE(house->BuildingCfg());
    EXPECT_FALSE(house->BuildingLvlCfg());
    // Two entries for one direct request: the count covers every call on the house since it was
    // created, so adding or saving a lookup in any of them changes it.
    EXPECT_EQ(Log.Count("[BuildingCfg] ID: 111899"), 2);
    EXPECT_EQ(Log.Count("[BuildingLvlCfg] ID: 111899, level: 1"), 1);
}

TEST_F(BuildingTest, TheWheelWaitsForItsNextRepairUntilItsLastLevel)
{
    // A new wheel each time, always unit 13, so its first state comes from the arguments and the
    // wood owned at that moment.
    const auto wheelAt = [](int32_t level, UnderBuildingType under) {
        const Ptr<LPaddleWheel> wheel = New<LPaddleWheel>();
        wheel->OnCreate(Unit(13, XCfg::BuildingIDType::PaddleWheel, level, under));
        return wheel;
    };
    EXPECT_EQ(wheelAt(2, UnderBuildingType::Default)->State, S::RepairPrepare);
    EXPECT_EQ(wheelAt(2, UnderBuildingType::Upgrade)->State, S::Repairing);
    // At level 4, the last one, an upgrade is no repair step any more and shows as a plain
    // upgrade.
    EXPECT_EQ(wheelAt(4, UnderBuildingType::Upgrade)->State, S::Upgrading);
    EXPECT_EQ(wheelAt(2, UnderBuildingType::Create)->State, S::WorkerPreparing);
    EXPECT_FALSE(wheelAt(3, UnderBuildingType::Default)->IsBuildingReadyForDetail());

    Own(XCfg::RssIDType::RssIDWood, 20);
    EXPECT_EQ(wheelAt(2, UnderBuildingType::Default)->State, S::RepairReady);
    EXPECT_EQ(wheelAt(1, UnderBuildingType::Default)->State, S::RepairReady);

    const Ptr<LPaddleWheel> repaired = wheelAt(4, UnderBuildingType::Default);
    EXPECT_EQ(repaired->State, S::Normal);
    EXPECT_TRUE(repaired->IsPaddleWheelRepairDone());
    EXPECT_FALSE(repaired->IsPaddleWheelUpgradeReady());
    EXPECT_TRUE(repaired->IsBuildingReadyForDetail());

    // A running repair step, and the ready worker of an idle wheel below its last level, which it keeps.
    const Ptr<LPaddleWheel> wheel = wheelAt(2, UnderBuildingType::Default);
    SendQueue(PlayerQueueState::Working, 13, "2");
    EXPECT_EQ(wheel->GetCurrentState(), S::Repairing);
    // Type 1 stays a construction for the wheel too, while type 2 above became a repair.
    SendQueue(PlayerQueueState::Working, 13, "1");
    EXPECT_EQ(wheel->GetCurrentState(), S::Build);
    wheel->SetIsWorkerReady(true);
    SendQueue(PlayerQueueState::Idle, 13, "");
    // A house would fall back to Normal here and lose its worker. The wheel at level 2 still has a
    // repair ahead, and with the 20 wood from above it is ready for it.
    EXPECT_EQ(wheel->GetCurrentState(), S::RepairReady);
    EXPECT_TRUE(wheel->IsWorkerReady());
}

} // namespace
} // namespace Q7::ScriptGame::City
