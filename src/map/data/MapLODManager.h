#pragma once

#include "map/Fwd.h"

#include <optional>
#include <string>
#include <vector>

namespace QEL::Map {

class Map;

/// A map's detail levels by camera height, and the conversion between camera height and zoom: level i plus the
/// fraction of the way to the next level's height. Main thread.
class MapLODManager
{
public:
    struct MapLODUnit
    {
        std::string unit;
        std::string relation;
    };

    struct LOD
    {
        std::string name;
        /// The lowest camera height at which the level applies.
        float cameraHeight = 0;
        float viewWidth = 0;
        float viewHeight = 0;
        bool showTerritory = false;
        std::vector<MapLODUnit> displayingUnits;
    };

    /// Without levels there is one, at height 0.
    MapLODManager(const Ref<Map>& map, std::optional<std::vector<LOD>> lods);

    const LOD* GetLOD(int lod) const;
    int lodCount() const { return static_cast<int>(mLODs.size()); }
    float GetZoom(float cameraHeight) const;
    float GetCameraHeight(float zoom) const;
    void SetLODHeight(int lod, float height);
    float GetLODHeight(int lod) const;

private:
    /// The highest camera height of the map's camera setting, 0 without one.
    float MaxCameraHeight() const;

    std::vector<LOD> mLODs;
    Ref<Map> mMap;
};

} // namespace QEL::Map
