#pragma once

#include "base/math/Vector2.h"
#include "base/math/Vector3.h"
#include "base/object/Ref.h"
#include "map/Fwd.h"

namespace engine {
class Camera;
} // namespace engine

namespace QEL::Map::Utils {

/// Where the camera's ray through a screen point meets a horizontal plane.
/// Zero without a camera, or when the ray runs along the plane.
Vector3 FromScreenToWorldPosition(Vector2 screenPos, const Ref<Camera>& camera, float planeHeight = 0);

} // namespace QEL::Map::Utils
