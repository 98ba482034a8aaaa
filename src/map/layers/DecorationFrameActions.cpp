/*
 * Defines the units of work that create, show, hide and remove the tile objects of a
 * TileGridObjectLayerData2. Require takes an action and fills in its arguments and key, DoImpl
 * later works on the layer, and Reset drops the references that the action held. The actions that
 * add or update a single object read the viewport and the removed state only when they run, so
 * they follow changes made since Require. FrameActionUpdateTileObjects2 groups a tile's large
 * objects as child actions.
 */
#include "map/layers/DecorationFrameActions.h"

#include "base/math/Scalar.h"
#include "map/core/Map.h"
#include "map/data/MapCoreDef.h"
#include "map/layers/TileGridObjectLayerData2.h"

namespace QEL::Map {
namespace {

// Width and height must both stay within this: 100 by 100 counts as small, 101 by 20 does not.
// FrameActionAddTileObject2 and FrameActionUpdateTileObjects2 have to apply the same test, or an
// object could get both the useCullManager flag and an update action, or neither.
constexpr float kCullableSize = 100;

/// Closed edges: rectangles that touch overlap.
bool TouchesOrOverlaps(const Rect& bounds, const Rect& view)
{
    return !(bounds.x > view.XMax() || bounds.y > view.YMax() || view.XMin() > bounds.x + bounds.width ||
             view.YMin() > bounds.y + bounds.height);
}

/// Open edges: rectangles that only touch do not overlap.
bool Overlaps(const Rect& bounds, const Rect& view)
{
    // For bounds from x 0 to 10 and a view that starts at 10, `10 > 10` fails and the answer is
    // false, where TouchesOrOverlaps answers true.
    return bounds.XMin() < view.XMax() && bounds.XMax() > view.XMin() && bounds.YMin() < view.YMax() &&
           bounds.YMax() > view.YMin();
}

} // namespace

// ---- FrameActionAddTileObject2

Ptr<FrameActionAddTileObject2> FrameActionAddTileObject2::Require(const Ptr<TileGridObjectLayerData2>& layerData,
                                                                  int32_t objectIndex, Vector2Int tileCoord,
                                                                  int32_t objectID, int32_t lod,
                                                                  TileObjectData2Callback onObjectScaleChangeCallback)
{
    Ptr<FrameActionAddTileObject2> action = Take();
    action->mLayerData = layerData;
    action->mObjectIndex = objectIndex;
    action->mTileCoord = tileCoord;
    action->mObjectDataID = objectID;
    action->mLOD = lod;
    action->mOnObjectScaleChangeCallback = std::move(onObjectScaleChangeCallback);
    action->mKey = MakeActionKey(objectID);
    return action;
}

void FrameActionAddTileObject2::Reset()
{
    // The plain numbers can stay, since Require overwrites each of them on the next use.
    mLayerData = nullptr;
    mOnObjectScaleChangeCallback = nullptr;
}

void FrameActionAddTileObject2::DoImpl()
{
    TileGridObjectLayerData2& layer = *mLayerData;
    // A second action for an id that the layer already holds ends here, so no duplicate is made.
    if (layer.GetTileObject(mObjectDataID)) {
        return;
    }
    const TileObjectType type = layer.GetTileObjectType(mObjectIndex);
    const int32_t viewID = layer.GetTileObjectViewID(mObjectIndex);
    // Asked when the action runs, so an object removed after Require was called is not created.
    if (MapCoreDef::IsRemovableObject(type) && layer.IsObjectRemoved(viewID)) {
        return;
    }
    const Rect viewport = layer.UnrotatedMapViewport();
    const PrefabInitInfo2& info = layer.GetTileObjectPrefabInfo(mObjectIndex);
    const Vector3 position = layer.GetTileObjectPosition(mObjectIndex);
    // Prefab bounds are relative to the position: at x 50, with boundsMinX -4 and width 8, the
    // object spans 46 to 54.
    const Rect bounds(position.x + info.boundsMinX, position.z + info.boundsMinZ, info.boundsWidth, info.boundsHeight);
    const bool visible = type == TileObjectType::AlwaysVisible || TouchesOrOverlaps(bounds, viewport);
    Vector3 scale = info.scale;
    if (type == TileObjectType::ScaleDecorationObject) {
        // Only scaling takes the layer's factor; baseScale below keeps the prefab's own. With
        // info.scale.x 2 and objectScale 1.5, scaling.x is 3 and baseScale 2.
        scale = scale * layer.objectScale();
        layer.SetHasScaleObject(true);
    }

    // One record fills every object that the layer makes; no object keeps it.
    static TileObject2Setting setting;
    // The record survives between calls, so a field that is not written again would carry over the
    // previous object's value. Being static, it also requires that no two of these actions run at
    // the same time on different threads.
    setting.id = mObjectDataID;
    setting.map = layer.map();
    setting.viewID = viewID;
    setting.tileObjectType = type;
    setting.prefabPath = info.GetPrefabPath(0);
    setting.worldBounds = bounds;
    setting.position = position;
    setting.scaling = scale;
    setting.rotation = info.rotation;
    setting.tileIndex = mTileCoord.x + mTileCoord.y * layer.horizontalTileCount();
    setting.baseScale = info.scale.x;
    setting.prefabInfo = info;
    setting.lod = mLOD;
    setting.useCullManager =
        bounds.width <= kCullableSize && bounds.height <= kCullableSize && type != TileObjectType::AlwaysVisible;
    setting.onObjectScaleChangeCallback = mOnObjectScaleChangeCallback;
    setting.meshGroupIndex = info.meshGroupIndex;
    setting.meshShadowGroupIndex = info.meshShadowGroupIndex;
    const Ptr<TileObjectData2> object = layer.pool().Require(setting);
    // Cleared so that the static record does not keep the map, or whatever the callback captured,
    // alive until the next object is made.
    setting.map = nullptr;
    setting.onObjectScaleChangeCallback = nullptr;
    layer.SetObjectActiveOnly(*object, visible, mLOD);
    layer.AddTileObject(object);
}

// ---- FrameActionRemoveTileObject2

Ptr<FrameActionRemoveTileObject2> FrameActionRemoveTileObject2::Require(FrameAction* parent,
                                                                        const Ptr<TileGridObjectLayerData2>& layerData,
                                                                        const Ptr<TileObjectData2>& tileObject)
{
    Ptr<FrameActionRemoveTileObject2> action = Take();
    action->mLayerData = layerData;
    action->mTileObject = tileObject;
    // A null object is accepted: it gets key 0, and DoImpl returns at once.
    action->mKey = MakeActionKey(tileObject ? tileObject->id() : 0);
    if (parent) {
        parent->AddChildAction(Ptr<FrameAction>(action));
    }
    return action;
}

void FrameActionRemoveTileObject2::Reset()
{
    mLayerData = nullptr;
    mTileObject = nullptr;
}

void FrameActionRemoveTileObject2::DoImpl()
{
    if (!mTileObject) {
        return;
    }
    TileGridObjectLayerData2& layer = *mLayerData;
    // Switched off before it goes back to the pool, while its own lod can still be read.
    layer.SetObjectActiveOnly(*mTileObject, false, mTileObject->lod());
    layer.pool().Release(mTileObject);
    layer.RemoveTileObject(mTileObject);
}

// ---- FrameActionSetFrontTileVisibility2

Ptr<FrameActionSetFrontTileVisibility2>
FrameActionSetFrontTileVisibility2::Require(const Ptr<TileGridObjectLayerData2>& layerData, int32_t oldLOD,
                                            int32_t newLOD, bool visible, FrameActionType type, bool instant,
                                            bool changeLODInCurrentFrameForThisTile, int32_t x, int32_t y)
{
    Ptr<FrameActionSetFrontTileVisibility2> action = Take();
    action->mLayerData = layerData;
    action->mOldLOD = oldLOD;
    action->mNewLOD = newLOD;
    action->mVisible = visible;
    action->mType = type;
    action->mInstant = instant;
    action->mChangeLODInCurrentFrameForThisTile = changeLODInCurrentFrameForThisTile;
    action->mTileX = x;
    action->mTileY = y;
    // The key takes the level being acted on: in a change from 0 to 1, showing passes 1 and hiding
    // passes 0. layerData is dereferenced here, so it must not be null.
    action->mKey = MakeActionKey(x + y * layerData->horizontalTileCount(), visible ? newLOD : oldLOD, type);
    return action;
}

void FrameActionSetFrontTileVisibility2::Reset()
{
    mLayerData = nullptr;
}

void FrameActionSetFrontTileVisibility2::DoImpl()
{
    mLayerData->SetObjectActiveFromAction(*this, mOldLOD, mNewLOD, mVisible, mInstant,
                                          mChangeLODInCurrentFrameForThisTile, mTileX, mTileY);
}

// ---- FrameActionUpdateFrontLayerViewport2

Ptr<FrameActionUpdateFrontLayerViewport2>
FrameActionUpdateFrontLayerViewport2::Require(const Ptr<TileGridObjectLayerData2>& layerData, int32_t timeStamp,
                                              const Rect& oldViewport, float oldZoom, const Rect& newViewport,
                                              float newZoom)
{
    Ptr<FrameActionUpdateFrontLayerViewport2> action = Take();
    action->mLayerData = layerData;
    action->mOldViewport = oldViewport;
    action->mOldZoom = oldZoom;
    action->mNewViewport = newViewport;
    action->mNewZoom = newZoom;
    // The time stamp goes into the key beside the layer id, so updates of one layer can be told
    // apart. FrameActionUpdateTileObjectCull2 passes the layer id alone, so its requests for one
    // layer are keyed alike.
    action->mKey = MakeActionKey(layerData->id(), timeStamp);
    return action;
}

void FrameActionUpdateFrontLayerViewport2::Reset()
{
    mLayerData = nullptr;
}

void FrameActionUpdateFrontLayerViewport2::DoImpl()
{
    TileGridObjectLayerData2& layer = *mLayerData;
    bool lodChanged = false;
    // Zoom goes first because its result, lodChanged, feeds the viewport step. A zoom with equal
    // viewports skips that step, and a move without zoom passes false.
    if (!Approximately(mNewZoom, mOldZoom)) {
        lodChanged = layer.SetZoomFromAction(*this, mOldZoom, mOldViewport, mNewZoom, mNewViewport);
    }
    if (mOldViewport != mNewViewport) {
        layer.UpdateViewportFromAction(*this, lodChanged, mOldViewport, mNewViewport);
    }
}

// ---- FrameActionUpdateTileObject2

Ptr<FrameActionUpdateTileObject2> FrameActionUpdateTileObject2::Require(const Ptr<TileGridObjectLayerData2>& layerData,
                                                                        int32_t tileObjectID)
{
    Ptr<FrameActionUpdateTileObject2> action = Take();
    action->mLayerData = layerData;
    // Only the id is kept, so the object is looked up when the action runs and may be gone by
    // then.
    action->mTileObjectID = tileObjectID;
    action->mKey = MakeActionKey(tileObjectID);
    return action;
}

void FrameActionUpdateTileObject2::Reset()
{
    mLayerData = nullptr;
}

void FrameActionUpdateTileObject2::DoImpl()
{
    TileGridObjectLayerData2& layer = *mLayerData;
    const Ptr<TileObjectData2> object = layer.GetTileObject(mTileObjectID);
    if (!object) {
        return;
    }
    // A removed object keeps its current state, so moving the view over it does not switch it on
    // again.
    if (MapCoreDef::IsRemovableObject(object->objectType()) && layer.IsObjectRemoved(object->viewID())) {
        return;
    }
    // Nothing here exempts AlwaysVisible objects. FrameActionUpdateTileObjects2 leaves them out
    // when it builds its children; without that filter they would be switched off outside the
    // view.
    const bool active = Overlaps(object->worldBounds, layer.UnrotatedMapViewport());
    if (active != object->IsObjActive()) {
        layer.SetObjectActiveOnly(*object, active, object->lod());
    }
}

// ---- FrameActionUpdateTileObjectCull2

Ptr<FrameActionUpdateTileObjectCull2>
FrameActionUpdateTileObjectCull2::Require(const Ptr<TileGridObjectLayerData2>& layerData)
{
    Ptr<FrameActionUpdateTileObjectCull2> action = Take();
    action->mLayerData = layerData;
    action->mKey = MakeActionKey(layerData->id());
    return action;
}

void FrameActionUpdateTileObjectCull2::Reset()
{
    mLayerData = nullptr;
}

void FrameActionUpdateTileObjectCull2::DoImpl()
{
    mLayerData->UpdateCulling();
}

// ---- FrameActionUpdateTileObjects2

Ptr<FrameActionUpdateTileObjects2>
FrameActionUpdateTileObjects2::Require(const Ptr<TileGridObjectLayerData2>& layerData,
                                       const ComplexGridBigTileData3* bigTileData, int32_t lod, int32_t tileX,
                                       int32_t tileY)
{
    Ptr<FrameActionUpdateTileObjects2> action = Take();
    action->mLayerData = layerData;
    action->mBigTileData = bigTileData;
    action->mLOD = lod;
    action->mTileIndex = tileX + tileY * layerData->horizontalTileCount();
    action->mKey = MakeActionKey(action->mTileIndex, lod);
    const Vector2 offset = layerData->GetPositionOffset(tileX, tileY);
    // The children are built now, not when the action runs, so they reflect the tile data of this
    // moment. Null tile data gives a count of 0 and an action without children.
    const int32_t count = bigTileData ? bigTileData->GetLODObjectCount(lod) : 0;
    for (int32_t i = 0; i < count; ++i) {
        const int32_t id = layerData->GetObjectID(lod, bigTileData, action->mTileIndex, i);
        const int32_t objectIndex =
            bigTileData->objectIndicesOfEachLOD[static_cast<size_t>(lod)][static_cast<size_t>(i)];
        const Rect bounds = layerData->GetTileObjectLocalBoundsInPrefab(objectIndex, offset.x, offset.y);
        const bool small = bounds.width <= kCullableSize && bounds.height <= kCullableSize;
        // An object of 250 by 40 gets a child, one of 80 by 60 does not. Small objects are flagged
        // for the cull manager when they are added, and AlwaysVisible ones start active and need
        // no view test.
        if (!small && layerData->GetTileObjectType(objectIndex) != TileObjectType::AlwaysVisible) {
            action->AddChildAction(Ptr<FrameAction>(FrameActionUpdateTileObject2::Require(layerData, id)));
        }
    }
    return action;
}

void FrameActionUpdateTileObjects2::Reset()
{
    // mBigTileData is a plain pointer that the action does not own, so clearing it frees nothing.
    mLayerData = nullptr;
    mBigTileData = nullptr;
}

} // namespace QEL::Map
