#pragma once

#include "base/math/Plane.h"
#include "base/math/Rect.h"
#include "base/math/Vector2.h"
#include "base/math/Vector3.h"
#include "map/Fwd.h"

#include <optional>
#include <span>

namespace QEL::Map {

/// Distances, intersections, containment and angles on the map's ground, where a 2D y is the world z.
/// Pure functions, for any thread.
class GeometricAlgorithm
{
public:
    struct SegmentDistance
    {
        Vector2 nearestPoint;
        float minDistance = 0;
    };

    /// The nearest point of the segment, shifted `offset` along its clockwise normal when it is the foot of the
    /// perpendicular. None when the point lies outside the slab between the segment's end perpendiculars.
    static std::optional<SegmentDistance> GetPointToSegmentDistance(Vector2 point, Vector2 s, Vector2 e, float offset);
    /// Each segment includes its start and excludes its end; parallel ones never meet.
    static std::optional<Vector2> SegmentSegmentIntersectionTest(Vector2 aStart, Vector2 aEnd, Vector2 bStart,
                                                                 Vector2 bEnd);
    /// Edges may touch.
    static bool RectFullContains(const Rect& a, const Rect& b);
    /// The triangle's interior counts when its vertices run counter-clockwise, x right and y up.
    static bool TriangleCircleIntersection2D(float centerX, float centerY, float radius,
                                             std::span<const Vector2> vertices);
    /// Points on the edge a-b count as outside, on a-c and b-c as inside; a degenerate triangle holds none.
    static bool PointInTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c);
    /// Touching circles overlap.
    static bool IsCircleCircleOverlap(float x0, float z0, float r0, float x1, float z1, float r1);
    static bool IsRectCircleIntersected(float rectMinX, float rectMinY, float rectMaxX, float rectMaxY, float circleX,
                                        float circleY, float circleRadius);
    /// Degrees from 0 to 180; 90 for a zero vector.
    static float GetAngleBetween(Vector2 dir0, Vector2 dir1);
    /// Shared edges overlap.
    static bool RectOverlap(float minXA, float minYA, float maxXA, float maxYA, float minXB, float minYB, float maxXB,
                            float maxYB);
    /// The weights of the corners A, B and C at the point, on the ground; zero for a degenerate triangle.
    static Vector3 CalculateBaryCentricCoord(float ax, float az, float bx, float bz, float cx, float cz, float px,
                                             float pz);
    /// In (-180, 180].
    static float ClampAngleTo180(float angle);
    /// Whether a ground rectangle may be seen: false only when it lies wholly behind one of the first six planes.
    static bool RectInFrustum(std::span<const Plane> frustumPlanes, const Rect& worldBounds);
};

} // namespace QEL::Map
