/*
 * Builds the paths of a map's data files as plain strings and turns mode names into enum values.
 * The path builders go through a few local helpers: one joins pieces, one turns a binding name
 * into a suffix, and one lays out folder, subfolder, name and suffix. They only compose text and
 * do not check that a file exists. The one value kept between calls is the shadow layer number.
 */
#include "map/data/MapCoreDef.h"

#include "base/text/Strings.h"
#include "engine/scene/Layers.h"
#include "map/Fwd.h"

namespace QEL::Map {
namespace {

// Adds no separators, so callers pass each "/" and "_" themselves. The pieces are views;
// temporaries such as a suffix or a number's text live until the calling expression ends, which is
// long enough for the copy made here.
std::string Join(std::initializer_list<std::string_view> pieces)
{
    std::string joined;
    for (const std::string_view piece : pieces) {
        joined += piece;
    }
    return joined;
}

// The name is appended as it comes: "winter" gives "_winter", and blanks stay blanks.
std::string BindingSuffix(std::string_view binding)
{
    return binding.empty() ? std::string() : Join({"_", binding});
}

// With folder "maps/a", subfolder "BigTiles", name "all_tiles" and binding "winter" this gives
// "maps/a/BigTiles/all_tiles_winter.bytes"; an empty binding gives
// "maps/a/BigTiles/all_tiles.bytes".
std::string InFolder(std::string_view folder, std::string_view subfolder, std::string_view name,
                     std::string_view binding)
{
    return Join({folder, "/", subfolder, "/", name, BindingSuffix(binding), ".bytes"});
}

} // namespace

int MapCoreDef::MAP_SHADOW_LAYER()
{
    // The name is looked up on the first call only and the answer is kept for the rest of the run,
    // so the engine's layers must be known by then.
    static const int layer = Layers::FromName("shadow_use");
    return layer;
}

std::string MapCoreDef::GetFullBigTileDataFolderPath(std::string_view folder)
{
    return Join({folder, "/", MAP_BIG_TILE_DATA_FOLDER_NAME});
}

std::string MapCoreDef::GetMapBigTileDataPath(std::string_view folder, std::string_view binding)
{
    return InFolder(folder, MAP_BIG_TILE_DATA_FOLDER_NAME, MAP_DECORATION_LAYER2_TILE_DATA_FILE_NAME, binding);
}

std::string MapCoreDef::GetFullBorderBigTileDataFolderPath(std::string_view folder)
{
    return Join({folder, "/", MAP_DECORATION_LAYER_BIG_TILE_DATA_FOLDER_NAME});
}

std::string MapCoreDef::GetMapBorderBigTileDataPath(std::string_view folder, std::string_view binding)
{
    // Same file name as the big tile data; only the folder keeps the two apart.
    return InFolder(folder, MAP_DECORATION_LAYER_BIG_TILE_DATA_FOLDER_NAME, MAP_DECORATION_LAYER2_TILE_DATA_FILE_NAME,
                    binding);
}

std::string MapCoreDef::GetFullTerrainMeshFolderPath(std::string_view folder)
{
    return Join({folder, "/", MAP_TERRAIN_MESH_FOLDER_NAME});
}

std::string MapCoreDef::GetTerrainMeshPath(std::string_view folder, int x, int y, int lod)
{
    // Folder "maps/a" with x 3, y 4 and lod 1 gives
    // "maps/a/TerrainMesh/terrain_Mesh_3_4_lod1.asset".
    return Join({GetFullTerrainMeshFolderPath(folder), "/terrain_Mesh_", std::to_string(x), "_", std::to_string(y),
                 "_lod", std::to_string(lod), ".asset"});
}

std::string MapCoreDef::GetFullMapDataFilePath(std::string_view folder, std::string_view binding)
{
    // Blanks are replaced here, so the display name "winter night" and the path name
    // "winter_night" lead to the same file, "mapData1_winter_night.bytes". The other builders that
    // take a binding use it unchanged.
    return Join({folder, "/", MAP_DATA_FILE_NAME, BindingSuffix(Replace(binding, " ", "_")), ".bytes"});
}

std::string MapCoreDef::GetFullExportedSplineDataFilePath(std::string_view folder)
{
    // The constant already ends in ".bytes", so no extension is added.
    return Join({folder, "/", MAP_EXPORTED_SPLINE_DATA_NAME});
}

std::string MapCoreDef::GetRuntimeRuinDataFilePath(std::string_view folder)
{
    return Join({folder, "/ruin_data.bytes"});
}

std::string MapCoreDef::GetBlendTerrainLayerBakedLODDataFilePath(std::string_view folder, std::string_view binding)
{
    return Join({folder, "/Res/", MAP_TERRAIN_LOD_DATA_NAME, BindingSuffix(binding), ".bytes"});
}

std::string MapCoreDef::GetOptimizedFrontTileDataPath(std::string_view folder, std::string_view binding)
{
    return InFolder(folder, MAP_OPTIMIZED_FRONT_TILE_DATA_FOLDER_NAME, MAP_OPTIMIZED_FRONT_TILE_DATA_NAME, binding);
}

std::string MapCoreDef::GetOptimizedFrontTileDataV2Path(std::string_view folder, std::string_view binding)
{
    // Shares its folder with the older data. The names cannot clash: binding "1" of the older one
    // gives "OptimizedTileData_1", not "OptimizedTileData1".
    return InFolder(folder, MAP_OPTIMIZED_FRONT_TILE_DATA_FOLDER_NAME, MAP_OPTIMIZED_FRONT_TILE_DATA_V2_NAME, binding);
}

std::string MapCoreDef::GetGridModelLayerHeaderFilePath(std::string_view folder, std::string_view binding)
{
    return InFolder(folder, MAP_BIG_TILE_DATA_FOLDER_NAME, MAP_GRID_MODEL_LAYER2_HEADER_FILE_NAME, binding);
}

std::string MapCoreDef::GetDecorationBorderLayerHeaderFilePath(std::string_view folder, std::string_view binding)
{
    return InFolder(folder, MAP_DECORATION_LAYER_BIG_TILE_DATA_FOLDER_NAME,
                    MAP_DECORATION_BORDER_LAYER_HEADER_FILE_NAME, binding);
}

std::string MapCoreDef::GetRemovableObjectsFilePath(std::string_view folder, std::string_view binding)
{
    return InFolder(folder, MAP_BIG_TILE_DATA_FOLDER_NAME, MAP_GRID_MODEL_LAYER2_REMOVABLE_OBJECTS_FILE_NAME, binding);
}

std::string MapCoreDef::GetDetailSpriteObjectPath(std::string_view folder)
{
    return Join({folder, "/", MAP_DETAIL_OBJECT_SPRITES_FILE_NAME});
}

std::string MapCoreDef::GetDetailSpriteSpawnPointFilePath(std::string_view folder)
{
    return Join({folder, "/", MAP_DETAIL_OBJECT_SPAWN_POINT_FILE_NAME});
}

std::string MapCoreDef::GetNavMeshDataFilePath(std::string_view folder, std::string_view binding)
{
    // Without this check an empty folder would give a path starting at "/"; callers get an empty
    // string to test instead.
    if (folder.empty()) {
        return {};
    }
    return Join({folder, "/", MAP_NAV_MESH_DATA_FILE_NAME, BindingSuffix(binding), ".bytes"});
}

std::string MapCoreDef::GetCameraLookAtAreaDataPath(std::string_view folder)
{
    return Join({folder, "/", MAP_CAMERA_LOOK_AT_AREA_FILE});
}

bool MapCoreDef::IsRemovableObject(TileObjectType type)
{
    // SpecialArea belongs to this group and to the instant switch group below, so the two tests do
    // not exclude each other.
    return type == TileObjectType::Removable || type == TileObjectType::SpecialArea;
}

bool MapCoreDef::IsInstantSwitchObjectType(TileObjectType type)
{
    return type == TileObjectType::BigObject || type == TileObjectType::SpecialArea;
}

// Names are compared exactly, case included. An empty or unknown name falls through to the land
// mesh.
NavigationCreateMode MapCoreDef::GetNavigationMode(std::string_view modeName)
{
    using enum NavigationCreateMode;
    if (modeName == "island_ocean") {
        return CreateIslandAndOceanNavigationMesh;
    }
    if (modeName == "island") {
        return CreateIslandNavigationMesh;
    }
    if (modeName == "gate") {
        return CreateClosedAreaAndGateNavMesh;
    }
    return CreateLandNavigationMesh;
}

NavigationCreateMode MapCoreDef::GetObstacleMode(std::string_view modeName)
{
    // Only "island_ocean" differs here; "island" and "gate", which have navigation meshes of their
    // own, get land obstacles.
    return modeName == "island_ocean" ? NavigationCreateMode::CreateIslandAndOceanObstacles
                                      : NavigationCreateMode::CreateLandObstacles;
}

ForceCreateGlobalObstacleMeshUV MapCoreDef::GetForceCreateGlobalObstacleMeshUV(std::string_view modeName)
{
    if (modeName == "always_create") {
        return ForceCreateGlobalObstacleMeshUV::AlwaysCreate;
    }
    if (modeName == "never_create") {
        return ForceCreateGlobalObstacleMeshUV::NeverCreate;
    }
    // An empty or unknown name leaves the choice to the map editor's setting.
    return ForceCreateGlobalObstacleMeshUV::UseMapEditorSetting;
}

} // namespace QEL::Map
