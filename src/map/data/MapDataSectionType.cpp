/*
 * Looks up the newest known version of each file section in a fixed table, against which a
 * section's stored version can be compared.
 */
#include "map/data/MapDataSectionType.h"

#include <map>

namespace QEL::Map::config {

int32_t NewestSectionVersion(MapDataSectionType section)
{
    using Section = MapDataSectionType;
    // Built on the first call and only read afterwards, so calls from several threads can share
    // it. Raise a number here together with the code that reads the new fields.
    static const std::map<Section, int32_t> kNewest = {
        {Section::BlendTerrainLayer, 11},
        {Section::CameraCollider, 1},
        {Section::Camera, 1},
        {Section::CircleBorderLayer, 2},
        {Section::GridModelLayer2, 6},
        {Section::GlobalObstacles, 6},
        {Section::GridModelLayer, 4},
        {Section::GridRegionSetting, 1},
        {Section::LocalObstacles, 1},
        {Section::LODLayer, 2},
        {Section::ModelLayer, 2},
        {Section::ModelTemplate, 2},
        {Section::PolygonRiverLayer, 2},
        {Section::RailwayLayer, 2},
        {Section::Setting, 11},
        {Section::TerrainPrefabManager, 3},
        {Section::SplitFogLayer, 1},
        {Section::SimpleBlendTerrainLayer, 3},
        {Section::TileBlockTerrainLayer, 1},
        {Section::PluginLayerList, 1},
        {Section::RegionLayer, 1},
        {Section::RegionColorLayer, 2},
        {Section::DecorationBorderLayer, 6},
        {Section::NewCityTerritoryLayer, 2},
        {Section::VaryingTileSizeTerrainLayer, 4},
        {Section::VaryingTileSizeTerrainPrefabManager, 1},
        {Section::NewCityTerritoryLayerV2, 2},
        {Section::ShapeLayer, 2},
    };
    const auto found = kNewest.find(section);
    // A section without an entry counts as version 1; of the enum's values that applies to
    // CityTerritoryLayer and the count, Total.
    return found == kNewest.end() ? 1 : found->second;
}

} // namespace QEL::Map::config
