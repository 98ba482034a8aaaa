#pragma once

#include <cstdint>

namespace QEL::Map::config {

/// The sections of a map data file, as indices into its section table. The numbers are those of the file.
enum class MapDataSectionType : int32_t
{
    BlendTerrainLayer = 0,
    CameraCollider = 1,
    Camera = 2,
    CircleBorderLayer = 3,
    GridModelLayer2 = 4,
    GlobalObstacles = 5,
    GridModelLayer = 6,
    GridRegionSetting = 7,
    LocalObstacles = 8,
    LODLayer = 9,
    ModelLayer = 10,
    ModelTemplate = 11,
    PolygonRiverLayer = 12,
    RailwayLayer = 13,
    Setting = 14,
    TerrainPrefabManager = 15,
    SplitFogLayer = 16,
    SimpleBlendTerrainLayer = 17,
    /// An older territory layer that no map reads any more.
    CityTerritoryLayer = 18,
    TileBlockTerrainLayer = 19,
    PluginLayerList = 20,
    RegionLayer = 21,
    RegionColorLayer = 22,
    DecorationBorderLayer = 23,
    NewCityTerritoryLayer = 24,
    VaryingTileSizeTerrainLayer = 25,
    VaryingTileSizeTerrainPrefabManager = 26,
    NewCityTerritoryLayerV2 = 27,
    ShapeLayer = 28,
    /// The number of section types.
    Total = 29,
};

/// The newest version of a section that this reader knows. A section of that version or older is read to its last byte;
/// one of a newer version may carry fields after those, which are left unread.
int32_t NewestSectionVersion(MapDataSectionType section);

} // namespace QEL::Map::config
