/*
 * Keeps a ground point within a closed polygon, working in x and z as doubles and passing y
 * through. There are two independent ways: ClampAndSlide judges a move and lets it glide along the
 * edge it meets, while ClosestInside and HoldWithin judge a single point by its distance to the
 * outline. With fewer than two vertices there is no edge, and points come back unchanged.
 */
#include "map/camera/CameraClampInRegion.h"

#include "core/log/D.h"
#include "map/core/MapStreams.h"
#include "map/utils/Readers.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace QEL::Map {

std::shared_ptr<CameraClampInRegion> CameraClampInRegion::Load(const std::string& dataPath, const MapStreams* streams)
{
    const TextStream stream = MapStreams::Open(streams, dataPath);
    if (!stream) {
        return nullptr;
    }
    try {
        ByteReader reader(*stream);
        // The leading integer is read only to get past it; the vertex array follows.
        reader.ReadInt32();
        auto clamp = std::make_shared<CameraClampInRegion>();
        clamp->mRegionVertices = Utils::ReadVector3Array(reader);
        return clamp;
    } catch (const std::exception& error) {
        D::Error("the camera's look-at region {0} is damaged: {1}", dataPath, error.what());
        return nullptr;
    }
}

namespace {

constexpr double kEdgeSlack = 0.5;

struct Vec
{
    double x = 0;
    double z = 0;
};

Vec Sub(Vec a, Vec b)
{
    return {a.x - b.x, a.z - b.z};
}

double Dot(Vec a, Vec b)
{
    return a.x * b.x + a.z * b.z;
}

// A vector shorter than 1e-5 becomes zero instead of being divided by almost nothing, and its dot
// products are then 0; the tests below count on that.
Vec Normalised(Vec v)
{
    const double length = std::sqrt(Dot(v, v));
    return length > 1e-5 ? Vec{v.x / length, v.z / length} : Vec{};
}

/// Where a move meets an edge, and where its slide along the edge ends.
struct SlideInfo
{
    Vec start;
    Vec end;
};

/// The slide of a move that crosses the edge, or none when it does not cross.
std::optional<SlideInfo> GetSlideIntersection(Vec oldPos, Vec newPos, Vec start, Vec end)
{
    const Vec m = Sub(newPos, oldPos);
    const Vec e = Sub(end, start);
    const Vec w = Sub(oldPos, start);
    // The normal points into the region for a clockwise outline: the edge (0,0) to (0,10) on its
    // left side gives (1,0).
    const Vec n = Normalised({e.z, -e.x});
    const double den = e.z * m.x - e.x * m.z;
    // Zero for a move parallel to the edge and for no move at all, so the move's length divided by
    // below is not zero.
    if (den == 0) {
        return std::nullopt;
    }
    // s is the share of the edge and t the share of the move at the crossing. For the edge (0,0)
    // to (0,10) and a move from (2,5) to (-2,6), s is 0.55 and t is 0.5, so the hit is (0,5.5) and
    // the slide ends at (0,6).
    const double s = (m.x * w.z - m.z * w.x) / den;
    const double t = (e.x * w.z - e.z * w.x) / den;
    // A move that stops just short of an edge counts as reaching it: within a tenth of its length, but never more
    // than half a unit, so that a long jump to a point well inside is not pulled onto the edge.
    const double reach = std::min(0.1, kEdgeSlack / std::sqrt(Dot(m, m)));
    // The edge counts as a tenth longer at both ends, so that a move just past a corner still
    // meets it.
    if (s < -0.1 || s > 1.1 || t < -reach || t > 1 + reach) {
        return std::nullopt;
    }
    const Vec hit{oldPos.x + m.x * t, oldPos.z + m.z * t};
    // A move that starts on the edge and heads inwards or along it is no crossing; without this a
    // point that had slid onto an edge would be held there.
    if (std::abs(t) <= 0.1 && Dot(Normalised(m), n) >= 0) {
        return std::nullopt;
    }
    const Vec along = Normalised(e);
    const double slide = Dot(Sub(newPos, hit), along);
    const Vec p{hit.x + along.x * slide, hit.z + along.z * slide};
    const Vec toStart = Normalised(Sub(start, p));
    const Vec toEnd = Normalised(Sub(end, p));
    // Unit vectors to the two ends are opposite only when the slid point lies between them. On an
    // end itself one vector is zero, and the choice below then gives that same end.
    if (std::abs(Dot(toStart, toEnd) + 1) <= 1e-6) {
        return SlideInfo{hit, p};
    }
    const Vec ds = Sub(start, p);
    const Vec de = Sub(end, p);
    return SlideInfo{hit, Dot(ds, ds) < Dot(de, de) ? start : end};
}

/// The point of the segment from a to b nearest to p.
Vec NearestOnSegment(Vec p, Vec a, Vec b)
{
    const Vec e = Sub(b, a);
    const double length = Dot(e, e);
    // An edge of no length gives its start point.
    const double t = length > 0 ? std::clamp(Dot(Sub(p, a), e) / length, 0.0, 1.0) : 0.0;
    return {a.x + e.x * t, a.z + e.z * t};
}

} // namespace

bool CameraClampInRegion::Contains(Vector3 point) const
{
    const size_t count = mRegionVertices.size();
    if (count < 3) {
        return false;
    }
    // Even-odd rule along +x; a point on an edge counts as inside.
    const Vec p{point.x, point.z};
    bool inside = false;
    for (size_t i = 0, j = count - 1; i < count; j = i++) {
        const Vec a{mRegionVertices[j].x, mRegionVertices[j].z};
        const Vec b{mRegionVertices[i].x, mRegionVertices[i].z};
        const Vec near = NearestOnSegment(p, a, b);
        // A squared distance, so the edge is 1e-4 units thick on either side.
        if (Dot(Sub(p, near), Sub(p, near)) < 1e-8) {
            return true;
        }
        // One end must lie above the ray and the other not, so a vertex shared by two edges is not
        // counted twice, and level edges drop out before the division by their height difference.
        if ((a.z > p.z) != (b.z > p.z) && p.x < a.x + (p.z - a.z) * (b.x - a.x) / (b.z - a.z)) {
            inside = !inside;
        }
    }
    return inside;
}

Vector3 CameraClampInRegion::ClosestInside(Vector3 point) const
{
    // Two vertices enclose nothing, so Contains is false and the nearest point of the segment is
    // taken.
    if (mRegionVertices.size() < 2 || Contains(point)) {
        return point;
    }
    const Vec p{point.x, point.z};
    Vec best{mRegionVertices[0].x, mRegionVertices[0].z};
    double bestDistance = Dot(Sub(p, best), Sub(p, best));
    const size_t count = mRegionVertices.size();
    for (size_t i = 0; i < count; ++i) {
        const Vector3 a = mRegionVertices[i];
        const Vector3 b = mRegionVertices[(i + 1) % count];
        const Vec near = NearestOnSegment(p, {a.x, a.z}, {b.x, b.z});
        const double distance = Dot(Sub(p, near), Sub(p, near));
        if (distance < bestDistance) {
            best = near;
            bestDistance = distance;
        }
    }
    return {static_cast<float>(best.x), point.y, static_cast<float>(best.z)};
}

bool CameraClampInRegion::HoldWithin(Vector3 point, float margin, Vector3& heldPos) const
{
    heldPos = point;
    const Vector3 edge = ClosestInside(point);
    const Vec out{point.x - edge.x, point.z - edge.z};
    const double distance = std::sqrt(Dot(out, out));
    // A point inside is its own nearest point, at distance 0, and is left alone whatever the
    // margin.
    if (distance <= margin || distance <= 0) {
        return false;
    }
    // A negative margin counts as zero and puts the point on the edge. With a margin of 4, a point
    // 10 units outside keeps a share of 0.4 and ends 4 units out.
    const double share = std::max(0.0, static_cast<double>(margin)) / distance;
    heldPos = {static_cast<float>(edge.x + out.x * share), point.y, static_cast<float>(edge.z + out.z * share)};
    return true;
}

bool CameraClampInRegion::ClampAndSlide(Vector3 oldPos, Vector3 newPos, Vector3& clampedPos) const
{
    clampedPos = newPos;
    const size_t count = mRegionVertices.size();
    for (size_t i = 0; i < count && count > 1; ++i) {
        const Vector3 a = mRegionVertices[i];
        const Vector3 b = mRegionVertices[(i + 1) % count];
        // Edges are tried in vertex order and the first one met decides. The slide stops at that
        // edge's ends, so the result lies on the outline.
        if (const std::optional<SlideInfo> slide =
                GetSlideIntersection({oldPos.x, oldPos.z}, {newPos.x, newPos.z}, {a.x, a.z}, {b.x, b.z})) {
            clampedPos = {static_cast<float>(slide->end.x), newPos.y, static_cast<float>(slide->end.z)};
            return true;
        }
    }
    return false;
}

} // namespace QEL::Map
