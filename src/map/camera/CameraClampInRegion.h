#pragma once

#include "base/math/Vector3.h"
#include "map/Fwd.h"

#include <memory>
#include <string>
#include <vector>

namespace QEL::Map {

class MapStreams;

/// The region within which the map camera's look-at point stays. Read once per map; then main thread.
class CameraClampInRegion
{
public:
    /// From the streams when given, else through the map's asset door. None when the file does not open; a file that
    /// is cut short logs an error and gives none.
    static std::shared_ptr<CameraClampInRegion> Load(const std::string& dataPath, const MapStreams* streams);

    /// A closed polygon on the ground, clockwise seen from above; only x and z count.
    const std::vector<Vector3>& vertices() const { return mRegionVertices; }
    void SetRegion(std::vector<Vector3> region) { mRegionVertices = std::move(region); }

    /// True when the move from `oldPos` to `newPos` met an edge; `clampedPos` is then where it slid to along the
    /// first such edge, else `newPos`.
    bool ClampAndSlide(Vector3 oldPos, Vector3 newPos, Vector3& clampedPos) const;

    /// Whether the point lies inside the polygon or on its edge.
    bool Contains(Vector3 point) const;
    /// The point itself when it lies inside, else the nearest point of the polygon's edge; y is kept.
    Vector3 ClosestInside(Vector3 point) const;
    /// True when the point lies farther than `margin` outside the polygon; `heldPos` is then the point pulled back
    /// to that distance from the nearest point of the edge, else the point itself.
    bool HoldWithin(Vector3 point, float margin, Vector3& heldPos) const;

private:
    std::vector<Vector3> mRegionVertices;
};

} // namespace QEL::Map
