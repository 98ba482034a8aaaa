#pragma once

#include "engine/render/Material.h"
#include "map/terrain/TerrainLayerData.h"

#include <optional>
#include <string>
#include <vector>

namespace QEL::Map {

class TerrainPrefabManager;

/// One ground tile of the blend terrain: its kind (a template group), its index (a corner mask from 1 to 14 where
/// the kind blends into another, 15 for the full tile and 16 to 31 for its variants) and which of the interchangeable
/// templates of that index it shows.
class BlendTerrainTileData final : public ModelData
{
public:
    BlendTerrainTileData(int32_t id, const Ref<Map>& map, Vector3 position, Ptr<ModelTemplate> modelTemplate,
                         int32_t index, int32_t type, int32_t subTypeIndex, std::optional<std::vector<float>> heights,
                         bool hasHeightData);

    void SetTile(int32_t tileIndex, int32_t tileType, int32_t subTypeIndex);
    /// Paints corners onto the tile: another kind replaces it, the same kind adds its corners to the mask.
    void PushTile(int32_t tileIndex, int32_t tileType, bool changeRandomTile);
    float GetHeightAtPos(float localPosX, float localPosZ, float gridSize) const;
    /// A random sub-type that the kind offers for the index; 0 when it offers none.
    static int32_t CalculateSubTypeIndex(int32_t tileType, int32_t tileIndex, const Ref<Map>& map);

    int32_t index() const { return mIndex; }
    int32_t type() const { return mType; }
    int32_t subTypeIndex() const { return mSubTypeIndex; }
    const std::optional<std::vector<float>>& heights() const { return mHeights.samples(); }
    const TerrainHeights* heightsData() const { return &mHeights; }
    int32_t resolution() const { return mHeights.resolution(); }
    bool hasHeightData() const { return mHasHeightData; }

private:
    int32_t mType = -1;
    int32_t mIndex = 0;
    int32_t mSubTypeIndex = 0;
    TerrainHeights mHeights;
    bool mHasHeightData = false;
};

/// The grid of the blend terrain's tiles. Main thread, or the loading thread while the map is built.
class BlendTerrainLayerData : public TerrainLayerData
{
public:
    BlendTerrainLayerData(const MapLayerDataHeader& header, Ptr<MapLayerLODConfig> config, const Ref<Map>& map,
                          std::vector<int32_t> bindingIDs, bool generateMeshCollider, bool getGroundHeightInGame,
                          bool optimizeMesh);

    BlendTerrainTileData* GetTile(int32_t x, int32_t y) const;
    BlendTerrainTileData* GetObject(int32_t x, int32_t y) const { return GetTile(x, y); }
    /// Sets the tile of a cell or paints onto it; none for a cell outside the grid or an index below 1.
    BlendTerrainTileData* PushTile(int32_t x, int32_t y, int32_t tileIndex, int32_t tileType, int32_t subTypeIndex,
                                   bool setAbsoluteValue, bool changeRandomTile,
                                   std::optional<std::vector<float>> heights, bool hasHeightData, bool multithreading);
    Ptr<ModelTemplate> GetModelTemplate(int32_t tileDataID, int32_t tileType, int32_t tileIndex, int32_t subTypeIndex,
                                        bool multithreading) const;
    void SetUseDecorationObject(bool value) { mUseDecorationObject = value; }

protected:
    void OnAddObjectData(MapObjectData& data) override;
    bool IsOwnTile(const MapObjectData& data) const override;

    // Kept for the authoring side; nothing reads them at run time.
    bool mUseDecorationObject = false;
    bool mGetGroundHeightInGame = false;
    bool mGenerateMeshCollider = false;
    bool mOptimizeMesh = false;
};

/// How a baked level of the blend terrain was made; at run time only the block's size counts.
struct TerrainRenderTextureLODSetting
{
    TerrainRenderTextureLODSetting(float bakeHeight, float lodSwitchHeight, int32_t blockSize)
        : bakeHeight(bakeHeight), lodSwitchHeight(lodSwitchHeight), blockSize(blockSize)
    {}

    /// Base tiles along each side of a block.
    int32_t realBlockSize = 0;
    float bakeHeight = 0;
    float lodSwitchHeight = 0;
    int32_t blockSize = 0;
    /// What baked the level; none when it is read from a file.
    Ptr<Material> material;
};

/// The blend terrain with its baked levels: after the default levels of tiles, grids of blocks that cover
/// realBlockSize × realBlockSize tiles each.
class RenderTextureBlendTerrainLayerData final : public BlendTerrainLayerData
{
public:
    RenderTextureBlendTerrainLayerData(const MapLayerDataHeader& header, Ptr<MapLayerLODConfig> config,
                                       const Ref<Map>& map, std::vector<int32_t> bindingIDs,
                                       std::vector<TerrainLODGrid> otherLODTiles,
                                       std::vector<TerrainRenderTextureLODSetting> lodSettings, bool useGeneratedLOD,
                                       bool useDecorationObject, bool generateMeshCollider, bool getGroundHeightInGame,
                                       bool optimizeMesh, float yPosition, bool useTileHeight,
                                       std::optional<std::vector<std::string>> usedTilePrefabPaths);

    const std::vector<TerrainRenderTextureLODSetting>& lodSettings() const { return mLODSettings; }

protected:
    void OnAddObjectData(MapObjectData& data) override;

private:
    std::vector<TerrainRenderTextureLODSetting> mLODSettings;
};

/// The data of a ground drawn as blocks of a single tile type. No ground layer makes one.
class TileBlockTerrainLayerData final : public MapLayerData
{
public:
    using MapLayerData::MapLayerData;

    bool UpdateViewport(const Rect&, float) override { return false; }
    void OnDestroy() override { DestroyLODTiles(); }
    void DestroyLODTiles();

    std::vector<TerrainLODGrid> mOtherLODTiles;
};

} // namespace QEL::Map
