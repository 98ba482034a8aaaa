/*
 * Keeps the registry of loaded maps and loads them in one of two ways. LoadMap reads the file and
 * builds data, layers and view in a single call. A background load reads the file streams on the
 * calling thread, builds the map's data on the loading thread, and leaves the view to LoadMapView.
 * The halves meet in a preloaded entry that holds the streams, the task and finally the map.
 * Completion callbacks are queued and run when UpdateInMainThread is called, so a caller has to
 * keep calling it.
 */
#include "map/core/MapManager.h"

#include "base/bytes/ByteReader.h"
#include "base/object/CallbackList.h"
#include "base/object/Immortal.h"
#include "core/log/D.h"
#include "engine/loop/FrameLoop.h"
#include "engine/reflect/TypeRegistry.h"
#include "map/camera/CameraClampInRegion.h"
#include "map/camera/CameraCurveSettings.h"
#include "map/camera/MapCameraMgr.h"
#include "map/camera/MapCameraSetting.h"
#include "map/config/JsonHelper.h"
#include "map/core/Map.h"
#include "map/core/MapPlugin.h"
#include "map/core/MapSetting.h"
#include "map/core/MapStreams.h"
#include "map/core/MapThreads.h"
#include "map/core/MapView.h"
#include "map/core/ObstacleServices.h"
#include "map/data/MapBinaryImporter.h"
#include "map/data/MapCoreDef.h"
#include "map/data/MapData.h"
#include "map/data/MapDataBinding.h"
#include "map/data/TerramoldData.h"
#include "map/layers/MapLayerBase.h"
#include "map/loading/LoadingTaskManager.h"
#include "map/module/MapModule.h"
#include "map/resource/MapModuleResourceMgr.h"
#include "map/utils/Readers.h"

#include <deque>
#include <thread>
#include <unordered_map>

namespace QEL::Map {
namespace {

using PreloadedMapData = MapManager::PreloadedMapData;
using LoadingTask = MapManager::LoadingTask;

// Links the layer names used in map files to the type names under which layers are registered. A
// record named LayerFront, for example, becomes a GridModelLayer. NewLayerOf looks names up here
// and then creates the type.
OrderedMap<std::string, MapManager::LayerEntry> DefaultLayerList()
{
    return {
        {"LayerGround", {"BlendTerrainLayer"}},
        {"LayerVaryingTileSizeGround", {"VaryingTileSizeTerrainLayer"}},
        {"LayerFront", {"GridModelLayer"}},
        {"LayerRailway", {"RailwayLayer"}},
        {"LayerDynamicObject", {"DynamicObjectLayer"}},
        {"LayerLOD", {"LODLayer"}},
        {"LayerCircleBorder", {"CircleBorderLayer"}},
        {"LayerRiver", {"RiverLayer"}},
        {"LayerDecoration", {"GridModelLayer2"}},
        {"LayerDecorationBorder", {"RuntimeDecorationBorderLayer"}},
        {"LayerSpline", {"SplineLayer"}},
        {"LayerSplitFog", {"SplitFogLayer"}},
        {"LayerCityTerritory", {"CityTerritoryLayer"}},
        {"LayerRegion", {"RuntimeRegionLayer"}},
        {"LayerRegionColor", {"RuntimeRegionColorLayer"}},
        {"LayerShape", {"RuntimeShapeLayer"}},
    };
}

/// The loading thread: it sleeps until a task is queued, then runs every queued task, the newest first.
struct LoadingThread
{
    // Guards the thread handle as well as the queue, since InitAsyncLoading and StopLoadingThread
    // both change the handle.
    std::mutex tasksLock;
    std::condition_variable_any taskSemaphore;
    std::vector<std::shared_ptr<LoadingTask>> tasks;
    std::jthread thread;
};

// The state shared by the main and the loading thread. Each lock covers the container declared
// after it, and preloadLock is also held when an entry's task or map is set. Waiting for a task
// must happen with preloadLock released, because the task takes it to record its map.
struct ManagerState
{
    // Recursive, so that a thread holding it can enter another registry method without blocking
    // itself.
    std::recursive_mutex mapsLock;
    std::vector<Ptr<Map>> maps;
    // Set as soon as a read is attempted, not when it succeeds.
    bool settingsRead = false;
    MapManager::MapSettings settings;
    OrderedMap<std::string, MapManager::LayerEntry> layerList = DefaultLayerList();
    std::mutex preloadLock;
    std::unordered_map<std::string, std::shared_ptr<PreloadedMapData>> loadedMapStreams;
    LoadingThread loading;
    std::mutex notificationsLock;
    std::deque<std::function<void()>> loadingDataFinishNotifications;
    CallbackList<> loadMapEvent;
    CallbackList<> unloadMapEvent;
    // Remembers that the shutdown hook is in place, as the thread can be stopped and started again
    // several times but needs only one hook.
    bool shutdownHooked = false;
};

ManagerState& State()
{
    return Immortal<ManagerState>();
}

// Actions run in the order in which they were posted, on the thread that calls UpdateInMainThread.
void PostToMainThread(std::function<void()> action)
{
    std::lock_guard lock(State().notificationsLock);
    State().loadingDataFinishNotifications.push_back(std::move(action));
}

// The completion callback is posted whether or not the load succeeded, so a callback cannot take
// its being called as proof that the map exists.
void RunTask(const std::shared_ptr<LoadingTask>& task)
{
    try {
        if (task->loadingFunc) {
            task->loadingFunc();
        }
    } catch (...) {
        // An exception that left the thread's function would end the whole program, and the tasks
        // after this one would never be finished.
        D::Exception("a map failed to load on the loading thread");
    }
    // Posted before the task is marked finished, so that whoever returns from Wait finds the
    // callback in the queue already.
    PostToMainThread(task->onLoadingFinish);
    task->SetFinished();
}

// Sleeps, takes the whole queue and runs it without the lock, so that new tasks can be queued
// meanwhile. If A, B and C were queued, they run as C, B, A. A batch once taken is run to its end
// before a stop request is noticed.
void UpdateThread(const std::stop_token& stop)
{
    NameMapThread("loading");
    LoadingThread& loading = State().loading;
    while (true) {
        std::vector<std::shared_ptr<LoadingTask>> batch;
        {
            std::unique_lock lock(loading.tasksLock);
            // With a stop token the wait returns the predicate's value, so it gives false only
            // when a stop was requested and the queue is empty.
            if (!loading.taskSemaphore.wait(lock, stop, [&] { return !loading.tasks.empty(); })) {
                return;
            }
            batch.swap(loading.tasks);
        }
        // The newest first, as a later load is the one the player waits for, and every one queued at this wake:
        // one per wake left the earlier loads, and their callers, waiting for some later load to wake the thread.
        for (auto task = batch.rbegin(); task != batch.rend(); ++task) {
            RunTask(*task);
        }
    }
}

/// Ends the loading thread; the tasks it had not begun count as finished, so that no one waits for them.
void StopLoadingThread()
{
    // The handle and the queue are moved out under the lock, but the join happens without it: the
    // loading thread needs tasksLock to wake up and see the stop request, and joining while
    // holding it would hang both.
    LoadingThread& loading = State().loading;
    std::jthread thread;
    std::vector<std::shared_ptr<LoadingTask>> dropped;
    {
        std::lock_guard lock(loading.tasksLock);
        thread = std::move(loading.thread);
        dropped.swap(loading.tasks);
    }
    // False if no thread was ever started or it has been stopped already. Joining such a handle
    // would throw.
    if (thread.joinable()) {
        thread.request_stop();
        thread.join();
    }
    // The callbacks of dropped tasks are not posted; only their waiters are released.
    for (const std::shared_ptr<LoadingTask>& task : dropped) {
        task->SetFinished();
    }
}

// Missing fields get defaults. The ID falls back to the position plus one, so the third entry gets
// 3, and the clamp and clip plane switches fall back to the module's values at the time of
// reading.
std::shared_ptr<MapSetting> ReadMapSetting(const JsonObject& entry, size_t index)
{
    auto setting = std::make_shared<MapSetting>();
    setting->id = JsonHelper::ReadInt(entry, "id", static_cast<int>(index) + 1);
    setting->mapName = JsonHelper::ReadString(entry, "name", "");
    setting->dataFileFolder = JsonHelper::ReadString(entry, "file_folder", "");
    setting->loadAtStartup = JsonHelper::ReadBoolean(entry, "load_at_startup", true);
    setting->isPlaceholderMap = JsonHelper::ReadBoolean(entry, "is_placeholder_map", false);
    setting->defaultCameraSetting = JsonHelper::ReadString(entry, "default_camera_setting", "");
    setting->origin = JsonHelper::ReadVector3(entry, "origin", Vector3::Zero);
    setting->clampBorder = JsonHelper::ReadBoolean(entry, "camera_clamp_border", MapModule::cameraClampBorder());
    setting->updateFarClipPlane =
        JsonHelper::ReadBoolean(entry, "enable_update_clip_plane", MapModule::enableUpdateFarClipPlane());
    setting->updateNearClipPlane =
        JsonHelper::ReadBoolean(entry, "enable_update_near_clip_plane", MapModule::enableUpdateNearClipPlane());
    setting->isMainMap = JsonHelper::ReadBoolean(entry, "is_main_map", false);
    const std::string zoomCurve = JsonHelper::ReadString(entry, "camera_zoom_curve_setting_path", "");
    const std::string nearClip = JsonHelper::ReadString(entry, "map_camera_near_clip_plane_setting_path", "");
    const std::string farClip = JsonHelper::ReadString(entry, "map_camera_far_clip_plane_setting_path", "");
    // The three assets are loaded as part of reading the list. An empty path leaves the pointer
    // null, and for the zoom curve that later turns off the change of the camera's x angle in
    // ApplyMapSetting.
    if (!zoomCurve.empty()) {
        setting->cameraZoomCurveSetting = MapModuleResourceMgr::LoadResource<CameraZoomCurveSetting>(zoomCurve);
    }
    if (!nearClip.empty()) {
        setting->nearClipPlaneSetting = MapModuleResourceMgr::LoadResource<CameraClipPlaneSetting>(nearClip);
    }
    if (!farClip.empty()) {
        setting->farClipPlaneSetting = MapModuleResourceMgr::LoadResource<CameraClipPlaneSetting>(farClip);
    }
    return setting;
}

void RaiseEvent(CallbackList<>& event)
{
    event.Invoke();
}

/// A new layer of the map for a record of its layer list, of the type that the list's entry names; none for a record
/// that no enabled entry lists, or for a type that is not registered.
Ptr<MapLayerBase> NewLayerOf(const Ptr<config::MapLayerData>& record, const Ptr<Map>& map)
{
    // A null record takes the same way out as an unlisted name, so callers can pass records on
    // unchecked.
    const MapManager::LayerEntry* entry = record ? MapManager::FindLayerEntry(record->name) : nullptr;
    if (!entry || !entry->enabled) {
        return nullptr;
    }
    const Ptr<MapLayerBase> layer = TypeRegistry::Create<MapLayerBase>(entry->typeName);
    if (layer) {
        // The map is set before the layer is handed out, so the callers' Load or LoadData runs on
        // a layer that has one.
        layer->SetMap(map);
    }
    return layer;
}

} // namespace

// ---- The loading task

void MapManager::LoadingTask::Wait()
{
    // Returns at once if the task has finished already, as the flag is never cleared. The loading
    // thread must not wait for a task that it has yet to run, since nobody else would run it.
    std::unique_lock lock(mLock);
    mFinished.wait(lock, [&] { return mIsFinished; });
}

// The flag changes under the lock, so a waiter cannot miss it between its check and its sleep.
// Waiters are woken after the lock is released and can go on directly.
void MapManager::LoadingTask::SetFinished()
{
    {
        std::lock_guard lock(mLock);
        mIsFinished = true;
    }
    mFinished.notify_all();
}

bool MapManager::LoadingTask::IsFinished() const
{
    std::lock_guard lock(mLock);
    return mIsFinished;
}

// ---- The map list

void MapManager::EnsureSettings()
{
    // Reads the default list on first use. The flag is set before the attempt, so a missing or
    // damaged file is not read again on every call, but only after Reset or by calling
    // LoadSetting.
    ManagerState& state = State();
    if (!state.settingsRead) {
        state.settingsRead = true;
        LoadSetting(MapModule::mapListDir() + "/" + std::string(MapCoreDef::MAP_LIST_FILE_PATH));
    }
}

// Replaces the settings as a whole, and only after all entries were read. A missing, empty or
// damaged file leaves the previous settings in force.
void MapManager::LoadSetting(const std::string& filePath)
{
    // Also set here, so that a list loaded explicitly is not overwritten by the default one on the
    // next access.
    State().settingsRead = true;
    const std::optional<Bytes> bytes = MapModuleResourceMgr::LoadTextBytes(filePath, true);
    if (!bytes || bytes->empty()) {
        return;
    }
    const std::optional<Json> json = JSONParser::Deserialize(AsText(*bytes));
    if (!json || !json->IsObject() || !json->Contains("maps") || !json->At("maps").IsArray()) {
        D::Error("the map list {0} is no object with a list of maps", filePath);
        return;
    }
    MapSettings settings;
    const JsonArray& entries = json->At("maps").AsArray();
    settings.maps.reserve(entries.size());
    if (const Json* active = json->Find("active_map")) {
        // An active map that is no string counts as none, and loading with an empty name then
        // fails with an error.
        settings.activeMapName = active->IsString() ? active->AsString() : std::string();
    }
    try {
        for (size_t i = 0; i < entries.size(); ++i) {
            if (!entries[i].IsObject()) {
                D::Error("entry {0} of the map list {1} is no object", i, filePath);
                // The bad entry is left out but still counts as a position. If the second of three
                // entries is bad, the default IDs of the others are 1 and 3.
                continue;
            }
            settings.maps.push_back(ReadMapSetting(entries[i].AsObject(), i));
        }
    } catch (const std::exception& error) {
        D::Error("the map list {0} is damaged: {1}", filePath, error.what());
        return;
    }
    // Reached only without an exception, which is what keeps a half-read list from taking effect.
    State().settings = std::move(settings);
}

// Gives the first setting with this name, or null. The object is shared, so the camera setting
// that a load stores in it is seen by everyone who holds it.
std::shared_ptr<MapSetting> MapManager::GetSetting(const std::string& mapName)
{
    EnsureSettings();
    for (const std::shared_ptr<MapSetting>& setting : State().settings.maps) {
        if (setting->mapName == mapName) {
            return setting;
        }
    }
    return nullptr;
}

Vector3 MapManager::GetMapOrigin(const std::string& mapName)
{
    const std::shared_ptr<MapSetting> setting = GetSetting(mapName);
    return setting ? setting->origin : Vector3::Zero;
}

// Each name is listed once, in the order of its first use: settings naming near, far and near
// again give near, far. Maps without a name here are skipped.
std::vector<std::string> MapManager::GetCameraSettingFilePaths()
{
    EnsureSettings();
    std::vector<std::string> names;
    for (const std::shared_ptr<MapSetting>& setting : State().settings.maps) {
        const std::string& name = setting->defaultCameraSetting;
        if (!name.empty() && std::find(names.begin(), names.end(), name) == names.end()) {
            names.push_back(name);
        }
    }
    return names;
}

// The reference points to the shared settings, so a later LoadSetting or Reset changes what its
// holder sees.
const MapManager::MapSettings& MapManager::settings()
{
    EnsureSettings();
    return State().settings;
}

// Gives the list's own entry, not a copy, so changing it affects the layers created from then on.
// Reset rebuilds the list, and a pointer must not be kept across that.
MapManager::LayerEntry* MapManager::FindLayerEntry(const std::string& layerName)
{
    return State().layerList.Find(layerName);
}

// Compares type names, not layer names: GridModelLayer is found, LayerFront is not. Entries that
// are switched off count too.
bool MapManager::IsLayerType(const std::string& typeName)
{
    for (const auto& [name, entry] : State().layerList) {
        if (entry.typeName == typeName) {
            return true;
        }
    }
    return false;
}

// ---- The map registry

void MapManager::AddMap(const Ptr<Map>& map)
{
    std::lock_guard lock(State().mapsLock);
    State().maps.push_back(map);
}

// Removing a map that is not in the list does nothing.
void MapManager::RemoveMap(const Ptr<Map>& map)
{
    std::lock_guard lock(State().mapsLock);
    std::erase(State().maps, map);
}

// Returns a copy, so callers can walk it without the lock and unload maps while doing so.
std::vector<Ptr<Map>> MapManager::maps()
{
    std::lock_guard lock(State().mapsLock);
    return State().maps;
}

// An empty binding name accepts the first map of that name, whichever binding it uses. Otherwise
// the map's active binding must have the given name, so one map name can be loaded several times
// with different bindings.
Ptr<Map> MapManager::FindMap(const std::string& mapName, const std::string& bindingName)
{
    std::lock_guard lock(State().mapsLock);
    for (const Ptr<Map>& map : State().maps) {
        if (map->name() != mapName) {
            continue;
        }
        if (bindingName.empty()) {
            return map;
        }
        const Ptr<MapDataBinding> binding = map->GetActiveBinding();
        if (binding && binding->name() == bindingName) {
            return map;
        }
    }
    return nullptr;
}

// The shared pointer keeps the entry alive for the caller even if another call removes it from the
// table in the meantime.
std::shared_ptr<PreloadedMapData> MapManager::FindPreloaded(const std::string& mapName)
{
    std::lock_guard lock(State().preloadLock);
    const auto found = State().loadedMapStreams.find(mapName);
    return found == State().loadedMapStreams.end() ? nullptr : found->second;
}

// Forgets the entry but does not cancel its task, so callers that need the result wait first.
void MapManager::RemovePreloaded(const std::string& mapName)
{
    std::lock_guard lock(State().preloadLock);
    State().loadedMapStreams.erase(mapName);
}

// The lock is released once the entry is found, and the wait happens without it, because the task
// itself needs preloadLock to record its map. The name must be resolved already, as entries are
// kept under the resolved name.
void MapManager::WaitForPendingTask(const std::string& mapName)
{
    const std::shared_ptr<PreloadedMapData> entry = FindPreloaded(mapName);
    if (entry && entry->task) {
        entry->task->Wait();
    }
}

// ---- Synchronous load

Ptr<Map> MapManager::LoadMap(const std::string& requestedName, bool async, int pathFindingThreadCount,
                             const std::string& dataBindingName)
{
    // Cleared before anything is checked, so this also happens when the load fails or the map
    // turns out to be loaded.
    MapCameraMgr::ClearCameraZoomRange();
    const std::string mapName = requestedName.empty() ? settings().activeMapName : requestedName;
    if (mapName.empty()) {
        D::Error("LoadMap failed! Invalid map name");
        return nullptr;
    }
    // A background load of the same map finishes its data first, so that the map is built once.
    WaitForPendingTask(mapName);
    if (Ptr<Map> map = FindMap(mapName, dataBindingName)) {
        // A map from a background load has data but no view yet. It is completed here instead of
        // being built a second time.
        if (!map->view()) {
            InitMapView(map);
        }
        return map;
    }
    const std::shared_ptr<MapSetting> setting = GetSetting(mapName);
    if (!setting) {
        D::Error("LoadMap failed! The map list has no map {0}", mapName);
        return nullptr;
    }
    if (async) {
        LoadingTaskManager::Init();
    }
    MapCameraMgr::Reset();
    const std::string path = MapCoreDef::GetFullMapDataFilePath(setting->dataFileFolder, dataBindingName);
    // Kept so that a failed load can make the earlier map current again.
    const Ptr<Map> previous = Map::currentMap();
    const Ptr<Map> map = New<Map>(mapName, setting, false, nullptr);
    // Must come before the map is loaded: its minimum camera height becomes the start of the first
    // detail level.
    setting->cameraSetting = MapCameraMgr::GetMapCameraSetting(setting->defaultCameraSetting);
    const Ptr<config::TerramoldData> data = config::MapBinaryImporterManager::Load(mapName, path);
    // Up to here the map is neither current nor registered, so leaving needs no undoing.
    if (!data) {
        D::Error("the map {0} was not loaded, as its data file {1} could not be read", mapName, path);
        return nullptr;
    }
    // From here on a failure has to be undone, which the catch block below does.
    Map::SetCurrentMap(map);
    AddMap(map);
    try {
        map->Load(data, MapCameraMgr::mapCameras(), Vector3::Zero, Rect(), dataBindingName, pathFindingThreadCount);
        for (const Ptr<config::MapLayerData>& record : data->map->mapLayers) {
            LoadMapLayer(record, setting, map, async);
        }
        // A second pass, so that PostLoad of one layer runs when all the layers from the map's
        // records have been loaded.
        for (int i = 0; i < map->GetMapLayerCount(); ++i) {
            map->GetMapLayerByIndex(i)->PostLoad();
        }
        LoadSplineLayer(map);
        LoadCameraLookAtArea(map, nullptr);
        map->LoadDetailSprites(MapCoreDef::GetDetailSpriteObjectPath(setting->dataFileFolder),
                               MapCoreDef::GetDetailSpriteSpawnPointFilePath(setting->dataFileFolder),
                               MapModule::configResDirectory() + "keep_decoration_size.asset");
        LoadPluginLayers(map);
    } catch (...) {
        D::Exception("the map " + mapName + " failed to load");
        // Undoes the registration, releases what was built so far and restores the earlier current
        // map. The caller gets null, and the load event is not raised.
        RemoveMap(map);
        map->Unload();
        Map::SetCurrentMap(previous);
        return nullptr;
    }
    // Raised only for a complete map. The camera settings are applied after it, so they override
    // what a listener sets on the same camera values.
    RaiseEvent(State().loadMapEvent);
    ApplyMapSetting(setting);
    return map;
}

void MapManager::LoadMapLayer(const Ptr<config::MapLayerData>& record, const std::shared_ptr<MapSetting>& setting,
                              const Ptr<Map>& map, bool async)
{
    // Records with an unknown, disabled or unregistered layer are passed over without an error,
    // and the rest of the map still loads.
    if (const Ptr<MapLayerBase> layer = NewLayerOf(record, map)) {
        layer->Load(record, setting, async);
    }
}

void MapManager::LoadMapLayerData(const Ptr<config::MapLayerData>& record, const std::shared_ptr<MapSetting>& setting,
                                  const Ptr<Map>& map, bool asyncLoading,
                                  const std::shared_ptr<const MapStreams>& streams)
{
    // The counterpart of LoadMapLayer for the loading thread: it reads from the preloaded streams
    // and builds data only. InitMapView later calls LoadView on the map's layers.
    if (const Ptr<MapLayerBase> layer = NewLayerOf(record, map)) {
        layer->LoadData(record, setting, asyncLoading, streams);
    }
}

// The layer is created by its type name, past the layer list, and is loaded with a null record.
// Disabling an entry in the list therefore has no effect on this call.
void MapManager::LoadSplineLayer(const Ptr<Map>& map)
{
    const Ptr<MapLayerBase> layer = TypeRegistry::Create<MapLayerBase>("SplineLayer");
    if (!layer) {
        return;
    }
    layer->SetMap(map);
    layer->Load(nullptr, map->mapSetting(), false);
}

// The streams are null in a synchronous load, while a background load passes the ones that it
// preloaded.
void MapManager::LoadCameraLookAtArea(const Ptr<Map>& map, const MapStreams* streams)
{
    if (map->data()) {
        map->data()->SetLookAtAreaClamp(
            CameraClampInRegion::Load(MapCoreDef::GetCameraLookAtAreaDataPath(map->dataFolder()), streams));
    }
}

// The names come from the map file's plugin list. A name for which no layer can be created is
// skipped.
void MapManager::LoadPluginLayers(const Ptr<Map>& map)
{
    if (!map->data()) {
        return;
    }
    for (const std::string& name : map->data()->pluginLayerNames()) {
        if (const Ptr<MapPluginLayerBase> layer = MapPlugin::CreatePluginLayer(name, map)) {
            layer->LoadGameData();
        }
    }
}

// ---- Background load

void MapManager::InitAsyncLoading()
{
    // Can be called before every load: a running thread is kept, and after StopLoadingThread a new
    // one is started. The check and the start share one lock, so two callers cannot start two
    // threads.
    ManagerState& state = State();
    std::lock_guard lock(state.loading.tasksLock);
    if (state.loading.thread.joinable()) {
        return;
    }
    if (!state.shutdownHooked) {
        state.shutdownHooked = true;
        FrameLoop::On(FramePhase::Shutdown).Add(&StopLoadingThread);
    }
    // The new thread needs tasksLock for its first wait and so pauses there until this method
    // returns.
    state.loading.thread = std::jthread(UpdateThread);
}

void MapManager::LoadMapAsync(const std::string& mapName, Action<> onFinishLoading, int pathFindingThreadCount)
{
    LoadMapDataInBackgroundThread(mapName, pathFindingThreadCount, std::move(onFinishLoading));
}

// Files are read here on the calling thread; the loading thread then works from memory. If an
// entry for the map exists already, nothing is queued and the callback is not called.
void MapManager::LoadMapDataInBackgroundThread(const std::string& mapName, int pathFindingThreadCount,
                                               Action<> onLoadingDataFinish)
{
    InitAsyncLoading();
    const std::shared_ptr<PreloadedMapData> entry = LoadMapStreams(mapName);
    if (!entry) {
        return;
    }
    // The functions hold copies, as both run after this method has returned. The empty binding
    // name selects the default binding.
    auto task = std::make_shared<LoadingTask>(
        [mapName, pathFindingThreadCount] { LoadMapData(mapName, pathFindingThreadCount, ""); },
        [onLoadingDataFinish] {
            if (onLoadingDataFinish) {
                onLoadingDataFinish();
            }
        });
    {
        // The entry gets its task before the task is queued, so the work cannot begin while others
        // would find an entry with nothing to wait for.
        std::lock_guard lock(State().preloadLock);
        entry->task = task;
    }
    LoadingThread& loading = State().loading;
    {
        std::lock_guard lock(loading.tasksLock);
        loading.tasks.push_back(task);
    }
    loading.taskSemaphore.notify_one();
}

// Reads the files named by the map's file list into memory and files them under the map's name.
// Gives null if an entry is there already, so an entry has to be used up or removed before the
// same map can be preloaded again.
std::shared_ptr<PreloadedMapData> MapManager::LoadMapStreams(const std::string& requestedName)
{
    ManagerState& state = State();
    // Kept under the name that the load resolves to, where the loading thread and the view step look for it.
    const std::string mapName = requestedName.empty() ? settings().activeMapName : requestedName;
    {
        std::lock_guard lock(state.preloadLock);
        if (state.loadedMapStreams.contains(mapName)) {
            D::Error("{0} stream already loaded!", mapName);
            return nullptr;
        }
    }
    const std::shared_ptr<MapSetting> setting = GetSetting(mapName);
    auto streams = std::make_shared<MapStreams>();
    std::vector<std::string> files;
    // An unknown map still gets an entry, with no streams in it. LoadMapData then reports the
    // missing setting, and the caller is notified as for any other load.
    if (setting) {
        try {
            files = LoadFileList(setting->dataFileFolder);
        } catch (const std::exception& error) {
            // The load goes on without its files, so that its caller still hears how it ended.
            D::Error("the file list of the map {0} is damaged: {1}", mapName, error.what());
        }
    }
    for (const std::string& path : files) {
        if (streams->Get(path)) {
            D::I().Warning("the file list of the map {0} names {1} twice", mapName, path);
            continue;
        }
        // A listed file that does not exist is left out without a message.
        if (!MapModuleResourceMgr::Exists(path)) {
            continue;
        }
        if (TextStream stream = MapModuleResourceMgr::LoadTextStream(path, true)) {
            streams->Add(path, std::move(stream));
        }
    }
    auto entry = std::make_shared<PreloadedMapData>();
    entry->streams = std::move(streams);
    {
        std::lock_guard lock(state.preloadLock);
        state.loadedMapStreams[mapName] = entry;
    }
    // Done before the task is queued, because LoadMapData looks up the map's camera setting on the
    // loading thread.
    MapCameraMgr::LoadCameraSetting();
    return entry;
}

// Builds the map without a view, as the loading thread's task. Any early return with null leaves
// the entry's map empty, and that is how LoadMapView later learns of the failure.
Ptr<Map> MapManager::LoadMapData(const std::string& requestedName, int pathFindingThreadCount,
                                 const std::string& dataBindingName)
{
    const std::string mapName = requestedName.empty() ? settings().activeMapName : requestedName;
    if (mapName.empty()) {
        D::Error("LoadMap failed! Invalid map name");
        return nullptr;
    }
    const std::shared_ptr<PreloadedMapData> entry = FindPreloaded(mapName);
    if (Ptr<Map> map = FindMap(mapName, dataBindingName)) {
        // Recorded, so that the view step finds the map that is loaded already.
        if (entry) {
            std::lock_guard lock(State().preloadLock);
            entry->map = map;
        }
        return map;
    }
    // Nothing is read from files here in place of missing streams; LoadMapStreams has to come
    // first.
    if (!entry || !entry->streams) {
        D::Error("{0} MapStreams not loaded!", mapName);
        return nullptr;
    }
    const std::shared_ptr<MapSetting> setting = GetSetting(mapName);
    if (!setting) {
        D::Error("LoadMap failed! The map list has no map {0}", mapName);
        return nullptr;
    }
    const std::string path = MapCoreDef::GetFullMapDataFilePath(setting->dataFileFolder, dataBindingName);
    const Ptr<Map> map = New<Map>(mapName, setting, false, nullptr);
    // As in LoadMap, set before the data is loaded, since the first detail level starts at this
    // camera's minimum height.
    setting->cameraSetting = MapCameraMgr::GetMapCameraSetting(setting->defaultCameraSetting);
    const Ptr<config::TerramoldData> data =
        config::MapBinaryImporterManager::LoadFromStream(mapName, entry->streams->Get(path));
    if (!data) {
        D::Error("the map {0} was not loaded, as its data file {1} could not be read", mapName, path);
        return nullptr;
    }
    map->LoadData(data, Vector3::Zero, Rect(), dataBindingName, entry->streams, pathFindingThreadCount);
    for (const Ptr<config::MapLayerData>& record : data->map->mapLayers) {
        LoadMapLayerData(record, setting, map, false, entry->streams);
    }
    LoadCameraLookAtArea(map, entry->streams.get());
    // Only a complete map is seen by the main thread.
    {
        std::lock_guard lock(State().preloadLock);
        entry->map = map;
    }
    // Joins the registry last, after layers and look-at area, because FindMap on another thread
    // can return the map from this moment on.
    AddMap(map);
    return map;
}

// True as soon as the streams are held, even while the task is running or after it has failed. The
// name is taken as given, so an empty one is not replaced by the active map.
bool MapManager::CanLoadMapView(const std::string& mapName)
{
    return FindPreloaded(mapName) != nullptr;
}

// The second half of a background load. It blocks until the data is built, then creates the view;
// false means that no entry exists or that building the data failed.
bool MapManager::LoadMapView(const std::string& requestedName)
{
    const std::string mapName = requestedName.empty() ? settings().activeMapName : requestedName;
    const std::shared_ptr<PreloadedMapData> entry = FindPreloaded(mapName);
    if (!entry) {
        D::Error("Map {0} data is not loaded!", mapName);
        return false;
    }
    if (entry->task) {
        entry->task->Wait();
    }
    Ptr<Map> map;
    {
        std::lock_guard lock(State().preloadLock);
        // Copied under the lock, as the loading thread writes this field under it.
        map = entry->map;
    }
    if (!map) {
        // The failed entry is dropped, since LoadMapStreams would otherwise refuse every further
        // attempt for this map.
        RemovePreloaded(mapName);
        D::Error("Map {0} data failed to load!", mapName);
        return false;
    }
    // The view can exist already, for instance if the data load found a map that LoadMap had
    // built. Only the entry is left to clean up.
    if (map->view()) {
        RemovePreloaded(mapName);
        return true;
    }
    InitMapView(map);
    return true;
}

// Turns a map that has only data into a complete one. The map becomes current and gets its view
// first, then the layers build theirs, and listeners are told at the end.
void MapManager::InitMapView(const Ptr<Map>& map)
{
    MapCameraMgr::Reset();
    if (map->mapNavigationManager()) {
        map->mapNavigationManager()->InitInMainThread();
    }
    Map::SetCurrentMap(map);
    New<MapView>(map, Vector3::Zero, MapCameraMgr::mapCameras(), false, map->configData());
    map->FinishSplitLoading();
    // Two passes over one list: all layers have built their views before the first PostLoad, so a
    // layer can rely on the others there.
    const std::vector<Ptr<MapLayerBase>> layers = map->mapLayers();
    for (const Ptr<MapLayerBase>& layer : layers) {
        layer->LoadView();
    }
    for (const Ptr<MapLayerBase>& layer : layers) {
        layer->PostLoad();
    }
    RaiseEvent(State().loadMapEvent);
    ApplyMapSetting(GetSetting(map->name()));
    // The streams are no longer needed. With the entry gone, the same map can be preloaded again
    // after it is unloaded.
    RemovePreloaded(map->name());
}

// Takes one action at a time and runs it without the lock, so an action may start another load.
// Actions posted in the meantime are still run in this call, and one that throws does not hold
// back the others.
void MapManager::UpdateInMainThread()
{
    while (true) {
        std::function<void()> action;
        {
            std::lock_guard lock(State().notificationsLock);
            if (State().loadingDataFinishNotifications.empty()) {
                return;
            }
            action = std::move(State().loadingDataFinishNotifications.front());
            State().loadingDataFinishNotifications.pop_front();
        }
        try {
            if (action) {
                action();
            }
        } catch (...) {
            D::Exception("while finishing a map load");
        }
    }
}

// The file holds a number that is skipped, a count and then that many strings. A missing or empty
// file gives an empty list; an impossible count throws, and LoadMapStreams catches it.
std::vector<std::string> MapManager::LoadFileList(const std::string& dataFileFolder)
{
    const std::string path = dataFileFolder + "/exported_file_list.bytes";
    const std::optional<Bytes> bytes = MapModuleResourceMgr::LoadTextBytes(path, true);
    if (!bytes || bytes->empty()) {
        return {};
    }
    ByteReader reader(*bytes);
    // Read only to move on to the count.
    reader.ReadInt32();
    const int32_t count = reader.ReadInt32();
    // Each path takes four bytes at least.
    if (count < 0 || static_cast<size_t>(count) > reader.Remaining() / 4) {
        throw FormatError("the file list " + path + " names more files than it holds");
    }
    std::vector<std::string> paths;
    paths.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        paths.push_back(Utils::ReadString(reader));
    }
    return paths;
}

// ---- Current and active

void MapManager::SetCurrentMap(const std::string& mapName, const std::string& bindingName)
{
    // Does nothing for a map that is not loaded; this method does not start a load.
    const Ptr<Map> map = FindMap(mapName, bindingName);
    if (!map) {
        return;
    }
    Map::SetCurrentMap(map);
    map->SetActive(true);
    const std::shared_ptr<MapSetting> setting = GetSetting(mapName);
    ApplyMapSetting(setting);
    // A second loaded main map is only reported. The switch itself has already taken place and is
    // not taken back.
    if (setting && setting->isMainMap) {
        for (const Ptr<Map>& other : maps()) {
            if (other != map && other->mapSetting() && other->mapSetting()->isMainMap) {
                D::Error("{0} is also main map and loaded! can only load one main map at the same time!",
                         other->name());
            }
        }
    }
    if (map->mapNavigationManager()) {
        map->mapNavigationManager()->OnSwitchMap();
    }
}

void MapManager::SetCurrentMap(const std::string& mapName, Vector3 cameraPos, const std::string& bindingName)
{
    SetCurrentMap(mapName, bindingName);
    // Looked up again because the call above does not tell whether it found the map. The camera
    // stays where it is if there was none.
    if (FindMap(mapName, bindingName)) {
        MapCameraMgr::MoveCameraToTargetInstantly(cameraPos, nullptr);
    }
}

void MapManager::ApplyMapSetting(const std::shared_ptr<MapSetting>& mapSetting)
{
    if (!mapSetting) {
        return;
    }
    // Comes first, because the bouncing time, rotation and zoom options below are read from the
    // camera setting that is active by then.
    MapCameraMgr::SetActiveCameraSetting(mapSetting->defaultCameraSetting);
    MapCameraMgr::SetClampBorder(mapSetting->clampBorder);
    MapCameraMgr::SetUpdateFarClipPlane(mapSetting->updateFarClipPlane);
    MapCameraMgr::SetUpdateNearClipPlane(mapSetting->updateNearClipPlane);
    MapCameraMgr::SetNearClipPlaneSetting(mapSetting->nearClipPlaneSetting);
    MapCameraMgr::SetFarClipPlaneSetting(mapSetting->farClipPlaneSetting);
    MapCameraMgr::SetCameraZoomCurveSetting(mapSetting->cameraZoomCurveSetting);
    if (const std::shared_ptr<MapCameraSetting>& active = MapCameraMgr::activeCameraSetting()) {
        MapCameraMgr::SetBouncingTime(active->bouncingTime());
        MapCameraMgr::SetFreeRotation(active->freeRotation());
        MapCameraMgr::EnableCameraZoomRotate(active->enableCameraZoomRotate());
    }
    // The camera's x angle may change only for a map with a zoom curve, and is switched off again
    // for one without.
    MapCameraMgr::SetEnableCameraXAngleChange(mapSetting->cameraZoomCurveSetting != nullptr);
}

void MapManager::SetMapActive(const std::string& mapName, bool active, const std::string& bindingName)
{
    if (const Ptr<Map> map = FindMap(mapName, bindingName)) {
        map->SetActive(active);
    }
}

// ---- Unloading

void MapManager::UnloadMap(const std::string& mapName, const std::string& bindingName)
{
    // A load still under way is allowed to finish, so that its map is in the registry and can be
    // found and unloaded below.
    WaitForPendingTask(mapName);
    RemovePreloaded(mapName);
    const Ptr<Map> map = FindMap(mapName, bindingName);
    if (!map) {
        return;
    }
    // Raised while the map is still intact and registered, so listeners can look at it one last
    // time.
    RaiseEvent(State().unloadMapEvent);
    map->Unload();
    RemoveMap(map);
}

void MapManager::UnloadAllMaps()
{
    // Maps still being built are waited for, so that none is added after the list is emptied.
    std::vector<std::shared_ptr<LoadingTask>> pending;
    {
        // The tasks are collected under the lock and waited for without it, since a running task
        // needs preloadLock to record its map.
        std::lock_guard lock(State().preloadLock);
        for (const auto& [name, entry] : State().loadedMapStreams) {
            if (entry->task) {
                pending.push_back(entry->task);
            }
        }
    }
    for (const std::shared_ptr<LoadingTask>& task : pending) {
        task->Wait();
    }
    // Walks a copy of the list, so the registry is not locked while maps are unloaded. Unlike
    // UnloadMap, this raises no unload event.
    for (const Ptr<Map>& map : maps()) {
        map->Unload();
    }
    ClearPreloadedData();
    {
        std::lock_guard lock(State().mapsLock);
        State().maps.clear();
    }
    Map::SetCurrentMap(nullptr);
}

void MapManager::ClearPreloadedData()
{
    std::lock_guard lock(State().preloadLock);
    State().loadedMapStreams.clear();
}

size_t MapManager::preloadedCount()
{
    std::lock_guard lock(State().preloadLock);
    return State().loadedMapStreams.size();
}

CallbackList<>& MapManager::loadMapEvent()
{
    return State().loadMapEvent;
}

CallbackList<>& MapManager::unloadMapEvent()
{
    return State().unloadMapEvent;
}

// The thread is stopped first, which marks its dropped tasks as finished; otherwise the waits in
// UnloadAllMaps could not end. Callbacks still queued are discarded, and the map list is read
// again on next use. The layer list returns to its defaults, and both events lose their listeners.
void MapManager::Reset()
{
    StopLoadingThread();
    UnloadAllMaps();
    ManagerState& state = State();
    {
        std::lock_guard lock(state.notificationsLock);
        state.loadingDataFinishNotifications.clear();
    }
    state.settingsRead = false;
    state.settings = {};
    state.layerList = DefaultLayerList();
    state.loadMapEvent.Clear();
    state.unloadMapEvent.Clear();
}

} // namespace QEL::Map
