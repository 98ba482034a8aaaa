#pragma once

#include "base/containers/OrderedMap.h"
#include "base/math/Matrix4x4.h"
#include "base/math/Plane.h"
#include "base/math/Ray.h"
#include "base/math/Rect.h"
#include "base/math/Vector2.h"
#include "base/math/Vector3.h"
#include "base/object/CallbackList.h"
#include "map/Fwd.h"
#include "map/layers/CullManager.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Camera;
} // namespace engine

namespace QEL::Map {

class BaseObject;
class DetailSprites;
class GameMessageQueue;
class IMapObjectData;
class MapObjectView;
class FrameAction;
class FrameActionManager;
enum class FrameActionType : int32_t;
class IBlendTerrainLayer;
class IMapGlobalObstacleManager;
class INavigationManager;
class LODLayer;
class MapBackgroundOperationThread;
class MapCameras;
class MapData;
class MapDataBinding;
class MapLayerBase;
class MapObjectManager;
class MapSetting;
class MapStreams;
class MapView;
class ModelLoadingTaskManager;
class ModelTemplate;
class PrefabLoadingQueue;
class RuntimeRuinLayer;
struct ModelTemplateLODInfo;
struct ChildPrefabTransform;

namespace config {
class TerramoldData;
class MapGlobalObstacleManager;
class ModelTemplate;
} // namespace config

/// An event that any thread may subscribe to and leave; it is raised on the main thread. Subscribers are keyed by
/// their owner, so a callback is taken out by owner or by id, never by comparing functions.
template <class... Args>
class MapEvent
{
public:
    template <class Owner, class Function>
    CallbackId Add(const Owner& owner, Function function)
    {
        std::lock_guard lock(mLock);
        return mList.Add(owner, std::move(function));
    }
    CallbackId Add(Action<Args...> callback)
    {
        std::lock_guard lock(mLock);
        return mList.Add(std::move(callback));
    }
    /// Adds the callback as an entry that its subscription takes out of this event, from any thread.
    template <class Owner, class Function>
    [[nodiscard]] Subscription Subscribe(const Owner& owner, Function function)
    {
        return Subscribe(Action<Args...>(owner, std::move(function)));
    }
    [[nodiscard]] Subscription Subscribe(Action<Args...> callback)
    {
        std::lock_guard lock(mLock);
        if (!mLink) {
            mLink = std::make_shared<base::detail::ListLinkTo<MapEvent>>(this);
        }
        return {mLink, mList.Add(std::move(callback))};
    }
    void Remove(CallbackId id)
    {
        std::lock_guard lock(mLock);
        mList.Remove(id);
    }
    void RemoveAll(const Object* owner)
    {
        std::lock_guard lock(mLock);
        mList.RemoveAll(owner);
    }
    void Invoke(Args... args)
    {
        std::lock_guard lock(mLock);
        mList.Invoke(args...);
    }
    size_t size() const
    {
        std::lock_guard lock(mLock);
        return mList.Count();
    }

private:
    mutable std::recursive_mutex mLock;
    CallbackList<Args...> mList;
    std::shared_ptr<base::detail::ListLinkTo<MapEvent>> mLink;
};

/// Hears of what a map does; nothing in the game installs one.
class MapEventListener
{
public:
    virtual ~MapEventListener() = default;
    virtual void OnMapLayerLoaded(const Ptr<MapLayerBase>& mapLayer) = 0;
    virtual void OnAddMapObject(IMapObjectData& /*objectData*/, int32_t /*layerID*/) {}
    virtual void OnMapObjectLODChange(const Ptr<MapObjectView>& /*view*/) {}
};

/// One loaded map: its layers, its data and templates, its view, the registry of its objects, culling, loading
/// queues, data bindings with their obstacles, and navigation. The map manager makes it and loads it, either at once
/// on the main thread (`Load`) or its data on the loading thread (`LoadData`) and its view later on the main thread.
/// Then its owner calls `Update` and `LateUpdate` once per frame. Main thread, but for `LoadData` and what it calls,
/// which run while no other thread uses the map; the events may be subscribed from any thread.
class Map : public Object
{
public:
    Map(std::string name, std::shared_ptr<MapSetting> mapSetting, bool isEditorMap = false,
        std::shared_ptr<MapEventListener> listener = nullptr);
    ~Map() override;

    /// The map the rest of the engine works on, or none.
    static Ptr<Map> currentMap();
    static void SetCurrentMap(const Ref<Map>& map);

    // ---- Life cycle (map manager)

    void Load(const Ptr<config::TerramoldData>& data, const Ptr<MapCameras>& camera, Vector3 viewCenter,
              const Rect& viewport, std::string activeBindingName, int pathFindingThreadCount);
    void LoadData(const Ptr<config::TerramoldData>& data, Vector3 viewCenter, const Rect& viewport,
                  std::string activeBindingName, std::shared_ptr<const MapStreams> streams, int pathFindingThreadCount);
    /// After a background load, once the view exists.
    void FinishSplitLoading();
    void LoadDetailSprites(const std::string& spritePath, const std::string& spawnPointPath,
                           const std::string& scaleConfigPath);
    void Unload();
    /// Every layer, then the camera collider.
    void SetActive(bool active);

    virtual void OnUnload() {}
    virtual void LoadMapDataOnly(const Ptr<config::TerramoldData>& data, Vector3 viewCenter,
                                 const std::string& activeBindingName);
    virtual void LoadMapData(const Ptr<config::TerramoldData>& data, const Ptr<MapCameras>& camera, Vector3 viewCenter,
                             const std::string& activeBindingName);
    virtual std::shared_ptr<IMapGlobalObstacleManager>
    CreateGlobalObstacleManager(const config::MapGlobalObstacleManager& record, bool onlyLoadData);

    // ---- Per frame

    void Update();
    void LateUpdate();

    // ---- Layers

    bool AddMapLayer(const Ptr<MapLayerBase>& layer);
    bool RemoveMapLayerByIndex(int index);
    bool RemoveMapLayerByID(int32_t id);
    Ptr<MapLayerBase> GetMapLayerByIndex(int index) const;
    int GetMapLayerCount() const { return static_cast<int>(mMapLayers.size()); }
    const std::vector<Ptr<MapLayerBase>>& mapLayers() const { return mMapLayers; }
    void OnMapLayerLoaded(const Ptr<MapLayerBase>& layer);
    void OnMapLayerLODChanged(const std::string& layerName, int lod);
    /// The last added layer of that registered layer kind ("LODLayer", "GridModelLayer2", ...), or none.
    Ptr<MapLayerBase> GetTypedLayer(const std::string& typeName) const;

    // ---- Frame actions

    /// The index of the queue of that name, added when there is none.
    int AddFrameActionQueue(const std::string& debugName);
    void AddFrameAction(int queueIndex, const Ptr<FrameAction>& action, bool addFirst);
    bool RemoveFrameAction(int queueIndex, int64_t key);
    bool RemoveFrameActionsOfType(int queueIndex, FrameActionType type);
    FrameActionManager& frameActionManager() { return *mFrameActionManager; }
    /// Who hears of what the layers' objects do; kept for the map's life.
    GameMessageQueue& messageQueue() { return *mMessageQueue; }

    // ---- Objects

    void AddObject(const Ptr<BaseObject>& obj);
    void RemoveObject(const Ptr<BaseObject>& obj);
    void RemoveObject(int32_t id);
    Ptr<BaseObject> FindObject(int32_t id) const;
    void DestroyObject(int32_t id);
    void DestroyObject(const Ptr<BaseObject>& obj);

    // ---- Model templates

    Ptr<ModelTemplate> AddModelTemplate(const std::string& prefabPath, const Rect& bounds, bool isTileModelTemplate,
                                        std::vector<std::vector<Ptr<ModelTemplate>>> childrenModelTemplates,
                                        std::vector<std::vector<ChildPrefabTransform>> childPrefabTransforms,
                                        std::shared_ptr<const ModelTemplateLODInfo> lodInfo, int32_t id = 0,
                                        bool preload = false);
    void PreloadUsedPrefabs(bool instantiate);
    /// The levels of a template of the data file, with their paths from the file's table of texts.
    static std::shared_ptr<const ModelTemplateLODInfo>
    CreateModelTemplateLODInfo(const config::ModelTemplate& record, const std::vector<std::string>& stringTable);
    Ptr<ModelTemplate> FindModelTemplate(const std::string& prefabPath) const;
    Ptr<ModelTemplate> GetOrCreateModelTemplate(bool multithreading, int32_t objectDataID,
                                                const std::string& prefabPath, const Rect& bounds,
                                                bool tileModelTemplate, bool preload = false);
    Ptr<ModelTemplate> GetEntityModelTemplate(int32_t objectDataID) const;
    void ReplaceModelTemplatePrefab(const std::string& oldPrefabPath, const std::string& newPrefabPath);
    bool HasCachedObject(const std::string& prefabPath) const;
    int32_t nextCustomObjectID();

    // ---- Zoom and camera

    float GetZoom() const;
    void SetZoom(float zoom);
    float CalculateCameraZoom(float cameraHeight) const;
    float CalculateCameraHeightFromZoom(float zoom) const;
    /// (minimum, maximum) height of the active camera setting, or (0, 0).
    Vector2 GetCameraMoveHeightRange() const;

    // ---- Viewport and camera geometry

    void UpdateViewport();
    Rect GetViewportRect(const Ref<Camera>& camera, float fov, Vector3 cameraPos);
    Rect GetViewportRect();
    static bool GetRayPlaneIntersection(const Plane& plane, const Ray& ray, Vector3& intersection);
    Vector2 GetViewportSize(float widthExtension, float heightExtension);
    Vector2 CalculateViewportSizeFromHeight(float height);
    float GetCameraFOVAtHeight(float cameraHeight) const;
    static Vector3 GetViewCenterFromCamera(Vector3 forward, Vector3 cameraPos);
    Vector3 CalculateCameraPositionFromLookAtPosition(float posX, float posZ, float cameraHeight, float posY = 0) const;
    static Vector3 CalculateCameraPositionFromLookAtPositionWithRotation(float posX, float posZ, float cameraHeight,
                                                                         float xRot, float yRot);
    void SetLookAtPosition(Vector3 newViewCenter);
    Vector3 FromScreenToWorldPosition(Vector2 screenPos, float planeHeight = 0) const;

    // ---- Obstacles and navigation

    bool IsIntersectedWithObstacles(float centerX, float centerZ, float radius, bool multithread,
                                    int32_t bindingID = 0) const;
    bool IsPointIntersectedWithObstacles(float posX, float posZ, int32_t bindingID = 0) const;
    bool IsObstacleGrid(int32_t x, int32_t y, int32_t bindingID = 0) const;
    bool FindIntersectionWithObstacle(Vector2 start, Vector2 end, Vector2& intersection, Vector2& normal,
                                      Vector2& edgeDirection) const;
    /// 0 without an active binding's dynamic obstacles.
    int32_t RegisterDynamicCircleObstacle(Vector2 center, float radius);
    int32_t RegisterDynamicRectangleObstacle(Vector2 center, Vector2 size, const Matrix4x4& worldTransform);
    void UnregisterDynamicObstacle(int32_t id);
    void FindPath(Vector3 start, Vector3 end, std::vector<Vector3>& path, bool enableWalkToNearestEdge = false);
    void FindPathWithMultithreading(Vector3 start, Vector3 end, std::vector<Vector3>& path, int threadIndex,
                                    bool enableWalkToNearestEdge = false);
    void SetRegionState(int32_t regionID, bool enable);
    bool GetRegionState(int32_t regionID) const;
    int32_t GetNavMeshRegionID(Vector3 pos) const;
    std::optional<std::vector<int32_t>> GetNavMeshRegionIDs(Vector3 center, float radius) const;
    int32_t GetRegionID(Vector3 pos) const;
    void GetIntersectedRegions(Vector3 center, float radius, std::vector<int32_t>& list) const;
    float GetTerrainHeightAtPos(float x, float z) const;
    Ptr<MapDataBinding> GetMapDataBindingByID(int32_t id) const;
    Ptr<MapDataBinding> GetActiveBinding() const;

    // ---- Culling

    int64_t RegisterCullObject(float radius, float centerX, float centerZ,
                               CullManager::VisibilityChangeCallback visibilityChangeCallback, Ptr<Object> customParam,
                               bool& isVisible);
    void UnregisterCullObject(int64_t id);
    bool IsCullObjectVisible(float radius, float centerX, float centerZ) const;

    // ---- Accessors

    const std::string& name() const { return mName; }
    Vector3 origin() const;
    /// The node of the view's root, or none.
    Ref<Node> root() const;
    Ptr<MapCameras> camera() const;
    Vector3 viewCenter() const;
    float mapWidth() const;
    float mapHeight() const;
    const Ptr<MapData>& data() const { return mData; }
    const Ptr<MapView>& view() const { return mView; }
    void SetView(Ptr<MapView> view) { mView = std::move(view); }
    ModelLoadingTaskManager& loadingTaskManager() { return *mLoadingTaskManager; }
    PrefabLoadingQueue& prefabLoadingQueue() { return *mPrefabLoadingQueue; }
    const std::shared_ptr<MapEventListener>& eventListener() const { return mMapEventListener; }
    bool enableLOD = true;
    bool isEditorMode() const { return mIsEditorMap; }
    const std::string& dataFolder() const { return mDataFolder; }
    const std::vector<Ptr<MapDataBinding>>& bindings() const { return mBindings; }
    int32_t activeBindingID() const { return mActiveBindingID; }
    const std::shared_ptr<INavigationManager>& mapNavigationManager() const { return mMapNavigationManager; }
    const Ptr<config::TerramoldData>& configData() const { return mConfigData; }
    const std::shared_ptr<CullManager::CullObjectPool>& cullObjectPool() const { return mCullObjectPool; }
    const Ptr<CullManager>& cullManager() const { return mCullManager; }
    const std::shared_ptr<MapSetting>& mapSetting() const { return mMapSetting; }
    MapObjectManager& objectManager() { return *mObjectManager; }
    MapBackgroundOperationThread* backgroundOperationThread() const { return mMapBackgroundOperationThread.get(); }
    /// The blend terrain layer, seen through what the map asks of it; none without one.
    IBlendTerrainLayer* activeBlendTerrainLayer() const;
    Ptr<LODLayer> lodLayer() const;
    Ptr<MapLayerBase> decorationLayer() const { return GetTypedLayer("GridModelLayer2"); }
    Ptr<MapLayerBase> cityTerritoryLayer() const { return GetTypedLayer("CityTerritoryLayer"); }
    Ptr<MapLayerBase> varyingTileSizeTerrainLayer() const { return GetTypedLayer("VaryingTileSizeTerrainLayer"); }
    Ptr<MapLayerBase> shapeLayer() const { return GetTypedLayer("RuntimeShapeLayer"); }
    const RuntimeRuinLayer* runtimeRuinLayer() const { return mRuntimeRuinLayer.get(); }
    /// None before `LoadDetailSprites` and after the unload.
    DetailSprites* detailSprites() const { return mDetailSprites.get(); }

    // ---- Viewport state

    Rect viewport;
    Rect originalViewport;
    Vector3 mRealViewportBottomLeft;
    Vector3 mRealViewportTopLeft;
    Vector3 mRealViewportBottomRight;
    Vector3 mRealViewportTopRight;
    Vector3 mLastUpdateCameraPos;

    // ---- Events

    MapEvent<float> ZoomChangeEvent;
    MapEvent<float> CameraHeightChangeEvent;
    MapEvent<const std::string&, int> MapLayerLODChangeEvent;

private:
    void InitCullManager(const Ptr<config::TerramoldData>& data);
    void CreateNavigationManager(bool custom, const std::string& navDataFilePath, int pathFindingThreadCount,
                                 std::shared_ptr<const MapStreams> streams, bool initInMainThread);
    void BuildMapData(const Ptr<config::TerramoldData>& data, Vector3 viewCenter, const std::string& activeBindingName,
                      bool onlyLoadData);
    void CreateLODManager(const config::TerramoldData& data);
    void LoadMapDataBindings(const config::TerramoldData& data, const std::string& activeBindingName,
                             bool onlyLoadData);
    void LoadModelTemplates(const config::TerramoldData& data);
    void LoadTerrainPrefabManager(const config::TerramoldData& data);
    void LoadVaryingTileSizeTerrainPrefabManager(const config::TerramoldData& data);
    static const char* TypedSlotOf(const Ptr<MapLayerBase>& layer);
    /// Whether the layer's exact class is one that the layer list makes.
    static bool IsKnownLayerType(const Ptr<MapLayerBase>& layer);

    std::string mName;
    std::shared_ptr<MapSetting> mMapSetting;
    bool mIsEditorMap = false;
    Ptr<MapData> mData;
    std::shared_ptr<class MapLODManager> mPendingLODManager;
    Ptr<config::TerramoldData> mConfigData;
    std::string mDataFolder;
    Ptr<MapView> mView;
    std::vector<Ptr<MapLayerBase>> mMapLayers;
    OrderedMap<std::string, Ptr<MapLayerBase>> mTypedLayers;
    std::unique_ptr<MapObjectManager> mObjectManager;
    std::unique_ptr<FrameActionManager> mFrameActionManager;
    std::unique_ptr<GameMessageQueue> mMessageQueue;
    Ptr<CullManager> mCullManager;
    std::shared_ptr<CullManager::CullObjectPool> mCullObjectPool;
    std::unique_ptr<PrefabLoadingQueue> mPrefabLoadingQueue;
    std::unique_ptr<ModelLoadingTaskManager> mLoadingTaskManager;
    std::vector<Ptr<MapDataBinding>> mBindings;
    int32_t mActiveBindingID = 0;
    std::shared_ptr<INavigationManager> mMapNavigationManager;
    std::unique_ptr<MapBackgroundOperationThread> mMapBackgroundOperationThread;
    std::shared_ptr<MapEventListener> mMapEventListener;
    std::unique_ptr<RuntimeRuinLayer> mRuntimeRuinLayer;
    std::unique_ptr<DetailSprites> mDetailSprites;
};

} // namespace QEL::Map
