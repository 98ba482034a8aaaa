/*
 * Holds the map engine's settings as plain values, together with the enums that some of them use.
 * MapConfig inherits the struct, and the configuration reader fills it in one pass from the JSON
 * file. The initializers here are neutral starting values; what an absent key gives is decided by
 * the reader, so a MapSettings built by hand can differ from one read from an empty optional
 * section. A new field needs both a member here and a line in the reader.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace QEL::Map {

/// How navigation meshes and global obstacles are made; the two mode settings share it.
enum class NavigationCreateMode : int32_t
{
    // The values mix two families: some name navigation meshes and others obstacles. A setting of
    // this type can hold either, so the compiler does not catch an obstacle value given to the
    // navigation setting.
    CreateLandNavigationMesh = 0,
    CreateIslandAndOceanNavigationMesh = 1,
    CreateIslandNavigationMesh = 2,
    CreateIslandAndOceanObstacles = 3,
    CreateLandObstacles = 4,
    CreateClosedAreaAndGateNavMesh = 5,
    CreateIslandClosedAreaNavigationMesh = 6,
    CreateIslandNavigationMeshWithoutSpecialRegion = 7,
};

enum class ForceCreateGlobalObstacleMeshUV : int32_t
{
    AlwaysCreate = 0,
    NeverCreate = 1,
    // What the reader gives when the file has no text for this setting or one that it does not
    // know.
    UseMapEditorSetting = 2,
};

/// The process-wide settings of the map engine, as the map configuration file gives them. A text setting whose
/// value in the file is no text is "". Many are kept only for the tools that write maps.
struct MapSettings
{
    std::string runtimeMapResDirectory;
    std::string configResDir;
    std::string intuitiveZoomConfigFilePath;
    NavigationCreateMode defaultNavmeshCreationMode = NavigationCreateMode::CreateLandNavigationMesh;
    // Starts as a navigation mesh value, but the reader replaces it with CreateLandObstacles or
    // CreateIslandAndOceanObstacles, the two values it can give for this setting.
    NavigationCreateMode defaultGlobalObstacleCreationMode = NavigationCreateMode::CreateLandNavigationMesh;
    // False here, yet true after reading a file without the key. Several other flags differ in the
    // same way, among them enableCameraCollision and useFakePrefab.
    bool useOnly15Prefab = false;
    bool usePrefabOutline = false;
    float defaultFrontTileSize = 0;
    float defaultGroundTileSize = 0;
    float defaultNPCRegionSize = 0;
    float defaultSplitFogTileSize = 0;
    bool displayRailwayLayer = false;
    bool displayCircleBorderLayer = false;
    bool cameraClampBorder = false;
    bool cameraCheckCircleBorderCollision = false;
    float cameraBorderColliderRadius = 0;
    bool showHorde = false;
    bool useNewCameraHeightAutoUpdateAlgorithm = false;
    float obstacleGridSize = 0;
    bool showDemoFunction = false;
    // None means that the file gives no usable list of texts; an empty list means that it gives
    // one without entries. Test for a value before going through the paths.
    std::optional<std::vector<std::string>> cameraSettingFilePaths;
    bool enableCameraCollision = false;
    std::string defaultGroundBakingShader;
    std::string defaultObstacleMaterial;
    std::string brushFolderPath;
    bool useFakePrefab = false;
    std::string intuitiveConfigUnitName;
    std::string groundTileMakerDefaultRuntimeAssetFolder;
    std::string groundTileMakerDefaultEditorAssetFolder;
    int groundTileMakerDefaultTileSize = 0;
    int groundTileMakerDefaultMaskTextureSize = 0;
    std::string groundTileMakerDefaultMaskTextureName;
    bool groundTileMakerDefaultInitChannelData = false;
    bool groundTileMakerDefaultNormalizeColor = false;
    std::string groundTileMakerDefaultMaterialPath;
    /// Milliseconds of deferred map work per frame.
    int64_t frameActionMaxExecuteTime = 0;
    bool doNotExportFrontLayerModelTemplates = false;
    std::string mapListDir;
    std::string bakedAnimDataPath;
    std::string groundTileAtlasInfoDir;
    std::string defaultTerritoryMaterialPath;
    bool enableUpdateFarClipPlane = false;
    bool is2DGame = false;
    std::string projectName;
    bool useMapLargeTileForDecorationLayer = false;
    bool wrongGroundLODOrientation = false;
    bool preloadGroundLayerTile = false;
    std::string defaultGroundBakingShaderTexturePropertyName;
    std::string pluginList;
    bool useNewConfigFormat = false;
    bool hideWallWhenMainBuildingAtFinalPosition = false;
    bool generateRiverMaterial = false;
    std::string rotatedUVMeshPath;
    bool supportGroundHeightChange = false;
    bool useCameraShakeByDistance = false;
    bool enableResizeMap = false;
    bool enableUpdateNearClipPlane = false;
    bool debugMode = false;
    bool editMapInfoInMapEditor = false;
    std::string mapGlobalSettingPath;
    std::string defaultDecorationLOD0PrefabFolder;
    // Stays 0 both for an absent key and for a written 0; the flag below tells the two apart.
    float defaultGroundHeight = 0;
    /// Whether the file has "default_ground_height" at all.
    bool useDefaultGroundHeight = false;
    float decorationLayerGridSize = 0;
    bool useCameraPenetrationCollisionResolve = false;
    bool createDefaultDecorationLod0Prefab = false;
    bool objectShareOperationIsLessThan = false;
    bool useSameBlockSizeWhenBakingLOD = false;
    bool createGlobalObstaclePrefabDefaultValue = false;
    bool exportRuinDataToClient = false;
    std::string defaultCityTerritoryRegionLOD0MaterialPath;
    std::string defaultCityTerritoryRegionLOD1MaterialPath;
    std::string defaultCityTerritoryEdgeMaterialPath;
    /// At or below -900 the layer keeps the height of its data.
    float defaultVaryingTileSizeTerrainLayerYPosition = 0;
    std::string defaultShapeMeshMaterial;
    std::string defaultPrefabOutlineGenerationFolder;
    bool callUnloadUnusedAssets = false;
    // Starts at AlwaysCreate because that is the zero value; the reader's fallback is
    // UseMapEditorSetting.
    ForceCreateGlobalObstacleMeshUV forceCreateGlobalObstacleUV = ForceCreateGlobalObstacleMeshUV::AlwaysCreate;
    bool useZoomAndRotate = false;
};

} // namespace QEL::Map
