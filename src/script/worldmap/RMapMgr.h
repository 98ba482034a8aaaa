#pragma once

#include "base/math/Vector3.h"
#include "base/object/Callback.h"
#include "base/object/CallbackList.h"
#include "core/module/ModuleEvents.h"
#include "core/module/SingletonModule.h"
#include "script/worldmap/MapEvents.h"

#include <memory>
#include <string>

namespace QEL::Map {
class Map;
} // namespace QEL::Map

namespace Q7::ScriptCore {

/// Handlers of the world map's detail-level changes, with the level and camera height that they read.
class MapLodChangeUpdateController final : public Object
{
public:
    void AddAction(Action<> handler) { m_Actions.Add(std::move(handler)); }
    /// Every handler of the owner; a null owner is a logged warning.
    void RemoveAction(const Object* owner);
    void Perform() { m_Actions.Invoke(); }
    std::size_t Count() const { return m_Actions.Count(); }

    int CurrentLod = 0;
    float CurrentCameraHeight = 0;

private:
    CallbackList<> m_Actions;
};

/// Handlers of the world map's zoom changes, with the zoom that they read.
class MapZoomChangeUpdateController final : public Object
{
public:
    void AddAction(Action<> handler) { m_Actions.Add(std::move(handler)); }
    void RemoveAction(const Object* owner);
    void Perform() { m_Actions.Invoke(); }
    std::size_t Count() const { return m_Actions.Count(); }

    float CurrentZoom = 0;

private:
    CallbackList<> m_Actions;
};

/// The render side of the world map. Main thread only.
///
/// It starts the map engine with the map configuration at start-up; the map itself loads only when the logic side
/// enters one. It then makes the map root and the map camera, loads the map in the background, and each frame drives
/// the engine, the camera and the layers that the game's world map shows: the detail-level, varying-ground and
/// decoration layers. It asks the server for the part of the map in view once the camera rests. A map that does not
/// load or show is told with `TEventMapLoadFailed`.
class RMapMgr final : public SingletonActivableModule<RMapMgr>, public IFrameUpdateEvent
{
public:
    /// Seconds of real time between two checks of the view.
    static constexpr float MapViewportUpdateInterval = 0.3f;
    /// A view centre that moved more than 2 units between two checks belongs to a moving camera.
    static constexpr float MapCameraSqrSpeedThreshold = 4.0f;

    void Init() override;
    void DeInit() override;
    void SetActive(bool /*active*/) override { m_IsActive = true; }
    void Update(float dt) override;

    /// posY is the ground's z coordinate.
    void SetLookAtPosition(float posX, float posY, float cameraHeight);
    void SetZoom(float zoomValue);
    void SetMapDirty();
    /// Takes the map part down, as at the end: root, camera, maps and dispatchers go, and the next entry starts it
    /// again. Nothing when it is not up.
    void LeaveMap() { DeInitMap(); }

    /// The handlers read the level and camera height from `LodChange()`; nothing before the map part starts.
    void RegisterLodChangeHandler(Action<> handler);
    void UnregisterLodChangeHandler(const Object* owner);
    void RegisterZoomChangeHandler(Action<> handler);
    void UnregisterZoomChangeHandler(const Object* owner);
    const Ptr<MapLodChangeUpdateController>& LodChange() const { return m_MapLodChangeDispatcher; }
    const Ptr<MapZoomChangeUpdateController>& ZoomChange() const { return m_MapZoomChangeDispatcher; }

    /// The map engine's current map, or none.
    static Ptr<QEL::Map::Map> CurrentMap();
    /// The detail level of the current map's detail-level layer; 0 without either.
    static int CurrentLod();
    const Ref<Node>& MapRoot() const { return m_MapRoot; }
    bool mapInited() const { return m_MapInited; }
    bool viewDirty() const { return m_ViewDirty; }

private:
    void OnMapEnter(const TEventMapEnter& event);
    void InitMap();
    void InitMapRender();
    void CreateMapRootObject();
    void DeInitMap();
    void LoadMap(const std::string& mapName, int pathFindingThreadCount, bool async);
    void OnMapLoaded(const std::string& mapName);
    /// Shows the view of a map whose data has loaded, or tells of its failure.
    void ShowLoadedMap(const std::string& mapName);
    /// Whether the map has ground; the map engine stands in a map of nothing for a data file that does not read.
    static bool HasData(const Ptr<QEL::Map::Map>& map);
    /// Fires `TEventMapLoadFailed` for the map that the logic side is on.
    void FailLoad(const std::string& mapName);
    void UpdateMapView();
    void UpdateMapLayers();
    /// The cities, resource sites and lines that follow the camera's height and the detail level.
    void UpdateMapUnits();
    void OnLodChange(int lod);
    void OnZoomChanged(float zoom);
    void OnCameraPositionChanging(Vector3 position, float cameraHeight, float zoom);

    /// Whether the map engine started from its configuration.
    bool m_EngineStarted = false;
    Ref<Node> m_MapRoot;
    Ptr<MapLodChangeUpdateController> m_MapLodChangeDispatcher;
    Ptr<MapZoomChangeUpdateController> m_MapZoomChangeDispatcher;
    Vector3 m_ViewCenter;
    /// The last look-at given: x and z on the ground, y the camera height.
    Vector3 m_LookAt;
    double m_ViewCheckTime = 0;
    bool m_MapInited = false;
    bool m_LayerDirty = false;
    bool m_ViewDirty = false;
    /// In the zoom event of the map that was current at its load.
    Subscription m_ZoomSubscription;
};

} // namespace Q7::ScriptCore
