/*
 * Checks the building helpers that workers rely on against a small city built by hand: turning
 * points, door cells, free cells round a footprint, random spots, mount points, the choice of
 * warehouse and ways to an entity. The fixture loads its own tables, lays a deck, registers
 * footprints and puts up the city hall; tests then add buildings through Place and ask the
 * BuildMgrExtend singleton about them by entity id. Entities, footprints and the block map live in
 * singletons, so SetUp fills them before the first Place and TearDown empties them. A last test
 * bakes the sample assets and checks their interaction records instead.
 */
#include "game/workers/common/BuildMgrExtend.h"
#include "config/tables/buildings.h"
#include "config/tables/city.h"
#include "config/tables/workers.h"
#include "core/module/ModuleMgr.h"
#include "core/singleton/SingletonConfig.h"
#include "game/RegisterTypes.h"
#include "game/city/block/BlockRectConf.h"
#include "game/city/block/CityBlockConfigMgr.h"
#include "game/city/block/CityBlockMgr.h"
#include "game/city/entity/CityEntityMgr.h"
#include "game/city/entity/ICityEntityFactory.h"
#include "game/city/path/CityBlockPathMgr.h"
#include "game/management/BuildingInteractionConfig.h"
#include "game/management/LUnitAllotMgr.h"
#include "game/workers/common/WorkerPathFindExtend.h"
#include "game/workers/queue/PlayerQueueUtil.h"
#include "protocol/messages/city.h"
#include "script/RegisterTypes.h"
#include "support/assets/AssetsTest.h"
#include "support/game/CityEntityTest.h"
#include "tablebaker/TableStep.h"

#include <gtest/gtest.h>

namespace Q7::ScriptGame::Worker {
namespace {

using base::RectInt;
using base::Vector2;
using base::Vector2Int;
using base::Vector3;
using City::BlockDirection;
using City::CityBlockInfo;
using City::CityBlockMgr;
using City::CityEntityState;

// The rows are chosen for their gaps. 111802 has no queue type and no occupation row, so it shows
// the defaults; 111803 serves the build queues with 2 workers at level 1 and 3 at level 2; no
// building here serves research.
constexpr const char* kTables = R"yaml(
table Building:
  111802: {Name: LC_HOUSE}
  111803: {QueueType: QueueType.Build}
  111807: {}
table BuildingLevel:
  columns: [BuildingID, Level, WorkerNum]
  rows:
    - [111802, 1, 0]
    - [111803, 1, 2]
    - [111803, 2, 3]
    - [111807, 1, 0]
table Queue:
  1: {Typ: QueueType.Build}
  3: {Typ: QueueType.Research}
table WorkerStatusControl:
  columns: [Id, BuildingID, Occupation]
  rows:
    - [1, 111803, WokrerOccupation.Architect]
)yaml";

/// A footprint of 3 x 2 cells: a core of one building cell and boards round it.
constexpr int kWide = 46;
// An entity id, not a config id; the tests place it as building 111802.
constexpr std::int64_t kHouse = 10;
// Placed as building 111803, the one with worker slots and an occupation.
constexpr std::int64_t kHut = 11;

// Overwrites whatever the cells held, so the order of calls counts: tests flood the deck first and
// then lay the cells they need on top.
void Fill(int x, int z, int width, int height, CityBlockInfo info)
{
    CityBlockMgr::I().SetBlockInfo(RectInt(x, z, width, height), info, CityBlockMgr::CityMapId);
}

/// A building that stands where the test puts it.
class LPlainBuilding final : public City::LCityEntity
{};

// The factory makes buildings from a pair of classes, so LPlainBuilding needs this partner
// although no test looks at it.
class RPlainBuilding final : public City::RCityEntity
{};

// Entity id of the city hall that SetUp places. GetRationCenterId returns it, and GetWarehouseId
// falls back to it.
constexpr std::int64_t kRationCenter = 900;

/// Buildings over a deck of boards from 40 to 59 on both axes, with the city hall at (50, 50).
class BuildMgrExtendTest : public test::CityEntityTest
{
public:
    BuildMgrExtendTest() : CityEntityTest(kTables) {}

protected:
    // Footprint 0 and the factory must be in place before the city hall, because Place creates its
    // entity through the factory and its PlaceInfo names footprint 0.
    void SetUp() override
    {
        // Key 0 is a single board cell. Tests name it as the last argument of PlaceInfo when the
        // shape of the building does not matter.
        const Ptr<City::BlockRectConf> board = New<City::BlockRectConf>(1, 1);
        board->Set(0, 0, CityBlockInfo::Board);
        City::CityBlockConfigMgr::I().BuildingConfigData[0] = board;
        CityBlockMgr::I().CreateCityBlocks(CityBlockMgr::CityMapId);
        Fill(40, 40, 20, 20, CityBlockInfo::Board);
        ModuleMgr::I().Register(City::CityBlockPathMgr::I());
        City::CityEntityMgr::I().SetFactory(
            &XCfg::CityUnitType::Building,
            New<City::CityEntityPairFactory>(City::CityEntityClassPair::Of<LPlainBuilding, RPlainBuilding>()));
        Place(kRationCenter, XCfg::BuildingIDType::CityHall, 1, City::PlaceInfo(50, 50, BlockDirection::Positive_Z, 0));
        const Ptr<City::BlockRectConf> wide = New<City::BlockRectConf>(3, 2);
        for (int x = 0; x < 3; ++x) {
            wide->Set(x, 0, CityBlockInfo::Board);
            wide->Set(x, 1, CityBlockInfo::Board);
        }
        // The one cell that is no board. For a building at (45, 45) facing +Z it lies at (45 + 1,
        // 45 + 1) = (46, 46), the cell that the test of random spots rules out.
        wide->Set(1, 1, CityBlockInfo::BuildingOnWater);
        City::CityBlockConfigMgr::I().BuildingConfigData[kWide] = wide;
    }

    // The config, the allotments, the entities and the footprints are held by singletons that
    // outlive the fixture, so each is emptied here. The city's blocks are created anew at the end,
    // so that the deck and water a test filled in do not reach the next one.
    void TearDown() override
    {
        SingletonConfig<BuildingInteractionConfig>::Set(nullptr);
        LUnitAllotMgr::I().DeInit();
        City::CityEntityMgr::I().DeleteAllEntity();
        City::CityBlockConfigMgr::I().BuildingConfigData.clear();
        CityEntityTest::TearDown();
        CityBlockMgr::I().CreateCityBlocks(CityBlockMgr::CityMapId);
    }

    /// A building of a level, placed on its footprint.
    Ptr<City::LCityEntity> Place(std::int64_t id, std::int32_t cfgId, int level, City::PlaceInfo place)
    {
        const Ptr<cspb::CityUnitInfo> unit = Unit(id, "Building", cfgId, place.StartX, place.StartZ);
        const Ptr<City::LCityEntity> building = City::CityEntityMgr::I().CreateEntity(unit, false);
        // The level is written once the entity exists, so nothing that runs inside CreateEntity
        // can see it; the lookups by level in the tests come later.
        building->UnitInfo->property->building = New<cspb::CityBuildingProp>();
        building->UnitInfo->property->building->level = level;
        // Brings in the direction and the footprint key; the unit above was given no more than the
        // start cell.
        building->SetPlaceInfo(place, false);
        return building;
    }

    static BuildMgrExtend& Builds() { return BuildMgrExtend::I(); }
};

// The cell form turns about the middle of the cell indices, ((w - 1) / 2, (h - 1) / 2). For 3 x 4
// that is (1, 1.5): (0, 0) lies at (-1, -1.5) from it, a clockwise quarter makes that (-1.5, 1),
// and adding the middle gives (-0.5, 2.5). For 4 x 3 the same steps give (0.5, 2.5), where the
// tiny float error in x decides between 0 and 1.
TEST_F(BuildMgrExtendTest, TurningACellRoundsHalvesAsTheSinglePrecisionSumFalls)
{
    // (-0.5, 2.5) in exact sums: the halves go to the even neighbours.
    EXPECT_EQ(BuildMgrExtend::LogicPosRotate(Vector2Int(0, 0), 90, Vector2Int(3, 4)), Vector2Int(0, 2));
    // The x comes out as 0.50000006 and rounds up.
    EXPECT_EQ(BuildMgrExtend::LogicPosRotate(Vector2Int(0, 0), 90, Vector2Int(4, 3)), Vector2Int(1, 2));
    // The overload for Vector2 does not round, so it shows the raw sum that the cell form above
    // rounded to 1.
    EXPECT_FLOAT_EQ(BuildMgrExtend::LogicPosRotate(Vector2(0, 0), 90, Vector2Int(4, 3)).x, 0.50000006F);
    // Angle 0 gives the input back exactly.
    EXPECT_EQ(BuildMgrExtend::LogicPosRotate(Vector2Int(7, -3), 0, Vector2Int(4, 4)), Vector2Int(7, -3));
    EXPECT_EQ(BuildMgrExtend::LogicPosRotate(Vector2(0.3F, 0.7F), 0, Vector2Int(4, 4)), Vector2(0.3F, 0.7F));
    EXPECT_EQ(BuildMgrExtend::WorldPosRotate(Vector2(0.3F, 0.7F), 0, Vector2Int(4, 4)), Vector2(0.3F, 0.7F));
    // A quarter turn of the world form about the geometric centre: north becomes east.
    const Vector2 turned = BuildMgrExtend::WorldPosRotate(Vector2(2, 4), 90, Vector2Int(4, 4));
    // Here the centre is (w / 2, h / 2) = (2, 2): (2, 4) lies 2 north of it and ends 2 east of it,
    // at (4, 2). The tolerance is there because the sine and cosine of a quarter turn are not
    // exact in floats.
    EXPECT_NEAR(turned.x, 4, 1e-5);
    EXPECT_NEAR(turned.y, 2, 1e-5);
}

// The door starts at cell (3, 1) of the square facing +Z. Its offset from the middle (1.5, 1.5) is
// (1.5, -0.5); each clockwise quarter turns (x, z) into (z, -x), which gives (-0.5, -1.5) and so
// cell (1, 0), then (0, 2), then (2, 3).
TEST_F(BuildMgrExtendTest, TheDoorIsACellOfAFourByFourSquareTurnedWithTheBuilding)
{
    const struct
    {
        BlockDirection Direction;
        Vector2Int Offset;
    } doors[] = {{BlockDirection::Positive_Z, {3, 1}},
                 {BlockDirection::Positive_X, {1, 0}},
                 {BlockDirection::Negative_Z, {0, 2}},
                 {BlockDirection::Negative_X, {2, 3}}};
    for (const auto& door : doors) {
        // Footprint 0 is one cell, yet the door is still looked for in the 4 x 4 square: the
        // footprint plays no part in DoorPos.
        const City::PlaceInfo place(10, 20, door.Direction, 0);
        EXPECT_EQ(BuildMgrExtend::DoorPos(place),
                  Vector3(10.5F + static_cast<float>(door.Offset.x), 0, 20.5F + static_cast<float>(door.Offset.y)))
            << static_cast<int>(door.Direction);
    }
    // Asking by entity id must agree with the static form: start (10, 20), offset (1, 0) for +X,
    // and half a cell to reach the middle.
    Place(kHouse, 111802, 1, City::PlaceInfo(10, 20, BlockDirection::Positive_X, 0));
    EXPECT_EQ(Builds().GetBuildDoorPos(kHouse), Vector3(11.5F, 0, 20.5F));
}

// Some of these calls take an entity id and some a config id; mixing them up gives the defaults
// rather than an error.
TEST_F(BuildMgrExtendTest, ConfigIdsNamesAndTheOccupationComeFromTheBuildingsRows)
{
    Place(kHut, 111803, 2, City::PlaceInfo(44, 44, BlockDirection::Positive_Z, 0));
    EXPECT_EQ(Builds().GetBuildTypeId(kHut), 111803);
    EXPECT_EQ(Builds().GetBuildLevelCfgId(kHut), XCfg::BuildingLevel::I().GroupByBuildingIDLevel(111803, 2)->Id);
    // The two lookups answer an unknown entity differently: -1 for the type, 0 for the level row.
    // A caller has to test for the right one.
    EXPECT_EQ(Builds().GetBuildTypeId(404), -1);
    EXPECT_EQ(Builds().GetBuildLevelCfgId(404), 0);
    // Goes from the entity to its config id and on to the WorkerStatusControl row. 111802 has no
    // such row, so it comes out as Unemployed.
    EXPECT_EQ(Builds().GetBuildMatchedOccupationByBuildId(kHut), XCfg::WokrerOccupation::I().Architect());
    EXPECT_EQ(Builds().GetBuildMatchedOccupation(111802), XCfg::WokrerOccupation::I().Unemployed());

    // The hut serves the build queues with the workers of its level; nothing serves research.
    EXPECT_EQ(Queue::PlayerQueueUtil::GetQueueMaxWorkerNum(1), 3);
    // Queue 3 exists but no building has its type, and queue 99 has no row; both give 0.
    EXPECT_EQ(Queue::PlayerQueueUtil::GetQueueMaxWorkerNum(3), 0);
    EXPECT_EQ(Queue::PlayerQueueUtil::GetQueueMaxWorkerNum(99), 0);
}

// With unequal sides, a swap of width and height changes the ring and fails the test, which a
// square footprint would hide.
TEST_F(BuildMgrExtendTest, TheRingOfANonSquareFootprintUsesItsOwnWidthAndHeight)
{
    // The deck spans 40 to 59; the building of 3 x 2 stands at (45, 45), so every ring cell is a board.
    const Ptr<City::LCityEntity> wide =
        Place(kHouse, 111802, 1, City::PlaceInfo(45, 45, BlockDirection::Positive_Z, kWide));
    const RectInt area = wide->PlaceInfo.AreaRect();
    ASSERT_EQ(area.width, 3);
    ASSERT_EQ(area.height, 2);
    const std::vector<Vector2Int> ring = BuildMgrExtend::FreeRingCells(area);
    // The order is part of the contract: the row below, the row above, the left column, then the
    // right column, each from low to high. Corners are left out, so there are 2 * (3 + 2) = 10
    // cells. The first entry is what GetBuildNeighborBlockPos returns.
    EXPECT_EQ(ring,
              (std::vector<Vector2Int>{
                  {45, 44}, {46, 44}, {47, 44}, {45, 47}, {46, 47}, {47, 47}, {44, 45}, {44, 46}, {48, 45}, {48, 46}}));
    EXPECT_EQ(Builds().GetBuildNeighborBlockPos(kHouse), Vector2Int(45, 44));
    // Cell (48, 46) has its middle at (48.5, 46.5), nearer to (49, 46.2) than that of (48, 45).
    // The world form below picks the same cell and returns its middle.
    EXPECT_EQ(Builds().GetNearestBuildNeighborBlockPos(kHouse, Vector2(49, 46.2F)), Vector2Int(48, 46));
    EXPECT_EQ(Builds().GetBuildNeighborBlockWorldPos(kHouse, true, Vector3(49, 0, 46.2F)), Vector3(48.5F, 0, 46.5F));

    // Water all round: the start cell, inside the footprint.
    Fill(40, 40, 20, 20, CityBlockInfo::Water);
    // Covers x from 44 to 48 and z from 44 to 47, which is the footprint with its whole ring, so
    // no neighbour is free.
    Fill(44, 44, 5, 4, CityBlockInfo::BuildingOnWater);
    EXPECT_EQ(Builds().GetBuildNeighborBlockPos(kHouse), Vector2Int(45, 45));
    // The area takes in its low edges and leaves out its high ones: x from 45 to below 48, z from
    // 45 to below 47. A world point counts by the cell it falls in, and its height is ignored.
    EXPECT_TRUE(Builds().BuildAreaContainsPos(kHouse, Vector2Int(47, 46)));
    EXPECT_TRUE(Builds().BuildAreaContainsPos(kHouse, Vector3(45.9F, 3, 45.1F)));
    EXPECT_FALSE(Builds().BuildAreaContainsPos(kHouse, Vector2Int(48, 46)));
    EXPECT_FALSE(Builds().BuildAreaContainsPos(kHouse, Vector3(45.5F, 0, 47.0F)));
}

TEST_F(BuildMgrExtendTest, RandomSpotsAreBoardsOfTheFootprintOrFreeCellsNearIt)
{
    Place(kHouse, 111802, 1, City::PlaceInfo(45, 45, BlockDirection::Positive_Z, kWide));
    // The draw is not pinned, so the checks must hold for any outcome: a cell of the footprint,
    // not its core, and a point in the middle of the cell.
    for (int i = 0; i < 20; ++i) {
        const Vector3 spot = Builds().GetBuildEntityRandomEmptyPos(kHouse);
        EXPECT_TRUE(Builds().BuildAreaContainsPos(kHouse, spot));
        EXPECT_NE(Vector2Int(static_cast<int>(spot.x), static_cast<int>(spot.z)), Vector2Int(46, 46));
        EXPECT_FLOAT_EQ(spot.x - std::floor(spot.x), 0.5F);
    }
    // The window of radius 2 round the centre cell (46, 46) reaches 44 to 47 along both axes.
    Fill(40, 40, 20, 20, CityBlockInfo::Water);
    // Closes the whole window of 4 x 4 cells; the next call opens one corner of it, which makes
    // the random answer certain.
    Fill(44, 44, 4, 4, CityBlockInfo::BuildingOnWater);
    Fill(44, 47, 1, 1, CityBlockInfo::Board);
    EXPECT_EQ(Builds().GetRandomEmptyPosByBuildNear(kHouse, 2), Vector3(44.5F, 0, 47.5F));
    Fill(44, 47, 1, 1, CityBlockInfo::BuildingOnWater);
    // With nothing free, the answer is the middle of the start cell (45, 45), not of the centre
    // cell. Radius 0 ends the same way.
    EXPECT_EQ(Builds().GetRandomEmptyPosByBuildNear(kHouse, 2), Vector3(45.5F, 0, 45.5F));
    EXPECT_EQ(Builds().GetRandomEmptyPosByBuildNear(kHouse, 0), Vector3(45.5F, 0, 45.5F));
}

// The 7s in the config must not show up in any result: a mount point takes its x and z from the
// entity's position and its height from the record.
TEST_F(BuildMgrExtendTest, RelativePointsTurnWithTheBuildingAndMountPointsTakeOnlyHeights)
{
    const Ptr<BuildingInteractionConfig> config = New<BuildingInteractionConfig>();
    BuildingInteractionInfo info;
    info.BuildTypeId = 111802;
    info.NamePoint = {7, 4, 7};
    info.BubblePoint = {7, 3.5F, 7};
    config->InfoList = {info};
    // Must come before the mount points are asked for, as they are read through this singleton.
    // TearDown takes it out again.
    SingletonConfig<BuildingInteractionConfig>::Set(config);

    Place(kHouse, 111802, 1, City::PlaceInfo(45, 45, BlockDirection::Positive_Z, kWide));
    // Facing +Z nothing turns, so the start cell is simply added: 45 + 0.5 and 45 + 1.5.
    EXPECT_EQ(Builds().GetBuildRelativeWorldPos(kHouse, Vector3(0.5F, 1, 1.5F)), Vector3(45.5F, 1, 46.5F));
    EXPECT_EQ(Builds().GetBuildRelativeLogicPos(kHouse, Vector2Int(2, 1)), Vector2Int(47, 46));
    const Vector3 centre = Builds().GetEntityPos(kHouse);
    EXPECT_EQ(Builds().GetBuildNameMountPoint(kHouse), Vector3(centre.x, 4, centre.z));
    EXPECT_EQ(Builds().GetBuildBubbleMountPoint(kHouse), Vector3(centre.x, 3.5F, centre.z));

    // Facing +X: the footprint is 2 x 3, and relative points turn a quarter about its centre.
    const Ptr<City::LCityEntity> turned =
        Place(kHut, 111803, 1, City::PlaceInfo(50, 40, BlockDirection::Positive_X, kWide));
    ASSERT_EQ(turned->PlaceInfo.AreaRect().width, 2);
    const Vector3 point = Builds().GetBuildRelativeWorldPos(kHut, Vector3(1, 2, 3));
    // The size passed is the turned one, 2 x 3, with its centre at (1, 1.5). The point (1, 3) lies
    // 1.5 north of it, turns to 1.5 east, giving (2.5, 1.5), and ends in the world at (52.5,
    // 41.5). The height stays as it was.
    const Vector2 expected = BuildMgrExtend::WorldPosRotate(Vector2(1, 3), 90, Vector2Int(2, 3));
    EXPECT_NEAR(point.x, expected.x + 50, 1e-5);
    EXPECT_FLOAT_EQ(point.y, 2);
    EXPECT_NEAR(point.z, expected.y + 40, 1e-5);
}

// Without a warehouse the city hall stands in for it, so GetWarehouseId gives a usable id from the
// start.
TEST_F(BuildMgrExtendTest, TheWarehouseServesOnlyOnceItStandsAndASlotIsFreeBelowTheLevelsCount)
{
    EXPECT_EQ(Builds().GetRationCenterId(), kRationCenter);
    EXPECT_EQ(Builds().GetWarehouseId(), kRationCenter);
    const Ptr<City::LCityEntity> warehouse =
        Place(12, XCfg::BuildingIDType::Warehouse, 1, City::PlaceInfo(42, 42, BlockDirection::Positive_Z, 0));
    // While the warehouse is being prepared or built the city hall still serves. ReadyToBuild, in
    // the next loop, already counts as standing.
    for (const CityEntityState state : {CityEntityState::WorkerPreparing, CityEntityState::Build}) {
        warehouse->State = state;
        EXPECT_EQ(Builds().GetWarehouseId(), kRationCenter);
    }
    for (const CityEntityState state : {CityEntityState::ReadyToBuild, CityEntityState::Normal}) {
        warehouse->State = state;
        EXPECT_EQ(Builds().GetWarehouseId(), 12);
    }

    Place(kHut, 111803, 1, City::PlaceInfo(44, 44, BlockDirection::Positive_Z, 0));
    const Ptr<cspb::WorkerAssignedNtf> ntf = New<cspb::WorkerAssignedNtf>();
    const Ptr<cspb::WorkerAssignedInfo> allot = New<cspb::WorkerAssignedInfo>();
    allot->unitID = kHut;
    allot->workType = XCfg::WorkerWorkType::I().Building();
    // Level 1 of the hut has 2 slots, so one worker leaves a slot free and two fill it.
    allot->workerIDs = {1};
    ntf->info = {allot};
    LUnitAllotMgr::I().Init(ntf);
    EXPECT_TRUE(Builds().HasFreeAllotPos(kHut));
    allot->workerIDs = {1, 2};
    // The manager is emptied and given the notification afresh, so the second answer does not rest
    // on what the first Init left behind.
    LUnitAllotMgr::I().DeInit();
    LUnitAllotMgr::I().Init(ntf);
    EXPECT_FALSE(Builds().HasFreeAllotPos(kHut));
}

TEST_F(BuildMgrExtendTest, AWayToAnEntityEndsBesideItAndNoneLeadsToAnEntityThatIsGone)
{
    // A footprint of one board at (45, 45): the walkable cell nearest its grown rectangle's centre is its own.
    Place(kHouse, 111802, 1, City::PlaceInfo(45, 45, BlockDirection::Positive_Z, 0));
    WorkerPathFindExtend& paths = WorkerPathFindExtend::I();
    // The search answers later, so the test waits for it. Both ends of a way are middles of cells:
    // a start at (42.2, 45.7) becomes (42.5, 45.5).
    const std::optional<WorkerPath> way = Await(paths.FindPathToEntity(Vector3(42.2F, 0, 45.7F), kHouse));
    ASSERT_TRUE(way);
    EXPECT_EQ(way->front(), Vector3(42.5F, 0, 45.5F));
    EXPECT_EQ(way->back(), Vector3(45.5F, 0, 45.5F));
    // Standing on that cell already: an empty way, not none.
    const std::optional<WorkerPath> here = Await(paths.FindPathToEntity(Vector3(45.2F, 0, 45.9F), kHouse));
    // A caller must tell the two apart: an empty way means the worker has arrived, no value means
    // there is no way.
    ASSERT_TRUE(here);
    EXPECT_TRUE(here->empty());
    EXPECT_FALSE(Await(paths.FindPathToEntity(Vector3(42.2F, 0, 45.7F), 404)));
}

} // namespace
} // namespace Q7::ScriptGame::Worker

namespace Q7::ScriptGame::Worker {
namespace {

// Works on the sample assets, so it shares nothing with the hand-made city above.
class WorkerContentTest : public test::AssetsTest
{};

TEST_F(WorkerContentTest, EveryBuildingOfTheSampleCityHasARecordWithBothRoutes)
{
    Q7::ScriptCore::RegisterTypes();
    Q7::ScriptGame::RegisterTypes();
    Bake("", {"workers", "design", "config"},
         [](baker::Baker& baker) { baker.AddStep(std::make_unique<baker::TableStep>()); });
    // Drops any config set earlier, so that I() has to fetch the one from the baked assets.
    SingletonConfig<BuildingInteractionConfig>::Set(nullptr);
    const Ptr<BuildingInteractionConfig> config = SingletonConfig<BuildingInteractionConfig>::I();
    ASSERT_TRUE(config);
    int checked = 0;
    XCfg::BuildingLevel::I().Foreach([&](const Ptr<XCfg::BuildingLevel>& level) {
        // Ids from Decoration221 upwards are passed over and need no record.
        if (level->BuildingID >= XCfg::BuildingIDType::Decoration221) {
            return;
        }
        ++checked;
        const BuildingInteractionInfo* record = config->GetByBuildingLevelCfgId(level->Id);
        // ASSERT leaves just this lambda, so a missing record ends the checks of its own level
        // while Foreach goes on to the next.
        ASSERT_NE(record, nullptr) << level->BuildingID;
        EXPECT_GE(record->Info1.RelativePoints.size(), 2U) << level->BuildingID;
        EXPECT_GE(record->Info2.RelativePoints.size(), 2U) << level->BuildingID;
        EXPECT_GT(record->BubblePoint.y, 0) << level->BuildingID;
    });
    // Guards against passing on an empty table, where the lambda would never run.
    EXPECT_GE(checked, 8);
    SingletonConfig<BuildingInteractionConfig>::Set(nullptr);
}

} // namespace
} // namespace Q7::ScriptGame::Worker
