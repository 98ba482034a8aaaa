/*
 * Brings a world rectangle into a layer's own space by mapping its four corners, with the
 * rectangle's y used as world z, and taking the smallest upright rectangle around them.
 */
#include "map/geometry/RotateRect.h"

#include "map/layers/MapLayerData.h"

#include <algorithm>
#include <array>
#include <limits>

namespace QEL::Map {

Rect RotateRect::ToUnrotatedSpace(const Rect& worldRect, const MapLayerData& layerData)
{
    if (layerData.yRotation() == 0) {
        return worldRect;
    }
    const std::array<Vector3, 4> corners = {
        Vector3(worldRect.XMin(), 0, worldRect.YMin()), Vector3(worldRect.XMax(), 0, worldRect.YMin()),
        Vector3(worldRect.XMax(), 0, worldRect.YMax()), Vector3(worldRect.XMin(), 0, worldRect.YMax())};
    // Bounds start at the opposite extreme so that the first corner replaces them. The maxima use
    // a negated max() because min() of a float type is a tiny positive number.
    float minX = std::numeric_limits<float>::max();
    float minZ = std::numeric_limits<float>::max();
    float maxX = -std::numeric_limits<float>::max();
    float maxZ = -std::numeric_limits<float>::max();
    for (const Vector3& corner : corners) {
        const Vector3 p = layerData.ToUnrotatedSpace(corner);
        minX = std::min(minX, p.x);
        minZ = std::min(minZ, p.z);
        maxX = std::max(maxX, p.x);
        maxZ = std::max(maxZ, p.z);
    }
    // A 2 by 2 square turned by 45 degrees comes back about 2.83 wide, so the result can cover
    // more than the turned rectangle.
    return {minX, minZ, maxX - minX, maxZ - minZ};
}

} // namespace QEL::Map
