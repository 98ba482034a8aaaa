/*
 * Gives a flat grid its integer vector, with exact comparison, ordering and hashing, so that it
 * can be a key where the tolerant Vector2 cannot. Arithmetic stays in 32 bits per component, and
 * the squared length widens to 64. ToVector2 leads to floats; the rounding helpers lead back.
 */
#pragma once

#include "base/math/Vector2.h"

#include <algorithm>
#include <compare>
#include <functional>
#include <string>

namespace base {

/// A cell or an offset on a flat grid.
struct Vector2Int
{
    int32_t x = 0;
    int32_t y = 0;

    static const Vector2Int Zero;
    static const Vector2Int One;
    static const Vector2Int Up;
    static const Vector2Int Down;
    static const Vector2Int Left;
    static const Vector2Int Right;

    constexpr Vector2Int() = default;
    constexpr Vector2Int(int32_t x, int32_t y) : x(x), y(y) {}

    // A float holds whole numbers exactly up to 16777216; a larger component may be rounded.
    constexpr Vector2 ToVector2() const { return {static_cast<float>(x), static_cast<float>(y)}; }

    constexpr Vector2Int operator-() const { return {-x, -y}; }
    friend constexpr Vector2Int operator+(Vector2Int a, Vector2Int b) { return {a.x + b.x, a.y + b.y}; }
    friend constexpr Vector2Int operator-(Vector2Int a, Vector2Int b) { return {a.x - b.x, a.y - b.y}; }
    friend constexpr Vector2Int operator*(Vector2Int v, int32_t s) { return {v.x * s, v.y * s}; }
    friend constexpr Vector2Int operator*(int32_t s, Vector2Int v) { return v * s; }
    // Integer division drops the fraction towards zero: (-3, 3) / 2 gives (-1, 1), not the (-2, 1)
    // of a floor.
    friend constexpr Vector2Int operator/(Vector2Int v, int32_t s) { return {v.x / s, v.y / s}; }
    constexpr Vector2Int& operator+=(Vector2Int v) { return *this = *this + v; }
    constexpr Vector2Int& operator-=(Vector2Int v) { return *this = *this - v; }
    constexpr Vector2Int& operator*=(int32_t s) { return *this = *this * s; }
    constexpr Vector2Int& operator/=(int32_t s) { return *this = *this / s; }
    // Orders by x, then by y, and brings an exact == along.
    friend constexpr auto operator<=>(Vector2Int, Vector2Int) = default;

    // Widening comes before the product: 50000 * 50000 is 2500000000, past the 32-bit limit.
    constexpr int64_t SqrMagnitude() const { return int64_t{x} * x + int64_t{y} * y; }
    float Magnitude() const { return std::sqrt(static_cast<float>(SqrMagnitude())); }
    std::string ToString() const;

    static float Distance(Vector2Int a, Vector2Int b) { return (a - b).Magnitude(); }
    static constexpr Vector2Int Scale(Vector2Int a, Vector2Int b) { return {a.x * b.x, a.y * b.y}; }
    static constexpr Vector2Int Min(Vector2Int a, Vector2Int b) { return {std::min(a.x, b.x), std::min(a.y, b.y)}; }
    static constexpr Vector2Int Max(Vector2Int a, Vector2Int b) { return {std::max(a.x, b.x), std::max(a.y, b.y)}; }
    // The base:: prefix is needed because the member of the same name hides the free function.
    static Vector2Int RoundToInt(Vector2 v) { return {base::RoundToInt(v.x), base::RoundToInt(v.y)}; }
    static Vector2Int FloorToInt(Vector2 v) { return {base::FloorToInt(v.x), base::FloorToInt(v.y)}; }
    static Vector2Int CeilToInt(Vector2 v) { return {base::CeilToInt(v.x), base::CeilToInt(v.y)}; }
};

inline constexpr Vector2Int Vector2Int::Zero{0, 0};
inline constexpr Vector2Int Vector2Int::One{1, 1};
inline constexpr Vector2Int Vector2Int::Up{0, 1};
inline constexpr Vector2Int Vector2Int::Down{0, -1};
inline constexpr Vector2Int Vector2Int::Left{-1, 0};
inline constexpr Vector2Int Vector2Int::Right{1, 0};

} // namespace base

template <>
struct std::hash<base::Vector2Int>
{
    size_t operator()(base::Vector2Int v) const
    {
        // Two multipliers keep the axes apart: with one for both, each cell whose x equals its y
        // would hash to 0. The unsigned products wrap for large or negative components.
        return (static_cast<size_t>(v.x) * 73856093U) ^ (static_cast<size_t>(v.y) * 19349663U);
    }
};
