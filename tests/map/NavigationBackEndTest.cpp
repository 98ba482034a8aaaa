/*
 * Tests navigation on the engine's side, from map data to finished path, together with the
 * fixed-point geometry and the triangle lookup. The fixture stores a grid mesh's bytes under a
 * resource path, and a manager constructed with that path is initialised before it is asked for
 * ways. Tear-down de-initialises the navigation service before the resource manager is taken away,
 * so that one test's data don't reach the next. The geometry and quad tree tests need no fixture
 * and work on literal coordinates.
 */
#include "engine/assets/TextAsset.h"
#include "map/navigation/EngineNavigationManager.h"
#include "map/navigation/GeoUtils.h"
#include "map/navigation/Triangle.h"
#include "map/navigation/TriangleQuadTree.h"
#include "map/resource/MapModuleResourceMgr.h"
#include "map/resource/MapResourceMgrImpl.h"
#include "support/base/ExpectedErrors.h"
#include "support/core/CoreTest.h"
#include "support/map/GridNavMesh.h"

#include <gmock/gmock.h>

namespace QEL::Map {
namespace {

using Geo::Coord;
using Geo::GeoUtils;

class EngineNavigationTest : public test::CoreTest
{
public:
    void SetUp() override
    {
        // The base fixture comes up first and goes down last, so the resource manager installed
        // here lives inside its span.
        CoreTest::SetUp();
        MapModuleResourceMgr::SetResourceManagerImpl(std::make_shared<MapResourceMgrImpl>());
    }
    void TearDown() override
    {
        NavMeshService::I().DeInit();
        MapModuleResourceMgr::SetResourceManagerImpl(nullptr);
        CoreTest::TearDown();
    }

    void AddData(const std::string& path, const test::GridNavMesh& mesh)
    {
        // The bytes are copied into the asset, so the mesh may be a temporary. The path must be
        // the one the manager under test is constructed with.
        const Ptr<TextAsset> asset = New<TextAsset>();
        const Bytes bytes = mesh.Bytes();
        asset->Text.assign(bytes.begin(), bytes.end());
        Resources->Add(path, asset);
    }
};

TEST_F(EngineNavigationTest, AreasSwitchTheWayAndTheDataStayWhenTheMapBecomesCurrent)
{
    // Type 3 is a channel through the wall.
    AddData("Map/NavData.bytes", test::GridNavMesh{.rows = {
                                                       "........",
                                                       "...#....",
                                                       "...3....",
                                                       "...#....",
                                                   }});
    EngineNavigationManager navigation("Map/NavData.bytes");
    navigation.InitInMainThread();
    std::vector<Vector3> path;
    navigation.FindPathInThread({15, 2, 15}, {55, 2, 15}, path, {0, 0, 0}, false, false, 0);
    ASSERT_EQ(path.size(), 2u) << "straight through the channel";

    // 35 is 32 + 3, so switching area 35 off must read back as area 3 being off. The walls above
    // and below the channel leave the top row, from z = 30 up, as the way round.
    navigation.SetRegionState(35, false);
    EXPECT_FALSE(navigation.GetRegionState(3)) << "area 35 is the bit of area 3";
    navigation.FindPathInThread({15, 2, 15}, {55, 2, 15}, path, {0, 0, 0}, false, false, 0);
    EXPECT_GT(path.size(), 2u) << "round the wall";
    EXPECT_TRUE(std::ranges::all_of(path, [](Vector3 p) { return p.y == 2; }));

    navigation.OnSwitchMap();
    navigation.FindPathInThread({15, 0, 15}, {55, 0, 15}, path, {0, 0, 0}, false, false, 0);
    EXPECT_FALSE(path.empty()) << "a map that became current still finds its way";

    // The path still holds the last answer here, so finding it empty afterwards shows that a
    // failed request clears its output.
    navigation.OnDestroy();
    EXPECT_EQ(NavMeshService::I().DataCount(), 0u);
    navigation.FindPathInThread({15, 0, 15}, {55, 0, 15}, path, {0, 0, 0}, false, false, 0);
    EXPECT_TRUE(path.empty());
}

TEST_F(EngineNavigationTest, MissingDataFindNoPathAndRegionIdsAreNotOffered)
{
    EngineNavigationManager navigation("Map/Missing.bytes");
    navigation.InitInMainThread();
    // Starts with a stale point, which the failed search has to remove.
    std::vector<Vector3> path{{1, 1, 1}};
    test::ExpectError("Find path failed, navmesh not created!");
    navigation.FindPathInThread({1, 0, 1}, {2, 0, 2}, path, {}, false, false, 0);
    EXPECT_TRUE(path.empty());
    test::ExpectError("not implemented");
    EXPECT_EQ(navigation.GetNavMeshRegionID({1, 0, 1}), 0);
    EXPECT_EQ(navigation.GetNavMeshRegionIDs({1, 0, 1}, 2), std::nullopt);
}

TEST(NavigationGeometry, FixedPointRoutinesTruncateTowardZeroAndCountTouchingAsCrossing)
{
    // 1.2345 becomes 1234.5 thousandths and is cut to 1234; -0.9 thousandths becomes 0, where
    // rounding down would give -1. The height is dropped.
    EXPECT_EQ(GeoUtils::Vector3ToCoord({1.2345f, 7, -0.0009f}), Coord(1234, 0));
    EXPECT_EQ(GeoUtils::CalMidCoord({1, 1}, {2, 2}), Coord(1, 1));
    // The sum -3 halves to -1.5 and is cut to -1, not floored to -2.
    EXPECT_EQ(GeoUtils::CalMidCoord({-1, -1}, {-2, -2}), Coord(-1, -1));
    // The edge is 5000 long (3-4-5), so 500 of it is a tenth: (300, 400).
    EXPECT_EQ(GeoUtils::TruncEdge({0, 0}, {3000, 4000}, 500), Coord(300, 400));
    EXPECT_EQ(GeoUtils::GetCrossCoord({0, 0}, {10, 0}, {10, 0}, {10, 10}), Coord(10, 0)) << "meeting at an end";
    EXPECT_EQ(GeoUtils::GetCrossCoord({0, 0}, {10, 0}, {5, 0}, {20, 0}), std::nullopt) << "collinear";
    EXPECT_EQ(GeoUtils::GetCrossCoord({0, 0}, {10, 10}, {0, 10}, {10, 0}), Coord(5, 5));
    EXPECT_EQ(GeoUtils::GetCrossCoord({0, 0}, {10, 0}, {15, 0}, {15, 10}), std::nullopt) << "touching the line beyond";
    EXPECT_EQ(GeoUtils::GetCrossCoord({0, 0}, {10, 0}, {0, 5}, {10, 5}), std::nullopt) << "parallel";
    EXPECT_EQ(GeoUtils::GetCrossCoord({0, 0}, {10, 10}, {6, 0}, {20, 1}), std::nullopt)
        << "one crosses the other's line";
    EXPECT_EQ(GeoUtils::GetCrossCoord({0, 0}, {10, 0}, {3, -3}, {3, 0}), Coord(3, 0)) << "an end on the other";

    // A point on the edge shared by two triangles lies in both when they run clockwise, in neither otherwise.
    const std::vector<Coord> v{{0, 0}, {0, 10}, {10, 10}, {10, 0}};
    // The middle three arguments index v. cw1 runs (0, 0), (0, 10), (10, 10), and ccw1 names the
    // same corners the other way round, so winding alone makes the difference at (5, 5).
    const Geo::Triangle cw1(0, 0, 1, 2, 0);
    const Geo::Triangle cw2(1, 0, 2, 3, 0);
    const Geo::Triangle ccw1(2, 0, 2, 1, 0);
    EXPECT_TRUE(cw1.IsCoordInside({5, 5}, v));
    EXPECT_TRUE(cw2.IsCoordInside({5, 5}, v));
    EXPECT_FALSE(ccw1.IsCoordInside({5, 5}, v));
    // (2, 7) lies strictly inside, where the winding no longer matters.
    EXPECT_TRUE(ccw1.IsCoordInside({2, 7}, v));
}

TEST(TriangleQuadTree, TrianglesOutsideTheRootOrInAnIncompleteRangeAreNeverFound)
{
    const auto vertices = std::make_shared<const std::vector<Vector2>>(
        std::vector<Vector2>{{10, 10}, {20, 10}, {10, 20}, {60, 60}, {70, 60}, {60, 70}, {150, 150}, {160, 150}});
    // Three indices make a triangle, and the third triangle lies beyond the 100 by 100 root. An
    // end index of 4 stops within the second triangle's indices 3 to 5, so that triangle must not
    // be found.
    const std::vector<int32_t> indices{0, 1, 2, 3, 4, 5, 6, 7, 6};
    const struct
    {
        const char* name;
        Vector2 size;
        int endIndex;
        int depth;
        Vector2 point;
        bool found;
    } cases[] = {
        {"in the first triangle", {100, 100}, 8, 5, {12, 12}, true},
        {"in a triangle across the middle lines", {100, 100}, 8, 5, {62, 62}, true},
        {"all at the root", {100, 100}, 8, 0, {62, 62}, true},
        {"beside every triangle", {100, 100}, 8, 5, {40, 40}, false},
        {"outside the root", {100, 100}, 8, 5, {151, 149.5f}, false},
        {"a map of no size", {0, 0}, 8, 5, {12, 12}, false},
        {"the last triangle is incomplete", {100, 100}, 4, 5, {62, 62}, false},
    };
    for (const auto& c : cases) {
        TriangleQuadTree<int32_t> tree;
        tree.Create("test", {0, 0}, c.size, vertices, indices, 0, c.endIndex, c.depth);
        EXPECT_EQ(tree.IsTriangleIntersectedWithPoint(c.point.x, c.point.y), c.found) << c.name;
    }
    TriangleQuadTree<int32_t> tree;
    tree.Create("test", {0, 0}, {100, 100}, vertices, indices, 0, 8, 5);
    // The nearest point of the first triangle is its corner (20, 10), about 5.39 away: just within
    // the radius of 5.5.
    EXPECT_TRUE(tree.IsTriangleIntersectedWithCircle(25, 12, 5.5f));
    // The nearest side is 2 away and the radius is 1, so no side is touched and only containment
    // can give the hit.
    EXPECT_TRUE(tree.IsTriangleIntersectedWithCircle(12, 12, 1)) << "a circle inside a triangle";
    EXPECT_FALSE(tree.IsTriangleIntersectedWithCircle(40, 40, 5));
}

} // namespace
} // namespace QEL::Map
