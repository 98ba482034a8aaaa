#pragma once

#include "base/math/Vector2.h"
#include "map/Fwd.h"

namespace QEL::Map {

/// Where a segment first meets an obstacle, on the ground (x, z): the point, the surface's normal there and its
/// direction.
struct ObstacleHit
{
    Vector2 intersection;
    Vector2 normal;
    Vector2 edgeDirection;
};

} // namespace QEL::Map
