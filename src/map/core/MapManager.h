#pragma once

#include "base/math/Vector3.h"
#include "base/object/Callback.h"
#include "base/object/CallbackList.h"
#include "map/Fwd.h"

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace QEL::Map {

class Map;
class MapLayerBase;
class MapSetting;
class MapStreams;

namespace config {
class MapLayerData;
class TerramoldData;
} // namespace config

/// The registry and loader of maps, for the whole process. It reads the map list once, loads a map either at once on
/// the main thread or in two halves (its data on the loading thread, its view on the main thread), makes maps current
/// and unloads them. A background load and a synchronous load or unload of the same name never overlap: the latter
/// waits for the former's data. Main thread, but for the loading thread's own steps.
class MapManager
{
public:
    /// The map list: every map's setting in file order, and the map that a load with no name takes.
    struct MapSettings
    {
        std::vector<std::shared_ptr<MapSetting>> maps;
        std::string activeMapName;
    };

    /// One background load: its data step on the loading thread, its finish step on the main thread, and the event
    /// that tells the main thread that the data step has run.
    class LoadingTask
    {
    public:
        LoadingTask(std::function<void()> loadingFunc, std::function<void()> onLoadingFinish)
            : loadingFunc(std::move(loadingFunc)), onLoadingFinish(std::move(onLoadingFinish))
        {}

        /// Blocks until the data step has run or was dropped.
        void Wait();
        void SetFinished();
        bool IsFinished() const;

        std::function<void()> loadingFunc;
        std::function<void()> onLoadingFinish;

    private:
        mutable std::mutex mLock;
        std::condition_variable mFinished;
        bool mIsFinished = false;
    };

    /// A map preloaded for the loading thread: its streams, its task, and the map once its data is built.
    struct PreloadedMapData
    {
        Ptr<Map> map;
        std::shared_ptr<const MapStreams> streams;
        std::shared_ptr<LoadingTask> task;
    };

    /// Makes a layer of one kind; the map is given before anything else.
    struct LayerEntry
    {
        /// The kind's name in the type registry.
        std::string typeName;
        bool enabled = true;
    };

    // ---- The map list

    static void LoadSetting(const std::string& filePath);
    static std::shared_ptr<MapSetting> GetSetting(const std::string& mapName);
    static Vector3 GetMapOrigin(const std::string& mapName);
    static std::vector<std::string> GetCameraSettingFilePaths();
    static const MapSettings& settings();
    static LayerEntry* FindLayerEntry(const std::string& layerName);
    /// Whether some kind of the layer list makes layers of this type.
    static bool IsLayerType(const std::string& typeName);

    // ---- Loading

    static Ptr<Map> FindMap(const std::string& mapName, const std::string& bindingName = "");
    static Ptr<Map> LoadMap(const std::string& mapName, bool async, int pathFindingThreadCount = 1,
                            const std::string& dataBindingName = "");
    static void LoadMapAsync(const std::string& mapName, Action<> onFinishLoading, int pathFindingThreadCount = 1);
    static void LoadMapDataInBackgroundThread(const std::string& mapName, int pathFindingThreadCount,
                                              Action<> onLoadingDataFinish);
    static bool CanLoadMapView(const std::string& mapName);
    static bool LoadMapView(const std::string& mapName);
    /// Runs every finished background step's completion; the owner calls it once per frame.
    static void UpdateInMainThread();

    // ---- Current and active

    static void SetCurrentMap(const std::string& mapName, const std::string& bindingName = "");
    static void SetCurrentMap(const std::string& mapName, Vector3 cameraPos, const std::string& bindingName = "");
    static void ApplyMapSetting(const std::shared_ptr<MapSetting>& mapSetting);
    static void SetMapActive(const std::string& mapName, bool active, const std::string& bindingName = "");

    // ---- Unloading

    static void UnloadMap(const std::string& mapName, const std::string& bindingName = "");
    static void UnloadAllMaps();
    static void ClearPreloadedData();

    // ---- The steps, public for the front end

    static void LoadMapLayer(const Ptr<config::MapLayerData>& record, const std::shared_ptr<MapSetting>& setting,
                             const Ptr<Map>& map, bool async);
    static void LoadMapLayerData(const Ptr<config::MapLayerData>& record, const std::shared_ptr<MapSetting>& setting,
                                 const Ptr<Map>& map, bool asyncLoading,
                                 const std::shared_ptr<const MapStreams>& streams);
    static void LoadSplineLayer(const Ptr<Map>& map);
    static void LoadCameraLookAtArea(const Ptr<Map>& map, const MapStreams* streams);
    static void LoadPluginLayers(const Ptr<Map>& map);
    static void InitAsyncLoading();
    static std::shared_ptr<PreloadedMapData> LoadMapStreams(const std::string& mapName);
    static Ptr<Map> LoadMapData(const std::string& mapName, int pathFindingThreadCount,
                                const std::string& dataBindingName);
    static void InitMapView(const Ptr<Map>& map);
    /// The paths of a map's exported file list; none for a missing file.
    static std::vector<std::string> LoadFileList(const std::string& dataFileFolder);

    // ---- State

    static std::vector<Ptr<Map>> maps();
    static size_t preloadedCount();
    static CallbackList<>& loadMapEvent();
    static CallbackList<>& unloadMapEvent();

    /// Unloads every map, ends the loading thread and forgets the map list and the events, so that the next use
    /// begins as the first did.
    static void Reset();

private:
    static std::shared_ptr<PreloadedMapData> FindPreloaded(const std::string& mapName);
    static void RemovePreloaded(const std::string& mapName);
    /// Waits for a background load of the name that has not finished its data step.
    static void WaitForPendingTask(const std::string& mapName);
    static void AddMap(const Ptr<Map>& map);
    static void RemoveMap(const Ptr<Map>& map);
    static void EnsureSettings();
};

} // namespace QEL::Map
