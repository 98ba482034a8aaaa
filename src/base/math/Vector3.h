/*
 * Gives space its float vector and the constants that fix the axes: Right is +x, Up is +y and
 * Forward is +z. The short arithmetic is inline and constexpr, while angles, projections and
 * motion are defined outside the header. Conversions to and from Vector2 come in two kinds, one
 * for the XY plane and one for the XZ ground, and mixing them up swaps height with depth.
 */
#pragma once

#include "base/math/Vector2.h"

#include <algorithm>
#include <string>

namespace base {

/// A point or direction in space: left-handed, y up, ground XZ.
struct Vector3
{
    float x = 0;
    float y = 0;
    float z = 0;

    static const Vector3 Zero;
    static const Vector3 One;
    static const Vector3 Up;
    static const Vector3 Down;
    static const Vector3 Left;
    static const Vector3 Right;
    static const Vector3 Forward;
    static const Vector3 Back;

    constexpr Vector3() = default;
    constexpr Vector3(float x, float y, float z) : x(x), y(y), z(z) {}
    // Explicit, so a Vector2 does not turn into a Vector3 unasked. Its y stays y here, whereas
    // FromXZ puts it into z.
    constexpr explicit Vector3(Vector2 v, float z = 0) : x(v.x), y(v.y), z(z) {}

    /// A ground position from its (x, z) pair.
    static constexpr Vector3 FromXZ(Vector2 v, float y = 0) { return {v.x, y, v.y}; }
    constexpr Vector2 XY() const { return {x, y}; }
    // Undoes FromXZ but loses the height: z lands in the result's y.
    constexpr Vector2 XZ() const { return {x, z}; }
    // Returns a changed copy; the vector itself stays as it is, so a dropped result changes
    // nothing.
    constexpr Vector3 WithX(float value) const { return {value, y, z}; }
    constexpr Vector3 WithY(float value) const { return {x, value, z}; }
    constexpr Vector3 WithZ(float value) const { return {x, y, value}; }

    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    friend constexpr Vector3 operator+(Vector3 a, Vector3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend constexpr Vector3 operator-(Vector3 a, Vector3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend constexpr Vector3 operator*(Vector3 v, float s) { return {v.x * s, v.y * s, v.z * s}; }
    friend constexpr Vector3 operator*(float s, Vector3 v) { return v * s; }
    friend constexpr Vector3 operator/(Vector3 v, float s) { return {v.x / s, v.y / s, v.z / s}; }
    constexpr Vector3& operator+=(Vector3 v) { return *this = *this + v; }
    constexpr Vector3& operator-=(Vector3 v) { return *this = *this - v; }
    constexpr Vector3& operator*=(float s) { return *this = *this * s; }
    constexpr Vector3& operator/=(float s) { return *this = *this / s; }

    /// True below a squared distance of 1e-10, so not transitive: no key for a map.
    friend constexpr bool operator==(Vector3 a, Vector3 b) { return (a - b).SqrMagnitude() < 1e-10f; }

    // Axis 0 is x and 1 is y; any other value, negative ones included, reaches z.
    constexpr float& operator[](int axis) { return axis == 0 ? x : axis == 1 ? y : z; }
    constexpr float operator[](int axis) const { return axis == 0 ? x : axis == 1 ? y : z; }

    // Needs no root, so lengths are cheaper to compare as squares, provided the limit is squared
    // too.
    constexpr float SqrMagnitude() const { return Dot(*this, *this); }
    float Magnitude() const { return std::sqrt(SqrMagnitude()); }

    /// Zero for a length of 1e-5 or less.
    Vector3 Normalized() const
    {
        const float length = Magnitude();
        // Callers must expect the zero vector here, not a unit one, when the input is too short to
        // have a usable direction.
        return length > 1e-5f ? *this / length : Vector3();
    }

    std::string ToString() const;

    static float Distance(Vector3 a, Vector3 b) { return (a - b).Magnitude(); }
    static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    // With Max, gives the two corners of the axis-aligned box around both points.
    static constexpr Vector3 Min(Vector3 a, Vector3 b)
    {
        return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)};
    }
    static constexpr Vector3 Max(Vector3 a, Vector3 b)
    {
        return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)};
    }
    static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // At t = 0 this gives a exactly; at t = 1 rounding may leave it slightly off b.
    static constexpr Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
    static constexpr Vector3 Lerp(Vector3 a, Vector3 b, float t) { return LerpUnclamped(a, b, Clamp01(t)); }
    // Order matters: Right with Up gives Forward, Up with Right gives Back. Parallel inputs give
    // zero, so the result has no direction to normalise.
    static constexpr Vector3 Cross(Vector3 a, Vector3 b)
    {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    // The normal must have length 1, or the result is scaled wrongly. With Up as normal, (1, -1,
    // 0) has a dot product of -1 and becomes (1, 1, 0).
    static constexpr Vector3 Reflect(Vector3 v, Vector3 normal) { return v - normal * (2 * Dot(v, normal)); }

    /// In degrees; 0 when either vector has no length.
    static float Angle(Vector3 from, Vector3 to);
    // In degrees, positive when the cross product of from and to points to the same side as axis,
    // and also when it is at right angles to it.
    static float SignedAngle(Vector3 from, Vector3 to, Vector3 axis);
    static Vector3 Project(Vector3 v, Vector3 onNormal);
    // The normal may have any length; a zero one leaves v unchanged, since Project then gives
    // Zero.
    static Vector3 ProjectOnPlane(Vector3 v, Vector3 planeNormal);
    static Vector3 ClampMagnitude(Vector3 v, float maxLength);
    // Returns the target itself once it is within maxDistance, so repeated steps arrive exactly
    // instead of circling it.
    static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistance);

    /// Both turn the direction along the shortest arc and change the length apart from it.
    static Vector3 Slerp(Vector3 a, Vector3 b, float t);
    // The turn limit is in radians, unlike the degrees that Angle returns.
    static Vector3 RotateTowards(Vector3 current, Vector3 target, float maxRadians, float maxLengthDelta);

    /// One step of a critically damped spring that never overshoots. The caller keeps `velocity` between steps.
    static Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime, float maxSpeed,
                              float deltaTime);
};

inline constexpr Vector3 Vector3::Zero{0, 0, 0};
inline constexpr Vector3 Vector3::One{1, 1, 1};
inline constexpr Vector3 Vector3::Up{0, 1, 0};
inline constexpr Vector3 Vector3::Down{0, -1, 0};
inline constexpr Vector3 Vector3::Left{-1, 0, 0};
inline constexpr Vector3 Vector3::Right{1, 0, 0};
inline constexpr Vector3 Vector3::Forward{0, 0, 1};
inline constexpr Vector3 Vector3::Back{0, 0, -1};

} // namespace base
