/*
 * Keeps track of gather groups, their points and the workers sent to them. Render entity events
 * build the groups and their root nodes, while server messages fill the worker maps, the gathering
 * times and the remaining storage; requests only send, and the maps change when the answer
 * arrives. Each worker relation is held both ways, so both maps must change together. Rectangles
 * and end times are cached per group, with a dirty set that forces a new calculation. Init must
 * run before any request is sent.
 */
#include "game/city/gather/CityGatherMgr.h"

#include "actors/actor/QELActor.h"
#include "actors/motion/JobMotion.h"
#include "actors/motion/MotionCurves.h"
#include "base/text/Format.h"
#include "config/store/RowOrNone.h"
#include "config/tables/buildings.h"
#include "config/tables/city.h"
#include "config/tables/workers.h"
#include "core/collections/CollectionHelpers.h"
#include "core/events/AppEvents.h"
#include "core/events/EventMgr.h"
#include "core/resource/DisplayKeyExtension.h"
#include "core/resource/ResourceMgr.h"
#include "core/singleton/SingletonConfig.h"
#include "engine/scene/Destroy.h"
#include "engine/scene/Node.h"
#include "game/city/area/AreaDrawingConfig.h"
#include "game/city/area/AreaDrawingMgr.h"
#include "game/city/area/AreaRenderContour.h"
#include "game/city/block/CityBlockMgr.h"
#include "game/city/block/PlaceInfo.h"
#include "game/city/entity/CityEntityEvents.h"
#include "game/city/entity/CityEntityMgr.h"
#include "game/city/gather/CityGatherWidgetMgr.h"
#include "game/city/gather/GatherEvents.h"
#include "game/city/gather/RCityGather.h"
#include "game/city/path/CityBlockPathMgr.h"
#include "game/hud/locator/CityLocatorTrigger.h"
#include "game/kit/utils/LRandom.h"
#include "game/kit/widget/WidgetModelAdapter.h"
#include "game/workers/WorkerActionModel.h"
#include "game/workers/WorkerMgr.h"
#include "game/workers/command/WorkerJobCommandMgr.h"
#include "game/workers/common/WorkerPathFindExtend.h"
#include "net/messages/MessageMgr.h"
#include "net/time/GameTime.h"
#include "protocol/messages/city.h"
#include "script/camera/CameraConfig.h"
#include "script/camera/CameraMgr.h"
#include "script/settings/DisplayKeyID.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Q7::ScriptGame::City {
namespace {

int64_t Now()
{
    return GameTime::I().Time();
}

/// The gather property of a record, or none.
const cspb::CityChildGatherProp* GatherProp(const cspb::CityUnitInfo* record)
{
    return record && record->property && record->property->gather ? record->property->gather.Get() : nullptr;
}

/// The gather point's record, when the render entity is one.
Ptr<cspb::CityUnitInfo> GatherRecord(const Ref<RCityEntity>& entity)
{
    const Ref<RCityGather> gather = entity.As<RCityGather>();
    return gather ? gather->UnitInfo() : nullptr;
}

/// The curves that the birth effect's key names under `kind`; none without a path.
Ptr<AnimationClipCurves> LoadCurves(DisplayKeyType kind)
{
    const std::string path = ToDisplayKeyAssetPath(ScriptCore::DisplayKeyID::GatherBirthEffect, kind);
    return path.empty() ? nullptr : ResourceMgr::LoadResource<AnimationClipCurves>(path);
}

// Removes the value and drops the key with its last value, so that a key in the map means a list
// with at least one entry. RemoveWorkerGatherGroup relies on that.
template <class Map>
void EraseValue(Map& lists, int64_t key, int64_t value)
{
    std::vector<int64_t>* list = lists.Find(key);
    if (!list) {
        return;
    }
    std::erase(*list, value);
    if (list->empty()) {
        lists.erase(key);
    }
}

} // namespace

CityGatherMgr::CityGatherMgr() = default;

CityGatherMgr::~CityGatherMgr() = default;

void CityGatherMgr::Init(const Ptr<cspb::OnlineGathersNtf>& ntf)
{
    // The request objects are made once and reused by every send; a later Init keeps them.
    if (!m_StartGatherMoveReq) {
        m_StartGatherMoveReq = New<cspb::StartGatherMoveReq>();
        m_RecoverGatherReq = New<cspb::RecoverGatherReq>();
        m_CancelWorkerGatherReq = New<cspb::CancelWorkerGatherReq>();
    }
    MessageMgr::RegisterMsg(this, &CityGatherMgr::OnWorkerGatherNtf);
    MessageMgr::RegisterMsg(this, &CityGatherMgr::OnStopCityGatherNtf);
    MessageMgr::RegisterMsg(this, &CityGatherMgr::OnWorkerArriveGatherNtf);
    MessageMgr::RegisterMsg(this, &CityGatherMgr::OnGatherStorageNtf);
    MessageMgr::RegisterMsg(this, &CityGatherMgr::OnCancelWorkerGatherNtf);
    // Applied before the event handlers below are registered, and without worker events of its
    // own.
    if (ntf) {
        ApplySnapshot(*ntf);
    }
    // The locator asks through these two functions. They fetch the manager at each call and
    // capture nothing; DeInit takes them away again.
    CityLocatorTrigger::Sources.GatherGroups = [] {
        CityLocatorSources::Candidates groups;
        const CityGatherMgr& gathers = I();
        for (const int64_t groupId : gathers.GetGatherGroupIds()) {
            groups.emplace_back(groupId, gathers.GetGatherGroupRoot(groupId));
        }
        return groups;
    };
    CityLocatorTrigger::Sources.IsGatherGroupFull = [](int64_t groupId) {
        return I().IsGatherGroupWorkerFull(groupId);
    };
    EventMgr& events = EventMgr::I();
    events.RegisterEvent(this, &CityGatherMgr::OnWorkerChange);
    events.RegisterEvent(this, &CityGatherMgr::OnApplicationResume);
    events.RegisterEvent(this, &CityGatherMgr::OnRCityEntityDelete);
    events.RegisterEvent(this, &CityGatherMgr::OnRCityEntityCreateOrUpdate);
    events.RegisterEvent(this, &CityGatherMgr::OnRCityEntityLoaded);
}

// Unhooks the events and the locator before the maps are emptied, so neither asks a half-cleared
// manager. The loaded curves and the occupation priorities are kept for a later Init.
void CityGatherMgr::DeInit()
{
    EventMgr::I().UnregisterEvent(this);
    CityLocatorTrigger::Sources.GatherGroups = nullptr;
    CityLocatorTrigger::Sources.IsGatherGroupFull = nullptr;
    m_GroupGatherMap.clear();
    m_GroupRectCache.clear();
    m_GroupEndTimeCache.clear();
    m_GatherGroupRoots.clear();
    m_RectDirtyGroups.clear();
    m_EndTimeDirtyGroups.clear();
    m_GatherGroupWorkerList.clear();
    m_WorkerGatherGroup.clear();
    m_GatherPointWorkerList.clear();
    m_WorkerGatherPoint.clear();
    MessageMgr::UnregisterMsg(this);
    m_GatheringInfos.clear();
    m_GatherGroupRssRemain.clear();
    m_FocusedGroup = 0;
    m_GatherGroupCfgs.clear();
}

// Rebuilds the worker maps and the gathering times from the server's list. Workers are added
// without events.
void CityGatherMgr::ApplySnapshot(const cspb::OnlineGathersNtf& ntf)
{
    for (const Ptr<cspb::OnlineGatherInfo>& group : ntf.gathers) {
        int workers = 0;
        for (const Ptr<cspb::OnlineChildGatherInfo>& child : group->children) {
            for (const int64_t worker : child->workerIDs) {
                AddGatherWorker(group->gatherID, child->childID, worker, false);
                ++workers;
            }
        }
        // A group without workers gets no gathering entry, which matches RemoveWorkerGatherGroup,
        // where the entry goes with the last worker.
        if (workers < 1) {
            continue;
        }
        int64_t collect = 0;
        if (group->startGatherTime < 1) {
            // Works back to when the collecting began. With an interact time of 5000 ms and 2000
            // ms remaining, it began 3000 ms ago: now + 2000 - 5000. A group still on its way has
            // a start time of at least 1 and keeps a collect time of 0.
            collect = group->remainTime < 1 ? Now()
                                            : Now() + group->remainTime - GetGatherGroupInteractTimeMs(group->gatherID);
        }
        m_GatheringInfos.insert_or_assign(
            group->gatherID, GatheringInfo{.MoveStartTime = group->startGatherTime, .CollectTime = collect});
    }
}

// ---- Queries

std::vector<int64_t> CityGatherMgr::GetGatherGroupIds() const
{
    return m_GroupGatherMap.Keys();
}

const OrderedSet<int64_t>* CityGatherMgr::GetGatherIdsByGroup(int64_t groupId) const
{
    // Points into the map, so it must not be kept past a change of the groups. None means that the
    // group has no registered point.
    return m_GroupGatherMap.Find(groupId);
}

Ref<engine::Node> CityGatherMgr::GetGatherGroupRoot(int64_t groupId) const
{
    const Ref<engine::Node>* root = m_GatherGroupRoots.Find(groupId);
    return root ? *root : nullptr;
}

Ptr<LCityEntity> CityGatherMgr::MemberEntity(int64_t unitId) const
{
    return CityEntityMgr::I().OneLCityEntity(unitId);
}

int32_t CityGatherMgr::GetGatherGroupCfgId(int64_t groupId) const
{
    const OrderedSet<int64_t>* members = GetGatherIdsByGroup(groupId);
    if (!members) {
        return 0;
    }
    // The first member with a logic entity decides. If its record carries no gather property the
    // answer is 0, and the later members are not asked.
    for (const int64_t member : *members) {
        if (const Ptr<LCityEntity> entity = MemberEntity(member)) {
            const cspb::CityChildGatherProp* prop = GatherProp(entity->UnitInfo.Get());
            return prop ? prop->gatherCfgID : 0;
        }
    }
    return 0;
}

int64_t CityGatherMgr::GetGatherGroupInteractTimeMs(int64_t groupId) const
{
    const Ptr<XCfg::CityGather> row = GatherGroupCfg(GetGatherGroupCfgId(groupId));
    // Covers an unknown group as well: its configuration id is 0, and without a row for it the
    // default applies.
    return row ? row->InteractTime : DefaultInteractTimeMs;
}

Ptr<XCfg::CityGather> CityGatherMgr::GatherGroupCfg(int32_t cfgId) const
{
    if (const Ptr<XCfg::CityGather>* held = m_GatherGroupCfgs.Find(cfgId)) {
        return *held;
    }
    Ptr<XCfg::CityGather> row = Cfg::RowOrNone<XCfg::CityGather>(cfgId);
    // A missing row is remembered too, so the table is asked once per id until DeInit clears the
    // map.
    m_GatherGroupCfgs[cfgId] = row;
    return row;
}

bool CityGatherMgr::IsGatherGroupWorkerFull(int64_t groupId) const
{
    const Ptr<XCfg::CityGather> row = GatherGroupCfg(GetGatherGroupCfgId(groupId));
    // A group whose row cannot be found counts as full. Otherwise a missing worker list counts as
    // 0: with a Workernumber of 3, two workers give false and three give true.
    if (!row) {
        return true;
    }
    const std::vector<int64_t>* workers = GetJobWorkersByGatherGroupId(groupId);
    return static_cast<int32_t>(workers ? workers->size() : 0) == row->Workernumber;
}

const std::vector<int64_t>* CityGatherMgr::GetJobWorkersByGatherGroupId(int64_t groupId) const
{
    // None, not an empty list, when nobody works there. The pointer leads into the map, so adding
    // or removing workers can leave it dangling.
    return m_GatherGroupWorkerList.Find(groupId);
}

// Reads the point's own record and not the group map, so it answers even before the point's render
// entity has been registered. 0 when there is no entity or no gather property.
int64_t CityGatherMgr::GetGatherGroupIdByChildId(int64_t childId) const
{
    const Ptr<LCityEntity> entity = MemberEntity(childId);
    const cspb::CityChildGatherProp* prop = entity ? GatherProp(entity->UnitInfo.Get()) : nullptr;
    return prop ? prop->gatherID : 0;
}

bool CityGatherMgr::GetGatherChildIdByWorkerId(int64_t workerId, int64_t& id) const
{
    const int64_t* found = m_WorkerGatherPoint.Find(workerId);
    // The id is written on a miss as well, so the caller never keeps an older value.
    id = found ? *found : 0;
    return found != nullptr;
}

bool CityGatherMgr::GetGatherGroupIdByWorkerId(int64_t workerId, int64_t& id) const
{
    const int64_t* found = m_WorkerGatherGroup.Find(workerId);
    id = found ? *found : 0;
    return found != nullptr;
}

bool CityGatherMgr::GetGatheringInfo(int64_t groupId, GatheringInfo& info) const
{
    const GatheringInfo* found = m_GatheringInfos.Find(groupId);
    info = found ? *found : GatheringInfo{};
    return found != nullptr;
}

// Finds the smallest rectangle around the footprints of all members. Returns false with an empty
// rectangle for an unknown group.
bool CityGatherMgr::GetGroupGatherRect(int64_t groupId, Rect& rect)
{
    rect = Rect();
    const OrderedSet<int64_t>* members = GetGatherIdsByGroup(groupId);
    if (!members) {
        return false;
    }
    // The cached rectangle holds until a member is added, updated or lost, which puts the group in
    // the dirty set.
    if (!m_RectDirtyGroups.contains(groupId)) {
        if (const Rect* cached = m_GroupRectCache.Find(groupId)) {
            rect = *cached;
            return true;
        }
    }
    m_RectDirtyGroups.erase(groupId);
    float xMin = std::numeric_limits<float>::max();
    float yMin = std::numeric_limits<float>::max();
    float xMax = std::numeric_limits<float>::lowest();
    float yMax = std::numeric_limits<float>::lowest();
    // Members spanning x 3 to 5, y 2 to 4 and x 6 to 8, y 1 to 3 give x 3, y 1, width 5 and height
    // 3. Members without a logic entity do not count.
    for (const int64_t member : *members) {
        const Ptr<LCityEntity> entity = MemberEntity(member);
        if (!entity) {
            continue;
        }
        const RectInt area = entity->PlaceInfo.AreaRect();
        xMin = std::min(xMin, static_cast<float>(area.XMin()));
        yMin = std::min(yMin, static_cast<float>(area.YMin()));
        xMax = std::max(xMax, static_cast<float>(area.XMax()));
        yMax = std::max(yMax, static_cast<float>(area.YMax()));
    }
    rect = Rect(xMin, yMin, xMax - xMin, yMax - yMin);
    m_GroupRectCache.insert_or_assign(groupId, rect);
    return true;
}

int64_t CityGatherMgr::GetGatherGroupRemainValue(int64_t groupId, int32_t& assetId) const
{
    assetId = 0;
    const OrderedSet<int64_t>* members = GetGatherIdsByGroup(groupId);
    if (!members) {
        return 0;
    }
    const auto rssOf = [](const LCityEntity& entity) {
        const Ptr<XCfg::CityGatherUnit> row = Cfg::RowOrNone<XCfg::CityGatherUnit>(entity.CfgID());
        return row ? static_cast<int32_t>(row->RssID) : 0;
    };
    // A total reported by the server wins over the members' records. The members are then visited
    // only to learn the resource, and the first one with an entity tells it.
    if (const int64_t* reported = m_GatherGroupRssRemain.Find(groupId)) {
        for (const int64_t member : *members) {
            if (const Ptr<LCityEntity> entity = MemberEntity(member)) {
                assetId = rssOf(*entity);
                break;
            }
        }
        return *reported;
    }
    // Without a report the members' storage is added up: 40, 30 and a member without a gather
    // property give 70. Here the last member with an entity sets the resource.
    int64_t sum = 0;
    for (const int64_t member : *members) {
        if (const Ptr<LCityEntity> entity = MemberEntity(member)) {
            const cspb::CityChildGatherProp* prop = GatherProp(entity->UnitInfo.Get());
            sum += prop ? prop->storage : 0;
            assetId = rssOf(*entity);
        }
    }
    return sum;
}

// Estimates when the group will be used up, as a game time in milliseconds. It gives 0 when there
// are no workers or members, or when the city hall or a path to it is not found.
Task<int64_t> CityGatherMgr::EstimateGatherGroupEndTimeAsync(int64_t groupId, bool canUseCache)
{
    if (canUseCache && !m_EndTimeDirtyGroups.contains(groupId)) {
        if (const int64_t* cached = m_GroupEndTimeCache.Find(groupId)) {
            co_return *cached;
        }
    }
    // Cleared before the wait below: if the workers change while the path is being searched,
    // OnWorkerChange marks the group again and the next call calculates anew.
    m_EndTimeDirtyGroups.erase(groupId);
    const std::vector<int64_t>* workers = GetJobWorkersByGatherGroupId(groupId);
    const OrderedSet<int64_t>* members = GetGatherIdsByGroup(groupId);
    if (!workers || workers->empty() || !members || members->empty()) {
        co_return 0;
    }
    const Ptr<LCityEntity> first = MemberEntity(members->front());
    if (!first) {
        co_return 0;
    }
    const Ptr<LCityEntity> hall = CityEntityMgr::I().OneLCityBuilding(XCfg::BuildingIDType::CityHall);
    if (!hall) {
        co_return 0;
    }
    const Vector3 hallCentre = hall->PlaceInfo.CenterPosition();
    const CityBlockPathMgr& paths = CityBlockPathMgr::I();
    const Vector2Int startCell = paths.GetMovablePosArountCenter(
        Vector2Int(static_cast<int>(hallCentre.x), static_cast<int>(hallCentre.z)), first->PlaceInfo);
    const Vector3 start(static_cast<float>(startCell.x), 0, static_cast<float>(startCell.y));
    const std::optional<Worker::WorkerPath> path =
        co_await Worker::WorkerPathFindExtend::I().FindPathToEntity(start, hall->ID());
    if (!path) {
        co_return 0;
    }
    float walk = 0;
    Vector3 previous = start;
    for (const Vector3& point : *path) {
        // Adds half of each stretch, so a path of length 40 yields a walk of 20.
        walk += Vector3::Distance(point, previous) * 0.5f;
        previous = point;
    }
    int32_t rssId = 0;
    const auto remain = static_cast<float>(GetGatherGroupRemainValue(groupId, rssId));
    // Looked up again, because workers and members may have changed during the wait; the pointers
    // taken before it may no longer be valid.
    const std::vector<int64_t>* nowWorkers = GetJobWorkersByGatherGroupId(groupId);
    const OrderedSet<int64_t>* nowMembers = GetGatherIdsByGroup(groupId);
    if (!nowMembers || !nowWorkers || nowWorkers->empty()) {
        co_return 0;
    }
    const auto workerCount = static_cast<float>(nowWorkers->size());
    const auto memberCount = static_cast<float>(nowMembers->size());
    // With a walk of 20, 600 remaining, 3 workers and 4 members: (40 + 10) * (600 / 300) + 8 = 108
    // seconds, so the end lies 108000 ms from now. The worker count is not zero here, as the check
    // above returned for an empty list.
    const float seconds = ((2 * walk + 10) * (remain / (100 * workerCount))) + (2 * memberCount);
    const int64_t end = Now() + static_cast<int64_t>(seconds * 1000);
    m_GroupEndTimeCache.insert_or_assign(groupId, end);
    co_return end;
}

// Appends the best free workers to the result, at most count of them, and leaves what the list
// already holds. A count below 1 or no free worker adds nothing.
void CityGatherMgr::GetGatherIdleWorkers(Vector2 gatherPos, int32_t count, std::vector<int64_t>& result) const
{
    std::vector<int64_t> candidates = Worker::WorkerMgr::I().GetAllFreeWorkerId();
    const int n = std::min(count, static_cast<int32_t>(candidates.size()));
    if (n < 1) {
        return;
    }
    // A bubble sort cut short: each pass carries the best of the rest to position i, so with 8
    // candidates and a count of 3, three passes are enough. A pass without a swap proves that the
    // rest is in order. Equal workers are not swapped and keep their order.
    for (int i = 0; i < n; ++i) {
        bool swapped = false;
        for (int j = static_cast<int>(candidates.size()) - 1; j > i; --j) {
            if (GatherIdleWorkerCompare(candidates[j], candidates[j - 1], gatherPos) < 0) {
                std::swap(candidates[j], candidates[j - 1]);
                swapped = true;
            }
        }
        if (!swapped) {
            break;
        }
    }
    result.insert(result.end(), candidates.begin(), candidates.begin() + n);
}

// A negative result puts a first. Lower quality comes first, then the lower occupation priority,
// then the shorter distance; each step counts only when the one before is a tie.
int CityGatherMgr::GatherIdleWorkerCompare(int64_t a, int64_t b, Vector2 pos) const
{
    const Worker::WorkerMgr& workers = Worker::WorkerMgr::I();
    const int32_t qualityA = workers.GetWorkerQuality(a);
    const int32_t qualityB = workers.GetWorkerQuality(b);
    if (qualityA != qualityB) {
        return qualityA < qualityB ? -1 : 1;
    }
    // The cast is needed because the priority table is filled on first use, which a const method
    // could not do.
    const std::map<int32_t, int32_t>& priorities = const_cast<CityGatherMgr*>(this)->WorkerGatherOccupationPriority();
    const auto priorityOf = [&](int64_t worker) {
        const auto found = priorities.find(workers.GetWorkerOccupation(worker));
        // An occupation without a row has priority 0 and so comes before those with a positive
        // one.
        return found == priorities.end() ? 0 : found->second;
    };
    const int32_t priorityA = priorityOf(a);
    const int32_t priorityB = priorityOf(b);
    if (priorityA != priorityB) {
        return priorityA < priorityB ? -1 : 1;
    }
    const auto distanceOf = [&](int64_t worker) {
        const Worker::WorkerActionModel* model = workers.GetWorkerActionModel(worker);
        const Vector3 at = model ? model->Pos : Vector3::Zero;
        // The position's y is compared with the world's z. From (10, 20) to a worker at x 13, z 16
        // the squared distance is 9 + 16 = 25; the root is not needed for an ordering.
        const Vector2 d(pos.x - at.x, pos.y - at.z);
        return (d.x * d.x) + (d.y * d.y);
    };
    const float distanceA = distanceOf(a);
    const float distanceB = distanceOf(b);
    if (distanceA != distanceB) {
        return distanceA < distanceB ? -1 : 1;
    }
    return 0;
}

int64_t CityGatherMgr::FindSubGatherId(int64_t workerId, int64_t gatherGroupId) const
{
    const Worker::WorkerActionModel* model = Worker::WorkerMgr::I().GetWorkerActionModel(workerId);
    return FindSubGatherId(model ? model->Pos : Vector3::Zero, gatherGroupId);
}

// Picks the point of the group that a worker should go to: the one with the fewest workers, and
// among those the nearest, counted in grid steps along both axes. 0 for a group without members.
int64_t CityGatherMgr::FindSubGatherId(Vector3 pos, int64_t gatherGroupId) const
{
    const OrderedSet<int64_t>* members = GetGatherIdsByGroup(gatherGroupId);
    if (!members || members->empty()) {
        return 0;
    }
    const Vector2Int from = CityBlockMgr::I().Position2BlockPos(pos);
    struct Candidate
    {
        int64_t Id;
        size_t Workers;
        int Distance;
    };
    std::vector<Candidate> candidates;
    for (const int64_t member : *members) {
        const std::vector<int64_t>* workers = m_GatherPointWorkerList.Find(member);
        const Ptr<LCityEntity> entity = MemberEntity(member);
        // A member without a logic entity stays a candidate at distance 0.
        int distance = 0;
        if (entity) {
            const Vector2Int cell = CityBlockMgr::I().Position2BlockPos(entity->PlaceInfo.CenterPosition());
            distance = std::abs(cell.x - from.x) + std::abs(cell.y - from.y);
        }
        candidates.push_back({member, workers ? workers->size() : 0, distance});
    }
    // A point with no worker 9 cells away beats one with a single worker 2 cells away. The stable
    // sort keeps the member order for full ties, so the choice is repeatable.
    std::ranges::stable_sort(candidates, [](const Candidate& a, const Candidate& b) {
        return a.Workers != b.Workers ? a.Workers < b.Workers : a.Distance < b.Distance;
    });
    return candidates.front().Id;
}

// ---- Requests

template <class Request>
void CityGatherMgr::SendDispatch(const Ptr<Request>& request, int64_t groupId, std::span<const int64_t> workerIds)
{
    // Chooses a point for each worker before the request is filled. Nothing is recorded in the
    // worker maps here; that happens in OnWorkerGatherNtf.
    std::vector<std::pair<int64_t, int64_t>> pairs;
    pairs.reserve(workerIds.size());
    for (const int64_t worker : workerIds) {
        pairs.emplace_back(worker, FindSubGatherId(worker, groupId));
    }
    request->gatherID = groupId;
    // The request object is reused, so the workers of the previous send have to go first.
    request->dispatch.clear();
    for (const auto& [worker, point] : pairs) {
        const Ptr<cspb::StartGatherInfo> info = New<cspb::StartGatherInfo>();
        info->childID = point;
        info->workerID = worker;
        info->timeout = DispatchTimeoutMs;
        request->dispatch.push_back(info);
    }
    MessageMgr::Send(request);
}

void CityGatherMgr::RequestStartGatherMove(int64_t groupId, std::span<const int64_t> workerIds)
{
    SendDispatch(m_StartGatherMoveReq, groupId, workerIds);
}

void CityGatherMgr::RequestRecoverGatherReq(int64_t groupId, std::span<const int64_t> workerIds)
{
    SendDispatch(m_RecoverGatherReq, groupId, workerIds);
}

void CityGatherMgr::RequestCancelGather(int64_t workerId)
{
    // The worker stays in the maps until OnCancelWorkerGatherNtf removes it.
    m_CancelWorkerGatherReq->workerID = workerId;
    MessageMgr::Send(m_CancelWorkerGatherReq);
}

// ---- Camera and outline

void CityGatherMgr::FocusGatherGroup(int64_t groupId)
{
    // Remembered so that DeleteGatherPoints redraws the outline only for a loss in this group.
    m_FocusedGroup = groupId;
    Rect rect;
    if (GetGroupGatherRect(groupId, rect)) {
        CameraParamMoveFocusOn param;
        if (const Ptr<CameraConfig> config = SingletonConfig<CameraConfig>::I()) {
            param = config->Gather.GatherFocusOn;
        }
        // The rectangle lies on the ground plane, so its y becomes the world's z.
        param.FocusTargetPos = Vector3(rect.Center().x, 0, rect.Center().y);
        CameraMgr& camera = CameraMgr::I();
        camera.SwitchStart(CameraModeType::FocusOn, param);
        camera.OnFinishedSwitch(CameraModeType::Frozen);
    }
    std::vector<PlaceInfo> places;
    std::vector<MotionTarget> targets;
    if (const OrderedSet<int64_t>* members = GetGatherIdsByGroup(groupId)) {
        for (const int64_t member : *members) {
            const Ptr<LCityEntity> entity = MemberEntity(member);
            const Ptr<RCityGather> render = CityEntityMgr::I().OneRCityEntity<RCityGather>(member);
            // A member without a render entity or animation root is left out of the outline as
            // well as of the animation.
            if (!entity || !render || !render->AnimationRoot) {
                continue;
            }
            places.push_back(entity->PlaceInfo);
            // One delay serves both the effect and the curve, so they start together on a point,
            // while the points of a group start at different moments.
            const int delay = LRandom::GetRandom(0, 500);
            render->PlayClickEffect(delay);
            targets.push_back(JobMotionUtil::MotionTarget(render->AnimationRoot, delay, {}));
        }
    }
    const Ref<AreaRenderContour> contour = AreaDrawingMgr::I().GetOrCreate<AreaRenderContour>(FocusContourName);
    RefreshContour(contour, groupId, &places);
    if (contour) {
        contour->SetActive(true);
    }
    if (!targets.empty() && ClickAnimCurves()) {
        JobMotion::I().PlayCurve(targets, ClickAnimCurves());
    }
}

void CityGatherMgr::UnfocusGatherGroup(int64_t /*groupId*/)
{
    m_FocusedGroup = 0;
    // A log-out switches the city and its camera off before the gather window closes: then no camera is left to move.
    if (CameraMgr& camera = CameraMgr::I(); camera.IsCameraValid()) {
        camera.SwitchStartFocusOnByHeight(-1, -1);
        camera.OnFinishedSwitch(CameraModeType::CityMap);
    }
    // Only looks for the contour and does not make one, so closing without an earlier focus has
    // nothing to hide.
    if (const Ref<AreaRenderContour> contour = AreaDrawingMgr::I().Get<AreaRenderContour>(FocusContourName)) {
        contour->SetActive(false);
    }
}

std::vector<PlaceInfo> CityGatherMgr::MemberPlaces(int64_t groupId) const
{
    std::vector<PlaceInfo> places;
    if (const OrderedSet<int64_t>* members = GetGatherIdsByGroup(groupId)) {
        for (const int64_t member : *members) {
            if (const Ptr<LCityEntity> entity = MemberEntity(member)) {
                places.push_back(entity->PlaceInfo);
            }
        }
    }
    return places;
}

// Sets the material and the outline. With given footprints the caller has to activate the contour;
// without them the footprints of all members are used and it is activated here.
void CityGatherMgr::RefreshContour(const Ref<AreaRenderContour>& contour, int64_t groupId,
                                   const std::vector<PlaceInfo>* infos)
{
    if (!contour) {
        return;
    }
    const Ptr<AreaDrawingConfig> config = SingletonConfig<AreaDrawingConfig>::I();
    contour->SetMaterial(config ? config->ContourConfig.GatherContourMat : nullptr);
    if (infos) {
        contour->SetInfoByPlaceInfos(*infos);
        return;
    }
    contour->SetInfoByPlaceInfos(MemberPlaces(groupId));
    contour->SetActive(true);
}

// ---- Worker bookkeeping

void CityGatherMgr::AddGatherWorker(int64_t groupId, int64_t childId, int64_t workerId, bool notify)
{
    // The worker first leaves its former point and group, so that it never stands in two lists. If
    // it was its group's only worker, that group's gathering entry goes too, even when it is sent
    // to the same group again.
    RemoveGatherPointWorker(workerId);
    int64_t formerGroup = 0;
    RemoveWorkerGatherGroup(workerId, formerGroup);
    AddWorkerGatherGroup(workerId, groupId);
    AddGatherPointWorkerList(childId, workerId);
    if (notify) {
        EventMgr::I().FireEvent(this, Event::TEventGatherGroupWorkerChange{.GroupId = groupId});
    }
}

void CityGatherMgr::RemoveGatherWorker(int64_t workerId, bool notify)
{
    RemoveGatherPointWorker(workerId);
    int64_t group = 0;
    // The event names the group that the worker left, and none is raised for a worker that had no
    // group.
    if (RemoveWorkerGatherGroup(workerId, group) && notify) {
        EventMgr::I().FireEvent(this, Event::TEventGatherGroupWorkerChange{.GroupId = group});
    }
}

void CityGatherMgr::AddWorkerGatherGroup(int64_t workerId, int64_t groupId)
{
    // Both directions are written together: the worker's group and the group's list of workers.
    QEL::Common::AddOrUpdate(m_WorkerGatherGroup, workerId, groupId);
    QEL::Common::AddOrNewToListValue(m_GatherGroupWorkerList, groupId, workerId);
}

void CityGatherMgr::AddGatherPointWorkerList(int64_t pointId, int64_t workerId)
{
    QEL::Common::AddOrUpdate(m_WorkerGatherPoint, workerId, pointId);
    QEL::Common::AddOrNewToListValue(m_GatherPointWorkerList, pointId, workerId);
}

void CityGatherMgr::RemoveGatherPointWorker(int64_t workerId)
{
    const int64_t* point = m_WorkerGatherPoint.Find(workerId);
    if (!point) {
        return;
    }
    // Copied before the erase, because the pointer leads into the entry that is about to go.
    const int64_t pointId = *point;
    m_WorkerGatherPoint.erase(workerId);
    EraseValue(m_GatherPointWorkerList, pointId, workerId);
}

bool CityGatherMgr::RemoveWorkerGatherGroup(int64_t workerId, int64_t& groupId)
{
    const int64_t* group = m_WorkerGatherGroup.Find(workerId);
    if (!group) {
        groupId = 0;
        return false;
    }
    groupId = *group;
    m_WorkerGatherGroup.erase(workerId);
    EraseValue(m_GatherGroupWorkerList, groupId, workerId);
    // EraseValue drops an empty list, so a missing key means that the last worker has left, and
    // the gathering times end with it.
    if (!m_GatherGroupWorkerList.contains(groupId)) {
        m_GatheringInfos.erase(groupId);
    }
    return true;
}

// Frees all workers of a point that disappears. They stay in their group:
// GetGatherGroupIdByWorkerId still finds them, while GetGatherChildIdByWorkerId does not.
void CityGatherMgr::RemoveGatherPointWorkerList(int64_t pointId)
{
    const std::vector<int64_t>* list = m_GatherPointWorkerList.Find(pointId);
    if (!list) {
        return;
    }
    for (const int64_t worker : *list) {
        m_WorkerGatherPoint.erase(worker);
    }
    m_GatherPointWorkerList.erase(pointId);
}

void CityGatherMgr::RemoveGatherGroupWorkerList(int64_t groupId)
{
    const std::vector<int64_t>* list = m_GatherGroupWorkerList.Find(groupId);
    if (!list) {
        return;
    }
    // The workers' own entries go first, while the list that names them still exists.
    for (const int64_t worker : *list) {
        m_WorkerGatherGroup.erase(worker);
    }
    m_GatherGroupWorkerList.erase(groupId);
}

// ---- Lazily read data

const Ptr<AnimationClipCurves>& CityGatherMgr::ClickAnimCurves()
{
    // Tests the pointer, so a load that gave nothing is tried again at the next call.
    if (!m_ClickAnimCurves) {
        m_ClickAnimCurves = LoadCurves(DisplayKeyType::Other);
    }
    return m_ClickAnimCurves;
}

const Ptr<AnimationClipCurves>& CityGatherMgr::SpawnAnimCurves()
{
    if (!m_SpawnAnimCurves) {
        m_SpawnAnimCurves = LoadCurves(DisplayKeyType::Profile);
    }
    return m_SpawnAnimCurves;
}

const std::map<int32_t, int32_t>& CityGatherMgr::WorkerGatherOccupationPriority()
{
    if (!m_WorkerGatherOccupationPriority) {
        // Made before the table is read, so that an empty table also counts as read. Should an
        // occupation have two rows, the later one holds.
        m_WorkerGatherOccupationPriority.emplace();
        XCfg::OccupationPriority::I().Foreach([this](const Ptr<XCfg::OccupationPriority>& row) {
            (*m_WorkerGatherOccupationPriority)[row->Occupation] = row->Priority;
        });
    }
    return *m_WorkerGatherOccupationPriority;
}

// ---- Groups from the render entities

void CityGatherMgr::OnRCityEntityCreateOrUpdate(const Event::TEventRCityEntityCreateOrUpdate& event)
{
    const Ptr<cspb::CityUnitInfo> record = GatherRecord(event.Entity);
    if (const cspb::CityChildGatherProp* prop = GatherProp(record.Get())) {
        // Creates the group with its first point. The members form a set, so the updates that
        // arrive here for a known point do not add it twice.
        m_GroupGatherMap[prop->gatherID].insert(record->unitID);
        // A new member widens the group: a rectangle read before it came is stale.
        m_RectDirtyGroups.insert(prop->gatherID);
    }
}

void CityGatherMgr::OnRCityEntityLoaded(const Event::TEventRCityEntityLoaded& event)
{
    const Ref<RCityGather> gather = event.Entity.As<RCityGather>();
    const Ptr<cspb::CityUnitInfo> record = gather ? gather->UnitInfo() : nullptr;
    const cspb::CityChildGatherProp* prop = GatherProp(record.Get());
    if (!prop) {
        return;
    }
    // A root destroyed with the last scene counts as none: the group is rooted again in the new one.
    Ref<engine::Node> root = GetGatherGroupRoot(prop->gatherID);
    if (!root) {
        root = engine::Node::Create(Format("GatherGroup_{0}", prop->gatherID));
        root->SetParent(CityEntityMgr::I().Root(), false);
        root->SetPosition(gather->L ? gather->L->PlaceInfo.CenterPosition() : Vector3::Zero);
        // Stored before the event, so that handlers can already get the root by the group's id.
        // The first member whose model arrives decides where the root stands; members loaded later
        // find it and only attach themselves.
        m_GatherGroupRoots.insert_or_assign(prop->gatherID, root);
        EventMgr::I().FireEvent(
            this, Event::TEventCityGatherGroupCreate{.GroupId = prop->gatherID, .GroupCfgId = prop->gatherCfgID});
    }
    if (gather->Actor && gather->Actor->ActorNode()) {
        gather->Actor->ActorNode()->SetParent(root, true);
    }
}

void CityGatherMgr::OnRCityEntityDelete(const Event::TEventRCityEntityDelete& event)
{
    const Ptr<cspb::CityUnitInfo> record = GatherRecord(event.Entity);
    if (!record) {
        return;
    }
    // The maps are updated before the event, so its handlers see the groups without the deleted
    // point.
    DeleteGatherPoints(std::span(&record, 1));
    // The event carries a pointer to this local list; a handler that needs the ids later has to
    // copy them.
    const std::vector<int64_t> ids{record->unitID};
    EventMgr::I().FireEvent(this, Logic::TEventGatherInGroupDelete{.GatherIds = &ids});
}

void CityGatherMgr::DeleteGatherPoints(std::span<const Ptr<cspb::CityUnitInfo>> records)
{
    for (const Ptr<cspb::CityUnitInfo>& record : records) {
        const cspb::CityChildGatherProp* prop = GatherProp(record.Get());
        if (!prop) {
            continue;
        }
        OrderedSet<int64_t>* members = m_GroupGatherMap.Find(prop->gatherID);
        // A point that was never registered or is already gone is passed over, so deleting it
        // twice does no harm.
        if (!members || !members->contains(record->unitID)) {
            continue;
        }
        members->erase(record->unitID);
        RemoveGatherPointWorkerList(record->unitID);
        // With members left, the group lives on and only its rectangle is out of date. Of three
        // points, the first two deletions end here and the third removes the group below.
        if (!members->empty()) {
            m_RectDirtyGroups.insert(prop->gatherID);
            // The outline shows the focused group only; another group's loss leaves it alone.
            const Ref<AreaRenderContour> contour = AreaDrawingMgr::I().Get<AreaRenderContour>(FocusContourName);
            if (contour && contour->IsActive && prop->gatherID == m_FocusedGroup) {
                RefreshContour(contour, prop->gatherID);
            }
            continue;
        }
        // Frees the workers of the group before the group itself goes. DeleteGatherGroup erases
        // the set that members points to, so it must not be used afterwards.
        RemoveGatherGroupWorkerList(prop->gatherID);
        DeleteGatherGroup(prop->gatherID, prop->gatherCfgID);
    }
}

void CityGatherMgr::DeleteGatherGroup(int64_t groupId, int32_t groupCfgId)
{
    m_GroupGatherMap.erase(groupId);
    m_GroupRectCache.erase(groupId);
    m_GroupEndTimeCache.erase(groupId);
    m_RectDirtyGroups.erase(groupId);
    m_EndTimeDirtyGroups.erase(groupId);
    CityGatherWidgetMgr::I().OnGroupDelete(groupId);
    const Ref<engine::Node>* root = m_GatherGroupRoots.Find(groupId);
    // A root exists only once a member's model has loaded. Without one no creation event was
    // raised, and so no deletion event follows either.
    if (!root) {
        return;
    }
    // A copy, because erasing the map entry would end the reference it is read from. The event
    // goes out while the root is still registered and alive, so handlers can use it one last time.
    const Ref<engine::Node> node = *root;
    EventMgr::I().FireEvent(this, Event::TEventCityGatherGroupDelete{.GroupId = groupId, .GroupCfgId = groupCfgId});
    m_GatherGroupRoots.erase(groupId);
    engine::Destroy(node);
}

// ---- Notifications and events

void CityGatherMgr::OnWorkerGatherNtf(const cspb::WorkerGatherNtf& ntf)
{
    for (const Ptr<cspb::WorkerGatherInfo>& dispatch : ntf.dispatches) {
        // Recorded before the command runs, so that lookups by worker already give the new group
        // and point.
        AddGatherWorker(dispatch->gatherID, dispatch->childID, dispatch->workerID, true);
        Worker::WorkerJobCommandMgr::I().CommandExecute(
            Worker::CommandType::Gather, dispatch->workerID, dispatch->childID,
            ntf.isServerDispatch ? Worker::CommandSource::Server : Worker::CommandSource::Player);
    }
}

void CityGatherMgr::OnStopCityGatherNtf(const cspb::StopCityGatherNtf& ntf)
{
    // A start time of 0 goes out with the event; the workers and the gathering entry are left as
    // they are.
    EventMgr::I().FireEvent(this, TEventGatherGroupStateUpdate{.GroupId = ntf.gatherID, .StartTime = 0});
}

void CityGatherMgr::OnWorkerArriveGatherNtf(const cspb::WorkerArriveGatherNtf& ntf)
{
    // Keeps the entry that the first arrival or the snapshot made: a second worker arriving
    // neither resets the collect time nor raises the event again.
    if (m_GatheringInfos.contains(ntf.gatherID)) {
        return;
    }
    const int64_t now = Now();
    m_GatheringInfos.insert_or_assign(ntf.gatherID, GatheringInfo{.MoveStartTime = 0, .CollectTime = now});
    EventMgr::I().FireEvent(this, TEventGatherGroupStateUpdate{.GroupId = ntf.gatherID, .StartTime = now});
}

void CityGatherMgr::OnGatherStorageNtf(const cspb::GatherStorageNtf& ntf)
{
    // Stored before both events, so that a handler calling GetGatherGroupRemainValue gets the new
    // amount. From now on it replaces the sum over the members.
    m_GatherGroupRssRemain.insert_or_assign(ntf.gatherID, ntf.storage);
    EventMgr::I().FireEvent(this, Event::TEventGatherGroupStorageUpdate{.GroupId = ntf.gatherID});
    EventMgr::I().FireEvent(this, TEventGatherGroupStateUpdate{.GroupId = ntf.gatherID, .StartTime = Now()});
}

void CityGatherMgr::OnCancelWorkerGatherNtf(const cspb::CancelWorkerGatherNtf& ntf)
{
    RemoveGatherWorker(ntf.workerID, true);
}

void CityGatherMgr::OnWorkerChange(const Event::TEventGatherGroupWorkerChange& event)
{
    // Hears the events that this manager raises itself when workers come or go. Only the mark is
    // set; the estimate is made when somebody next asks for it.
    m_EndTimeDirtyGroups.insert(event.GroupId);
}

void CityGatherMgr::OnApplicationResume(const QEL::TEventApplicationResume& /*event*/)
{
    // Drops all estimates at once, so the next question for any group searches the path and
    // calculates from the current time.
    m_GroupEndTimeCache.clear();
}

} // namespace Q7::ScriptGame::City
