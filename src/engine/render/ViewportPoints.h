#pragma once

#include "base/math/Matrix4x4.h"
#include "base/math/Vector3.h"
#include "base/math/Vector4.h"

/// The steps that take a viewport point back into a camera's space, shared by the camera and by whatever projects many
/// points through one camera's matrices at once, so that both put a point in the same place to the bit.
namespace engine::viewport {

/// The point in camera space that projects onto a viewport point at a distance. Solving the two equations directly
/// keeps the precision that inverting the whole projection would lose far from the near plane.
inline Vector3 Unproject(const Matrix4x4& projection, const Vector3& viewport)
{
    const Vector4 a = projection.GetRow(0) - projection.GetRow(3) * (viewport.x * 2 - 1);
    const Vector4 b = projection.GetRow(1) - projection.GetRow(3) * (viewport.y * 2 - 1);
    const float z = -viewport.z;
    const float restA = -(a.z * z + a.w);
    const float restB = -(b.z * z + b.w);
    const float determinant = a.x * b.y - a.y * b.x;
    return {(restA * b.y - a.y * restB) / determinant, (a.x * restB - restA * b.x) / determinant, z};
}

/// Between the camera's space, which looks down its negative z, and the node's, which looks down its positive z.
inline Vector3 FlipZ(const Vector3& point)
{
    return point.WithZ(-point.z);
}

} // namespace engine::viewport
