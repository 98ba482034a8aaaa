#pragma once

#include "base/math/Bounds.h"
#include "base/math/Color.h"
#include "base/math/Curve.h"
#include "base/math/Quaternion.h"
#include "base/math/Vector2.h"
#include "base/math/Vector2Int.h"
#include "base/math/Vector3.h"
#include "map/data/LayerData.h"
#include "map/data/MapInfoBase.h"
#include "map/data/ModelTemplates.h"
#include "map/utils/Version.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace QEL::Map::config {

/// What the authoring tool keeps of a map beside its contents.
class EditorSetting final : public Object
{
public:
    Vector2 cameraMoveRange{1, 500};
    /// The folder of the map's side files; the map keeps it as its data folder.
    std::string dataFolder;
    std::string exportFolder;
    std::string riverMaterialFolder;
    bool saveRiverMaterials = false;
};

struct MapLODUnit
{
    std::string unit;
    std::string relation;
};

/// One detail level of the whole map, from a camera height on.
struct MapLOD
{
    MapLOD();

    std::string name;
    float cameraHeight = 0;
    float viewWidth = 0;
    float viewHeight = 0;
    bool showTerritory = false;
    std::vector<MapLODUnit> displayingUnits;
};

class MapLODConfig final : public Object
{
public:
    /// One default level to begin with.
    std::vector<MapLOD> lods{MapLOD()};
};

/// Where the map's camera stands at first.
class Camera final : public Object
{
public:
    Vector3 position{0, 50, 0};
    Quaternion rotation = Quaternion::Euler(45, 0, 0);
    bool orthographic = false;
    float verticalFov = 51;
    /// The orthographic size.
    float orthongonalSize = 0;
};

class BackgroundSetting final : public Object
{
public:
    Vector3 position{0, -2, 0};
    Vector3 scale = Vector3::One;
    std::string texturePath;
};

struct DetailSpriteGroup
{
    std::string name;
    Color32 color;
    std::vector<std::string> detailSpritesGUIDs;
};

class DetailSpritesSetting final : public Object
{
public:
    float mapWidth = 0;
    float mapHeight = 0;
    float alpha0Height = 18;
    float alpha1Height = 17;
    bool crossfading = true;
    bool updateScale = true;
    int32_t horizontaolGridCount = 0;
    int32_t verticalGridCount = 0;
    std::vector<DetailSpriteGroup> groups;
};

/// The names of the plug-in layers that the map uses.
class MapPluginLayerList final : public Object
{
public:
    std::vector<std::string> pluginLayerNames;
};

/// A triangle mesh of obstacles on the ground. One of the two index arrays is set.
class MeshData final : public Object
{
public:
    /// The triangle indices as 32-bit values, the 16-bit ones widened; none when neither is set.
    std::optional<std::vector<int32_t>> GetValidIntIndices() const;

    /// Points on the ground: x and z.
    std::vector<Vector2> obstacleVertices;
    std::optional<std::vector<int32_t>> obstacleIntIndices;
    std::optional<std::vector<uint16_t>> obstacleShortIndices;
};

/// The outline of the obstacles as edges between vertices.
struct MapGlobalObstacleOutlineEdgesData
{
    std::optional<std::vector<Vector2>> edgeVertices;
    /// Pairs of indices into `edgeVertices`.
    std::optional<std::vector<Vector2Int>> edges;
};

/// The map's fixed obstacles.
class MapGlobalObstacleManager final : public Object
{
public:
    MapGlobalObstacleManager();

    std::vector<Ptr<MeshData>> meshes;
    std::string obstacleMaterialPath;
    /// One byte per cell of the obstacle grid.
    std::optional<std::vector<uint8_t>> gridObstacles;
    float gridSize = 0;
    bool createObstacleMeshUV = false;
    std::string prefabPath;
    float yOffset = 0;
    MapGlobalObstacleOutlineEdgesData outlineEdges;
};

class MapDynamicObstacleManager final : public Object
{
public:
    /// The cell size of the grid of obstacles that come and go.
    Vector2 gridSize{20, 20};
};

/// A named variant of the map's navigation data; the map activates one by name.
class MapDataBindingData final : public Object
{
public:
    /// An empty name becomes "default".
    MapDataBindingData(std::string name, int32_t id);

    std::string name;
    int32_t id = 0;
    NavigationCreateMode navMeshMode = NavigationCreateMode::CreateLandNavigationMesh;
    NavigationCreateMode globalObstacleMode = NavigationCreateMode::CreateLandObstacles;
    Ptr<MapGlobalObstacleManager> globalObstacleManager = New<MapGlobalObstacleManager>();
    Ptr<MapDynamicObstacleManager> dynamicObstacleManager = New<MapDynamicObstacleManager>();
};

/// A triangle mesh that the camera must not pass.
class CameraCollider final : public Object
{
public:
    std::vector<Vector3> vertices;
    std::vector<int32_t> indices;
};

struct GridRegionTemplate
{
    Color32 color;
    uint8_t type = 0;
};

/// A grid of region types over the map.
class GridRegionSetting final : public Object
{
public:
    int32_t horizontalGridCount = 0;
    int32_t verticalGridCount = 0;
    /// The size of one cell.
    float gridWidth = 0;
    float gridHeight = 0;
    /// Two bytes per cell, low byte first, as stored.
    std::vector<uint8_t> gridData;
    std::vector<GridRegionTemplate> templates;
};

/// The map itself: its size, its camera and its layers in the order in which they are made.
class MapData final : public Object
{
public:
    MapData();

    float width = 0;
    float height = 0;
    float borderHeight = 0;
    bool isCircle = false;
    float fixedViewportExtendedSize = 0;
    Curve viewportExtendedSizeCurve;
    float farClipOffset = 0;
    float maxCameraColliderHeight = 100;
    float groundTileSize = 0;
    float frontTileSize = 0;
    float defaultNavmeshInflectionDistance = 0.01f;
    bool useTerrainHeight = false;
    bool generateNPCSpawnPointsInBorderLine = false;
    bool removeSameHoles = false;
    bool canFindPathToNoneWalkableArea = false;
    float collisionFilterSize = 0;
    float sizeUpperBoundsWhenExportAsBigObject = 0;
    bool navMeshRegionVisible = false;
    bool useCustomNavigation = true;
    float combineMeshThreshold = 0.01f;
    bool creatGlobalObstaclePrefab = false;
    Bounds mapDataGenerationRange;
    Bounds cameraViewCenterMoveRange;
    std::vector<Ptr<MapLayerData>> mapLayers;
    Ptr<MapLODConfig> lodConfig = New<MapLODConfig>();
    Ptr<Camera> camera = New<Camera>();
    Ptr<MapInfoBase> mapInfo;
};

/// The root of one imported map data file. It belongs to whoever imported it.
class TerramoldData final : public Object
{
public:
    TerramoldData();

    /// The section table as read: where each section begins, negative for none.
    std::vector<int64_t> sectionDataOffset;
    Version version;
    Ptr<EditorSetting> setting = New<EditorSetting>();
    Ptr<ModelTemplates> modelTemplates = New<ModelTemplates>();
    Ptr<PrefabManager> terrainPrefabManager = New<PrefabManager>();
    Ptr<PrefabManager> varyingTileSizeTerrainPrefabManager = New<PrefabManager>();
    Ptr<CameraCollider> cameraCollider = New<CameraCollider>();
    Ptr<DetailSpritesSetting> detailSpritesSetting = New<DetailSpritesSetting>();
    /// None unless the file has a present one.
    Ptr<GridRegionSetting> gridRegionSetting;
    Ptr<MapData> map = New<MapData>();
    Ptr<BackgroundSetting> backgroundSetting = New<BackgroundSetting>();
    Ptr<MapPluginLayerList> pluginList = New<MapPluginLayerList>();
    /// At least one; the first holds the global obstacles.
    std::vector<Ptr<MapDataBindingData>> bindings;
};

} // namespace QEL::Map::config
