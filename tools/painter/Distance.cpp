/*
 * Computes how far a point lies from a layer's outline, with one function for each kind of shape.
 * SignedDistance hands them the size of the box, and they all measure from its middle. Lines and
 * polygons keep their points as shares of the box, which PointOf scales before ToSegment measures
 * to them. A glyph is treated as the rectangle of its box.
 */
#include "painter/Distance.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace painter {

namespace {

float ToRectangle(Vector2 point, Vector2 half, float radius)
{
    // A radius above half the shorter side would not fit: a box of 10 by 4 takes at most 2.
    radius = std::min({radius, half.x, half.y});
    const Vector2 corner(std::abs(point.x) - half.x + radius, std::abs(point.y) - half.y + radius);
    // The first term is the distance outside, the second the depth inside, and one of them is
    // zero. For half (5, 2), radius 1 and point (7, 0), corner is (3, -1), the terms are 3 and 0,
    // and the result is 2.
    return Vector2::Max(corner, Vector2::Zero).Magnitude() + std::min(std::max(corner.x, corner.y), 0.0f) - radius;
}

/// Exact for a circle, and close near the edge of an ellipse.
float ToEllipse(Vector2 point, Vector2 half)
{
    const float reach = Vector2(point.x / half.x, point.y / half.y).Magnitude();
    const float slope = Vector2(point.x / (half.x * half.x), point.y / (half.y * half.y)).Magnitude();
    // For a circle of radius 2 and a point 3 from the middle, reach is 1.5 and slope 0.75, which
    // gives 1. In the middle slope is 0, so the division is avoided.
    return slope > 0 ? reach * (reach - 1) / slope : -std::min(half.x, half.y);
}

float ToSegment(Vector2 point, Vector2 from, Vector2 to)
{
    const Vector2 along = to - from;
    // The lower bound keeps two equal ends from dividing by zero; share is then 0 and the distance
    // is that to `from`.
    const float share = Vector2::Dot(point - from, along) / std::max(along.SqrMagnitude(), 1e-6f);
    return Vector2::Distance(point, from + along * std::clamp(share, 0.0f, 1.0f));
}

Vector2 PointOf(const Layer& layer, std::size_t index, Vector2 size)
{
    // The index wraps, so a polygon's last edge returns to its first point. In a box of 20 by 10,
    // (1, 0.5) becomes (10, 0). Both callers loop over the points, so an empty list never gets
    // here.
    return Vector2::Scale(layer.Points[index % layer.Points.size()] - Vector2(0.5f, 0.5f), size);
}

float ToLine(const Layer& layer, Vector2 point, Vector2 size)
{
    float nearest = std::numeric_limits<float>::max();
    // The line stays open, as no segment joins its last point to the first. With fewer than two
    // points the distance stays huge.
    for (std::size_t i = 0; i + 1 < layer.Points.size(); ++i) {
        nearest = std::min(nearest, ToSegment(point, PointOf(layer, i, size), PointOf(layer, i + 1, size)));
    }
    return nearest - layer.LineWidth / 2;
}

/// A corner radius grows the outline around a polygon that is shrunk to leave it room.
float ToPolygon(const Layer& layer, Vector2 point, Vector2 size)
{
    // With radius 2 a box of 20 by 10 shrinks to 16 by 6, and the subtraction at the end moves the
    // edge out again.
    size -= Vector2::One * (2 * layer.CornerRadius);
    float nearest = std::numeric_limits<float>::max();
    bool inside = false;
    for (std::size_t i = 0; i < layer.Points.size(); ++i) {
        const Vector2 from = PointOf(layer, i, size);
        const Vector2 to = PointOf(layer, i + 1, size);
        nearest = std::min(nearest, ToSegment(point, from, to));
        // Each edge crossed on the way to greater x flips `inside`. The uneven comparison leaves
        // out level edges, so the division by their height of zero cannot happen.
        if ((from.y > point.y) != (to.y > point.y) &&
            point.x < from.x + (point.y - from.y) / (to.y - from.y) * (to.x - from.x)) {
            inside = !inside;
        }
    }
    return (inside ? -nearest : nearest) - layer.CornerRadius;
}

} // namespace

float SignedDistance(const Layer& layer, Vector2 point)
{
    const Vector2 size(layer.Box.width, layer.Box.height);
    switch (layer.Shape) {
    case Outline::Ellipse:
        return ToEllipse(point, size / 2);
    case Outline::Polygon:
        return ToPolygon(layer, point, size);
    case Outline::Line:
        return ToLine(layer, point, size);
    case Outline::Rectangle:
    case Outline::Glyph:
        break;
    }
    return ToRectangle(point, size / 2, layer.CornerRadius);
}

} // namespace painter
