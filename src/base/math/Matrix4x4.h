#pragma once

#include "base/math/Quaternion.h"
#include "base/math/Vector4.h"

#include <array>

namespace base {

/// A transform that acts on column vectors. Stored column by column, as shaders take it; the identity by default.
struct Matrix4x4
{
    std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static const Matrix4x4 Identity;
    static const Matrix4x4 Zero;

    /// Scales, then rotates, then moves.
    static Matrix4x4 TRS(Vector3 position, Quaternion rotation, Vector3 scale);
    static Matrix4x4 Translate(Vector3 offset) { return TRS(offset, {}, Vector3::One); }
    static Matrix4x4 Rotate(Quaternion rotation) { return TRS({}, rotation, Vector3::One); }
    static Matrix4x4 Scale(Vector3 scale) { return TRS({}, {}, scale); }

    /// Projections in OpenGL's convention: the view looks down -z and depth runs from -1 to 1.
    static Matrix4x4 Perspective(float verticalDegrees, float aspect, float zNear, float zFar);
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);

    constexpr float& operator()(int row, int column) { return m[column * 4 + row]; }
    constexpr float operator()(int row, int column) const { return m[column * 4 + row]; }
    const float* Data() const { return m.data(); }

    Vector4 GetColumn(int column) const;
    Vector4 GetRow(int row) const;

    Vector3 Position() const { return {m[12], m[13], m[14]}; }
    Quaternion Rotation() const;
    Vector3 LossyScale() const;

    float Determinant() const;
    /// Zero when there is no inverse.
    Matrix4x4 Inverse() const;

    /// Includes the perspective divide.
    Vector3 MultiplyPoint(Vector3 point) const;
    /// The faster form for matrices without a projection.
    Vector3 MultiplyPoint3x4(Vector3 point) const { return MultiplyVector(point) + Position(); }
    Vector3 MultiplyVector(Vector3 v) const
    {
        return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
                m[2] * v.x + m[6] * v.y + m[10] * v.z};
    }

    /// Applies `other` first.
    Matrix4x4 operator*(const Matrix4x4& other) const;
    Vector4 operator*(Vector4 v) const;
    bool operator==(const Matrix4x4&) const = default;
};

inline constexpr Matrix4x4 Matrix4x4::Identity{};
inline constexpr Matrix4x4 Matrix4x4::Zero{{}};

} // namespace base
