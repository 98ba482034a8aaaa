/*
 * Turns baked map configuration into two results: the values of folder expressions, and a list of
 * asset names with the place that gives each one. Both public functions start again from the same
 * baked assets and share no state: they read the map configuration, and through its list folder
 * the map list. For asset names the path goes on from each listed folder to its binary data file,
 * and from there to the files beside it, which need the layers decoded first. Content that is
 * missing or does not parse shortens the result and reports nothing here.
 */
#include "namecheck/ContentFolders.h"

#include "base/bytes/Bytes.h"
#include "base/json/Json.h"
#include "base/text/Format.h"
#include "core/app/GameConfig.h"
#include "map/data/LayerData.h"
#include "map/data/MapBinaryImporter.h"
#include "map/data/MapCoreDef.h"
#include "map/data/ModelTemplates.h"
#include "map/data/TerrainLayerData.h"
#include "map/data/TerramoldData.h"
#include "map/data/TerritoryLayerData.h"
#include "map/layers/DecorationLayerFiles.h"
#include "map/layers/DetailSprites.h"
#include "map/layers/FrontTileFile.h"
#include "map/layers/SplineLayer.h"

#include <optional>

namespace namecheck {

using base::Json;

namespace {

/// The map list's file, in the map configuration's `map_list_dir`.
constexpr const char* kMapListFile = "maplist.bytes";

/// The keys of the map configuration whose values are assets that the map module loads.
constexpr const char* kConfigAssets[] = {"obstacle_material", "default_shape_mesh_material", "map_global_setting",
                                         "plugin_list", "baked_anim_data_path"};

// Searches from the front, so the first of two assets with the same path wins. The pointer refers
// into `assets` and holds only while that vector is unchanged.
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
    // None covers two cases that callers cannot tell apart: no asset at that path, and an asset
    // whose text is not JSON.
    const BakedAsset* asset = Find(assets, path);
    return asset ? Json::TryParse(TextAt(asset->Fields, "Text")) : std::nullopt;
}

// The map configuration together with the list it leads to. `List` depends on `Config`: without a
// configuration object there is no list and `ListPath` stays empty.
struct MapContent
{
    std::optional<Json> Config;
    // Set once the configuration is an object, even if no asset lies at that path; it also serves
    // as the place reported for names from the list.
    std::string ListPath;
    std::optional<Json> List;
};

// The configuration has to be read first, since its `map_list_dir` says where the list lies.
MapContent ReadMapContent(const std::vector<BakedAsset>& assets)
{
    MapContent map{.Config = JsonOf(assets, QEL::GameConfig::MapInitData)};
    if (map.Config && map.Config->IsObject()) {
        std::string folder = map.Config->Get("map_list_dir").Text();
        // The slash is added where it lacks: "Maps" and "Maps/" both give "Maps/maplist.bytes". An
        // empty folder gets none, so that the path is "maplist.bytes" and not "/maplist.bytes".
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
                // A map without text at `key` is skipped, so the result can be shorter than the
                // list, and positions in the results for two keys need not match. Values that
                // repeat are kept.
                if (std::string value = entry.Get(key).Text(); !value.empty()) {
                    values.push_back(std::move(value));
                }
            }
        }
    }
    return values;
}

// Gives a list of one value or none, so that callers can loop over it or store it as a folder's
// values without testing for a missing configuration.
std::vector<std::string> ConfigText(const MapContent& map, std::string_view key)
{
    std::string value = map.Config && map.Config->IsObject() ? map.Config->Get(key).Text() : std::string();
    return value.empty() ? std::vector<std::string>() : std::vector{std::move(value)};
}

/// What one map's data file names, each with its place: the file and the field. Gives what the file holds, or none.
base::Ptr<QEL::Map::config::TerramoldData> AddMapFileNames(const BakedAsset& file, std::vector<NameUse>& uses)
{
    using namespace QEL::Map::config;
    const std::string text = TextAt(file.Fields, "Text");
    // The span views the bytes of `text` and does not own them, so `text` has to stay alive and
    // unchanged while the importer reads.
    const auto stream = std::make_shared<const base::ByteSpan>(base::AsBytes(text));
    base::Ptr<TerramoldData> data = MapBinaryImporterManager::LoadFromStream(file.Path, stream);
    // Null tells the caller to leave out the side files too, since they are read against this
    // data's layers.
    if (!data) {
        return nullptr;
    }
    // Optional paths may be empty, so the callers below pass them on untested and the empty ones
    // are dropped here. The place reads like "<data file>, fog tile".
    const auto add = [&](const std::string& path, std::string_view field) {
        if (!path.empty()) {
            uses.push_back({NameKind::Asset, path, base::Concat(file.Path, ", ", field)});
        }
    };
    for (const base::Ptr<ModelTemplate>& model : data->modelTemplates->modelTemplates) {
        for (const int32_t index : model->lodInfo.lodPrefabPathIndices) {
            // Templates hold positions in a shared string table instead of paths. With three
            // strings, 0 to 2 are used, while -1 and 3 are passed over without a report.
            if (index >= 0 && static_cast<size_t>(index) < data->modelTemplates->stringTables.size()) {
                add(data->modelTemplates->stringTables[static_cast<size_t>(index)], "model template");
            }
        }
    }
    // The children's indices point into the same string table as the detail levels above, but are
    // 16 bits wide; the same range test applies.
    const std::vector<std::string>& strings = data->modelTemplates->stringTables;
    for (const base::Ptr<ModelTemplate>& model : data->modelTemplates->modelTemplates) {
        for (const base::Ptr<ModelTemplateChildrenPrefabInfo>& children : model->childrenPrefabs) {
            for (const int16_t index : children->childrenPrefabPathIndices) {
                if (index >= 0 && static_cast<size_t>(index) < strings.size()) {
                    add(strings[static_cast<size_t>(index)], "tile child");
                }
            }
        }
    }
    // Both managers have the same shape and differ in the label. The first pair is spelled out
    // because it fixes the element type that the second is converted to, so the two managers must
    // share one type.
    for (const auto& [manager, field] : {std::pair{data->terrainPrefabManager, "ground tile"},
                                         {data->varyingTileSizeTerrainPrefabManager, "varying ground tile"}}) {
        for (const base::Ptr<PrefabGroup>& group : manager->groups) {
            for (const base::Ptr<PrefabSubGroup>& sub : group->prefabPaths) {
                // A subgroup has a path of its own besides its list, and both count.
                add(sub->prefabPath, field);
                for (const std::string& path : sub->subGroupPrefabPaths) {
                    add(path, field);
                }
            }
        }
    }
    for (const base::Ptr<MapDataBindingData>& binding : data->bindings) {
        add(binding->globalObstacleManager->obstacleMaterialPath, "obstacle material");
        add(binding->globalObstacleManager->prefabPath, "obstacle template");
    }
    // At most one branch runs for a layer, the first whose type fits. A layer of a type not tested
    // here adds no names, so a new layer type with assets needs its own branch.
    for (const base::Ptr<MapLayerData>& layer : data->map->mapLayers) {
        if (const auto blend = layer.As<BlendTerrainLayerData>()) {
            // The list is optional here, unlike in the two layer types below; an absent one counts
            // as empty.
            for (const std::string& path : blend->usedTilePrefabPaths.value_or(std::vector<std::string>())) {
                add(path, "ground layer tile");
            }
        } else if (const auto simple = layer.As<SimpleBlendTerrainLayerData>()) {
            for (const std::string& path : simple->tilePrefabPaths) {
                add(path, "ground layer tile");
            }
        } else if (const auto blocks = layer.As<TileBlockTerrainLayerData>()) {
            for (const std::string& path : blocks->tilePrefabPaths) {
                add(path, "ground layer tile");
            }
        } else if (const auto fog = layer.As<SplitFogLayerData>()) {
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
            // Each sublayer names assets in two lists, the territories themselves and the edges,
            // and each entry gives a path and a material.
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
    return data;
}

/// What the files beside a map's data file name, each with its place: the templates of the front tiles and of the
/// decoration layers' headers, the splines and the detail sprites. The layers of the data file give the grids that the
/// tile files are read against; a file that does not read names nothing here, and its layer says so as the map loads
/// it. The ruin file's kinds name assets too, which nothing loads: the ruins are looked up by name for their places.
void AddSideFileNames(const std::vector<BakedAsset>& assets, const std::string& folder,
                      const QEL::Map::config::TerramoldData& data, std::vector<NameUse>& uses)
{
    using namespace QEL::Map;
    // Runs `names` over one file's bytes. An exception ends that file alone and the remaining
    // files are still read. The callbacks below finish their parse before they add the first name,
    // so a failed parse leaves `uses` as it was.
    const auto read = [&](const std::string& path, const std::function<void(base::ByteReader&)>& names) {
        const BakedAsset* file = Find(assets, path);
        if (!file) {
            return;
        }
        const std::string text = TextAt(file->Fields, "Text");
        try {
            base::ByteReader reader(base::AsBytes(text));
            names(reader);
        } catch (const std::exception&) {
        }
    };
    const auto add = [&](const std::string& path, const std::string& file, std::string_view field) {
        if (!path.empty()) {
            uses.push_back({NameKind::Asset, path, base::Concat(file, ", ", field)});
        }
    };
    for (const base::Ptr<config::MapLayerData>& layer : data.map->mapLayers) {
        if (const auto front = layer.As<config::GridModelLayerData>()) {
            const std::string path = MapCoreDef::GetOptimizedFrontTileDataV2Path(folder, "");
            read(path, [&](base::ByteReader& reader) {
                // The tile counts come from the layer in the data file, with z before x; they must
                // belong to the grid that the file was written for.
                for (const PrefabInitInfo1& info :
                     ReadFrontTileFile(reader, true, front->zTileCount, front->xTileCount).prefabInfos) {
                    add(info.prefabPath, path, "front tile template");
                }
            });
        } else if (const auto decoration = layer.As<config::GridModelLayerData2>()) {
            // `own` marks the layer's own header as against the border's. It is passed to the
            // header reader and also picks the label, so path and flag must stay paired.
            for (const auto& [path, own] : {std::pair{MapCoreDef::GetGridModelLayerHeaderFilePath(folder, ""), true},
                                            {MapCoreDef::GetDecorationBorderLayerHeaderFilePath(folder, ""), false}}) {
                read(path, [&](base::ByteReader& reader) {
                    const DecorationLayerHeader header = DecorationLayerFiles::ReadHeader(
                        reader.ReadSpan(reader.Remaining()), decoration->zTileCount, decoration->xTileCount, own);
                    for (const PrefabInitInfo2& info : header.templates) {
                        // One template holds a path for each custom type, so a single record can
                        // give several uses.
                        for (const std::string& template_ : info.prefabPathForEachCustomType) {
                            add(template_, path, own ? "decoration template" : "border template");
                        }
                    }
                });
            }
        }
    }
    // Splines and detail sprites belong to the folder and not to a layer, so they are read once,
    // after the loop.
    const std::string splines = MapCoreDef::GetFullExportedSplineDataFilePath(folder);
    read(splines, [&](base::ByteReader& reader) {
        for (const SplineRecord& spline : ReadSplineRecords(reader)) {
            add(spline.prefabPath, splines, "spline");
        }
    });
    const std::string sprites = MapCoreDef::GetDetailSpriteObjectPath(folder);
    read(sprites, [&](base::ByteReader& reader) {
        for (const std::vector<std::string>& group : DetailSprites::ReadSpriteGroups(reader)) {
            for (const std::string& sprite : group) {
                add(sprite, sprites, "detail sprite");
            }
        }
    });
}

} // namespace

// A folder without a value is still listed, with an empty set of values. The map folders' values
// are handed on as the content spells them; the slash that the list's path may gain is not added
// here.
Folders FindFolders(const std::vector<BakedAsset>& assets)
{
    Folders folders = GameConfigFolders();
    const MapContent map = ReadMapContent(assets);
    folders.push_back({"MapModule::configResDirectory()", ConfigText(map, "config_dir"), true});
    folders.push_back({"MapModule::runtimeMapResDirectory()", ConfigText(map, "map_dir"), true});
    folders.push_back({"MapModule::mapListDir()", ConfigText(map, "map_list_dir"), true});
    // The same values stand under two spellings, so that a name built from either one finds them.
    folders.push_back({"dataFolder()", EachMap(map, "file_folder"), true});
    folders.push_back({"dataFileFolder", EachMap(map, "file_folder"), true});
    std::vector<std::string> trees;
    for (const BakedAsset& asset : assets) {
        // Each asset of this type may add a root, so there can be more than one value, and equal
        // roots are not merged.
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

// The uses come in a fixed order: configuration assets, camera settings, then map by map the data
// file followed by its side files. Names that repeat are kept, each with its own place.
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
        // The parts are joined without a separator, so the configured folder must end in a slash:
        // "Cfg/" and "far" give "Cfg/far.bytes".
        for (const std::string& camera : EachMap(map, "default_camera_setting")) {
            uses.push_back({NameKind::Asset, base::Concat(folder, camera, ".bytes"),
                            base::Concat(map.ListPath, ", default_camera_setting")});
        }
    }
    for (const std::string& folder : EachMap(map, "file_folder")) {
        // A map whose data file is not among the assets is passed over. Two maps that share a
        // folder have its files read twice and their names listed twice.
        if (const BakedAsset* file = Find(assets, QEL::Map::MapCoreDef::GetFullMapDataFilePath(folder, ""))) {
            if (const base::Ptr<QEL::Map::config::TerramoldData> data = AddMapFileNames(*file, uses)) {
                AddSideFileNames(assets, folder, *data, uses);
            }
        }
    }
    return uses;
}

} // namespace namecheck
