/*
 * Derives six inward planes from a world-to-clip matrix and tests boxes against them.
 */
#include "engine/render/Frustum.h"

#include <algorithm>
#include <cmath>

namespace engine {

Frustum::Frustum(const Matrix4x4& worldToClip)
{
    // A point is inside where -w <= x, y, z <= w, so each plane is row 3 plus or minus another
    // row. Side 3 is row 3 minus row 1: the top.
    for (int side = 0; side < 6; ++side) {
        const Vector4 equation = worldToClip.GetRow(3) + worldToClip.GetRow(side / 2) * (side % 2 == 0 ? 1.0f : -1.0f);
        // The far plane's equation is tiny, too much so for Plane's constructor to normalise.
        const float length = std::max(equation.XYZ().Magnitude(), 1e-20f);
        Planes[side].normal = equation.XYZ() / length;
        Planes[side].distance = equation.w / length;
    }
}

bool Frustum::Intersects(const Bounds& bounds) const
{
    return std::ranges::all_of(Planes, [&bounds](const Plane& plane) {
        // Gives the box's reach along the normal, so the test uses its innermost corner.
        const Vector3 reach(std::abs(plane.normal.x), std::abs(plane.normal.y), std::abs(plane.normal.z));
        const float innermost = plane.GetDistanceToPoint(bounds.center) + Vector3::Dot(reach, bounds.extents);
        return innermost >= 0 && std::isfinite(innermost);
    });
}

} // namespace engine
