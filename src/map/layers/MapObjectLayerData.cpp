/*
 * Holds a layer's objects by id, tracks which are active and tells the view when that changes. In
 * a quad tree layer, UpdateViewport moves the viewport rectangles, queries the tree with the old
 * and new outer ones and switches the objects that left or entered. A switch runs at once or goes
 * through the map's frame action queue. The view hears of it through the callbacks that TellView
 * sets, so changes before that call reach no view.
 */
#include "map/layers/MapObjectLayerData.h"

#include "base/math/Scalar.h"
#include "map/core/Map.h"
#include "map/layers/FrontLayerFrameActions.h"
#include "map/layers/MapObjectLayerView.h"

namespace QEL::Map {
namespace {

constexpr int32_t kQuadTreeDepth = 4;
constexpr float kViewportOffset = 20;
constexpr float kEditorViewportOffset = 200;
constexpr float kMaxViewportSize = 100000;
// Covers -10000 to -9000 on both axes, so a view elsewhere fails the first Update and both
// rectangles move to it.
const Rect kInitialViewport(-10000, -10000, 1000, 1000);

} // namespace

// ---- MapObjectLayerData

MapObjectLayerData::MapObjectLayerData(const MapLayerDataHeader& header, Ptr<MapLayerLODConfig> config,
                                       const Ref<Map>& map, std::vector<int32_t> bindingIDs,
                                       std::shared_ptr<ModelLODGroupManager> groupManager)
    : MapLayerData(header, std::move(config), map, std::move(bindingIDs)), mGroupManager(std::move(groupManager))
{
    mObjects.reserve(1000);
    if (map) {
        mFrameActionQueueIndex = map->AddFrameActionQueue("terrain tile queue");
    }
}

GMMapObjectTransformChange& MapObjectLayerData::transformChangeMessage()
{
    // One message object serves all calls, so values written by one user remain until another
    // overwrites them.
    static GMMapObjectTransformChange message;
    return message;
}

void MapObjectLayerData::OnDestroy()
{
    if (mMap) {
        // DestroyObject must not erase from mObjects, as that would break this loop; the
        // containers are emptied only afterwards.
        for (const auto& [id, object] : mObjects) {
            mMap->DestroyObject(id);
        }
    }
    mObjects.clear();
    mVisibleObjects.clear();
}

bool MapObjectLayerData::SetZoom(float zoom)
{
    // With detail levels switched off the base is not called, so the current level stays where it
    // is.
    return mMap && mMap->enableLOD && MapLayerData::SetZoom(zoom);
}

bool MapObjectLayerData::AddObjectData(const Ptr<MapObjectData>& data, bool multithreading)
{
    // A second object under an id already present is refused and the first one stays.
    if (!data || !IsAbleToAdd(*data) || mObjects.contains(data->id())) {
        return false;
    }
    mObjects.emplace(data->id(), data);
    if (mMap) {
        mMap->GetOrCreateModelTemplate(multithreading, data->id(), data->GetAssetPath(0), Rect(), false, false);
    }
    OnAddObjectData(*data);
    // Catches an object that was active before it was added: SetObjectActiveImpl sees no change
    // for it and so does not record it as visible.
    if (data->IsObjActive() && !mVisibleObjects.contains(data->id())) {
        mVisibleObjects.emplace(data->id(), data.Get());
    }
    return true;
}

Ptr<MapObjectData> MapObjectLayerData::GetObjectData(int32_t objectID) const
{
    const auto found = mObjects.find(objectID);
    return found == mObjects.end() ? nullptr : found->second;
}

void MapObjectLayerData::SetObjectActive(IMapObjectData* objectData, bool active, int32_t lod)
{
    if (mUseFrameAction && objectData && mMap) {
        // The action switches it at level 0 in a later frame, within the frame's budget.
        mMap->AddFrameAction(mFrameActionQueueIndex, FrameActionSetObjectActive::Require(*this, *objectData, active),
                             false);
        return;
    }
    SetObjectActiveFromAction(objectData, active, lod);
}

bool MapObjectLayerData::SetObjectActiveFromAction(IMapObjectData* objectData, bool active, int32_t lod)
{
    // The callback runs only on a real change, and after mVisibleObjects has been brought up to
    // date.
    if (!SetObjectActiveImpl(objectData, active)) {
        return false;
    }
    if (mOnActiveStateChangeCallback) {
        mOnActiveStateChangeCallback(objectData, lod);
    }
    return true;
}

bool MapObjectLayerData::SetObjectActiveImpl(IMapObjectData* objectData, bool newActiveState)
{
    // Stopping when the flag does not change keeps the object's flag and the visible set in step.
    if (!objectData || !objectData->SetObjActive(newActiveState)) {
        return false;
    }
    if (newActiveState) {
        mVisibleObjects[objectData->GetEntityID()] = objectData;
    } else {
        mVisibleObjects.erase(objectData->GetEntityID());
    }
    return true;
}

void MapObjectLayerData::ForceUpdateObjectVisibility(IMapObjectData* objectData, int32_t lod)
{
    // Calls the view even though the active state has not changed.
    if (mOnActiveStateChangeCallback) {
        mOnActiveStateChangeCallback(objectData, lod);
    }
}

// ---- QuadTreeObjectLayerData

QuadTreeObjectLayerData::QuadTreeObjectLayerData(const MapLayerDataHeader& header, Ptr<MapLayerLODConfig> config,
                                                 const Ref<Map>& map, std::vector<int32_t> bindingIDs,
                                                 std::shared_ptr<ModelLODGroupManager> groupManager,
                                                 Ptr<KeepScaleConfig> scaleConfig)
    : MapObjectLayerData(header, std::move(config), map, std::move(bindingIDs), std::move(groupManager)),
      mTree(0, 0, GetLayerWidthInMeter(0), GetLayerHeightInMeter(0), kQuadTreeDepth)
{
    if (scaleConfig) {
        mScaleUpdater = std::make_unique<KeepScaleUpdater>(std::vector<Ptr<KeepScaleConfig>>{scaleConfig});
    }
    const float offset = map && map->isEditorMode() ? kEditorViewportOffset : kViewportOffset;
    mViewport = std::make_unique<MapLayerViewport>(kInitialViewport, Vector2(offset, offset), Vector2(0, 0),
                                                   Vector2(kMaxViewportSize, kMaxViewportSize));
}

void QuadTreeObjectLayerData::OnDestroy()
{
    // The base hands the objects to the map first; the plain pointers left in the query list are
    // then dropped.
    MapObjectLayerData::OnDestroy();
    mIntersectedObjectsInTwoStep.clear();
    mViewport->OnDestroy();
}

bool QuadTreeObjectLayerData::UpdateViewport(const Rect& newViewport, float newZoom)
{
    bool lodChanged = false;
    // The zoom is handled before the viewport, so objects switched below already get the new
    // detail level. The result reports only a change of level, not a change of objects.
    if (!base::Approximately(newZoom, mLastZoom)) {
        mLastZoom = newZoom;
        lodChanged = SetZoom(newZoom);
    }
    bool passOutline = false;
    const bool changed = mViewport->Update(newViewport, passOutline);
    if (!changed && !mFirstUpdate) {
        return lodChanged;
    }
    const Rect current = mViewport->outerViewport();
    Rect old = mViewport->lastOuterViewport();
    if (mFirstUpdate) {
        // The first pass has no earlier view to compare with. After StopUpdateViewport(false) this
        // rectangle is the whole layer, so objects still active outside the new view are switched
        // off.
        old = mForceLastViewport;
        mFirstUpdate = false;
    }
    UpdateObjectActiveState(old, current);
    return lodChanged;
}

void QuadTreeObjectLayerData::UpdateObjectActiveState(const Rect& oldViewport, const Rect& newViewport)
{
    if (mStopUpdateViewport) {
        return;
    }
    mIntersectedObjectsInTwoStep.clear();
    if (oldViewport.width != 0) {
        mTree.GetIntersection(oldViewport, IntersectCondition, mIntersectedObjectsInTwoStep, 1);
    }
    // The order matters, as mark 2 has to replace mark 1 on objects found by both queries. If the
    // outer rectangle moves from x 0-120 to 50-170, a small object at 20 keeps 1 and is switched
    // off, while those at 80 and 150 end with 2 and are switched on.
    mTree.GetIntersection(newViewport, IntersectCondition, mIntersectedObjectsInTwoStep, 2);
    // The work of a callback may change the list's objects, never the list.
    const std::vector<ModelData*> objects = mIntersectedObjectsInTwoStep;
    for (ModelData* object : objects) {
        if (object->visibilityValue == 2) {
            SetObjectActive(object, true, mCurrentLOD);
            SetObjectScale(*object);
        } else if (object->visibilityValue == 1) {
            SetObjectActive(object, false, mCurrentLOD);
        }
        // Clears the mark for the next pass; an object listed twice is also skipped the second
        // time.
        object->visibilityValue = 0;
    }
}

void QuadTreeObjectLayerData::OnAddObjectData(MapObjectData& objectData)
{
    auto* model = dynamic_cast<ModelData*>(&objectData);
    if (model) {
        mTree.AddObject(model);
    }
    // Objects added while loading start inactive and wait for a viewport update. This calls
    // SetObjectActiveImpl directly, so the active state callback is not run for the new object.
    const bool active = !isLoading && mMap && IsInViewRange(objectData, mMap->viewport);
    SetObjectActiveImpl(&objectData, active);
    SetObjectScale(objectData);
}

void QuadTreeObjectLayerData::FindObjectsInRange(float minX, float minZ, float maxX, float maxZ,
                                                 std::vector<ModelData*>& results) const
{
    results.clear();
    // Mark 0 is the value objects rest at between viewport passes. The corners become a start and
    // a size: x from 10 to 30 gives a width of 20.
    mTree.GetIntersection(Rect(minX, minZ, maxX - minX, maxZ - minZ), IntersectCondition, results, 0);
}

void QuadTreeObjectLayerData::StopUpdateViewport(bool stop)
{
    mStopUpdateViewport = stop;
    if (stop) {
        OnStopUpdateViewport();
        return;
    }
    // While stopped, UpdateViewport still moved its rectangles but switched no objects, so the
    // last outer rectangle no longer tells what is active. Resuming therefore forces a full pass,
    // and the stop flag must already be cleared for it to run. Without a current map, the pass
    // waits for the next UpdateViewport.
    mFirstUpdate = true;
    mForceLastViewport = {mLayerOrigin.x, mLayerOrigin.z, GetLayerWidthInMeter(0), GetLayerHeightInMeter(0)};
    const Ptr<Map> map = Map::currentMap();
    if (map) {
        UpdateViewport(map->viewport, map->GetZoom());
    }
}

bool QuadTreeObjectLayerData::IsInViewRange(const IMapObjectData& data, const Rect& viewport)
{
    return IntersectCondition(data.GetWorldBounds(), viewport);
}

void QuadTreeObjectLayerData::SetObjectScale(IMapObjectData& data)
{
    if (!mScaleUpdater) {
        return;
    }
    float factor = mScaleUpdater->currentScaleFactor();
    // A factor of 0 means none has been worked out yet; if it is still 0 after the update, the
    // object keeps its scale.
    if (factor == 0) {
        factor = mScaleUpdater->UpdateObjectScaleAtHeight();
    }
    if (factor != 0) {
        SetScale(data, factor);
    }
}

void QuadTreeObjectLayerData::SetScale(IMapObjectData& data, float scale)
{
    // Replaces the whole scale instead of multiplying it: a factor of 1.5 gives (1, 1, 1.5).
    data.SetScale({1, 1, scale});
    if (mOnObjectScaleChangeCallback) {
        mOnObjectScaleChangeCallback(&data);
    }
}

void MapObjectLayerData::TellView(const Ref<MapObjectLayerView>& view)
{
    // Each callback holds its own copy of the reference and tests it at every call, so an empty
    // view is skipped.
    SetObjectActiveStateChangeCallback([view](IMapObjectData* data, int32_t lod) {
        if (view && data) {
            view->OnObjectActiveStateChange(*data, lod);
        }
    });
    SetObjectScaleChangeCallback([view](IMapObjectData* data) {
        if (view && data) {
            view->OnObjectScaleChange(*data);
        }
    });
}

} // namespace QEL::Map
