#pragma once

#include "base/math/Vector3.h"
#include "map/navigation/Coord.h"
#include "map/navigation/Edge.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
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

// The search calls these for every neighbour of every node it takes, so they are inline.

namespace detail {

inline int64_t Diff(int32_t a, int32_t b)
{
    return static_cast<int64_t>(a) - b;
}

/// Which side of the line q0-q1 the point p lies on: the sign of the cross product.
inline int Side(Coord p, Coord q0, Coord q1)
{
    const int64_t left = Diff(p.X, q0.X) * Diff(q1.Z, q0.Z);
    const int64_t right = Diff(q1.X, q0.X) * Diff(p.Z, q0.Z);
    return left == right ? 0 : (left > right ? 1 : -1);
}

/// `std::trunc`, which without the instruction for it is a call into the maths library. Gives +0 for -0, which no
/// caller tells apart.
inline double Trunc(double v)
{
    return std::fabs(v) < 0x1p52 ? static_cast<double>(static_cast<int64_t>(v)) : v;
}

} // namespace detail

inline double GeoUtils::CalDstCoordToCoord(Coord c1, Coord c2)
{
    const auto dx = static_cast<double>(detail::Diff(c1.X, c2.X));
    const auto dz = static_cast<double>(detail::Diff(c1.Z, c2.Z));
    return std::sqrt(dx * dx + dz * dz);
}

inline bool GeoUtils::IsRectCross(Coord p0, Coord p1, Coord q0, Coord q1)
{
    return std::max(p0.X, p1.X) >= std::min(q0.X, q1.X) && std::max(q0.X, q1.X) >= std::min(p0.X, p1.X) &&
           std::max(p0.Z, p1.Z) >= std::min(q0.Z, q1.Z) && std::max(q0.Z, q1.Z) >= std::min(p0.Z, p1.Z);
}

inline bool GeoUtils::IsLineSegmentCross(Coord p0, Coord p1, Coord q0, Coord q1)
{
    const int p0Side = detail::Side(p0, q0, q1);
    const int p1Side = detail::Side(p1, q0, q1);
    const int q0Side = detail::Side(q0, p0, p1);
    const int q1Side = detail::Side(q1, p0, p1);
    if (p0Side == 0 || p1Side == 0 || q0Side == 0 || q1Side == 0) {
        return true;
    }
    return p0Side != p1Side && q0Side != q1Side;
}

[[gnu::always_inline]] inline std::optional<Coord> GeoUtils::GetCrossCoord(Coord p0, Coord p1, Coord q0, Coord q1)
{
    using detail::Diff;
    const int64_t dpx = Diff(p1.X, p0.X);
    const int64_t dpz = Diff(p1.Z, p0.Z);
    const int64_t dqx = Diff(q1.X, q0.X);
    const int64_t dqz = Diff(q1.Z, q0.Z);
    const int p0Side = detail::Side(p0, q0, q1);
    const int p1Side = detail::Side(p1, q0, q1);
    const int q0Side = detail::Side(q0, p0, p1);
    const int q1Side = detail::Side(q1, p0, p1);
    if (p0Side != 0 && p1Side != 0 && q0Side != 0 && q1Side != 0) {
        // No end touches the other segment: they cross where each one's ends lie on both sides of the other, and
        // then they are not parallel and their boxes overlap.
        if (p0Side == p1Side || q0Side == q1Side) {
            return std::nullopt;
        }
    } else if (dqz * dpx == dqx * dpz || !IsRectCross(p0, p1, q0, q1)) {
        // An end touches the other's line, which counts as crossing where the boxes overlap and the two are not
        // parallel.
        return std::nullopt;
    }
    const auto numerator = static_cast<double>(dqx * Diff(p0.Z, q0.Z) - Diff(p0.X, q0.X) * dqz);
    const auto denominator = static_cast<double>(dpx * dqz - dpz * dqx);
    const double t = numerator / denominator;
    return Coord(SaturatingInt32(p0.X + detail::Trunc(t * static_cast<double>(dpx))),
                 SaturatingInt32(p0.Z + detail::Trunc(t * static_cast<double>(dpz))));
}

// A cast truncates toward zero as `std::trunc` does, for every value that the range checks let through.

inline int32_t GeoUtils::SaturatingInt32(double v)
{
    if (std::isnan(v)) {
        return 0;
    }
    if (v <= static_cast<double>(std::numeric_limits<int32_t>::min())) {
        return std::numeric_limits<int32_t>::min();
    }
    if (v >= static_cast<double>(std::numeric_limits<int32_t>::max())) {
        return std::numeric_limits<int32_t>::max();
    }
    return static_cast<int32_t>(v);
}

inline uint32_t GeoUtils::SaturatingUInt32(double v)
{
    if (!(v > 0)) {
        return 0;
    }
    if (v >= static_cast<double>(std::numeric_limits<uint32_t>::max())) {
        return std::numeric_limits<uint32_t>::max();
    }
    return static_cast<uint32_t>(v);
}

} // namespace QEL::Map::Geo
