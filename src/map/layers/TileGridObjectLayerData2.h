#pragma once

#include "base/math/Rect.h"
#include "map/data/LayerData.h"
#include "map/geometry/RectI.h"
#include "map/layers/DecorationGridLayerData.h"
#include "map/layers/DecorationLayerFiles.h"
#include "map/layers/MapLayerData.h"
#include "map/layers/TileObjectData2.h"
#include "map/lod/KeepScaleUpdater.h"
#include "map/resource/IMapResourceMgr.h"

#include <atomic>
#include <functional>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace QEL::Map {

class CullManager;
class FrameAction;
class KeepScaleConfig;
class MapStreams;
class MeshGroupConfigData;

/// The objects of one big tile of the decoration layer: per level, indices into the layer's flat object table.
struct ComplexGridBigTileData3
{
    std::vector<std::vector<int32_t>> objectIndicesOfEachLOD;

    int32_t lodCount() const { return static_cast<int32_t>(objectIndicesOfEachLOD.size()); }
    /// 0 for a level that the tile has no list for.
    int32_t GetLODObjectCount(int32_t lod) const;
};

/// One level of a removable object: its view id and the live objects that show it at that level.
struct RemovableLODObjectData
{
    int32_t viewID = 0;
    std::vector<int32_t> tileObjectIDs;
    /// Where each of those objects comes from, so that a restore can make one that was never made.
    std::vector<RemovableObjectRecord::Piece> pieces;
};

/// A removable object's levels, in level order.
struct RemovableObjectData
{
    std::vector<RemovableLODObjectData> lods;
};

/// A special area of the decoration layer. Its state is 1 while its own object shows, 0 while that is hidden, and
/// doubles as the material of the objects that belong to it.
struct SpecialArea
{
    int32_t id = 0;
    float width = 0;
    float height = 0;
    Vector3 center;
    SpecialAreaShape shape = SpecialAreaShape::Rectangle;
    int32_t state = 1;

    float minX() const { return center.x - width * 0.5f; }
    float maxX() const { return center.x + width * 0.5f; }
    float minZ() const { return center.z - height * 0.5f; }
    float maxZ() const { return center.z + height * 0.5f; }
};

/// The decoration objects that stand at one place, at whatever level and in whatever tile.
struct DecorationObjectInfo
{
    /// View ids, in the order found.
    std::vector<int32_t> objectIDsInEachLOD;
    Vector3 position;
};

/// A place compared exactly, the way the files name removable objects.
struct ExactPosition
{
    explicit ExactPosition(Vector3 p);
    bool operator==(const ExactPosition&) const = default;

    uint32_t x = 0;
    uint32_t y = 0;
    uint32_t z = 0;
};

struct ExactPositionHash
{
    size_t operator()(const ExactPosition& p) const;
};

/// The data of the decoration layer: every decoration object of the map in one flat table read at load, big tiles
/// holding per level the indices of their objects, and the live objects (`TileObjectData2`) of the tiles in view at
/// the layer's level. All creation and removal of live objects runs in frame actions under the frame's budget; only
/// big and special-area objects switch within the frame of a level change. Objects no larger than 100 m are culled
/// by the layer's grid cull manager, larger ones tested by per-object actions. Removable objects are hidden and
/// restored by position, special areas by id.
///
/// The big-tile file may be read on the map's loading thread; the main thread reads none of the tables before
/// `inited()` is true, which is published last. Everything else runs on the main thread.
class TileGridObjectLayerData2 final : public DecorationGridLayerData
{
public:
    using DecorationGridLayerData::SetObjectActiveFromAction;
    using MaterialChangeCallback = std::function<void(int32_t viewID, int32_t mtlType)>;

    /// Reads the template header, then the big tiles (on the loading thread when `asyncLoading`), then the
    /// removable objects.
    TileGridObjectLayerData2(const MapLayerDataHeader& header, Ptr<MapLayerLODConfig> lodConfig, const Ref<Map>& map,
                             std::vector<int32_t> bindingIDs, const Rect& realLayerBounds, bool asyncLoading,
                             bool enableObjectMaterialChange, bool enableFrustumCullMeshInstance,
                             std::vector<config::DecorationObjectModifierOption> decorationObjectModifierOptions,
                             std::shared_ptr<const MapStreams> streams);
    ~TileGridObjectLayerData2() override;

    // ---- Framework

    void OnDestroy() override;
    /// Queues the move; always false.
    bool UpdateViewport(const Rect& newViewport, float newZoom) override;

    // ---- Streaming, for the frame actions

    bool SetZoomFromAction(FrameAction& parent, float oldZoom, const Rect& oldViewport, float newZoom,
                           const Rect& newViewport);
    void UpdateViewportFromAction(FrameAction& parent, bool lodChanged, const Rect& oldViewport,
                                  const Rect& newViewport);
    bool UpdateViewRect(FrameAction& parent, const Rect2D& oldViewRect, const Rect2D& newViewRect);
    /// The tiles under a world viewport, in the layer's unturned space.
    Rect2D GetViewRect(const Rect& viewport) const;
    void SetObjectActiveTop(FrameAction& parent, bool active, bool changeLODInCurrentFrame, int32_t x, int32_t y);
    void SetObjectActiveFromAction(FrameAction& parent, int32_t oldLOD, int32_t newLOD, bool active, bool instant,
                                   bool hasInstantAction, int32_t x, int32_t y);
    void AddChildren(FrameAction& parent, int32_t newLOD, bool instantAction, bool hasInstantAction, int32_t tileX,
                     int32_t tileY, const ComplexGridBigTileData3* bigTileData);
    void RemoveChildren(FrameAction& parent, int32_t currentLOD, bool instant, bool hasInstantAction, int32_t tileX,
                        int32_t tileY);
    void OnTileObjectVisibilityChange(int64_t id, const Ptr<Object>& tileObj, bool visible);
    void UpdateCulling();

    // ---- Live objects

    void AddTileObject(const Ptr<TileObjectData2>& object);
    void RemoveTileObject(const Ptr<TileObjectData2>& object);
    void RegisterObjectToCullManager(TileObjectData2& object);
    /// The view over the unturned space of the layer.
    Rect UnrotatedMapViewport() const;

    // ---- The object table

    int32_t objectCount() const { return static_cast<int32_t>(mAllTileObjectsX.size()); }
    int32_t GetTileObjectViewID(int32_t objectIndex) const;
    const PrefabInitInfo2& GetTileObjectPrefabInfo(int32_t objectIndex) const;
    TileObjectType GetTileObjectType(int32_t objectIndex) const;
    Vector3 GetTileObjectPosition(int32_t objectIndex) const;
    Vector3 GetTileObjectScale(int32_t objectIndex) const;
    Quaternion GetTileObjectRotation(int32_t objectIndex) const;
    Rect GetTileObjectLocalBoundsInPrefab(int32_t objectIndex, float offsetX, float offsetZ) const;
    /// 0 for a level or an index outside the tile's lists.
    int32_t GetObjectID(int32_t lodLevel, const ComplexGridBigTileData3* tileData, int32_t tileIndex, int32_t index);
    /// None for an empty tile or one outside the grid.
    const ComplexGridBigTileData3* GetBigTileData(int32_t index) const;
    bool IsValidBigTile(int32_t index) const { return GetBigTileData(index) != nullptr; }
    Vector2 GetPositionOffset(int32_t x, int32_t y) const;
    bool IsObjectRemoved(int32_t viewID) const { return mRemovedViewIDs.contains(viewID); }
    bool dontUpdateTileBigObjectCulling(int32_t tileIndex) const;
    DecorationObjectHidingFilterMask GetDecorationHidingFilterMask(int32_t prefabInfoIndex) const;

    // ---- Removable objects

    void RemoveRemovableObject(Vector3 position);
    void AddRemovableObject(Vector3 position);
    void HideObject(int32_t id);
    void ShowObject(int32_t id);
    const RemovableObjectData* FindRemovableObject(Vector3 position) const;
    /// Nothing is added: 0.
    int32_t AddDynamicObject(const std::vector<std::string>& paths, Vector3 position);
    bool HasDynamicObject(int32_t id) const;

    // ---- Special areas and materials

    bool enableSpecialArea() const { return !mSpecialAreas.empty(); }
    const SpecialArea* GetSpecialAreaByViewID(int32_t viewID) const;
    const SpecialArea* GetSpecialArea(int32_t areaID) const;
    void HideSpecialAreaObject(int32_t areaID);
    void ShowSpecialAreaObject(int32_t areaID);
    int32_t GetSpecialObjectViewID(int32_t areaID, int32_t lod) const;
    void ChangeObjectsMaterialInSpecialArea(int32_t areaID, int32_t state);
    void ChangeObjectsMaterialInRange(float minX, float minZ, float maxX, float maxZ, int32_t mtlType);
    void GetObjectsDataInRange(Vector3 center, float width, float height);
    int32_t GetObjectState(int32_t viewID) const;
    int32_t SetObjectState(int32_t viewID, bool specialMaterial);
    bool IsObjectInSpecialArea(int32_t viewID) const { return mViewIDToDynamicSpecialAreaState.contains(viewID); }
    void ChangeObjectsMaterial(const std::vector<DecorationObjectInfo>& objects, bool specialMaterial);
    void ChangeObjectMaterial(const DecorationObjectInfo& object, bool specialMaterial);
    void GetAllDecorationObjectsInfo(std::vector<DecorationObjectInfo>& list) const;

    // ---- Settings and callbacks

    void SetScaleConfig(std::vector<Ptr<KeepScaleConfig>> configs);
    /// None before `SetScaleConfig`.
    const KeepScaleUpdater* scaleUpdater() const { return mScaleUpdater.get(); }
    void SetObjectTypeChangeCallback(TileObjectData2Callback callback) { mOnObjectTypeChange = std::move(callback); }
    void SetObjectMaterialChangeCallback(MaterialChangeCallback callback)
    {
        mOnObjectMaterialChange = std::move(callback);
    }

    TileObjectDataPool2& pool() { return *mPool; }
    float objectScale() const { return mScaleFactorAtCameraHeight; }
    bool hasScaleObject() const { return mHasScaleObject; }
    void SetHasScaleObject(bool value) { mHasScaleObject = value; }
    const std::vector<config::DecorationObjectModifierOption>& decorationObjectModifierOptions() const
    {
        return mDecorationObjectModifierOptions;
    }
    bool enableFrustumCullMeshInstance() const { return mEnableFrustumCullMeshInstance; }
    const Ptr<MeshGroupConfigData>& meshGroupConfigData() const { return mMeshGroupConfigData; }
    void SetMeshGroupConfigData(Ptr<MeshGroupConfigData> data) { mMeshGroupConfigData = std::move(data); }
    int actionQueueIndex() const { return mActionQueueIndex; }
    int updateActionQueueIndex() const { return mUpdateActionQueueIndex; }
    const Ptr<CullManager>& cullManager() const { return mTileObjectCullManager; }

    /// Shared by every decoration layer; it stops at 10000.
    static int32_t actionTimeStamp() { return mActionTimeStamp; }
    static void ResetActionTimeStamp() { mActionTimeStamp = 0; }

private:
    void LoadAllTiles(const std::string& path, bool asyncLoading);
    void DoLoadAllTiles(TextStream stream, bool asyncLoading);
    void LoadTileTask(const TextStream& stream);
    void InitLayer(bool useOptimizedFormat);
    /// False, with the reason logged, when the file names what the tables do not hold.
    bool CheckTables(const DecorationBigTileFile& file) const;
    void FillTables(DecorationBigTileFile& file);
    void LoadRemovableObjects(const TextStream& stream);
    void LoadPrefabInfos(const std::string& path);
    bool IsValidTile(int32_t x, int32_t y) const;
    /// Makes now, visible as the view allows, an object of a removable record that its tile shows but that was
    /// skipped while it was removed.
    void ReleaseLeftOvers(const RemovableLODObjectData& lod);
    void CreateMissingObject(const RemovableObjectRecord::Piece& piece, int32_t lod, int32_t id);
    /// Makes an add action, runs it and lets it go.
    void RunAddAction(int32_t objectIndex, int32_t tileX, int32_t tileY, int32_t id, int32_t lod);
    std::vector<Ptr<TileObjectData2>>& TileChildren(int32_t tileIndex);

    std::vector<float> mAllTileObjectsX;
    std::vector<float> mAllTileObjectsZ;
    std::vector<int32_t> mAllTileObjectsViewID;
    std::vector<int32_t> mAllTileObjectsPrefabInitInfoIndex;
    std::vector<TileObjectType> mAllTileObjectsType;
    /// Rows × columns; none for the plain form of the file.
    std::vector<std::unique_ptr<ComplexGridBigTileData3>> mBigTileDatas3;
    int32_t mGridObjectCountInLOD0 = 0;
    int32_t mMaxObjectCountInOneGrid = 0;
    bool mCalculateObjectID = false;
    std::unordered_map<int32_t, DecorationObjectHidingFilterMask> mPrefabInfoIndexToObjectTypeMask;

    std::unordered_map<ExactPosition, RemovableObjectData, ExactPositionHash> mRemovableObjects;
    std::unordered_set<int32_t> mRemovedViewIDs;

    std::unordered_map<int32_t, std::shared_ptr<SpecialArea>> mSpecialAreas;
    std::unordered_map<int32_t, std::shared_ptr<SpecialArea>> mViewIDToSpecialArea;
    std::unordered_map<int32_t, int32_t> mViewIDToDynamicSpecialAreaState;
    bool mEnableObjectMaterialTypeChange = true;
    MaterialChangeCallback mOnObjectMaterialChange;
    TileObjectData2Callback mOnObjectTypeChange;

    std::vector<config::DecorationObjectModifierOption> mDecorationObjectModifierOptions;
    Ptr<MeshGroupConfigData> mMeshGroupConfigData;
    bool mEnableFrustumCullMeshInstance = false;

    float mScaleFactorAtCameraHeight = 1;
    bool mHasScaleObject = false;
    /// Built from the layer's keep-scale settings; the layer itself leaves its objects' scale as it is.
    std::unique_ptr<KeepScaleUpdater> mScaleUpdater;

    Ptr<CullManager> mTileObjectCullManager;
    int mActionQueueIndex = 0;
    int mUpdateActionQueueIndex = 0;
    int mOverlapActionQueueIndex = 0;

    std::vector<Ptr<FrameAction>> mSortedActions;
    std::vector<Ptr<FrameAction>> mInstantActions;
    std::vector<int32_t> mTemporaryObjectViewIDs;

    std::unique_ptr<TileObjectDataPool2> mPool;
    TextStream mRemovableObjectsStream;

    static inline int32_t mActionTimeStamp = 0;
};

} // namespace QEL::Map
