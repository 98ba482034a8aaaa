/*
 * Gives a spatial grid its integer vector, compared exactly and therefore usable as a key in
 * ordered and hashed containers alike. Components are added and scaled in 32 bits, so results must
 * stay in that range; lengths go through a 64-bit sum and end as a float. World positions come in
 * through the rounding helpers and go out through ToVector3.
 */
#pragma once

#include "base/math/Vector3.h"

#include <algorithm>
#include <compare>
#include <functional>
#include <string>

namespace base {

/// A cell or an offset on a spatial grid.
struct Vector3Int
{
    int32_t x = 0;
    int32_t y = 0;
    int32_t z = 0;

    static const Vector3Int Zero;
    static const Vector3Int One;
    static const Vector3Int Up;
    static const Vector3Int Down;
    static const Vector3Int Left;
    static const Vector3Int Right;
    static const Vector3Int Forward;
    static const Vector3Int Back;

    constexpr Vector3Int() = default;
    constexpr Vector3Int(int32_t x, int32_t y, int32_t z) : x(x), y(y), z(z) {}

    constexpr Vector3 ToVector3() const
    {
        // The casts are required: braces reject the narrowing from int32_t to float.
        return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
    }

    constexpr Vector3Int operator-() const { return {-x, -y, -z}; }
    friend constexpr Vector3Int operator+(Vector3Int a, Vector3Int b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend constexpr Vector3Int operator-(Vector3Int a, Vector3Int b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend constexpr Vector3Int operator*(Vector3Int v, int32_t s) { return {v.x * s, v.y * s, v.z * s}; }
    friend constexpr Vector3Int operator*(int32_t s, Vector3Int v) { return v * s; }
    // Truncates each component towards zero, so -1 / 2 and 1 / 2 both give 0; s must not be 0.
    friend constexpr Vector3Int operator/(Vector3Int v, int32_t s) { return {v.x / s, v.y / s, v.z / s}; }
    constexpr Vector3Int& operator+=(Vector3Int v) { return *this = *this + v; }
    constexpr Vector3Int& operator-=(Vector3Int v) { return *this = *this - v; }
    constexpr Vector3Int& operator*=(int32_t s) { return *this = *this * s; }
    constexpr Vector3Int& operator/=(int32_t s) { return *this = *this / s; }
    // Compares x, then y, then z, so the order of the fields decides the sort order.
    friend constexpr auto operator<=>(Vector3Int, Vector3Int) = default;

    // Widening one factor makes the whole product 64-bit; in 32 bits a component of 46341 would
    // already overflow when squared.
    constexpr int64_t SqrMagnitude() const { return int64_t{x} * x + int64_t{y} * y + int64_t{z} * z; }
    float Magnitude() const { return std::sqrt(static_cast<float>(SqrMagnitude())); }
    std::string ToString() const;

    // The difference is formed in 32 bits before the length widens, so it must fit there.
    static float Distance(Vector3Int a, Vector3Int b) { return (a - b).Magnitude(); }
    static constexpr Vector3Int Scale(Vector3Int a, Vector3Int b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    // With Max, gives the inclusive corners of the block of cells around both.
    static constexpr Vector3Int Min(Vector3Int a, Vector3Int b)
    {
        return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)};
    }
    static constexpr Vector3Int Max(Vector3Int a, Vector3Int b)
    {
        return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)};
    }
    static Vector3Int RoundToInt(Vector3 v)
    {
        // Halves go to the even neighbour: 0.5 gives 0, 1.5 gives 2 and 2.5 gives 2.
        return {base::RoundToInt(v.x), base::RoundToInt(v.y), base::RoundToInt(v.z)};
    }
    static Vector3Int FloorToInt(Vector3 v)
    {
        // Rounds down on both sides of zero: (-0.5, 0.5, 1.9) gives (-1, 0, 1), where a cast would
        // put -0.5 into cell 0.
        return {base::FloorToInt(v.x), base::FloorToInt(v.y), base::FloorToInt(v.z)};
    }
    static Vector3Int CeilToInt(Vector3 v)
    {
        // Rounds up: (-0.5, 0.5, 1.1) gives (0, 1, 2).
        return {base::CeilToInt(v.x), base::CeilToInt(v.y), base::CeilToInt(v.z)};
    }
};

inline constexpr Vector3Int Vector3Int::Zero{0, 0, 0};
inline constexpr Vector3Int Vector3Int::One{1, 1, 1};
inline constexpr Vector3Int Vector3Int::Up{0, 1, 0};
inline constexpr Vector3Int Vector3Int::Down{0, -1, 0};
inline constexpr Vector3Int Vector3Int::Left{-1, 0, 0};
inline constexpr Vector3Int Vector3Int::Right{1, 0, 0};
inline constexpr Vector3Int Vector3Int::Forward{0, 0, 1};
inline constexpr Vector3Int Vector3Int::Back{0, 0, -1};

} // namespace base

template <>
struct std::hash<base::Vector3Int>
{
    size_t operator()(base::Vector3Int v) const
    {
        // Each axis has its own multiplier, so swapping components usually changes the hash. Equal
        // cells hash alike because == is exact, as a hashed container requires.
        return (static_cast<size_t>(v.x) * 73856093U) ^ (static_cast<size_t>(v.y) * 19349663U) ^
               (static_cast<size_t>(v.z) * 83492791U);
    }
};
