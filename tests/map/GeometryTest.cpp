/*
 * Checks the map's plane geometry and its key-step curve with values worked out by hand. Each test
 * calls one small group of functions directly, with no map, scene or clock behind it, and keeps no
 * state that another test reads. Many of the numbers sit on a boundary, such as a point on an edge
 * or circles that just touch, so they pin down which side of a comparison counts.
 */
#include "map/geometry/CurveConfig.h"
#include "map/geometry/GeometricAlgorithm.h"
#include "map/geometry/RectDifference.h"

#include <gmock/gmock.h>

namespace QEL::Map {
namespace {

using testing::ElementsAre;
using G = GeometricAlgorithm;

RectI Cells(int32_t xMin, int32_t yMin, int32_t xMax, int32_t yMax)
{
    RectI rect;
    rect.Set(xMin, yMin, xMax, yMax);
    return rect;
}

TEST(MapRectDifference, AMoveOfOneCellGivesOneColumnEachWay)
{
    RectDifference difference;
    std::vector<RectInt> visible;
    std::vector<RectInt> invisible;
    // Limits are inclusive and a RectInt holds max minus min: column 0 leaves and column 5 enters,
    // each one cell wide and so of width 0.
    difference.Calculate(Cells(0, 0, 4, 2), Cells(1, 0, 5, 2), visible, invisible);
    EXPECT_THAT(invisible, ElementsAre(RectInt(0, 0, 0, 2)));
    EXPECT_THAT(visible, ElementsAre(RectInt(5, 0, 0, 2)));

    // The vectors still hold the last result, so empty ones show that Calculate clears them first.
    difference.Calculate(Cells(0, 0, 4, 2), Cells(0, 0, 4, 2), visible, invisible);
    EXPECT_TRUE(visible.empty());
    EXPECT_TRUE(invisible.empty());

    difference.Calculate(Cells(0, 0, 1, 1), Cells(10, 10, 12, 11), visible, invisible);
    EXPECT_THAT(invisible, ElementsAre(RectInt(0, 0, 1, 1)));
    EXPECT_THAT(visible, ElementsAre(RectInt(10, 10, 2, 1)));

    // A growth on every side comes in the order of the eight half-spaces around the old block.
    difference.Calculate(Cells(1, 1, 1, 1), Cells(0, 0, 2, 2), visible, invisible);
    EXPECT_EQ(visible.size(), 8u);
    EXPECT_EQ(visible[0], RectInt(0, 0, 0, 0));
    EXPECT_EQ(visible[3], RectInt(1, 2, 0, 0));
    EXPECT_EQ(Rect2D::empty.Contains(0, 0), false);
}

TEST(MapGeometry, SegmentsMeetAtTheirStartButNotAtTheirEnd)
{
    // A segment counts from its start up to but without its end: a crossing at (0, 0) hits, while
    // one at (2, 0) or a second segment that ends on the first gives none, as do parallel ones.
    EXPECT_EQ(G::SegmentSegmentIntersectionTest({0, 0}, {2, 0}, {0, -1}, {0, 1}), Vector2(0, 0));
    EXPECT_EQ(G::SegmentSegmentIntersectionTest({0, 0}, {2, 0}, {1, 0}, {1, 2}), Vector2(1, 0));
    EXPECT_EQ(G::SegmentSegmentIntersectionTest({0, 0}, {2, 0}, {2, -1}, {2, 1}), std::nullopt);
    EXPECT_EQ(G::SegmentSegmentIntersectionTest({0, 0}, {2, 0}, {1, 1}, {1, 0}), std::nullopt);
    EXPECT_EQ(G::SegmentSegmentIntersectionTest({0, 0}, {2, 0}, {0, 1}, {2, 1}), std::nullopt);
}

TEST(MapGeometry, PointsAndCirclesAgainstTrianglesAndRectangles)
{
    const Vector2 a(0, 0);
    const Vector2 b(4, 0);
    const Vector2 c(0, 4);
    // Edges are not treated alike: a point on a-b is outside, one on a-c inside.
    EXPECT_FALSE(G::PointInTriangle({2, 0}, a, b, c));
    EXPECT_TRUE(G::PointInTriangle({0, 2}, a, b, c));
    EXPECT_TRUE(G::PointInTriangle({1, 1}, a, b, c));
    EXPECT_FALSE(G::PointInTriangle({1, 1}, a, b, b));

    const std::vector<Vector2> counterClockwise = {a, b, c};
    EXPECT_TRUE(G::TriangleCircleIntersection2D(1, 1, 0.1f, counterClockwise));
    EXPECT_TRUE(G::TriangleCircleIntersection2D(2, -0.5f, 0.6f, counterClockwise));
    EXPECT_FALSE(G::TriangleCircleIntersection2D(5, 5, 0.5f, counterClockwise));
    EXPECT_FALSE(G::TriangleCircleIntersection2D(1, 1, 0.1f, {}));

    // Touching counts: the gap from x = 2 to 3 equals the radius 1.
    EXPECT_TRUE(G::IsRectCircleIntersected(0, 0, 2, 2, 3, 1, 1));
    EXPECT_FALSE(G::IsRectCircleIntersected(0, 0, 2, 2, 3.001f, 1, 1));
    EXPECT_TRUE(G::IsCircleCircleOverlap(0, 0, 1, 2, 0, 1));
    EXPECT_TRUE(G::RectOverlap(0, 0, 1, 1, 1, 1, 2, 2));
    EXPECT_FALSE(G::RectOverlap(0, 0, 1, 1, 1.1f, 0, 2, 1));
    EXPECT_EQ(G::CalculateBaryCentricCoord(0, 0, 4, 0, 0, 4, 1, 1), Vector3(0.5f, 0.25f, 0.25f));
    EXPECT_EQ(G::CalculateBaryCentricCoord(0, 0, 1, 1, 2, 2, 1, 1), Vector3());
}

TEST(MapGeometry, ThePointToASegmentLiesBetweenItsEnds)
{
    EXPECT_EQ(G::GetPointToSegmentDistance({5, 1}, {0, 0}, {4, 0}, 0), std::nullopt);
    EXPECT_EQ(G::GetPointToSegmentDistance({-1, 1}, {0, 0}, {4, 0}, 0), std::nullopt);
    // The foot (1, 0) is pushed 0.5 further from the point, to y = -0.5, but the distance stays
    // the 2 to the segment.
    const auto foot = G::GetPointToSegmentDistance({1, 2}, {0, 0}, {4, 0}, 0.5f).value();
    EXPECT_EQ(foot.nearestPoint, Vector2(1, -0.5f));
    EXPECT_FLOAT_EQ(foot.minDistance, 2);
}

TEST(MapGeometry, AnglesAreClampedToAHalfTurn)
{
    // The range is above -180 up to and including 180, so -180 itself turns into 180.
    const std::vector<std::pair<float, float>> cases = {{180, 180}, {540, 180}, {-180, 180}, {190, -170}, {0, 0}};
    for (const auto& [angle, clamped] : cases) {
        EXPECT_EQ(G::ClampAngleTo180(angle), clamped) << angle;
    }
    EXPECT_FLOAT_EQ(G::GetAngleBetween({1, 0}, {0, 3}), 90);
    EXPECT_FLOAT_EQ(G::GetAngleBetween({1, 0}, {-1, 0}), 180);
    EXPECT_FLOAT_EQ(G::GetAngleBetween({0, 0}, {1, 0}), 90);
}

TEST(MapCurveConfig, NewKeysFollowTheLastOneByTheSteps)
{
    CurveConfig config;
    // Key n stands at time 0 + 50n and value 15 + 5n, counted from 1: the third is at 150 with 30.
    config.SetInfo(0, 15, 50, 5);
    config.SetNodeCount(3);
    ASSERT_EQ(config.curve.keys.size(), 3u);
    EXPECT_EQ(config.curve.keys[0].time, 50);
    EXPECT_EQ(config.curve.keys[0].value, 20);
    EXPECT_EQ(config.curve.keys[2].time, 150);
    EXPECT_EQ(config.GetValue(150), 30);
    config.SetNodeCount(1);
    EXPECT_EQ(config.curve.keys.size(), 1u);
}

} // namespace
} // namespace QEL::Map
