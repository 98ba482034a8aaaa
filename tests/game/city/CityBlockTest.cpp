/*
 * Exercises the city's block grid: cell values, docking, occupant ids, the placement search and
 * conversions between world points, cells and ids. A test starts a 120 x 120 grid from a small
 * footprint table, writes cells through the grid manager and reads them back through its queries.
 * PlaceInfo joins a start cell, a direction and a footprint id, and turns the configured shape
 * into the cells that the grid reads or writes. The manager is a shared singleton, so the grid
 * must be started before a test touches it. Two further fixtures cover the sample content and a
 * missing configuration file.
 */
#include "core/module/ModuleMgr.h"
#include "game/city/block/BlockRectConf.h"
#include "game/city/block/CityBlockConfigMgr.h"
#include "game/city/block/CityBlockMgr.h"
#include "game/city/block/PlaceInfo.h"
#include "support/game/CityGridTest.h"

namespace Q7::ScriptGame::City {
namespace {

using base::RectInt;
using base::Vector2Int;
using base::Vector3;

/// 21: one board cell. 31: a 3 x 2 footprint with boards at its far edge. 44: a building of 2 x 2 cells.
constexpr std::string_view Footprints = "{21: {BlockRect: [[4]]}, 31: {BlockRect: [[1, 4], [9, 9], [1, 4]]},"
                                        " 44: {BlockRect: [[9, 9], [9, 9]]}, 0: {BlockRect: [[9, 9]]}}";

// Starts the grid from the table above. The outer list of a BlockRect runs along x and the inner
// one along z, so 31 has three columns of two cells; 1 reads back as Water, 4 as Board and 9 as
// BuildingOnWater.
class CityBlockTest : public test::CityGridTest
{
protected:
    void SetUp() override { StartGrid(Footprints); }

    static CityBlockMgr& Grid() { return CityBlockMgr::I(); }
};

TEST_F(CityBlockTest, AFreshGridIsOpenWaterOnWhichNothingDocks)
{
    for (const Vector2Int cell : {Vector2Int{0, 0}, {119, 119}, {60, 7}}) {
        EXPECT_EQ(Grid().GetCityBlockInfo(cell.x, cell.y), CityBlockInfo::Water);
        EXPECT_TRUE(Grid().IsBlockEmpty(cell.x, cell.y));
        EXPECT_TRUE(Grid().IsMovable(cell.x, cell.y));
        EXPECT_FALSE(Grid().IsBlockBoard(cell.x, cell.y));
    }
    // The area is empty, yet it is refused because no board lies beside it.
    EXPECT_FALSE(Grid().IsBuildable(RectInt(10, 10, 2, 2), nullptr));
}

TEST_F(CityBlockTest, EachKindOfCellIsEmptyMovableOrBoardByItsFlags)
{
    struct Case
    {
        CityBlockInfo Info;
        bool Empty;
        bool Movable;
        bool Board;
        bool Docks;
    };
    // None and All tell the board query and the docking check apart: None counts as a board but
    // nothing docks at it, while All lets a neighbour dock though IsBlockBoard says no.
    const Case cases[] = {
        {CityBlockInfo::None, true, true, true, false},
        {CityBlockInfo::Water, true, true, false, false},
        {CityBlockInfo::Board, false, true, true, true},
        {CityBlockInfo::Ground, false, true, false, false},
        {CityBlockInfo::Occupy, false, true, false, false},
        {CityBlockInfo::BuildingOnWater, false, false, false, false},
        {CityBlockInfo::CollectionOnWater, false, false, false, false},
        {CityBlockInfo::All, false, false, false, true},
    };
    for (const Case& c : cases) {
        // The same cell is overwritten in each pass, so the old value has to be replaced: were the
        // flags merged, the Board row would leave the Ground row docking too.
        Grid().ChangeBlockInfo(5, 5, c.Info);
        SCOPED_TRACE(Bits(c.Info));
        EXPECT_EQ(Grid().IsBlockEmpty(5, 5), c.Empty);
        EXPECT_EQ(Grid().IsMovable(5, 5), c.Movable);
        EXPECT_EQ(Grid().IsBlockBoard(5, 5), c.Board);
        EXPECT_EQ(Grid().IsDocked(RectInt(6, 5, 1, 1)), c.Docks);
    }
}

TEST_F(CityBlockTest, AFootprintDocksAtABoardBesideItButNotAtACorner)
{
    Grid().ChangeBlockInfo(9, 10, CityBlockInfo::Board);
    EXPECT_TRUE(Grid().IsBuildable(RectInt(10, 10, 1, 1), nullptr));
    // (10, 11) meets the board at (9, 10) by a corner, while (10, 10) shares an edge with it.
    EXPECT_FALSE(Grid().IsBuildable(RectInt(10, 11, 1, 1), nullptr));

    // An occupied cell is a conflict, and so is every cell past the edge; the test goes on after the first.
    Grid().ChangeBlockInfo(118, 3, CityBlockInfo::BuildingOnWater);
    std::vector<Vector2Int> conflicts;
    // The area covers x 118 to 120 and z 3 to 4. The last valid index is 119, so both cells at x =
    // 120 are reported along with the occupied one.
    EXPECT_FALSE(Grid().IsBlockEmpty(RectInt(118, 3, 3, 2), &conflicts));
    EXPECT_EQ(conflicts, (std::vector<Vector2Int>{{118, 3}, {120, 3}, {120, 4}}));
}

TEST_F(CityBlockTest, AFootprintIsWrittenTurnedAndOnlyInItsOwnMap)
{
    // Turned a quarter, the 3 x 2 footprint covers 2 x 3 cells and shows its boards along x = 11.
    const PlaceInfo place(10, 20, BlockDirection::Positive_X, 31);
    ASSERT_TRUE(Grid().SetBlockInfo(place, CityBlockMgr::CityMapId));
    EXPECT_EQ(place.AreaRect(), RectInt(10, 20, 2, 3));
    EXPECT_EQ(Grid().GetCityBlockInfo(11, 20), CityBlockInfo::Board);
    EXPECT_EQ(Grid().GetCityBlockInfo(10, 20), CityBlockInfo::Water);
    EXPECT_EQ(Grid().GetCityBlockInfo(10, 21), CityBlockInfo::BuildingOnWater);
    EXPECT_EQ(Grid().GetCityBlockInfo(10, 23), CityBlockInfo::Water);

    // Creating the blocks of another map replaces the grid. Writes that name the city map are then
    // refused, for values and for ids, and (10, 21) reads as water again.
    Grid().CreateCityBlocks(CityBlockMgr::StormGameMapId);
    EXPECT_FALSE(Grid().SetBlockInfo(place, CityBlockMgr::CityMapId));
    EXPECT_FALSE(Grid().SetBlockIdData(place, 7, false, CityBlockMgr::CityMapId));
    EXPECT_EQ(Grid().GetCityBlockInfo(10, 21), CityBlockInfo::Water);
    Grid().CreateCityBlocks(CityBlockMgr::CityMapId);
    EXPECT_TRUE(Grid().SetBlockInfo(place, CityBlockMgr::CityMapId));

    // Past the far edge nothing is written.
    EXPECT_FALSE(Grid().SetBlockInfo(PlaceInfo(119, 0, BlockDirection::Positive_Z, 31), CityBlockMgr::CityMapId));
    EXPECT_EQ(Grid().GetCityBlockInfo(119, 0), CityBlockInfo::Water);
}

TEST_F(CityBlockTest, AFootprintWithoutConfigurationIsRefusedAndWritesNothing)
{
    const PlaceInfo unknown(30, 30, BlockDirection::Positive_Z, 999);
    EXPECT_FALSE(Grid().SetBlockInfo(unknown, CityBlockMgr::CityMapId));
    EXPECT_EQ(Log.Count("[ASSERT] [Global] [PlaceInfo.cpp] [BRConfig] PlaceInfo 无法获取地块数据， ConfIDent = 999"),
              1);
    EXPECT_FALSE(Grid().SetBlockIdData(unknown, 5, false, CityBlockMgr::CityMapId));
    EXPECT_EQ(Grid().GetCityBlockInfo(30, 30), CityBlockInfo::Water);
    int64_t id = 0;
    EXPECT_FALSE(Grid().GetBlockIdData(30, 30, id, true));
    // Without a shape the area falls back to the single start cell.
    EXPECT_EQ(unknown.AreaRect(), RectInt(30, 30, 1, 1));
}

TEST_F(CityBlockTest, OccupantsAreRecordedForgottenAndFoundAroundARectangle)
{
    // Occupant 1 covers x 0 to 1 and z 10 to 11, occupant 2 x 3 to 4 in the same rows, and
    // occupant 3 x 1 to 2 and z 13 to 14. The third argument tells recording (false) from clearing
    // (true).
    ASSERT_TRUE(Grid().SetBlockIdData(PlaceInfo(0, 10, BlockDirection::Positive_Z, 44), 1, false, 0));
    ASSERT_TRUE(Grid().SetBlockIdData(PlaceInfo(3, 10, BlockDirection::Positive_Z, 44), 2, false, 0));
    ASSERT_TRUE(Grid().SetBlockIdData(PlaceInfo(1, 13, BlockDirection::Positive_Z, 44), 3, false, 0));
    int64_t id = 0;
    EXPECT_TRUE(Grid().GetBlockIdData(1, 11, id, true));
    EXPECT_EQ(id, 1);

    // The ring round (0, 12)-(3, 13) touches all three; the column at x = -1 lies outside and is skipped.
    std::set<int64_t> around;
    // The ring runs over x -1 to 3 and z 11 to 13. It meets occupant 1 at (0, 11) and (1, 11), 2
    // at (3, 11), and 3 at (1, 13) and (2, 13).
    Grid().GetAroundIdData(RectInt(0, 12, 3, 1), around);
    EXPECT_EQ(around, (std::set<int64_t>{1, 2, 3}));

    // Removing clears every covered cell, whoever holds it now.
    ASSERT_TRUE(Grid().SetBlockIdData(PlaceInfo(1, 10, BlockDirection::Positive_Z, 44), 4, true, 0));
    EXPECT_FALSE(Grid().GetBlockIdData(1, 11, id, true));
    // A miss resets the output, which still held 1 from the earlier lookup.
    EXPECT_EQ(id, 0);
    EXPECT_TRUE(Grid().GetBlockIdData(0, 10, id, true));
    EXPECT_TRUE(Grid().GetBlockIdData(3, 10, id, true));
    EXPECT_EQ(id, 2);
}

TEST_F(CityBlockTest, ThePlacementSearchTriesTheSpotsRoundTheStartInItsOrder)
{
    // A single board at (50, 50): a one-cell footprint docks on any of its four sides.
    Grid().ChangeBlockInfo(50, 50, CityBlockInfo::Board);
    const PlaceInfo place(50, 50, BlockDirection::Positive_Z, 21);
    // The start cell holds the board and so is not empty. Of its four sides (49, 50) is reported,
    // so the step to smaller x is tried first.
    const std::optional<PlaceInfo> found = Grid().CheckBuildable(place, 3);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->StartPos(), Vector2Int(49, 50));

    // The spots beside the board lie diagonally from (51, 52) and two steps from (52, 52), where (-1, -2) comes
    // before the axis offsets at distance 2.
    const std::optional<PlaceInfo> far = Grid().CheckBuildable(PlaceInfo(51, 52, BlockDirection::Positive_Z, 21), 3);
    ASSERT_TRUE(far);
    EXPECT_EQ(far->StartPos(), Vector2Int(50, 51));
    // (50, 51), at offset (-2, -1), would dock as well, so the result fixes the order of the two
    // mirrored offsets.
    const std::optional<PlaceInfo> diagonal =
        Grid().CheckBuildable(PlaceInfo(52, 52, BlockDirection::Positive_Z, 21), 3);
    ASSERT_TRUE(diagonal);
    EXPECT_EQ(diagonal->StartPos(), Vector2Int(51, 50));

    EXPECT_FALSE(Grid().CheckBuildable(PlaceInfo(60, 60, BlockDirection::Positive_Z, 21), 3));
    // A reach of 1 covers at most 51 to 53 on both axes, where (51, 51) meets the board by its
    // corner.
    EXPECT_FALSE(Grid().CheckBuildable(PlaceInfo(52, 52, BlockDirection::Positive_Z, 21), 1));
    // The start itself is a candidate and is returned unchanged when it already docks.
    EXPECT_EQ(Grid().CheckBuildable(PlaceInfo(49, 50, BlockDirection::Positive_Z, 21), 1)->StartPos(),
              Vector2Int(49, 50));
}

TEST_F(CityBlockTest, WorldPositionsCellsAndIdsConvert)
{
    int x = 0;
    int z = 0;
    // Rounding goes down, not toward zero: -0.2 becomes -1, which keeps a point just outside from
    // landing in column 0. The cell is written even though the result is false.
    EXPECT_FALSE(Grid().Position2BlockPos(Vector3(-0.2f, 0, 5.7f), x, z));
    EXPECT_EQ(Vector2Int(x, z), Vector2Int(-1, 5));
    EXPECT_TRUE(Grid().Position2BlockPos(Vector3(119.99f, 0, 0), x, z));
    EXPECT_EQ(Vector2Int(x, z), Vector2Int(119, 0));
    EXPECT_FALSE(Grid().Position2BlockPos(Vector3(120, 0, 0), x, z));

    int id = 0;
    EXPECT_TRUE(Grid().Pos2ID(3, 2, id, true));
    // An id is x + z * 120, here 3 + 2 * 120.
    EXPECT_EQ(id, 243);
    EXPECT_TRUE(Grid().ID2Pos(243, x, z));
    EXPECT_EQ(Vector2Int(x, z), Vector2Int(3, 2));
    EXPECT_EQ(Grid().BlockPos2Position(Vector2Int(3, 2), true), Vector3(3.5f, 0, 2.5f));

    // A 4 x 4 area centred on (1, 1) runs from -1 to 3 and is cut to 0 to 3. PositionArea2ID below
    // refuses the same area instead of clipping it, and empties the list it was given.
    EXPECT_EQ(Grid().Position2BlockAreaClamp(Vector3(1, 0, 1), 4, 4), RectInt(0, 0, 3, 3));
    EXPECT_EQ(Grid().Position2BlockAreaClamp(Vector3(500, 0, 1), 4, 4), RectInt());
    std::vector<int> ids{99};
    EXPECT_FALSE(Grid().PositionArea2ID(Vector3(1, 0, 1), 4, 4, ids));
    EXPECT_TRUE(ids.empty());
    EXPECT_TRUE(Grid().PositionArea2ID(Vector3(4, 0, 4), 2, 2, ids));
    // The area covers cells 3 and 4 on both axes, and the ids run along z first: 3 + 3 * 120, 3 +
    // 4 * 120, then the same for x = 4.
    EXPECT_EQ(ids, (std::vector<int>{363, 483, 364, 484}));

    test::ExpectError("LogicPos (120, 0) is not in blocxk area.");
    EXPECT_FALSE(Grid().ChangeBlockInfo(120, 0, CityBlockInfo::Board));
}

TEST_F(CityBlockTest, DirectionsTurnClockwise)
{
    // The directions form a cycle of four, so a turn from Negative_X wraps to Positive_Z.
    EXPECT_EQ(CityBlockHelper::Rotate(BlockDirection::Negative_X, 1), BlockDirection::Positive_Z);
    EXPECT_EQ(CityBlockHelper::Rotate(BlockDirection::Positive_X, 2), BlockDirection::Negative_X);
    EXPECT_FLOAT_EQ(CityBlockHelper::GetDegree(BlockDirection::Negative_X), 270);
}

TEST_F(CityBlockTest, EachDirectionShowsTheFootprintTurnedAQuarterFurther)
{
    struct Case
    {
        BlockDirection Dir;
        RectInt Area;
        Vector2Int Cell;
        CityBlockInfo Shown;
    };
    // The boards lie at the far z edge, z = 21. A quarter turn brings them to x = 11, the next to
    // z = 20 and the last to x = 10; odd turns swap width and depth. The extra row checks the side
    // away from the boards.
    const Case cases[] = {
        {BlockDirection::Positive_Z, {10, 20, 3, 2}, {10, 21}, CityBlockInfo::Board},
        {BlockDirection::Positive_X, {10, 20, 2, 3}, {11, 20}, CityBlockInfo::Board},
        {BlockDirection::Negative_Z, {10, 20, 3, 2}, {10, 20}, CityBlockInfo::Board},
        {BlockDirection::Negative_X, {10, 20, 2, 3}, {10, 20}, CityBlockInfo::Board},
        {BlockDirection::Negative_X, {10, 20, 2, 3}, {11, 20}, CityBlockInfo::Water},
    };
    for (const Case& c : cases) {
        const PlaceInfo place(10, 20, c.Dir, 31);
        SCOPED_TRACE(place.ToString());
        EXPECT_EQ(place.AreaRect(), c.Area);
        // With true the coordinates are grid cells; with false, as in the content test, they count
        // from the footprint's own corner.
        EXPECT_EQ(place.GetBlockInfo(c.Cell.x, c.Cell.y, true), c.Shown);
    }
    EXPECT_EQ(PlaceInfo(10, 20, BlockDirection::Positive_X, 31).CenterPosition(), Vector3(11, 0, 21.5f));
    EXPECT_EQ(PlaceInfo(4, 7, BlockDirection::Positive_X, 101).ToString(), "(4-7 Positive_X:101");
}

TEST_F(CityBlockTest, AFootprintCentredOnAPointStartsHalfItsSizeBefore)
{
    // Half the turned size comes off the point: 11 - 1 and 21.5 - 1.5. The unturned 3 x 2 would
    // give 9.5 and 20.5.
    const PlaceInfo place = PlaceInfo::CreatePlaceInfoByPosition(Vector3(11, 0, 21.5f), 31, BlockDirection::Positive_X);
    EXPECT_EQ(place.StartPos(), Vector2Int(10, 20));
    EXPECT_EQ(place.CenterPosition(), Vector3(11, 0, 21.5f));

    // With no size to halve, the start is the cell that holds the point, and the id becomes 0
    // instead of 999.
    const PlaceInfo unknown =
        PlaceInfo::CreatePlaceInfoByPosition(Vector3(11, 0, 21.5f), 999, BlockDirection::Positive_X);
    EXPECT_EQ(unknown.StartPos(), Vector2Int(11, 21));
    EXPECT_EQ(unknown.BlockRectID, 0);

    int w = 0;
    int h = 0;
    PlaceInfo::GetWidthHeightByDirection(BlockDirection::Negative_X, 3, 2, w, h);
    EXPECT_EQ(Vector2Int(w, h), Vector2Int(2, 3));
}

TEST_F(CityBlockTest, CellsByValueAreCachedUntilTheFootprintMoves)
{
    PlaceInfo place(10, 20, BlockDirection::Positive_Z, 31);
    const std::vector<Vector2Int>& water = place.GetBlockListByInfo(CityBlockInfo::Water);
    EXPECT_EQ(water, (std::vector<Vector2Int>{{10, 20}, {12, 20}}));
    // The same address shows that a second ask does not build a new list.
    EXPECT_EQ(&place.GetBlockListByInfo(CityBlockInfo::Water), &water);
    // The middle column holds BuildingOnWater, which a request for Building does not match.
    EXPECT_TRUE(place.GetBlockListByInfo(CityBlockInfo::Building).empty());

    // The lists hold grid coordinates, so a move makes a kept one wrong.
    place.SetPos(0, 0);
    EXPECT_EQ(place.GetBlockListByInfo(CityBlockInfo::Water), (std::vector<Vector2Int>{{0, 0}, {2, 0}}));
    EXPECT_EQ(place.AllBlockPosByInfo(CityBlockInfo::Board), (std::vector<Vector2Int>{{0, 1}, {2, 1}}));

    EXPECT_TRUE(PlaceInfo(0, 0, BlockDirection::Positive_Z, 999).AllBlockPosByInfo(CityBlockInfo::None).empty());
    EXPECT_EQ(Log.Count("ConfIDent = 999"), 1);
}

// The list is kept between asks, so a write of any cell, another area and the grid's edge must each show at once.
TEST_F(CityBlockTest, TheBoardCellsOfAnAreaFollowEveryWriteAndStopAtTheGridsEdge)
{
    Grid().ChangeBlockInfo(1, 2, CityBlockInfo::Board);
    Grid().ChangeBlockInfo(0, 1, CityBlockInfo::None);
    Grid().ChangeBlockInfo(2, 0, CityBlockInfo::Board);
    // The result is ordered by x, not by the order of the writes, and None counts as a board here
    // too. The part of the area below 0 is left out.
    EXPECT_EQ(Grid().BoardCellsIn(RectInt(-2, -2, 5, 5)), (std::vector<Vector2Int>{{0, 1}, {1, 2}, {2, 0}}));
    Grid().ChangeBlockInfo(1, 2, CityBlockInfo::BuildingOnWater);
    EXPECT_EQ(Grid().BoardCellsIn(RectInt(-2, -2, 5, 5)), (std::vector<Vector2Int>{{0, 1}, {2, 0}}));
    EXPECT_EQ(Grid().BoardCellsIn(RectInt(1, 0, 2, 2)), (std::vector<Vector2Int>{{2, 0}}));
    Grid().ChangeBlockInfo(119, 119, CityBlockInfo::Board);
    EXPECT_EQ(Grid().BoardCellsIn(RectInt(118, 118, 4, 4)), (std::vector<Vector2Int>{{119, 119}}));
    EXPECT_TRUE(Grid().BoardCellsIn(RectInt(3, 3, 0, 0)).empty());
}

TEST_F(CityBlockTest, ConfigurationZeroIsAlwaysTheSingleBoard)
{
    // The table gives 0 as a single 9, yet a Board comes back: the built-in entry wins over the
    // loaded one.
    const Ptr<BlockRectConf> zero = CityBlockConfigMgr::I().GetBuildingBlock(0);
    ASSERT_TRUE(zero);
    EXPECT_EQ(zero->Width(), 1);
    EXPECT_EQ(zero->At(0, 0), CityBlockInfo::Board);
}

class CityContentBlockTest : public test::CityGridTest
{};

TEST_F(CityContentBlockTest, TheSampleBuildingsHaveBoardsRoundTheirCoreAndOpenCorners)
{
    StartGridWithContent();
    const PlaceInfo hall(50, 50, BlockDirection::Positive_Z, 111801);
    EXPECT_EQ(hall.AreaRect(), RectInt(50, 50, 12, 12));
    EXPECT_EQ(hall.GetBlockInfo(0, 0, false), CityBlockInfo::Water);
    EXPECT_EQ(hall.GetBlockInfo(0, 5, false), CityBlockInfo::Board);
    EXPECT_EQ(hall.GetBlockInfo(5, 5, false), CityBlockInfo::BuildingOnWater);
    // The outermost ring of a 12 x 12 square has 144 - 100 = 44 cells; without its four open
    // corners 40 remain.
    EXPECT_EQ(hall.GetBlockListByInfo(CityBlockInfo::Board).size(), 40U);
    EXPECT_EQ(PlaceInfo(0, 0, BlockDirection::Positive_Z, 111802).AreaRect(), RectInt(0, 0, 6, 6));
    EXPECT_EQ(PlaceInfo(0, 0, BlockDirection::Positive_Z, 115801).GetBlockInfo(1, 1, false),
              CityBlockInfo::CollectionOnWater);
}

class CityMissingBlocksTest : public test::CityGridTest
{};

TEST_F(CityMissingBlocksTest, WithoutTheFileOnlyTheBuiltInFootprintExists)
{
    test::ExpectError("asset not exist: Assets/Q7/Res/Config/CityBlockBuildingConf.json");
    Bake("");
    // Registering the manager loads the configuration, so the expected error must be announced
    // before it.
    QEL::ModuleMgr::I().Register(CityBlockMgr::I());
    EXPECT_EQ(Log.Count("CityBlockConfigMgr.LoadConfig: BuildingConfigData is null"), 1);
    EXPECT_EQ(CityBlockConfigMgr::I().BuildingConfigData.size(), 1U);
}

} // namespace
} // namespace Q7::ScriptGame::City
