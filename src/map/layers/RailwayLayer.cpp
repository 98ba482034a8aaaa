/*
 * Builds a railway layer from its record and switches its pieces on and off as the view moves.
 * Load checks the record, makes the layer data and its view, then files each rail piece in a table
 * indexed by rail and segment, and tunnels in a list of their own. UpdateViewport draws a circle
 * around the view, turns its crossing with each rail into a range of segments, and compares that
 * range with the visible set through visibilityValue. A piece's view makes its group model at once
 * or queues a pooled task under the piece's id.
 */
#include "map/layers/RailwayLayer.h"

#include "base/math/Scalar.h"
#include "core/log/D.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Destroy.h"
#include "engine/scene/Node.h"
#include "map/core/Map.h"
#include "map/data/LayerData.h"
#include "map/layers/MapLayerLODConfig.h"
#include "map/lod/KeepScaleConfig.h"
#include "map/meshes/BigMesh.h"
#include "map/models/GroupLODModel.h"
#include "map/models/ModelLODGroup.h"
#include "map/models/PooledModels.h"
#include "map/module/MapModule.h"
#include "map/templates/ModelTemplate.h"
#include "map/utils/ObjectPool.h"

#include <cmath>

namespace QEL::Map {
namespace {

/// More pieces than a rail can sensibly hold mark a damaged record.
constexpr double kMaxPiecesPerRail = 1'000'000;

// Built on first use and shared by Require and Release, so a released task is what a later Require
// can hand out.
ObjectPool<Ptr<GroupLODModelLoadingTask>>& TaskPool()
{
    static ObjectPool<Ptr<GroupLODModelLoadingTask>> pool(1000, [] { return New<GroupLODModelLoadingTask>(); });
    return pool;
}

/// Why the record cannot make rails, or nothing when it can.
std::string ProblemOf(const config::RailwayLayerData& record)
{
    if (record.count < 0) {
        return Format("it has {0} rails", record.count);
    }
    // The comparisons are negated so that a NaN length fails too, and the division runs only once
    // the piece length is known to be positive. The cap also keeps the segment count, computed
    // later, well inside int32_t.
    if (!(record.railPrefabLength > 0) || !(record.railTotalLength >= 0) ||
        static_cast<double>(record.railTotalLength) / record.railPrefabLength > kMaxPiecesPerRail) {
        return Format("its rails of {0} m are made of pieces of {1} m", record.railTotalLength,
                      record.railPrefabLength);
    }
    for (const Ptr<config::MapObjectData>& object : record.objects) {
        const auto* rail = dynamic_cast<const config::RailObjectData*>(object.Get());
        // One bad index rejects the whole record. Tunnels are tested as well, since the type is
        // not looked at, and with a count of 0 every index fails.
        if (rail && (rail->railIndex < 0 || rail->railIndex >= record.count)) {
            return Format("its piece {0} lies on rail {1} of {2}", rail->id(), rail->railIndex, record.count);
        }
    }
    return {};
}

} // namespace

// ---- RailObjectData

RailObjectData::RailObjectData(int32_t id, const Ref<Map>& map, Vector3 position, Quaternion rotation, Vector3 scale,
                               Ptr<ModelTemplate> modelTemplate, config::RailObjectType type, bool isGroupLeader,
                               int32_t groupID, int32_t railIndex, int32_t segmentIndex)
    : ModelData(id, map, position, rotation, scale, std::move(modelTemplate), true, Rect(), true),
      mType(type),
      mIsGroupLeader(isGroupLeader),
      mLODGroupID(groupID),
      mRailIndex(railIndex),
      mSegmentIndex(segmentIndex)
{}

// A group leader reports a fixed 10000 by 10000 square from the origin instead of its own bounds,
// so a bounds test near the far end of that square still finds a leader that lies elsewhere in it.
Rect RailObjectData::GetWorldBounds() const
{
    return mIsGroupLeader ? Rect(0, 0, 10000, 10000) : mWorldBounds;
}

// ---- RailwayLayerData

RailwayLayerData::RailwayLayerData(const MapLayerDataHeader& header, Ptr<MapLayerLODConfig> config, const Ref<Map>& map,
                                   std::vector<int32_t> bindingIDs, std::shared_ptr<ModelLODGroupManager> groupManager,
                                   Ptr<KeepScaleConfig> scaleConfig, const RailInfo& railInfo)
    : QuadTreeObjectLayerData(header, std::move(config), map, std::move(bindingIDs), std::move(groupManager),
                              std::move(scaleConfig)),
      mRailWidth(railInfo.railWidth),
      mRailCount(railInfo.railCount),
      mRailTotalLength(railInfo.railTotalLength),
      mRailPrefabLength(railInfo.railPrefabLength),
      mRailwayCenter(railInfo.railwayCenter),
      mRailAlignCenter(railInfo.railAlignCenter)
{
    // Both lists are scratch space for UpdateViewport, which clears them but keeps their capacity
    // for the next update.
    mNextVisibleObjects.reserve(100);
    mNextInvisibleObjects.reserve(100);
    // Rounded up so that a last, partly used piece has a slot: 105 m of 10 m pieces gives 11. A
    // piece length of 0, as in the default RailInfo, gives no segments instead of a division by
    // zero.
    mSegmentCount = mRailPrefabLength > 0
                        ? static_cast<int32_t>(std::ceil(static_cast<double>(mRailTotalLength) / mRailPrefabLength))
                        : 0;
    for (int32_t i = 0; i < mRailCount; ++i) {
        // Slots start null and stay so where the record has no piece, so readers of the table must
        // check for null. Table and mRailSegments grow together, and one rail index serves both.
        mRailwayObjects.emplace_back(static_cast<size_t>(mSegmentCount), nullptr);
        // A rail runs along its rotated x axis. Rail 0 is turned by 180 degrees and so leaves the
        // centre towards negative x.
        const Vector3 along = GetRailRotation(i) * Vector3(1, 0, 0) * mRailTotalLength;
        LineSegment segment;
        segment.start = {mRailwayCenter.x, mRailwayCenter.z};
        segment.end = {mRailwayCenter.x + along.x, mRailwayCenter.z + along.z};
        const Vector2 delta = segment.end - segment.start;
        // Too short a rail gets a zero direction instead of a division by almost nothing; the
        // circle test then reports a miss for it.
        segment.dir = delta.Magnitude() > 1e-5f ? delta / delta.Magnitude() : Vector2::Zero;
        mRailSegments.push_back(segment);
    }
}

// Four rails lie at 180, 270, 360 and 450 degrees; the sum is not wrapped. The rail count must not
// be 0, which holds in the constructor because its loop does not run then.
float RailwayLayerData::GetRailAngle(int32_t railIndex) const
{
    return 360.0f / static_cast<float>(mRailCount) * static_cast<float>(railIndex) + 180.0f;
}

Quaternion RailwayLayerData::GetRailRotation(int32_t railIndex) const
{
    return Quaternion::Euler(0, GetRailAngle(railIndex), 0);
}

// Measures ground distance from the centre and ignores height and which rail is meant. With 10 m
// pieces, 25 m gives 2 and exactly 30 m gives 3. The result has no upper limit; InsertRail does
// the range check.
int32_t RailwayLayerData::GetRailSegmentIndex(Vector3 worldPos, float railPrefabLength) const
{
    const float dx = worldPos.x - mRailwayCenter.x;
    const float dz = worldPos.z - mRailwayCenter.z;
    const double distance = std::sqrt(static_cast<double>(dx) * dx + static_cast<double>(dz) * dz);
    return static_cast<int32_t>(std::floor(distance / railPrefabLength));
}

void RailwayLayerData::OnAddObjectData(MapObjectData& objectData)
{
    auto* piece = dynamic_cast<RailObjectData*>(&objectData);
    if (!piece) {
        return;
    }
    const Ptr<Map> current = Map::currentMap();
    // During Load isLoading is set, so each piece starts inactive and waits for a viewport update.
    // A piece added later is tested against the current viewport right away.
    const bool active = !isLoading && current && IsInViewRange(*piece, current->viewport);
    // Tunnels stay out of the rail table, so the circle test never reaches them; UpdateViewport
    // switches them on by itself.
    if (piece->type() == config::RailObjectType::Tunnel) {
        mTunnels.push_back(piece);
    } else {
        InsertRail(*piece);
    }
    SetObjectActiveImpl(piece, active);
    SetObjectScale(*piece);
}

// Stores a plain pointer, so the piece must outlive its slot. An index outside the table leaves
// the piece unfiled, and a second piece for the same slot replaces the first.
void RailwayLayerData::InsertRail(RailObjectData& data)
{
    const int32_t rail = data.railIndex();
    const int32_t segment = data.segmentIndex();
    if (rail < 0 || rail >= mRailCount || segment < 0 || segment >= mSegmentCount) {
        return;
    }
    mRailwayObjects[static_cast<size_t>(rail)][static_cast<size_t>(segment)] = &data;
}

// Returns what SetZoom reported about the level, not whether any piece was shown or hidden.
bool RailwayLayerData::UpdateViewport(const Rect& newViewport, float newZoom)
{
    // Runs on the first update only. Tunnels then stay on, because the sweep below hides nothing
    // but pieces of type Rail.
    if (!mShowTunnels) {
        for (RailObjectData* tunnel : mTunnels) {
            SetObjectActive(tunnel, true, mCurrentLOD);
        }
        mShowTunnels = true;
    }
    bool lodChanged = false;
    if (!base::Approximately(newZoom, mLastZoom)) {
        mLastZoom = newZoom;
        lodChanged = SetZoom(newZoom);
    }
    if (newViewport == mLastViewport) {
        return lodChanged;
    }
    const Vector2 center = newViewport.Center();
    // Half the diagonal, so the circle passes through the view's corners and covers all of it: a
    // 60 by 80 view gives a radius of 50.
    const float radius =
        std::sqrt(newViewport.width / 2 * (newViewport.width / 2) + newViewport.height / 2 * (newViewport.height / 2));
    for (int32_t i = 0; i < mRailCount; ++i) {
        float start = 0;
        float end = 0;
        if (GetCircleLineSegmentIntersection(center, radius, i, start, end)) {
            CalculateObjectActiveStateInDistance(i, start, end);
        }
        // Runs even when the circle misses the rail, and must come before the sweep, which would
        // otherwise hide the first piece.
        ShowFirstRailSegment(i);
    }
    for (const auto& [id, object] : mVisibleObjects) {
        auto* piece = dynamic_cast<RailObjectData*>(object);
        if (!piece) {
            continue;
        }
        // A visible rail piece without a mark was not reached in this pass. It is only collected
        // here, so that mVisibleObjects is not changed while it is being iterated.
        if (piece->visibilityValue != 1 && piece->type() == config::RailObjectType::Rail) {
            mNextInvisibleObjects.push_back(piece);
        }
        // A mark left standing would keep the piece visible in the next update even after the view
        // had moved away.
        piece->visibilityValue = 0;
    }
    for (RailObjectData* piece : mNextInvisibleObjects) {
        SetObjectActive(piece, false, mCurrentLOD);
    }
    mNextInvisibleObjects.clear();
    for (RailObjectData* piece : mNextVisibleObjects) {
        SetObjectActive(piece, true, mCurrentLOD);
    }
    mNextVisibleObjects.clear();
    mLastViewport = newViewport;
    return lodChanged;
}

// Solves for the points p + d * t on the rail's centre line that lie on the circle. As d has unit
// length, t is a distance from the start of the rail.
bool RailwayLayerData::GetCircleLineSegmentIntersection(Vector2 center, float radius, int32_t railIndex,
                                                        float& startDistance, float& endDistance) const
{
    startDistance = 0;
    endDistance = 0;
    if (railIndex < 0 || railIndex >= mRailCount) {
        return false;
    }
    const LineSegment& segment = mRailSegments[static_cast<size_t>(railIndex)];
    const Vector2 p = segment.start;
    const Vector2 d = segment.dir;
    const float length = mRailTotalLength;
    const float t0 = Vector2::Dot(center - p, d);
    // Taking away the part along the rail leaves the offset at right angles to it. Its square is
    // compared with the squared band, which rejects distant rails without a square root.
    const Vector2 offset = center - p - d * t0;
    const float band = mRailWidth / 2 + radius;
    if (Vector2::Dot(offset, offset) > band * band) {
        return false;
    }
    // With the circle's centre 50 along the rail and 6 beside it, and a radius of 10, b is -100, k
    // is 2436 and the discriminant 256, so t1 is 42 and t2 is 58.
    const float b = 2 * Vector2::Dot(p - center, d);
    const float a = Vector2::Dot(d, d);
    const float k = Vector2::Dot(p - center, p - center) - radius * radius;
    const float discriminant = b * b - 4 * a * k;
    // A zero direction makes a 0, so this test has to stay ahead of the divisions by 2 * a.
    if (discriminant < 0 || a == 0) {
        return false;
    }
    const float root = std::sqrt(discriminant);
    const float t1 = (-b - root) / (2 * a);
    const float t2 = (root - b) / (2 * a);
    const auto within = [&](float t) { return t >= 0 && t <= length; };
    // The last condition catches a circle that swallows the whole rail: on a rail of 100, t1 = -20
    // and t2 = 120 both lie outside, yet all of it is in view. With 110 and 130 the circle lies
    // past the end and misses.
    if (!within(t1) && !within(t2) && !(t1 <= 0 && t2 >= length)) {
        return false;
    }
    // Cuts the stretch to the rail: -5 to 15 becomes 0 to 15.
    startDistance = std::clamp(t1, 0.0f, length);
    endDistance = std::clamp(t2, 0.0f, length);
    return true;
}

// Marks a piece that is already visible so that the sweep spares it, and queues any other to be
// shown. Setting the mark to 1 rather than adding to it lets a piece be reached twice, as the
// first one can be.
void RailwayLayerData::KeepOrShow(RailObjectData* piece)
{
    if (!piece) {
        return;
    }
    if (mVisibleObjects.contains(piece->id())) {
        piece->visibilityValue = 1;
    } else {
        mNextVisibleObjects.push_back(piece);
    }
}

void RailwayLayerData::CalculateObjectActiveStateInDistance(int32_t railIndex, float startDistance, float endDistance)
{
    // Without segments the upper limit of the clamps would be -1, below the lower one, and the
    // piece length may be 0.
    if (railIndex < 0 || railIndex >= mRailCount || mSegmentCount == 0) {
        return;
    }
    const auto first =
        std::clamp(static_cast<int32_t>(std::floor(startDistance / mRailPrefabLength)), 0, mSegmentCount - 1);
    // Rounding up takes in one piece beyond the stretch: 42 to 58 with 10 m pieces gives segments
    // 4 to 6, though 58 lies in segment 5. The clamp keeps an end at 100 of a 100 m rail on
    // segment 9.
    const auto last =
        std::clamp(static_cast<int32_t>(std::ceil(endDistance / mRailPrefabLength)), 0, mSegmentCount - 1);
    const std::vector<RailObjectData*>& pieces = mRailwayObjects[static_cast<size_t>(railIndex)];
    for (int32_t j = first; j <= last; ++j) {
        KeepOrShow(pieces[static_cast<size_t>(j)]);
    }
}

// Needs at least one segment, since slot 0 of an empty row does not exist.
void RailwayLayerData::ShowFirstRailSegment(int32_t railIndex)
{
    if (railIndex >= 0 && railIndex < mRailCount && mSegmentCount > 0) {
        KeepOrShow(mRailwayObjects[static_cast<size_t>(railIndex)][0]);
    }
}

// ---- GroupLODModelLoadingTask

Ptr<GroupLODModelLoadingTask> GroupLODModelLoadingTask::Require(int32_t taskID, FinishedCallback loadFinishedCallback,
                                                                float priority, int32_t lod,
                                                                const Ptr<ModelLODGroup>& group, bool isGroupLeader)
{
    // A pooled task may carry values from its last use, so Init has to set every field that
    // LoadImpl reads.
    const Ptr<GroupLODModelLoadingTask> task = TaskPool().Require();
    task->Init(taskID, std::move(loadFinishedCallback), priority, lod, group, isGroupLeader);
    return task;
}

void GroupLODModelLoadingTask::Release(const Ptr<GroupLODModelLoadingTask>& task)
{
    if (task) {
        // Cleared before the task goes back, so that an idle task in the pool holds on to neither
        // the group nor what the callback captured.
        task->mGroup = nullptr;
        task->mLoadFinishedCallback = nullptr;
        TaskPool().Release(task);
    }
}

void GroupLODModelLoadingTask::Init(int32_t taskID, FinishedCallback loadFinishedCallback, float priority, int32_t lod,
                                    const Ptr<ModelLODGroup>& group, bool isGroupLeader)
{
    Set(Map::currentMap(), taskID, priority, std::move(loadFinishedCallback));
    mNewLOD = lod;
    mGroup = group;
    mIsGroupLeader = isGroupLeader;
}

// The end of a task's life is a return to the pool, so the same object may serve another piece
// afterwards.
void GroupLODModelLoadingTask::OnDestroy()
{
    Release(Ptr<GroupLODModelLoadingTask>(this));
}

Ptr<ModelBase> GroupLODModelLoadingTask::LoadImpl()
{
    const Ptr<Map> map = Map::currentMap();
    // The piece is looked up by id when the load runs, not held from the time of queuing. If it
    // has left the map by then, the load yields null; otherwise its current position, scale and
    // rotation are used.
    const auto* data = map ? dynamic_cast<const IMapObjectData*>(map->FindObject(mTaskID).Get()) : nullptr;
    if (!data) {
        return nullptr;
    }
    return Ptr<ModelBase>(GroupLODModel::Require(Ref<Map>(map), data->GetModelTemplateID(), mNewLOD, mGroup,
                                                 mIsGroupLeader, data->GetPosition(), data->GetScale(),
                                                 data->GetRotation()));
}

// ---- RailObjectView

RailObjectView::RailObjectView(const IMapObjectData& data, const Ref<MapObjectLayerView>& layerView)
    : ModelView(data, layerView)
{}

Ptr<ModelBase> RailObjectView::CreateModelInternal(IMapObjectData& data, int32_t newLOD)
{
    // A cast to a reference throws std::bad_cast for data of any other type, so this view is for
    // rail pieces only.
    const auto& piece = dynamic_cast<const RailObjectData&>(data);
    const Ptr<Map> map = Map::currentMap();
    const bool active = data.IsObjActive();
    const Ptr<ModelTemplate> modelTemplate = map ? map->GetEntityModelTemplate(piece.id()) : nullptr;
    if (map) {
        // Drops a load still queued for this piece. It must come before AddTask below, which uses
        // the same id.
        map->loadingTaskManager().CancelTask(piece.id());
    }
    const Ptr<ModelLODGroup> group =
        map ? map->FindObject(piece.GetModelLODGroupID()).As<ModelLODGroup>() : Ptr<ModelLODGroup>();
    newLOD = std::max(newLOD, 0);
    const bool async = mLayerView && mLayerView->asyncLoading();
    const std::string path = modelTemplate ? modelTemplate->GetLODPrefabPath(newLOD) : data.GetAssetPath(newLOD);
    // A prefab already in the cache is used at once even when the layer loads asynchronously,
    // which spares the piece a spell as a placeholder.
    if (!async || (map && map->HasCachedObject(path))) {
        // An inactive piece gets a placeholder with its position, scale and rotation, and no group
        // model is taken for it.
        if (!active) {
            const Ptr<ModelBase> placeholder =
                Ptr<ModelBase>(ModelPlaceholder::Require(data.GetPosition(), data.GetScale(), data.GetRotation()));
            OnModelPlaceholderReady(placeholder);
            return placeholder;
        }
        const Ptr<ModelBase> model = Ptr<ModelBase>(
            GroupLODModel::Require(Ref<Map>(map), data.GetModelTemplateID(), newLOD, group, piece.isGroupLeader(),
                                   data.GetPosition(), data.GetScale(), data.GetRotation()));
        // Under the layer's root, so that the layer's switch hides it, where the piece lies in the world.
        if (model && model->transform() && mLayerView) {
            model->transform()->SetParent(mLayerView->root(), true);
        }
        if (model) {
            OnModelReady(model);
        }
        return model;
    }
    const Ptr<ModelBase> placeholder =
        Ptr<ModelBase>(ModelPlaceholder::Require(data.GetPosition(), data.GetScale(), data.GetRotation()));
    OnModelPlaceholderReady(placeholder);
    // The placeholder stands in until the task finishes. An inactive piece queues nothing.
    if (active && map) {
        // The callback may run after the view is gone, so it captures a Ref and tests it before
        // use.
        const Ref<RailObjectView> self(this);
        map->loadingTaskManager().AddTask(Ptr<ModelLoadingTask>(GroupLODModelLoadingTask::Require(
            piece.id(),
            [self](const Ptr<ModelBase>& model, bool success) {
                if (self) {
                    self->OnLoadFinish(model, success);
                }
            },
            0, newLOD, group, piece.isGroupLeader())));
    }
    return placeholder;
}

// ---- RailwayLayerView

Ptr<MapObjectView> RailwayLayerView::CreateObjectView(IMapObjectData& data)
{
    const Ptr<RailObjectView> view = New<RailObjectView>(data, Ref<MapObjectLayerView>(this));
    view->CreateModel(data, mLayerData ? mLayerData->currentLOD() : 0);
    return view;
}

// ---- RailwayLayer

RailwayLayer::RailwayLayer() : mMeshViewer(std::make_unique<BigMeshViewer>()) {}

RailwayLayer::RailwayLayer(const Ref<Map>& map) : ModelLayer(map), mMeshViewer(std::make_unique<BigMeshViewer>()) {}

// Defined here because the header only declares BigMeshViewer, and the unique_ptr needs the full
// type to delete it.
RailwayLayer::~RailwayLayer() = default;

void RailwayLayer::RegisterType()
{
    Reflect<RailwayLayer, MapLayerBase>("RailwayLayer");
}

// A record of another type is ignored and the layer is not added to the map. A railway record with
// a problem still yields a layer that is added and announced, but without rails or pieces.
void RailwayLayer::Load(const Ptr<config::MapLayerData>& layerData, const std::shared_ptr<MapSetting>& setting,
                        bool /*asyncLoading*/)
{
    const auto* record = dynamic_cast<const config::RailwayLayerData*>(layerData.Get());
    if (!record) {
        return;
    }
    const std::string problem = ProblemOf(*record);
    Ptr<KeepScaleConfig> scaleConfig;
    if (!mMap->isEditorMode()) {
        scaleConfig = KeepScaleConfig::LoadFrom(MapModule::configResDirectory() + "keep_rail_size.asset");
    }
    RailInfo info;
    if (problem.empty()) {
        // Filled by position, so the order must match the fields of RailInfo. The piece length
        // comes before the total length, and swapping these two floats would still compile.
        info = {record->railWidth,       record->count,  record->railPrefabLength,
                record->railTotalLength, record->center, false};
    }
    mRailLayerData =
        New<RailwayLayerData>(CreateHeader(*record, setting), MapLayerLODConfig::Create(mMap, record->config), mMap,
                              record->bindingIDs, CreateLODGroupManager(*record), scaleConfig, info);
    mLayerData = mRailLayerData;
    mLayerView = New<RailwayLayerView>(Ptr<MapLayerData>(mLayerData), true);
    mLayerView->SetActive(record->active);
    mActiveState = record->active;
    mLayerData->TellView(Ref<MapObjectLayerView>(mLayerView.Get()));
    if (!problem.empty()) {
        D::Error("the railway layer {0} stays empty: {1}", record->name, problem);
    } else {
        // Makes OnAddObjectData start each piece inactive. It has to be cleared after the loop, or
        // pieces added later would skip their viewport test.
        mLayerData->isLoading = true;
        for (const Ptr<config::MapObjectData>& object : record->objects) {
            const auto* rail = dynamic_cast<const config::RailObjectData*>(object.Get());
            if (!rail) {
                continue;
            }
            const Ptr<ModelTemplate> modelTemplate = mMap->FindObject(rail->modelTemplateID).As<ModelTemplate>();
            // A piece whose template is not in the map is left out without a message, so templates
            // have to be there before the layer loads.
            if (!modelTemplate) {
                continue;
            }
            int32_t segment = rail->segmentIndex;
            // -1 stands for a segment that was not recorded. It is worked out for rails only; a
            // tunnel keeps -1.
            if (segment == -1 && rail->type == config::RailObjectType::Rail) {
                // The point is moved one unit along the piece's x axis, off the joint between two
                // pieces. With 10 m pieces facing outward, a start at 29.999 would round down to
                // segment 2, while 30.999 gives 3.
                segment = mRailLayerData->CalculateRailSegmentIndex(rail->position + rail->rotation * Vector3(1, 0, 0));
            }
            mLayerData->AddObjectData(Ptr<MapObjectData>(New<RailObjectData>(
                                          rail->id(), mMap, rail->position, rail->rotation, rail->scale, modelTemplate,
                                          rail->type, rail->isGroupLeader, rail->groupID, rail->railIndex, segment)),
                                      false);
        }
        mLayerData->isLoading = false;
    }
    // The map gets the layer only after its pieces are filed, and is told that it has loaded after
    // that.
    mMap->AddMapLayer(Ptr<MapLayerBase>(this));
    mMap->OnMapLayerLoaded(Ptr<MapLayerBase>(this));
}

void RailwayLayer::OnDestroy()
{
    ModelLayer::OnDestroy();
    mRailLayerData = nullptr;
    if (mMeshViewer) {
        mMeshViewer->OnDestroy();
    }
    Reset();
}

void RailwayLayer::Reset()
{
    for (const Ref<Node>& object : mRailColliderObjects) {
        DestroyImmediate(object);
    }
    // Emptied so that a second call, such as the one from OnDestroy after an earlier Reset, does
    // not destroy the same nodes again.
    mRailColliderObjects.clear();
}

} // namespace QEL::Map
