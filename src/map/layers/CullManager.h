#pragma once

#include "base/math/Rect.h"
#include "base/math/Vector3.h"
#include "map/Fwd.h"
#include "map/geometry/RectDifference.h"
#include "map/utils/ObjectPool.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace QEL::Map {

class Map;

/// Tells the owners of many small map objects when each enters or leaves the view. Objects are circles or upright
/// rectangles on the ground, filed in a square grid by the cell of their centre; a viewport update visits only the
/// cells around the old and the new view, switches whole cells inside the view on, cells that left it off, and tests
/// the objects of the edge cells one by one. A callback runs only when an object's visibility changes.
/// Main thread, but for `UpdateViewportInOtherThread`, which must not overlap any other use of the same manager.
class CullManager : public Object
{
public:
    using VisibilityChangeCallback = std::function<void(int64_t id, const Ptr<Object>& customParam, bool visible)>;

    struct CullObject : Object
    {
        int64_t id = 0;
        Ptr<Object> customParam;
        float halfWidth = 0;
        float halfHeight = 0;
        float centerX = 0;
        float centerZ = 0;
        VisibilityChangeCallback visibilityChangeCallback;
        bool visible = false;
        bool isCircle = false;
        /// Cleared when it is unregistered, so that a walk of its cell that began before skips it.
        bool registered = false;
    };

    using CullObjectPool = LockedObjectPool<Ptr<CullObject>>;

    /// A pool of `capacity` objects for the managers of one map.
    static std::shared_ptr<CullObjectPool> CreateObjectPool(size_t capacity);

    void Init(const Ref<Map>& map, Vector3 mapOrigin, float gridSize, float mapWidth, float mapHeight,
              float updateDeltaDistanceThreshold, bool useRectDifference, std::shared_ptr<CullObjectPool> objectPool);

    /// The id, or 0 with `isVisible` false for a centre outside the grid. Visibility is judged against the map's plain
    /// viewport of now; the callback is not called for the initial state.
    int64_t RegisterCircle(float radius, float centerX, float centerZ, VisibilityChangeCallback callback,
                           Ptr<Object> customParam, bool& isVisible);
    int64_t RegisterRectangle(float halfWidth, float halfHeight, float centerX, float centerZ,
                              VisibilityChangeCallback callback, Ptr<Object> customParam, bool& isVisible);
    /// The same, starting from the state that its owner already gave the object, which the manager then only
    /// changes; 0 for a centre outside the grid.
    int64_t RegisterRectangleWithState(float halfWidth, float halfHeight, float centerX, float centerZ,
                                       VisibilityChangeCallback callback, Ptr<Object> customParam, bool visible);
    /// Calls no callback. False for 0 and for ids that are not registered.
    bool UnregisterCullObject(int64_t id);
    bool IsCullObjectRegistered(int64_t id) const { return mObjects.contains(id); }

    bool IsCircleVisible(float radius, float centerX, float centerZ) const;
    bool IsRectVisible(float halfWidth, float halfHeight, float centerX, float centerZ) const;

    void UpdateViewport(const Rect& newViewport);
    /// The same comparison, listing the ids that changed instead of calling back.
    void UpdateViewportInOtherThread(const Rect& newViewport, std::vector<int64_t>& becomeVisibleObjectIDs,
                                     std::vector<int64_t>& becomeInvisibleObjectIDs);
    /// Calls back, on the main thread, for the ids of a worker update that are still registered.
    void NotifyVisibilityChange(const std::vector<int64_t>* objectIDs, bool visible);

    void OnDestroy();

    size_t objectCount() const { return mObjects.size(); }
    int32_t horizontalGridCount() const { return mHorizontalGridCount; }
    int32_t verticalGridCount() const { return mVerticalGridCount; }

    /// Column + horizontal count × row of the cell under (x, z), not clamped.
    int32_t GetGridIndex(float x, float z) const;
    void GetGridCoord(float x, float z, int32_t& column, int32_t& row) const;
    Rect CalculateExpandedViewport(const Rect& viewport) const;

private:
    struct CullGrid
    {
        bool isFullyVisible = false;
        std::vector<Ptr<CullObject>> objects;
    };

    /// Where a changed object goes: its callback, or a list of the worker update.
    struct Changes
    {
        std::vector<int64_t>* becomeVisible = nullptr;
        std::vector<int64_t>* becomeInvisible = nullptr;
    };

    int64_t Register(float halfWidth, float halfHeight, float centerX, float centerZ, bool isCircle,
                     VisibilityChangeCallback callback, Ptr<Object> customParam, bool& isVisible,
                     std::optional<bool> state = std::nullopt);
    bool InGrid(int32_t column, int32_t row) const;
    bool NeedUpdateViewport(const Rect& viewport) const;
    void Update(const Rect& newViewport, const Changes& changes);
    void UpdateByDifference(const Rect& newViewport);
    RectI CellRange(const Rect& rect) const;
    static void SetVisible(CullObject& object, bool visible, const Changes& changes);
    void SetObjectVisibility(CullGrid& grid, bool visible, const Changes& changes);
    void CheckVisibility(CullGrid& grid, const Rect& viewport, const Changes& changes);

    float mGridSize = 0;
    int32_t mHorizontalGridCount = 0;
    int32_t mVerticalGridCount = 0;
    Vector3 mMapOrigin;
    Rect mLastUpdateViewport;
    float mUpdateDeltaDistanceThresholdSqr = 0;
    std::vector<CullGrid> mGrids;
    std::unordered_map<int64_t, Ptr<CullObject>> mObjects;
    /// Objects whose state the next update that runs settles, wherever they lie.
    std::vector<Ptr<CullObject>> mRegisteredSinceUpdate;
    std::unique_ptr<RectDifference> mRectDiffCalculator;
    std::vector<RectInt> mVisibleRects;
    std::vector<RectInt> mInvisibleRects;
    Ref<Map> mMap;
    std::shared_ptr<CullObjectPool> mCullObjectPool;
};

} // namespace QEL::Map
