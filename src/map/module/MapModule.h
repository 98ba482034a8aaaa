#pragma once

#include "base/object/Ptr.h"
#include "map/Fwd.h"
#include "map/config/MapSettings.h"

#include <functional>
#include <string>

namespace QEL::Map {

class MapConfig;
class MapGlobalSetting;

/// The map engine's process-wide settings, which every part of it reads. `Init` takes them from the map
/// configuration, with its services, before any map loads; until then every setting is zero, false or empty.
/// Main thread; settings may be read from the loading thread while they do not change.
class MapModule
{
public:
    /// `InitEditor`, then the list of plug-in layers. Without a configuration it logs an error and changes nothing.
    static void Init(const Ptr<MapConfig>& config);
    /// Installs the configuration's services, copies its settings and has the baked-animation index read.
    static void InitEditor(const Ptr<MapConfig>& config);

    /// Who reads the baked-animation index, for the library that owns it to install. It is handed the index's path
    /// at every `Init`, and reads it only once per process.
    static void SetBakedAnimationIndexReader(std::function<void(const std::string&)> reader);

    /// Every setting, to be changed in place.
    static MapSettings& settings();
    static const Ptr<MapConfig>& mapConfig();
    static const Ptr<MapGlobalSetting>& mapGlobalSetting();

    // The settings that the rest of the engine reads.
    static const std::string& runtimeMapResDirectory() { return settings().runtimeMapResDirectory; }
    static const std::string& configResDirectory() { return settings().configResDir; }
    static bool useOnly15Prefab() { return settings().useOnly15Prefab; }
    static float defaultGroundTileSize() { return settings().defaultGroundTileSize; }
    static float defaultFrontTileSize() { return settings().defaultFrontTileSize; }
    static bool cameraClampBorder() { return settings().cameraClampBorder; }
    static bool enableUpdateFarClipPlane() { return settings().enableUpdateFarClipPlane; }
    static bool enableUpdateNearClipPlane() { return settings().enableUpdateNearClipPlane; }
    static bool cameraCheckCircleBorderCollision() { return settings().cameraCheckCircleBorderCollision; }
    static float cameraBorderColliderRadius() { return settings().cameraBorderColliderRadius; }
    static float obstacleGridSize() { return settings().obstacleGridSize; }
    static bool createGlobalObstaclePrefabDefaultValue() { return settings().createGlobalObstaclePrefabDefaultValue; }
    static bool enableCameraCollision() { return settings().enableCameraCollision; }
    static bool useCameraPenetrationCollisionResolve() { return settings().useCameraPenetrationCollisionResolve; }
    static bool useZoomAndRotate() { return settings().useZoomAndRotate; }
    static bool is2DGame() { return settings().is2DGame; }
    static bool useNewCameraHeightAutoUpdateAlgorithm() { return settings().useNewCameraHeightAutoUpdateAlgorithm; }
    static const std::string& defaultObstacleMaterial() { return settings().defaultObstacleMaterial; }
    static int64_t frameActionMaxExecuteTime() { return settings().frameActionMaxExecuteTime; }
    static const std::string& mapListDir() { return settings().mapListDir; }
    static bool preloadGroundLayerTile() { return settings().preloadGroundLayerTile; }
    static bool hideWallWhenMainBuildingAtFinalPosition() { return settings().hideWallWhenMainBuildingAtFinalPosition; }
    static bool supportGroundHeightChange() { return settings().supportGroundHeightChange; }
    static float defaultVaryingTileSizeTerrainLayerYPosition()
    {
        return settings().defaultVaryingTileSizeTerrainLayerYPosition;
    }
    static const std::string& defaultShapeMeshMaterial() { return settings().defaultShapeMeshMaterial; }
    static bool callUnloadUnusedAssets() { return settings().callUnloadUnusedAssets; }
};

} // namespace QEL::Map
