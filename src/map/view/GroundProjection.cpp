/*
 * Projects a screen point onto a horizontal plane and replaces a non-finite hit with zero, which
 * callers cannot tell from a hit at the origin.
 */
#include "map/view/GroundProjection.h"

#include "core/scene/Pointing.h"
#include "engine/render/Camera.h"

#include <cmath>

namespace QEL::Map::Utils {

Vector3 FromScreenToWorldPosition(Vector2 screenPos, const Ref<Camera>& camera, float planeHeight)
{
    if (!camera) {
        return {};
    }
    const Vector3 point = Common::ScreenPointToWorldXZPlane(camera, screenPos, planeHeight);
    return std::isfinite(point.x) && std::isfinite(point.z) ? point : Vector3();
}

} // namespace QEL::Map::Utils
