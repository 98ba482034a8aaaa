#pragma once

#include "map/config/MapSettings.h"

#include <cstdint>

namespace QEL::Map::config {

using QEL::Map::NavigationCreateMode;

/// What a detail level of a layer does beyond its zoom.
enum class MapLayerLODConfigFlag : int32_t
{
    None = 0,
    UseSpecialHeightBuffer = 1,
    UseMeterThreshold = 2,
};

enum class GridType : int32_t
{
    Rectangle = 0,
    Hexagonal = 1,
};

enum class PrefabOutlineType : int32_t
{
    NavMeshObstacle = 0,
    ObjectPlacementObstacle = 1,
};

enum class RailObjectType : int32_t
{
    Rail = 0,
    Tunnel = 1,
};

} // namespace QEL::Map::config
