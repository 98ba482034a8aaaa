/*
 * Gives the plane its float vector, a small value computed component by component. Dot feeds
 * SqrMagnitude, which feeds Magnitude, and Distance and Normalized build on that. The angle,
 * clamping and motion helpers are defined outside the header, where they can use Vector3, whose
 * own header includes this one.
 */
#pragma once

#include "base/math/Scalar.h"

#include <algorithm>
#include <string>

namespace base {

/// A point or direction in the plane.
struct Vector2
{
    float x = 0;
    float y = 0;

    // Only declared here, since the type is incomplete until its closing brace; the constexpr
    // definitions follow the struct.
    static const Vector2 Zero;
    static const Vector2 One;
    static const Vector2 Up;
    static const Vector2 Down;
    static const Vector2 Left;
    static const Vector2 Right;

    constexpr Vector2() = default;
    constexpr Vector2(float x, float y) : x(x), y(y) {}

    constexpr Vector2 operator-() const { return {-x, -y}; }
    friend constexpr Vector2 operator+(Vector2 a, Vector2 b) { return {a.x + b.x, a.y + b.y}; }
    friend constexpr Vector2 operator-(Vector2 a, Vector2 b) { return {a.x - b.x, a.y - b.y}; }
    friend constexpr Vector2 operator*(Vector2 v, float s) { return {v.x * s, v.y * s}; }
    friend constexpr Vector2 operator*(float s, Vector2 v) { return v * s; }
    // Does not test s: a zero divisor gives infinities or NaN, so Normalized checks the length
    // before it divides.
    friend constexpr Vector2 operator/(Vector2 v, float s) { return {v.x / s, v.y / s}; }
    // The compound forms go through the binary operators, so a change to those reaches both.
    constexpr Vector2& operator+=(Vector2 v) { return *this = *this + v; }
    constexpr Vector2& operator-=(Vector2 v) { return *this = *this - v; }
    constexpr Vector2& operator*=(float s) { return *this = *this * s; }
    constexpr Vector2& operator/=(float s) { return *this = *this / s; }

    /// True below a squared distance of 1e-10, so not transitive: no key for a map.
    friend constexpr bool operator==(Vector2 a, Vector2 b) { return (a - b).SqrMagnitude() < 1e-10f; }

    // Any axis but 0 reaches y; no index is rejected.
    constexpr float& operator[](int axis) { return axis == 0 ? x : y; }
    constexpr float operator[](int axis) const { return axis == 0 ? x : y; }

    constexpr float SqrMagnitude() const { return Dot(*this, *this); }
    float Magnitude() const { return std::sqrt(SqrMagnitude()); }

    /// Zero for a length of 1e-5 or less.
    Vector2 Normalized() const
    {
        const float length = Magnitude();
        return length > 1e-5f ? *this / length : Vector2();
    }

    std::string ToString() const;

    static float Distance(Vector2 a, Vector2 b) { return (a - b).Magnitude(); }
    static constexpr Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
    // Taken per axis, so the result can be neither input: (1, 5) and (3, 2) give (1, 2).
    static constexpr Vector2 Min(Vector2 a, Vector2 b) { return {std::min(a.x, b.x), std::min(a.y, b.y)}; }
    static constexpr Vector2 Max(Vector2 a, Vector2 b) { return {std::max(a.x, b.x), std::max(a.y, b.y)}; }
    static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    // A t outside [0, 1] runs past the ends: from (0, 0) to (10, 0), 1.5 gives (15, 0), where Lerp
    // stops at (10, 0).
    static constexpr Vector2 LerpUnclamped(Vector2 a, Vector2 b, float t) { return a + (b - a) * t; }
    static constexpr Vector2 Lerp(Vector2 a, Vector2 b, float t) { return LerpUnclamped(a, b, Clamp01(t)); }
    // A quarter turn anticlockwise that keeps the length: (1, 0) gives (0, 1).
    static constexpr Vector2 Perpendicular(Vector2 v) { return {-v.y, v.x}; }

    /// In degrees; the signed form is positive anticlockwise.
    static float Angle(Vector2 from, Vector2 to);
    static float SignedAngle(Vector2 from, Vector2 to);
    static Vector2 ClampMagnitude(Vector2 v, float maxLength);
    static Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDistance);
    static Vector2 SmoothDamp(Vector2 current, Vector2 target, Vector2& velocity, float smoothTime, float maxSpeed,
                              float deltaTime);
};

inline constexpr Vector2 Vector2::Zero{0, 0};
inline constexpr Vector2 Vector2::One{1, 1};
inline constexpr Vector2 Vector2::Up{0, 1};
inline constexpr Vector2 Vector2::Down{0, -1};
inline constexpr Vector2 Vector2::Left{-1, 0};
inline constexpr Vector2 Vector2::Right{1, 0};

} // namespace base
