#pragma once

#include "map/layers/IMapObjectData.h"
#include "map/layers/MapLayerView.h"
#include "map/loading/StopWatchWrapper.h"
#include "map/utils/ObjectPool.h"

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

namespace QEL::Map {

class GameObjectPool;
class MeshGroup;
class TileGridObjectLayerData;
class TileGridObjectLayerView;
class TileObjectData;

/// Puts the making of scene objects behind a budget of about 5 ms a frame: one pending show or hide per object per
/// frame, and a show and a hide before it runs cancel out. Main thread.
class TileGridObjectLayerViewQueue
{
public:
    /// What the queue knows of an object, taken when it was first queued.
    class ObjectInfo final : public IMapObjectData
    {
    public:
        int32_t GetEntityID() const override { return id; }
        std::string GetAssetPath(int32_t) const override { return prefabPath; }
        Rect GetWorldBounds() const override { return {}; }
        Vector3 GetPosition() const override { return position; }
        Vector3 GetScale() const override { return scale; }
        Quaternion GetRotation() const override { return rotation; }
        void SetScale(Vector3 value) override { scale = value; }

        int32_t id = 0;
        /// Above 0: shows are pending; below: hides.
        int32_t refCount = 0;
        Vector3 position;
        Vector3 scale = Vector3::One;
        Quaternion rotation = Quaternion::Identity;
        std::string prefabPath;
    };

    TileGridObjectLayerViewQueue(TileGridObjectLayerView& layerView, double maxExecuteTime);

    void AddToVisibleQueue(const TileObjectData& object);
    void AddToInvisibleQueue(int32_t objectID);
    void Update();

    size_t pendingCount() const { return mObjectInfoRefCountNotZero.size(); }

private:
    std::unordered_map<int32_t, std::unique_ptr<ObjectInfo>> mAllObjectInfo;
    std::map<int32_t, ObjectInfo*> mObjectInfoRefCountNotZero;
    std::vector<int32_t> mRemoveAfterLoop;
    StopWatchWrapper mWatcher;
    double mMaxExecuteTime = 0;
    double mTotalExecuteTime = 0;
    TileGridObjectLayerView& mLayerView;
};

/// The scene side of the front layer: an object of a template without instancing group becomes a scene object from
/// the map's shared pool, one with a group an instance of that group, drawn once a frame per set. It shows exactly
/// the active objects; the data tells it of every change. Main thread.
class TileGridObjectLayerView final : public MapLayerView
{
public:
    TileGridObjectLayerView(const Ptr<TileGridObjectLayerData>& layerData, bool asyncLoading, bool useQueue);
    ~TileGridObjectLayerView() override;

    void OnDestroy() override;
    void SetZoom(float, bool) override {}
    void ReloadVisibleViews() override {}

    void OnObjectActiveStateChange(TileObjectData& object);
    void OnObjectScaleChange(TileObjectData& object);
    void ShowObject(TileObjectData& object);
    void HideObject(TileObjectData& object);
    void ShowMesh(TileObjectData& object);
    void HideMesh(TileObjectData& object);
    void ShowObjectInternal(const IMapObjectData& objectData);
    void HideObjectInternal(const IMapObjectData& objectData);
    /// The queue's work, then the instanced draws.
    void Update();

    Ref<Node> GetGameObject(int32_t id) const;
    size_t gameObjectCount() const { return mGameObjectViews.size(); }
    size_t meshGroupCount() const { return mMeshGroups.size(); }
    /// Instances given to the groups, drawn or not.
    size_t instanceCount() const;
    const TileGridObjectLayerViewQueue* queue() const { return mQueue.get(); }

private:
    using MeshGroupKey = std::pair<const void*, const void*>;

    void DoShowMesh(int32_t groupIndex, TileObjectData& object);
    void DoHideMesh(int32_t groupIndex, const TileObjectData& object);
    /// The group's key, or none for an index that the configuration does not have, which is logged once.
    std::optional<MeshGroupKey> GroupKey(int32_t groupIndex);
    void DrawMeshes();
    TileGridObjectLayerData& data() const;

    std::unordered_map<int32_t, Ref<Node>> mGameObjectViews;
    std::map<MeshGroupKey, std::unique_ptr<MeshGroup>> mMeshGroups;
    GameObjectPool* mObjectPool = nullptr;
    std::unique_ptr<TileGridObjectLayerViewQueue> mQueue;
    std::set<int32_t> mReportedGroups;
    int32_t mDrawedInstanceCountInOneFrame = 0;
};

} // namespace QEL::Map
