/*
 * Checks path finding from the inside out: the A-star search on a small cost grid, a binary heap,
 * the path manager on the city's block grid, the snapshots of a grid graph, and a greedy walker. A
 * request to the manager carries a start, an end, a shared list for the cells and an optional cost
 * map, and gives back a task to await. Block kinds and custom labels both turn into path labels,
 * which a cost map prices, with -1 closing a cell. The fixture registers the paths after the grid
 * has started and ends them first.
 */
#include "core/events/EventMgr.h"
#include "core/module/ModuleMgr.h"
#include "engine/tasks/Task.h"
#include "game/city/CityEvents.h"
#include "game/city/block/CityBlockMgr.h"
#include "game/city/block/PlaceInfo.h"
#include "game/city/path/CBPathFinderAstar.h"
#include "game/city/path/CityBlockPathMgr.h"
#include "game/city/path/PathCostMaps.h"
#include "game/city/path/PathFindingAStarPlus.h"
#include "game/city/path/PathGridGraph.h"
#include "support/game/CityGridTest.h"

#include <functional>
#include <vector>

namespace Q7::ScriptGame::City {
namespace {

using base::RectInt;
using base::Vector2Int;

/// 44: a building of 2 x 2 cells. 45: a deck of 2 x 2 boards.
constexpr std::string_view Footprints = "{44: {BlockRect: [[9, 9], [9, 9]]}, 45: {BlockRect: [[4, 4], [4, 4]]}}";

/// A small grid with a cost per cell, for the search alone.
class CostGrid final : public IAStarGridGraph
{
public:
    CostGrid(int32_t width, int32_t height) : m_Width(width), m_Height(height), m_Costs(width * height, 0) {}

    int32_t Width() const override { return m_Width; }
    int32_t Height() const override { return m_Height; }
    void DeInit() override {}
    bool Bidirectional() const override { return false; }
    int32_t GetCost(Vector2Int pos) const override { return m_Costs.at(Index(pos)); }
    Ptr<const IAStarGridGraph> Snapshot() const override { return New<CostGrid>(*this); }

    void Set(Vector2Int pos, int32_t cost) { m_Costs.at(Index(pos)) = cost; }

private:
    // Rows lie one after another: (2, 1) on a grid 5 wide is 1 * 5 + 2 = 7. The position has to
    // lie inside the grid, as (5, 0) would give 5, the index of (0, 1), which at() accepts.
    size_t Index(Vector2Int pos) const { return static_cast<size_t>(pos.y * m_Width + pos.x); }

    int32_t m_Width;
    int32_t m_Height;
    std::vector<int32_t> m_Costs;
};

CellPath Search(const IAStarGridGraph& graph, Vector2Int start, Vector2Int end)
{
    return PathFindingAStarPlus::SearchPath(graph, start, end);
}

TEST(AStarSearchTest, TheSearchStepsStraightWhenNothingCosts)
{
    const CostGrid grid(5, 5);
    // Both ends belong to the path, and a diagonal counts as one step: (0, 0) to (3, 3) takes
    // three steps and lists four cells. When start and end are the same, the path is that one
    // cell.
    EXPECT_EQ(Search(grid, {0, 0}, {2, 0}), (CellPath{{0, 0}, {1, 0}, {2, 0}}));
    EXPECT_EQ(Search(grid, {3, 3}, {3, 3}), (CellPath{{3, 3}}));
    EXPECT_EQ(Search(grid, {0, 0}, {3, 3}), (CellPath{{0, 0}, {1, 1}, {2, 2}, {3, 3}}));
}

TEST(AStarSearchTest, AnUnreachableEndGivesTheWayToTheMostPromisingClosedCell)
{
    // The end is an obstacle: the search spends its budget and answers a way towards it.
    CostGrid grid(8, 3);
    grid.Set({4, 1}, -1);
    const CellPath towards = Search(grid, {0, 1}, {4, 1});
    ASSERT_GE(towards.size(), 2U);
    EXPECT_EQ(towards.front(), Vector2Int(0, 1));
    EXPECT_NE(towards.back(), Vector2Int(4, 1));
    for (size_t i = 1; i < towards.size(); ++i) {
        EXPECT_LE(std::abs(towards[i].x - towards[i - 1].x), 1);
        EXPECT_LE(std::abs(towards[i].y - towards[i - 1].y), 1);
    }

    // A start boxed in by obstacles only has itself.
    CostGrid boxed(3, 3);
    for (const Vector2Int offset : PathFindingAStarPlus::m_PosAroundOffset) {
        // On a grid of 3 x 3 the offsets around (1, 1) reach all the other cells, so the end (2,
        // 2) is closed as well.
        boxed.Set(Vector2Int(1, 1) + offset, -1);
    }
    EXPECT_EQ(Search(boxed, {1, 1}, {2, 2}), (CellPath{{1, 1}}));
}

TEST(AStarSearchTest, OnlyTheNeighboursOfTheExpandedCellWeighTheirCost)
{
    // Water beside the start is avoided by a diagonal step onto the board, though the way is not shorter.
    CostGrid grid(6, 3);
    for (int x = 1; x < 6; ++x) {
        // The end costs 20 too, while the start and row 1 are free. Along the row or over row 1
        // the way takes four steps, so it is the cost that turns the first step to (1, 1).
        grid.Set({x, 0}, 20);
    }
    const CellPath path = Search(grid, {0, 0}, {4, 0});
    EXPECT_EQ(path.at(1), Vector2Int(1, 1));
    EXPECT_EQ(path.back(), Vector2Int(4, 0));
}

// Ranks by F alone but is equal only when Key matches too. Two values can therefore tie in the
// heap and still be told apart, which the tie checks need.
struct Ranked
{
    int Key = 0;
    int F = 0;

    int CompareTo(const Ranked& other) const { return F < other.F ? -1 : (F > other.F ? 1 : 0); }
    bool operator==(const Ranked&) const = default;
};

} // namespace
} // namespace Q7::ScriptGame::City

// A specialization has to be declared before any use that would instantiate the general template,
// here the heap of Ranked below. That is why the namespaces close above and open again after it.
template <>
struct std::hash<Q7::ScriptGame::City::Ranked>
{
    size_t operator()(const Q7::ScriptGame::City::Ranked& value) const noexcept
    {
        return static_cast<size_t>(value.Key);
    }
};

namespace Q7::ScriptGame::City {
namespace {

TEST(BinaryHeapTest, TiesKeepTheirOrderAndAReplacementOfTheSameRankChangesNothing)
{
    BinaryHeap<Ranked> heap;
    // The heap becomes (2, 3), (1, 5), (3, 3), (4, 9): value 2 rises above 1, value 3 ties with
    // its parent 2 and stays below it, and value 4 comes last.
    for (const Ranked value : {Ranked{1, 5}, Ranked{2, 3}, Ranked{3, 3}, Ranked{4, 9}}) {
        heap.Insert(value);
    }
    EXPECT_EQ(heap.GetMin(), (Ranked{2, 3}));
    // The new value has the same F, so nothing is replaced and (3, 3) is still found at index 2.
    heap.FreshValue({3, 3}, {5, 3});
    EXPECT_EQ(heap.IndexOf({3, 3}), 2);
    // F falls from 9 to 1, so the entry climbs from index 3 past (1, 5) and (2, 3) to the root.
    heap.FreshValue({4, 9}, {4, 1});
    EXPECT_EQ(heap.RemoveMin(), (Ranked{4, 1}));
    EXPECT_EQ(heap.RemoveMin(), (Ranked{2, 3}));
    EXPECT_EQ(heap.RemoveMin(), (Ranked{3, 3}));
    EXPECT_EQ(heap.RemoveMin(), (Ranked{1, 5}));
    EXPECT_EQ(heap.Count(), 0);

    try {
        heap.RemoveMin();
        ADD_FAILURE();
    } catch (const std::logic_error& error) {
        EXPECT_STREQ(error.what(), "Heap is empty");
    }
    try {
        BinaryHeap<Ranked>::GetParent(0);
        ADD_FAILURE();
    } catch (const std::logic_error& error) {
        EXPECT_STREQ(error.what(), "Root node has no parent");
    }
}

class CityBlockPathTest : public test::CityGridTest
{
protected:
    void SetUp() override
    {
        StartGrid(Footprints);
        QEL::ModuleMgr::I().Register(Paths());
    }

    void TearDown() override
    {
        QEL::ModuleMgr::I().UnRegister(Paths());
        // The manager outlives the test, so a default map set by one test would otherwise price
        // the paths of the next.
        Paths().ResetDefaultPathCostMap();
        CityGridTest::TearDown();
    }

    static CityBlockPathMgr& Paths() { return CityBlockPathMgr::I(); }

    std::pair<EPathFindingResult, CellPath> Find(Vector2Int start, Vector2Int end, PathCostMapRef costs = nullptr)
    {
        // The list is shared, because the search fills it after FindPath has returned; it is read
        // only once Await is done.
        const auto path = std::make_shared<CellPath>();
        const EPathFindingResult result = Await(Paths().FindPath(start, end, path, std::move(costs)));
        return {result, *path};
    }
};

TEST_F(CityBlockPathTest, APathIsFoundOnThePoolAndEndsOnTheMainThread)
{
    const auto path = std::make_shared<CellPath>();
    const engine::Task<EPathFindingResult> task = Paths().FindPath({10, 10}, {13, 10}, path);
    EXPECT_FALSE(task.IsCompleted());
    EXPECT_EQ(Await(task), EPathFindingResult::Success);
    EXPECT_EQ(*path, (CellPath{{10, 10}, {11, 10}, {12, 10}, {13, 10}}));
}

TEST_F(CityBlockPathTest, EachRequestKeepsItsOwnCostMapAndGridAsTheyWereAskedFor)
{
    // Water that costs nothing less than -1 leaves the walker where it is.
    const PathCostMapRef boardsOnly = std::make_shared<const PathCostMap>(PathCostMap{{PathGridLabel::Board, 0},
                                                                                      {PathGridLabel::Water, -1},
                                                                                      {PathGridLabel::Obstacle, -1},
                                                                                      {PathGridLabel::WorkerPlace, 0},
                                                                                      {PathGridLabel::CanteenArea, 0}});
    const auto normal = std::make_shared<CellPath>();
    const auto dry = std::make_shared<CellPath>();
    const engine::Task<EPathFindingResult> first = Paths().FindPath({10, 10}, {12, 10}, normal);
    const engine::Task<EPathFindingResult> second = Paths().FindPath({10, 10}, {12, 10}, dry, boardsOnly);
    // A building put in the way after the requests does not reach them.
    Fill(11, 9, 1, 3, CityBlockInfo::BuildingOnWater);
    EXPECT_EQ(Await(first), EPathFindingResult::Success);
    EXPECT_EQ(Await(second), EPathFindingResult::Success);
    EXPECT_EQ(*normal, (CellPath{{10, 10}, {11, 10}, {12, 10}}));
    // The water around the start is closed by -1, yet the answer is Success with the start alone.
    // A search that cannot reach its end still gives the way it found, so callers have to look at
    // the last cell.
    EXPECT_EQ(*dry, (CellPath{{10, 10}}));

    // Now the building is in the way, and the walker goes round it.
    const auto [result, round] = Find({10, 10}, {12, 10});
    EXPECT_EQ(result, EPathFindingResult::Success);
    EXPECT_EQ(round.back(), Vector2Int(12, 10));
    EXPECT_EQ(std::ranges::count(round, Vector2Int(11, 10)), 0);
}

TEST_F(CityBlockPathTest, ACostMapWithoutALabelThatTheWayMeetsFailsTheSearch)
{
    // No cost for WorkerPlace or CanteenArea. A missing label is not read as 0 or as closed; it
    // fails the request when the search meets it.
    const PathCostMapRef partial = std::make_shared<const PathCostMap>(
        PathCostMap{{PathGridLabel::Board, 0}, {PathGridLabel::Water, 20}, {PathGridLabel::Obstacle, -1}});
    EXPECT_TRUE(Paths().AddPathGridLabel({11, 10}, PathGridLabel::WorkerPlace));
    test::ExpectError("the cost map has no cost for the label 3");
    EXPECT_EQ(Find({10, 10}, {12, 10}, partial).first, EPathFindingResult::Failed);
    // The default map prices it.
    EXPECT_EQ(Find({10, 10}, {12, 10}).first, EPathFindingResult::Success);
}

TEST_F(CityBlockPathTest, LabelsReplaceBoardAndWaterButNeverMakeAnObstacleWalkable)
{
    EXPECT_TRUE(Paths().AddPathGridLabel({3, 3}, PathGridLabel::WorkerPlace));
    // A labelled cell takes no second label, and a removal that names another label is ignored, so
    // the first one stays until it is removed by its own name.
    EXPECT_FALSE(Paths().AddPathGridLabel({3, 3}, PathGridLabel::CanteenArea));
    Paths().RemovePathGridLabel({3, 3}, PathGridLabel::CanteenArea);
    EXPECT_EQ(Paths().GetCustomLabel().at({3, 3}), PathGridLabel::WorkerPlace);
    Paths().RemovePathGridLabel({3, 3}, PathGridLabel::WorkerPlace);
    EXPECT_TRUE(Paths().GetCustomLabel().empty());

    // Labelled cells of each kind, all walled in at (20, 20) - (30, 20), and the search's view of them.
    const std::pair<CityBlockInfo, PathGridLabel> cases[] = {
        {CityBlockInfo::Water, PathGridLabel::Water},  {CityBlockInfo::Board, PathGridLabel::Board},
        {CityBlockInfo::None, PathGridLabel::Board},   {CityBlockInfo::Occupy, PathGridLabel::Water},
        {CityBlockInfo::Ground, PathGridLabel::Water}, {CityBlockInfo::BuildingOnWater, PathGridLabel::Obstacle},
    };
    // A cost per label tells which label the search saw on the one cell between start and end.
    const PathCostMapRef priced = std::make_shared<const PathCostMap>(PathCostMap{{PathGridLabel::Board, 0},
                                                                                  {PathGridLabel::Water, -1},
                                                                                  {PathGridLabel::Obstacle, -1},
                                                                                  {PathGridLabel::WorkerPlace, 0},
                                                                                  {PathGridLabel::CanteenArea, -1}});
    for (const auto& [info, label] : cases) {
        SCOPED_TRACE(Bits(info));
        // Builds the corridor anew each round: 3 x 3 building cells from (20, 19), the middle row
        // opened as boards, then the kind under test on (21, 20). Past both ends lies water, which
        // this cost map closes, so there is no way round.
        Fill(20, 19, 3, 3, CityBlockInfo::BuildingOnWater);
        Fill(20, 20, 3, 1, CityBlockInfo::Board);
        CityBlockMgr::I().ChangeBlockInfo(21, 20, info);
        const bool passable = label == PathGridLabel::Board;
        EXPECT_EQ(Find({20, 20}, {22, 20}, priced).second.back() == Vector2Int(22, 20), passable);
        // A label lets it through, unless the cell is an obstacle.
        Paths().AddPathGridLabel({21, 20}, PathGridLabel::WorkerPlace);
        EXPECT_EQ(Find({20, 20}, {22, 20}, priced).second.back() == Vector2Int(22, 20),
                  label != PathGridLabel::Obstacle);
        // Left in place, the label would let the next round's cell through in its first check, for
        // example Ground, which counts as water.
        Paths().RemovePathGridLabel({21, 20}, PathGridLabel::WorkerPlace);
    }
}

TEST_F(CityBlockPathTest, EverySnapshotKeepsTheLabelsOfItsMomentAndTheNextHasEveryChangeSince)
{
    PathGridGraph grid;
    // A cost of its own for each label tells which one a cell has.
    grid.SetPathCostMap(std::make_shared<const PathCostMap>(PathCostMap{{PathGridLabel::Board, 1},
                                                                        {PathGridLabel::Water, 2},
                                                                        {PathGridLabel::Obstacle, 3},
                                                                        {PathGridLabel::WorkerPlace, 4},
                                                                        {PathGridLabel::CanteenArea, 5}}));
    Fill(10, 10, 4, 1, CityBlockInfo::Board);
    Fill(12, 10, 1, 1, CityBlockInfo::BuildingOnWater);

    // Each snapshot beside the costs that the grid gave for every cell when it was taken.
    std::vector<std::pair<Ptr<const IAStarGridGraph>, std::vector<int32_t>>> taken;
    const auto take = [&] {
        std::vector<int32_t> costs;
        for (int32_t x = 0; x < grid.Width(); ++x) {
            for (int32_t z = 0; z < grid.Height(); ++z) {
                costs.push_back(grid.GetCost({x, z}));
            }
        }
        taken.emplace_back(grid.Snapshot(), std::move(costs));
    };
    // Changes one at a time and two between snapshots, each followed by one.
    const std::vector<std::vector<std::function<void()>>> steps = {
        {[&] { EXPECT_TRUE(grid.AddCustomLabel({10, 10}, PathGridLabel::WorkerPlace)); }},
        {[&] { grid.AddCustomLabel({9, 10}, PathGridLabel::CanteenArea); },
         [&] { grid.AddCustomLabel({12, 10}, PathGridLabel::WorkerPlace); }},
        {[&] { grid.RemoveCustomLabel({10, 10}, PathGridLabel::CanteenArea); }},
        {[&] { grid.RemoveCustomLabel({10, 10}, PathGridLabel::WorkerPlace); },
         [&] { EXPECT_TRUE(grid.AddCustomLabel({-1, 3}, PathGridLabel::WorkerPlace)); }},
        {[&] { Fill(11, 10, 1, 1, CityBlockInfo::BuildingOnWater); },
         [&] { grid.AddCustomLabel({13, 10}, PathGridLabel::CanteenArea); }},
        {[&] { grid.AddCustomLabel({11, 10}, PathGridLabel::WorkerPlace); }},
        {[&] { grid.RemoveCustomLabel({9, 10}, PathGridLabel::CanteenArea); },
         [&] { Fill(12, 10, 1, 1, CityBlockInfo::Board); }},
    };
    take();
    // The third step removes a label that the cell does not have, and (-1, 3) lies outside the
    // grid but is accepted. The label on (12, 10) is hidden by the building, at cost 3, until the
    // last step lays a board there and it shows as 4.
    for (const std::vector<std::function<void()>>& changes : steps) {
        for (const std::function<void()>& change : changes) {
            change();
        }
        take();
    }
    // Guards the comparison below: if no change had reached the grid, all snapshots would match
    // trivially.
    EXPECT_NE(taken.front().second, taken.back().second);
    // Runs after all the steps, so that the earliest snapshot has lived through every later
    // change.
    for (size_t step = 0; step < taken.size(); ++step) {
        SCOPED_TRACE(step);
        const auto& [snapshot, costs] = taken[step];
        int differing = 0;
        for (int32_t x = 0; x < grid.Width(); ++x) {
            for (int32_t z = 0; z < grid.Height(); ++z) {
                differing += snapshot->GetCost({x, z}) != costs[static_cast<size_t>(x * grid.Height() + z)];
            }
        }
        EXPECT_EQ(differing, 0);
    }
}

TEST_F(CityBlockPathTest, AWalkerGoesToTheFreeCellNearestTheMiddleOfAFootprint)
{
    const PlaceInfo building(10, 10, BlockDirection::Positive_Z, 44);
    ASSERT_TRUE(CityBlockMgr::I().SetBlockInfo(building, CityBlockMgr::CityMapId));
    // The building covers 10 to 11 both ways and its middle counts as (11, 11). Both (12, 11) and
    // (11, 12) are free and one step from it; where the walker stands decides between them.
    EXPECT_EQ(Paths().GetMovablePosArountCenter({5, 11}, building), Vector2Int(12, 11));
    EXPECT_EQ(Paths().GetMovablePosArountCenter({10, 14}, building), Vector2Int(11, 12));

    const PlaceInfo deck(30, 30, BlockDirection::Positive_Z, 45);
    ASSERT_TRUE(CityBlockMgr::I().SetBlockInfo(deck, CityBlockMgr::CityMapId));
    EXPECT_EQ(Paths().GetMovablePosArountCenter({5, 11}, deck), Vector2Int(31, 31));

    // Fences cover 9 to 12 both ways, which closes every cell around the middle. With nothing free
    // there, the walker is sent to where it already stands.
    Fill(9, 9, 4, 4, CityBlockInfo::FenceOnWater);
    EXPECT_EQ(Paths().GetMovablePosArountCenter({5, 11}, building), Vector2Int(5, 11));
}

TEST_F(CityBlockPathTest, ChangesOfTheGridAndTheDefaultMapReachLaterRequests)
{
    // Storm-game costs make the water cell next to the start dearer than the board beside it.
    Fill(10, 11, 3, 1, CityBlockInfo::Board);
    Paths().SetDefaultPathCostMap(PathCostMapTryNoWater());
    QEL::EventMgr::I().FireEvent(nullptr, Event::TEventCityBlockChanged{.IsAll = true});
    EXPECT_FALSE(Paths().IsRebuilding());
    // Both ways take two steps, over the water at (11, 10) or over the board at (11, 11). The map
    // that avoids water picks the board.
    EXPECT_EQ(Find({10, 10}, {12, 10}).second.at(1), Vector2Int(11, 11));
    Paths().ResetDefaultPathCostMap();
    EXPECT_EQ(Paths().DefaultPathCostMap(), PathCostMapNormal());
}

TEST_F(CityBlockPathTest, NoSearchRunsOnceThePathsHaveEnded)
{
    // TearDown unregisters the paths a second time, so doing it twice has to be harmless.
    QEL::ModuleMgr::I().UnRegister(Paths());
    EXPECT_EQ(Find({10, 10}, {12, 10}).first, EPathFindingResult::Failed);
    EXPECT_FALSE(Paths().AddPathGridLabel({1, 1}, PathGridLabel::WorkerPlace));
}

/// Every step goes to a neighbour that a walker may stand on.
void ExpectWalkable(const CellPath& path)
{
    for (size_t i = 0; i < path.size(); ++i) {
        EXPECT_TRUE(CityBlockMgr::I().IsMovable(path[i].x, path[i].y)) << i;
        if (i > 0) {
            EXPECT_LE(std::max(std::abs(path[i].x - path[i - 1].x), std::abs(path[i].y - path[i - 1].y)), 1) << i;
        }
    }
}

TEST_F(CityBlockPathTest, TheGreedyWalkBacksOutOfAPocketAndGoesRoundIt)
{
    // A pocket open to the west, with the start inside and the end beyond its far wall.
    Fill(33, 28, 1, 5, CityBlockInfo::BuildingOnWater);
    Fill(30, 28, 3, 1, CityBlockInfo::BuildingOnWater);
    Fill(30, 32, 3, 1, CityBlockInfo::BuildingOnWater);
    // Heading straight for the end leads to (32, 30), a dead end against the wall at x = 33. The
    // walker has to turn back and leave through the open side at x = 30.
    const Ptr<CBPathFinderAstar> walk = New<CBPathFinderAstar>();
    const auto path = std::make_shared<CellPath>();
    EXPECT_EQ(Await(walk->FindPath({31, 30}, {36, 30}, path)), EPathFindingResult::Success);
    EXPECT_EQ(path->front(), Vector2Int(31, 30));
    EXPECT_EQ(path->back(), Vector2Int(36, 30));
    ExpectWalkable(*path);

    // A second walk starts from a clean table.
    EXPECT_EQ(Await(walk->FindPath({36, 30}, {38, 30}, path)), EPathFindingResult::Success);
    // The same list is passed again and holds only the new way, so a walk replaces its content
    // instead of adding to it.
    EXPECT_EQ(*path, (CellPath{{36, 30}, {37, 30}, {38, 30}}));

    // The end lies in the wall. Unlike the manager's search, this walk reports Failed for an end
    // it cannot reach.
    EXPECT_EQ(Await(walk->FindPath({36, 30}, {33, 30}, path)), EPathFindingResult::Failed);
    EXPECT_EQ(Await(walk->FindPath({36, 30}, {36, 30}, path)), EPathFindingResult::Arrived);
    Fill(30, 29, 3, 3, CityBlockInfo::FenceOnWater);
    Fill(31, 30, 1, 1, CityBlockInfo::Water);
    // Only the start was opened again, so all eight cells around it are fences and the walk has no
    // first step.
    EXPECT_EQ(Await(walk->FindPath({31, 30}, {36, 30}, path)), EPathFindingResult::Failed);
}

} // namespace
} // namespace Q7::ScriptGame::City
