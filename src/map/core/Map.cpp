/*
 * Runs one map from loading to unloading and is the front through which other code reaches its
 * layers, objects, camera geometry, obstacles, navigation and culling. Load builds data and view
 * in one go, while LoadData prepares the data without a view and FinishSplitLoading completes the
 * bindings. Per frame, Update refreshes the viewport and feeds loading, objects and culling, then
 * LateUpdate runs the queued frame actions and the layers. Most queries hand over to a manager and
 * give null, 0 or false while it is absent. Unload takes the parts down in a fixed order.
 */
#include "map/core/Map.h"

#include "core/log/D.h"
#include "engine/assets/Bundle.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "map/camera/MapCameraMgr.h"
#include "map/camera/MapCameraSetting.h"
#include "map/camera/MapCameras.h"
#include "map/core/MapManager.h"
#include "map/core/MapSetting.h"
#include "map/core/MapStreams.h"
#include "map/core/MapView.h"
#include "map/core/ObstacleServices.h"
#include "map/data/MapCoreDef.h"
#include "map/data/MapData.h"
#include "map/data/MapDataBinding.h"
#include "map/data/TerramoldData.h"
#include "map/layers/DetailSprites.h"
#include "map/layers/FrameAction.h"
#include "map/layers/IBlendTerrainLayer.h"
#include "map/layers/LODLayer.h"
#include "map/layers/MapLayerBase.h"
#include "map/layers/MapLayerView.h"
#include "map/layers/RuntimeRuinLayer.h"
#include "map/loading/MapBackgroundOperationThread.h"
#include "map/loading/ModelLoadingTaskManager.h"
#include "map/loading/PrefabLoadingQueue.h"
#include "map/lod/KeepScaleConfig.h"
#include "map/models/CrossfadeModel.h"
#include "map/module/MapModule.h"
#include "map/navigation/EngineNavigationManager.h"
#include "map/navigation/MapNavigationManager.h"
#include "map/objects/MapObjectManager.h"
#include "map/templates/ModelTemplate.h"
#include "map/utils/GameMessageQueue.h"
#include "map/view/GroundProjection.h"

#include <array>
#include <cmath>

namespace QEL::Map {
namespace {

constexpr float kCullGridSize = 80;
constexpr size_t kCullObjectPoolCapacity = 10000;
// About 3.3 milliseconds, the time given to the prefab loading queue.
constexpr double kPrefabLoadingSecondsPerFrame = 1.0 / 300;
constexpr float kDegreesToRadians = 0.017453292f;

/// The layer kinds that the map keeps a handle of, by their registered names.
constexpr std::array<const char*, 15> kTypedSlots = {
    "BlendTerrainLayer",  "VaryingTileSizeTerrainLayer",  "SplitFogLayer", "GridModelLayer",     "RuntimeShapeLayer",
    "GridModelLayer2",    "RuntimeDecorationBorderLayer", "RiverLayer",    "CircleBorderLayer",  "SplineLayer",
    "RuntimeRegionLayer", "RuntimeRegionColorLayer",      "LODLayer",      "DynamicObjectLayer", "CityTerritoryLayer"};

// One slot for the whole process, created on first use. It is returned by reference so that
// SetCurrentMap and Unload can assign to it.
Ref<Map>& Current()
{
    static Ref<Map> current;
    return current;
}

} // namespace

Map::Map(std::string name, std::shared_ptr<MapSetting> mapSetting, bool isEditorMap,
         std::shared_ptr<MapEventListener> listener)
    : mName(std::move(name)),
      mMapSetting(std::move(mapSetting)),
      mIsEditorMap(isEditorMap),
      mObjectManager(std::make_unique<MapObjectManager>()),
      mFrameActionManager(std::make_unique<FrameActionManager>(isEditorMap)),
      mMessageQueue(std::make_unique<GameMessageQueue>()),
      mCullManager(New<CullManager>()),
      mCullObjectPool(CullManager::CreateObjectPool(kCullObjectPoolCapacity)),
      mPrefabLoadingQueue(std::make_unique<PrefabLoadingQueue>(kPrefabLoadingSecondsPerFrame)),
      mLoadingTaskManager(std::make_unique<ModelLoadingTaskManager>()),
      mMapEventListener(std::move(listener))
{
    // The binding with id 0 exists from the start, under the name that Load and LoadData use when
    // they are given an empty binding name.
    mBindings.push_back(New<MapDataBinding>("default", 0));
    // The member is tested because the parameter was moved from and is empty by now. The thread is
    // only created here; Load starts it once the cull manager is set up.
    if (mMapSetting && mMapSetting->useBackgroundThread) {
        mMapBackgroundOperationThread = std::make_unique<MapBackgroundOperationThread>();
    }
}

Map::~Map()
{
    // Covers a map that is destroyed without Unload: the worker must end before the members it
    // reads are destroyed. After Unload the pointer is null and nothing happens here.
    if (mMapBackgroundOperationThread) {
        mMapBackgroundOperationThread->Stop();
    }
}

Ptr<Map> Map::currentMap()
{
    return Ptr<Map>(Current());
}

void Map::SetCurrentMap(const Ref<Map>& map)
{
    Current() = map;
}

// ---- Life cycle

void Map::InitCullManager(const Ptr<config::TerramoldData>& data)
{
    // The cull grid is laid out from the map's origin with the width and height of the loaded
    // data, in cells of kCullGridSize, and takes its objects from the pool made in the
    // constructor.
    mCullManager->Init(Ref<Map>(this), origin(), kCullGridSize, data->map->width, data->map->height, 0, false,
                       mCullObjectPool);
}

void Map::Load(const Ptr<config::TerramoldData>& data, const Ptr<MapCameras>& camera, Vector3 viewCenter,
               const Rect& viewport, std::string activeBindingName, int pathFindingThreadCount)
{
    // Both rectangles start equal. UpdateViewport later keeps the camera's own view in
    // `originalViewport` and the enlarged one in `viewport`.
    this->viewport = viewport;
    originalViewport = viewport;
    New<MapView>(Ref<Map>(this), viewCenter, camera, mIsEditorMap, data);
    LoadMapData(data, camera, viewCenter, activeBindingName.empty() ? "default" : activeBindingName);
    InitCullManager(data);
    CreateNavigationManager(data->map->useCustomNavigation, MapCoreDef::GetNavMeshDataFilePath(mDataFolder, ""),
                            pathFindingThreadCount, nullptr, true);
    if (!mIsEditorMap) {
        mRuntimeRuinLayer =
            std::make_unique<RuntimeRuinLayer>(MapCoreDef::GetRuntimeRuinDataFilePath(mDataFolder), nullptr);
    }
    // Started last, because the worker reads the cull manager, which has to be initialized before
    // that.
    if (mMapBackgroundOperationThread) {
        mMapBackgroundOperationThread->Start();
    }
}

void Map::LoadData(const Ptr<config::TerramoldData>& data, Vector3 viewCenter, const Rect& viewport,
                   std::string activeBindingName, std::shared_ptr<const MapStreams> streams, int pathFindingThreadCount)
{
    this->viewport = viewport;
    originalViewport = viewport;
    // The half of loading that needs neither view nor camera. Navigation is created with
    // `initInMainThread` false, so its main-thread step is not run here.
    LoadMapDataOnly(data, viewCenter, activeBindingName.empty() ? "default" : activeBindingName);
    // Kept until FinishSplitLoading lets it go.
    mConfigData = data;
    InitCullManager(data);
    CreateNavigationManager(data->map->useCustomNavigation, MapCoreDef::GetNavMeshDataFilePath(mDataFolder, ""),
                            pathFindingThreadCount, streams, false);
    if (!mIsEditorMap) {
        // The ruin layer gets a plain pointer and so no share in the streams, unlike the
        // navigation table, which holds a shared one.
        mRuntimeRuinLayer =
            std::make_unique<RuntimeRuinLayer>(MapCoreDef::GetRuntimeRuinDataFilePath(mDataFolder), streams.get());
    }
}

void Map::FinishSplitLoading()
{
    mConfigData = nullptr;
    for (const Ptr<MapDataBinding>& binding : mBindings) {
        // Only the bindings that were given obstacle managers have views to build.
        if (binding->globalObstacleManager()) {
            binding->FinishSplitLoading();
        }
    }
}

void Map::LoadDetailSprites(const std::string& spritePath, const std::string& spawnPointPath,
                            const std::string& scaleConfigPath)
{
    const Ptr<KeepScaleConfig> scaleConfig = KeepScaleConfig::LoadFrom(scaleConfigPath);
    // Maps for which this was not called have no detail sprites, which is why LateUpdate and
    // Unload test the pointer first.
    mDetailSprites = std::make_unique<DetailSprites>();
    mDetailSprites->Init(spritePath, spawnPointPath, scaleConfig, Ref<Map>(this));
}

void Map::CreateNavigationManager(bool custom, const std::string& navDataFilePath, int pathFindingThreadCount,
                                  std::shared_ptr<const MapStreams> streams, bool initInMainThread)
{
    // There are three outcomes: a custom mesh gives the map's own manager, in the editor too; a
    // runtime map without one gives the engine's service; an editor map without one gets no
    // manager. The queries below therefore test the pointer.
    if (!custom) {
        // Maps without a navigation mesh of their own ask the engine's navigation service; editor maps ask nothing.
        if (!mIsEditorMap) {
            mMapNavigationManager = std::make_shared<EngineNavigationManager>(navDataFilePath);
            if (initInMainThread) {
                mMapNavigationManager->InitInMainThread();
            }
        }
        return;
    }
    Nav::MapStreamTable table;
    if (streams) {
        // The lambda captures the shared pointer by value, so the streams live as long as any copy
        // of the table. Without streams the table stays empty.
        table = [streams](const std::string& path) { return streams->Get(path); };
    }
    mMapNavigationManager = std::make_shared<Nav::MapNavigationManager>(navDataFilePath, pathFindingThreadCount, table);
    if (initInMainThread) {
        mMapNavigationManager->InitInMainThread();
    }
}

void Map::Unload()
{
    // The order below matters: the parts that use the managers, such as layers, bindings and view,
    // go before the managers themselves.
    OnUnload();
    if (mDetailSprites) {
        mDetailSprites->OnDestroy();
        mDetailSprites.reset();
    }
    // Unloads the newest layer first, so a layer goes before those added earlier. The loop walks a
    // copy because a layer may change the map's list while it unloads, which would invalidate the
    // iterators.
    const std::vector<Ptr<MapLayerBase>> layers = mMapLayers;
    for (auto layer = layers.rbegin(); layer != layers.rend(); ++layer) {
        try {
            (*layer)->Unload();
        } catch (...) {
            // A layer that fails is logged and the rest still unload.
            D::Exception("while unloading a map layer");
        }
    }
    if (mData) {
        mData->OnDestroy();
    }
    for (const Ptr<MapDataBinding>& binding : mBindings) {
        binding->OnDestroy();
    }
    if (mView) {
        mView->OnDestroy();
        // From here on root() and camera() give null, so later steps that ask for them must cope
        // with that.
        mView = nullptr;
    }
    // The culling worker reads the cull manager: it ends before the manager goes.
    if (mMapBackgroundOperationThread) {
        mMapBackgroundOperationThread->Stop();
    }
    // Work still queued belongs to the layers that just went.
    mFrameActionManager = std::make_unique<FrameActionManager>(mIsEditorMap);
    mObjectManager->OnDestroy();
    mCullManager->OnDestroy();
    mMapLayers.clear();
    mTypedLayers.clear();
    // Only the current map stops being current: unloading the map left behind took the current one with it.
    if (Current().Get() == this) {
        Current() = nullptr;
    }
    CrossfadeModel::Clear(this);
    if (MapModule::callUnloadUnusedAssets()) {
        engine::Bundle::ReleaseUnusedAssets();
    }
    // Once this is reset, path and region queries give their empty answers.
    if (mMapNavigationManager) {
        mMapNavigationManager->OnDestroy();
        mMapNavigationManager.reset();
    }
    mRuntimeRuinLayer.reset();
    mCullObjectPool->OnDestroy();
    // The thread was stopped above; resetting the pointer leaves the destructor nothing to do.
    mMapBackgroundOperationThread.reset();
}

void Map::SetActive(bool active)
{
    for (const Ptr<MapLayerBase>& layer : mMapLayers) {
        layer->SetActive(active);
    }
    if (mView) {
        mView->SetCameraColliderActive(active);
    }
}

// ---- Per frame

void Map::Update()
{
    // Comes first so that the culling at the end of this frame works with the present camera
    // position.
    UpdateViewport();
    mPrefabLoadingQueue->Update();
    mLoadingTaskManager->Update();
    mObjectManager->Update();
    CrossfadeModel::UpdateAll(MapCameraMgr::currentCameraHeight());
    // Culling uses the camera's own view, not the enlarged `viewport`.
    mCullManager->UpdateViewport(originalViewport);
}

void Map::LateUpdate()
{
    // Each step below has its own handler, so an exception in the frame actions does not keep the
    // sprites or the layers from their update.
    try {
        mFrameActionManager->Update();
    } catch (...) {
        D::Exception("while running the frame actions");
    }
    if (mDetailSprites) {
        try {
            mDetailSprites->Update();
        } catch (...) {
            D::Exception("while updating the detail sprites");
        }
    }
    // A copy, since a layer may add or remove layers while it updates. A layer added in this loop
    // gets its first update in the next call.
    const std::vector<Ptr<MapLayerBase>> layers = mMapLayers;
    for (const Ptr<MapLayerBase>& layer : layers) {
        try {
            layer->Update();
        } catch (...) {
            D::Exception("while updating a map layer");
        }
    }
}

// ---- Layers

const char* Map::TypedSlotOf(const Ptr<MapLayerBase>& layer)
{
    // The type is that of the actual object, not of the base class, and the name must match
    // exactly. A class derived from a slot's class but registered under its own name gets no slot.
    // Null also stands for a type that is not registered.
    const MapLayerBase& instance = *layer;
    const TypeInfo* type = TypeRegistry::Find(typeid(instance));
    if (!type) {
        return nullptr;
    }
    for (const char* slot : kTypedSlots) {
        if (type->Name == slot) {
            return slot;
        }
    }
    return nullptr;
}

bool Map::IsKnownLayerType(const Ptr<MapLayerBase>& layer)
{
    const MapLayerBase& instance = *layer;
    const TypeInfo* type = TypeRegistry::Find(typeid(instance));
    return type && MapManager::IsLayerType(type->Name);
}

bool Map::AddMapLayer(const Ptr<MapLayerBase>& layer)
{
    // Null and a layer that is already in the list are refused, so a layer cannot be updated twice
    // per frame.
    if (!layer || std::find(mMapLayers.begin(), mMapLayers.end(), layer) != mMapLayers.end()) {
        return false;
    }
    mMapLayers.push_back(layer);
    if (const char* slot = TypedSlotOf(layer)) {
        // With several layers of one kind the newest takes the slot; the older ones stay in the
        // list and are still updated.
        mTypedLayers[slot] = layer;
    }
    return true;
}

bool Map::RemoveMapLayerByIndex(int index)
{
    if (index < 0 || index >= GetMapLayerCount()) {
        return false;
    }
    // This local pointer lets OnDestroy run on the layer before its entry is erased.
    const Ptr<MapLayerBase> layer = mMapLayers[static_cast<size_t>(index)];
    if (const char* slot = TypedSlotOf(layer)) {
        // Only the layer in the slot empties it: an older one of the kind going left the map's newer layer unreachable.
        if (mTypedLayers.GetOr(slot) == layer) {
            // With A added before B, both of one kind, the slot holds B: removing A leaves it
            // alone, removing B sets it to null, and A stays reachable by index.
            mTypedLayers[slot] = nullptr;
        }
    } else if (!IsKnownLayerType(layer)) {
        // A kind of the layer list without a slot of its own, such as the railway, is no stranger.
        D::I().Warning("Erase Unknown Layer {0}", layer->name());
    }
    layer->OnDestroy();
    mMapLayers.erase(mMapLayers.begin() + index);
    return true;
}

bool Map::RemoveMapLayerByID(int32_t id)
{
    for (int index = 0; index < GetMapLayerCount(); ++index) {
        if (mMapLayers[static_cast<size_t>(index)]->id() == id) {
            // Returns at once, because the removal shifts the indexes of the layers behind it. At
            // most one layer goes per call.
            return RemoveMapLayerByIndex(index);
        }
    }
    return false;
}

Ptr<MapLayerBase> Map::GetMapLayerByIndex(int index) const
{
    return index < 0 || index >= GetMapLayerCount() ? nullptr : mMapLayers[static_cast<size_t>(index)];
}

Ptr<MapLayerBase> Map::GetTypedLayer(const std::string& typeName) const
{
    return mTypedLayers.GetOr(typeName);
}

Ptr<LODLayer> Map::lodLayer() const
{
    // The cast gives null for an empty slot, so callers must test the result.
    return Ptr<LODLayer>(dynamic_cast<LODLayer*>(GetTypedLayer("LODLayer").Get()));
}

// ---- Frame actions

int Map::AddFrameActionQueue(const std::string& debugName)
{
    // The index returned here is what the other frame action methods expect as `queueIndex`.
    return mFrameActionManager->AddQueue(debugName);
}

void Map::AddFrameAction(int queueIndex, const Ptr<FrameAction>& action, bool addFirst)
{
    mFrameActionManager->AddAction(queueIndex, action, addFirst);
}

bool Map::RemoveFrameAction(int queueIndex, int64_t key)
{
    return mFrameActionManager->RemoveAction(queueIndex, key);
}

bool Map::RemoveFrameActionsOfType(int queueIndex, FrameActionType type)
{
    return mFrameActionManager->RemoveActionsOfType(queueIndex, type);
}

void Map::OnMapLayerLoaded(const Ptr<MapLayerBase>& layer)
{
    if (mMapEventListener) {
        mMapEventListener->OnMapLayerLoaded(layer);
    }
}

void Map::OnMapLayerLODChanged(const std::string& layerName, int lod)
{
    MapLayerLODChangeEvent.Invoke(layerName, lod);
}

// ---- Objects

void Map::AddObject(const Ptr<BaseObject>& obj)
{
    mObjectManager->AddObject(obj);
}

void Map::RemoveObject(const Ptr<BaseObject>& obj)
{
    mObjectManager->RemoveObject(obj);
}

void Map::RemoveObject(int32_t id)
{
    mObjectManager->RemoveObject(id);
}

Ptr<BaseObject> Map::FindObject(int32_t id) const
{
    return mObjectManager->FindObject(id);
}

void Map::DestroyObject(int32_t id)
{
    mObjectManager->DestroyObject(id);
}

void Map::DestroyObject(const Ptr<BaseObject>& obj)
{
    mObjectManager->DestroyObject(obj);
}

// ---- Model templates

Ptr<ModelTemplate> Map::FindModelTemplate(const std::string& prefabPath) const
{
    return mData ? mData->modelTemplateManager().FindModelTemplate(prefabPath) : nullptr;
}

Ptr<ModelTemplate> Map::GetOrCreateModelTemplate(bool multithreading, int32_t objectDataID,
                                                 const std::string& prefabPath, const Rect& bounds,
                                                 bool tileModelTemplate, bool preload)
{
    // `multithreading` comes first here but last in the call to the map data. Without data the
    // result is null, not a new template.
    return mData ? mData->GetOrCreateModelTemplate(objectDataID, prefabPath, bounds, tileModelTemplate, preload,
                                                   Ref<Map>(this), multithreading)
                 : nullptr;
}

Ptr<ModelTemplate> Map::GetEntityModelTemplate(int32_t objectDataID) const
{
    return mData ? mData->GetEntityModelTemplate(objectDataID) : nullptr;
}

void Map::ReplaceModelTemplatePrefab(const std::string& oldPrefabPath, const std::string& newPrefabPath)
{
    if (oldPrefabPath == newPrefabPath || !mData) {
        return;
    }
    // The data changes first so that the views reloaded next find the new prefab. The pool is
    // cleared last, which also covers old instances that the reload may give back to it.
    mData->ReplaceModelTemplatePrefab(oldPrefabPath, newPrefabPath);
    for (const Ptr<MapLayerBase>& layer : mMapLayers) {
        if (const Ptr<MapLayerView> view = layer->GetLayerView()) {
            view->ReloadVisibleViews();
        }
    }
    if (mView) {
        mView->ClearCachedGameObjects(oldPrefabPath);
    }
}

bool Map::HasCachedObject(const std::string& prefabPath) const
{
    return mView && mView->reusableGameObjectPool().HasCache(prefabPath);
}

int32_t Map::nextCustomObjectID()
{
    return mData ? mData->nextCustomObjectID() : 0;
}

// ---- Zoom and camera

float Map::GetZoom() const
{
    return mData ? mData->zoom() : 0;
}

void Map::SetZoom(float zoom)
{
    if (mData) {
        // Set before the events, so a listener that calls GetZoom sees the state after the change.
        // Without data the events still go out.
        mData->SetZoom(zoom);
    }
    ZoomChangeEvent.Invoke(zoom);
    const Ref<Node>& root = MapCameraMgr::MapCameraRoot();
    // The height comes from the camera root's position and, when there is no root, from the camera
    // manager's current height.
    CameraHeightChangeEvent.Invoke(root ? root->Position().y : MapCameraMgr::currentCameraHeight());
}

float Map::CalculateCameraZoom(float cameraHeight) const
{
    return mData && mData->lodManager() ? mData->lodManager()->GetZoom(cameraHeight) : 0;
}

float Map::CalculateCameraHeightFromZoom(float zoom) const
{
    return mData && mData->lodManager() ? mData->lodManager()->GetCameraHeight(zoom) : 0;
}

Vector2 Map::GetCameraMoveHeightRange() const
{
    const std::shared_ptr<MapCameraSetting>& setting = MapCameraMgr::activeCameraSetting();
    // x is the lowest and y the highest camera height; both are 0 without a camera setting.
    return setting ? Vector2(setting->cameraMinHeight(), setting->cameraMaxHeight()) : Vector2::Zero;
}

// ---- Viewport and camera geometry

void Map::UpdateViewport()
{
    if (mIsEditorMap) {
        return;
    }
    const Ptr<MapCameras> cameras = camera();
    if (!cameras || !cameras->transform() || !cameras->firstCamera()) {
        return;
    }
    const Vector3 p = cameras->transform()->Position();
    // Skips the work while the camera stands still. Only the position is compared, each axis on
    // its own with a tolerance of 0.0001.
    if (std::abs(p.x - mLastUpdateCameraPos.x) <= 0.0001f && std::abs(p.y - mLastUpdateCameraPos.y) <= 0.0001f &&
        std::abs(p.z - mLastUpdateCameraPos.z) <= 0.0001f) {
        return;
    }
    mLastUpdateCameraPos = p;
    // The margin in world units: fixed by the data, or 20 without data. A curve with keys replaces
    // it below.
    float e = mData ? mData->fixedViewportExtendedSize() : 20;
    if (mView && !mView->viewportExtendedSizeCurve().keys.empty()) {
        const Vector2 range = GetCameraMoveHeightRange();
        const float span = range.y - range.x;
        // Places the camera height within its range as 0 to 1: with a range of 10 to 110, a height
        // of 60 gives 0.5. An empty range gives 0 and avoids a division by zero.
        const float t = span == 0 ? 0 : std::clamp((MapCameraMgr::currentCameraHeight() - range.x) / span, 0.0f, 1.0f);
        e = mView->viewportExtendedSizeCurve().Evaluate(t);
    }
    originalViewport = GetViewportRect(cameras->firstCamera(), cameras->fieldOfView(), p);
    // The margin goes on all four sides, so each size grows by twice its amount: x = 0 and width =
    // 100 with a margin of 20 give -20 and 140. The rectangle's y is the world's z.
    viewport = {originalViewport.x - e, originalViewport.y - e, originalViewport.width + 2 * e,
                originalViewport.height + 2 * e};
}

Rect Map::GetViewportRect(const Ref<Camera>& camera, float fov, Vector3 cameraPos)
{
    if (!camera) {
        return {};
    }
    const Ref<Node>& node = camera->GetNode();
    const float oldFov = camera->FieldOfView;
    const Vector3 oldPosition = node->Position();
    // The camera is borrowed: field of view and position are set for the four rays and put back
    // before the return. An early return added in between would leave the camera moved.
    camera->FieldOfView = fov;
    node->SetPosition(cameraPos);
    const Plane ground(Vector3::Up, Vector3::Zero);
    // The corners are members, so every call overwrites them, also one that only asks for the size
    // at another height. A ray that misses the ground leaves its corner at zero.
    GetRayPlaneIntersection(ground, camera->ViewportPointToRay({0, 0}), mRealViewportBottomLeft);
    GetRayPlaneIntersection(ground, camera->ViewportPointToRay({1, 0}), mRealViewportBottomRight);
    GetRayPlaneIntersection(ground, camera->ViewportPointToRay({0, 1}), mRealViewportTopLeft);
    GetRayPlaneIntersection(ground, camera->ViewportPointToRay({1, 1}), mRealViewportTopRight);
    Rect rect;
    // A camera turned sideways sees an area that is not aligned with the axes, so the result is
    // the box around all four corners.
    if (node->Rotation().y != 0) {
        const std::array<Vector3, 4> corners = {mRealViewportBottomLeft, mRealViewportBottomRight, mRealViewportTopLeft,
                                                mRealViewportTopRight};
        float minX = corners[0].x;
        float maxX = corners[0].x;
        float minZ = corners[0].z;
        float maxZ = corners[0].z;
        for (const Vector3& corner : corners) {
            minX = std::min(minX, corner.x);
            maxX = std::max(maxX, corner.x);
            minZ = std::min(minZ, corner.z);
            maxZ = std::max(maxZ, corner.z);
        }
        rect = {minX, minZ, maxX - minX, maxZ - minZ};
    } else {
        // Without a turn the far edge gives the width, as it is the wider one for a camera tilted
        // down. Near corners (-10, 5) and (10, 5) with far corners (-20, 40) and (20, 40) give x
        // -20, y 5, width 40 and height 35.
        rect = {mRealViewportTopLeft.x, mRealViewportBottomLeft.z, mRealViewportTopRight.x - mRealViewportTopLeft.x,
                mRealViewportTopRight.z - mRealViewportBottomRight.z};
    }
    camera->FieldOfView = oldFov;
    node->SetPosition(oldPosition);
    return rect;
}

Rect Map::GetViewportRect()
{
    const Ptr<MapCameras> cameras = camera();
    if (!cameras || !cameras->transform()) {
        return {};
    }
    return GetViewportRect(cameras->firstCamera(), cameras->fieldOfView(), cameras->transform()->Position());
}

bool Map::GetRayPlaneIntersection(const Plane& plane, const Ray& ray, Vector3& intersection)
{
    // A direction too short to normalize becomes zero, which makes `approach` 0 and ends as a
    // miss.
    const Vector3 direction = ray.direction.Magnitude() <= 0.00001f ? Vector3::Zero : ray.direction.Normalized();
    const float approach = Vector3::Dot(direction, plane.normal);
    if (approach != 0) {
        // The signed distance to the plane divided by the speed towards it. From a height of 10
        // straight down, `approach` is -1 and the distance 10; straight up it is -10, which lies
        // behind the ray and is a miss.
        const float distance = -plane.GetDistanceToPoint(ray.origin) / approach;
        if (distance >= 0) {
            intersection = ray.origin + direction * distance;
            return true;
        }
    }
    intersection = Vector3::Zero;
    return false;
}

Vector2 Map::GetViewportSize(float widthExtension, float heightExtension)
{
    const Rect rect = GetViewportRect();
    // The arguments are factors, not lengths to add: 1 keeps the size and 1.5 makes it half as
    // large again.
    return {rect.width * widthExtension, rect.height * heightExtension};
}

Vector2 Map::CalculateViewportSizeFromHeight(float height)
{
    const Ptr<MapCameras> cameras = camera();
    if (!cameras || !cameras->transform()) {
        return Vector2::Zero;
    }
    const Vector3 p = cameras->transform()->Position();
    // Asks what the camera would see from its present x and z at `height`, with the field of view
    // that belongs to that height. The real camera ends where it was.
    const Rect rect = GetViewportRect(cameras->firstCamera(), GetCameraFOVAtHeight(height), {p.x, height, p.z});
    return {rect.width, rect.height};
}

float Map::GetCameraFOVAtHeight(float cameraHeight) const
{
    const std::shared_ptr<MapCameraSetting>& setting = MapCameraMgr::activeCameraSetting();
    return setting ? setting->GetFOVAtHeight(cameraHeight) : 0;
}

Vector3 Map::GetViewCenterFromCamera(Vector3 forward, Vector3 cameraPos)
{
    // The point where the view line meets y = 0. `forward.y` must not be 0, but `forward` need not
    // have length 1: from (0, 10, 0) along (0, -0.5, 0.5), t is 20 and the point is (0, 0, 10).
    const float t = -cameraPos.y / forward.y;
    return cameraPos + forward * t;
}

Vector3 Map::CalculateCameraPositionFromLookAtPosition(float posX, float posZ, float cameraHeight, float posY) const
{
    const Ptr<MapCameras> cameras = camera();
    if (!cameras || !cameras->transform()) {
        return {posX, posY + cameraHeight, posZ};
    }
    const Ref<Node>& container = cameras->transform();
    const Vector3 f = container->Forward();
    const float a = container->EulerAngles().x * kDegreesToRadians;
    // The distance along the view line that gives the wanted height. A downward tilt of 30 degrees
    // and a height of 10 give 10 / 0.5 = 20. The tilt must not be 0, as a level camera never meets
    // the ground.
    const float d = cameraHeight / std::sin(a);
    return {posX - f.x * d, posY - f.y * d, posZ - f.z * d};
}

Vector3 Map::CalculateCameraPositionFromLookAtPositionWithRotation(float posX, float posZ, float cameraHeight,
                                                                   float xRot, float yRot)
{
    const Vector3 f = Quaternion::Euler({xRot, yRot, 0}) * Vector3::Forward;
    // The same geometry for a given rotation instead of the camera's own, with the target at y =
    // 0. `xRot` must not be 0 here either.
    const float d = cameraHeight / std::sin(xRot * kDegreesToRadians);
    return {posX - d * f.x, -d * f.y, posZ - d * f.z};
}

void Map::SetLookAtPosition(Vector3 newViewCenter)
{
    if (!mData) {
        return;
    }
    // Taken before the data moves, because MoveViewport is about to shift the centre that it is
    // measured from. Data and view get the same shift and stay together.
    const Vector3 delta = newViewCenter - mData->viewCenter();
    mData->MoveViewport(delta);
    if (mView) {
        mView->MoveViewport(delta, false);
    }
}

Vector3 Map::FromScreenToWorldPosition(Vector2 screenPos, float planeHeight) const
{
    const Ptr<MapCameras> cameras = camera();
    const Ref<Camera> first = cameras ? cameras->firstCamera() : nullptr;
    if (!first) {
        return Vector3::Zero;
    }
    // A plane behind the camera still gives its point, as the gestures expect.
    return Utils::FromScreenToWorldPosition(screenPos, first, planeHeight);
}

// ---- Obstacles and navigation

bool Map::IsIntersectedWithObstacles(float centerX, float centerZ, float radius, bool, int32_t bindingID) const
{
    const Ptr<MapDataBinding> binding = GetMapDataBindingByID(bindingID);
    if (!binding) {
        return false;
    }
    // The dynamic obstacles are asked first, and a hit there spares the global test. An unknown
    // binding counts as free of obstacles.
    if (binding->dynamicObstacleManager() &&
        binding->dynamicObstacleManager()->OverlapCircle(centerX, centerZ, radius)) {
        return true;
    }
    return binding->globalObstacleManager() &&
           binding->globalObstacleManager()->IsIntersectedWithObstacles(centerX, centerZ, radius);
}

bool Map::IsPointIntersectedWithObstacles(float posX, float posZ, int32_t bindingID) const
{
    const Ptr<MapDataBinding> binding = GetMapDataBindingByID(bindingID);
    if (!binding) {
        return false;
    }
    if (binding->dynamicObstacleManager() && binding->dynamicObstacleManager()->OverlapPoint(posX, posZ)) {
        return true;
    }
    return binding->globalObstacleManager() &&
           binding->globalObstacleManager()->IsPointIntersectedWithObstacles(posX, posZ);
}

bool Map::IsObstacleGrid(int32_t x, int32_t y, int32_t bindingID) const
{
    const Ptr<MapDataBinding> binding = GetMapDataBindingByID(bindingID);
    // Only the global obstacles have this grid; dynamic ones do not show up in the answer.
    return binding && binding->globalObstacleManager() &&
           binding->globalObstacleManager()->IsGridCollidedWithObstacle(x, y);
}

bool Map::FindIntersectionWithObstacle(Vector2 start, Vector2 end, Vector2& intersection, Vector2& normal,
                                       Vector2& edgeDirection) const
{
    // Cleared first, so the caller finds zeros, not old values, when nothing is hit.
    intersection = normal = edgeDirection = Vector2::Zero;
    const Ptr<MapDataBinding> binding = GetActiveBinding();
    if (!binding) {
        return false;
    }
    Vector2 dynamicPoint;
    Vector2 dynamicNormal;
    Vector2 dynamicEdge;
    Vector2 globalPoint;
    Vector2 globalNormal;
    Vector2 globalEdge;
    const bool dynamicHit =
        binding->dynamicObstacleManager() && binding->dynamicObstacleManager()->FindClosestIntersectionWithLine(
                                                 start, end, dynamicPoint, dynamicNormal, dynamicEdge);
    const bool globalHit = binding->globalObstacleManager() && binding->globalObstacleManager()->FindIntersectionFast(
                                                                   start, end, globalPoint, globalNormal, globalEdge);
    bool useGlobal = globalHit;
    if (dynamicHit && globalHit) {
        // Both points are measured from `start`, and the nearer one wins; squares are enough to
        // compare. From (0, 0), a global hit at (3, 0) gives 9 and a dynamic one at (0, 4) gives
        // 16, so the global one is used. A tie goes to the global hit.
        useGlobal = (globalPoint - start).SqrMagnitude() <= (dynamicPoint - start).SqrMagnitude();
    }
    if (useGlobal) {
        intersection = globalPoint;
        normal = globalNormal;
        edgeDirection = globalEdge;
        return true;
    }
    if (dynamicHit) {
        intersection = dynamicPoint;
        normal = dynamicNormal;
        edgeDirection = dynamicEdge;
        return true;
    }
    return false;
}

int32_t Map::RegisterDynamicCircleObstacle(Vector2 center, float radius)
{
    const Ptr<MapDataBinding> binding = GetActiveBinding();
    // Gives 0 when there is no active binding or it has no dynamic obstacles, so nothing was
    // registered.
    return binding && binding->dynamicObstacleManager()
               ? binding->dynamicObstacleManager()->RegisterCircle(center, radius)
               : 0;
}

int32_t Map::RegisterDynamicRectangleObstacle(Vector2 center, Vector2 size, const Matrix4x4& worldTransform)
{
    const Ptr<MapDataBinding> binding = GetActiveBinding();
    return binding && binding->dynamicObstacleManager()
               ? binding->dynamicObstacleManager()->RegisterRectangle(center, size, worldTransform)
               : 0;
}

void Map::UnregisterDynamicObstacle(int32_t id)
{
    const Ptr<MapDataBinding> binding = GetActiveBinding();
    if (binding && binding->dynamicObstacleManager()) {
        // The id is looked up in the binding that is active now, so an obstacle has to be taken
        // out while the binding it was registered in is active.
        binding->dynamicObstacleManager()->UnregisterObject(id);
    }
}

void Map::FindPath(Vector3 start, Vector3 end, std::vector<Vector3>& path, bool enableWalkToNearestEdge)
{
    if (mMapNavigationManager) {
        // The manager works relative to the map's origin, so the end points are shifted: with an
        // origin of (1000, 0, 0), a start of (1010, 0, 5) becomes (10, 0, 5). The origin is handed
        // over as well. Without a manager `path` stays as the caller passed it.
        const Vector3 o = origin();
        mMapNavigationManager->FindPathInThread(start - o, end - o, path, o, false, enableWalkToNearestEdge, 0);
    }
}

void Map::FindPathWithMultithreading(Vector3 start, Vector3 end, std::vector<Vector3>& path, int threadIndex,
                                     bool enableWalkToNearestEdge)
{
    if (mMapNavigationManager) {
        const Vector3 o = origin();
        // Differs from FindPath in the flag for threads and in the caller's `threadIndex`, where
        // FindPath passes false and 0.
        mMapNavigationManager->FindPathInThread(start - o, end - o, path, o, true, enableWalkToNearestEdge,
                                                threadIndex);
    }
}

void Map::SetRegionState(int32_t regionID, bool enable)
{
    if (mMapNavigationManager) {
        mMapNavigationManager->SetRegionState(regionID, enable);
    }
}

bool Map::GetRegionState(int32_t regionID) const
{
    return mMapNavigationManager && mMapNavigationManager->GetRegionState(regionID);
}

int32_t Map::GetNavMeshRegionID(Vector3 pos) const
{
    return mMapNavigationManager ? mMapNavigationManager->GetNavMeshRegionID(pos) : 0;
}

std::optional<std::vector<int32_t>> Map::GetNavMeshRegionIDs(Vector3 center, float radius) const
{
    // None without a manager, which a caller can tell from an empty list.
    return mMapNavigationManager ? mMapNavigationManager->GetNavMeshRegionIDs(center, radius) : std::nullopt;
}

int32_t Map::GetRegionID(Vector3) const
{
    D::Error("obsolete!");
    return 0;
}

void Map::GetIntersectedRegions(Vector3, float, std::vector<int32_t>&) const
{
    D::Error("obsolete!");
}

float Map::GetTerrainHeightAtPos(float x, float z) const
{
    const IBlendTerrainLayer* terrain = activeBlendTerrainLayer();
    // Takes three things: map data, its flag for terrain height and a layer in the terrain slot.
    // If one is missing the ground counts as flat at 0.
    return mData && mData->useTerrainHeight() && terrain ? terrain->GetHeightAtPos(x, z) : 0;
}

IBlendTerrainLayer* Map::activeBlendTerrainLayer() const
{
    // The slot holds a base layer and the cast crosses over to the interface, giving null for an
    // empty slot. The pointer does not own the layer, so it must not be kept beyond the layer's
    // removal.
    return dynamic_cast<IBlendTerrainLayer*>(GetTypedLayer("BlendTerrainLayer").Get());
}

Ptr<MapDataBinding> Map::GetMapDataBindingByID(int32_t id) const
{
    for (const Ptr<MapDataBinding>& binding : mBindings) {
        if (binding->id() == id) {
            return binding;
        }
    }
    return nullptr;
}

Ptr<MapDataBinding> Map::GetActiveBinding() const
{
    // Null when no binding has the active id; the obstacle methods above test for that.
    return GetMapDataBindingByID(mActiveBindingID);
}

// ---- Culling

int64_t Map::RegisterCullObject(float radius, float centerX, float centerZ,
                                CullManager::VisibilityChangeCallback visibilityChangeCallback, Ptr<Object> customParam,
                                bool& isVisible)
{
    // The returned id is what UnregisterCullObject takes. `isVisible` is an output that the cull
    // manager receives by reference.
    return mCullManager->RegisterCircle(radius, centerX, centerZ, std::move(visibilityChangeCallback),
                                        std::move(customParam), isVisible);
}

void Map::UnregisterCullObject(int64_t id)
{
    mCullManager->UnregisterCullObject(id);
}

bool Map::IsCullObjectVisible(float radius, float centerX, float centerZ) const
{
    // Tests a circle without registering it, so no callback follows later changes.
    return mCullManager->IsCircleVisible(radius, centerX, centerZ);
}

// ---- Accessors

Vector3 Map::origin() const
{
    // A map without a setting lies at the world's origin, which makes the shifts in FindPath have
    // no effect.
    return mMapSetting ? mMapSetting->origin : Vector3::Zero;
}

Ref<Node> Map::root() const
{
    return mView ? mView->root() : nullptr;
}

Ptr<MapCameras> Map::camera() const
{
    // The camera belongs to the view, so there is none before a view exists or after Unload. The
    // geometry methods above test for null for this reason.
    return mView ? mView->camera() : nullptr;
}

Vector3 Map::viewCenter() const
{
    return mData ? mData->viewCenter() : Vector3::Zero;
}

float Map::mapWidth() const
{
    return mData ? mData->mapWidth() : 0;
}

float Map::mapHeight() const
{
    return mData ? mData->mapHeight() : 0;
}

} // namespace QEL::Map
