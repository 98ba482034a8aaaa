/*
 * Answers 2D questions about points, segments, triangles, circles and rectangles, and tests a
 * ground rectangle against frustum planes. Each function works from its arguments alone and none
 * calls another, so they can be used in any order. Several compare squared distances to spare a
 * root, and several give degenerate input an early, fixed answer.
 */
#include "map/geometry/GeometricAlgorithm.h"

#include "base/math/Scalar.h"

#include <array>
#include <cmath>
#include <stdexcept>

namespace QEL::Map {
namespace {

constexpr float kTolerance = 1e-4f;

bool AtMost(float a, float b)
{
    return a - b <= kTolerance;
}

// Positive when b points to the left of a, with x right and y up.
float Cross(Vector2 a, Vector2 b)
{
    return a.x * b.y - a.y * b.x;
}

} // namespace

std::optional<GeometricAlgorithm::SegmentDistance>
GeometricAlgorithm::GetPointToSegmentDistance(Vector2 point, Vector2 s, Vector2 e, float offset)
{
    const Vector2 dir = (e - s).Normalized();
    const Vector2 toS = (point - s).Normalized();
    const Vector2 toE = (point - e).Normalized();
    // An angle over 90 degrees at either end puts the point outside the slab. A point lying on an
    // end gives a zero vector there, whose dot is 0, and so passes.
    if (!(Vector2::Dot(dir, toS) >= 0 && Vector2::Dot(-dir, toE) >= 0)) {
        return std::nullopt;
    }
    const Vector2 d = point - s;
    const float t = Vector2::Dot(d, dir);
    const float p2 = (d - dir * t).SqrMagnitude();
    const float s2 = (point - s).SqrMagnitude();
    const float e2 = (point - e).SqrMagnitude();
    // The foot of the perpendicular is nearest by geometry, so an end is taken only when rounding
    // makes the foot's squared distance larger by more than the tolerance.
    if (!(AtMost(p2, s2) && AtMost(p2, e2))) {
        if (AtMost(s2, p2) && AtMost(s2, e2)) {
            return SegmentDistance{s, std::sqrt(s2)};
        }
        if (AtMost(e2, s2) && AtMost(e2, p2)) {
            return SegmentDistance{e, std::sqrt(e2)};
        }
    }
    // The offset moves the point but not the distance: for (3, 4) against (0, 0)-(10, 0) with
    // offset 1, the point is (3, -1) and the distance 4.
    return SegmentDistance{s + dir * t + Vector2(dir.y, -dir.x) * offset, std::sqrt(p2)};
}

std::optional<Vector2> GeometricAlgorithm::SegmentSegmentIntersectionTest(Vector2 aStart, Vector2 aEnd, Vector2 bStart,
                                                                          Vector2 bEnd)
{
    const Vector2 r = aEnd - aStart;
    const Vector2 q = bEnd - bStart;
    const Vector2 w = bStart - aStart;
    const float den = r.y * q.x - r.x * q.y;
    if (Approximately(den, 0)) {
        return std::nullopt;
    }
    // u is the fraction along b and t the one along a. For (0, 0)-(4, 0) and (2, -2)-(2, 2), den
    // is -16 and both are 0.5, so they meet at (2, 0).
    const float u = (r.x * w.y - r.y * w.x) / den;
    const float t = (w.y * q.x - w.x * q.y) / den;
    if (u < 0 || u >= 1 || t < 0 || t >= 1) {
        return std::nullopt;
    }
    return aStart + r * t;
}

bool GeometricAlgorithm::RectFullContains(const Rect& a, const Rect& b)
{
    return a.XMin() <= b.XMin() && a.YMin() <= b.YMin() && a.XMax() >= b.XMax() && a.YMax() >= b.YMax();
}

bool GeometricAlgorithm::TriangleCircleIntersection2D(float centerX, float centerY, float radius,
                                                      std::span<const Vector2> vertices)
{
    const Vector2 center(centerX, centerY);
    int insideEdges = 0;
    for (size_t j = 0; j < vertices.size(); ++j) {
        const Vector2 start = vertices[j];
        const Vector2 end = vertices[(j + 1) % vertices.size()];
        const Vector2 d = center - start;
        if (d.Magnitude() <= radius) {
            return true;
        }
        const Vector2 edge = end - start;
        const float length = edge.Magnitude();
        const Vector2 u = edge.Normalized();
        const float k = Vector2::Dot(d, u);
        const float side = Cross(u, d);
        if (k >= 0 && k <= length) {
            if (std::sqrt(d.SqrMagnitude() - k * k) <= radius) {
                return true;
            }
            // The centre faces this side from outside and is farther away than the radius, so no
            // other side can be in reach.
            if (side < 0) {
                return false;
            }
            ++insideEdges;
        } else if (side >= 0) {
            ++insideEdges;
        }
    }
    // A circle deep inside reaches no side and is found only here, such as one at (2, 2) with
    // radius 1 in the triangle (0, 0), (10, 0), (0, 10).
    return insideEdges == 3;
}

bool GeometricAlgorithm::PointInTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c)
{
    const Vector2 ab = b - a;
    const Vector2 ac = c - a;
    const Vector2 ap = p - a;
    const float abab = Vector2::Dot(ab, ab);
    const float acac = Vector2::Dot(ac, ac);
    const float abac = Vector2::Dot(ab, ac);
    const float apab = Vector2::Dot(ap, ab);
    const float apac = Vector2::Dot(ap, ac);
    const float d = abab * acac - abac * abac;
    if (d == 0) {
        return false;
    }
    // s and t are the weights of b and c; the strict test on t below is what leaves out the edge
    // a-b.
    const float s = (apab * acac - abac * apac) / d;
    const float t = (abab * apac - apab * abac) / d;
    return s >= 0 && 1 - s - t >= 0 && t > 0;
}

bool GeometricAlgorithm::IsCircleCircleOverlap(float x0, float z0, float r0, float x1, float z1, float r1)
{
    const float dx = x1 - x0;
    const float dz = z1 - z0;
    return dx * dx + dz * dz <= (r0 + r1) * (r0 + r1);
}

bool GeometricAlgorithm::IsRectCircleIntersected(float rectMinX, float rectMinY, float rectMaxX, float rectMaxY,
                                                 float circleX, float circleY, float circleRadius)
{
    if (circleX >= rectMinX && circleX <= rectMaxX && circleY >= rectMinY && circleY <= rectMaxY) {
        return true;
    }
    const auto gap = [](float c, float min, float max) {
        if (c >= max) {
            return c - max;
        }
        return c <= min ? min - c : 0.0f;
    };
    const float gapX = gap(circleX, rectMinX, rectMaxX);
    const float gapY = gap(circleY, rectMinY, rectMaxY);
    // Off a corner both gaps count: for a rectangle from 0 to 10 on both axes and a circle at (13,
    // 14), the gaps 3 and 4 need a radius of at least 5.
    return gapX * gapX + gapY * gapY <= circleRadius * circleRadius;
}

float GeometricAlgorithm::GetAngleBetween(Vector2 dir0, Vector2 dir1)
{
    const float dot = Vector2::Dot(dir0.Normalized(), dir1.Normalized());
    // Rounding can push the dot of two unit vectors past 1, where acos would give NaN.
    if (dot >= 1) {
        return 0;
    }
    if (dot <= -1) {
        return 180;
    }
    return std::acos(dot) * kRadToDeg;
}

bool GeometricAlgorithm::RectOverlap(float minXA, float minYA, float maxXA, float maxYA, float minXB, float minYB,
                                     float maxXB, float maxYB)
{
    return !(maxXA < minXB || minXA > maxXB || minYA > maxYB || maxYA < minYB);
}

Vector3 GeometricAlgorithm::CalculateBaryCentricCoord(float ax, float az, float bx, float bz, float cx, float cz,
                                                      float px, float pz)
{
    // Twice the signed area. Dividing by it cancels the winding, so the corners may run either
    // way; a point outside gets a negative weight.
    const float d = (bx - ax) * (cz - az) - (bz - az) * (cx - ax);
    if (d == 0) {
        return {};
    }
    const float v = ((cz - az) * (px - ax) - (cx - ax) * (pz - az)) / d;
    const float w = ((bx - ax) * (pz - az) - (bz - az) * (px - ax)) / d;
    return {1 - v - w, v, w};
}

float GeometricAlgorithm::ClampAngleTo180(float angle)
{
    while (angle >= 360) {
        angle -= 360;
    }
    while (angle < 0) {
        angle += 360;
    }
    return angle > 180 ? angle - 360 : angle;
}

bool GeometricAlgorithm::RectInFrustum(std::span<const Plane> frustumPlanes, const Rect& worldBounds)
{
    if (frustumPlanes.size() < 6) {
        throw std::invalid_argument("a frustum needs six planes");
    }
    const std::array<Vector3, 4> corners = {
        Vector3(worldBounds.XMax(), 0, worldBounds.YMin()), Vector3(worldBounds.XMin(), 0, worldBounds.YMin()),
        Vector3(worldBounds.XMin(), 0, worldBounds.YMax()), Vector3(worldBounds.XMax(), 0, worldBounds.YMax())};
    for (size_t i = 0; i < 6; ++i) {
        const Plane& plane = frustumPlanes[i];
        // A corner exactly on a plane is not behind it. Planes are tested one at a time, so a
        // rectangle outside the frustum but behind no single plane still passes.
        const bool allBehind = std::ranges::all_of(
            corners, [&plane](Vector3 corner) { return Vector3::Dot(plane.normal, corner) + plane.distance < 0; });
        if (allBehind) {
            return false;
        }
    }
    return true;
}

} // namespace QEL::Map
