/*
 * Gives four floats the same arithmetic as the smaller vectors, with w treated like the other
 * components throughout. Dot, and with it the length, distance and equality, therefore counts w,
 * which matters when w is a homogeneous coordinate and not a measure. Nothing here divides by w;
 * code that needs a perspective divide must do it itself.
 */
#pragma once

#include "base/math/Vector3.h"

#include <algorithm>
#include <string>

namespace base {

/// Four floats: a homogeneous point, a shader value or a set of borders.
struct Vector4
{
    float x = 0;
    float y = 0;
    float z = 0;
    float w = 0;

    static const Vector4 Zero;
    static const Vector4 One;

    constexpr Vector4() = default;
    constexpr Vector4(float x, float y, float z, float w) : x(x), y(y), z(z), w(w) {}
    // w is 0 unless given, which a 4x4 transform treats as a direction that translation does not
    // move; pass 1 for a point.
    constexpr explicit Vector4(Vector3 v, float w = 0) : x(v.x), y(v.y), z(v.z), w(w) {}

    constexpr Vector2 XY() const { return {x, y}; }
    // Drops w without dividing by it: (2, 4, 6, 2) gives (2, 4, 6).
    constexpr Vector3 XYZ() const { return {x, y, z}; }

    constexpr Vector4 operator-() const { return {-x, -y, -z, -w}; }
    friend constexpr Vector4 operator+(Vector4 a, Vector4 b) { return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; }
    friend constexpr Vector4 operator-(Vector4 a, Vector4 b) { return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w}; }
    friend constexpr Vector4 operator*(Vector4 v, float s) { return {v.x * s, v.y * s, v.z * s, v.w * s}; }
    friend constexpr Vector4 operator*(float s, Vector4 v) { return v * s; }
    // A zero divisor is not caught and gives infinities or NaN.
    friend constexpr Vector4 operator/(Vector4 v, float s) { return {v.x / s, v.y / s, v.z / s, v.w / s}; }
    constexpr Vector4& operator+=(Vector4 v) { return *this = *this + v; }
    constexpr Vector4& operator-=(Vector4 v) { return *this = *this - v; }
    constexpr Vector4& operator*=(float s) { return *this = *this * s; }
    constexpr Vector4& operator/=(float s) { return *this = *this / s; }

    /// True below a squared distance of 1e-10, so not transitive: no key for a map.
    friend constexpr bool operator==(Vector4 a, Vector4 b) { return (a - b).SqrMagnitude() < 1e-10f; }

    // Axes 0 to 2 are x, y and z; any other value reaches w.
    constexpr float& operator[](int axis) { return axis == 0 ? x : axis == 1 ? y : axis == 2 ? z : w; }
    constexpr float operator[](int axis) const { return axis == 0 ? x : axis == 1 ? y : axis == 2 ? z : w; }

    constexpr float SqrMagnitude() const { return Dot(*this, *this); }
    float Magnitude() const { return std::sqrt(SqrMagnitude()); }

    /// Zero for a length of 1e-5 or less.
    Vector4 Normalized() const
    {
        const float length = Magnitude();
        // w takes part: (1, 1, 1, 1) has length 2 and becomes 0.5 in each component.
        return length > 1e-5f ? *this / length : Vector4();
    }

    std::string ToString() const;

    // Points that differ only in w are still apart: w of 0 and 1 gives 1.
    static float Distance(Vector4 a, Vector4 b) { return (a - b).Magnitude(); }
    static constexpr Vector4 Scale(Vector4 a, Vector4 b) { return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w}; }
    // Picks each component on its own, so the result may mix both inputs.
    static constexpr Vector4 Min(Vector4 a, Vector4 b)
    {
        return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z), std::min(a.w, b.w)};
    }
    static constexpr Vector4 Max(Vector4 a, Vector4 b)
    {
        return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z), std::max(a.w, b.w)};
    }
    static constexpr float Dot(Vector4 a, Vector4 b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    // Leaves t unchecked, so it can run past either end; Lerp clamps it first.
    static constexpr Vector4 LerpUnclamped(Vector4 a, Vector4 b, float t) { return a + (b - a) * t; }
    static constexpr Vector4 Lerp(Vector4 a, Vector4 b, float t) { return LerpUnclamped(a, b, Clamp01(t)); }
};

// Defined here because a constexpr object needs the complete type; inline lets each file that
// includes the header share one object.
inline constexpr Vector4 Vector4::Zero{0, 0, 0, 0};
inline constexpr Vector4 Vector4::One{1, 1, 1, 1};

} // namespace base
