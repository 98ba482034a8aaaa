/*
 * Holds the fixed names of map files and folders as compile-time constants, and declares the
 * static functions that combine them with a map folder and a binding name into full paths. The
 * class has no instance data. Beside the paths it sorts tile object types into groups and
 * translates mode names into enum values. A changed constant changes each path built from it, so
 * files already written under the old name are no longer found.
 */
#pragma once

#include "map/config/MapSettings.h"
#include "map/data/TileObjectType.h"

#include <array>
#include <string>
#include <string_view>

namespace QEL::Map {

/// Every folder and file name of the map data, and the builders of their paths. A binding name (the active binding's
/// path name) is appended as "_" + name, unless it is empty.
class MapCoreDef
{
public:
    // The constants are views of string literals, so they stay valid for the whole run and can be
    // passed on without copying.
    static constexpr std::string_view MAP_BIG_TILE_DATA_FOLDER_NAME = "BigTiles";
    static constexpr std::string_view MAP_DECORATION_LAYER_BIG_TILE_DATA_FOLDER_NAME = "BorderBigTiles";
    static constexpr std::string_view MAP_TERRAIN_MESH_FOLDER_NAME = "TerrainMesh";
    static constexpr std::string_view MAP_TERRAIN_PREFAB_FOLDER_NAME = "TerrainPrefab";
    static constexpr std::string_view MAP_LIST_FILE_PATH = "maplist.bytes";
    // Has no extension, because the binding suffix goes between the name and ".bytes":
    // "mapData1_winter.bytes".
    static constexpr std::string_view MAP_DATA_FILE_NAME = "mapData1";
    // This name and the next two begin with a slash, so they are appended straight to a folder.
    // The plain folder names above have none, and the path builders insert it.
    static constexpr std::string_view MAP_GENERATED_180M_PREFABS_SUBFOLDER = "/GeneratedPrefabs";
    static constexpr std::string_view MAP_GENERATED_BLOCK_PREFABS_SUBFOLDER = "/GeneratedBlockPrefabs";
    static constexpr std::string_view MAP_GENERATED_180M_TERRAIN_PREFABS_SUBFOLDER = "/TerrainGeneratedPrefabs";
    static constexpr std::string_view MAP_GENERATED_SPLINE_ASSETS_FOLDER_NAME = "GeneratedSplines";
    // Carries its extension because no binding suffix is ever inserted into it; the path builder
    // appends it whole.
    static constexpr std::string_view MAP_EXPORTED_SPLINE_DATA_NAME = "Splines.bytes";
    static constexpr std::string_view MAP_TERRAIN_LOD_DATA_NAME = "terrain_lod_data_ex";
    static constexpr std::string_view MAP_NAV_MESH_DATA_FILE_NAME = "NavMesh1";
    static constexpr std::string_view MAP_DETAIL_OBJECT_SPAWN_POINT_FILE_NAME = "DetailSpawnPoints1.bytes";
    static constexpr std::string_view MAP_DETAIL_OBJECT_SPRITES_FILE_NAME = "DetailSprites1.bytes";
    static constexpr std::string_view MAP_GRID_MODEL_LAYER2_HEADER_FILE_NAME = "GridModelLayer2Header";
    static constexpr std::string_view MAP_DECORATION_BORDER_LAYER_HEADER_FILE_NAME = "DecorationBorderLayerHeader";
    static constexpr std::string_view MAP_GRID_MODEL_LAYER2_REMOVABLE_OBJECTS_FILE_NAME = "RemovableObjects";
    // Used in both the "BigTiles" and the "BorderBigTiles" folder.
    static constexpr std::string_view MAP_DECORATION_LAYER2_TILE_DATA_FILE_NAME = "all_tiles";
    static constexpr std::string_view MAP_CAMERA_LOOK_AT_AREA_FILE = "CameraLookAtArea.bytes";
    static constexpr std::string_view MAP_GROUND_TILE_ATLAS_INFO_FILE_NAME = "GroundTileAtlasInfo.bytes";
    static constexpr std::string_view MAP_OPTIMIZED_FRONT_TILE_DATA_FOLDER_NAME = "OptimizedTiles";
    static constexpr std::string_view MAP_OPTIMIZED_FRONT_TILE_DATA_NAME = "OptimizedTileData";
    static constexpr std::string_view MAP_OPTIMIZED_FRONT_TILE_DATA_V2_NAME = "OptimizedTileData1";
    // Repeats the folder name and the file name above as one literal, without map folder, binding
    // or extension. It does not follow when either of those constants changes, so keep them in
    // step; the same holds for the next constant.
    static constexpr std::string_view MAP_OPTIMIZED_FRONT_TILE_DATA_FILE_PATH_NAME = "OptimizedTiles/OptimizedTileData";
    static constexpr std::string_view MAP_OPTIMIZED_FRONT_TILE_DATA_V2_FILE_PATH_NAME =
        "OptimizedTiles/OptimizedTileData1";
    static constexpr std::string_view NEW_TERRITORY_CUSTOM_ASSET_BUNDLE_FILE_NAME = "territories";
    static constexpr std::string_view MAP_RIVER_ASSETS_PATH_NAME = "RiverAssets";
    static constexpr std::string_view MAP_GLOBAL_OBSTACLE_PREFAB_NAME = "MapGlobalObstacle";
    static constexpr std::string_view SPLIT_FOG_MASK_TEXTURE_NAME = "_FogMaskTex";
    static constexpr std::string_view TERRITORY_LAYER_RUNTIME_ASSETS_FOLDER_NAME = "_TerritoryAssets";
    static constexpr std::string_view NEW_TERRITORY_LAYER_RUNTIME_ASSETS_FOLDER_NAME = "_TerritoryAssetsNew";
    static constexpr std::string_view REGION_LAYER_RUNTIME_ASSETS_FOLDER_NAME = "_RegionAssets";
    // Extensions without the leading dot.
    static constexpr std::array<std::string_view, 2> MAP_RUIN_LAYER_EDITOR_DATA_FILE_EXTENTIONS = {"config",
                                                                                                   "ruinConfig"};

    /// The engine layer of the layer named "shadow_use".
    static int MAP_SHADOW_LAYER();

    // The builders below put "/" after `folder`, so pass it without a trailing slash or the path
    // gets two. Each returns a string of its own, so the views passed in need to last only for the
    // call.
    static std::string GetFullBigTileDataFolderPath(std::string_view folder);
    static std::string GetMapBigTileDataPath(std::string_view folder, std::string_view binding);
    static std::string GetFullBorderBigTileDataFolderPath(std::string_view folder);
    static std::string GetMapBorderBigTileDataPath(std::string_view folder, std::string_view binding);
    static std::string GetFullTerrainMeshFolderPath(std::string_view folder);
    static std::string GetTerrainMeshPath(std::string_view folder, int x, int y, int lod);
    // Accepts a binding name with blanks and writes them as underscores. For the other builders
    // with a binding, pass the path name, in which that is already done.
    static std::string GetFullMapDataFilePath(std::string_view folder, std::string_view binding);
    static std::string GetFullExportedSplineDataFilePath(std::string_view folder);
    static std::string GetRuntimeRuinDataFilePath(std::string_view folder);
    // The file lies in the "Res" subfolder of the map folder.
    static std::string GetBlendTerrainLayerBakedLODDataFilePath(std::string_view folder, std::string_view binding);
    static std::string GetOptimizedFrontTileDataPath(std::string_view folder, std::string_view binding);
    static std::string GetOptimizedFrontTileDataV2Path(std::string_view folder, std::string_view binding);
    static std::string GetGridModelLayerHeaderFilePath(std::string_view folder, std::string_view binding);
    static std::string GetDecorationBorderLayerHeaderFilePath(std::string_view folder, std::string_view binding);
    static std::string GetRemovableObjectsFilePath(std::string_view folder, std::string_view binding);
    // Takes no binding, so all bindings of a map share this file; the same goes for the spawn
    // points.
    static std::string GetDetailSpriteObjectPath(std::string_view folder);
    static std::string GetDetailSpriteSpawnPointFilePath(std::string_view folder);
    /// Empty without a folder.
    static std::string GetNavMeshDataFilePath(std::string_view folder, std::string_view binding = {});
    static std::string GetCameraLookAtAreaDataPath(std::string_view folder);

    // True for Removable and SpecialArea.
    static bool IsRemovableObject(TileObjectType type);
    // True for BigObject and SpecialArea.
    static bool IsInstantSwitchObjectType(TileObjectType type);

    // Knows "island_ocean", "island" and "gate"; other names mean land.
    static NavigationCreateMode GetNavigationMode(std::string_view modeName);
    // Draws on the same enum as the navigation mode but returns only its obstacle values, so the
    // two results are not interchangeable.
    static NavigationCreateMode GetObstacleMode(std::string_view modeName);
    // Knows "always_create" and "never_create"; other names mean the map editor's setting.
    static ForceCreateGlobalObstacleMeshUV GetForceCreateGlobalObstacleMeshUV(std::string_view modeName);
};

} // namespace QEL::Map
