#pragma once

#include "base/math/Vector3.h"

namespace base {

/// A half-line. Its direction has length 1, so distances along it are in world units.
struct Ray
{
    Vector3 origin;
    Vector3 direction = Vector3::Forward;

    constexpr Ray() = default;
    Ray(Vector3 origin, Vector3 direction) : origin(origin), direction(direction.Normalized()) {}

    constexpr Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

} // namespace base
