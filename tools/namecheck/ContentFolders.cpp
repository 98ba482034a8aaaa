#include "namecheck/ContentFolders.h"

#include "base/bytes/Bytes.h"
#include "base/json/Json.h"
#include "base/text/Format.h"
#include "core/app/GameConfig.h"
#include "map/data/MapBinaryImporter.h"
#include "map/data/MapCoreDef.h"
#include "map/data/ModelTemplates.h"
#include "map/data/TerrainLayerData.h"
#include "map/data/TerramoldData.h"
#include "map/data/TerritoryLayerData.h"

#include <optional>

namespace namecheck {

using base::Json;

namespace {

/// The map list's file, in the map configuration's `map_list_dir`.
constexpr const char* kMapListFile = "maplist.bytes";

/// The keys of the map configuration whose values are assets that the map module loads.
constexpr const char* kConfigAssets[] = {"obstacle_material", "default_shape_mesh_material", "map_global_setting",
                                         "plugin_list", "baked_anim_data_path"};

const BakedAsset* Find(const std::vector<BakedAsset>& assets, std::string_view path)
{
    for (const BakedAsset& asset : assets) {
        if (asset.Path == path) {
            return &asset;
        }
    }
    return nullptr;
}

/// The JSON of a text asset, or none.
std::optional<Json> JsonOf(const std::vector<BakedAsset>& assets, std::string_view path)
{
    const BakedAsset* asset = Find(assets, path);
    return asset ? Json::TryParse(TextAt(asset->Fields, "Text")) : std::nullopt;
}

struct MapContent
{
    std::optional<Json> Config;
    std::string ListPath;
    std::optional<Json> List;
};

MapContent ReadMapContent(const std::vector<BakedAsset>& assets)
{
    MapContent map{.Config = JsonOf(assets, QEL::GameConfig::MapInitData)};
    if (map.Config && map.Config->IsObject()) {
        std::string folder = map.Config->Get("map_list_dir").Text();
        if (!folder.empty() && !folder.ends_with('/')) {
            folder += '/';
        }
        map.ListPath = folder + kMapListFile;
        map.List = JsonOf(assets, map.ListPath);
    }
    return map;
}

/// The text of each map of the list at `key`.
std::vector<std::string> EachMap(const MapContent& map, std::string_view key)
{
    std::vector<std::string> values;
    if (map.List && map.List->IsObject()) {
        if (const Json* maps = map.List->Find("maps"); maps && maps->IsArray()) {
            for (const Json& entry : maps->AsArray()) {
                if (std::string value = entry.Get(key).Text(); !value.empty()) {
                    values.push_back(std::move(value));
                }
            }
        }
    }
    return values;
}

std::vector<std::string> ConfigText(const MapContent& map, std::string_view key)
{
    std::string value = map.Config && map.Config->IsObject() ? map.Config->Get(key).Text() : std::string();
    return value.empty() ? std::vector<std::string>() : std::vector{std::move(value)};
}

/// What one map's data file names, each with its place: the file and the field.
void AddMapFileNames(const BakedAsset& file, std::vector<NameUse>& uses)
{
    using namespace QEL::Map::config;
    const std::string text = TextAt(file.Fields, "Text");
    const auto stream = std::make_shared<const base::ByteSpan>(base::AsBytes(text));
    const base::Ptr<TerramoldData> data = MapBinaryImporterManager::LoadFromStream(file.Path, stream);
    if (!data) {
        return;
    }
    const auto add = [&](const std::string& path, std::string_view field) {
        if (!path.empty()) {
            uses.push_back({NameKind::Asset, path, base::Concat(file.Path, ", ", field)});
        }
    };
    for (const base::Ptr<ModelTemplate>& model : data->modelTemplates->modelTemplates) {
        for (const int32_t index : model->lodInfo.lodPrefabPathIndices) {
            if (index >= 0 && static_cast<size_t>(index) < data->modelTemplates->stringTables.size()) {
                add(data->modelTemplates->stringTables[static_cast<size_t>(index)], "model template");
            }
        }
    }
    for (const base::Ptr<MapDataBindingData>& binding : data->bindings) {
        add(binding->globalObstacleManager->obstacleMaterialPath, "obstacle material");
        add(binding->globalObstacleManager->prefabPath, "obstacle template");
    }
    for (const base::Ptr<MapLayerData>& layer : data->map->mapLayers) {
        if (const auto fog = layer.As<SplitFogLayerData>()) {
            for (const std::string& path : fog->fogTilePrefabPaths) {
                add(path, "fog tile");
            }
            add(fog->fogLOD1PrefabPath, "fog far template");
            add(fog->selectionMaterialPath, "fog selection material");
        } else if (const auto regions = layer.As<RuntimeRegionLayerData>()) {
            add(regions->borderPrefabPath, "region border");
            for (const base::Ptr<RuntimeRegionData>& region : regions->regions) {
                add(region->assetPath, "region");
                add(region->borderLinePrefabPath, "region border line");
            }
        } else if (const auto territories = layer.As<CityTerritoryLayerData>()) {
            for (const std::string& path : territories->preloadPrefabPaths) {
                add(path, "territory preload");
            }
            for (const base::Ptr<CityTerritorySubLayerData>& sub : territories->subLayers) {
                for (const base::Ptr<CityTerritoryData>& territory : sub->territories) {
                    add(territory->assetPath, "territory");
                    add(territory->materialPath, "territory material");
                }
                for (const base::Ptr<CityTerritorySubLayerEdgeInfo>& edge : sub->edgesInfo) {
                    add(edge->prefabPath, "territory edge");
                    add(edge->materialPath, "territory edge material");
                }
            }
        }
    }
}

} // namespace

Folders FindFolders(const std::vector<BakedAsset>& assets)
{
    Folders folders = GameConfigFolders();
    const MapContent map = ReadMapContent(assets);
    folders.push_back({"MapModule::configResDirectory()", ConfigText(map, "config_dir"), true});
    folders.push_back({"MapModule::runtimeMapResDirectory()", ConfigText(map, "map_dir"), true});
    folders.push_back({"MapModule::mapListDir()", ConfigText(map, "map_list_dir"), true});
    folders.push_back({"dataFolder()", EachMap(map, "file_folder"), true});
    folders.push_back({"dataFileFolder", EachMap(map, "file_folder"), true});
    std::vector<std::string> trees;
    for (const BakedAsset& asset : assets) {
        if (asset.Type == "ClientConfig") {
            if (const engine::Data* tree = asset.Fields.Find("BehaviorTreeCfg")) {
                if (std::string root = TextAt(*tree, "AssetRootPath"); !root.empty()) {
                    trees.push_back(std::move(root));
                }
            }
        }
    }
    folders.push_back({"BehaviorTreeCfg.AssetRootPath", std::move(trees)});
    return folders;
}

std::vector<NameUse> FindMapConfigNames(const std::vector<BakedAsset>& assets)
{
    const MapContent map = ReadMapContent(assets);
    std::vector<NameUse> uses;
    const std::string config(QEL::GameConfig::MapInitData);
    for (const char* key : kConfigAssets) {
        for (std::string& path : ConfigText(map, key)) {
            uses.push_back({NameKind::Asset, std::move(path), base::Concat(config, ", ", key)});
        }
    }
    // Each map's camera setting is a file of the configuration folder, as the map's camera loads it.
    for (const std::string& folder : ConfigText(map, "config_dir")) {
        for (const std::string& camera : EachMap(map, "default_camera_setting")) {
            uses.push_back({NameKind::Asset, base::Concat(folder, camera, ".bytes"),
                            base::Concat(map.ListPath, ", default_camera_setting")});
        }
    }
    for (const std::string& folder : EachMap(map, "file_folder")) {
        if (const BakedAsset* file = Find(assets, QEL::Map::MapCoreDef::GetFullMapDataFilePath(folder, ""))) {
            AddMapFileNames(*file, uses);
        }
    }
    return uses;
}

} // namespace namecheck
