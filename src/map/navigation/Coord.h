#pragma once

#include "base/math/Vector2.h"
#include "base/math/Vector3.h"
#include "map/Fwd.h"

#include <cmath>
#include <cstdint>

/// The path finder's fixed-point geometry: one unit is a thousandth of a world unit, so that its orientation tests
/// are exact integer arithmetic and come out alike on every device.
namespace QEL::Map::Geo {

/// A point of the ground in thousandths; the height is dropped.
struct Coord
{
    int32_t X = 0;
    int32_t Z = 0;

    constexpr Coord() = default;
    constexpr Coord(int32_t x, int32_t z) : X(x), Z(z) {}

    constexpr bool IsEqual(Coord c) const { return X == c.X && Z == c.Z; }
    friend constexpr bool operator==(Coord a, Coord b) { return a.IsEqual(b); }
    /// The world point (x, z).
    Vector2 ToVector2() const { return {static_cast<float>(X) / 1000, static_cast<float>(Z) / 1000}; }
};

/// The difference of two points.
struct Vector
{
    int32_t X = 0;
    int32_t Z = 0;

    constexpr Vector() = default;
    constexpr Vector(int32_t x, int32_t z) : X(x), Z(z) {}
    /// end - start, wrapping as 32-bit values do.
    constexpr Vector(Coord start, Coord end)
        : X(static_cast<int32_t>(static_cast<uint32_t>(end.X) - static_cast<uint32_t>(start.X))),
          Z(static_cast<int32_t>(static_cast<uint32_t>(end.Z) - static_cast<uint32_t>(start.Z)))
    {}

    /// Positive when `v` lies counter-clockwise of this vector, with x to the right and z up.
    constexpr int64_t Cross(Vector v) const { return static_cast<int64_t>(X) * v.Z - static_cast<int64_t>(Z) * v.X; }
    double LengthSquared() const
    {
        return static_cast<double>(static_cast<int64_t>(X) * X) + static_cast<double>(static_cast<int64_t>(Z) * Z);
    }
    double Length() const { return std::sqrt(LengthSquared()); }
    /// Each component scaled and truncated toward zero.
    Vector Trunc(double ratio) const;
    Coord ToCoord(Coord start) const;
};

} // namespace QEL::Map::Geo
