/*
 * Builds the map configuration from its JSON file. CreateFromFile loads the bytes through the
 * asset service, parses them and hands the root object to ReadSettings, which fills a MapSettings
 * key by key and turns mode texts into enum values. The constructor then takes over the settings
 * and both services and loads the global setting asset if the file names one. Everything that can
 * be wrong with the file's content is found before the MapConfig is built, so a bad file leaves no
 * half-filled object.
 */
#include "map/config/MapConfig.h"

#include "base/text/Format.h"
#include "map/config/JsonHelper.h"
#include "map/config/MapGlobalSetting.h"

#include <array>
#include <stdexcept>
#include <utility>

namespace QEL::Map {
namespace {

using H = JsonHelper;

/// A key that the file must have. A value that is no text gives "".
std::string RequiredString(const JsonObject& dict, std::string_view key)
{
    // Only the absence of the key is an error. A key that is there with null or a number passes
    // and reads as "", so callers must not take the result to be non-empty.
    if (!dict.contains(std::string(key))) {
        throw FormatError(Format("the map configuration has no \"{0}\"", key));
    }
    return H::ReadString(dict, key, "");
}

template <class Enum, size_t N>
Enum MapText(const std::string& text, const std::array<std::pair<std::string_view, Enum>, N>& table, Enum fallback)
{
    // The comparison is exact and case matters: "Land" does not match "land". A text that is not
    // in the table gives the fallback without any error, so a misspelt mode in the file shows only
    // in its effect.
    for (const auto& [name, value] : table) {
        if (text == name) {
            return value;
        }
    }
    return fallback;
}

NavigationCreateMode NavigationMode(const std::string& text)
{
    using enum NavigationCreateMode;
    // These texts are part of the file format, so renaming one makes files that use it fall back
    // to the land mesh. The enum values CreateIslandClosedAreaNavigationMesh and
    // CreateIslandNavigationMeshWithoutSpecialRegion have no text here and cannot be chosen from
    // the file.
    static constexpr std::array<std::pair<std::string_view, NavigationCreateMode>, 4> kModes = {{
        {"land", CreateLandNavigationMesh},
        {"island_ocean", CreateIslandAndOceanNavigationMesh},
        {"island", CreateIslandNavigationMesh},
        {"gate", CreateClosedAreaAndGateNavMesh},
    }};
    return MapText(text, kModes, CreateLandNavigationMesh);
}

NavigationCreateMode ObstacleMode(const std::string& text)
{
    using enum NavigationCreateMode;
    // The same texts as for navigation stand for other enum values here: "land" gives
    // CreateLandObstacles, not CreateLandNavigationMesh. "island" and "gate" are not in this table
    // and give the land obstacles.
    static constexpr std::array<std::pair<std::string_view, NavigationCreateMode>, 2> kModes = {{
        {"land", CreateLandObstacles},
        {"island_ocean", CreateIslandAndOceanObstacles},
    }};
    return MapText(text, kModes, CreateLandObstacles);
}

ForceCreateGlobalObstacleMeshUV ObstacleUV(const std::string& text)
{
    using enum ForceCreateGlobalObstacleMeshUV;
    static constexpr std::array<std::pair<std::string_view, ForceCreateGlobalObstacleMeshUV>, 2> kModes = {{
        {"always_create", AlwaysCreate},
        {"never_create", NeverCreate},
    }};
    // An absent key reaches this as "", matches nothing and so leaves the choice to the map
    // editor's setting.
    return MapText(text, kModes, UseMapEditorSetting);
}

/// Every key in the order of the file's documentation; which required key is missing first shows in the error.
MapSettings ReadSettings(const JsonObject& d)
{
    // The defaults for absent keys are the ones passed below, not the member initializers of
    // MapSettings, and the two often differ: useOnly15Prefab starts as false but becomes true when
    // its key is absent. A new setting needs its line here, or it keeps its initializer whatever
    // the file says.
    MapSettings s;
    s.runtimeMapResDirectory = RequiredString(d, "map_dir");
    s.configResDir = RequiredString(d, "config_dir");
    s.intuitiveZoomConfigFilePath = RequiredString(d, "intuitive_zoom_file");
    s.defaultNavmeshCreationMode = NavigationMode(RequiredString(d, "navigation_mode"));
    s.defaultGlobalObstacleCreationMode = ObstacleMode(RequiredString(d, "global_obstacle_mode"));
    s.useOnly15Prefab = H::ReadBoolean(d, "use_15_ground_prefab", true);
    s.usePrefabOutline = H::ReadBoolean(d, "use_prefab_outline", false);
    // An optional key with a bad value throws as well, at its place in this order. With
    // "front_tile_size" set to "wide" and "brush_folder" missing, the error names
    // "front_tile_size", because the brush folder is read later.
    s.defaultFrontTileSize = H::ReadFloat(d, "front_tile_size", 180);
    s.defaultGroundTileSize = H::ReadFloat(d, "ground_tile_size", 180);
    s.defaultNPCRegionSize = H::ReadFloat(d, "npc_region_size", 180);
    s.defaultSplitFogTileSize = H::ReadFloat(d, "split_fog_tile_size", 180);
    s.displayRailwayLayer = H::ReadBoolean(d, "display_railway_layer", false);
    s.displayCircleBorderLayer = H::ReadBoolean(d, "display_circle_border_layer", false);
    s.cameraClampBorder = H::ReadBoolean(d, "camera_clamp_border", false);
    s.cameraCheckCircleBorderCollision = H::ReadBoolean(d, "camera_check_circle_border_collision", false);
    s.cameraBorderColliderRadius = H::ReadFloat(d, "camera_border_collider_radius", 3670);
    s.showHorde = H::ReadBoolean(d, "show_horde", false);
    s.useNewCameraHeightAutoUpdateAlgorithm = H::ReadBoolean(d, "use_new_camera_height_auto_update_algorithm", false);
    s.obstacleGridSize = H::ReadFloat(d, "obstacle_grid_size", 0);
    s.showDemoFunction = H::ReadBoolean(d, "show_demo_function", false);
    // None covers an absent key, a value that is no array and an array with an element that is no
    // text; none of them throws. An empty array stays apart as an empty list.
    s.cameraSettingFilePaths = H::ReadStringList(d, "camera_settings");
    s.enableCameraCollision = H::ReadBoolean(d, "enable_camera_collision", true);
    s.defaultGroundBakingShader = RequiredString(d, "ground_baking_shader");
    s.defaultObstacleMaterial = RequiredString(d, "obstacle_material");
    s.brushFolderPath = RequiredString(d, "brush_folder");
    s.useFakePrefab = H::ReadBoolean(d, "use_fake_prefab", true);
    s.intuitiveConfigUnitName = H::ReadString(d, "intuitive_zoom_unit_name", "unit");
    s.groundTileMakerDefaultRuntimeAssetFolder = H::ReadString(d, "ground_tile_maker_default_runtime_asset_folder", "");
    s.groundTileMakerDefaultEditorAssetFolder = H::ReadString(d, "ground_tile_maker_default_editor_asset_folder", "");
    s.groundTileMakerDefaultTileSize = H::ReadInt(d, "ground_tile_maker_default_tile_size", 180);
    s.groundTileMakerDefaultMaskTextureSize = H::ReadInt(d, "ground_tile_maker_default_mask_texture_size", 512);
    s.groundTileMakerDefaultMaskTextureName = H::ReadString(d, "ground_tile_maker_default_mask_texture_name", "");
    s.groundTileMakerDefaultInitChannelData = H::ReadBoolean(d, "ground_tile_maker_default_init_channel_data", false);
    s.groundTileMakerDefaultNormalizeColor = H::ReadBoolean(d, "ground_tile_maker_default_normalize_color", false);
    s.groundTileMakerDefaultMaterialPath = H::ReadString(d, "ground_tile_maker_default_material_path", "");
    // Read as a 32-bit integer and widened into the 64-bit member, so a larger number in the file
    // throws instead of being cut.
    s.frameActionMaxExecuteTime = H::ReadInt(d, "frame_action_max_execute_time", 3);
    s.doNotExportFrontLayerModelTemplates = H::ReadBoolean(d, "do_not_export_front_layer_model_templates", false);
    s.mapListDir = H::ReadString(d, "map_list_dir", "");
    s.bakedAnimDataPath = H::ReadString(d, "baked_anim_data_path", "");
    s.groundTileAtlasInfoDir = H::ReadString(d, "ground_tile_atlas_dir", "");
    s.defaultTerritoryMaterialPath = H::ReadString(d, "default_territory_material_path", "");
    s.enableUpdateFarClipPlane = H::ReadBoolean(d, "enable_update_clip_plane", true);
    s.is2DGame = H::ReadBoolean(d, "2d_game", false);
    s.projectName = H::ReadString(d, "project", "");
    s.useMapLargeTileForDecorationLayer = H::ReadBoolean(d, "use_one_big_tile_for_decoration_layer", true);
    s.wrongGroundLODOrientation = H::ReadBoolean(d, "wrong_ground_lod_orientation", true);
    s.preloadGroundLayerTile = H::ReadBoolean(d, "preload_ground_layer_tile", false);
    s.defaultGroundBakingShaderTexturePropertyName =
        H::ReadString(d, "ground_baking_shader_texture_property_name", "_MainTex");
    s.pluginList = H::ReadString(d, "plugin_list", "");
    s.useNewConfigFormat = H::ReadBoolean(d, "use_new_config_format", false);
    s.hideWallWhenMainBuildingAtFinalPosition =
        H::ReadBoolean(d, "hide_wall_when_main_building_at_final_position", true);
    s.generateRiverMaterial = H::ReadBoolean(d, "generate_river_material", true);
    s.rotatedUVMeshPath = H::ReadString(d, "rotated_uv_mesh_path", "");
    s.supportGroundHeightChange = H::ReadBoolean(d, "support_ground_height_change", true);
    s.useCameraShakeByDistance = H::ReadBoolean(d, "use_camera_shake_by_distance", false);
    s.enableResizeMap = H::ReadBoolean(d, "enable_resize_map", false);
    s.enableUpdateNearClipPlane = H::ReadBoolean(d, "enable_update_near_clip_plane", false);
    s.debugMode = H::ReadBoolean(d, "debug_mode", false);
    s.editMapInfoInMapEditor = H::ReadBoolean(d, "edit_map_info_in_map_editor", false);
    s.mapGlobalSettingPath = H::ReadString(d, "map_global_setting", "");
    s.defaultDecorationLOD0PrefabFolder = H::ReadString(d, "default_decoration_lod0_prefab_path", "Assets");
    // The last argument receives whether the key is there, which tells a height of 0 written in
    // the file from an absent one. `"default_ground_height": 0` gives 0 and true, no key gives 0
    // and false, and null gives 0 and true.
    s.defaultGroundHeight = H::ReadFloat(d, "default_ground_height", 0, s.useDefaultGroundHeight);
    s.decorationLayerGridSize = H::ReadFloat(d, "decoration_layer_grid_size", 0);
    s.useCameraPenetrationCollisionResolve = H::ReadBoolean(d, "use_camera_penetration_collision_resolve", false);
    s.createDefaultDecorationLod0Prefab = H::ReadBoolean(d, "create_default_decoration_lod0_prefab", false);
    s.objectShareOperationIsLessThan = H::ReadBoolean(d, "object_share_operation_is_less_than", false);
    s.useSameBlockSizeWhenBakingLOD = H::ReadBoolean(d, "use_same_block_size_when_baking_lod", false);
    s.createGlobalObstaclePrefabDefaultValue = H::ReadBoolean(d, "create_global_obstacle_prefab", false);
    s.exportRuinDataToClient = H::ReadBoolean(d, "export_ruin_data_to_client", false);
    s.defaultCityTerritoryRegionLOD0MaterialPath =
        H::ReadString(d, "default_city_territory_region_lod0_material_path", "");
    s.defaultCityTerritoryRegionLOD1MaterialPath =
        H::ReadString(d, "default_city_territory_region_lod1_material_path", "");
    s.defaultCityTerritoryEdgeMaterialPath = H::ReadString(d, "default_city_territory_edge_material_path", "");
    // The default lies below the -900 limit given in MapSettings, so without this key the layer
    // keeps the height of its data.
    s.defaultVaryingTileSizeTerrainLayerYPosition =
        H::ReadFloat(d, "default_varying_tile_size_terrain_layer_y_position", -1000);
    s.defaultShapeMeshMaterial = H::ReadString(d, "default_shape_mesh_material", "");
    s.defaultPrefabOutlineGenerationFolder = H::ReadString(d, "default_prefab_outline_generation_folder", "");
    s.callUnloadUnusedAssets = H::ReadBoolean(d, "call_unload_unused_assets", true);
    // The key is optional, unlike the two mode settings above, which use RequiredString; the ""
    // default is what leads to the fallback of ObstacleUV.
    s.forceCreateGlobalObstacleUV = ObstacleUV(H::ReadString(d, "force_create_global_obstacle_mesh_uv", ""));
    s.useZoomAndRotate = H::ReadBoolean(d, "use_zoom_and_rotate", false);
    return s;
}

} // namespace

Ptr<MapConfig> MapConfig::CreateFromFile(const std::string& configFilePath, std::shared_ptr<IMapResourceMgr> resMgr,
                                         std::shared_ptr<IMapTouchManager> touchManager)
{
    // Checked first because the next step calls the service. A missing touch manager is not
    // checked and is passed on as it is.
    if (!resMgr) {
        throw std::invalid_argument("the map configuration is read through an asset service");
    }
    const std::optional<Bytes> bytes = resMgr->LoadTextBytes(configFilePath, true);
    // A file that cannot be loaded is answered with null, while one that loads but is malformed
    // throws below. Callers have to handle both outcomes.
    if (!bytes) {
        return nullptr;
    }
    const std::optional<Json> parsed = JSONParser::Deserialize(AsText(*bytes));
    // Valid JSON is not enough: a root that is an array or a number is turned away here, before
    // AsObject is asked for the members.
    if (!parsed || !parsed->IsObject()) {
        throw FormatError(Format("the map configuration {0} is no JSON object", configFilePath));
    }
    // ReadSettings runs while the arguments are evaluated, so its exceptions come before the
    // constructor and before the global setting is loaded.
    return New<MapConfig>(std::move(resMgr), std::move(touchManager), ReadSettings(parsed->AsObject()));
}

MapConfig::MapConfig(std::shared_ptr<IMapResourceMgr> resMgr, std::shared_ptr<IMapTouchManager> touchManager,
                     MapSettings settings)
    : MapSettings(std::move(settings)),
      resourceManagerImpl(std::move(resMgr)),
      touchManagerImpl(std::move(touchManager))
{
    // The path is the inherited member, already filled because the base is initialized before this
    // body runs. The service must be read from `resourceManagerImpl`, since the parameter `resMgr`
    // was moved from and is empty by now. With an empty path or no service, `mapGlobalSetting`
    // keeps its initial value and nothing is loaded.
    if (!mapGlobalSettingPath.empty() && resourceManagerImpl) {
        mapGlobalSetting =
            resourceManagerImpl->LoadResource(mapGlobalSettingPath, typeid(MapGlobalSetting)).As<MapGlobalSetting>();
    }
}

} // namespace QEL::Map
