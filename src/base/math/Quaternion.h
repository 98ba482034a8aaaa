#pragma once

#include "base/math/Vector3.h"

namespace base {

/// A rotation. Angles are in degrees; a positive yaw turns +z towards +x.
struct Quaternion
{
    float x = 0;
    float y = 0;
    float z = 0;
    float w = 1;

    static const Quaternion Identity;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x, float y, float z, float w) : x(x), y(y), z(z), w(w) {}

    /// Turns about z, then x, then y.
    static Quaternion Euler(Vector3 degrees);
    static Quaternion Euler(float x, float y, float z) { return Euler(Vector3(x, y, z)); }
    static Quaternion AngleAxis(float degrees, Vector3 axis);
    static Quaternion FromToRotation(Vector3 from, Vector3 to);

    /// Points +z along `forward`, with +y as near to `up` as it can be. No direction gives the identity.
    static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::Up);

    /// Each angle in [0, 360), snapped so that round values are read back as they were written.
    Vector3 EulerAngles() const;
    constexpr Quaternion Inverse() const { return {-x, -y, -z, w}; }
    Quaternion Normalized() const;
    std::string ToString() const;

    /// Applies `b` first.
    friend constexpr Quaternion operator*(Quaternion a, Quaternion b)
    {
        return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
                a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
    }

    friend constexpr Vector3 operator*(Quaternion q, Vector3 v)
    {
        const Vector3 axis(q.x, q.y, q.z);
        const Vector3 twiceCross = Vector3::Cross(axis, v) * 2.0f;
        return v + twiceCross * q.w + Vector3::Cross(axis, twiceCross);
    }

    constexpr Quaternion& operator*=(Quaternion q) { return *this = *this * q; }

    /// True when both stand for nearly the same rotation.
    friend bool operator==(Quaternion a, Quaternion b) { return std::abs(Dot(a, b)) > 1.0f - 1e-6f; }

    static constexpr float Dot(Quaternion a, Quaternion b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    static float Angle(Quaternion a, Quaternion b);
    static Quaternion Lerp(Quaternion a, Quaternion b, float t);
    static Quaternion Slerp(Quaternion a, Quaternion b, float t) { return SlerpUnclamped(a, b, Clamp01(t)); }
    static Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t);
    static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegrees);
};

inline constexpr Quaternion Quaternion::Identity{};

} // namespace base
