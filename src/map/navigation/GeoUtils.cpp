/*
 * Implements the integer geometry under the path search, together with the member functions of its
 * edges, triangles and vectors. Coordinates count thousandths of a world unit. Differences and
 * cross products are taken in 64 bits, while scaled lengths go through double and are clamped on
 * their way back to int32. Edges and triangles refer to each other and to vertices by index, so
 * their queries need the mesh's arrays passed in.
 */
#include "map/navigation/GeoUtils.h"

#include "map/navigation/InflectingVertexCache.h"
#include "map/navigation/Triangle.h"
#include "map/navigation/TriangleTypeSetting.h"
#include "map/utils/Utils.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace QEL::Map::Geo {
namespace {

constexpr double kSmallestFloat = 1.401298e-45;

using detail::Diff;

} // namespace

Vector Vector::Trunc(double ratio) const
{
    return {GeoUtils::SaturatingInt32(X * ratio), GeoUtils::SaturatingInt32(Z * ratio)};
}

Coord Vector::ToCoord(Coord start) const
{
    // The addition happens in double, so a sum beyond the int32 range is clamped instead of
    // overflowing: 2147483647 plus 1 stays 2147483647.
    return {GeoUtils::SaturatingInt32(static_cast<double>(start.X) + X),
            GeoUtils::SaturatingInt32(static_cast<double>(start.Z) + Z)};
}

Vector3 GeoUtils::CoordToVector3(Coord c)
{
    return {static_cast<float>(c.X) / 1000, 0, static_cast<float>(c.Z) / 1000};
}

Coord GeoUtils::Vector3ToCoord(Vector3 p)
{
    return {Utils::F2I(p.x), Utils::F2I(p.z)};
}

Coord GeoUtils::CalMidCoord(Coord p1, Coord p2)
{
    // The sum needs 64 bits, since two ends near 2000000000 would overflow an int32. Ends at 3 and
    // 4 give 3, ends at -3 and -4 give -3.
    return {static_cast<int32_t>((static_cast<int64_t>(p1.X) + p2.X) / 2),
            static_cast<int32_t>((static_cast<int64_t>(p1.Z) + p2.Z) / 2)};
}

Coord GeoUtils::TruncEdge(Coord start, Coord end, double length)
{
    const auto vx = static_cast<double>(Diff(end.X, start.X));
    const auto vz = static_cast<double>(Diff(end.Z, start.Z));
    const double magnitude = std::sqrt(vx * vx + vz * vz);
    // Coinciding ends give no direction, and the division below would be by zero.
    if (magnitude == 0) {
        return start;
    }
    const double ratio = length / magnitude;
    // From (0, 0) toward (3000, 4000) with length 1000, the magnitude is 5000 and the ratio 0.2,
    // which gives (600, 800).
    return {SaturatingInt32(start.X + std::trunc(vx * ratio)), SaturatingInt32(start.Z + std::trunc(vz * ratio))};
}

int64_t GeoUtils::Cross(Coord p1, Coord p2, Coord p3)
{
    // Both vectors start at p3. With p1 (1, 0), p2 (0, 1) and p3 (0, 0) the result is 1 * 1 - 0 *
    // 0 = 1, a counter-clockwise turn.
    return Diff(p1.X, p3.X) * Diff(p2.Z, p3.Z) - Diff(p2.X, p3.X) * Diff(p1.Z, p3.Z);
}

bool GeoUtils::Smaller(double a, double b)
{
    // At ordinary magnitudes any real difference is far larger than the threshold, so this acts as
    // a < b. A NaN on either side gives false.
    return b - a >= kSmallestFloat;
}

void GeoUtils::GenLeftAndRightVector(Coord curCoord, const Edge& edge, int32_t edgeIdx, Nav::InflectVertex*& left,
                                     Nav::InflectVertex*& right, Nav::InflectingVertexCache& cache)
{
    left = cache.CreateVertex(curCoord, edge, edgeIdx, 0);
    right = cache.CreateVertex(curCoord, edge, edgeIdx, 1);
    // Only the pointers change places. Each vertex keeps its own VerIdx, so GetVertice still
    // returns the inflection point it was made for. The vertices also point at `edge`, which must
    // outlive their use.
    if (left->Vec.Cross(right->Vec) > 0) {
        std::swap(left, right);
    }
}

void GeoUtils::Copy(std::span<Edge> dst, std::span<const Edge> src)
{
    std::copy_n(src.begin(), std::min(dst.size(), src.size()), dst.begin());
}

bool Edge::IsWalkable(std::span<const Nav::TriangleTypeSlot> setting, std::span<const Triangle> triangles) const
{
    const auto walkable = [&](int32_t triangle) {
        // An index of -1 means no neighbour on that side, which does not block: an edge with
        // neighbours 5 and -1 depends on triangle 5 alone.
        if (triangle < 0 || static_cast<size_t>(triangle) >= triangles.size()) {
            return true;
        }
        return Nav::IsTypeWalkable(setting, triangles[static_cast<size_t>(triangle)].mCustomType);
    };
    return walkable(mAdjacentTriangle0) && walkable(mAdjacentTriangle1);
}

void Edge::AddAdjacentTriangle(const Triangle& t)
{
    // The first slot is filled first, with a negative index marking it free, so an edge with a
    // single neighbour keeps -1 in the second.
    if (mAdjacentTriangle0 < 0) {
        mAdjacentTriangle0 = t.mIndex;
    } else {
        mAdjacentTriangle1 = t.mIndex;
    }
}

int32_t Triangle::GetVertexIndex(int i) const
{
    switch (i) {
    case 0:
        return mV0;
    case 1:
        return mV1;
    case 2:
        return mV2;
    default:
        return -1;
    }
}

int32_t Triangle::GetEdgeID(int i) const
{
    switch (i) {
    case 0:
        return mEdgeID0;
    case 1:
        return mEdgeID1;
    case 2:
        return mEdgeID2;
    default:
        return -1;
    }
}

Triangle::Bounds Triangle::ToRect(std::span<const Coord> vertices) const
{
    // The box starts inverted, so the first vertex replaces all four limits.
    Bounds bounds{std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::max(),
                  std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::min()};
    for (const int32_t v : {mV0, mV1, mV2}) {
        const Coord c = vertices[static_cast<size_t>(v)];
        bounds.minX = std::min(bounds.minX, c.X);
        bounds.minZ = std::min(bounds.minZ, c.Z);
        bounds.maxX = std::max(bounds.maxX, c.X);
        bounds.maxZ = std::max(bounds.maxZ, c.Z);
    }
    return bounds;
}

bool Triangle::IsCoordInside(Coord p, std::span<const Coord> vertices) const
{
    const Vector a(p, vertices[static_cast<size_t>(mV0)]);
    const Vector b(p, vertices[static_cast<size_t>(mV1)]);
    const Vector c(p, vertices[static_cast<size_t>(mV2)]);
    const int64_t ab = a.Cross(b);
    const int64_t bc = b.Cross(c);
    const int64_t ca = c.Cross(a);
    // The point is inside when the three products agree in sign, whichever way the triangle winds.
    // A point on an edge gives a zero product, which only the second test accepts.
    return (ab > 0 && bc > 0 && ca > 0) || (ab <= 0 && bc <= 0 && ca <= 0);
}

} // namespace QEL::Map::Geo
