#pragma once

#include "base/math/Vector2.h"
#include "map/geometry/RectI.h"
#include "map/layers/MapObjectLayerData.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace QEL::Map {

/// The tiles and the heights of one ground tile, row by row from its corner: sample (i, j) at i + j × (resolution + 1),
/// i along x and j along z.
class TerrainHeights
{
public:
    TerrainHeights() = default;
    explicit TerrainHeights(std::optional<std::vector<float>> samples);

    /// Each grid square is split along its diagonal from (i, j) to (i + 1, j + 1). A point beyond the samples takes
    /// the nearest square; a single sample is the height everywhere; 0 without samples.
    float GetHeightAtPos(float localPosX, float localPosZ, float gridSize) const;

    const std::optional<std::vector<float>>& samples() const { return mHeights; }
    bool empty() const { return !mHeights || mHeights->empty(); }
    int32_t resolution() const { return mResolution; }

private:
    float Sample(int32_t i, int32_t j) const;

    std::optional<std::vector<float>> mHeights;
    int32_t mResolution = 0;
};

/// One baked detail level of a ground: a grid of blocks, each a model that stands for the tiles it covers.
struct TerrainLODGrid
{
    int32_t rows = 0;
    int32_t cols = 0;
    /// Row by row; none for an empty cell.
    std::vector<Ptr<ModelData>> blocks;

    ModelData* At(int32_t x, int32_t y) const;
};

/// What the two grounds share: a grid of tiles, one object per cell, streamed in and out with the view, and detail
/// levels of two kinds. The first levels (the default ones) show the tiles themselves; the rest show baked grids of
/// larger blocks, the last of them the coarsest, one-tile level. Whoever shows the objects hears of every switch
/// through the terrain-object callback, with the cell and the level. The loading thread may build it; then the main
/// thread.
class TerrainLayerData : public MapObjectLayerData
{
public:
    using ObjectCallback = std::function<void(ModelData* data, int32_t x, int32_t y, int32_t lod)>;

    TerrainLayerData(const MapLayerDataHeader& header, Ptr<MapLayerLODConfig> config, const Ref<Map>& map,
                     std::vector<int32_t> bindingIDs);

    /// The tile of a cell; none outside the grid.
    ModelData* GetTileObject(int32_t x, int32_t y) const;
    /// The viewport in the layer's own space, before cells are looked up.
    virtual Rect ToLayerSpace(const Rect& viewport) const { return viewport; }
    /// The cells of the corners of the viewport, inclusive, not clamped to the grid.
    Rect2D GetViewRect(const Rect& viewport) const;
    bool IsInViewRange(int32_t x, int32_t y, const Rect& viewport) const;

    // ---- Streaming through the object layer's switches, without detail levels of their own

    bool UpdateViewport(const Rect& newViewport, float newZoom) override;
    bool UpdateViewRect(const Rect2D& oldRect, const Rect2D& newRect);
    void SetObjectVisibility(int32_t x, int32_t y, bool visible, int32_t lod);

    // ---- Default and baked detail levels

    /// Levels past the default ones, one grid and one block edge (x, z) for each; the data takes the blocks over.
    void SetBakedLODs(std::vector<TerrainLODGrid> grids, std::vector<Vector2> blockEdges);
    void SetTerrainObjectActiveCallback(ObjectCallback onSetActive) { mOnSetActive = std::move(onSetActive); }
    /// True when the level changed; a zoom approximately equal to the last one changes nothing.
    bool UpdateLOD(float newZoom);
    /// Switches only the cells that the move of the view uncovers or leaves, at the present level.
    void UpdateTerrainViewport(const Rect& newViewport, bool setLastViewport = true);
    /// Every object of the old level's view off, then those of the new level's view on.
    void OnLODChanged(int32_t oldLOD, int32_t newLOD, const Rect& newViewport);
    /// Sets the object's flag and calls back, whether the flag changed or not; nothing for none.
    void SetObjectActive(ModelData* objectData, int32_t x, int32_t y, bool active, int32_t lod);
    using MapObjectLayerData::SetObjectActive;

    /// The tile or block of a cell at that level; none outside its grid.
    ModelData* GetLODTile(int32_t lod, int32_t x, int32_t y) const;
    /// (columns, rows) of the level's grid.
    Vector2Int GetLODDimension(int32_t lod) const;
    bool IsBakedLOD(int32_t lod) const;
    /// The last baked level.
    bool IsOneTileLOD(int32_t lod) const;
    Rect2D GetTerrainViewRect(int32_t lod, const Rect& viewport) const;
    /// A viewport edge inside a block takes in one more block on the maximum side.
    Rect2D GetLODTileViewRect(const Rect& viewport, Vector2 blockEdge) const;
    Vector2Int WorldPosToCoordFloor(Vector3 pos, Vector2 blockEdge) const;
    Vector2Int WorldPosToCoordCeil(Vector3 pos, Vector2 blockEdge) const;
    bool UpdateViewRect(const Rect2D& oldRect, const Rect2D& newRect, int32_t currentLOD);
    bool UpdateLODTileViewRect(const Rect2D& oldRect, const Rect2D& newRect, int32_t currentLOD);

    /// Every tile destroyed through the map.
    virtual void ClearAllTiles();
    void OnDestroy() override;

    bool IsAbleToAdd(const MapObjectData&) const override { return true; }
    void ResetIsChangedFlags() {}

    const Rect& lastViewport() const { return mLastViewport; }
    int32_t defaultLODCount() const { return mDefaultLODCount; }
    const std::vector<TerrainLODGrid>& otherLODTiles() const { return mOtherLODTiles; }
    float yPosition() const { return mYPosition; }
    bool useTileHeight() const { return mUseTileHeight; }
    bool useGeneratedLOD() const { return mUseGeneratedLOD; }
    void SetUseGeneratedLOD(bool value) { mUseGeneratedLOD = value; }
    /// The templates whose meshes the view registers at load; dropped once it has.
    const std::optional<std::vector<std::string>>& usedTilePrefabPaths() const { return mUsedTilePrefabPaths; }
    void SetUsedTilePrefabPaths(std::optional<std::vector<std::string>> paths)
    {
        mUsedTilePrefabPaths = std::move(paths);
    }

protected:
    /// The object's cell, when it is one of the layer's tiles and the cell lies in the grid.
    std::optional<Vector2Int> CellOf(const MapObjectData& data) const;
    /// Files the tile under its cell, switched on when it is in view and the layer is not loading. Through the object
    /// layer's switch, or with the tile's own flag alone.
    void StoreTile(MapObjectData& data, bool ownFlagOnly);
    virtual bool IsOwnTile(const MapObjectData& data) const = 0;

    std::vector<Ptr<ModelData>> mTiles;
    Rect mLastViewport;
    float mLastZoom = 0;
    std::vector<TerrainLODGrid> mOtherLODTiles;
    std::vector<Vector2> mBlockEdges;
    ObjectCallback mOnSetActive;
    int32_t mDefaultLODCount = 1;
    float mYPosition = 0;
    bool mUseTileHeight = false;
    bool mUseGeneratedLOD = true;
    std::optional<std::vector<std::string>> mUsedTilePrefabPaths;
};

} // namespace QEL::Map
