#include "support/map/SampleWorldResources.h"

#include "engine/assets/Template.h"
#include "engine/assets/TextAsset.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "map/data/TerrainLayerData.h"
#include "map/data/TerramoldData.h"
#include "map/data/TerritoryLayerData.h"
#include "map/lod/KeepScaleConfig.h"
#include "mapgen/SampleWorldDecorations.h"
#include "mapgen/SampleWorldMap.h"
#include "support/core/MemoryResources.h"

namespace test {

void ShipSampleWorld(MemoryResources& resources)
{
    for (const auto& [path, bytes] : mapgen::MakeSampleWorldFiles({})) {
        const base::Ptr<engine::TextAsset> asset = base::New<engine::TextAsset>();
        // The bytes are copied as a range, so a zero byte in a binary file does not cut the text
        // short.
        asset->Text.assign(bytes.begin(), bytes.end());
        resources.Add(path, asset);
    }
    const base::Ptr<QEL::Map::config::TerramoldData> data = mapgen::MakeSampleWorldData({});
    for (const base::Ptr<QEL::Map::config::ModelTemplate>& record : data->modelTemplates->modelTemplates) {
        // A record without preload yields an empty list and adds nothing. A preloaded one with the
        // indices 2 and 5 adds the third and the sixth string of the table as paths.
        for (const int32_t index : record->preload ? record->lodInfo.lodPrefabPathIndices : std::vector<int32_t>()) {
            resources.Add(data->modelTemplates->stringTables.at(static_cast<size_t>(index)),
                          base::New<engine::Template>());
        }
    }
    ShipSampleWorldLayerAssets(resources);
}

void ShipSampleWorldLayerAssets(MemoryResources& resources)
{
    using namespace QEL::Map::config;
    // An empty path adds nothing, which lets the loops below pass every field on without checking
    // it first.
    const auto prefab = [&](const std::string& path) {
        if (!path.empty()) {
            resources.Add(path, base::New<engine::Template>());
        }
    };
    const auto material = [&](const std::string& path) {
        if (!path.empty()) {
            resources.Add(path, base::New<engine::Material>(engine::Shader::kUnlit));
        }
    };
    // The decorations' templates, and the settings that keep their size and the railway's.
    for (const std::string& path : mapgen::SampleWorldDecorations::TemplatePaths()) {
        prefab(path);
    }
    for (const char* name : {"keep_decoration_size.asset", "keep_rail_size.asset"}) {
        // The parts are joined without a separator, so kMapFolder has to end in a slash.
        resources.Add(std::string(mapgen::SampleWorldPaths::kMapFolder) + "Config/" + name,
                      base::New<QEL::Map::KeepScaleConfig>());
    }
    prefab("Assets/Q7/Res/Map/Splines/current_lane.prefab");
    const base::Ptr<TerramoldData> data = mapgen::MakeSampleWorldData({});
    // The fixed obstacles' view, which the map makes from their meshes.
    material(data->bindings.at(0)->globalObstacleManager->obstacleMaterialPath);
    // A layer takes the first branch whose cast succeeds, and a kind without a branch adds
    // nothing. A new kind of layer that names assets therefore needs a branch of its own here.
    for (const base::Ptr<MapLayerData>& layer : data->map->mapLayers) {
        if (const auto fog = layer.As<SplitFogLayerData>()) {
            for (const std::string& path : fog->fogTilePrefabPaths) {
                prefab(path);
            }
            prefab(fog->fogLOD1PrefabPath);
            material(fog->selectionMaterialPath);
        } else if (const auto regions = layer.As<RuntimeRegionLayerData>()) {
            prefab(regions->borderPrefabPath);
            for (const base::Ptr<RuntimeRegionData>& region : regions->regions) {
                prefab(region->assetPath);
                prefab(region->borderLinePrefabPath);
            }
        } else if (const auto territories = layer.As<CityTerritoryLayerData>()) {
            for (const std::string& path : territories->preloadPrefabPaths) {
                prefab(path);
            }
            for (const base::Ptr<CityTerritorySubLayerData>& sub : territories->subLayers) {
                for (const base::Ptr<CityTerritoryData>& territory : sub->territories) {
                    prefab(territory->assetPath);
                    material(territory->materialPath);
                }
                for (const base::Ptr<CityTerritorySubLayerEdgeInfo>& edge : sub->edgesInfo) {
                    prefab(edge->prefabPath);
                    material(edge->materialPath);
                }
            }
        }
    }
}

} // namespace test
