#pragma once

#include "base/math/Bounds.h"
#include "base/math/Matrix4x4.h"
#include "base/math/Plane.h"
#include "engine/Fwd.h"

#include <array>

namespace engine {

/// The volume that a camera sees.
struct Frustum
{
    explicit Frustum(const Matrix4x4& worldToClip);

    /// Conservative near the corners; false for bounds that are not finite.
    bool Intersects(const Bounds& bounds) const;

    /// Left, right, bottom, top, near and far, with their normals pointing inwards.
    std::array<Plane, 6> Planes;
};

} // namespace engine
