/*
 * Drives the map front end: it owns the root node, the registry of front-end layers and the load
 * and unload events, all in one shared FrontState. Init must come before a load, since the loads
 * place the camera and look for the layer node under the root. A load builds the map through
 * MapManager, makes the layers from the type table, loads them and sets position and zoom. After
 * that LateUpdate runs the frame, and SetLookAtPosition and SetZoom hand view changes to the map
 * and its layers. UnloadMap empties the registry, and DeInit then drops the root.
 */
#include "map/frontend/MapMgr.h"

#include "base/object/Immortal.h"
#include "core/app/MapDef.h"
#include "core/log/D.h"
#include "core/resource/ResourceMgr.h"
#include "core/scene/Hierarchy.h"
#include "engine/assets/Bundle.h"
#include "engine/host/Screen.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Destroy.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "map/camera/MapCameraMgr.h"
#include "map/camera/MapCameras.h"
#include "map/core/Map.h"
#include "map/core/MapManager.h"
#include "map/core/MapPlugin.h"
#include "map/data/MapData.h"
#include "map/frontend/IMapInput.h"
#include "map/frontend/MapChangeRegistries.h"
#include "map/frontend/MapLayerLOD.h"
#include "map/layers/LODLayer.h"
#include "map/lod/LodMgr.h"
#include "map/utils/Compare.h"

#include <cmath>

namespace QEL::Map {
namespace {

constexpr const char* kNoMapForEvents = "map is not created! ZoomChangeEvent is not valid yet!";

// Reset replaces this whole struct with a fresh one, so a new field is reset by its default value
// unless Reset carries it over, as it does with `input`.
struct FrontState
{
    Ref<Node> mapRoot;
    bool m_Initialized = false;
    std::shared_ptr<Nav::ThreadContext> NavThreadContext;
    Ref<Node> mMapLayerOb;
    bool mIsInitMapNode = false;
    OrderedMap<std::string, Ptr<MapLayer>> mLayerMap;
    std::shared_ptr<MapLayerTypeGroup> mMapLayerTypeGroup = std::make_shared<MapLayerTypeGroup>();
    Ptr<MapLayerLOD> mLODLayer;
    std::shared_ptr<IMapInput> input;
    // Negative until ScrollSwitchBaseSpeed has worked it out.
    float MapCameraScrollSwitchBaseSpeed = -1;
    float MapCameraScrollSwitchSpeed = 0;
    CallbackList<const std::string&> loadMapEvent;
    CallbackList<const std::string&> unloadMapEvent;
    CallbackList<> popupDebugUIEvent;
    CallbackList<int64_t, Vector3, float, DecorationObjectHidingFilterMask> onShowNPC;
    CallbackList<int64_t> onHideNPC;
    /// Owns the front end's own subscriptions.
    Ptr<Object> owner = New<Object>();
};

FrontState& State()
{
    return Immortal<FrontState>();
}

/// The layers in registry order; a layer may change the registry while it is called.
std::vector<Ptr<MapLayer>> Layers()
{
    std::vector<Ptr<MapLayer>> layers;
    for (const Ptr<MapLayer>& layer : State().mLayerMap.Values()) {
        // A type that could not be made stays in the registry as a null entry; this filter lets
        // the callers use the layers unchecked.
        if (layer) {
            layers.push_back(layer);
        }
    }
    return layers;
}

// Inversely proportional to the screen width: 1080 pixels give 26513 / 1080, about 24.5. The first
// result is kept until Reset, so a later change of width has no effect on it.
float ScrollSwitchBaseSpeed()
{
    FrontState& state = State();
    if (state.MapCameraScrollSwitchBaseSpeed < 0) {
        const int width = Screen::Width();
        state.MapCameraScrollSwitchBaseSpeed = width > 0 ? 26513.0f / static_cast<float>(width) : 0;
    }
    return state.MapCameraScrollSwitchBaseSpeed;
}

} // namespace

// ---- Life cycle

void MapMgr::Init()
{
    // The root comes first because the camera is looked up among its children. A second Init keeps
    // a root that already exists.
    CreateMapRootObject();
    const Ref<Node>& root = State().mapRoot;
    MapCameraMgr::Init(root ? root->Find("MapCamera") : nullptr);
    if (State().input) {
        State().input->Init();
    }
    // Set even when the root failed to load, so that DeInit still takes the camera manager down.
    State().m_Initialized = true;
}

void MapMgr::DeInit()
{
    FrontState& state = State();
    if (!state.m_Initialized) {
        return;
    }
    state.m_Initialized = false;
    // Maps and layers are not unloaded here; Reset does that before it calls this.
    Destroy(state.mapRoot);
    state.mapRoot = nullptr;
    MapCameraMgr::Uninit();
}

bool MapMgr::initialized()
{
    return State().m_Initialized;
}

void MapMgr::CreateMapRootObject()
{
    FrontState& state = State();
    // An existing root also means that the two event handlers below are already in place.
    if (state.mapRoot) {
        return;
    }
    const Ref<Node> root = ResourceMgr::LoadResource<Node>(MapDef::MAP_ROOT_RES);
    D::I().Assert(bool(root), "地图root节点加载失败, res = {0}", MapDef::MAP_ROOT_RES);
    state.mapRoot = root;
    if (root) {
        root->Name = "MapRoot";
        SceneManager::KeepAcrossLoads(root);
        root->SetLocalPosition(Vector3::Zero);
    }
    // `owner` outlives DeInit, so after a second Init the handlers of the first would still be
    // listed. Removing them first keeps OnUnloadMap from running twice for one unload.
    state.loadMapEvent.RemoveAll(state.owner.Get());
    state.unloadMapEvent.RemoveAll(state.owner.Get());
    state.loadMapEvent.Add(state.owner, [](const std::string& name) { OnLoadMap(name); });
    state.unloadMapEvent.Add(state.owner, [](const std::string& name) { OnUnloadMap(name); });
}

void MapMgr::LateUpdate()
{
    const Ptr<Map> map = Map::currentMap();
    if (!map) {
        return;
    }
    // Input runs before the camera and the camera before the map and the layers, so that a touch
    // can move the view and have the layers follow in the same frame. The map's own LateUpdate
    // closes the frame, after the layers have changed what they need to.
    if (State().input) {
        State().input->Update();
    }
    MapCameraMgr::Update();
    map->Update();
    for (const Ptr<MapLayer>& layer : Layers()) {
        layer->Update();
    }
    map->LateUpdate();
}

void MapMgr::SetActive(bool active)
{
    if (State().mapRoot) {
        State().mapRoot->SetActive(active);
    }
}

void MapMgr::SetCameraEnable(bool enable)
{
    if (MapCameraMgr::mapCameras()) {
        MapCameraMgr::mapCameras()->SetEnabled(enable);
    }
}

void MapMgr::SetMapScrollSpeedModConfig(float switchSpeed)
{
    State().MapCameraScrollSwitchSpeed = switchSpeed;
    MapCameraMgr::SetCameraZoomAlgorithmSwitchHeight(MapCameraScrollSwitchHeight);
    MapCameraMgr::SetCameraZoomScrollRateModifyCallback(&ScrollRateModifyCallback);
}

// The rate is the base speed up to the switch height and rises in a straight line to its largest
// value at the camera's maximum height. With a base of 24.5 and a switch speed of 0.02, a camera
// halfway between the two heights gets 24.5 + 0.5 * 0.02 * 1000 = 34.5.
float MapMgr::ScrollRateModifyCallback(float cameraHeight)
{
    const float max = GetMapCameraMaxHeight();
    const float s = MapCameraScrollSwitchHeight;
    float t = 0;
    // Equal heights would divide by zero; `t` then stays 0 and the base speed applies.
    if (s != max) {
        t = std::min((cameraHeight - s) / (max - s), 1.0f);
        if (t < 0) {
            t = 0;
        }
    }
    return ScrollSwitchBaseSpeed() + t * State().MapCameraScrollSwitchSpeed * 1000;
}

void MapMgr::SetInput(std::shared_ptr<IMapInput> input)
{
    State().input = std::move(input);
}

void MapMgr::Reset()
{
    // The subscribers may be gone already; none hears of this.
    FrontState& old = State();
    old.loadMapEvent.Clear();
    old.unloadMapEvent.Clear();
    old.popupDebugUIEvent.Clear();
    old.onShowNPC.Clear();
    old.onHideNPC.Clear();
    // Layers can outlast their map, for example after UnloadAssociateMap took the current one, so
    // a filled registry is reason enough to unload.
    if (IsLoaded() || !State().mLayerMap.empty()) {
        UnloadMap();
    }
    DeInit();
    // Both registries live outside FrontState and have to be reset on their own.
    MapLodChangeRegistry::Reset();
    MapZoomChangeRegistry::Reset();
    FrontState& state = State();
    // Init does not create the input, it was handed in through SetInput; without this copy the
    // next Init would find none.
    const std::shared_ptr<IMapInput> input = state.input;
    state = FrontState();
    state.input = input;
}

const Ref<Node>& MapMgr::MapRoot()
{
    return State().mapRoot;
}

const std::shared_ptr<Nav::ThreadContext>& MapMgr::NavThreadContext()
{
    return State().NavThreadContext;
}

void MapMgr::SetNavThreadContext(std::shared_ptr<Nav::ThreadContext> context)
{
    State().NavThreadContext = std::move(context);
}

const Ref<Node>& MapMgr::mapLayerObject()
{
    return State().mMapLayerOb;
}

// ---- The layer registry

void MapMgr::InitMapNode()
{
    // Makes one front-end layer for each entry of the type table. It runs once between two calls
    // of UnloadMap, guarded by `mIsInitMapNode`, so a second map loaded on top of the first uses
    // the same layers.
    FrontState& state = State();
    state.onShowNPC.Clear();
    state.onHideNPC.Clear();
    state.mMapLayerOb = state.mapRoot ? FindDeepChild(state.mapRoot, "MapLayer") : nullptr;
    D::I().Assert(bool(state.mMapLayerOb), "地图对象 prefab 损坏，未找到 {0}", "MapLayer");
    for (const auto& [name, type] : *state.mMapLayerTypeGroup) {
        Ptr<MapLayer> layer;
        if (type && type->CreateObject) {
            // The temporary from CreateObject holds the new object until the Ptr has taken it, so
            // both belong in one expression. An object that is not a MapLayer gives null.
            layer = Ptr<MapLayer>(dynamic_cast<MapLayer*>(type->CreateObject().Get()));
        }
        if (layer) {
            layer->Construct(name, state.mMapLayerOb);
        }
        // A null layer is added as well, so its name is known to the registry although nothing
        // stands behind it.
        state.mLayerMap.Add(name, layer);
    }
    // Stays null when the table has no such entry or the entry is of another type; CurrentLod then
    // asks the map's own layer.
    state.mLODLayer = Ptr<MapLayerLOD>(dynamic_cast<MapLayerLOD*>(state.mLayerMap.GetOr("LayerLOD").Get()));
    state.mIsInitMapNode = true;
}

void MapMgr::LoadProxyPluginLayers()
{
    const Ptr<Map> map = Map::currentMap();
    if (!map || !map->data()) {
        return;
    }
    for (const std::string& name : map->data()->pluginLayerNames()) {
        if (const engine::TypeInfo* type = MapPlugin::GetPluginProxyLayerType(name)) {
            // A name that the table already has keeps its type, so loading the same map again
            // changes nothing.
            State().mMapLayerTypeGroup->try_emplace(name, type);
        } else {
            D::Error("Invalid plugin proxy layer type for {0}", name);
        }
    }
}

void MapMgr::AssignMapLayerTypeGroup(std::shared_ptr<MapLayerTypeGroup> group)
{
    // The table is never null, which lets InitMapNode walk it unchecked. Layers already made are
    // not touched; the new table counts from the next InitMapNode.
    State().mMapLayerTypeGroup = group ? std::move(group) : std::make_shared<MapLayerTypeGroup>();
}

const std::shared_ptr<MapLayerTypeGroup>& MapMgr::mapLayerTypeGroup()
{
    return State().mMapLayerTypeGroup;
}

// ---- Loading

void MapMgr::PlaceCameraRoot(float initX, float initY)
{
    // Runs before the map is loaded, so that the camera already looks at the starting point while
    // the map is built. The camera root keeps its present height.
    const Ref<Node>& cameraRoot = MapCameraMgr::MapCameraRoot();
    if (cameraRoot) {
        cameraRoot->SetPosition(
            CalculateCameraPositionFromLookAtPosition(cameraRoot, initX, initY, cameraRoot->Position().y, 0));
    }
}

void MapMgr::FinishLoad(float initX, float initY)
{
    // Must come before InitMapNode, which makes layers from the table that this call extends.
    LoadProxyPluginLayers();
    if (!State().mIsInitMapNode) {
        InitMapNode();
    }
    for (const Ptr<MapLayer>& layer : Layers()) {
        // A layer that fails is logged and stays in the registry; the load as a whole still
        // succeeds.
        if (!layer->Load(nullptr)) {
            const MapLayer& failed = *layer;
            D::Error("地图Layer加载失败, type = {0}", TypeRegistry::NameOf(typeid(failed)));
        }
    }
    if (State().mMapLayerOb) {
        State().mMapLayerOb->SetActive(true);
    }
    const Ref<Node>& cameraRoot = MapCameraMgr::MapCameraRoot();
    // Without a camera root the height comes from the camera manager, so that a zoom can still be
    // worked out.
    const float h = cameraRoot ? cameraRoot->Position().y : MapCameraMgr::currentCameraHeight();
    const Ptr<Map> map = Map::currentMap();
    const float zoom = map ? map->CalculateCameraZoom(h) : 0;
    SetLookAtPosition(initX, initY, h);
    SetZoom(zoom);
    if (State().input) {
        State().input->RegisterTouch();
    }
    OnCurrentMapChange();
    // Both follow the map just loaded, so that a second map and a return to the first still send their changes.
    if (State().mLODLayer) {
        // Init subscribes to an event of this layer and would log an error without it.
        MapLodChangeRegistry::Init();
    } else {
        D::I().Warning("the map front end has no detail-level layer; its changes go nowhere");
    }
    MapZoomChangeRegistry::Init();
    LodMgr::SetCurrentLodSource([] { return CurrentLod(); });
}

bool MapMgr::LoadMap(const std::string& mapName, float initX, float initY, int pathFindingThreadCount)
{
    PlaceCameraRoot(initX, initY);
    // Success needs both a good result and a current map, because the steps that follow work on
    // the current one.
    if (!MapManager::LoadMap(mapName, false, pathFindingThreadCount, "") || !Map::currentMap()) {
        D::Error("the map {0} did not load", mapName);
        return false;
    }
    FinishLoad(initX, initY);
    // Sent last, so that subscribers find the layers loaded and the view in place. A failed load
    // sends nothing.
    State().loadMapEvent.Invoke(mapName);
    return true;
}

bool MapMgr::SplitLoadingMap(const std::string& mapName, float initX, float initY, int pathFindingThreadCount)
{
    const Ptr<Map> current = Map::currentMap();
    // The map is already shown: subscribers hear of a load, but position, zoom and layers stay as
    // they are.
    if (current && current->name() == mapName) {
        State().loadMapEvent.Invoke(mapName);
        return true;
    }
    if (!MapManager::CanLoadMapView(mapName)) {
        D::I().Warning("使用了SplitLoadingMap,但是之前没有调用LoadMapDataInBackgroundThread先加载地图数据");
        // LoadMap sends the load event itself, so it must not be sent again here.
        return LoadMap(mapName, initX, initY, pathFindingThreadCount);
    }
    PlaceCameraRoot(initX, initY);
    if (!MapManager::LoadMapView(mapName) || !Map::currentMap()) {
        D::Error("the view of the map {0} was not built", mapName);
        return false;
    }
    FinishLoad(initX, initY);
    State().loadMapEvent.Invoke(mapName);
    return true;
}

// Loads the map and makes the front-end layers, but does not call their Load. It also leaves out
// the plug-in proxies, the change registries and the load event, so OnLoadMap subscribers hear
// nothing.
bool MapMgr::LoadMapNoLayer(const std::string& baseMapDataName, float initX, float initY)
{
    PlaceCameraRoot(initX, initY);
    if (!MapManager::LoadMap(baseMapDataName, false, 1, "") || !Map::currentMap()) {
        D::Error("the map {0} did not load", baseMapDataName);
        return false;
    }
    if (!State().mIsInitMapNode) {
        InitMapNode();
    }
    if (State().mMapLayerOb) {
        State().mMapLayerOb->SetActive(true);
    }
    const Ref<Node>& cameraRoot = MapCameraMgr::MapCameraRoot();
    const float h = cameraRoot ? cameraRoot->Position().y : MapCameraMgr::currentCameraHeight();
    SetLookAtPosition(initX, initY, h);
    SetZoom(Map::currentMap()->CalculateCameraZoom(h));
    if (State().input) {
        State().input->RegisterTouch();
    }
    return true;
}

void MapMgr::LoadAssociateMap(const std::string& mapName, LoadMapAction action, Vector3 newCameraPos,
                              int pathFindingThreadCount)
{
    const Ptr<Map> previous = Map::currentMap();
    switch (action) {
    case LoadMapAction::ChangeMapImmediatelyAndUnloadCurrentMap:
        if (previous) {
            // Copied, because the event needs the name after the map has been unloaded.
            const std::string previousName = previous->name();
            MapManager::UnloadMap(previousName, "");
            // Through OnUnloadMap this also calls Unload on the front-end layers, which stay in
            // the registry for the next map.
            State().unloadMapEvent.Invoke(previousName);
        }
        MapManager::LoadMap(mapName, false, pathFindingThreadCount, "");
        MapManager::SetCurrentMap(mapName, newCameraPos, "");
        OnCurrentMapChange();
        break;
    case LoadMapAction::ChangeMapImmediatelyAndKeepCurrentMap:
        MapManager::LoadMap(mapName, false, pathFindingThreadCount, "");
        MapManager::SetCurrentMap(mapName, newCameraPos, "");
        // When the map asked for is the one already current, hiding the previous map would hide
        // the new one.
        if (previous && previous->name() != mapName) {
            MapManager::SetMapActive(previous->name(), false, "");
        }
        OnCurrentMapChange();
        break;
    case LoadMapAction::OnlyLoadMapData:
        break;
    }
    // The zoom event belongs to the map, so its registry has to move to the current one. The level
    // event belongs to the front-end layer, which stays, and needs no such step.
    MapZoomChangeRegistry::ResetEvent();
    State().loadMapEvent.Invoke(mapName);
}

void MapMgr::OnCurrentMapChange()
{
    for (const Ptr<MapLayer>& layer : Layers()) {
        layer->OnCurrentMapChange();
    }
}

void MapMgr::UnloadMap()
{
    FrontState& state = State();
    // The layers go first, while the map that they work with is still current.
    for (const Ptr<MapLayer>& layer : Layers()) {
        layer->Unload();
    }
    state.mMapLayerOb = nullptr;
    std::string name;
    if (const Ptr<Map> map = Map::currentMap()) {
        name = map->name();
        MapManager::UnloadMap(name, "");
    }
    if (state.input) {
        state.input->UnRegisterTouch();
    }
    state.mIsInitMapNode = false;
    // Emptied before the event below, so that OnUnloadMap finds no layers and does not unload them
    // a second time.
    state.mLayerMap.clear();
    state.mLODLayer = nullptr;
    // Without a current map there is no name to report, and the layers are taken down silently.
    if (state.unloadMapEvent.Count() > 0 && !name.empty()) {
        state.unloadMapEvent.Invoke(name);
    }
}

// Removes one map by name and leaves the registry filled, unlike UnloadMap. The event makes
// OnUnloadMap call Unload on the layers.
void MapMgr::UnloadAssociateMap(const std::string& mapName)
{
    MapManager::UnloadMap(mapName, "");
    State().unloadMapEvent.Invoke(mapName);
}

void MapMgr::UnloadAllMaps()
{
    // Takes down the current map with its layers and its event; the maps that MapManager drops
    // afterwards send no unload event from here.
    UnloadMap();
    MapManager::UnloadAllMaps();
}

void MapMgr::OnLoadMap(const std::string& /*name*/) {}

void MapMgr::OnUnloadMap(const std::string& name)
{
    // Has work to do when a map goes through LoadAssociateMap or UnloadAssociateMap; after
    // UnloadMap the registry is already empty.
    for (const Ptr<MapLayer>& layer : Layers()) {
        layer->Unload();
    }
    // The world map's own assets are many; once it is gone, what nothing holds any more goes too.
    if (name == "main") {
        engine::Bundle::ReleaseUnusedAssets();
    }
}

Ref<Node> MapMgr::MapOnTap(Vector3 worldPos)
{
    const Ref<Node> hit = FirstHit(worldPos);
    // The object hit is returned even when no input is installed to pass the tap on.
    if (hit && State().input) {
        State().input->Tap(hit);
    }
    return hit;
}

bool MapMgr::IsLoaded()
{
    return bool(Map::currentMap());
}

// ---- View position and zoom

void MapMgr::SetLookAtPosition(float posX, float posY, float cameraHeight)
{
    // The second coordinate of the plane, `posY`, is the world's z; the ground lies at height 0.
    const Vector3 lookAt(posX, 0, posY);
    if (const Ptr<Map> map = Map::currentMap()) {
        map->SetLookAtPosition(lookAt);
    }
    for (const Ptr<MapLayer>& layer : Layers()) {
        layer->SetLookAtPosition(lookAt);
    }
    if (const Ref<Node>& cameraRoot = MapCameraMgr::MapCameraRoot()) {
        cameraRoot->SetPosition(CalculateCameraPositionFromLookAtPosition(posX, posY, cameraHeight, 0));
    }
}

void MapMgr::SetZoom(float zoomValue)
{
    const Ptr<Map> map = Map::currentMap();
    // A zoom within 0.0001 of the present one is dropped, so the layers are not marked for a
    // refresh that would change nothing. Without a map the present zoom counts as 0.
    if (Utils::Approximately(zoomValue, GetZoom(), 0.0001f)) {
        return;
    }
    if (map) {
        map->SetZoom(zoomValue);
    }
    for (const Ptr<MapLayer>& layer : Layers()) {
        layer->SetZoom(zoomValue);
    }
}

float MapMgr::GetZoom()
{
    const Ptr<Map> map = Map::currentMap();
    return map ? map->GetZoom() : 0;
}

// Goes back from the ground point along the camera's view direction until the camera is
// `cameraHeight` above `posY`. The distance is the height divided by the sine of the pitch: at 30
// degrees and a height of 10 it is 20, so a camera facing +z stands 10 above the point and about
// 17.3 behind it. The pitch must not be 0.
Vector3 MapMgr::CalculateCameraPositionFromLookAtPosition(const Ref<Node>& cameraRoot, float posX, float posZ,
                                                          double cameraHeight, float posY)
{
    if (!cameraRoot) {
        // Without a camera root there is no direction to go back along, and the ground point
        // itself is returned.
        return {posX, posY, posZ};
    }
    const Vector3 f = cameraRoot->Forward();
    const double pitch = static_cast<double>(cameraRoot->EulerAngles().x) * 0.0174532924;
    const double d = cameraHeight / std::sin(pitch);
    return {static_cast<float>(posX - f.x * d), static_cast<float>(posY - f.y * d), static_cast<float>(posZ - f.z * d)};
}

Vector3 MapMgr::CalculateCameraPositionFromLookAtPosition(float posX, float posZ, double cameraHeight, float posY)
{
    return CalculateCameraPositionFromLookAtPosition(MapCameraMgr::MapCameraRoot(), posX, posZ, cameraHeight, posY);
}

// ---- Layers

Ptr<MapLayer> MapMgr::FindLayer(const std::string& layerName)
{
    // Gives nothing without a current map, even if the registry still holds layers;
    // SetLayerVisible and IsLayerVisible ask the registry alone.
    if (!Map::currentMap()) {
        return nullptr;
    }
    return State().mLayerMap.GetOr(layerName);
}

void MapMgr::SetLayerVisible(const std::string& mapLayerName, bool visible)
{
    if (const Ptr<MapLayer> layer = State().mLayerMap.GetOr(mapLayerName)) {
        layer->SetLayerEnable(visible);
    }
}

bool MapMgr::IsLayerVisible(const std::string& mapLayerName)
{
    const Ptr<MapLayer> layer = State().mLayerMap.GetOr(mapLayerName);
    // An unknown name and a null entry both count as not visible.
    return layer && layer->LayerEnable();
}

int32_t MapMgr::GetMapLayerCurrentLOD(const std::string& layerName)
{
    // The name must be in the registry; a null entry gives 0.
    const Ptr<MapLayer>& layer = State().mLayerMap.at(layerName);
    if (!layer) {
        return 0;
    }
    const int32_t lod = layer->GetCurrentLOD();
    // A layer that answers -1 gets the current zoom instead, cut to a whole number: 3.7 gives 3.
    return lod == -1 ? static_cast<int32_t>(GetZoom()) : lod;
}

int32_t MapMgr::CurrentLod()
{
    if (State().mLODLayer) {
        return State().mLODLayer->GetCurrentLOD();
    }
    // A map driven without the front end's layers, as the game's world map is, still has the level of its own
    // detail-level layer, which the lines and groups that ask here follow.
    const Ptr<Map> map = Map::currentMap();
    const Ptr<LODLayer> layer = map ? map->lodLayer() : nullptr;
    return layer ? layer->GetCurrentLOD() : 0;
}

Ptr<MapLayerLOD> MapMgr::lodLayer()
{
    return State().mLODLayer;
}

const OrderedMap<std::string, Ptr<MapLayer>>& MapMgr::layers()
{
    // The live registry, null entries included. It changes with the next load or unload, so a
    // caller that runs layer code while walking it needs a copy.
    return State().mLayerMap;
}

// ---- Events

CallbackList<const std::string&>& MapMgr::loadMapEvent()
{
    return State().loadMapEvent;
}

CallbackList<const std::string&>& MapMgr::unloadMapEvent()
{
    return State().unloadMapEvent;
}

CallbackList<>& MapMgr::PopupDebugUIEvent()
{
    return State().popupDebugUIEvent;
}

void MapMgr::InvokePopupDebugUIEvent()
{
    if (State().popupDebugUIEvent.Count() > 0) {
        State().popupDebugUIEvent.Invoke();
    }
}

CallbackList<int64_t, Vector3, float, DecorationObjectHidingFilterMask>& MapMgr::onShowNPC()
{
    // InitMapNode clears this list and that of `onHideNPC`, so a subscriber has to add itself
    // after the layers were made.
    return State().onShowNPC;
}

CallbackList<int64_t>& MapMgr::onHideNPC()
{
    return State().onHideNPC;
}

namespace {

/// The current map's zoom event, or none with the error logged.
MapEvent<float>* ZoomEventOrError()
{
    const Ptr<Map> map = Map::currentMap();
    if (!map) {
        D::Error(kNoMapForEvents);
        return nullptr;
    }
    // Points into the map, which the local Ptr stops holding on return, so it is for use at once
    // and not for keeping.
    return &map->ZoomChangeEvent;
}

/// The detail-level layer's event, or none with the error logged.
MapEvent<int32_t, float>* LODEventOrError()
{
    if (!Map::currentMap()) {
        D::Error(kNoMapForEvents);
        return nullptr;
    }
    if (!State().mLODLayer) {
        D::Error("the map front end has no LayerLOD! MapLODChangeEvent is not valid!");
        return nullptr;
    }
    return &State().mLODLayer->OnLODChanged;
}

} // namespace

CallbackId MapMgr::AddZoomChangeEvent(Action<float> callback)
{
    MapEvent<float>* event = ZoomEventOrError();
    // Without a map the callback is dropped and the caller gets a default id.
    return event ? event->Add(std::move(callback)) : CallbackId{};
}

Subscription MapMgr::SubscribeZoomChange(Action<float> callback)
{
    MapEvent<float>* event = ZoomEventOrError();
    return event ? event->Subscribe(std::move(callback)) : Subscription();
}

// The id belongs to the map that was current when the callback was added; the removal looks in the
// map that is current now.
void MapMgr::RemoveZoomChangeEvent(CallbackId id)
{
    if (MapEvent<float>* event = ZoomEventOrError()) {
        event->Remove(id);
    }
}

CallbackId MapMgr::AddMapLODChangeEvent(Action<int32_t, float> callback)
{
    MapEvent<int32_t, float>* event = LODEventOrError();
    return event ? event->Add(std::move(callback)) : CallbackId{};
}

Subscription MapMgr::SubscribeMapLODChange(Action<int32_t, float> callback)
{
    MapEvent<int32_t, float>* event = LODEventOrError();
    return event ? event->Subscribe(std::move(callback)) : Subscription();
}

void MapMgr::RemoveMapLODChangeEvent(CallbackId id)
{
    if (!Map::currentMap()) {
        D::Error(kNoMapForEvents);
        return;
    }
    // No error without the layer: its callbacks went with it, so nothing is left to remove.
    if (State().mLODLayer) {
        State().mLODLayer->OnLODChanged.Remove(id);
    }
}

CallbackId MapMgr::AddMapLayerLODChangeEvent(Action<const std::string&, int> callback)
{
    // Needs a current map, as does the removal; the callback hangs on that map and does not move
    // to the next one.
    const Ptr<Map> map = Map::currentMap();
    return map->MapLayerLODChangeEvent.Add(std::move(callback));
}

void MapMgr::RemoveMapLayerLODChangeEvent(CallbackId id)
{
    Map::currentMap()->MapLayerLODChangeEvent.Remove(id);
}

} // namespace QEL::Map
