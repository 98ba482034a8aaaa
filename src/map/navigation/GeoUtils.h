#pragma once

#include "base/math/Vector3.h"
#include "map/navigation/Coord.h"
#include "map/navigation/Edge.h"

#include <optional>
#include <span>

namespace QEL::Map::Nav {
class InflectingVertexCache;
struct InflectVertex;
} // namespace QEL::Map::Nav

namespace QEL::Map::Geo {

/// The path finder's integer geometry. Pure functions, for any thread.
class GeoUtils
{
public:
    /// The world point at height 0.
    static Vector3 CoordToVector3(Coord c);
    /// The height is dropped; both components are truncated toward zero.
    static Coord Vector3ToCoord(Vector3 p);
    /// Truncated toward zero.
    static Coord CalMidCoord(Coord p1, Coord p2);
    static double CalDstCoordToCoord(Coord c1, Coord c2);
    /// The point `length` from `start` toward `end`; a length beyond the segment goes past `end`.
    static Coord TruncEdge(Coord start, Coord end, double length);
    /// Twice the signed area of p1, p2, p3: positive when they run counter-clockwise.
    static int64_t Cross(Coord p1, Coord p2, Coord p3);
    /// b exceeds a by at least the smallest positive float.
    static bool Smaller(double a, double b);
    /// The boxes of the two segments overlap, borders included.
    static bool IsRectCross(Coord p0, Coord p1, Coord q0, Coord q1);
    /// Touching and collinear segments count as crossing.
    static bool IsLineSegmentCross(Coord p0, Coord p1, Coord q0, Coord q1);
    /// Where the segments cross; none when they are parallel or do not meet.
    static std::optional<Coord> GetCrossCoord(Coord p0, Coord p1, Coord q0, Coord q1);
    /// Copies as many edges as both hold.
    static void Copy(std::span<Edge> dst, std::span<const Edge> src);

    /// The two sides of the funnel from `curCoord` to the portal's inflection points; afterwards `right` lies
    /// clockwise of `left` or on the same ray.
    static void GenLeftAndRightVector(Coord curCoord, const Edge& edge, int32_t edgeIdx, Nav::InflectVertex*& left,
                                      Nav::InflectVertex*& right, Nav::InflectingVertexCache& cache);

    /// A double as the nearest int32 toward zero, held within the int32 range; NaN gives 0.
    static int32_t SaturatingInt32(double v);
    /// A distance as a search cost: truncated, and held below the unsigned 32-bit limit.
    static uint32_t SaturatingUInt32(double v);
};

} // namespace QEL::Map::Geo
