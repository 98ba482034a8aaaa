#pragma once

#include "base/math/Color.h"
#include "base/math/Vector2.h"
#include "base/math/Vector2Int.h"
#include "map/layers/MapLayerView.h"

#include <array>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {
class Material;
class Mesh;
class Texture2D;
} // namespace engine

namespace QEL::Map {

class FogRect;
class GameObjectPool;
class SplitFogLayerData;

/// Draws a split fog layer. At the finest level it shows a pooled tile object for each partly opened tile in view and
/// one quad, scaled to size, for each closed rectangle in view; at the coarser levels one plane over the whole layer
/// whose mask has a texel per quarter tile. It can outline the tiles of a rectangle that could still be opened. It
/// acts only on what the data tells it. Main thread.
class SplitFogLayerView final : public MapLayerView
{
public:
    enum class TileBorderDirection : int32_t
    {
        kLeftBottomCorner = 0,
        kLeftTopCorner = 1,
        kRightBottomCorner = 2,
        kRightTopCorner = 3,
        kLeftEdge = 4,
        kRightEdge = 5,
        kBottomEdge = 6,
        kTopEdge = 7,
        kInner = 8,
    };

    SplitFogLayerView(const Ptr<SplitFogLayerData>& layerData, bool asyncLoading);

    void OnDestroy() override;
    void SetZoom(float, bool) override {}
    void ReloadVisibleViews() override {}

    void OnTileVisibilityChange(int32_t x, int32_t y, bool visible);
    void OnRectFogVisibilityChange(const FogRect& rect, bool visible);
    void OnTileDataChange(int32_t x, int32_t y, int32_t oldTileType, bool visible);
    void OnFogHeightChange();
    void OnCreateRectFog(const FogRect& rect);
    void OnRemoveRectFog(const FogRect& rect);
    void OnLODChange();
    void OnMaskChange(const std::vector<Color32>& pixels);
    /// False without a selection object; else whether no tile of the rectangle could be opened.
    bool OnSelectionChange(int32_t x, int32_t y, int32_t width, int32_t height);
    void OnHideSelection();

    static TileBorderDirection GetTileBorderDirection(int32_t x, int32_t y, int32_t minX, int32_t minY, int32_t maxX,
                                                      int32_t maxY);
    static bool IfTileCanBeOpened(TileBorderDirection direction, int32_t tileType);
    /// The atlas corners of a tile type; none below 1, those of 15 above it.
    const std::vector<Vector2>* GetTileAtlasUV(int32_t tileType) const;

    const Ref<Node>& fogPlane() const { return mFogPlane; }
    const Ptr<Texture2D>& maskTexture() const { return mMaskTexture; }
    const Ref<Node>& selectionGameObject() const { return mSelectionGameObject; }
    const Ptr<Mesh>& selectionMesh() const { return mSelectionMesh; }
    /// The tile object shown at a cell, or none.
    Ref<Node> TileView(int32_t x, int32_t y) const;
    size_t tileViewCount() const { return mTileViews.size(); }
    /// The quad shown for a rectangle, or none.
    Ref<Node> RectView(int32_t id) const;
    size_t rectViewCount() const { return mRectMeshViews.size(); }

private:
    struct CellHash
    {
        size_t operator()(Vector2Int cell) const
        {
            return std::hash<int64_t>()((static_cast<int64_t>(cell.x) << 32) ^ static_cast<uint32_t>(cell.y));
        }
    };

    SplitFogLayerData& data() const;
    void CreateMesh();
    void CreateLODPlane();
    static std::vector<Vector2> GetTileAtlasUV(const std::string& path);
    void InitSelectionData(const std::string& path);
    void ShowTile(int32_t x, int32_t y);
    void HideTile(int32_t x, int32_t y, int32_t oldTileType);
    Ref<Node> CreateRect(int32_t id, Vector3 position, float width, float height);
    void DestroyRect(const Ref<Node>& quad);
    bool UpdateSelection(int32_t x, int32_t y, int32_t width, int32_t height);
    bool CanControlInPlaneLOD() const;
    void DestroySplitData();
    void DestroySelectionData();

    std::unordered_map<Vector2Int, Ref<Node>, CellHash> mTileViews;
    GameObjectPool* mObjectPool = nullptr;
    std::array<std::vector<Vector2>, 16> mTileAtlasUVs;
    Ref<Node> mFogPlane;
    Ptr<Texture2D> mMaskTexture;
    Ref<Node> mSelectionGameObject;
    Ptr<Mesh> mSelectionMesh;
    std::vector<Vector3> mSelectionVertices;
    std::vector<Vector2> mSelectionUVs;
    std::vector<uint32_t> mSelectionIndices;
    std::vector<Ref<Node>> mRectObjectPool;
    std::map<int32_t, Ref<Node>> mRectMeshViews;
    Ptr<Mesh> mPlaneMesh;
    std::vector<Ptr<Material>> mPlaneMaterials;
};

} // namespace QEL::Map
