#pragma once

#include "base/containers/OrderedMap.h"
#include "base/math/Matrix4x4.h"
#include "base/math/Rect.h"
#include "base/math/Vector2.h"
#include "base/math/Vector3.h"
#include "base/object/CallbackList.h"
#include "engine/scene/Node.h"
#include "map/Fwd.h"
#include "map/data/TileObjectType.h"
#include "map/layers/CullManager.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Camera;
class Collider;
struct TypeInfo;
} // namespace engine

namespace QEL::Map {

class IMapInput;
namespace Nav {
struct ThreadContext;
} // namespace Nav
class MapLayer;
class MapLayerLOD;
struct DecorationObjectInfo;

/// How `LoadAssociateMap` treats the map that is current.
enum class LoadMapAction : int32_t
{
    OnlyLoadMapData = 0,
    ChangeMapImmediatelyAndKeepCurrentMap = 1,
    ChangeMapImmediatelyAndUnloadCurrentMap = 2,
};

/// Which front-end layer kind each layer name makes, in the order in which the layers load.
using MapLayerTypeGroup = OrderedMap<std::string, const engine::TypeInfo*>;

/// The game's one front door to the map engine. It owns the map's root object with the camera root, keeps the
/// front-end layers, loads, switches and unloads maps through `MapManager` while it keeps the camera, the layers and
/// the touches in step, drives the current map once per frame, passes the map's zoom and detail-level events on, and
/// answers the game's questions about the current map. All state is the process's. Main thread only.
class MapMgr
{
public:
    // ---- Life cycle

    /// The root object, the map camera on its "MapCamera" child, and the map's touches.
    static void Init();
    static void DeInit();
    static bool initialized();
    static void Update() {}
    /// The frame of the current map: touches, camera, map, front-end layers, the map's late step.
    static void LateUpdate();
    static void SetActive(bool active);
    static void SetCameraEnable(bool enable);
    static void SetMapScrollSpeedModConfig(float switchSpeed);
    /// The zoom's scroll rate at a camera height: the base rate, growing above the switch height.
    static float ScrollRateModifyCallback(float cameraHeight);

    /// Where the front end finds the map's touches and gestures; none leaves the map without touches.
    static void SetInput(std::shared_ptr<IMapInput> input);
    /// Unloads everything and forgets all state, so that the next use begins as the first.
    static void Reset();

    static const Ref<Node>& MapRoot();
    static const Ref<Node>& mapLayerObject();
    /// Kept for the callers that search paths; the front end does not use it.
    static const std::shared_ptr<Nav::ThreadContext>& NavThreadContext();
    static void SetNavThreadContext(std::shared_ptr<Nav::ThreadContext> context);

    // ---- Loading

    static bool LoadMap(const std::string& mapName, float initX, float initY, int pathFindingThreadCount);
    /// The view of a map whose data the loading thread has read; without that data, a synchronous load.
    static bool SplitLoadingMap(const std::string& mapName, float initX, float initY, int pathFindingThreadCount);
    static bool LoadMapNoLayer(const std::string& baseMapDataName, float initX, float initY);
    static void LoadAssociateMap(const std::string& mapName, LoadMapAction action, Vector3 newCameraPos,
                                 int pathFindingThreadCount);
    static void UnloadMap();
    static void UnloadAssociateMap(const std::string& mapName);
    static void UnloadAllMaps();
    /// The caller keeps the table; plug-in layers of a loaded map are added to it.
    static void AssignMapLayerTypeGroup(std::shared_ptr<MapLayerTypeGroup> group);
    static const std::shared_ptr<MapLayerTypeGroup>& mapLayerTypeGroup();
    static bool IsLoaded();

    // ---- View position and zoom

    static void SetLookAtPosition(float posX, float posY, float cameraHeight);
    static Vector3 GetLookAtPosition();
    static void SetZoom(float zoomValue);
    static float GetZoom();
    static Vector3 CalculateCameraPositionFromLookAtPosition(const Ref<Node>& cameraRoot, float posX, float posZ,
                                                             double cameraHeight, float posY = 0);
    static Vector3 CalculateCameraPositionFromLookAtPosition(float posX, float posZ, double cameraHeight,
                                                             float posY = 0);

    // ---- Layers

    static void SetLayerVisible(const std::string& mapLayerName, bool visible);
    static bool IsLayerVisible(const std::string& mapLayerName);
    template <class T>
    static Ptr<T> GetMapLayer(const std::string& layerName)
    {
        return Ptr<T>(dynamic_cast<T*>(FindLayer(layerName).Get()));
    }
    /// Throws `std::out_of_range` for a name that is not registered.
    static int32_t GetMapLayerCurrentLOD(const std::string& layerName);
    static int32_t CurrentLod();
    /// The registry's "LayerLOD", or none.
    static Ptr<MapLayerLOD> lodLayer();
    static const OrderedMap<std::string, Ptr<MapLayer>>& layers();

    // ---- Events

    static CallbackList<const std::string&>& loadMapEvent();
    static CallbackList<const std::string&>& unloadMapEvent();
    static CallbackList<>& PopupDebugUIEvent();
    static void InvokePopupDebugUIEvent();
    /// (NPC id, centre, radius, mask).
    static CallbackList<int64_t, Vector3, float, DecorationObjectHidingFilterMask>& onShowNPC();
    static CallbackList<int64_t>& onHideNPC();
    /// The current map's zoom changes; without a map an error is logged and nothing is added. The removal by id
    /// removes from the map current then: a subscription leaves the map it was added to.
    static CallbackId AddZoomChangeEvent(Action<float> callback);
    static void RemoveZoomChangeEvent(CallbackId id);
    [[nodiscard]] static Subscription SubscribeZoomChange(Action<float> callback);
    /// The detail-level layer's changes (level, camera height); without a map or that layer, a logged error. The
    /// removal by id removes from the layer of the moment, which each load builds anew; a subscription leaves the
    /// layer it was added to.
    static CallbackId AddMapLODChangeEvent(Action<int32_t, float> callback);
    static void RemoveMapLODChangeEvent(CallbackId id);
    [[nodiscard]] static Subscription SubscribeMapLODChange(Action<int32_t, float> callback);
    /// (layer name, level) of the current map's layers, which must exist.
    static CallbackId AddMapLayerLODChangeEvent(Action<const std::string&, int> callback);
    static void RemoveMapLayerLODChangeEvent(CallbackId id);

    // ---- Camera and screen

    static Ref<Camera> MapCamera();
    static const Ref<Node>& MapCameraRoot();
    /// Where the line from the camera root through the screen point meets the ground.
    static Vector3 GetMapHitPosition(float screenX, float screenY);
    static Vector3 ConvertScreenPositionToWorldPosition(Vector2 screenPos);
    /// The first object hit from the camera towards the point; its pointer listener, if any, hears a click.
    static Ref<Node> MapOnTap(Vector3 worldPos);
    /// Whether the first object hit, or one of its parents, has a `T`.
    template <class T>
    static bool Raycast(Vector3 worldPosition, Ref<Node>& hitTransform)
    {
        hitTransform = FirstHit(worldPosition);
        if (hitTransform && hitTransform->GetComponentInParent<T>(true)) {
            return true;
        }
        hitTransform = nullptr;
        return false;
    }
    /// Whether any object hit, or one of its children, has a `T`.
    template <class T>
    static bool RaycastAll(Vector3 worldPosition)
    {
        for (const Ref<Node>& hit : AllHits(worldPosition)) {
            if (hit->GetComponentInChildren<T>(true)) {
                return true;
            }
        }
        return false;
    }

    // ---- Viewport and camera geometry

    static Rect viewport();
    static Rect GetRenderArea();
    static Rect GetRenderAreaAtPosition(float fov, Vector3 cameraPos);
    static Vector2 GetViewportSize(float widthExtension, float heightExtension);
    static Vector2 CalculateViewportSizeFromHeight(float height);
    static Vector2 GetCameraMoveHeightRange();
    static float GetCameraFOVAtHeight(float cameraHeight);
    static float CalculateCameraZoom(float cameraHeight);
    static float CalculateCameraHeightFromZoom(float zoom);
    static Vector2 GetMapSize();
    static Vector3 CalculateLookAtPositionFromCameraPose(Vector3 cameraPos);
    static float GetMapCameraMaxHeight();
    static void SetMinimumCameraHeight(float height);
    static int32_t GetLODFromCameraHeight(float cameraHeight);
    static float GetLODHeight(int lod);
    static void SetLODHeight(int lod, float height);
    static void CreateDebugCamera() {}
    static void RemoveDebugCamera() {}
    static Vector3 GetMapOrigin(const std::string& mapName);

    // ---- Obstacles and free positions

    static bool IsIntersectWithObstacle(float centerX, float centerZ, float radius);
    static bool IsPointIntersectWithObstacle(float posX, float posZ);
    static bool FindIntersectionWithObstacle(Vector2 start, Vector2 end, Vector2& intersection, Vector2& normal,
                                             Vector2& edgeDirection);
    /// The nearest position around the centre where a circle of the radius is free, on rings that widen; throws
    /// `std::runtime_error` after 101 rings without one.
    static Vector3 GetNearestCanMove(Vector3 centerPos, float radius, int cycleTime = 0, float addressLength = 2);
    /// The farthest free position along the direction, trying `testTime` fractions of the distance; else the centre.
    static Vector3 GetNearestCanMove(Vector3 centerPos, Vector3 dir, float distance, int testTime = 5);
    static void ShowObstacles(bool visible);
    static bool IsObstacleGrid(int x, int y);

    // ---- Path finding

    static void FindPath(Vector3 start, Vector3 end, std::vector<Vector3>& path);
    static void FindPathWithMultiThreading(Vector3 start, Vector3 end, std::vector<Vector3>& path, int threadIndex = 1);

    // ---- Regions

    /// True without a map; false when the map fails, which is logged.
    static bool SetRegionState(int regionID, bool enable);
    static bool GetRegionState(int regionID);
    static int GetRegionID(Vector3 pos);
    static void GetIntersectedRegions(Vector3 center, float radius, std::vector<int32_t>& intersectedRegionIDs);
    static int GetNavMeshRegionID(Vector3 pos);
    static std::optional<std::vector<int32_t>> GetNavMeshRegionIDs(Vector3 center, float radius);

    // ---- Cull objects

    static int64_t RegisterCullObject(float radius, float centerX, float centerZ,
                                      CullManager::VisibilityChangeCallback visibilityChangeCallback,
                                      Ptr<Object> customParam, bool& isVisible);
    static void UnregisterCullObject(int64_t id);
    static bool IsCullObjectVisible(float radius, float centerX, float centerZ);

    // ---- Decorations, shapes, ruins and templates

    static int32_t AddDecorationObject(const std::vector<std::string>& prefabLODPaths, Vector3 position);
    static bool HasDecorationObject(int32_t decorationObjectID);
    static void HideSpecialAreaObject(int32_t areaID);
    static void ShowSpecialAreaObject(int32_t areaID);
    static Ref<Node> GetSpecialAreaGameObject(int32_t areaID);
    static void ChangeObjectsMaterialInSpecialArea(int32_t areaID, int32_t state);
    /// Appends, without emptying the list first.
    static void GetAllDecorationObjects(std::vector<DecorationObjectInfo>& list);
    static void ChangeObjectsMaterial(const std::vector<DecorationObjectInfo>& objects, bool specialMaterial);
    static void ChangeObjectMaterial(const DecorationObjectInfo& object, bool specialMaterial);
    static int32_t GetHitShapeCustomID(Vector3 pos);
    static std::string GetHitShapeName(Vector3 pos);
    static Vector3 GetRuntimeRuinDataPosition(const std::string& name);
    static void ReplacePrefab(const std::string& oldPrefabPath, const std::string& newPrefabPath);

    // ---- Dynamic obstacles

    static int32_t RegisterDynamicCircleObstacle(Vector3 centerInWorldSpace, float radius);
    static int32_t RegisterDynamicRectangleObstacle(Vector3 localCenter, Vector3 size, const Matrix4x4& worldTransform);
    static void UnregisterDynamicObstacle(int32_t id);
    static void UpdateDynamicObstaclePosition(int32_t obstacleID, Vector2 newPos);
    /// Nothing: the dynamic obstacles have no debug display.
    static void EnableDynamicObstacleDebugger(bool enable);

    // ---- NPCs

    static void OnShowNPC(int64_t npcID, Vector3 center, float radius,
                          DecorationObjectHidingFilterMask npcMask = DecorationObjectHidingFilterMask::None);
    static void OnHideNPC(int64_t npcID);

    // ---- Fixed-point map coordinates, in thousandths

    static int32_t F2I(float v) { return static_cast<int32_t>(v * 1000); }
    static float I2F(int32_t v) { return static_cast<float>(v) / 1000; }
    static int32_t I2I(int32_t v) { return v / 1000; }

    static constexpr float MapCameraScrollSwitchHeight = 500;
    static constexpr float sin30 = 0.5f;
    static constexpr float sin45 = 0.70710677f;
    static constexpr float sin60 = 0.8660254f;
    static constexpr float cos30 = 0.8660254f;
    static constexpr float cos45 = 0.70710677f;
    static constexpr float cos60 = 0.5f;
    /// The offsets (x, z) that `GetNearestCanMove` tries around a centre, in order.
    static const std::vector<Vector2>& offsetSize();

private:
    static void CreateMapRootObject();
    static void InitMapNode();
    static void LoadProxyPluginLayers();
    /// The steps that every full load shares, around the map manager's own load.
    static void FinishLoad(float initX, float initY);
    static void PlaceCameraRoot(float initX, float initY);
    static void OnCurrentMapChange();
    static void OnLoadMap(const std::string& name);
    static void OnUnloadMap(const std::string& name);
    static Ptr<MapLayer> FindLayer(const std::string& layerName);
    static Ref<Node> FirstHit(Vector3 worldPosition);
    static std::vector<Ref<Node>> AllHits(Vector3 worldPosition);
};

} // namespace QEL::Map
