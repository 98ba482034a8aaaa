#pragma once

#include "base/math/Color.h"
#include "base/math/Rect.h"
#include "base/math/RectInt.h"
#include "base/math/Vector2Int.h"
#include "map/geometry/RectDifference.h"
#include "map/geometry/RectI.h"
#include "map/layers/MapLayerData.h"

#include <array>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace QEL::Map {

/// A still-closed rectangle of fog tiles, in world metres on the ground (y is world z). Compared by identity.
class FogRect : public Object
{
public:
    FogRect(float minX, float minY, float maxX, float maxY, int32_t id)
        : minX(minX), minY(minY), maxX(maxX), maxY(maxY), id(id)
    {}

    float width() const { return maxX - minX; }
    float height() const { return maxY - minY; }
    Vector3 center() const { return {(minX + maxX) * 0.5f, 0, (minY + maxY) * 0.5f}; }
    /// The pieces of this rectangle outside `f`, which lies inside it: bottom, top, left, right, each with id 0.
    void Subtract(const FogRect& f, std::vector<Ptr<FogRect>>& results) const;
    /// Touching counts.
    bool Intersect(float otherMinX, float otherMinY, float otherMaxX, float otherMaxY) const;
    void Add(const FogRect& f);
    std::string ToString() const;

    float minX = 0;
    float minY = 0;
    float maxX = 0;
    float maxY = 0;
    int32_t id = 0;
    bool isMerged = false;
    bool isIntersectedWithViewport = false;
};

/// The fog of a split fog layer on its tile grid. A tile is 0 when open, 1 to 15 a mask of its quarters that are
/// still fogged (1 top right, 2 top left, 4 bottom right, 8 bottom left), or the id (16 and up) of the merged rectangle
/// of closed tiles that it lies in. The mask pixels hold one texel per quarter for the coarse levels' plane. The data
/// tells the view every change through its callbacks and never draws. Main thread.
class SplitFogLayerData final : public MapLayerData
{
public:
    /// What the view hears of.
    struct Callbacks
    {
        std::function<void(int32_t x, int32_t y, bool visible)> tileVisibilityChange;
        std::function<void(const FogRect& rect, bool visible)> fogVisibilityChange;
        std::function<void(int32_t x, int32_t y, int32_t oldTileType, bool visible)> tileDataChange;
        std::function<void()> fogHeightChange;
        std::function<void(const FogRect& rect)> createRect;
        std::function<void(const FogRect& rect)> removeRect;
        std::function<void()> lodChange;
        std::function<void(const std::vector<Color32>& pixels)> updateMask;
        std::function<bool(int32_t x, int32_t y, int32_t width, int32_t height)> selectionChange;
        std::function<void()> hideSelection;
    };

    static constexpr int32_t kFirstRectID = 16;
    /// The quarter bit of each place in a picked block of four tiles.
    static constexpr std::array<int32_t, 4> mTileIndex = {1, 2, 4, 8};

    /// `tileTypes` must hold a value per tile and `tilePrefabPaths` 16 entries (0 unused), which the layer checks.
    SplitFogLayerData(const MapLayerDataHeader& header, Ptr<MapLayerLODConfig> lodConfig, const Ref<Map>& map,
                      std::vector<int32_t> bindingIDs, const std::vector<int32_t>& tileTypes,
                      std::vector<std::string> tilePrefabPaths, float fogHeight, std::string fogLOD1PrefabPath,
                      std::string selectionMaterialPath, std::string fogMaskTexPropertyName);

    void OnDestroy() override {}
    void SetCallbacks(Callbacks callbacks) { mCallbacks = std::move(callbacks); }

    /// Adds fog: ORs the type into a grid tile, or sets it with `setAbsoluteValue`.
    void PushTile(int32_t x, int32_t y, int32_t tileType, bool setAbsoluteValue);
    /// Opens one quarter of a tile.
    void PopTile(int32_t x, int32_t y, int32_t bit);
    /// Opens the four quarters that meet at the grid corner nearest to the position.
    void PopTiles(Vector3 worldPos);
    /// The four tiles around the grid corner nearest to the position: lower left, lower right, upper left, upper right.
    const std::array<Vector2Int, 4>& PickTiles(Vector3 worldPos);
    /// Opens the record's open tiles on the fog that covers the whole map at first.
    void InitSplit(const std::vector<int32_t>& tiles);

    /// -1 outside the grid.
    int32_t GetTileType(int32_t x, int32_t y) const;
    std::string GetAssetPath(int32_t tileType) const;
    static bool IsGridTile(int32_t tileType) { return tileType >= 1 && tileType <= 15; }
    void GetPixelCoord(int32_t x, int32_t y, int32_t i, int32_t& px, int32_t& py) const;
    void ClearPixel(int32_t px, int32_t py);
    /// Hands the mask to the view when it changed since.
    void UpdateMask();
    /// The tiles under the corners of a world rectangle.
    Rect2D GetViewRect(const Rect& viewport) const;
    const Rect& GetViewportRect() const { return mLastViewport; }
    Ptr<FogRect> GetRectFog(int32_t id) const;

    /// True when the detail level changed.
    bool UpdateViewport(const Rect& viewport, float zoom) override;
    void UpdateLOD();
    void UpdateLOD0Content(const Rect& viewport);
    void SetObjectVisibility(int32_t x, int32_t y, bool visible);
    void AddVisibleFog(const Ptr<FogRect>& rect);
    void RemoveVisibleFog(size_t i);

    float fogHeight() const { return mFogHeight; }
    const std::vector<std::string>& tilePrefabPaths() const { return mTilePrefabPaths; }
    const std::string& selectionMaterialPath() const { return mSelectionMaterialPath; }
    const std::string& fogMaskTexPropertyName() const { return mFogMaskTexPropertyName; }
    const std::string& fogLOD1PrefabPath() const { return mFogLOD1PrefabPath; }
    const std::vector<Color32>& maskPixels() const { return mMaskPixels; }
    bool isSwitchingLOD() const { return mIsSwitchingLOD; }
    const std::map<int32_t, Ptr<FogRect>>& rectFogs() const { return mRectFogs; }
    const Callbacks& callbacks() const { return mCallbacks; }

private:
    void DoPopTile(int32_t& value, int32_t bit) const;
    void RecordSplitRect(int32_t id, int32_t x, int32_t y);
    void SplitRecordedRects();
    void MergeRect(const Ptr<FogRect>& r);
    /// The inclusive tiles of a rectangle, which lies on tile borders.
    RectI TileRange(const FogRect& r) const;
    void AssignRectTileTypes(const FogRect& r);
    void OnCreateRect(const Ptr<FogRect>& r);
    void OnRemoveRect(const Ptr<FogRect>& r);
    bool IsInGrid(int32_t x, int32_t y) const { return x >= 0 && y >= 0 && x < mCols && y < mRows; }
    bool IntersectsLastViewport(const FogRect& r) const;

    std::vector<int32_t> mTileTypes;
    float mFogHeight = 0;
    std::vector<std::string> mTilePrefabPaths;
    std::string mSelectionMaterialPath;
    std::string mFogMaskTexPropertyName;
    std::string mFogLOD1PrefabPath;
    std::array<Vector2Int, 4> mPickedTiles;
    std::vector<Color32> mMaskPixels;
    bool mMaskDirty = false;
    Callbacks mCallbacks;
    std::vector<Ptr<FogRect>> mRecordedRects;
    std::vector<Ptr<FogRect>> mSubtractResults;
    std::vector<Ptr<FogRect>> mCreatedRects;
    std::map<int32_t, Ptr<FogRect>> mRectFogs;
    int32_t mNextMeshID = kFirstRectID;
    Rect mLastViewport;
    float mLastZoom = 0;
    bool mIsSwitchingLOD = false;
    RectDifference mRectDiffCalculator;
    RectI mOldRect;
    RectI mNewRect;
    std::vector<RectInt> mVisibleRects;
    std::vector<RectInt> mInvisibleRects;
    std::vector<Ptr<FogRect>> mVisibleRectFogs;
};

} // namespace QEL::Map
