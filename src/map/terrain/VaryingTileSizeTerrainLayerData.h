#pragma once

#include "map/terrain/TerrainLayerData.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace QEL::Map {

/// A rectangle of cells that one object draws, from its first cell.
struct BigTileData
{
    BigTileData(int32_t id, int32_t width, int32_t height, int32_t x, int32_t y)
        : id(id), width(width), height(height), x(x), y(y)
    {}

    /// Its place in the layer record's list.
    int32_t id = 0;
    int32_t width = 1;
    int32_t height = 1;
    int32_t x = 0;
    int32_t y = 0;
};

/// One cell of the varying-tile-size ground: a template of its kind by index, and the big tile it belongs to.
class VaryingTileSizeTerrainTileData final : public ModelData
{
public:
    VaryingTileSizeTerrainTileData(int32_t id, const Ref<Map>& map, Vector3 position, Quaternion rotation,
                                   int32_t index, int32_t type, int32_t tileID,
                                   std::shared_ptr<const BigTileData> bigTile,
                                   std::optional<std::vector<float>> heights, bool hasHeightData, bool clipped);

    void SetTile(int32_t tileIndex, int32_t tileType, int32_t tileID, std::shared_ptr<const BigTileData> bigTile);

    int32_t index() const { return mIndex; }
    int32_t type() const { return mType; }
    int32_t tileID() const { return mTileID; }
    const std::shared_ptr<const BigTileData>& bigTile() const { return mBigTileData; }
    bool hasHeightData() const { return mHasHeightData; }
    /// Shown, like a tile with heights, with its baked mesh.
    bool clipped() const { return mClipped; }
    const TerrainHeights* heightsData() const { return &mHeights; }

private:
    int32_t mType = -1;
    int32_t mIndex = 0;
    int32_t mTileID = 0;
    std::shared_ptr<const BigTileData> mBigTileData;
    TerrainHeights mHeights;
    bool mHasHeightData = false;
    bool mClipped = false;
};

/// What the authoring tool keeps of a ground's heights; the run time reads only the first two.
struct VaryingTileSizeHeightSetting
{
    bool useTileHeight = false;
    std::optional<std::vector<std::string>> usedTilePrefabPaths;
    bool generateMeshCollider = false;
    bool getGroundHeightInGame = false;
    bool optimizeMesh = true;
    bool generateMeshObjFile = false;
    bool paintTerrainHeightInEditor = false;
    bool createHeightMeshAsPrefab = false;
    bool createMaterialForGroundPrefab = true;
    float clipMinHeight = 0;
};

/// The grid of the varying-tile-size ground, turned about its centre: the viewport is taken into its own space
/// before cells are looked up. Main thread, or the loading thread while the map is built.
class VaryingTileSizeTerrainLayerData : public TerrainLayerData
{
public:
    VaryingTileSizeTerrainLayerData(const MapLayerDataHeader& header, Ptr<MapLayerLODConfig> config,
                                    const Ref<Map>& map, std::vector<int32_t> bindingIDs,
                                    const VaryingTileSizeHeightSetting& heightSetting);

    Rect ToLayerSpace(const Rect& viewport) const override;
    VaryingTileSizeTerrainTileData* GetTile(int32_t x, int32_t y) const;
    VaryingTileSizeTerrainTileData* GetObject(int32_t x, int32_t y) const { return GetTile(x, y); }
    /// Sets the tile of a cell, replacing what it had; none for a cell outside the grid or an index below 1.
    VaryingTileSizeTerrainTileData* SetTile(int32_t x, int32_t y, int32_t tileIndex, int32_t tileType, int32_t tileID,
                                            std::shared_ptr<const BigTileData> bigTileData,
                                            std::optional<std::vector<float>> heights, bool hasHeightData,
                                            bool multithreading, bool clipped);
    Ptr<ModelTemplate> GetModelTemplate(int32_t tileDataID, int32_t tileType, int32_t tileIndex, int32_t tileID,
                                        bool multithreading) const;
    void ClearAllTiles() override;

    const std::vector<std::shared_ptr<const BigTileData>>& bigTiles() const { return mBigTiles; }

protected:
    void OnAddObjectData(MapObjectData& data) override;
    bool IsOwnTile(const MapObjectData& data) const override;
    void AddBigTileOf(const MapObjectData& data);

    // Kept for the authoring side; nothing reads them at run time.
    bool mGetGroundHeightInGame = false;
    bool mGenerateMeshCollider = false;
    bool mOptimizeMesh = true;
    bool mGenerateOBJMeshFile = false;
    bool mPaintTerrainHeightInEditor = false;
    bool mCreateHeightMeshAsPrefab = false;
    bool mCreateMaterialForGroundPrefab = true;
    float mClipMinHeight = 0;
    /// The shader of the ground's templates, which the authoring side sets; none here.
    Ptr<Object> mTerrainPrefabShader;
    std::vector<std::shared_ptr<const BigTileData>> mBigTiles;
};

/// A baked level of the varying-tile-size ground: the camera height it was made for and its block's edge.
struct BakeLODSetting
{
    BakeLODSetting(float height, float tileSize) : cameraHeight(height), tileSize(tileSize) {}

    float cameraHeight = 0;
    float tileSize = 0;
};

/// The varying-tile-size ground with its baked levels of square blocks.
class RenderTextureVaryingTileSizeTerrainLayerData final : public VaryingTileSizeTerrainLayerData
{
public:
    RenderTextureVaryingTileSizeTerrainLayerData(const MapLayerDataHeader& header, Ptr<MapLayerLODConfig> config,
                                                 const Ref<Map>& map, std::vector<int32_t> bindingIDs,
                                                 std::vector<TerrainLODGrid> otherLODTiles,
                                                 std::vector<BakeLODSetting> lodSettings, bool useGeneratedLOD,
                                                 float yPosition, const VaryingTileSizeHeightSetting& heightSetting);

    const std::vector<BakeLODSetting>& lodSettings() const { return mLODSettings; }

protected:
    void OnAddObjectData(MapObjectData& data) override;

private:
    std::vector<BakeLODSetting> mLODSettings;
};

} // namespace QEL::Map
