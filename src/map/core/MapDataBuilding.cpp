// How a map turns its imported data file into its run-time data: the map data with its detail levels, the data
// bindings with their obstacles, the model templates and the terrain template managers.

#include "core/log/D.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
#include "map/camera/MapCameraSetting.h"
#include "map/core/Map.h"
#include "map/core/MapSetting.h"
#include "map/core/MapView.h"
#include "map/core/ObstacleServices.h"
#include "map/data/MapData.h"
#include "map/data/MapDataBinding.h"
#include "map/data/MapLODManager.h"
#include "map/data/TerramoldData.h"
#include "map/layers/TerrainPrefabManager.h"
#include "map/resource/MapModuleResourceMgr.h"
#include "map/templates/ModelTemplate.h"

#include <unordered_map>
#include <unordered_set>

namespace QEL::Map {
namespace {

// Lays the box flat on the ground: x and z become the rectangle's x and y, and the height is
// dropped. A box with minimum (10, 2, 30) and size (4, 5, 6) gives (10, 30, 4, 6).
Rect GroundRect(const Bounds& bounds)
{
    const Vector3 min = bounds.Min();
    const Vector3 size = bounds.Size();
    return {min.x, min.z, size.x, size.z};
}

/// The table's text at an index of the file, which the importer has checked.
const std::string& StringAt(const std::vector<std::string>& table, int32_t index)
{
    // A negative index turns into a huge size_t here, so at() throws for it just as for an index
    // past the end, and nothing outside the table is read.
    return table.at(static_cast<size_t>(index));
}

} // namespace

// Builds the data without loading prefabs. The true is handed down to CreateGlobalObstacleManager,
// which then leaves out InitView.
void Map::LoadMapDataOnly(const Ptr<config::TerramoldData>& data, Vector3 viewCenter,
                          const std::string& activeBindingName)
{
    BuildMapData(data, viewCenter, activeBindingName, true);
}

// The cameras are accepted but not used. Prefabs come last, as PreloadUsedPrefabs walks the model
// templates that BuildMapData registers, and its false loads them without putting instances into
// the view's pool.
void Map::LoadMapData(const Ptr<config::TerramoldData>& data, const Ptr<MapCameras>&, Vector3 viewCenter,
                      const std::string& activeBindingName)
{
    BuildMapData(data, viewCenter, activeBindingName, false);
    PreloadUsedPrefabs(false);
}

// The order matters: the detail levels are made first because the setup below takes them over, and
// mData must exist before the templates and terrain prefabs are read, as they draw IDs from it and
// are stored in it.
void Map::BuildMapData(const Ptr<config::TerramoldData>& data, Vector3 viewCenter, const std::string& activeBindingName,
                       bool onlyLoadData)
{
    mDataFolder = data->setting ? data->setting->dataFolder : std::string();
    CreateLODManager(*data);
    // The map record has to be present. The setting, the plugin list and the detail level
    // configuration may be missing, and each has a fallback.
    const config::MapData& map = *data->map;
    // The detail level manager is moved out of mPendingLODManager, which is null afterwards, so a
    // further build depends on CreateLODManager having run again.
    MapData::Setup setup{
        .viewCenter = viewCenter,
        .mapWidth = map.width,
        .mapHeight = map.height,
        .borderHeight = map.borderHeight,
        .lodManager = std::move(mPendingLODManager),
        .isCircleMap = map.isCircle,
        .version = data->version,
        .fixedViewportExtendedSize = map.fixedViewportExtendedSize,
        .farClipOffset = map.farClipOffset,
        .useTerrainHeight = map.useTerrainHeight,
        .groundTileSize = map.groundTileSize,
        .frontTileSize = map.frontTileSize,
        .mapDataGenerationRange = map.mapDataGenerationRange,
        .cameraViewCenterMoveRange = map.cameraViewCenterMoveRange,
        .pluginLayerNames = data->pluginList ? data->pluginList->pluginLayerNames : std::vector<std::string>{},
        .maxCameraColliderHeight = map.maxCameraColliderHeight,
        .defaultNavmeshInflectionDistance = map.defaultNavmeshInflectionDistance,
    };
    mData = New<MapData>(Ref<Map>(this), std::move(setup));
    LoadMapDataBindings(*data, activeBindingName, onlyLoadData);
    LoadModelTemplates(*data);
    LoadTerrainPrefabManager(*data);
    LoadVaryingTileSizeTerrainPrefabManager(*data);
}

// Copies the configured levels, but puts the camera's minimum height in place of the first one's.
// With a minimum of 12 and configured heights 0, 40 and 90, the levels start at 12, 40 and 90.
// Without a configuration the manager is still made, with an empty list.
void Map::CreateLODManager(const config::TerramoldData& data)
{
    std::vector<MapLODManager::LOD> lods;
    // MapManager assigns the camera setting before it starts a load, because it is read here.
    // Without one the first level starts at 0.
    const float lowest =
        mMapSetting && mMapSetting->cameraSetting ? mMapSetting->cameraSetting->cameraMinHeight() : 0.0f;
    if (data.map->lodConfig) {
        for (size_t i = 0; i < data.map->lodConfig->lods.size(); ++i) {
            const config::MapLOD& lod = data.map->lodConfig->lods[i];
            lods.push_back({.cameraHeight = i == 0 ? lowest : lod.cameraHeight, .showTerritory = lod.showTerritory});
        }
    }
    mPendingLODManager = std::make_shared<MapLODManager>(Ref<Map>(this), std::move(lods));
}

// Makes one binding for each record and picks the active one by name. Outside the editor, obstacle
// managers and modes go to bindings of the active name, or to the fallback if there is none; an
// editor map gives them to all its bindings.
void Map::LoadMapDataBindings(const config::TerramoldData& data, const std::string& activeBindingName,
                              bool onlyLoadData)
{
    mBindings.clear();
    const std::string active = activeBindingName.empty() ? "default" : activeBindingName;
    const MapObstacleFactory& factory = MapObstacleFactory::Installed();
    const auto giveManagers = [&](const Ptr<MapDataBinding>& binding, const config::MapDataBindingData& record) {
        // The two kinds differ: a global manager needs a record of its own, while a dynamic one is
        // made whenever the factory can make it, with a grid size of 20 by 20 if the record gives
        // none.
        if (record.globalObstacleManager) {
            binding->SetGlobalObstacleManager(CreateGlobalObstacleManager(*record.globalObstacleManager, onlyLoadData));
        }
        if (factory.createDynamicObstacleManager) {
            const Vector2 gridSize =
                record.dynamicObstacleManager ? record.dynamicObstacleManager->gridSize : Vector2(20, 20);
            binding->SetDynamicObstacleManager(
                factory.createDynamicObstacleManager(data.map->width, data.map->height, gridSize));
        }
        binding->SetNavMeshMode(record.navMeshMode);
        binding->SetGlobalObstacleMode(record.globalObstacleMode);
    };
    bool matched = false;
    for (const Ptr<config::MapDataBindingData>& record : data.bindings) {
        const Ptr<MapDataBinding> binding = New<MapDataBinding>(record->name, record->id);
        const bool isActive = record->name == active;
        // If several records bear the active name, the first one sets the active ID.
        if (isActive && !matched) {
            mActiveBindingID = record->id;
            matched = true;
        }
        if (mIsEditorMap || isActive) {
            giveManagers(binding, *record);
        }
        // Bindings are added in the order of the records, so mBindings[i] belongs to
        // data.bindings[i]. The fallback below uses one index for both lists and relies on this.
        mBindings.push_back(binding);
    }
    // A file without bindings ends here too, with the active ID left as it was, since there is no
    // record to fall back on.
    if (matched || data.bindings.empty()) {
        return;
    }
    // A missing "default" is not reported, as the fallback is then what the caller asked for.
    if (active != "default") {
        D::Error("Can't find binding: {0}, will use default binding!", active);
    }
    // The default binding is binding 0, or else the first; it gets the managers that the active one would have had.
    size_t fallback = 0;
    for (size_t i = 0; i < data.bindings.size(); ++i) {
        if (data.bindings[i]->id == 0) {
            fallback = i;
            break;
        }
    }
    mActiveBindingID = data.bindings[fallback]->id;
    // In an editor map the loop above has given this binding its managers already, and a second
    // call would build them again.
    if (!mIsEditorMap) {
        giveManagers(mBindings[fallback], *data.bindings[fallback]);
    }
}

// Gives null if no factory function is installed or if the factory makes nothing. The view part is
// started only for a full load.
std::shared_ptr<IMapGlobalObstacleManager>
Map::CreateGlobalObstacleManager(const config::MapGlobalObstacleManager& record, bool onlyLoadData)
{
    const auto& create = MapObstacleFactory::Installed().createGlobalObstacleManager;
    if (!create) {
        return nullptr;
    }
    std::shared_ptr<IMapGlobalObstacleManager> manager = create(Ref<Map>(this), record, onlyLoadData);
    if (manager && !onlyLoadData) {
        manager->InitView();
    }
    return manager;
}

// Child prefabs are shared by path: the first use of a path makes its template, and later uses, in
// any tile or level, point to the same one. If a tile places one tree prefab twice, its child list
// names one template twice, next to two placements. The children are held by their parents and are
// not registered through AddModelTemplate.
void Map::LoadModelTemplates(const config::TerramoldData& data)
{
    if (!data.modelTemplates) {
        return;
    }
    const config::ModelTemplates& templates = *data.modelTemplates;
    const std::vector<std::string>& strings = templates.stringTables;
    std::unordered_map<std::string, Ptr<ModelTemplate>> children;
    // This only spares early rehashing; the table may grow beyond it.
    children.reserve(1000);
    for (const Ptr<config::ModelTemplate>& record : templates.modelTemplates) {
        ModelTemplate::Children childLists;
        ModelTemplate::Placements placementLists;
        if (record->isTileModelTemplate) {
            for (const Ptr<config::ModelTemplateChildrenPrefabInfo>& level : record->childrenPrefabs) {
                std::vector<Ptr<ModelTemplate>>& childList = childLists.emplace_back();
                std::vector<ChildPrefabTransform>& placements = placementLists.emplace_back();
                // The empty lists added above stay in place for a missing level, so that the
                // position in the lists still equals the detail level.
                if (!level) {
                    continue;
                }
                // The columns of a level run in parallel, and the path indices set the count. A
                // shorter column makes at() throw rather than mix up the values of different
                // children.
                for (size_t j = 0; j < level->childrenPrefabPathIndices.size(); ++j) {
                    const std::string& path = StringAt(strings, level->childrenPrefabPathIndices[j]);
                    const Rect bounds = level->childrenPrefabBounds.at(j);
                    Ptr<ModelTemplate>& child = children[path];
                    if (!child) {
                        // The shared template keeps the bounds of its first use, whereas each
                        // placement below records the bounds given for it.
                        child =
                            New<ModelTemplate>(mData->nextCustomObjectID(), Ref<Map>(this), path, bounds, false,
                                               ModelTemplate::Children{}, ModelTemplate::Placements{}, nullptr, false);
                    }
                    childList.push_back(child);
                    placements.push_back({
                        .position = level->childrenPrefabPosition.at(j),
                        .localBoundsInPrefab = bounds,
                        .scaleIndex = level->childrenPrefabScalingIndex.at(j),
                        .rotationIndex = level->childrenPrefabRotationIndex.at(j),
                        .objectType = static_cast<TileObjectType>(level->childrenPrefabTileObjectType.at(j)),
                    });
                }
            }
        }
        // The result is ignored on purpose of no further use: a record whose path is registered
        // already yields null, and the template added first stays.
        AddModelTemplate(record->prefabPath, GroundRect(record->bounds), record->isTileModelTemplate,
                         std::move(childLists), std::move(placementLists), CreateModelTemplateLODInfo(*record, strings),
                         record->id(), record->preload);
    }
}

// Resolves the path indices through the string table and keeps their order: indices 4 and 7 give
// the texts at 4 and 7 of the table.
std::shared_ptr<const ModelTemplateLODInfo> Map::CreateModelTemplateLODInfo(const config::ModelTemplate& record,
                                                                            const std::vector<std::string>& stringTable)
{
    auto lodInfo = std::make_shared<ModelTemplateLODInfo>();
    lodInfo->existedLODs = record.lodInfo.existedLODs;
    for (const int32_t index : record.lodInfo.lodPrefabPathIndices) {
        lodInfo->lODPrefabPaths.push_back(StringAt(stringTable, index));
    }
    return lodInfo;
}

// Returns null, and adds nothing, if there is no map data yet or the path is taken. An empty path
// is exempt from that check, so several templates without a path can exist side by side. An ID of
// 0 asks for a fresh one from the map data.
Ptr<ModelTemplate> Map::AddModelTemplate(const std::string& prefabPath, const Rect& bounds, bool isTileModelTemplate,
                                         std::vector<std::vector<Ptr<ModelTemplate>>> childrenModelTemplates,
                                         std::vector<std::vector<ChildPrefabTransform>> childPrefabTransforms,
                                         std::shared_ptr<const ModelTemplateLODInfo> lodInfo, int32_t id, bool preload)
{
    if (!mData || (!prefabPath.empty() && FindModelTemplate(prefabPath))) {
        return nullptr;
    }
    const Ptr<ModelTemplate> modelTemplate = New<ModelTemplate>(
        id == 0 ? mData->nextCustomObjectID() : id, Ref<Map>(this), prefabPath, bounds, isTileModelTemplate,
        std::move(childrenModelTemplates), std::move(childPrefabTransforms), lodInfo, preload);
    mData->AddModelTemplate(modelTemplate);
    return modelTemplate;
}

// A prefab is filed under its group's ID, its position in the group and a sub index. For the entry
// at position 2 with the path a and the sub list x, b, c, a goes to sub index 0, b to 1 and c to
// 2; x is passed over.
void Map::LoadTerrainPrefabManager(const config::TerramoldData& data)
{
    if (!data.terrainPrefabManager) {
        return;
    }
    TerrainPrefabManager& manager = *mData->terrainPrefabManager();
    for (const Ptr<config::PrefabGroup>& group : data.terrainPrefabManager->groups) {
        for (size_t i = 0; i < group->prefabPaths.size(); ++i) {
            const config::PrefabSubGroup& entry = *group->prefabPaths[i];
            const auto index = static_cast<int32_t>(i);
            manager.SetGroupPrefabByID(group->id, index, 0, entry.prefabPath);
            // Starts at 1 because sub index 0 already holds the entry's own path. An empty or
            // one-element list adds nothing.
            for (size_t k = 1; k < entry.subGroupPrefabPaths.size(); ++k) {
                manager.SetGroupPrefabByID(group->id, index, static_cast<int32_t>(k), entry.subGroupPrefabPaths[k]);
            }
        }
    }
}

// There are no sub indices here. The path and the size of an entry are stored by two calls that
// must use the same group ID and position.
void Map::LoadVaryingTileSizeTerrainPrefabManager(const config::TerramoldData& data)
{
    if (!data.varyingTileSizeTerrainPrefabManager) {
        return;
    }
    VaryingTileSizeTerrainPrefabManager& manager = *mData->varyingTileSizeTerrainPrefabManager();
    for (const Ptr<config::PrefabGroup>& group : data.varyingTileSizeTerrainPrefabManager->groups) {
        for (size_t i = 0; i < group->prefabPaths.size(); ++i) {
            const config::PrefabSubGroup& entry = *group->prefabPaths[i];
            manager.SetGroupPrefabByID(group->id, static_cast<int32_t>(i), entry.prefabPath);
            manager.SetGroupPrefabSizeByID(group->id, static_cast<int32_t>(i), entry.size);
        }
    }
}

// Loads the prefabs of the templates marked for preloading, for all their detail levels, and with
// them the children of tiles. Children are created with their own preload mark off, so they are
// reached only through their tile.
void Map::PreloadUsedPrefabs(bool instantiate)
{
    if (!mData) {
        return;
    }
    const auto warm = [&](const std::string& path) {
        const Ref<Node> prefab = MapModuleResourceMgr::LoadPrefab(path);
        // An instance goes into the pool only if the caller asked for it and the map has a view,
        // as the pool belongs to the view. The return value tells only whether the prefab was
        // loaded.
        if (prefab && instantiate && mView) {
            mView->reusableGameObjectPool().Release(path, Instantiate(prefab), Ref<Map>(this));
        }
        return bool(prefab);
    };
    // Tiles share children, so this set spans all templates and levels and keeps a child's path
    // from being loaded again for each tile that uses it.
    std::unordered_set<std::string> seenChildren;
    for (const auto& [id, modelTemplate] : mData->modelTemplates()) {
        if (!modelTemplate->preload()) {
            continue;
        }
        const int32_t levels = modelTemplate->lodCount();
        // A template that reports no detail levels still has a path for level 0, which the loop
        // below would never reach.
        if (levels == 0) {
            warm(modelTemplate->GetLODPrefabPath(0));
            continue;
        }
        for (int32_t level = 0; level < levels; ++level) {
            // If a level's own prefab cannot be loaded, its children are skipped, but the
            // remaining levels are still tried.
            if (!warm(modelTemplate->GetLODPrefabPath(level))) {
                continue;
            }
            if (!modelTemplate->isTileModelTemplate()) {
                continue;
            }
            for (const Ptr<ModelTemplate>& child : modelTemplate->GetChildrenModelTemplates(level)) {
                if (seenChildren.insert(child->GetLODPrefabPath(0)).second) {
                    warm(child->GetLODPrefabPath(0));
                }
            }
        }
    }
}

} // namespace QEL::Map
