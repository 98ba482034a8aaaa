/*
 * Grows, tests and transforms axis-aligned boxes kept as a center and half sizes, working on one
 * axis at a time or through the two extreme corners.
 */
#include "base/math/Bounds.h"

#include "base/math/Matrix4x4.h"

namespace base {

void Bounds::Encapsulate(Vector3 point)
{
    *this = FromMinMax(Vector3::Min(Min(), point), Vector3::Max(Max(), point));
}

void Bounds::Encapsulate(const Bounds& other)
{
    *this = FromMinMax(Vector3::Min(Min(), other.Min()), Vector3::Max(Max(), other.Max()));
}

bool Bounds::Intersects(const Bounds& other) const
{
    for (int axis = 0; axis < 3; ++axis) {
        // One axis with a gap separates the boxes; boxes that merely touch intersect.
        if (Min()[axis] > other.Max()[axis] || Max()[axis] < other.Min()[axis]) {
            return false;
        }
    }
    return true;
}

std::optional<float> Bounds::IntersectRay(const Ray& ray) const
{
    float enter = -kInfinity;
    float leave = kInfinity;
    for (int axis = 0; axis < 3; ++axis) {
        const float toMin = Min()[axis] - ray.origin[axis];
        const float toMax = Max()[axis] - ray.origin[axis];
        const float step = ray.direction[axis];
        if (step != 0.0f) {
            // Narrows the stretch of the ray inside all slabs. For a slab from 2 to 4, origin 0
            // and direction 1 give 2 to 4; origin 3 gives -1 to 1, so a start inside returns a
            // negative distance.
            enter = std::max(enter, std::min(toMin / step, toMax / step));
            leave = std::min(leave, std::max(toMin / step, toMax / step));
        } else if (toMin > 0.0f || toMax < 0.0f) {
            return std::nullopt;
        }
    }
    return enter <= leave && leave >= 0.0f ? std::optional(enter) : std::nullopt;
}

Bounds Bounds::Transformed(const Matrix4x4& matrix) const
{
    Bounds result(matrix.MultiplyPoint3x4(center), Vector3::Zero);
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            // Absolute values make the new box enclose all rotated corners.
            result.extents[row] += std::abs(matrix(row, column) * extents[column]);
        }
    }
    return result;
}

} // namespace base
