/*
 * Builds transforms and projections, takes them apart again and applies them to points.
 * Projections, products, determinants and inverses go through GLM, which shares the
 * column-by-column layout, so the conversion is a plain copy of the bits. The rest reads the
 * sixteen floats directly.
 */
#include "base/math/Matrix4x4.h"

#include <glm/gtc/matrix_transform.hpp>

#include <bit>

namespace base {
namespace {

glm::mat4 ToGlm(const Matrix4x4& matrix)
{
    return std::bit_cast<glm::mat4>(matrix.m);
}

Matrix4x4 FromGlm(const glm::mat4& matrix)
{
    return {std::bit_cast<std::array<float, 16>>(matrix)};
}

} // namespace

Matrix4x4 Matrix4x4::TRS(Vector3 position, Quaternion rotation, Vector3 scale)
{
    // The first three columns are where the unit axes end up, each stretched by its own scale.
    const Vector3 x = rotation * Vector3::Right * scale.x;
    const Vector3 y = rotation * Vector3::Up * scale.y;
    const Vector3 z = rotation * Vector3::Forward * scale.z;
    return {{x.x, x.y, x.z, 0, y.x, y.y, y.z, 0, z.x, z.y, z.z, 0, position.x, position.y, position.z, 1}};
}

Matrix4x4 Matrix4x4::Perspective(float verticalDegrees, float aspect, float zNear, float zFar)
{
    return FromGlm(glm::perspectiveRH_NO(verticalDegrees * kDegToRad, aspect, zNear, zFar));
}

Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear, float zFar)
{
    return FromGlm(glm::orthoRH_NO(left, right, bottom, top, zNear, zFar));
}

Vector4 Matrix4x4::GetColumn(int column) const
{
    return {(*this)(0, column), (*this)(1, column), (*this)(2, column), (*this)(3, column)};
}

Vector4 Matrix4x4::GetRow(int row) const
{
    return {(*this)(row, 0), (*this)(row, 1), (*this)(row, 2), (*this)(row, 3)};
}

Quaternion Matrix4x4::Rotation() const
{
    // LookRotation normalizes its input, so scale drops out. The x column is not read, which is
    // why LossyScale puts any mirroring on x.
    return Quaternion::LookRotation(GetColumn(2).XYZ(), GetColumn(1).XYZ());
}

Vector3 Matrix4x4::LossyScale() const
{
    // A negative determinant means a mirrored transform, but not along which axis. A scale of (1,
    // -1, 1) reads back as (-1, 1, 1), and Rotation makes up for it with a half turn about z.
    return {GetColumn(0).XYZ().Magnitude() * Sign(Determinant()), GetColumn(1).XYZ().Magnitude(),
            GetColumn(2).XYZ().Magnitude()};
}

float Matrix4x4::Determinant() const
{
    return glm::determinant(ToGlm(*this));
}

Matrix4x4 Matrix4x4::Inverse() const
{
    // In doubles, because a projection with a distant far plane loses most of its digits otherwise.
    const glm::dmat4 matrix(ToGlm(*this));
    return glm::determinant(matrix) == 0.0 ? Zero : FromGlm(glm::mat4(glm::inverse(matrix)));
}

Vector3 Matrix4x4::MultiplyPoint(Vector3 point) const
{
    // The bottom row times the point. For an affine matrix w is 1; where w is 0 the divide has no
    // result, and the point becomes zero.
    const float w = m[3] * point.x + m[7] * point.y + m[11] * point.z + m[15];
    return w == 0.0f ? Vector3::Zero : MultiplyPoint3x4(point) / w;
}

Matrix4x4 Matrix4x4::operator*(const Matrix4x4& other) const
{
    return FromGlm(ToGlm(*this) * ToGlm(other));
}

Vector4 Matrix4x4::operator*(Vector4 v) const
{
    return GetColumn(0) * v.x + GetColumn(1) * v.y + GetColumn(2) * v.z + GetColumn(3) * v.w;
}

} // namespace base
