#pragma once

#include "base/math/Vector2.h"
#include "map/data/MapDataEnums.h"
#include "map/layers/ModelLayer.h"
#include "map/loading/ModelLoadingTaskManager.h"

#include <memory>
#include <vector>

namespace QEL::Map {

class BigMeshViewer;
class KeepScaleConfig;
class ModelLODGroup;

/// What the loader knows of the rails of a railway layer.
struct RailInfo
{
    float railWidth = 0;
    int32_t railCount = 0;
    float railPrefabLength = 0;
    float railTotalLength = 0;
    Vector3 railwayCenter;
    bool railAlignCenter = false;
};

/// A rail's centre line on the ground (x, z), from start to end.
struct LineSegment
{
    Vector2 start;
    Vector2 end;
    /// Of unit length, or zero for a segment shorter than 1e-5.
    Vector2 dir;
};

/// A piece of a rail or a tunnel. A group's leader stands for the whole group far off, so it is always found.
class RailObjectData final : public ModelData
{
public:
    RailObjectData(int32_t id, const Ref<Map>& map, Vector3 position, Quaternion rotation, Vector3 scale,
                   Ptr<ModelTemplate> modelTemplate, config::RailObjectType type, bool isGroupLeader, int32_t groupID,
                   int32_t railIndex, int32_t segmentIndex);

    Rect GetWorldBounds() const override;
    int32_t GetModelLODGroupID() const override { return mLODGroupID; }
    config::RailObjectType type() const { return mType; }
    bool isGroupLeader() const { return mIsGroupLeader; }
    int32_t railIndex() const { return mRailIndex; }
    int32_t segmentIndex() const { return mSegmentIndex; }

private:
    config::RailObjectType mType = config::RailObjectType::Rail;
    bool mIsGroupLeader = false;
    int32_t mLODGroupID = 0;
    int32_t mRailIndex = 0;
    int32_t mSegmentIndex = -1;
};

/// The pieces of a star of rails that leave one centre at equal angles. A viewport update switches on the pieces
/// that a circle around the view crosses, and the first piece of every rail always. Main thread.
class RailwayLayerData final : public QuadTreeObjectLayerData
{
public:
    RailwayLayerData(const MapLayerDataHeader& header, Ptr<MapLayerLODConfig> config, const Ref<Map>& map,
                     std::vector<int32_t> bindingIDs, std::shared_ptr<ModelLODGroupManager> groupManager,
                     Ptr<KeepScaleConfig> scaleConfig, const RailInfo& railInfo);

    bool UpdateViewport(const Rect& newViewport, float newZoom) override;
    void InsertRail(RailObjectData& data);
    /// Where the circle crosses the rail's band, as distances along the rail; false when it misses.
    bool GetCircleLineSegmentIntersection(Vector2 center, float radius, int32_t railIndex, float& startDistance,
                                          float& endDistance) const;
    void CalculateObjectActiveStateInDistance(int32_t railIndex, float startDistance, float endDistance);
    void ShowFirstRailSegment(int32_t railIndex);
    /// Degrees about the vertical axis: 360 / count × index + 180.
    float GetRailAngle(int32_t railIndex) const;
    Quaternion GetRailRotation(int32_t railIndex) const;
    int32_t GetRailSegmentIndex(Vector3 worldPos, float railPrefabLength) const;
    int32_t CalculateRailSegmentIndex(Vector3 pos) const { return GetRailSegmentIndex(pos, mRailPrefabLength); }
    /// Pieces along a rail.
    int32_t segmentCount() const { return mSegmentCount; }
    const std::vector<LineSegment>& railSegments() const { return mRailSegments; }
    const std::vector<std::vector<RailObjectData*>>& railwayObjects() const { return mRailwayObjects; }
    const std::vector<RailObjectData*>& tunnels() const { return mTunnels; }
    bool showTunnels() const { return mShowTunnels; }

protected:
    void OnAddObjectData(MapObjectData& objectData) override;

private:
    void KeepOrShow(RailObjectData* piece);

    bool mShowTunnels = false;
    Rect mLastViewport;
    float mRailWidth = 0;
    int32_t mRailCount = 0;
    float mRailTotalLength = 0;
    float mRailPrefabLength = 0;
    Vector3 mRailwayCenter;
    bool mRailAlignCenter = false;
    int32_t mSegmentCount = 0;
    std::vector<LineSegment> mRailSegments;
    std::vector<std::vector<RailObjectData*>> mRailwayObjects;
    std::vector<RailObjectData*> mTunnels;
    std::vector<RailObjectData*> mNextVisibleObjects;
    std::vector<RailObjectData*> mNextInvisibleObjects;
};

/// A rail piece's group model, loaded through the map's model queue when the view loads asynchronously. Pooled.
class GroupLODModelLoadingTask final : public ModelLoadingTask
{
public:
    static Ptr<GroupLODModelLoadingTask> Require(int32_t taskID, FinishedCallback loadFinishedCallback, float priority,
                                                 int32_t lod, const Ptr<ModelLODGroup>& group, bool isGroupLeader);
    static void Release(const Ptr<GroupLODModelLoadingTask>& task);
    void Init(int32_t taskID, FinishedCallback loadFinishedCallback, float priority, int32_t lod,
              const Ptr<ModelLODGroup>& group, bool isGroupLeader);
    void OnDestroy() override;

protected:
    Ptr<ModelBase> LoadImpl() override;

private:
    int32_t mNewLOD = 0;
    bool mIsGroupLeader = false;
    Ptr<ModelLODGroup> mGroup;
};

/// A rail piece's view: the group model of its template at the layer's level, made at once or through a loading
/// task, under the layer's root. Main thread.
class RailObjectView final : public ModelView
{
public:
    RailObjectView(const IMapObjectData& data, const Ref<MapObjectLayerView>& layerView);

protected:
    Ptr<ModelBase> CreateModelInternal(IMapObjectData& data, int32_t newLOD) override;
};

class RailwayLayerView final : public ModelLayerView
{
public:
    using ModelLayerView::ModelLayerView;

protected:
    Ptr<MapObjectView> CreateObjectView(IMapObjectData& data) override;
};

/// Railway lines on the world map, pieces shown along the stretch of each rail near the view. Main thread.
class RailwayLayer final : public ModelLayer
{
public:
    RailwayLayer();
    explicit RailwayLayer(const Ref<Map>& map);
    ~RailwayLayer() override;
    static void RegisterType();

    void Load(const Ptr<config::MapLayerData>& layerData, const std::shared_ptr<MapSetting>& setting,
              bool asyncLoading) override;
    void OnDestroy() override;
    void Reset();
    void SetDirty() {}
    void GenerateRailColliders(float /*width*/, Vector3 /*center*/, float /*radius*/, int32_t /*count*/,
                               float /*railPrefabLength*/)
    {}

    const Ptr<RailwayLayerData>& railLayerData() const { return mRailLayerData; }

private:
    std::vector<Ref<Node>> mRailColliderObjects;
    std::unique_ptr<BigMeshViewer> mMeshViewer;
    Ptr<RailwayLayerData> mRailLayerData;
};

} // namespace QEL::Map
