#pragma once

#include "base/math/Color.h"
#include "base/math/Rect.h"
#include "base/math/Vector2.h"
#include "base/math/Vector3.h"
#include "map/data/LayerData.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace QEL::Map {
class RuntimePropertyManager;
} // namespace QEL::Map

namespace QEL::Map::config {

/// The area of one city, with the position of its building.
class CityTerritoryData final : public Object
{
public:
    int32_t territoryID = 0;
    std::string assetPath;
    Vector3 buildingPosition;
    /// Where the territory's mesh stands.
    Vector3 position;
    Rect worldBounds;
    Color color;
    std::string materialPath;
    /// Into the sub-layer's blocks; -1 for none.
    int32_t blockIndex = -1;
    Ptr<RuntimePropertyManager> properties;
    int32_t coordMinX = 0;
    int32_t coordMinY = 0;
    int32_t coordMaxX = 0;
    int32_t coordMaxY = 0;
};

/// The border between two neighbouring territories.
class CityTerritorySubLayerEdgeInfo final : public Object
{
public:
    Vector3 position;
    Rect worldBounds;
    int32_t leftRegionID = 0;
    int32_t rightRegionID = 0;
    std::string prefabPath;
    std::string materialPath;
    /// Into the sub-layer's blocks; -1 for none.
    int32_t blockIndex = -1;
};

/// A display block of territories: one asset over a rectangle.
struct CityTerritoryDataBlock
{
    CityTerritoryDataBlock() = default;
    CityTerritoryDataBlock(std::string prefabPath, Rect bounds) : prefabPath(std::move(prefabPath)), bounds(bounds) {}

    Vector2 position() const { return bounds.Position(); }

    std::string prefabPath;
    Rect bounds;
};

/// One grid of territories. Its owner grid tells for every cell which territory owns it, addressed x + y × cols:
/// in a byte grid, and in a 16-bit grid with `offsetIndex`, 0 is no territory and v the territory at v - 1; in a
/// 16-bit grid without it 65535 is no territory and v the territory at v.
class CityTerritorySubLayerData final : public Object
{
public:
    float tileWidth = 0;
    float tileHeight = 0;
    int32_t xTileCount = 0;
    int32_t zTileCount = 0;
    std::optional<std::vector<uint16_t>> shortGrids;
    std::optional<std::vector<uint8_t>> byteGrids;
    std::vector<Ptr<CityTerritoryData>> territories;
    std::vector<Ptr<CityTerritorySubLayerEdgeInfo>> edgesInfo;
    std::vector<CityTerritoryDataBlock> blocks;
    int32_t maskTextureWidth = 0;
    int32_t maskTextureHeight = 0;
    std::optional<std::vector<Color32>> maskTextureData;
    bool offsetIndex = false;
};

class CityTerritoryLayerData final : public MapLayerData
{
public:
    std::vector<Ptr<CityTerritorySubLayerData>> subLayers;
    std::vector<std::string> preloadPrefabPaths;
    bool generateEngineAssets = true;
};

class RuntimeRegionData final : public Object
{
public:
    std::string assetPath;
    std::string borderLinePrefabPath;
    Rect worldBounds;
    int32_t number = 0;
};

/// The large regions of the map, each with its own border asset.
class RuntimeRegionLayerData final : public MapLayerData
{
public:
    float layerWidth = 0;
    float layerHeight = 0;
    std::vector<Ptr<RuntimeRegionData>> regions;
    std::string borderPrefabPath;
};

struct RuntimeRegionColorData
{
    int32_t id = 0;
    Color color;
};

/// A grid of region ids with the colour of each region.
class RuntimeRegionColorSubLayerData final : public Object
{
public:
    std::string name;
    int32_t horizontalTileCount = 0;
    int32_t verticalTileCount = 0;
    float tileWidth = 0;
    float tileHeight = 0;
    std::vector<int16_t> regionIDs;
    std::vector<RuntimeRegionColorData> regions;
};

class RuntimeRegionColorLayerData final : public MapLayerData
{
public:
    std::vector<Ptr<RuntimeRegionColorSubLayerData>> layers;
    bool showRegionInGame = true;
};

} // namespace QEL::Map::config
