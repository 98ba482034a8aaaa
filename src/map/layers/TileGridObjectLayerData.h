#pragma once

#include "map/geometry/RectI.h"
#include "map/layers/CullManager.h"
#include "map/layers/FrontTileFile.h"
#include "map/layers/MapLayerData.h"
#include "map/layers/TileObjectData.h"
#include "map/resource/IMapResourceMgr.h"

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <vector>

namespace QEL::Map {

class FrameAction;
class KeepScaleConfig;
class KeepScaleUpdater;
class MapStreams;
class MeshGroupConfigData;

/// The data of the front layer: its templates and big tiles from the front tile file, and the runtime objects of the
/// tiles in view at the layer's detail level. A viewport update only queues frame actions; they create, remove and
/// re-test the objects under the frame's budget, and the view hears of every change of an object's state.
/// The file may be read on the loading thread, which sets `inited` last; everything else is the main thread's.
class TileGridObjectLayerData final : public MapLayerData
{
public:
    using ActiveStateChangeCallback = std::function<void(TileObjectData& object)>;

    /// Ids computed from the file's maxima start here.
    static constexpr int32_t kObjectIDBase = 10000000;
    /// How large and where an object may be for the grid cull to follow it; others are re-tested one by one.
    static constexpr float kMaxCulledObjectSize = 100;

    TileGridObjectLayerData(const MapLayerDataHeader& header, Ptr<MapLayerLODConfig> lodConfig, const Ref<Map>& map,
                            std::vector<int32_t> bindingIDs, bool asyncLoading,
                            std::shared_ptr<const MapStreams> streams, bool newVersion,
                            bool enableFrustumCullMeshInstance);
    ~TileGridObjectLayerData() override;

    void OnDestroy() override;
    /// Queues the move to the new view and zoom; always false.
    bool UpdateViewport(const Rect& newViewport, float newZoom) override;
    /// The level step, only while the map's levels are on.
    bool SetZoom(float zoom) override;

    // ---- Tiles and objects

    /// None outside the grid or for an empty tile.
    const IOptimizedTileData* GetBigTileData(int32_t x, int32_t y) const;
    Ptr<TileObjectData> GetTileObject(int32_t id) const;
    /// 0 for a level or an index outside the tile's ids.
    int32_t GetObjectID(int32_t lod, const IOptimizedTileData& tileData, int32_t tileIndex, int32_t localIndex);
    DecorationObjectHidingFilterMask GetDecorationHidingFilterMask(int32_t prefabInfoIndex) const;
    /// Whole tiles from the layer's origin, truncated toward zero.
    Vector2Int FromWorldPositionToCoordinate(Vector3 position) const override;

    Vector3 GetTileObjectPosition(int32_t objectIndex) const;
    Vector3 GetTileObjectScale(int32_t objectIndex) const;
    Quaternion GetTileObjectRotation(int32_t objectIndex) const;
    Rect GetTileObjectLocalBoundsInPrefab(int32_t objectIndex) const;
    int32_t GetTileObjectMeshGroupIndex(int32_t objectIndex) const;
    int32_t GetTileObjectMeshShadowGroupIndex(int32_t objectIndex) const;
    uint16_t GetTileObjectPrefabInfoIndex(int32_t objectIndex) const;
    TileObjectType GetTileObjectType(int32_t objectIndex) const;

    // ---- Bookkeeping of the frame actions

    void AddTileObject(const Ptr<TileObjectData>& object);
    void RemoveTileObject(const Ptr<TileObjectData>& object);
    bool SetObjectActiveFromAction(TileObjectData& object, bool active);
    void SetObjectActiveOnly(TileObjectData& object, bool active);

    // ---- Streaming, from the frame actions

    bool SetZoomFromAction(FrameAction& parent, float oldZoom, const Rect& oldViewport, float newZoom,
                           const Rect& newViewport);
    void UpdateViewportFromAction(FrameAction& parent, bool lodChanged, const Rect& oldViewport,
                                  const Rect& newViewport);
    bool UpdateViewRect(FrameAction& parent, const RectInt& oldViewRect, const RectInt& newViewRect);
    /// The tiles under a view, in the layer's own space: (min, size), both ends inclusive.
    RectInt GetViewRect(const Rect& viewport) const;
    void SetObjectActiveTop(FrameAction& parent, const IOptimizedTileData& tileData, bool active,
                            bool changeLODInCurrentFrame, int32_t x, int32_t y);
    void SetObjectActiveFromAction(FrameAction& parent, int32_t oldLOD, int32_t newLOD, bool active, bool instant,
                                   bool hasInstantAction, int32_t x, int32_t y);
    void AddChildren(FrameAction& parent, int32_t newLOD, bool instantAction, bool hasInstantAction, int32_t x,
                     int32_t y);
    void RemoveChildren(FrameAction& parent, int32_t currentLOD, bool instant, bool hasInstantAction, int32_t x,
                        int32_t y);
    void OnTileObjectVisibilityChange(int64_t id, const Ptr<Object>& tileObj, bool visible);
    /// Whether the grid cull follows an object: inside the map, no larger than the limit, not always visible.
    bool UsesCullManager(Vector3 position, float width, float height, TileObjectType type) const;
    void UpdateCulling(const Rect& viewport);

    // ---- Accessors

    bool inited() const { return mInited.load(std::memory_order_acquire); }
    /// Takes over a file that the tile-loading thread has read meanwhile; main thread.
    void FinishLoading();
    /// Requests the layer's frame-action queues and queues its cull, once. The queues' nodes are shared by every map,
    /// so this waits for the main thread, which a background load reaches with the view.
    void StartFrameActions();
    /// Takes the layer's waiting work and its cull out of the shared queues, when the layer goes before its map.
    void StopFrameActions();
    float objectScale() const { return mScaleFactorAtCameraHeight; }
    bool hasScaleObject() const { return mHasScaleObject; }
    void SetHasScaleObject(bool value) { mHasScaleObject = value; }
    const PrefabInfoTable& prefabInitInfo() const { return mPrefabInfos; }
    TileObjectDataPool& pool() { return mPool; }
    const IRuntimeChildPrefabTransform& childPrefabTransformProxy() const { return *mProxy; }
    const Ptr<MeshGroupConfigData>& meshGroupConfigData() const { return mMeshGroupConfigData; }
    void SetMeshGroupConfigData(Ptr<MeshGroupConfigData> data) { mMeshGroupConfigData = std::move(data); }
    bool enableFrustumCullMeshInstance() const { return mEnableFrustumCullMeshInstance; }
    void SetObjectScaleChangeCallback(ObjectScaleChangeCallback callback)
    {
        mOnObjectScaleChangeCallback = std::move(callback);
    }
    void SetObjectActiveStateChangeCallback(ActiveStateChangeCallback callback)
    {
        mOnActiveStateChangeCallback = std::move(callback);
    }
    /// Builds the layer's keep-scale updater, which this layer itself does not consult.
    void SetScaleConfig(const std::vector<Ptr<KeepScaleConfig>>& configs);
    const KeepScaleUpdater* scaleUpdater() const { return mScaleUpdater.get(); }
    const std::unordered_map<int32_t, Ptr<TileObjectData>>& activeTileChildren() const { return mActiveTileChildren; }
    int32_t actionQueueIndex() const { return mActionQueueIndex; }
    int32_t updateActionQueueIndex() const { return mUpdateActionQueueIndex; }
    const Rect& lastViewport() const { return mLastViewport; }
    static int32_t actionTimeStamp() { return mActionTimeStamp; }
    /// Tests begin each with the first time stamp.
    static void ResetActionTimeStamp() { mActionTimeStamp = 0; }

private:
    friend class ChildPrefabTransformProxy;

    void LoadTiles(bool asyncLoading, const std::shared_ptr<const MapStreams>& streams);
    /// Reads the file on whichever thread runs the load; the tables are taken over on the thread that owns the map.
    void ReadTiles(const TextStream& stream);
    void TakeOver(FrontTileContents contents);
    template <class Visit>
    void ForEachTile(const RectInt& rect, Visit visit) const;

    PrefabInfoTable mPrefabInfos;
    std::vector<Ptr<OptimizedTileData>> mBigTileDatasV1;
    std::vector<Ptr<OptimizedTileData2>> mBigTileDatasV2;
    std::vector<float> mAllObjectsX;
    std::vector<float> mAllObjectsZ;
    std::vector<uint16_t> mAllObjectsPrefabInfoIndex;
    std::vector<TileObjectType> mAllObjectsType;
    std::unique_ptr<ChildPrefabTransformProxy> mProxy;
    int32_t mMaxObjectCountInLOD0 = 0;
    int32_t mMaxObjectCountInOneTile = 0;
    std::vector<std::vector<std::vector<int32_t>>> mTileObjectIDs;
    std::vector<bool> mDontUpdateTileBigObjectCulling;
    std::map<int32_t, DecorationObjectHidingFilterMask> mPrefabInfoIndexToObjectTypeMask;
    std::map<int32_t, std::vector<int32_t>> mTileObjectIDsInShape;

    std::unordered_map<int32_t, std::vector<Ptr<TileObjectData>>> mTileChildren;
    std::unordered_map<int32_t, Ptr<TileObjectData>> mActiveTileChildren;
    TileObjectDataPool mPool;
    Ptr<CullManager> mTileObjectCullManager;
    CullManager::VisibilityChangeCallback mOnTileObjectVisibilityChangeCallback;
    ActiveStateChangeCallback mOnActiveStateChangeCallback;
    ObjectScaleChangeCallback mOnObjectScaleChangeCallback;

    Rect mLastViewport;
    float mLastCameraZoom = 0;
    bool mIsLODChanged = false;
    std::atomic<bool> mInited = false;
    std::mutex mReadLock;
    std::optional<FrontTileContents> mReadContents;
    std::atomic<bool> mHasReadContents = false;

    int32_t mActionQueueIndex = -1;
    int32_t mUpdateActionQueueIndex = -1;
    int32_t mOverlapActionQueueIndex = -1;
    std::vector<Ptr<FrameAction>> mSortedActions;
    std::vector<Ptr<FrameAction>> mInstantActions;

    float mScaleFactorAtCameraHeight = 1;
    bool mHasScaleObject = false;
    std::unique_ptr<KeepScaleUpdater> mScaleUpdater;
    Ptr<MeshGroupConfigData> mMeshGroupConfigData;
    bool mEnableFrustumCullMeshInstance = false;
    bool mNewVersion = true;

    static inline int32_t mActionTimeStamp = 0;
};

} // namespace QEL::Map
