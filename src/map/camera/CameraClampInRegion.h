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

private:
    std::vector<Vector3> mRegionVertices;
};

} // namespace QEL::Map
