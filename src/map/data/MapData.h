/*
 * Declares the store of values that the parts of a loaded map share. A setup structure carries the
 * loaded values into the constructor, which fills the members; most of them are only read
 * afterwards. What still changes is the zoom, the view centre, the look-at clamp, the custom ID
 * counter and the set of model templates. The template manager belongs to this object alone, while
 * the other managers are shared and may outlive it.
 */
#pragma once

#include "base/math/Bounds.h"
#include "base/math/Rect.h"
#include "base/math/Vector3.h"
#include "map/Fwd.h"
#include "map/data/MapLODManager.h"
#include "map/templates/ModelTemplateManager.h"
#include "map/utils/Version.h"

#include <memory>
#include <string>
#include <vector>

namespace QEL::Map {

// Forward declarations are enough for these, as a shared pointer remembers how to delete its
// object. The template manager sits in a unique pointer and needs its full type, hence its include
// above.
class CameraClampInRegion;
class IMapGlobalObstacleManager;
class TerrainPrefabManager;
class VaryingTileSizeTerrainPrefabManager;

/// The map-wide values of one loaded map: size, view centre, zoom, model templates, detail-level heights, the
/// template managers of the terrain layers and a few camera and navigation settings. Built while the map loads, on
/// the loading thread or the main thread; afterwards main thread only.
class MapData : public Object
{
public:
    // Bundles the constructor's many values under names, so that neighbouring floats cannot be
    // swapped unnoticed. Fields left alone keep the defaults given here.
    struct Setup
    {
        Vector3 viewCenter;
        float mapWidth = 0;
        float mapHeight = 0;
        float borderHeight = 0;
        std::vector<Ptr<ModelTemplate>> modelTemplates;
        std::shared_ptr<MapLODManager> lodManager;
        bool isCircleMap = false;
        Version version;
        // 0 means not given; the constructor then uses 20.
        float fixedViewportExtendedSize = 0;
        float farClipOffset = 0;
        bool useTerrainHeight = false;
        float groundTileSize = 0;
        float frontTileSize = 0;
        // This range and the next may stay empty, which stands for the whole map.
        Bounds mapDataGenerationRange;
        Bounds cameraViewCenterMoveRange;
        std::vector<std::string> pluginLayerNames;
        float maxCameraColliderHeight = 0;
        float defaultNavmeshInflectionDistance = 0;
    };

    // Takes the setup by value; move it in to avoid copying its lists.
    MapData(const Ref<Map>& map, Setup setup);

    /// Destroys the model templates.
    virtual void OnDestroy();
    /// Moves the view centre in x and z.
    void MoveViewport(Vector3 offset);

    // This and the template calls below go straight to the template manager.
    void ReplaceModelTemplatePrefab(const std::string& oldPrefabPath, const std::string& newPrefabPath);
    Ptr<ModelTemplate> GetOrCreateModelTemplate(int32_t objectDataID, const std::string& prefabPath, const Rect& bounds,
                                                bool tileModelTemplate, bool preload, const Ref<Map>& map,
                                                bool multithreading);
    Ptr<ModelTemplate> GetEntityModelTemplate(int32_t objectDataID) const;
    /// Registers the template and, when it has its levels, the children of every level.
    void AddModelTemplate(const Ptr<ModelTemplate>& modelTemplate);
    /// -1, -2, ...: unique within the map. Any thread that builds the map.
    int32_t nextCustomObjectID() { return --mCustomID; }

    float zoom() const { return mZoom; }
    void SetZoom(float zoom) { mZoom = zoom; }
    float mapWidth() const { return mMapWidth; }
    float mapHeight() const { return mMapHeight; }
    float fixedViewportExtendedSize() const { return mFixedViewportExtendedSize; }
    Vector3 viewCenter() const { return mViewCenter; }
    // A reference to the manager's own map, not a copy: it shows later additions and must not be
    // kept beyond this object.
    const OrderedMap<int32_t, Ptr<ModelTemplate>>& modelTemplates() const
    {
        return mModelTemplateManager->modelTemplates();
    }
    ModelTemplateManager& modelTemplateManager() { return *mModelTemplateManager; }
    const std::shared_ptr<MapLODManager>& lodManager() const { return mLODManager; }
    const std::shared_ptr<TerrainPrefabManager>& terrainPrefabManager() const { return mTerrainPrefabManager; }
    const std::shared_ptr<VaryingTileSizeTerrainPrefabManager>& varyingTileSizeTerrainPrefabManager() const
    {
        return mVaryingTileSizeTerrainPrefabManager;
    }
    float borderHeight() const { return mMapBorderHeight; }
    float farClipOffset() const { return mFarClipOffset; }
    float frontTileSize() const { return mFrontTileSize; }
    float maxCameraColliderHeight() const { return mMaxCameraColliderHeight; }
    float combineMeshThreshold() const { return mCombineMeshThreshold; }
    float defaultNavmeshInflectionDistance() const { return mDefaultNavmeshInflectionDistance; }
    bool isCircleMap() const { return mIsCircleMap; }
    bool useTerrainHeight() const { return mUseTerrainHeight; }
    // Already resolved by the constructor, so an empty setup range reads here as the whole map.
    const Bounds& mapDataGenerationRange() const { return mMapDataGenerationRange; }
    const Bounds& cameraViewCenterMoveRange() const { return mCameraViewCenterMoveRange; }
    // Null until a clamp has been set.
    const std::shared_ptr<CameraClampInRegion>& lookAtAreaClamp() const { return mLookAtAreaClamp; }
    void SetLookAtAreaClamp(std::shared_ptr<CameraClampInRegion> clamp) { mLookAtAreaClamp = std::move(clamp); }
    const std::vector<std::string>& pluginLayerNames() const { return mPluginLayerNames; }
    const Version& version() const { return mVersion; }
    /// The static obstacles of the current map's active binding.
    static std::shared_ptr<IMapGlobalObstacleManager> globalObstacleManager();

private:
    // Lowered before it is returned, so the first ID is -1 and 0 is never given out. Negative
    // numbers keep these IDs apart from positive ones.
    int32_t mCustomID = 0;
    Vector3 mViewCenter;
    bool mIsCircleMap = false;
    bool mUseTerrainHeight = false;
    // Stays -1 until the first SetZoom, which stores its value unchecked.
    float mZoom = -1;
    float mMapWidth = 0;
    float mMapHeight = 0;
    float mMapBorderHeight = 0;
    float mFarClipOffset = 0;
    float mFrontTileSize = 0;
    float mMaxCameraColliderHeight = 0;
    // Fixed at this value; neither the setup nor a setter changes it.
    float mCombineMeshThreshold = 0.01f;
    float mDefaultNavmeshInflectionDistance = 0.01f;
    float mFixedViewportExtendedSize = 0;
    std::shared_ptr<MapLODManager> mLODManager;
    // Created in the constructor and never replaced, so the accessors use it without a null check.
    std::unique_ptr<ModelTemplateManager> mModelTemplateManager;
    std::shared_ptr<TerrainPrefabManager> mTerrainPrefabManager;
    std::shared_ptr<VaryingTileSizeTerrainPrefabManager> mVaryingTileSizeTerrainPrefabManager;
    std::shared_ptr<TerrainPrefabManager> mSplitFogPrefabManager;
    std::shared_ptr<CameraClampInRegion> mLookAtAreaClamp;
    std::vector<std::string> mPluginLayerNames;
    Version mVersion;
    // Members are initialised in the order declared here, not in that of the constructor's list;
    // keep both orders alike when adding one.
    Bounds mMapDataGenerationRange;
    Bounds mCameraViewCenterMoveRange;
};

} // namespace QEL::Map
