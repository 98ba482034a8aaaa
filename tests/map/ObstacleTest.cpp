/*
 * Checks the obstacle queries of two managers against hand-computed geometry: one holds the fixed
 * obstacles as meshes, an outline and a bitmap, the other holds circles and rectangles filed in a
 * grid of cells. The fixture installs its map as the current navigation source for the length of
 * each test and builds a fixed-obstacle manager on demand, while tests of moving obstacles
 * construct their own. Queries take plane coordinates, whose second component is the world's z.
 * Where an error is expected, it has to be announced before the call that reports it.
 */
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Node.h"
#include "map/navigation/INavigationMap.h"
#include "map/navigation/MapDynamicObstacleManager.h"
#include "map/navigation/MapGlobalObstacleManager.h"
#include "map/navigation/ObstacleHit.h"
#include "support/base/ExpectedErrors.h"
#include "support/core/CoreTest.h"

#include <gmock/gmock.h>

namespace QEL::Map {
namespace {

/// A map as the obstacle managers see it.
class TestMap : public INavigationMap
{
public:
    float mapWidth() const override { return Width; }
    float mapHeight() const override { return Height; }
    bool IsEditorMap() const override { return Editor; }
    Ref<Node> root() const override { return Root; }

    // Plain fields, so that a test can set them before the manager is built or its view is
    // initialised; Static() reads the size at the moment it is called.
    float Width = 100;
    float Height = 100;
    bool Editor = false;
    Ref<Node> Root;
};

void ExpectNear(Vector2 actual, Vector2 expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
}

/// The square (40, 40) to (60, 60) on a map 100 wide: one mesh of two triangles and its outline, counter-clockwise.
class ObstacleTest : public test::CoreTest
{
public:
    void SetUp() override
    {
        CoreTest::SetUp();
        // The lambda holds its own shared pointer to the map, so the source keeps the map alive
        // until TearDown replaces it.
        INavigationMap::SetCurrentSource([map = Map] { return map; });
    }
    void TearDown() override
    {
        // Dropping the source releases its hold on this test's map, which would otherwise stay
        // current for whatever runs next.
        INavigationMap::SetCurrentSource(nullptr);
        CoreTest::TearDown();
    }

    static Ptr<config::MeshData> Square()
    {
        const Ptr<config::MeshData> mesh = New<config::MeshData>();
        mesh->obstacleVertices = {{40, 40}, {60, 40}, {60, 60}, {40, 60}};
        // Both triangles share the diagonal from vertex 0 to vertex 2, which matters when an
        // outline has to be derived from the mesh.
        mesh->obstacleShortIndices = std::vector<uint16_t>{0, 1, 2, 0, 2, 3};
        return mesh;
    }

    // Builds a manager over a fresh square, so one that releases its mesh leaves those built by
    // other calls intact. The defaults give a rectangular map with an outline and no bitmap.
    std::unique_ptr<MapGlobalObstacleManager> Static(bool withOutline = true, bool circleMap = false,
                                                     std::optional<std::vector<uint8_t>> bitmap = std::nullopt,
                                                     float bitmapCell = 0)
    {
        config::MapGlobalObstacleOutlineEdgesData outline;
        if (withOutline) {
            outline.edgeVertices = std::vector<Vector2>{{40, 40}, {60, 40}, {60, 60}, {40, 60}};
            // Each pair indexes edgeVertices, and the last one closes the loop. The order sets the
            // edge's direction: {3, 0} runs from (40, 60) down to (40, 40).
            outline.edges = std::vector<Vector2Int>{{0, 1}, {1, 2}, {2, 3}, {3, 0}};
        }
        return std::make_unique<MapGlobalObstacleManager>("runtime global obstacle", Map, Map->Width, Map->Height,
                                                          circleMap, "", std::vector{Square()}, std::move(bitmap),
                                                          bitmapCell, true, "", 0.5f, outline);
    }

    std::shared_ptr<TestMap> Map = std::make_shared<TestMap>();
};

TEST_F(ObstacleTest, ASegmentHitsTheNearestOutlineEdgeWithTheNormalOnItsLeft)
{
    const auto obstacles = Static();
    const std::optional<ObstacleHit> hit = obstacles->FindIntersectionFast({20, 50}, {80, 50});
    ASSERT_TRUE(hit);
    ExpectNear(hit->intersection, {40, 50});
    // The left edge runs downwards, (0, -1). Its left-hand normal is (-y, x) = (1, 0), which
    // points into the square and along the segment rather than back at its start.
    ExpectNear(hit->edgeDirection, {0, -1});
    ExpectNear(hit->normal, {1, 0});
    // From the other side the right-hand edge is nearer; it lies on the outline's upper side, where a grid of
    // whole cells would have no cell for it.
    const std::optional<ObstacleHit> back = obstacles->FindIntersectionFast({80, 50}, {20, 50});
    ASSERT_TRUE(back);
    ExpectNear(back->intersection, {60, 50});
    // Counted from the lower side at 40, the edge at x = 60 falls on index (60 - 40) / 5 = 4, so a
    // fifth cell is needed to hold it.
    EXPECT_EQ(obstacles->horizontalEdgeGridCount(), 5) << "20 units of outline in cells of 5";

    // The start of a segment counts and its end does not, so two segments laid end to end do not
    // both report an edge at their joint.
    EXPECT_TRUE(obstacles->FindIntersectionFast({40, 50}, {30, 50})) << "a segment that starts on an edge hits it";
    EXPECT_FALSE(obstacles->FindIntersectionFast({30, 50}, {40, 50})) << "one that ends on it does not";
    EXPECT_FALSE(obstacles->FindIntersectionFast({40, 40}, {40, 40})) << "no length";
    // Runs parallel to the left edge, 10 units outside it.
    EXPECT_FALSE(obstacles->FindIntersectionFast({30, 30}, {30, 70}));
}

TEST_F(ObstacleTest, WithoutAnOutlineTheSegmentQueryAsksForAReExportAndFallsBackToTheMeshWhileItIsHeld)
{
    const auto obstacles = Static(false);
    // The message asks for the map data to be exported again; the fallback still answers the
    // query.
    test::ExpectError("需要重新导出地图数据!");
    const std::optional<ObstacleHit> hit = obstacles->FindIntersectionFast({20, 50}, {80, 50});
    ASSERT_TRUE(hit) << "the outline is built from the mesh";
    ExpectNear(hit->intersection, {40, 50});
    // Two triangles have six sides. The diagonal occurs in both and is no border, which leaves the
    // square's four sides.
    EXPECT_EQ(obstacles->outlineEdges().edges().size(), 4u);

    const auto viewed = Static(false);
    viewed->InitView();
    EXPECT_FALSE(viewed->FindIntersectionFast({20, 50}, {80, 50})) << "the view released the mesh";
    viewed->OnDestroy();
}

TEST_F(ObstacleTest, CirclesAndPointsMeetTheObstaclesAndTheMapsBorder)
{
    const auto obstacles = Static();
    // The leftmost point is 5 - 5 = 0, exactly on the border; at 4.999 it lies just outside the
    // map.
    EXPECT_FALSE(obstacles->IsIntersectedWithObstacles(5, 20, 5)) << "touching the border is inside";
    EXPECT_TRUE(obstacles->IsIntersectedWithObstacles(4.999f, 20, 5));
    // 37 + 3.5 = 40.5 passes the square's left side at 40, while 35 + 3.5 = 38.5 stays short of
    // it.
    EXPECT_TRUE(obstacles->IsIntersectedWithObstacles(37, 50, 3.5f));
    EXPECT_FALSE(obstacles->IsIntersectedWithObstacles(35, 50, 3.5f));
    EXPECT_TRUE(obstacles->IsPointIntersectedWithObstacles(50, 50));
    EXPECT_FALSE(obstacles->IsPointIntersectedWithObstacles(100, 100)) << "the border itself is inside";
    EXPECT_TRUE(obstacles->IsPointIntersectedWithObstacles(100.01f, 50));

    // A round map has radius 50 around (50, 50). The corner point (5, 5) is about 63.6 from the
    // middle, and the circle at (50, 3) reaches 47 + 5 = 52.
    const auto round = Static(true, true);
    EXPECT_FALSE(round->IsPointIntersectedWithObstacles(50, 0)) << "on the inscribed circle";
    EXPECT_TRUE(round->IsPointIntersectedWithObstacles(5, 5));
    EXPECT_TRUE(round->IsIntersectedWithObstacles(50, 3, 5));
}

TEST_F(ObstacleTest, TheObstacleGridIsABitmapReadLowestBitFirstAndSafeOutsideIt)
{
    // Cells of 10 on a map 100 wide: cell (3, 1) is bit 5 of byte 1.
    const auto obstacles = Static(true, false, std::vector<uint8_t>{0x00, 0x20}, 10);
    // Rows are 100 / 10 = 10 cells wide, so the index is 1 * 10 + 3 = 13, or 8 + 5; 0x20 is the
    // byte with bit 5 set.
    EXPECT_TRUE(obstacles->IsGridCollidedWithObstacle(3, 1));
    EXPECT_FALSE(obstacles->IsGridCollidedWithObstacle(4, 1));
    EXPECT_FALSE(obstacles->IsGridCollidedWithObstacle(-1, 0));
    // Index 5 * 10 + 0 = 50 would need byte 6, and the bitmap has two.
    EXPECT_FALSE(obstacles->IsGridCollidedWithObstacle(0, 5)) << "beyond the bitmap";
    EXPECT_FALSE(Static(true, false, std::nullopt, 10)->IsGridCollidedWithObstacle(3, 1)) << "no bitmap";
    // With every bit set, only the missing cell size can turn the answer to false.
    EXPECT_FALSE(Static(true, false, std::vector<uint8_t>{0xFF, 0xFF}, 0)->IsGridCollidedWithObstacle(3, 1))
        << "no cell size";
}

TEST_F(ObstacleTest, TheViewIsOneHiddenMeshPerObstacleUnderTheMapsRootUntilShown)
{
    Map->Root = Node::Create("map");
    const auto obstacles = Static();
    obstacles->InitView();
    const Ref<Node> root = obstacles->root();
    ASSERT_TRUE(root);
    EXPECT_EQ(root->Name, "runtime global obstacle");
    EXPECT_FALSE(root->ActiveSelf());
    // The height is the 0.5 that Static() passes to the constructor.
    EXPECT_FLOAT_EQ(root->LocalPosition().y, 0.5f);
    ASSERT_EQ(root->ChildCount(), 1);
    const Ref<Node> block = obstacles->blocks().front().obstacleObject;
    EXPECT_EQ(block->Name, "Obstacle Block");
    const Ptr<Mesh> mesh = block->GetComponent<MeshRenderer>()->SharedMesh();
    EXPECT_EQ(mesh->VertexCount(), 4);
    // Texture coordinates are the vertices measured from the mesh's lower corner, in map units:
    // (60, 40) - (40, 40) = (20, 0).
    EXPECT_THAT(mesh->Uvs(0), testing::ElementsAre(Vector2(0, 0), Vector2(20, 0), Vector2(20, 20), Vector2(0, 20)));

    obstacles->SetIsGlobalObstaclesVisible(true);
    EXPECT_TRUE(root->ActiveSelf());
    obstacles->OnDestroy();
    EXPECT_FALSE(obstacles->root());
    // After OnDestroy there is no root left to switch, and the call still has to return normally.
    obstacles->SetIsGlobalObstaclesVisible(true);
}

TEST_F(ObstacleTest, ALargeObstacleMeshIsSplitIntoSubMeshesOfSixtyThousandIndices)
{
    Map->Root = Node::Create("map");
    const Ptr<config::MeshData> mesh = New<config::MeshData>();
    mesh->obstacleVertices = {{1, 1}, {2, 1}, {2, 2}};
    // The same triangle repeated 50000 times: three vertices are enough, so it is the number of
    // indices that forces the split.
    mesh->obstacleIntIndices = std::vector<int32_t>(150000, 0);
    for (size_t i = 0; i < 150000; ++i) {
        (*mesh->obstacleIntIndices)[i] = static_cast<int32_t>(i % 3);
    }
    MapGlobalObstacleManager obstacles("big", Map, 100, 100, false, "", {mesh}, std::nullopt, 0, false, "", 0, {});
    obstacles.InitView();
    const Ptr<Mesh> built = obstacles.blocks().front().obstacleObject->GetComponent<MeshRenderer>()->SharedMesh();
    // 150000 = 60000 + 60000 + 30000. The limit is divisible by three, so no triangle is torn
    // between two sub-meshes.
    ASSERT_EQ(built->SubMeshCount(), 3);
    EXPECT_EQ(built->Triangles(2).size(), 30000u);
    const auto& materials = obstacles.blocks().front().obstacleObject->GetComponent<MeshRenderer>()->SharedMaterials();
    EXPECT_EQ(materials.size(), 3u);
    // There is one material slot per sub-mesh, and the first and last hold the same material.
    EXPECT_EQ(materials[0], materials[2]);
    obstacles.OnDestroy();
}

TEST_F(ObstacleTest, ARegisteredCircleStopsASegmentWhereItMeetsIt)
{
    MapDynamicObstacleManager obstacles(100, 60, {20, 20});
    EXPECT_FALSE(obstacles.FindClosestIntersectionWithLine({0, 30}, {100, 30}));
    EXPECT_FALSE(obstacles.OverlapPoint(50, 30));

    const int id = obstacles.RegisterCircle({50, 30}, 5);
    EXPECT_EQ(id, 1);
    const std::optional<ObstacleHit> hit = obstacles.FindClosestIntersectionWithLine({10, 30}, {90, 30});
    ASSERT_TRUE(hit);
    ExpectNear(hit->intersection, {45, 30});
    ExpectNear(hit->normal, {-1, 0});
    // The tangent at the hit is vertical; which of its two directions is reported is left open.
    EXPECT_NEAR(std::abs(hit->edgeDirection.y), 1, 1e-4f);
    // From inside, the segment meets the circle where it leaves it, facing out.
    const std::optional<ObstacleHit> out = obstacles.FindClosestIntersectionWithLine({50, 30}, {90, 30});
    ASSERT_TRUE(out);
    ExpectNear(out->intersection, {55, 30});
    ExpectNear(out->normal, {1, 0});
    EXPECT_FALSE(obstacles.FindClosestIntersectionWithLine({10, 30}, {40, 30})) << "it stops short";

    // The offset (2, 3) is about 3.6 long, within the radius of 5.
    EXPECT_TRUE(obstacles.OverlapPoint(52, 33));
    // The centres are 8 apart, less than 5 + 3.5 = 8.5.
    EXPECT_TRUE(obstacles.OverlapCircle(58, 30, 3.5f));
    obstacles.UnregisterObject(id);
    // Removing an id that is already gone must do nothing.
    obstacles.UnregisterObject(id);
    EXPECT_FALSE(obstacles.FindClosestIntersectionWithLine({10, 30}, {90, 30}));
    EXPECT_EQ(obstacles.RegisterCircle({10, 10}, 1), 2) << "ids are never reused";
}

TEST_F(ObstacleTest, ARectangleIsHitThroughTheFaceItIsEnteredByInItsOwnFrame)
{
    MapDynamicObstacleManager obstacles(100, 100, {20, 20});
    // 10 x 4 around (50, 50), unturned.
    obstacles.RegisterRectangle({0, 0}, {10, 4}, Matrix4x4::Translate({50, 0, 50}));
    auto hit = obstacles.FindClosestIntersectionWithLine({30, 50}, {70, 50});
    ASSERT_TRUE(hit);
    ExpectNear(hit->intersection, {45, 50});
    ExpectNear(hit->normal, {-1, 0});
    // Unlike a circle, a rectangle reports no hit for a segment that starts within it.
    EXPECT_FALSE(obstacles.FindClosestIntersectionWithLine({50, 50}, {70, 50})) << "starting inside";
    EXPECT_FALSE(obstacles.FindClosestIntersectionWithLine({30, 50}, {30, 50})) << "no length";
    // Along the side x = 45: the x axis is parallel, so it enters through the lower face at the corner.
    hit = obstacles.FindClosestIntersectionWithLine({45, 30}, {45, 70});
    ASSERT_TRUE(hit);
    ExpectNear(hit->intersection, {45, 48});
    ExpectNear(hit->normal, {0, -1});

    // Turned a quarter round y, the same face looks the other way in the world.
    MapDynamicObstacleManager turned(100, 100, {20, 20});
    // The long side now lies along the world's z: x from 48 to 52, z from 45 to 55.
    turned.RegisterRectangle({0, 0}, {10, 4}, Matrix4x4::TRS({50, 0, 50}, Quaternion::Euler({0, 90, 0}), Vector3::One));
    hit = turned.FindClosestIntersectionWithLine({50, 30}, {50, 70});
    ASSERT_TRUE(hit);
    EXPECT_NEAR(std::abs(hit->intersection.y - 50), 5, 1e-3f);
    EXPECT_NEAR(hit->normal.Magnitude(), 1, 1e-4f);
    EXPECT_NEAR(std::abs(hit->normal.y), 1, 1e-4f);
    // From z = 57 the end at 55 is 2 away, within 2.5. From x = 57 the side at 52 is 5 away, out
    // of reach.
    EXPECT_TRUE(turned.OverlapCircle(50, 57, 2.5f));
    EXPECT_FALSE(turned.OverlapCircle(57, 50, 2.5f));
}

TEST_F(ObstacleTest, ACircleQueryReachesObstaclesFiledBeyondItsOwnCell)
{
    MapDynamicObstacleManager obstacles(200, 60, {20, 20});
    // Filed two cells to the right of the query, and reaching into it.
    obstacles.RegisterCircle({50, 10}, 30);
    // The centres are 45 apart: 30 + 16 = 46 reaches, 30 + 14 = 44 does not. The query sits in
    // column 0 and the obstacle in column 50 / 20 = 2, so neighbouring cells alone would miss it.
    EXPECT_TRUE(obstacles.OverlapCircle(5, 10, 16));
    EXPECT_FALSE(obstacles.OverlapCircle(5, 10, 14));
    // A point sees the 3 x 3 cells around it only.
    EXPECT_TRUE(obstacles.OverlapPoint(25, 10));
    EXPECT_FALSE(obstacles.OverlapPoint(85, 10)) << "filed two cells away, though inside the circle's reach";
}

TEST(DynamicGrid, CellsSwapOnRemovalAndObjectsChangeCellOnlyWhenTheirCellChanges)
{
    DynamicGrid<MapDynamicObstacleManager::DynamicObstacle> grid(0, 0, 100, 60, 20, 20);
    EXPECT_EQ(grid.horizontalGridCount(), 5);
    EXPECT_EQ(grid.verticalGridCount(), 3);
    // The upper border belongs to no cell: x = 100 would be column 5, and columns run from 0 to 4.
    EXPECT_EQ(grid.GetGridIndex(100, 10), -1);
    // Sized in advance because the grid is given pointers to the elements, which a growing vector
    // would move.
    std::vector<MapDynamicObstacleManager::DynamicObstacleCircle> circles(3);
    for (int i = 0; i < 3; ++i) {
        // At x = 5, 6 and 7 the three share cell (0, 0) and take the indices 0, 1 and 2.
        circles[static_cast<size_t>(i)].Init(i + 1, {5.0f + static_cast<float>(i), 0, 5}, 1);
        grid.AddObject(&circles[static_cast<size_t>(i)], circles[static_cast<size_t>(i)].GetWorldPosition());
    }
    grid.RemoveObject(&circles[1]);
    // The last object fills the gap, so its stored index has to follow it from 2 to 1; the removed
    // one is marked with -1.
    EXPECT_EQ(circles[2].index, 1);
    EXPECT_EQ(circles[1].index, -1);
    grid.UpdateObjectPosition(1, {9, 0, 9});
    EXPECT_EQ(circles[0].index, 0) << "same cell, untouched";
    // 50 / 20 = 2 on both axes, so circle 1 moves to cell (2, 2) and circle 3 stays behind alone.
    grid.UpdateObjectPosition(1, {50, 0, 50});
    EXPECT_EQ(grid.CellAt(2, 2)->objects().size(), 1u);
    EXPECT_EQ(grid.CellAt(0, 0)->objects().size(), 1u);
    test::ExpectError("Update Object Position failed: invalid object id 9");
    grid.UpdateObjectPosition(9, {1, 0, 1});
}

TEST_F(ObstacleTest, TheDebuggerShowsOneFlatMarkerPerObstacle)
{
    MapDynamicObstacleManager obstacles(100, 100, {20, 20});
    obstacles.RegisterCircle({10, 10}, 2);
    obstacles.EnableDebugger(true);
    // Enabling twice must not double the markers. The circle was registered before the debugger
    // was on and the rectangle after, and both get one.
    obstacles.EnableDebugger(true);
    obstacles.RegisterRectangle({0, 0}, {4, 6}, Matrix4x4::Translate({30, 0, 30}));
    ASSERT_EQ(obstacles.debugger()->debugObjects().size(), 2u);
    const Ref<Node> circle = *obstacles.debugger()->debugObjects().Find(1);
    EXPECT_EQ(circle->Name, "dynamic circle obstacle 1");
    // The scale is the diameter, 2 * 2 = 4, with no height, which makes the marker flat.
    EXPECT_EQ(circle->LocalScale(), Vector3(4, 0, 4));
    EXPECT_EQ((*obstacles.debugger()->debugObjects().Find(2))->Name, "dynamic rectangle obstacle 2");
    obstacles.UpdateObjectPosition(1, {12, 10});
    EXPECT_EQ(circle->LocalPosition(), Vector3(12, 0, 10));
    obstacles.UnregisterObject(2);
    EXPECT_EQ(obstacles.debugger()->debugObjects().size(), 1u);
    obstacles.EnableDebugger(false);
    EXPECT_EQ(obstacles.debugger(), nullptr);
}

} // namespace
} // namespace QEL::Map
