/*
 * Holds two inclusive cell rectangles: one is filled in place through Set, the other is compared
 * and tested by value. Neither checks that a minimum lies below its maximum.
 */
#pragma once

#include "base/math/RectInt.h"
#include "base/text/Format.h"
#include "map/Fwd.h"

#include <climits>
#include <cstdint>
#include <string>

namespace QEL::Map {

/// A block of grid cells with inclusive bounds.
class RectI
{
public:
    void Set(int32_t minX, int32_t minY, int32_t maxX, int32_t maxY)
    {
        xMin = minX;
        yMin = minY;
        xMax = maxX;
        yMax = maxY;
    }

    std::string ToString() const { return Format("{0}, {1}, {2}, {3}", xMin, yMin, xMax, yMax); }

    // With inclusive bounds the four zeros describe the single cell (0, 0), not an empty block.
    int32_t xMin = 0;
    int32_t yMin = 0;
    int32_t xMax = 0;
    int32_t yMax = 0;
};

/// A block of grid cells with inclusive bounds, as a value.
struct Rect2D
{
    /// Contains nothing.
    static const Rect2D empty;

    constexpr Rect2D() = default;
    constexpr Rect2D(int32_t minX, int32_t minY, int32_t maxX, int32_t maxY)
        : minX(minX), minY(minY), maxX(maxX), maxY(maxY)
    {}

    constexpr bool Contains(int32_t x, int32_t y) const { return minX <= x && x <= maxX && minY <= y && y <= maxY; }
    constexpr bool operator==(const Rect2D&) const = default;
    std::string ToString() const { return Format("{0}, {1}, {2}, {3}", minX, minY, maxX, maxY); }

    int32_t minX = 0;
    int32_t minY = 0;
    int32_t maxX = 0;
    int32_t maxY = 0;
};

// Minima above maxima make Contains fail for any cell. The definition stands outside the struct
// because Rect2D is still incomplete inside its own body.
inline constexpr Rect2D Rect2D::empty{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};

} // namespace QEL::Map
