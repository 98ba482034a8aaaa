#pragma once

#include "base/math/Color.h"
#include "base/math/Rect.h"
#include "base/math/Vector2.h"
#include "base/math/Vector4.h"
#include "engine/render/ShaderValues.h"
#include "map/layers/MapObjectData.h"
#include "map/layers/MapObjectLayerData.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {
class Material;
class Texture2D;
} // namespace engine

namespace QEL::Map {

class RuntimePropertyManager;
class CityTerritorySubLayerData;

/// A merged mesh over a rectangle of territories, drawn at the coarse levels in place of their own.
struct CityTerritoryDataBlock
{
    std::string mPrefabPath;
    Rect mBounds;

    Vector3 position() const { return {mBounds.Center().x, 0, mBounds.Center().y}; }
};

/// Meshes that a sub-layer builds itself when its templates are not ordinary ones: per level, the meshes and the
/// template paths that use them.
struct CityTerritoryLayerCustomAssets
{
    struct CustomMeshData
    {
        std::vector<Vector3> positions;
        std::vector<Vector4> uvV4;
        std::vector<Vector2> uvV2;
        std::vector<Color32> colors;
        std::vector<std::vector<uint16_t>> submeshIndices;
    };
    struct CustomPrefabData
    {
        std::shared_ptr<CustomMeshData> meshData;
        std::string materialPath;
    };
    std::vector<std::vector<std::shared_ptr<CustomMeshData>>> meshes;
    std::vector<std::map<std::string, CustomPrefabData>> prefabs;
};

/// A territory or a border edge of a territory layer: the mesh of its template at the finest level, its block far
/// off. It is on only while its sub-layer is. Main thread.
class CityTerritoryDataBase : public ModelData
{
public:
    CityTerritoryDataBase(int32_t id, const Ref<Map>& map, Vector3 position, const Rect& worldBounds,
                          int32_t territoryID, int32_t index, const CityTerritoryDataBlock* ownerBlock,
                          CityTerritorySubLayerData* subLayer, std::string prefabPath, std::string materialPath);

    /// Writes the object's own shader values.
    virtual void SetProperties(MaterialPropertyBlock& block) const = 0;
    virtual Color color() const { return {0, 0, 0, 1}; }

    void OnDestroy() override {}
    bool IsObjActive() const override;
    Ptr<ModelTemplate> GetModelTemplate() const override;
    int32_t GetModelTemplateID() const override;
    std::string GetAssetPath(int32_t /*lod*/) const override { return mPrefabPath; }

    int32_t territoryID() const { return mTerritoryID; }
    int32_t index() const { return mIndex; }
    CityTerritorySubLayerData* subLayer() const { return mSubLayer; }
    /// Loaded on first use.
    const Ptr<Material>& material() const;
    const CityTerritoryDataBlock* ownerBlock() const { return mOwnerBlock; }
    const std::string& prefabPath() const { return mPrefabPath; }

protected:
    int32_t mTerritoryID = 0;
    int32_t mIndex = 0;
    mutable Ptr<Material> mMaterial;
    const CityTerritoryDataBlock* mOwnerBlock = nullptr;
    CityTerritorySubLayerData* mSubLayer = nullptr;
    std::string mPrefabPath;
    std::string mMaterialPath;
    mutable bool mHasModel = false;
};

class CityTerritoryEdgeData;

/// The land of one city, with where the city stands, its colour and the box of its tiles.
class CityTerritoryData final : public CityTerritoryDataBase
{
public:
    struct Tiles
    {
        int32_t minX = 0;
        int32_t minY = 0;
        int32_t maxX = 0;
        int32_t maxY = 0;
    };

    CityTerritoryData(int32_t id, const Ref<Map>& map, Vector3 position, const Rect& worldBounds, int32_t territoryID,
                      int32_t index, const CityTerritoryDataBlock* ownerBlock, CityTerritorySubLayerData* subLayer,
                      std::string prefabPath, std::string materialPath, Vector3 cityPosition, Color color,
                      Ptr<RuntimePropertyManager> properties, Tiles tiles);

    /// "_Color".
    void SetProperties(MaterialPropertyBlock& block) const override;
    Color color() const override { return mColor; }
    /// Keeps the colour and writes it into the block's mask.
    void SetColor(const Color& color) { ApplyColor(color); }
    void ApplyColor(const Color& color);

    Vector3 cityPosition() const { return mCityPosition; }
    const Ptr<RuntimePropertyManager>& propertyManager() const { return mPropertyManager; }
    std::vector<CityTerritoryEdgeData*>& edges() { return mEdges; }
    const std::vector<CityTerritoryEdgeData*>& edges() const { return mEdges; }
    int32_t coordMinX() const { return mTiles.minX; }
    int32_t coordMinY() const { return mTiles.minY; }
    int32_t coordMaxX() const { return mTiles.maxX; }
    int32_t coordMaxY() const { return mTiles.maxY; }

private:
    Color mColor;
    Vector3 mCityPosition;
    Ptr<RuntimePropertyManager> mPropertyManager;
    std::vector<CityTerritoryEdgeData*> mEdges;
    Tiles mTiles;
};

/// The border between a territory (on its left) and its neighbour.
class CityTerritoryEdgeData final : public CityTerritoryDataBase
{
public:
    CityTerritoryEdgeData(int32_t id, const Ref<Map>& map, Vector3 position, const Rect& worldBounds,
                          int32_t territoryID, int32_t neighbourTerritoryID, int32_t index,
                          const CityTerritoryDataBlock* ownerBlock, CityTerritorySubLayerData* subLayer,
                          std::string prefabPath, std::string materialPath);

    /// "_IsSolidLine".
    void SetProperties(MaterialPropertyBlock& block) const override;
    int32_t neighbourTerritoryID() const { return mNeighbourTerritoryID; }

private:
    int32_t mNeighbourTerritoryID = 0;
    bool mUseSolidLine = true;
};

/// One grid of territories: for each tile the territory that owns it, the territories and their edges, the blocks
/// and the mask texture whose texel i holds the colour of territory i. Main thread, once registered.
class CityTerritorySubLayerData final : public Object
{
public:
    struct Grid
    {
        int32_t horizontalTileCount = 0;
        int32_t verticalTileCount = 0;
        float tileWidth = 0;
        float tileHeight = 0;
        std::optional<std::vector<uint16_t>> shortGrids;
        std::optional<std::vector<uint8_t>> byteGrids;
        bool offsetIndex = false;
    };

    ~CityTerritorySubLayerData() override;

    void Init(Grid grid, std::vector<Ptr<CityTerritoryData>> territories, std::vector<Ptr<CityTerritoryEdgeData>> edges,
              bool isActive, int32_t maskTextureWidth, int32_t maskTextureHeight,
              std::optional<std::vector<Color32>> maskTextureData);
    /// Keeps the blocks apart from the objects, which point at them.
    std::vector<CityTerritoryDataBlock>& blocks() { return mBlocks; }

    /// The territory index of a tile; false outside the grid and for a tile without territory.
    bool GetIndex(int32_t x, int32_t y, int32_t& index) const;
    /// This sub-layer's territory of that id, or none.
    CityTerritoryData* GetTerritory(int32_t territoryID) const;
    /// The territory at an index, or none.
    CityTerritoryData* TerritoryAt(int32_t index) const;
    /// Writes a territory's texel of the mask.
    void SetTerritoryColor(int32_t index, const Color& color);
    void OnDestroy();

    const std::vector<Ptr<CityTerritoryData>>& territories() const { return mTerritories; }
    const std::vector<Ptr<CityTerritoryEdgeData>>& edges() const { return mEdges; }
    /// Made from the map data on first use; none without a size.
    const Ptr<Texture2D>& maskTexture();
    CityTerritoryLayerCustomAssets* customAssetData() const { return mCustomAssetData.get(); }
    bool isActive() const { return mIsActive; }
    void SetActive(bool active) { mIsActive = active; }
    int32_t horizontalTileCount() const { return mGrid.horizontalTileCount; }
    int32_t verticalTileCount() const { return mGrid.verticalTileCount; }
    float tileWidth() const { return mGrid.tileWidth; }
    float tileHeight() const { return mGrid.tileHeight; }

private:
    Grid mGrid;
    std::vector<Ptr<CityTerritoryData>> mTerritories;
    std::unordered_map<int32_t, CityTerritoryData*> mTerritoriesByID;
    std::vector<Ptr<CityTerritoryEdgeData>> mEdges;
    std::vector<CityTerritoryDataBlock> mBlocks;
    bool mIsActive = false;
    Ptr<Texture2D> mMaskTexture;
    int32_t mMaskTextureWidth = 0;
    int32_t mMaskTextureHeight = 0;
    std::optional<std::vector<Color32>> mMaskTextureData;
    std::unique_ptr<CityTerritoryLayerCustomAssets> mCustomAssetData;
};

/// The objects of a territory layer in its quad tree, by sub-layer. Main thread.
class CityTerritoryLayerData final : public QuadTreeObjectLayerData
{
public:
    CityTerritoryLayerData(const MapLayerDataHeader& header, Ptr<MapLayerLODConfig> config, const Ref<Map>& map,
                           std::vector<int32_t> bindingIDs, bool generateTemplateAssets);

    void OnDestroy() override;
    /// The first sub-layer that holds the id; none for 0.
    CityTerritoryData* GetTerritory(int32_t territoryID) const;
    const CityTerritoryDataBlock* GetOwnerBlock(int32_t objectID) const;
    const CityTerritoryLayerCustomAssets::CustomPrefabData* GetCustomPrefabData(const std::string& path,
                                                                                int32_t lod) const;
    void RemoveCustomPrefabData(const std::string& path, int32_t lod);
    void SetSubLayers(std::vector<Ptr<CityTerritorySubLayerData>> subLayers) { mSubLayers = std::move(subLayers); }
    const std::vector<Ptr<CityTerritorySubLayerData>>& subLayers() const { return mSubLayers; }
    CityTerritorySubLayerData* GetSubLayer(int32_t layer) const;
    bool generateTemplateAssets() const { return mGenerateTemplateAssets; }
    /// Switches on the objects in the current map's view, as if none had been on before.
    void ForceFirstViewportUpdate();

protected:
    void OnStopUpdateViewport() override;

private:
    std::vector<Ptr<CityTerritorySubLayerData>> mSubLayers;
    bool mGenerateTemplateAssets = true;
};

} // namespace QEL::Map
