#pragma once

#include "base/math/Vector2.h"
#include "base/math/Vector3.h"
#include "map/data/LayerData.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace QEL::Map::config {

class BlendTerrainTileData final : public NamedObject
{
public:
    int32_t layerID = 0;
    int32_t index = 0;
    int32_t type = 0;
    int32_t subTypeIndex = 0;
    int32_t templateID = 0;
    std::optional<std::vector<float>> heights;
};

/// Ground tiles chosen by their type and index within a group of assets.
class BlendTerrainLayerData final : public MapLayerData
{
public:
    float tileWidth = 0;
    float tileHeight = 0;
    int32_t rows = 0;
    int32_t cols = 0;
    /// Row by row; none for an empty cell.
    std::vector<Ptr<BlendTerrainTileData>> tiles;
    bool useGeneratedLOD = true;
    bool useDecorationObject = false;
    std::string texturePropertyName;
    std::string groundTileAtlasSettingGuid;
    Vector3 layerPosition;
    bool useTileHeight = false;
    bool generateMeshCollider = false;
    bool getGroundHeightInGame = false;
    bool optimizeMesh = false;
    std::optional<std::vector<std::string>> usedTilePrefabPaths;
};

/// Ground tiles as one number per cell into a list of assets.
class SimpleBlendTerrainLayerData final : public MapLayerData
{
public:
    float tileWidth = 0;
    float tileHeight = 0;
    int32_t rows = 0;
    int32_t cols = 0;
    std::vector<uint16_t> tiles;
    std::vector<std::string> tilePrefabPaths;
    bool useGeneratedLOD = false;
    Vector3 layerPosition;
};

class TileBlockTerrainLayerData final : public MapLayerData
{
public:
    /// A rectangle of cells drawn as one tile of a single type.
    struct TileBlock
    {
        TileBlock() = default;
        /// From the lowest and the highest cell, both inside the block.
        TileBlock(uint16_t minX, uint16_t minY, uint16_t maxX, uint16_t maxY, uint16_t singleTileType)
            : minX(minX),
              minY(minY),
              width(static_cast<uint16_t>(maxX - minX + 1)),
              height(static_cast<uint16_t>(maxY - minY + 1)),
              singleTileType(singleTileType)
        {}

        uint16_t minX = 0;
        uint16_t minY = 0;
        uint16_t width = 0;
        uint16_t height = 0;
        uint16_t singleTileType = 0;
    };

    float tileWidth = 0;
    float tileHeight = 0;
    int32_t rows = 0;
    int32_t cols = 0;
    std::vector<uint16_t> tiles;
    std::vector<std::string> tilePrefabPaths;
    bool useGeneratedLOD = false;
    std::vector<TileBlock> tileBlocks;
    std::map<int32_t, std::string> singleTileTypeAtlasMaterialMappings;
    std::map<int32_t, std::vector<Vector2>> singleTileTypeAtlasUVMappings;
};

class VaryingTileSizeTerrainTileData final : public NamedObject
{
public:
    int32_t layerID = 0;
    int32_t index = 0;
    int32_t type = 0;
    int32_t tileID = 0;
    int32_t templateID = 0;
    int32_t bigTileIndex = 0;
    std::optional<std::vector<float>> heights;
    bool hasHeightData = false;
    bool clipped = false;
    /// Rows of cells; empty when the tile is not clipped.
    std::vector<std::vector<bool>> clipMask;
};

/// A block of cells that one big tile covers.
struct VaryingTileSizeTerrainLayerBigTileData
{
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
};

/// How the authoring tool paints a ground's textures.
struct TexturePaintingSetting
{
    float tileSize = 1260;
    Vector3 paintTileRangeMin{-270, 0, -270};
    Vector3 paintTileRangeMax{12330, 0, 12330};
    int32_t maskTextureResolution = 512;
    std::string maskTexturePropertyName = "_BaseMap";
};

/// How the authoring tool paints a ground's heights.
struct HeightPaintingParameter
{
    int32_t resolution = 18;
    float brushSize = 70;
    float targetHeight = 10;
    float supressVertexHeightThreshold = 0.1f;
    float brushStrength = 0.01f;
    int32_t clipMaskSize = 1;
};

/// Ground tiles of several sizes; big tiles cover blocks of cells.
class VaryingTileSizeTerrainLayerData final : public MapLayerData
{
public:
    struct HeightSetting
    {
        bool useTileHeight = false;
        bool generateMeshCollider = false;
        bool getGroundHeightInGame = false;
        bool optimizeMesh = true;
        bool generateMeshObjFile = false;
        bool paintTerrainHeightInEditor = false;
        bool createHeightMeshAsPrefab = false;
        bool createMaterialForGroundPrefab = true;
        float clipMinHeight = 0;
        std::optional<std::vector<std::string>> usedTilePrefabPaths;
    };

    float tileWidth = 0;
    float tileHeight = 0;
    int32_t rows = 0;
    int32_t cols = 0;
    /// Row by row; none for an empty cell.
    std::vector<Ptr<VaryingTileSizeTerrainTileData>> tiles;
    bool useGeneratedLOD = false;
    Vector3 layerPosition;
    std::vector<VaryingTileSizeTerrainLayerBigTileData> bigTiles;
    TexturePaintingSetting paintingSetting;
    HeightSetting heightSetting;
    HeightPaintingParameter heightPaintingSetting;
};

/// Fog over the map in tiles, which the game opens piece by piece.
class SplitFogLayerData final : public MapLayerData
{
public:
    float tileWidth = 0;
    float tileHeight = 0;
    int32_t rows = 0;
    int32_t cols = 0;
    /// As stored; it need not have one value per cell.
    std::vector<int32_t> tiles;
    std::vector<std::string> fogTilePrefabPaths;
    float fogHeight = 0;
    std::string fogLOD1PrefabPath;
    std::string selectionMaterialPath;
    std::string fogMaskTexPropertyName;
};

} // namespace QEL::Map::config
