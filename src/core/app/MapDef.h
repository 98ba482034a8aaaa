#pragma once

#include "core/app/GameConfig.h"

#include <string>

/// The fixed assets and sorting orders of the world map.
namespace QEL::MapDef {

inline const std::string MAP_ROOT_RES = GameConfig::MapResRoot + "MapRoot.prefab";
inline const std::string MAP_CLOUD_RES = GameConfig::MapResOther + "MapCloud/cloud_{0}.prefab";
inline constexpr int LAYER_SORTING_CLOUD = 1300;
/// The scene of the world map, which the world map's root, camera and layers join.
inline constexpr const char* WORLD_MAP_SCENE = "QEL_WorldMap";

} // namespace QEL::MapDef
