#pragma once

#include "base/math/Rect.h"
#include "map/geometry/RectI.h"
#include "map/layers/MapLayerData.h"
#include "map/layers/PrefabInitInfo.h"
#include "map/layers/TileObjectData2.h"

#include <atomic>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace QEL::Map {

class MapStreams;

/// What the decoration layer's data and the decoration border's share: big tiles laid out over the record's real
/// bounds, shifted from the layer's origin; the live objects of the tiles in view, by tile and by id; the templates of
/// the layer's header; and the callbacks through which the view hears of its objects. A level follows the zoom only
/// while the map switches levels at all.
///
/// A subclass may read its files on the map's loading thread; the main thread reads none of that before `inited()`,
/// which the subclass publishes last. Everything else runs on the main thread.
class DecorationGridLayerData : public MapLayerData
{
public:
    Vector2Int FromWorldPositionToCoordinate(Vector3 position) const override;
    Vector3 FromCoordinateToWorldPosition(int32_t x, int32_t y) const override;
    Vector3 FromCoordinateToWorldPositionCenter(int32_t x, int32_t y) const override;
    bool SetZoom(float zoom) override;

    void SetObjectActiveOnly(TileObjectData2& object, bool active, int32_t lod);
    /// Tells the view when the object's state changed; false when it had that state already.
    bool SetObjectActiveFromAction(TileObjectData2& object, bool active, int32_t lod);
    /// The live object of that id, or none.
    Ptr<TileObjectData2> GetTileObject(int32_t id) const;
    size_t liveObjectCount() const { return mActiveTileChildren.size(); }

    void SetObjectActiveStateChangeCallback(TileObjectData2Callback callback)
    {
        mOnActiveStateChangeCallback = std::move(callback);
    }
    void SetObjectScaleChangeCallback(TileObjectData2Callback callback)
    {
        mOnObjectScaleChangeCallback = std::move(callback);
    }
    /// Has the view hear of each object that goes on or off or changes its scale, for as long as the view lives.
    template <class TView>
    void TellView(const Ref<TView>& view)
    {
        SetObjectActiveStateChangeCallback([view](TileObjectData2& object) {
            if (view) {
                view->OnObjectActiveStateChange(object);
            }
        });
        SetObjectScaleChangeCallback([view](TileObjectData2& object) {
            if (view) {
                view->OnObjectScaleChange(object);
            }
        });
    }

    bool inited() const { return mInited.load(std::memory_order_acquire); }
    const std::vector<PrefabInitInfo2>& prefabInfos() const { return mPrefabInfos; }
    const Rect& realLayerBounds() const { return mRealLayerBounds; }
    const Rect& lastViewport() const { return mLastViewport; }

protected:
    DecorationGridLayerData(const MapLayerDataHeader& header, Ptr<MapLayerLODConfig> lodConfig, const Ref<Map>& map,
                            std::vector<int32_t> bindingIDs, const Rect& realLayerBounds,
                            std::shared_ptr<const MapStreams> streams);

    /// The path name of the map's active binding, which names the layer's files; empty without one.
    static std::string ActiveBindingPathName(const Ref<Map>& map);
    /// The tile indices of a view rectangle that lie in the grid.
    Rect2D ClampToGrid(const Rect2D& rect) const;
    /// Calls `visit(x, y)` for each tile of a view rectangle that lies in the grid, row by row.
    template <class Visit>
    void ForEachTileIn(const Rect2D& rect, Visit visit) const
    {
        const Rect2D inGrid = ClampToGrid(rect);
        for (int32_t y = inGrid.minY; y <= inGrid.maxY; ++y) {
            for (int32_t x = inGrid.minX; x <= inGrid.maxX; ++x) {
                visit(x, y);
            }
        }
    }
    /// Takes a live object out of its tile's list and out of the live objects by id.
    void ForgetTileObject(const Ptr<TileObjectData2>& object);

    std::vector<PrefabInitInfo2> mPrefabInfos;
    /// Per tile, made on first use: per level, the ids of its objects.
    std::vector<std::vector<std::vector<int32_t>>> mTileObjectIDs;
    std::vector<bool> mTileObjectIDsMade;
    std::vector<bool> mDontUpdateTileBigObjectCulling;
    std::unordered_map<int32_t, std::vector<Ptr<TileObjectData2>>> mTileChildren;
    std::unordered_map<int32_t, Ptr<TileObjectData2>> mActiveTileChildren;

    Rect mRealLayerBounds;
    Rect mLastViewport{-10000, -10000, 0, 0};
    float mLastCameraZoom = 0;
    bool mIsLODChanged = false;
    std::atomic<bool> mInited = false;

    TileObjectData2Callback mOnActiveStateChangeCallback;
    TileObjectData2Callback mOnObjectScaleChangeCallback;
    std::shared_ptr<const MapStreams> mStreams;
};

} // namespace QEL::Map
