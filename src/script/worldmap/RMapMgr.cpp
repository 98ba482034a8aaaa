/*
 * Drives the world map's engine, from loading a map to the updates of each frame. A map entry runs
 * through LoadMap and, for a map loaded in the background, ShowLoadedMap, and ends in OnMapLoaded
 * or FailLoad. Camera moves arrive through the listener set in InitMap and change look-at and
 * zoom, which only raise two flags: m_LayerDirty is consumed by the next layer update, m_ViewDirty
 * stays up until the camera rests and the server has been asked. InitMap and DeInitMap bracket all
 * of this and can alternate many times within one Init.
 */
#include "script/worldmap/RMapMgr.h"

#include "core/app/GameConfig.h"
#include "core/app/MapDef.h"
#include "core/audio/GameAudio.h"
#include "core/events/EventMgr.h"
#include "core/log/D.h"
#include "core/resource/ResourceMgr.h"
#include "engine/loop/Time.h"
#include "engine/scene/Destroy.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "map/camera/MapCameraMgr.h"
#include "map/config/MapConfig.h"
#include "map/core/Map.h"
#include "map/core/MapManager.h"
#include "map/frontend/MapMgr.h"
#include "map/layers/IVaryingTileSizeTerrainLayer.h"
#include "map/layers/LODLayer.h"
#include "map/lod/CityLODManager.h"
#include "map/lod/LodMgr.h"
#include "map/lod/ResourceBuildingLOD.h"
#include "map/module/MapModule.h"
#include "map/resource/MapResourceMgrImpl.h"
#include "map/utils/Compare.h"
#include "script/worldmap/LMapMgr.h"
#include "script/worldmap/LMapViewMgr.h"
#include "script/worldmap/MapFrontInput.h"
#include "script/worldmap/MapUtil.h"
#include "script/worldmap/RMapCameraMgr.h"
#include "script/worldmap/RMapEntityMgr.h"
#include "ui/touch/MapTouchManagerProxy.h"
#include "ui/touch/RawMapMgr.h"
#include "ui/touch/TouchManager.h"

#include <memory>

namespace Q7::ScriptCore {

using QEL::Map::MapCameraMgr;
using QEL::Map::MapManager;

namespace {

/// How far past the border a drag may carry the view, as a share of the view's width on the ground.
constexpr float kDragBounceShare = 0.2f;

} // namespace

void MapLodChangeUpdateController::RemoveAction(const Object* owner)
{
    if (!owner) {
        D::I().Warning("Fail to remove an action from queue. Listener is null");
        return;
    }
    // One call removes all handlers of the owner, so an owner that registered several cannot take
    // back a single one.
    m_Actions.RemoveAll(owner);
}

void MapZoomChangeUpdateController::RemoveAction(const Object* owner)
{
    if (!owner) {
        D::I().Warning("Fail to remove an action from queue. Listener is null");
        return;
    }
    m_Actions.RemoveAll(owner);
}

// ---- The module

void RMapMgr::Init()
{
    // Heard first, so that an entry into a map whose engine did not start is told as a failed load.
    EventMgr::I().RegisterEvent(this, &RMapMgr::OnMapEnter);
    RMapEntityMgr::I().Register(true);
    // Stays false if reading the configuration or starting the engine throws; OnMapEnter then
    // reports each entered map as failed instead of calling an engine that is not up.
    m_EngineStarted = false;
    const Ptr<Map::MapConfig> config =
        Map::MapConfig::CreateFromFile(GameConfig::MapInitData, std::make_shared<Map::MapResourceMgrImpl>(),
                                       std::make_shared<Map::MapTouchManagerProxy>());
    Map::MapModule::Init(config);
    Map::MapMgr::SetInput(std::make_shared<MapFrontInput>());
    m_EngineStarted = true;
}

void RMapMgr::DeInit()
{
    // Render entities go before the map part, which takes the map root and the loaded maps with
    // it.
    RMapEntityMgr::I().UnRegister();
    EventMgr::I().UnregisterEvent(this);
    DeInitMap();
}

Ptr<Map::Map> RMapMgr::CurrentMap()
{
    return Map::Map::currentMap();
}

int RMapMgr::CurrentLod()
{
    const Ptr<Map::Map> map = CurrentMap();
    const Ptr<Map::LODLayer> layer = map ? map->lodLayer() : nullptr;
    return layer ? layer->GetCurrentLOD() : 0;
}

// ---- Entering and loading

void RMapMgr::OnMapEnter(const TEventMapEnter& event)
{
    if (!m_EngineStarted) {
        // Its configuration did not read, as the start logged: no map can load.
        if (LMapMgr::I().CurrentMapID != LMapMgr::kNoMap) {
            FailLoad(LMapMgr::I().GetCurrentMapName());
        }
        return;
    }
    // The first entry builds the map part, and InitMapRender inside it loads the map, so nothing
    // is left to do here.
    if (!m_MapInited) {
        InitMap();
        return;
    }
    const Ptr<Map::Map> loaded = CurrentMap();
    const std::string wanted = LMapMgr::I().GetCurrentMapName();
    // Without a current map the name counts as empty, so the wanted map is loaded. An entry into
    // the map already shown changes nothing.
    if ((loaded ? loaded->name() : std::string()) == wanted) {
        return;
    }
    if (loaded) {
        const std::string name = loaded->name();
        MapManager::SetMapActive(name, false, "");
        // With any other load action the old map is only made inactive and its data stays loaded.
        if (event.LoadAction == MapLoadAction::ChangeMapImmediatelyAndUnloadCurrentMap) {
            MapManager::UnloadMap(name, "");
        }
    }
    LoadMap(wanted, 1, true);
}

void RMapMgr::InitMap()
{
    if (m_MapInited) {
        return;
    }
    RawMapMgr::Init();
    // Both dispatchers must exist before the first load, since the level and zoom callbacks drop
    // their news without them.
    m_MapLodChangeDispatcher = New<MapLodChangeUpdateController>();
    m_MapZoomChangeDispatcher = New<MapZoomChangeUpdateController>();
    TouchManager::RegisterTouch();
    MapCameraMgr::SetCameraPositionChangingListener([this](Vector3 position, float cameraHeight, float zoom) {
        OnCameraPositionChanging(position, cameraHeight, zoom);
    });
    Map::LodMgr::SetCurrentLodSource([] { return Map::MapMgr::CurrentLod(); });
    // A drag or a flick may carry the view a little past the map's border, from which it springs back.
    MapCameraMgr::SetDragBounceShare(kDragBounceShare);
    // Starts the load, so the dispatchers and camera listener above have to be in place. A
    // background load usually ends later, and the look-at below is then kept in m_LookAt until
    // OnMapLoaded hands it to the map.
    InitMapRender();
    SetLookAtPosition(0, 0, RMapCameraMgr::CurrentHeight());
    // Set last: until then Update leaves the camera and layers alone.
    m_MapInited = true;
}

void RMapMgr::InitMapRender()
{
    CreateMapRootObject();
    const Ref<Node> cameraRoot = m_MapRoot ? m_MapRoot->Find("MapCamera") : nullptr;
    RMapCameraMgr::Init(cameraRoot);
    // Loads even if the root or its camera node is missing; only the steps that need the node are
    // skipped.
    LoadMap(LMapMgr::I().GetCurrentMapName(), 1, true);
    // The listener is the second child, index 1, hence the check for at least two.
    if (cameraRoot && cameraRoot->ChildCount() > 1) {
        GameAudio::SwitchAkAudioListener(cameraRoot->GetChild(1));
    }
}

void RMapMgr::CreateMapRootObject()
{
    const Ref<Node> root = ResourceMgr::LoadResource<Node>(MapDef::MAP_ROOT_RES);
    D::I().Assert(bool(root), "地图root节点加载失败, res = {0}", MapDef::MAP_ROOT_RES);
    m_MapRoot = root;
    // The assertion reports a missing root, and this check keeps the code from touching it;
    // m_MapRoot is then null, which InitMapRender allows for.
    if (root) {
        root->Name = "MapRoot";
        SceneManager::KeepAcrossLoads(root);
        root->SetLocalPosition(Vector3::Zero);
    }
}

void RMapMgr::LoadMap(const std::string& mapName, int pathFindingThreadCount, bool async)
{
    const Ptr<Map::Map> current = CurrentMap();
    // Already current: no load is needed, but OnMapLoaded still renews the zoom subscription,
    // look-at and flags.
    if (current && current->name() == mapName) {
        OnMapLoaded(mapName);
        return;
    }
    // The data is there already, for instance from an earlier visit, so only the view has to be
    // built.
    if (MapManager::CanLoadMapView(mapName)) {
        ShowLoadedMap(mapName);
        return;
    }
    if (async) {
        // The callback runs after this call has returned, so it captures the name by value; the
        // reference parameter could be dead by then.
        MapManager::LoadMapAsync(mapName,
                                 Action<>(this,
                                          [this, mapName] {
                                              // A map left while it loaded, its data unloaded, is no longer shown.
                                              if (LMapMgr::I().CurrentMapID == LMapMgr::kNoMap) {
                                                  return;
                                              }
                                              ShowLoadedMap(mapName);
                                          }),
                                 pathFindingThreadCount);
        return;
    }
    if (!HasData(MapManager::LoadMap(mapName, false, pathFindingThreadCount, ""))) {
        FailLoad(mapName);
        return;
    }
    OnMapLoaded(mapName);
}

void RMapMgr::ShowLoadedMap(const std::string& mapName)
{
    bool shown = false;
    try {
        // A view that was built is not enough: the current map must also have an extent. If
        // LoadMapView throws, shown stays false and the exception ends in the same failure as a
        // plain false.
        shown = MapManager::LoadMapView(mapName) && HasData(CurrentMap());
    } catch (...) {
        D::Exception("the view of the map " + mapName + " was not built");
    }
    if (shown) {
        OnMapLoaded(mapName);
    } else {
        FailLoad(mapName);
    }
}

bool RMapMgr::HasData(const Ptr<QEL::Map::Map>& map)
{
    // A data file that is missing, empty or of no known version is read as a map of nothing, without an extent:
    // shown, it would be an empty sea.
    return map && map->mapWidth() > 0 && map->mapHeight() > 0;
}

void RMapMgr::FailLoad(const std::string& mapName)
{
    // The map's data said why in the log; the player, who would see an empty sea, is told by whoever listens.
    if (mapName == LMapMgr::I().GetCurrentMapName()) {
        // Fired only for the map that the logic side is on now, so a late failure of a map already
        // left does not disturb the player.
        EventMgr::I().FireEvent(this, TEventMapLoadFailed{.MapName = mapName});
    }
}

void RMapMgr::OnMapLoaded(const std::string& mapName)
{
    // A load may finish after the logic side has moved on to another map; its result must not
    // touch the subscription or the flags.
    if (mapName != LMapMgr::I().GetCurrentMapName()) {
        return;
    }
    const Ptr<Map::Map> map = CurrentMap();
    if (map) {
        m_ZoomSubscription = map->ZoomChangeEvent.Subscribe(this, [this](float zoom) { OnZoomChanged(zoom); });
    } else {
        D::Error("Map is not created, ResetEvent failed!");
    }
    // A look-at set while the map loaded reached only the camera; the map takes it now, so that the first view asked
    // of the server is where the camera looks.
    if (map) {
        // m_LookAt holds the camera height in y, so the ground point takes x and z and a y of 0.
        map->SetLookAtPosition({m_LookAt.x, 0, m_LookAt.z});
    }
    // Raised here because the camera may not move after the load, and without the flags neither
    // the layers nor the server request would start.
    m_LayerDirty = true;
    m_ViewDirty = true;
    if (!map || map->name() != mapName) {
        MapCameraMgr::ClearCameraMoveLookAtRange();
        MapManager::SetCurrentMap(mapName, Vector3::Zero, "");
    }
}

void RMapMgr::DeInitMap()
{
    if (!m_MapInited) {
        return;
    }
    // Cleared first, so that a call back into DeInitMap during the teardown returns at once.
    m_MapInited = false;
    // Cancelled before the maps are unloaded, so that zoom events of the old map no longer reach
    // this object.
    m_ZoomSubscription.Cancel();
    // The current map goes as an unloaded map, which the engine announces; then whatever else is loaded.
    if (const Ptr<Map::Map> current = CurrentMap()) {
        MapManager::UnloadMap(current->name(), "");
    }
    MapManager::UnloadAllMaps();
    MapCameraMgr::Uninit();
    Destroy(m_MapRoot);
    m_MapRoot = nullptr;
    m_MapLodChangeDispatcher = nullptr;
    m_MapZoomChangeDispatcher = nullptr;
    TouchManager::UnRegisterTouch();
    // The listener set in InitMap holds this object, so it must not outlive the map part.
    MapCameraMgr::SetCameraPositionChangingListener(nullptr);
    MapCameraMgr::SetDragBounceShare(0);
    Map::LodMgr::SetCurrentLodSource(nullptr);
    // The camera manager may be stopped already; a second stop does nothing.
    RMapCameraMgr::DeInit();
    m_ViewDirty = false;
    m_LayerDirty = false;
    m_ViewCenter = {};
    // Without the reset, the next map could be handed the look-at of the last one.
    m_LookAt = {};
    m_ViewCheckTime = 0;
}

// ---- The frame

void RMapMgr::Update(float /*dt*/)
{
    // Runs before the check for a map, so that the engine gets its turn while none is current, as
    // during the first background load.
    MapManager::UpdateInMainThread();
    const Ptr<Map::Map> map = CurrentMap();
    if (!map || !m_MapInited) {
        return;
    }
    UpdateMapView();
    RawMapMgr::Update();
    RMapCameraMgr::Update();
    map->Update();
    // Comes after the camera's update, so that a move made in this frame reaches the layers in the
    // same frame.
    UpdateMapLayers();
    UpdateMapUnits();
    map->LateUpdate();
}

// Uses the current map without a check, as do UpdateMapView and UpdateMapLayers; Update has made
// sure of it before calling them.
void RMapMgr::UpdateMapUnits()
{
    // The groups of buildings look at the camera every frame, moved or not: a refresh may be due.
    const Rect viewport = CurrentMap()->viewport;
    Map::CityLODManager::UpdateAllCities(false, viewport);
    Map::ResourceBuildingLODManager::UpdateAllCities(false, viewport);
    Map::LodMgr::Instance().CheckUpdateLod();
    Map::LodMgr::Instance().ReSetOldLodWidth();
}

void RMapMgr::UpdateMapView()
{
    const double now = Time::RealTime();
    // The time of the last check is not renewed while this returns, so a flag raised after a long
    // rest is looked at in the next frame.
    if (!m_ViewDirty || now - m_ViewCheckTime < MapViewportUpdateInterval) {
        return;
    }
    m_ViewCheckTime = now;
    const Ptr<Map::Map> map = CurrentMap();
    const Vector3 centre = map->viewCenter();
    const Vector3 moved = centre - m_ViewCenter;
    // Stored even if the camera still moves, so the distance is always that between two
    // neighbouring checks and not since the last request.
    m_ViewCenter = centre;
    // Compares squares to save the root. A centre that moved 3 units along x gives 9, above 4: the
    // flag stays up and the next check follows 0.3 seconds later. If it then moved 1 unit, 1 is
    // not above 4 and the server is asked.
    if (moved.x * moved.x + moved.y * moved.y + moved.z * moved.z > MapCameraSqrSpeedThreshold) {
        return;
    }
    LMapViewMgr::I().UpdateView(CurrentLod(), centre, map->GetViewportSize(1, 1));
    m_ViewDirty = false;
}

void RMapMgr::UpdateMapLayers()
{
    if (!m_LayerDirty) {
        return;
    }
    // Lowered before the work, so that a level handler that calls SetMapDirty gets another pass in
    // the next frame.
    m_LayerDirty = false;
    const Ptr<Map::Map> map = CurrentMap();
    const Rect viewport = map->viewport;
    const float zoom = map->GetZoom();
    if (const Ptr<Map::LODLayer> lod = map->lodLayer()) {
        // The answer of UpdateViewport decides whether the handlers are called, so they do not run
        // on each camera move.
        if (lod->UpdateViewport(viewport, zoom)) {
            OnLodChange(lod->GetCurrentLOD());
        }
    }
    if (const Ptr<Map::MapLayerBase> ground = map->varyingTileSizeTerrainLayer()) {
        ground->UpdateViewport(viewport, zoom);
        // Not each ground layer has a transition between levels; the cast yields null for one
        // without, and the step is skipped.
        if (auto* transition = dynamic_cast<Map::IVaryingTileSizeTerrainLayer*>(ground.Get())) {
            transition->UpdateLODTransition();
        }
    }
    if (const Ptr<Map::MapLayerBase> decoration = map->decorationLayer()) {
        decoration->UpdateViewport(viewport, zoom);
    }
}

void RMapMgr::OnLodChange(int lod)
{
    if (!m_MapLodChangeDispatcher) {
        return;
    }
    // The handlers take no arguments and read level and height from the dispatcher, so both must
    // be set before Perform.
    m_MapLodChangeDispatcher->CurrentLod = lod;
    m_MapLodChangeDispatcher->CurrentCameraHeight = MapCameraMgr::currentCameraHeight();
    m_MapLodChangeDispatcher->Perform();
}

void RMapMgr::OnZoomChanged(float zoom)
{
    if (!m_MapZoomChangeDispatcher) {
        return;
    }
    // Set before Perform for the same reason as the level: the handlers read the zoom from the
    // dispatcher.
    m_MapZoomChangeDispatcher->CurrentZoom = zoom;
    m_MapZoomChangeDispatcher->Perform();
}

// Without a dispatcher the handler is dropped silently. DeInitMap lets the dispatcher go with its
// handlers, so a listener has to register again after each new start of the map part.
void RMapMgr::RegisterLodChangeHandler(Action<> handler)
{
    if (m_MapLodChangeDispatcher) {
        m_MapLodChangeDispatcher->AddAction(std::move(handler));
    }
}

void RMapMgr::UnregisterLodChangeHandler(const Object* owner)
{
    if (m_MapLodChangeDispatcher) {
        m_MapLodChangeDispatcher->RemoveAction(owner);
    }
}

void RMapMgr::RegisterZoomChangeHandler(Action<> handler)
{
    if (m_MapZoomChangeDispatcher) {
        m_MapZoomChangeDispatcher->AddAction(std::move(handler));
    }
}

void RMapMgr::UnregisterZoomChangeHandler(const Object* owner)
{
    if (m_MapZoomChangeDispatcher) {
        m_MapZoomChangeDispatcher->RemoveAction(owner);
    }
}

// ---- The camera

void RMapMgr::OnCameraPositionChanging(Vector3 position, float cameraHeight, float zoom)
{
    // The ground's z goes in as posY. Look-at comes before zoom, and each raises the flags itself.
    SetLookAtPosition(position.x, position.z, cameraHeight);
    SetZoom(zoom);
}

void RMapMgr::SetLookAtPosition(float posX, float posY, float cameraHeight)
{
    // For a look-at of 10, 20 at height 300 this stores x 10, y 300, z 20, while the map gets 10,
    // 0, 20. It is stored even without a map, so that OnMapLoaded can pass it on.
    m_LookAt = {posX, cameraHeight, posY};
    if (const Ptr<Map::Map> map = CurrentMap()) {
        map->SetLookAtPosition({posX, 0, posY});
    }
    if (const Ref<Node> root = RMapCameraMgr::CameraRoot()) {
        root->SetPosition(MapUtil::CalculateCameraPositionFromLookAtPosition(root, posX, posY, cameraHeight, 0));
    }
    m_LayerDirty = true;
    m_ViewDirty = true;
}

void RMapMgr::SetZoom(float zoomValue)
{
    const Ptr<Map::Map> map = CurrentMap();
    // A zoom within 0.0001 of the current one is ignored, which spares the layers and the server a
    // pass. Unlike the look-at, a zoom given while no map is current is not kept.
    if (!map || Map::Utils::Approximately(zoomValue, map->GetZoom(), 0.0001f)) {
        return;
    }
    map->SetZoom(zoomValue);
    m_LayerDirty = true;
    m_ViewDirty = true;
}

// Forces both passes without a camera move; the server request still waits for the check interval
// and a resting camera.
void RMapMgr::SetMapDirty()
{
    m_LayerDirty = true;
    m_ViewDirty = true;
}

} // namespace Q7::ScriptCore
