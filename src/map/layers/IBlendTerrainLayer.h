#pragma once

#include "map/Fwd.h"

namespace QEL::Map {

/// What the map asks of its blend terrain layer.
class IBlendTerrainLayer
{
public:
    virtual ~IBlendTerrainLayer() = default;
    /// The ground's height under (x, z); 0 where there is no tile or the tile has no heights.
    virtual float GetHeightAtPos(float x, float z) const = 0;
    /// The camera height of a detail level changed.
    virtual void UpdateTerrainGeneratedLODHeight(int lod, float height) = 0;
};

} // namespace QEL::Map
