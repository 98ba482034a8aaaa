/*
 * Splits the map's layer work into pooled actions that a queue can run a step at a time. An action
 * is filled when it is requested, calls into its layer when its step comes, and drops its pointers
 * before it goes back to its pool. A view change leads to tiles being shown or hidden, and these
 * in turn to objects being added or removed; two kept-alive actions then keep the visibility of
 * live objects up to date. Frames may pass between request and step, so the steps check that their
 * layer is still set, and those that test objects against the view read it when they run.
 */
#include "map/layers/FrontLayerFrameActions.h"

#include "map/core/Map.h"
#include "map/geometry/RotateRect.h"
#include "map/layers/MapObjectLayerData.h"
#include "map/layers/TileGridObjectLayerData.h"
#include "map/utils/ObjectPool.h"

namespace QEL::Map {
namespace {

/// One pool per action class, kept for the life of the process.
template <class T>
ObjectPool<Ptr<T>>& PoolOf(size_t capacity)
{
    // The static belongs to one `T`, so classes that pass the same capacity still have separate
    // pools. Only the first call for a class uses `capacity`; later calls get the existing pool
    // whatever they pass. The pool is allocated and never deleted, so no destructor runs for it at
    // exit.
    static auto* const pool = new ObjectPool<Ptr<T>>(capacity, [] { return New<T>(); });
    return *pool;
}

template <class T, size_t Capacity>
Ptr<T> Take()
{
    Ptr<T> action = PoolOf<T>(Capacity).Require();
    // This resets only the time stamp. The fields of the concrete class still hold what the last
    // use left in them, so a field added to an action must also be set in its `Require`.
    action->InitAction();
    return action;
}

template <class T, size_t Capacity>
void GiveBack(T& action)
{
    // `T` selects the pool, so it must be the concrete class of the action, with the same capacity
    // constant as in `Take`. Once released, the instance may be handed out again, so this has to
    // be the last thing done with it.
    PoolOf<T>(Capacity).Release(Ptr<T>(&action));
}

constexpr size_t kViewportPool = 1000;
constexpr size_t kTilePool = 3000;
constexpr size_t kObjectPool = 30000;
constexpr size_t kUpdatePool = 1000;
constexpr size_t kCullPool = 1;

/// An id in the high half, a level or a time stamp in bits 16 to 31, the type below.
int64_t MakeKey(int32_t id, int32_t middle, FrameActionType type)
{
    // For id 5, middle 2 and type 6 the key is 0x0000000500020006. The casts to unsigned keep a
    // negative id out of the lower fields and a large middle out of the id. Only 16 bits of the
    // middle survive, so 65539 and 3 give the same key. With middle 0 the result equals that of
    // `FrameAction::MakeKeyHelper`.
    return static_cast<int64_t>(static_cast<uint64_t>(static_cast<uint32_t>(id)) << 32) |
           static_cast<int64_t>((static_cast<uint32_t>(middle) & 0xffffu) << 16) |
           static_cast<int64_t>(static_cast<uint16_t>(type));
}

/// The map's extended view in the layer's own space.
Rect LayerViewport(const TileGridObjectLayerData& layer)
{
    // A layer without a map yields a default `Rect`, so callers need no null check of their own.
    const Ref<Map>& map = layer.map();
    return map ? RotateRect::ToUnrotatedSpace(map->viewport, layer) : Rect();
}

} // namespace

// ---- FrameActionUpdateFrontLayerViewport

Ptr<FrameActionUpdateFrontLayerViewport>
FrameActionUpdateFrontLayerViewport::Require(TileGridObjectLayerData& layerData, int32_t timeStamp,
                                             const Rect& oldViewport, float oldZoom, const Rect& newViewport,
                                             float newZoom)
{
    const auto action = Take<FrameActionUpdateFrontLayerViewport, kViewportPool>();
    action->mLayerData = Ref<TileGridObjectLayerData>(&layerData);
    action->mOldViewport = oldViewport;
    action->mOldZoom = oldZoom;
    action->mNewViewport = newViewport;
    action->mNewZoom = newZoom;
    // The time stamp is part of the key so that several view changes of one layer can wait side by
    // side and still be found one by one. Stamps that are a multiple of 65536 apart share a key.
    action->mKey = MakeActionKey(layerData.id(), timeStamp);
    return action;
}

int64_t FrameActionUpdateFrontLayerViewport::MakeActionKey(int32_t layerID, int32_t timeStamp)
{
    return MakeKey(layerID, timeStamp, FrameActionType::UpdateFrontLayerViewport);
}

void FrameActionUpdateFrontLayerViewport::DoImpl()
{
    if (!mLayerData) {
        return;
    }
    bool lodChanged = false;
    // Zoom goes first because the viewport update needs to know whether the level changed. A zoom
    // difference within float tolerance is skipped and leaves `lodChanged` false; when the
    // viewport is the same as well, the step does nothing.
    if (!base::Approximately(mNewZoom, mOldZoom)) {
        lodChanged = mLayerData->SetZoomFromAction(*this, mOldZoom, mOldViewport, mNewZoom, mNewViewport);
    }
    if (mOldViewport != mNewViewport) {
        mLayerData->UpdateViewportFromAction(*this, lodChanged, mOldViewport, mNewViewport);
    }
}

void FrameActionUpdateFrontLayerViewport::OnDestroyImpl()
{
    // The instance lives on in the pool, so the layer pointer is cleared first; otherwise an idle
    // action would keep pointing at a layer it no longer serves. Clearing it after the release
    // could wipe the pointer of the next user.
    mLayerData = nullptr;
    GiveBack<FrameActionUpdateFrontLayerViewport, kViewportPool>(*this);
}

// ---- FrameActionSetFrontTileVisibility

Ptr<FrameActionSetFrontTileVisibility>
FrameActionSetFrontTileVisibility::Require(TileGridObjectLayerData& layerData, int32_t oldLOD, int32_t newLOD,
                                           bool visible, FrameActionType type, bool instant,
                                           bool changeLODInCurrentFrameForThisTile, int32_t x, int32_t y)
{
    const auto action = Take<FrameActionSetFrontTileVisibility, kTilePool>();
    action->mLayerData = Ref<TileGridObjectLayerData>(&layerData);
    action->mOldLOD = oldLOD;
    action->mNewLOD = newLOD;
    action->mVisible = visible;
    action->mType = type;
    action->mInstant = instant;
    action->mChangeLODInCurrentFrameForThisTile = changeLODInCurrentFrameForThisTile;
    action->mTileX = x;
    action->mTileY = y;
    // The level in the key is the one the tile is shown at or hidden from. With 100 columns, tile
    // (3, 2) has index 203; on a change from level 1 to 2, its show action carries level 2 and its
    // hide action level 1. Whoever looks the action up must choose the level in the same way.
    action->mKey = MakeActionKey(x + y * layerData.horizontalTileCount(), visible ? newLOD : oldLOD, type);
    return action;
}

int64_t FrameActionSetFrontTileVisibility::MakeActionKey(int32_t tileIndex, int32_t lod, FrameActionType type)
{
    return MakeKey(tileIndex, lod, type);
}

void FrameActionSetFrontTileVisibility::DoImpl()
{
    if (mLayerData) {
        mLayerData->SetObjectActiveFromAction(*this, mOldLOD, mNewLOD, mVisible, mInstant,
                                              mChangeLODInCurrentFrameForThisTile, mTileX, mTileY);
    }
}

void FrameActionSetFrontTileVisibility::OnDestroyImpl()
{
    mLayerData = nullptr;
    GiveBack<FrameActionSetFrontTileVisibility, kTilePool>(*this);
}

// ---- FrameActionAddTileObject

namespace {

/// Refilled by every add step, so that creating an object allocates nothing of its own.
TileObjectSetting& SharedSetting()
{
    // One instance serves all add steps, which works because they run on one thread and do not
    // overlap. A field that the step does not refill keeps the value of the previous object, so a
    // new field in `TileObjectSetting` must be set in `DoImpl` too.
    static auto* const setting = new TileObjectSetting();
    return *setting;
}

} // namespace

Ptr<FrameActionAddTileObject> FrameActionAddTileObject::Require(TileGridObjectLayerData& layerData, Vector3 tilePos,
                                                                const IRuntimeChildPrefabTransform& prefabTransform,
                                                                std::string prefabPath, int32_t objectDataID,
                                                                int32_t localIndex, int32_t lod, int32_t objectIndex,
                                                                ObjectScaleChangeCallback onObjectScaleChangeCallback)
{
    const auto action = Take<FrameActionAddTileObject, kObjectPool>();
    action->mLayerData = Ref<TileGridObjectLayerData>(&layerData);
    action->mBigTilePos = tilePos;
    // Only the address is kept, so the transform must outlive the action's wait in the queue.
    action->mChildPrefabTransform = &prefabTransform;
    action->mPrefabPath = std::move(prefabPath);
    action->mObjectDataID = objectDataID;
    action->mLocalIndex = localIndex;
    action->mLOD = lod;
    action->mObjectIndex = objectIndex;
    action->mOnObjectScaleChangeCallback = std::move(onObjectScaleChangeCallback);
    // The object id alone identifies the work; level and tile are left out. Removing the same
    // object uses another type in the low bits, so the two keys never collide.
    action->mKey = MakeActionKey(objectDataID);
    return action;
}

int64_t FrameActionAddTileObject::MakeActionKey(int32_t objectDataID)
{
    return MakeKey(objectDataID, 0, FrameActionType::AddTileObject);
}

void FrameActionAddTileObject::DoImpl()
{
    if (!mLayerData || !mChildPrefabTransform) {
        return;
    }
    TileGridObjectLayerData& layer = *mLayerData;
    if (layer.GetTileObject(mObjectDataID)) {
        // Already live: an id is never live twice.
        return;
    }
    const PrefabInfoTable& table = layer.prefabInitInfo();
    const IRuntimeChildPrefabTransform& transform = *mChildPrefabTransform;
    // The view is read now and not at the request, so an object whose tile has meanwhile scrolled
    // away is still created, but inactive.
    const Rect viewport = LayerViewport(layer);
    const Rect local = transform.GetLocalBoundsInPrefab(table, mObjectIndex);
    const TileObjectType type = transform.GetObjectType(mObjectIndex);

    // The bounds are a flat rectangle on the ground: its y axis is the world's z axis.
    const float minX = mBigTilePos.x + local.XMin();
    const float minZ = mBigTilePos.z + local.YMin();
    const float maxX = mBigTilePos.x + local.XMax();
    const float maxZ = mBigTilePos.z + local.YMax();
    // Touching edges count here: with the view ending at x = 100, an object that starts at x = 100
    // is created active. `AlwaysVisible` objects skip the test.
    const bool visible = type == TileObjectType::AlwaysVisible || (minX <= viewport.XMax() && minZ <= viewport.YMax() &&
                                                                   maxX >= viewport.XMin() && maxZ >= viewport.YMin());
    const Rect worldBounds(minX, minZ, maxX - minX, maxZ - minZ);

    const Vector3 templateScale = transform.GetScale(table, mObjectIndex);
    Vector3 scale = templateScale;
    // Only this type follows the layer's object scale. With a template scale of 2 and a layer
    // scale of 1.5 the object gets 3, while `baseScale` below stays at the unscaled 2. The flag
    // tells the layer that it now has such an object.
    if (type == TileObjectType::ScaleDecorationObject) {
        scale = scale * layer.objectScale();
        layer.SetHasScaleObject(true);
    }
    const Vector3 position = mBigTilePos + transform.GetPosition(table, mObjectIndex);
    const Vector3 origin = layer.layerOffset();

    TileObjectSetting& setting = SharedSetting();
    setting.id = mObjectDataID;
    setting.map = layer.map();
    setting.prefabTransform = mChildPrefabTransform;
    setting.prefabPath = mPrefabPath;
    setting.worldBounds = worldBounds;
    setting.position = position;
    setting.scaling = scale;
    setting.rotation = transform.GetRotation(table, mObjectIndex);
    setting.localIndex = mLocalIndex;
    // The layer's offset is taken off first so that tiles count from its own corner. With offset
    // 0, tiles of 10 by 10 and 100 columns, a tile position of (30, 20) gives 3 + 2 * 100 = 203.
    setting.tileIndex =
        static_cast<int32_t>((mBigTilePos.x - origin.x) / layer.tileWidth()) +
        static_cast<int32_t>((mBigTilePos.z - origin.z) / layer.tileHeight()) * layer.horizontalTileCount();
    setting.objectIndex = mObjectIndex;
    setting.lod = mLOD;
    setting.meshGroupIndex = transform.GetMeshGroupIndex(table, mObjectIndex);
    setting.meshShadowGroupIndex = transform.GetMeshShadowGroupIndex(table, mObjectIndex);
    setting.baseScale = templateScale.x;
    setting.maskResult = true;
    // `FrameActionUpdateTileObjects::Require` asks the same question to choose which objects it
    // re-tests. The two answers must agree, or an object would be followed twice or not at all.
    setting.useCullManager = layer.UsesCullManager(position, worldBounds.width, worldBounds.height, type);
    setting.onObjectScaleChangeCallback = mOnObjectScaleChangeCallback;
    setting.objectType = type;

    const Ptr<TileObjectData> object = layer.pool().Require(setting);
    // The shared setting outlives this step, so it must not hold on to the map or to whatever the
    // callback has captured.
    setting.map = nullptr;
    setting.onObjectScaleChangeCallback = nullptr;
    // The active state is settled before the layer registers the object.
    layer.SetObjectActiveOnly(*object, visible);
    layer.AddTileObject(object);
}

void FrameActionAddTileObject::OnDestroyImpl()
{
    mLayerData = nullptr;
    mChildPrefabTransform = nullptr;
    mOnObjectScaleChangeCallback = nullptr;
    GiveBack<FrameActionAddTileObject, kObjectPool>(*this);
}

// ---- FrameActionRemoveTileObject

Ptr<FrameActionRemoveTileObject> FrameActionRemoveTileObject::Require(FrameAction* parent,
                                                                      TileGridObjectLayerData& layerData,
                                                                      const Ptr<TileObjectData>& tileObject)
{
    const auto action = Take<FrameActionRemoveTileObject, kObjectPool>();
    action->mLayerData = Ref<TileGridObjectLayerData>(&layerData);
    action->mTileObject = tileObject;
    // A null object is accepted: the key then uses id 0 and the step does nothing.
    action->mKey = MakeActionKey(tileObject ? tileObject->id() : 0);
    if (parent) {
        parent->AddChildAction(Ptr<FrameAction>(action));
    }
    return action;
}

int64_t FrameActionRemoveTileObject::MakeActionKey(int32_t objectID)
{
    return MakeKey(objectID, 0, FrameActionType::RemoveTileObject);
}

void FrameActionRemoveTileObject::DoImpl()
{
    if (!mLayerData || !mTileObject) {
        return;
    }
    // `mTileObject` holds the object through all three calls, so it still exists when the layer
    // takes it out after the pool release. `RemoveTileObject` therefore sees the object in the
    // state in which the release left it.
    mLayerData->SetObjectActiveOnly(*mTileObject, false);
    mLayerData->pool().Release(mTileObject);
    mLayerData->RemoveTileObject(mTileObject);
}

void FrameActionRemoveTileObject::OnDestroyImpl()
{
    mLayerData = nullptr;
    mTileObject = nullptr;
    GiveBack<FrameActionRemoveTileObject, kObjectPool>(*this);
}

// ---- FrameActionUpdateTileObjects

Ptr<FrameActionUpdateTileObjects> FrameActionUpdateTileObjects::Require(TileGridObjectLayerData& layerData,
                                                                        const IOptimizedTileData& tileData, int32_t lod,
                                                                        int32_t x, int32_t y)
{
    const auto action = Take<FrameActionUpdateTileObjects, kUpdatePool>();
    action->mLayerData = Ref<TileGridObjectLayerData>(&layerData);
    action->mLOD = lod;
    action->mTileIndex = x + y * layerData.horizontalTileCount();
    action->mKey = MakeActionKey(action->mTileIndex, lod);
    const PrefabInfoTable& table = layerData.prefabInitInfo();
    const Vector3 corner = layerData.FromCoordinateToWorldPosition(x, y);
    const int32_t count = tileData.GetChildObjectCount(lod);
    // The children are chosen once, here, and the kept-alive action runs the same ones again each
    // round; its own step is empty. A tile without suitable objects gives an action without
    // children.
    for (int32_t index = 0; index < count; ++index) {
        // `GetChildObject` fills this in; it is the object's index within its prefab transform,
        // not the loop's index within the tile.
        int32_t objectIndex = -1;
        const IRuntimeChildPrefabTransform& child = tileData.GetChildObject(lod, index, objectIndex);
        const Vector3 position = corner + child.GetPosition(table, objectIndex);
        const Rect local = child.GetLocalBoundsInPrefab(table, objectIndex);
        const TileObjectType type = child.GetObjectType(objectIndex);
        // Objects that are always visible need no test, and those in the grid cull are switched by
        // it. Of five objects, one always visible and two in the grid cull, two get a child
        // action.
        if (type == TileObjectType::AlwaysVisible ||
            layerData.UsesCullManager(position, local.width, local.height, type)) {
            continue;
        }
        // The child is given an id and not an object, because the object may not have been created
        // yet or may be gone by the time the child runs.
        action->AddChildAction(Ptr<FrameAction>(FrameActionUpdateTileObject::Require(
            layerData, layerData.GetObjectID(lod, tileData, action->mTileIndex, index))));
    }
    return action;
}

int64_t FrameActionUpdateTileObjects::MakeActionKey(int32_t tileIndex, int32_t lod)
{
    return MakeKey(tileIndex, lod, FrameActionType::UpdateTileObjects);
}

void FrameActionUpdateTileObjects::OnDestroyImpl()
{
    mLayerData = nullptr;
    GiveBack<FrameActionUpdateTileObjects, kUpdatePool>(*this);
}

// ---- FrameActionUpdateTileObject

Ptr<FrameActionUpdateTileObject> FrameActionUpdateTileObject::Require(TileGridObjectLayerData& layerData,
                                                                      int32_t tileObjectID)
{
    const auto action = Take<FrameActionUpdateTileObject, kUpdatePool>();
    action->mLayerData = Ref<TileGridObjectLayerData>(&layerData);
    action->mTileObjectID = tileObjectID;
    action->mKey = MakeActionKey(tileObjectID);
    return action;
}

int64_t FrameActionUpdateTileObject::MakeActionKey(int32_t tileObjectID)
{
    return MakeKey(tileObjectID, 0, FrameActionType::UpdateTileObject);
}

void FrameActionUpdateTileObject::DoImpl()
{
    if (!mLayerData) {
        return;
    }
    // The lookup is repeated on every run, so an object that is created later is picked up in a
    // later round, and a missing one is skipped.
    const Ptr<TileObjectData> object = mLayerData->GetTileObject(mTileObjectID);
    if (!object) {
        return;
    }
    const Rect view = LayerViewport(*mLayerData);
    const Rect bounds = object->GetWorldBounds();
    // Here a shared edge does not count as overlap.
    const bool overlap = bounds.XMin() < view.XMax() && bounds.XMax() > view.XMin() && bounds.YMin() < view.YMax() &&
                         bounds.YMax() > view.YMin();
    // The layer is called only when the state really changes, which keeps the repeated rounds
    // cheap for objects that stay inside or outside the view.
    if (object->IsObjActive() != overlap) {
        mLayerData->SetObjectActiveOnly(*object, overlap);
    }
}

void FrameActionUpdateTileObject::OnDestroyImpl()
{
    mLayerData = nullptr;
    GiveBack<FrameActionUpdateTileObject, kUpdatePool>(*this);
}

// ---- FrameActionUpdateTileObjectCull

Ptr<FrameActionUpdateTileObjectCull> FrameActionUpdateTileObjectCull::Require(TileGridObjectLayerData& layerData)
{
    const auto action = Take<FrameActionUpdateTileObjectCull, kCullPool>();
    action->mLayerData = Ref<TileGridObjectLayerData>(&layerData);
    // The key depends on the layer id alone, so the action can be found again without any stamp or
    // level.
    action->mKey = MakeActionKey(layerData.id());
    return action;
}

int64_t FrameActionUpdateTileObjectCull::MakeActionKey(int32_t layerID)
{
    return MakeKey(layerID, 0, FrameActionType::UpdateTileObjectCull);
}

void FrameActionUpdateTileObjectCull::DoImpl()
{
    if (!mLayerData) {
        return;
    }
    // The view is kept in the member so that `viewport()` can return the one last handed to the
    // cull.
    mViewport = LayerViewport(*mLayerData);
    mLayerData->UpdateCulling(mViewport);
}

void FrameActionUpdateTileObjectCull::OnDestroyImpl()
{
    mLayerData = nullptr;
    GiveBack<FrameActionUpdateTileObjectCull, kCullPool>(*this);
}

// ---- FrameActionSetObjectActive

Ptr<FrameActionSetObjectActive> FrameActionSetObjectActive::Require(MapObjectLayerData& layerData,
                                                                    IMapObjectData& objectData, bool visible)
{
    const auto action = Take<FrameActionSetObjectActive, kUpdatePool>();
    action->mLayerData = Ref<MapObjectLayerData>(&layerData);
    // This plain pointer does not keep the object alive. The id is stored beside it so that the
    // step can ask the layer for the object before using the pointer.
    action->mObjectData = &objectData;
    action->mObjectID = objectData.GetEntityID();
    action->mVisible = visible;
    // Showing and hiding the same object share one key, so a waiting switch can be removed without
    // knowing its direction.
    action->mKey = MakeActionKey(action->mObjectID);
    return action;
}

int64_t FrameActionSetObjectActive::MakeActionKey(int32_t entityID)
{
    return MakeKey(entityID, 0, FrameActionType::SetObjectActive);
}

void FrameActionSetObjectActive::DoImpl()
{
    // The object may have left its layer, or the layer its map, while the action waited.
    const Ptr<MapObjectData> held = mLayerData ? mLayerData->GetObjectData(mObjectID) : nullptr;
    // The stored pointer is only compared until the layer confirms it, since the id might by then
    // belong to another object. The cast brings both sides to the same base type before the
    // addresses are compared, and `held` keeps the object alive during the call.
    if (held && static_cast<IMapObjectData*>(held.Get()) == mObjectData) {
        mLayerData->SetObjectActiveFromAction(mObjectData, mVisible, 0);
    }
}

void FrameActionSetObjectActive::OnDestroyImpl()
{
    mLayerData = nullptr;
    mObjectData = nullptr;
    GiveBack<FrameActionSetObjectActive, kUpdatePool>(*this);
}

} // namespace QEL::Map
