#pragma once

#include "base/math/Vector2Int.h"

namespace base {

/// A block of grid cells, given by its lowest cell and its size.
struct RectInt
{
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;

    constexpr RectInt() = default;
    constexpr RectInt(int32_t x, int32_t y, int32_t width, int32_t height) : x(x), y(y), width(width), height(height) {}
    constexpr RectInt(Vector2Int position, Vector2Int size) : RectInt(position.x, position.y, size.x, size.y) {}

    constexpr int32_t XMin() const { return x; }
    constexpr int32_t YMin() const { return y; }
    /// One past the last cell.
    constexpr int32_t XMax() const { return x + width; }
    constexpr int32_t YMax() const { return y + height; }
    constexpr Vector2Int Min() const { return {x, y}; }
    constexpr Vector2Int Max() const { return {XMax(), YMax()}; }
    constexpr Vector2Int Size() const { return {width, height}; }
    constexpr Vector2 Center() const { return Min().ToVector2() + Size().ToVector2() / 2; }

    constexpr bool Contains(Vector2Int p) const { return p.x >= x && p.x < XMax() && p.y >= y && p.y < YMax(); }

    /// Whether the two share a cell.
    constexpr bool Overlaps(const RectInt& other) const
    {
        return other.XMax() > x && other.x < XMax() && other.YMax() > y && other.y < YMax();
    }

    constexpr bool operator==(const RectInt&) const = default;
};

} // namespace base
