/*
 * Fills a map's shared values from a setup and passes model template work on to the template
 * manager. The constructor replaces a missing viewport extension and empty ranges with defaults,
 * so later readers need not handle those cases. Registering a template also registers its children
 * level by level. The obstacle lookup does not use the instance; it goes through the current map
 * to its active binding.
 */
#include "map/data/MapData.h"

#include "map/camera/CameraClampInRegion.h"
#include "map/core/Map.h"
#include "map/data/MapDataBinding.h"
#include "map/layers/TerrainPrefabManager.h"
#include "map/module/MapModule.h"

namespace QEL::Map {
namespace {

/// A range given with no size stands for the whole map at height 0.
Bounds WholeMapIfEmpty(const Bounds& range, float mapWidth, float mapHeight)
{
    // Tests the size and not the position, so a zero-size range away from the origin is replaced
    // too. On a map of 1200 by 800 it becomes (0, 0, 0) to (1200, 0, 800). The small limit absorbs
    // rounding in stored floats.
    if (range.Size().SqrMagnitude() < 1e-10f) {
        return Bounds::FromMinMax(Vector3::Zero, {mapWidth, 0, mapHeight});
    }
    return range;
}

} // namespace

// `setup` is a copy of its own, so its strings and the detail-level manager can be moved out. An
// extended size of exactly 0 means "not given" and becomes 20.
MapData::MapData(const Ref<Map>& map, Setup setup)
    : mViewCenter(setup.viewCenter),
      mIsCircleMap(setup.isCircleMap),
      mUseTerrainHeight(setup.useTerrainHeight),
      mMapWidth(setup.mapWidth),
      mMapHeight(setup.mapHeight),
      mMapBorderHeight(setup.borderHeight),
      mFarClipOffset(setup.farClipOffset),
      mFrontTileSize(setup.frontTileSize),
      mMaxCameraColliderHeight(setup.maxCameraColliderHeight),
      mDefaultNavmeshInflectionDistance(setup.defaultNavmeshInflectionDistance),
      mFixedViewportExtendedSize(setup.fixedViewportExtendedSize == 0 ? 20 : setup.fixedViewportExtendedSize),
      mLODManager(std::move(setup.lodManager)),
      mModelTemplateManager(std::make_unique<ModelTemplateManager>(map, setup.modelTemplates)),
      mTerrainPrefabManager(std::make_shared<TerrainPrefabManager>(MapModule::useOnly15Prefab())),
      mVaryingTileSizeTerrainPrefabManager(std::make_shared<VaryingTileSizeTerrainPrefabManager>()),
      mSplitFogPrefabManager(std::make_shared<TerrainPrefabManager>(true)),
      mPluginLayerNames(std::move(setup.pluginLayerNames)),
      mVersion(setup.version),
      mMapDataGenerationRange(WholeMapIfEmpty(setup.mapDataGenerationRange, setup.mapWidth, setup.mapHeight)),
      mCameraViewCenterMoveRange(WholeMapIfEmpty(setup.cameraViewCenterMoveRange, setup.mapWidth, setup.mapHeight))
{}

void MapData::OnDestroy()
{
    mModelTemplateManager->OnDestroy();
}

void MapData::MoveViewport(Vector3 offset)
{
    // The height, y, stays as it is whatever the offset holds.
    mViewCenter.x += offset.x;
    mViewCenter.z += offset.z;
}

void MapData::ReplaceModelTemplatePrefab(const std::string& oldPrefabPath, const std::string& newPrefabPath)
{
    mModelTemplateManager->ReplaceModelTemplatePrefab(oldPrefabPath, newPrefabPath);
}

Ptr<ModelTemplate> MapData::GetOrCreateModelTemplate(int32_t objectDataID, const std::string& prefabPath,
                                                     const Rect& bounds, bool tileModelTemplate, bool preload,
                                                     const Ref<Map>& map, bool multithreading)
{
    return mModelTemplateManager->GetOrCreateModelTemplate(objectDataID, prefabPath, bounds, tileModelTemplate, preload,
                                                           map, multithreading);
}

Ptr<ModelTemplate> MapData::GetEntityModelTemplate(int32_t objectDataID) const
{
    return mModelTemplateManager->GetEntityModelTemplate(objectDataID);
}

void MapData::AddModelTemplate(const Ptr<ModelTemplate>& modelTemplate)
{
    mModelTemplateManager->AddModelTemplate(modelTemplate);
    // A template without a level list has no children to register.
    if (!modelTemplate || !modelTemplate->existedLODs()) {
        return;
    }
    const int32_t levels = static_cast<int32_t>(modelTemplate->existedLODs()->size());
    // Goes one step deep: three levels ask for the children of levels 0, 1 and 2, but not for
    // children of those children.
    for (int32_t level = 0; level < levels; ++level) {
        for (const Ptr<ModelTemplate>& child : modelTemplate->GetChildrenModelTemplates(level)) {
            mModelTemplateManager->AddModelTemplate(child);
        }
    }
}

std::shared_ptr<IMapGlobalObstacleManager> MapData::globalObstacleManager()
{
    // No current map or no active binding gives null, so callers must check.
    const Ptr<Map> map = Map::currentMap();
    if (!map) {
        return nullptr;
    }
    const Ptr<MapDataBinding> binding = map->GetActiveBinding();
    return binding ? binding->globalObstacleManager() : nullptr;
}

} // namespace QEL::Map
