#pragma once

#include "base/math/Color.h"
#include "base/math/Vector2Int.h"
#include "base/math/Vector3.h"
#include "map/Fwd.h"

#include <cstdint>
#include <vector>

namespace QEL::Map {

namespace config {
class CityTerritoryData;
} // namespace config

/// What the game asks of a map's city-territory layer: which territory a grid cell belongs to, a territory's city,
/// colour and cells, and which sub-layers show.
class ICityTerritoryLayer
{
public:
    virtual ~ICityTerritoryLayer() = default;

    /// 0 where no territory lies.
    virtual int32_t GetTerritoryID(int32_t x, int32_t y) const = 0;
    virtual int32_t GetTerritoryID(int32_t subLayerIndex, int32_t x, int32_t y) const = 0;
    /// None where no territory lies.
    virtual Ptr<config::CityTerritoryData> GetTerritory(int32_t subLayerIndex, int32_t x, int32_t y) const = 0;
    virtual Vector3 GetCityPosition(int32_t territoryID) const = 0;
    virtual void SetTerritoryColor(int32_t territoryID, Color color) = 0;
    virtual Color GetTerritoryColor(int32_t territoryID) const = 0;
    virtual void SetSubLayerVisibility(int32_t subLayerIndex, bool visible) = 0;
    /// Appends the grid cells of the territories.
    virtual void GetTerritoryCoordinates(const std::vector<Ptr<config::CityTerritoryData>>& territories,
                                         int32_t subLayerIndex, std::vector<Vector2Int>& result) const = 0;
};

} // namespace QEL::Map
