#pragma once

#include "base/math/Vector2.h"

namespace base {

/// An upright rectangle, given by its lowest corner and its size.
struct Rect
{
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float width, float height) : x(x), y(y), width(width), height(height) {}
    constexpr Rect(Vector2 position, Vector2 size) : Rect(position.x, position.y, size.x, size.y) {}

    static constexpr Rect MinMaxRect(float xMin, float yMin, float xMax, float yMax)
    {
        return {xMin, yMin, xMax - xMin, yMax - yMin};
    }

    constexpr float XMin() const { return x; }
    constexpr float YMin() const { return y; }
    constexpr float XMax() const { return x + width; }
    constexpr float YMax() const { return y + height; }
    constexpr Vector2 Min() const { return {x, y}; }
    constexpr Vector2 Max() const { return {XMax(), YMax()}; }
    constexpr Vector2 Position() const { return {x, y}; }
    constexpr Vector2 Size() const { return {width, height}; }
    constexpr Vector2 Center() const { return Min() + Size() / 2; }

    /// The lower edges belong to the rectangle, the upper ones do not.
    constexpr bool Contains(Vector2 p) const { return p.x >= x && p.x < XMax() && p.y >= y && p.y < YMax(); }

    /// Rectangles that only touch do not overlap.
    constexpr bool Overlaps(const Rect& other) const
    {
        return other.XMax() > x && other.x < XMax() && other.YMax() > y && other.y < YMax();
    }

    /// Has no area when the two do not overlap.
    constexpr Rect Intersection(const Rect& other) const
    {
        const Vector2 min = Vector2::Max(Min(), other.Min());
        return {min, Vector2::Max(Vector2::Min(Max(), other.Max()) - min, Vector2::Zero)};
    }

    constexpr bool operator==(const Rect&) const = default;
};

} // namespace base
