/*
 * Shows the objects of a decoration layer, either as nodes borrowed from a pool or as instances in
 * mesh groups. Activation changes arrive through OnObjectActiveStateChange. With a queue they
 * become pending counts per entity id, which Update turns into node work under a time budget;
 * without one they take effect at once, and the object's mesh group index picks node or instance.
 * Update works through the queue first and then draws the mesh groups. Hiding finds its target by
 * the entity id used for showing, so that id must stay the same in between.
 */
#include "map/layers/TileGridObjectLayerView.h"

#include "core/log/D.h"
#include "engine/render/Camera.h"
#include "engine/scene/Destroy.h"
#include "engine/scene/Node.h"
#include "map/camera/MapCameras.h"
#include "map/core/Map.h"
#include "map/core/MapView.h"
#include "map/layers/GameObjectPool.h"
#include "map/layers/TileGridObjectLayerData.h"
#include "map/meshes/MeshGroup.h"

namespace QEL::Map {

// ---- TileGridObjectLayerViewQueue

TileGridObjectLayerViewQueue::TileGridObjectLayerViewQueue(TileGridObjectLayerView& layerView, double maxExecuteTime)
    : mMaxExecuteTime(maxExecuteTime), mLayerView(layerView)
{}

// The count is the net number of shows still to be carried out; a negative one means hides. Path,
// position, rotation and scale are copied at an id's first show and reused for its later ones, so
// a queued show doesn't need the object itself.
void TileGridObjectLayerViewQueue::AddToVisibleQueue(const TileObjectData& object)
{
    const int32_t id = object.GetEntityID();
    std::unique_ptr<ObjectInfo>& slot = mAllObjectInfo[id];
    if (slot) {
        ++slot->refCount;
    } else {
        slot = std::make_unique<ObjectInfo>();
        slot->id = id;
        slot->prefabPath = object.GetAssetPath(0);
        slot->position = object.GetPosition();
        slot->rotation = object.GetRotation();
        slot->scale = object.GetScale();
        slot->refCount = 1;
    }
    // A show can bring a waiting hide from -1 to 0. The two cancel, the entry leaves the pending
    // map and the node stays as it is.
    if (slot->refCount != 0) {
        // The pending map holds plain pointers. They stay valid because the queue's methods erase
        // nothing from mAllObjectInfo, which owns the entries.
        mObjectInfoRefCountNotZero[id] = slot.get();
    } else {
        mObjectInfoRefCountNotZero.erase(id);
    }
}

// An id that was never queued for showing is ignored. A show followed by a hide before the next
// Update goes 1, then 0, so no node is taken from the pool.
void TileGridObjectLayerViewQueue::AddToInvisibleQueue(int32_t objectID)
{
    const auto found = mAllObjectInfo.find(objectID);
    if (found == mAllObjectInfo.end()) {
        return;
    }
    ObjectInfo& info = *found->second;
    --info.refCount;
    if (info.refCount == 0) {
        mObjectInfoRefCountNotZero.erase(objectID);
    } else {
        mObjectInfoRefCountNotZero[objectID] = &info;
    }
}

// Moves each pending count at most one step towards 0 per call. What the budget leaves over keeps
// its count and waits for a later call. The first entry runs whatever the budget is.
void TileGridObjectLayerViewQueue::Update()
{
    mWatcher.Start();
    mTotalExecuteTime = 0;
    mRemoveAfterLoop.clear();
    bool budgetUsed = false;
    for (const auto& [id, info] : mObjectInfoRefCountNotZero) {
        if (!budgetUsed) {
            if (info->refCount > 0) {
                mLayerView.ShowObjectInternal(*info);
                --info->refCount;
            } else if (info->refCount < 0) {
                mLayerView.HideObjectInternal(*info);
                ++info->refCount;
            }
        }
        if (info->refCount == 0) {
            // Erasing here would invalidate the iterator of the running loop, so finished ids are
            // collected and erased afterwards.
            mRemoveAfterLoop.push_back(id);
        }
        // The time since the start is added after every entry, so the budget shrinks as entries run.
        mTotalExecuteTime += mWatcher.elapsedSeconds();
        // With a budget of 0.005 s and entries ending 1, 2 and 3 ms after the start, the total
        // goes 1, 3, 6 ms, so work stops after the third entry.
        budgetUsed = mMaxExecuteTime <= mTotalExecuteTime;
    }
    for (const int32_t id : mRemoveAfterLoop) {
        mObjectInfoRefCountNotZero.erase(id);
    }
}

// ---- TileGridObjectLayerView

namespace {

// In seconds, as it is compared with a sum of elapsedSeconds().
constexpr double kQueueBudget = 0.005;

} // namespace

TileGridObjectLayerView::TileGridObjectLayerView(const Ptr<TileGridObjectLayerData>& layerData, bool asyncLoading,
                                                 bool useQueue)
    : MapLayerView(Ptr<MapLayerData>(layerData), asyncLoading)
{
    const Ref<Map>& map = layerData ? layerData->map() : Ref<Map>();
    // Without a layer, map or view the pool pointer stays null, and ShowObjectInternal then shows
    // nothing.
    if (map && map->view()) {
        mObjectPool = &map->view()->reusableGameObjectPool();
    }
    if (useQueue) {
        mQueue = std::make_unique<TileGridObjectLayerViewQueue>(*this, kQueueBudget);
    }
}

TileGridObjectLayerView::~TileGridObjectLayerView() = default;

// The cast is unchecked; it holds because the constructor accepts only this type of layer data.
// The data must not be null.
TileGridObjectLayerData& TileGridObjectLayerView::data() const
{
    return static_cast<TileGridObjectLayerData&>(*mLayerData);
}

void TileGridObjectLayerView::OnObjectActiveStateChange(TileObjectData& object)
{
    if (object.IsObjActive()) {
        ShowObject(object);
    } else {
        HideObject(object);
    }
}

void TileGridObjectLayerView::ShowObject(TileObjectData& object)
{
    // The queue knows only nodes, so with a queue the mesh group index is not looked at and no
    // mesh group gets filled.
    if (mQueue) {
        mQueue->AddToVisibleQueue(object);
    } else if (object.meshGroupIndex() < 0) {
        ShowObjectInternal(object);
    } else {
        ShowMesh(object);
    }
}

void TileGridObjectLayerView::HideObject(TileObjectData& object)
{
    // The same choices as in ShowObject, so that a hide reaches the place where the show put the
    // object.
    if (mQueue) {
        mQueue->AddToInvisibleQueue(object.GetEntityID());
    } else if (object.meshGroupIndex() < 0) {
        HideObjectInternal(object);
    } else {
        HideMesh(object);
    }
}

void TileGridObjectLayerView::ShowObjectInternal(const IMapObjectData& objectData)
{
    const int32_t id = objectData.GetEntityID();
    // A second show of the same id stops here; otherwise it would overwrite the entry and the
    // first node could no longer be given back.
    if (mGameObjectViews.contains(id) || !mObjectPool) {
        return;
    }
    const Ref<Node> obj = mObjectPool->Require(objectData.GetAssetPath(0));
    if (!obj) {
        return;
    }
    mGameObjectViews[id] = obj;
    obj->SetActive(true);
    const TileGridObjectLayerData& layer = data();
    if (layer.yRotation() != 0) {
        obj->SetLocalPosition(layer.ToRotatedSpace(objectData.GetPosition()));
        // The layer's turn stands on the left, so it applies after the object's own rotation,
        // matching the turned position.
        obj->SetLocalRotation(layer.rotation() * objectData.GetRotation());
    } else {
        obj->SetLocalPosition(objectData.GetPosition());
        obj->SetLocalRotation(objectData.GetRotation());
    }
    obj->SetLocalScale(objectData.GetScale());
    obj->SetParent(mRoot, true);
}

void TileGridObjectLayerView::HideObjectInternal(const IMapObjectData& objectData)
{
    const auto found = mGameObjectViews.find(objectData.GetEntityID());
    if (found == mGameObjectViews.end()) {
        return;
    }
    // A copy, because erasing the entry destroys the reference it holds while the node is still
    // needed for the release.
    const Ref<Node> obj = found->second;
    mGameObjectViews.erase(found);
    if (mObjectPool) {
        mObjectPool->Release(objectData.GetAssetPath(0), obj, data().map());
    }
}

// Groups are keyed by mesh and material, so two indices with the same pair share one MeshGroup,
// built from the configuration of whichever is shown first. The index must not be negative;
// callers check that.
std::optional<TileGridObjectLayerView::MeshGroupKey> TileGridObjectLayerView::GroupKey(int32_t groupIndex)
{
    const Ptr<MeshGroupConfigData>& config = data().meshGroupConfigData();
    if (!config || groupIndex >= static_cast<int32_t>(config->groups.size())) {
        // A template names a group that the map's configuration lacks: its objects are not drawn.
        if (mReportedGroups.insert(groupIndex).second) {
            D::Error("the front layer's mesh group {0} is not in its configuration", groupIndex);
        }
        return std::nullopt;
    }
    const MeshGroupConfig& group = config->groups[static_cast<size_t>(groupIndex)];
    return MeshGroupKey(group.mesh.Get(), group.material.Get());
}

// An object may be in two groups, one for itself and one for its shadow; a negative index skips
// that part.
void TileGridObjectLayerView::ShowMesh(TileObjectData& object)
{
    DoShowMesh(object.meshGroupIndex(), object);
    DoShowMesh(object.meshShadowGroupIndex(), object);
}

void TileGridObjectLayerView::HideMesh(TileObjectData& object)
{
    DoHideMesh(object.meshGroupIndex(), object);
    DoHideMesh(object.meshShadowGroupIndex(), object);
}

void TileGridObjectLayerView::DoShowMesh(int32_t groupIndex, TileObjectData& object)
{
    if (groupIndex < 0) {
        return;
    }
    const std::optional<MeshGroupKey> key = GroupKey(groupIndex);
    if (!key) {
        return;
    }
    std::unique_ptr<MeshGroup>& group = mMeshGroups[*key];
    if (!group) {
        // GroupKey has already checked that the configuration exists and holds this index.
        group = std::make_unique<MeshGroup>(data().meshGroupConfigData()->groups[static_cast<size_t>(groupIndex)],
                                            data().enableFrustumCullMeshInstance());
    }
    // Scaled, then turned, then moved; the layer's own turn is not applied to instances.
    group->Add(&object, Matrix4x4::TRS(object.GetPosition(), object.GetRotation(), object.GetScale()));
}

void TileGridObjectLayerView::DoHideMesh(int32_t groupIndex, const TileObjectData& object)
{
    if (groupIndex < 0) {
        return;
    }
    const std::optional<MeshGroupKey> key = GroupKey(groupIndex);
    if (!key) {
        return;
    }
    const auto found = mMeshGroups.find(*key);
    if (found != mMeshGroups.end()) {
        found->second->Remove(object.GetEntityID());
    }
}

// Reaches objects shown as nodes; for any other id nothing happens.
void TileGridObjectLayerView::OnObjectScaleChange(TileObjectData& object)
{
    const auto found = mGameObjectViews.find(object.GetEntityID());
    if (found != mGameObjectViews.end() && found->second) {
        found->second->SetLocalScale(object.GetScale());
    }
}

void TileGridObjectLayerView::Update()
{
    if (mQueue) {
        mQueue->Update();
    }
    DrawMeshes();
}

void TileGridObjectLayerView::DrawMeshes()
{
    mDrawedInstanceCountInOneFrame = 0;
    if (data().enableFrustumCullMeshInstance()) {
        const Ptr<Map> map = Map::currentMap();
        const Ptr<MapCameras> cameras = map ? map->camera() : nullptr;
        const Ref<Camera> camera = cameras ? cameras->firstCamera() : nullptr;
        // Without a current map or camera no culling runs, and the groups are drawn as they stand.
        if (camera) {
            const engine::Frustum frustum = camera->ViewFrustum();
            for (auto& [key, group] : mMeshGroups) {
                group->Cull(frustum.Planes);
            }
        }
    }
    for (const auto& [key, group] : mMeshGroups) {
        // Groups that can't be drawn are left out of the frame's instance count too.
        if (!group->config().IsDrawable()) {
            continue;
        }
        group->Draw();
        for (const MeshGroup::Set& set : group->sets()) {
            mDrawedInstanceCountInOneFrame += static_cast<int32_t>(set.transforms().size());
        }
    }
}

// Counts the objects held by all groups, drawable or not, whereas the per-frame figure adds up the
// transforms of drawn groups.
size_t TileGridObjectLayerView::instanceCount() const
{
    size_t count = 0;
    for (const auto& [key, group] : mMeshGroups) {
        for (const MeshGroup::Set& set : group->sets()) {
            count += set.objects().size();
        }
    }
    return count;
}

// Null for an object drawn as an instance, and for one whose show still waits in the queue.
Ref<Node> TileGridObjectLayerView::GetGameObject(int32_t id) const
{
    const auto found = mGameObjectViews.find(id);
    return found == mGameObjectViews.end() ? nullptr : found->second;
}

void TileGridObjectLayerView::OnDestroy()
{
    MapLayerView::OnDestroy();
    for (const auto& [id, obj] : mGameObjectViews) {
        if (obj) {
            // Nodes still shown are destroyed here, not released to the pool.
            Destroy(obj);
        }
    }
    mGameObjectViews.clear();
    mMeshGroups.clear();
    mQueue.reset();
}

} // namespace QEL::Map
