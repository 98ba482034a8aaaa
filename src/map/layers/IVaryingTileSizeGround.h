#pragma once

#include "map/Fwd.h"

#include <cstdint>
#include <string>

namespace QEL::Map {

/// What the decoration layer's shader-property modifier reads of the map's varying-tile-size ground: the asset of
/// the finest model of the ground tile at a cell, whose material gives the colours and the mask that grass on that
/// tile takes on. The ground layer implements it beside `MapLayerBase`, whose data converts positions to cells.
class IVaryingTileSizeGround
{
public:
    virtual ~IVaryingTileSizeGround() = default;
    /// Empty for a cell without a tile.
    virtual std::string GetTileLOD0PrefabPath(int32_t x, int32_t y) const = 0;
};

} // namespace QEL::Map
