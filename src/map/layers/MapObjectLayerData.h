#pragma once

#include "map/layers/MapLayerData.h"
#include "map/layers/MapLayerViewport.h"
#include "map/layers/MapObjectData.h"
#include "map/lod/KeepScaleUpdater.h"
#include "map/utils/GameMessageQueue.h"

#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

namespace QEL::Map {

class MapObjectLayerView;

class KeepScaleConfig;
class ModelLODGroupManager;

/// The data of a layer of individually placed objects: every object by id, and those switched on because they are in
/// view. Whoever shows them hears of each switch through the active-state callback. Main thread; the loading thread
/// may add objects while the map is built.
class MapObjectLayerData : public MapLayerData
{
public:
    using ActiveStateChangeCallback = std::function<void(IMapObjectData* data, int32_t lod)>;
    using ScaleChangeCallback = std::function<void(IMapObjectData* data)>;

    MapObjectLayerData(const MapLayerDataHeader& header, Ptr<MapLayerLODConfig> config, const Ref<Map>& map,
                       std::vector<int32_t> bindingIDs, std::shared_ptr<ModelLODGroupManager> groupManager);

    /// Asks the map to destroy every object of the layer.
    void OnDestroy() override;
    /// Follows the zoom only while the map switches levels at all.
    bool SetZoom(float zoom) override;

    /// False for an object that cannot be added or whose id the layer has.
    bool AddObjectData(const Ptr<MapObjectData>& data, bool multithreading);
    Ptr<MapObjectData> GetObjectData(int32_t objectID) const;
    virtual void SetObjectActive(IMapObjectData* objectData, bool active, int32_t lod);
    /// Switches and, when that changed the state, calls back.
    bool SetObjectActiveFromAction(IMapObjectData* objectData, bool active, int32_t lod);
    bool SetObjectActiveImpl(IMapObjectData* objectData, bool newActiveState);
    /// Calls back whatever the state.
    void ForceUpdateObjectVisibility(IMapObjectData* objectData, int32_t lod);
    void SetObjectActiveStateChangeCallback(ActiveStateChangeCallback callback)
    {
        mOnActiveStateChangeCallback = std::move(callback);
    }
    void SetObjectScaleChangeCallback(ScaleChangeCallback callback)
    {
        mOnObjectScaleChangeCallback = std::move(callback);
    }
    /// Has the view hear of each object that goes on or off or changes its scale, for as long as the view lives.
    void TellView(const Ref<MapObjectLayerView>& view);

    bool isLoading = false;
    const std::unordered_map<int32_t, Ptr<MapObjectData>>& objects() const { return mObjects; }
    const std::unordered_map<int32_t, IMapObjectData*>& visibleObjects() const { return mVisibleObjects; }
    const std::shared_ptr<ModelLODGroupManager>& groupManager() const { return mGroupManager; }
    /// The one message with which a layer tells its view that an object moved.
    static GMMapObjectTransformChange& transformChangeMessage();

protected:
    virtual void OnAddObjectData(MapObjectData& objectData) = 0;
    virtual bool IsAbleToAdd(const MapObjectData& objectData) const = 0;

    std::shared_ptr<ModelLODGroupManager> mGroupManager;
    int32_t mFrameActionQueueIndex = 0;
    bool mUseFrameAction = false;
    ActiveStateChangeCallback mOnActiveStateChangeCallback;
    ScaleChangeCallback mOnObjectScaleChangeCallback;
    std::unordered_map<int32_t, IMapObjectData*> mVisibleObjects;
    std::unordered_map<int32_t, Ptr<MapObjectData>> mObjects;
};

/// An object layer that finds what is in view with a quad tree over the layer, and works out the objects again only
/// when the view leaves its outer rectangle or uncovers its inner one: what is only in the new outer rectangle is
/// switched on, what is only in the old one off.
class QuadTreeObjectLayerData : public MapObjectLayerData
{
public:
    QuadTreeObjectLayerData(const MapLayerDataHeader& header, Ptr<MapLayerLODConfig> config, const Ref<Map>& map,
                            std::vector<int32_t> bindingIDs, std::shared_ptr<ModelLODGroupManager> groupManager,
                            Ptr<KeepScaleConfig> scaleConfig = nullptr);

    void OnDestroy() override;
    /// True when the detail level changed.
    bool UpdateViewport(const Rect& newViewport, float newZoom) override;
    void FindObjectsInRange(float minX, float minZ, float maxX, float maxZ, std::vector<ModelData*>& results) const;
    /// While stopped the object set stays as it is; resuming settles it against the whole layer at once.
    void StopUpdateViewport(bool stop);
    static bool IsInViewRange(const IMapObjectData& data, const Rect& viewport);
    void SetObjectScale(IMapObjectData& data);
    void SetScale(IMapObjectData& data, float scale);

    const MapLayerViewport& viewport() const { return *mViewport; }
    const QuadTree<ModelData>& tree() const { return mTree; }

protected:
    void OnAddObjectData(MapObjectData& objectData) override;
    bool IsAbleToAdd(const MapObjectData&) const override { return true; }
    virtual void OnStopUpdateViewport() {}
    void UpdateObjectActiveState(const Rect& oldViewport, const Rect& newViewport);

    QuadTree<ModelData> mTree;
    std::vector<ModelData*> mIntersectedObjectsInTwoStep;
    /// With a keep-scale setting, the objects keep their size on screen as the camera rises.
    std::unique_ptr<KeepScaleUpdater> mScaleUpdater;
    Rect mForceLastViewport;
    std::unique_ptr<MapLayerViewport> mViewport;
    float mLastZoom = 0;
    bool mFirstUpdate = true;
    bool mStopUpdateViewport = false;
};

} // namespace QEL::Map
