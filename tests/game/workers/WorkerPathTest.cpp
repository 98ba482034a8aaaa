/*
 * Checks how a worker's way over the city grid is found, both between world positions and between
 * cells. Each case awaits FindPath, which hands back the points or fills a list owned by the
 * caller. The search depends on CityBlockPathMgr being registered in ModuleMgr, so the fixture
 * registers it and one case takes it out to make the search fail.
 */
#include "core/module/ModuleMgr.h"
#include "game/city/block/CityBlockMgr.h"
#include "game/city/path/CityBlockPathMgr.h"
#include "game/workers/common/WorkerPathFindExtend.h"
#include "support/game/CityGridTest.h"

#include <gtest/gtest.h>

namespace Q7::ScriptGame::Worker {
namespace {

using base::Vector2Int;
using base::Vector3;
using City::CityBlockInfo;
using City::CityBlockPathMgr;

/// 44: a building of 2 x 2 cells.
constexpr std::string_view Footprints = "{44: {BlockRect: [[9, 9], [9, 9]]}}";

class WorkerPathTest : public test::CityGridTest
{
protected:
    void SetUp() override
    {
        StartGrid(Footprints);
        ModuleMgr::I().Register(CityBlockPathMgr::I());
    }

    void TearDown() override
    {
        // Runs before the base teardown, the reverse of SetUp. It expects the module to be
        // registered still.
        ModuleMgr::I().UnRegister(CityBlockPathMgr::I());
        CityGridTest::TearDown();
    }

    static WorkerPathFindExtend& Paths() { return WorkerPathFindExtend::I(); }
};

TEST_F(WorkerPathTest, AWayBetweenPositionsKeepsTheExactEnds)
{
    // The way crosses cells 10 to 13 in row 10. The exact ends replace the centres 10.5 and 13.5,
    // so just 11.5 and 12.5 are centres.
    const std::optional<WorkerPath> path = Await(Paths().FindPath(Vector3(10.2F, 0, 10.7F), Vector3(13.9F, 0, 10.1F)));
    ASSERT_TRUE(path);
    EXPECT_EQ(*path, (WorkerPath{{10.2F, 0, 10.7F}, {11.5F, 0, 10.5F}, {12.5F, 0, 10.5F}, {13.9F, 0, 10.1F}}));

    // In one cell: the two positions, with no search.
    EXPECT_EQ(*Await(Paths().FindPath(Vector3(10.2F, 0, 10.7F), Vector3(10.8F, 0, 10.1F))),
              (WorkerPath{{10.2F, 0, 10.7F}, {10.8F, 0, 10.1F}}));
    // The caller's list stays empty then.
    const auto mine = std::make_shared<WorkerPath>();
    Await(Paths().FindPath(Vector3(10.2F, 0, 10.7F), Vector3(10.8F, 0, 10.1F), mine));
    EXPECT_TRUE(mine->empty());
    Await(Paths().FindPath(Vector3(10.2F, 0, 10.7F), Vector3(12.9F, 0, 10.1F), mine));
    EXPECT_EQ(*mine, (WorkerPath{{10.2F, 0, 10.7F}, {11.5F, 0, 10.5F}, {12.9F, 0, 10.1F}}));
}

TEST_F(WorkerPathTest, AWayThatStopsShortEndsInTheLastCellReached)
{
    // The end is walled in: the search answers the way towards it, which keeps its last cell's centre.
    Fill(19, 9, 3, 1, CityBlockInfo::BuildingOnWater);
    Fill(19, 11, 3, 1, CityBlockInfo::BuildingOnWater);
    // With these two the ring round cell (20, 10) is closed, corners included, while the cell
    // itself stays free.
    Fill(19, 10, 1, 1, CityBlockInfo::BuildingOnWater);
    Fill(21, 10, 1, 1, CityBlockInfo::BuildingOnWater);
    const std::optional<WorkerPath> path = Await(Paths().FindPath(Vector3(15.3F, 0, 10.3F), Vector3(20.7F, 0, 10.7F)));
    ASSERT_TRUE(path);
    ASSERT_GE(path->size(), 2U);
    EXPECT_EQ(path->front(), Vector3(15.3F, 0, 10.3F));
    const Vector3 last = path->back();
    // Which cell the search stops in is left open; the last point must be that cell's centre, not
    // the requested 20.7, 10.7.
    EXPECT_NE(WorkerPathFindExtend::CellOf(last), Vector2Int(20, 10));
    EXPECT_EQ(last, WorkerPathFindExtend::CellCentre(WorkerPathFindExtend::CellOf(last)));
}

TEST_F(WorkerPathTest, CellsGiveCentresAndAFailedSearchGivesNone)
{
    EXPECT_EQ(*Await(Paths().FindPath(Vector2Int(10, 10), Vector2Int(12, 10))),
              (WorkerPath{{10.5F, 0, 10.5F}, {11.5F, 0, 10.5F}, {12.5F, 0, 10.5F}}));
    // Without the path data every search fails: none, a log, and the caller's list left as it was.
    ModuleMgr::I().UnRegister(CityBlockPathMgr::I());
    test::ExpectError("FindPath Failed! StartPos:x_10y_10 EndPos:x_12y_10");
    EXPECT_FALSE(Await(Paths().FindPath(Vector3(10.5F, 0, 10.5F), Vector3(12.5F, 0, 10.5F))));
    // The point put in beforehand would be lost if a failed search cleared the list.
    const auto mine = std::make_shared<WorkerPath>(WorkerPath{{1, 0, 1}});
    Await(Paths().FindPath(Vector2Int(10, 10), Vector2Int(12, 10), mine));
    EXPECT_EQ(*mine, (WorkerPath{{1, 0, 1}}));
    EXPECT_EQ(test::CountErrors("FindPath Failed!"), 2);
    // TearDown unregisters the module, so it has to be back by then.
    ModuleMgr::I().Register(CityBlockPathMgr::I());
}

} // namespace
} // namespace Q7::ScriptGame::Worker
