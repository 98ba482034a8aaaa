/*
 * Gives the map records those initial contents that need a call or a choice, such as defaults
 * taken from MapModule, and picks the index list of a mesh.
 */
#include "map/data/TerramoldData.h"

#include "base/text/Format.h"
#include "map/module/MapModule.h"

namespace QEL::Map::config {

MapLayerLODConfig::MapLayerLODConfig()
{
    MapLayerLODConfigItem item;
    item.name = GetDefaultLODName(0);
    lodConfigs.push_back(std::move(item));
}

std::string MapLayerLODConfig::GetDefaultLODName(int32_t lod)
{
    return Format("lod height {0}", lod);
}

MapLOD::MapLOD() : name(MapLayerLODConfig::GetDefaultLODName(0)) {}

std::optional<std::vector<int32_t>> MeshData::GetValidIntIndices() const
{
    // The int indices win when both lists exist; the short ones are widened into a new list.
    if (obstacleIntIndices) {
        return obstacleIntIndices;
    }
    if (obstacleShortIndices) {
        return std::vector<int32_t>(obstacleShortIndices->begin(), obstacleShortIndices->end());
    }
    return std::nullopt;
}

MapGlobalObstacleManager::MapGlobalObstacleManager() : gridSize(MapModule::obstacleGridSize()) {}

// Inside the initializer, name means the parameter, not the member.
MapDataBindingData::MapDataBindingData(std::string name, int32_t id)
    : name(name.empty() ? std::string("default") : std::move(name)), id(id)
{}

MapData::MapData() : creatGlobalObstaclePrefab(MapModule::createGlobalObstaclePrefabDefaultValue()) {}

// Id 0 is the binding that MapImport::NewLayer gives each layer.
TerramoldData::TerramoldData() : bindings{New<MapDataBindingData>("default", 0)} {}

} // namespace QEL::Map::config
