#pragma once

#include "base/containers/OrderedMap.h"
#include "base/containers/OrderedSet.h"
#include "base/math/Rect.h"
#include "base/math/Vector2.h"
#include "base/math/Vector3.h"
#include "core/singleton/Singleton.h"
#include "engine/tasks/Task.h"
#include "game/Fwd.h"

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <vector>

namespace XCfg {
struct CityGather;
} // namespace XCfg

namespace cspb {
class CancelWorkerGatherNtf;
class CityUnitInfo;
class CancelWorkerGatherReq;
class GatherStorageNtf;
class OnlineGathersNtf;
class RecoverGatherReq;
class StartGatherMoveReq;
class StopCityGatherNtf;
class WorkerArriveGatherNtf;
class WorkerGatherNtf;
} // namespace cspb

namespace engine {
class Node;
} // namespace engine

namespace Q7::ScriptCore {
class AnimationClipCurves;
} // namespace Q7::ScriptCore

namespace QEL {
struct TEventApplicationResume;
} // namespace QEL

namespace Q7::ScriptGame::City {

class AreaRenderContour;
class LCityEntity;
class PlaceInfo;
namespace Event {
struct TEventGatherGroupWorkerChange;
struct TEventRCityEntityCreateOrUpdate;
struct TEventRCityEntityDelete;
struct TEventRCityEntityLoaded;
} // namespace Event

/// When a group's workers set out (0 once they gather) and when its current collect cycle began (0 while they walk),
/// in ms of game time.
struct GatheringInfo
{
    int64_t MoveStartTime = 0;
    int64_t CollectTime = 0;
};

/// The client's model of gathering: groups of gather points that the player works as one, derived from the points'
/// render entities as they come and go; which worker gathers where, as the server says; the three requests; the
/// queries of the window, the bubbles and the workers; and the camera focus and outline of a group. The server owns the
/// truth: the local assignment changes only by its notifications. Main thread only.
///
///     CityGatherMgr::I().RequestStartGatherMove(groupId, workers);   // WorkerGatherNtf follows
///     const int64_t left = CityGatherMgr::I().GetGatherGroupRemainValue(groupId, rssId);
class CityGatherMgr final : public QEL::Singleton<CityGatherMgr>
{
public:
    static constexpr float GatherSpeed = 0.01f;
    static constexpr int64_t MaxGatherTime = 10000;
    static constexpr int64_t DefaultInteractTimeMs = 2000;
    static constexpr int32_t DispatchTimeoutMs = 30000;
    static constexpr const char* FocusContourName = "GatherFocusContour";

    CityGatherMgr();
    ~CityGatherMgr() override;

    /// Applies the online snapshot (none leaves everything empty) and follows the server and the city's entities.
    void Init(const Ptr<cspb::OnlineGathersNtf>& ntf);
    /// Forgets the groups and the workers; the request objects, the curves and the priorities stay.
    void DeInit();

    // ---- Queries; a group it does not know answers none, 0 or false.

    std::vector<int64_t> GetGatherGroupIds() const;
    const OrderedSet<int64_t>* GetGatherIdsByGroup(int64_t groupId) const;
    /// None, also when its node was destroyed with the scene.
    Ref<engine::Node> GetGatherGroupRoot(int64_t groupId) const;
    int32_t GetGatherGroupCfgId(int64_t groupId) const;
    /// 2000 without a config row.
    int64_t GetGatherGroupInteractTimeMs(int64_t groupId) const;
    /// True without a config row; else whether the workers fill the places exactly.
    bool IsGatherGroupWorkerFull(int64_t groupId) const;
    /// The designer row of a kind of group, read once until `DeInit`; none when the table has no such row.
    Ptr<XCfg::CityGather> GatherGroupCfg(int32_t cfgId) const;
    const std::vector<int64_t>* GetJobWorkersByGatherGroupId(int64_t groupId) const;
    int64_t GetGatherGroupIdByChildId(int64_t childId) const;
    bool GetGatherChildIdByWorkerId(int64_t workerId, int64_t& id) const;
    bool GetGatherGroupIdByWorkerId(int64_t workerId, int64_t& id) const;
    bool GetGatheringInfo(int64_t groupId, GatheringInfo& info) const;
    /// The bounding box of the members' footprints on the ground, (x, z) in cells; cached until a member changes.
    bool GetGroupGatherRect(int64_t groupId, Rect& rect);
    /// The server's last figure, else the members' own storages; `assetId` is the resource gathered.
    int64_t GetGatherGroupRemainValue(int64_t groupId, int32_t& assetId) const;
    /// When the group will be gathered empty, in ms of game time; 0 when that cannot be told.
    Task<int64_t> EstimateGatherGroupEndTimeAsync(int64_t groupId, bool canUseCache);
    /// Appends up to `count` free workers, best first: lower quality, lower gathering priority, nearer.
    void GetGatherIdleWorkers(Vector2 gatherPos, int32_t count, std::vector<int64_t>& result) const;
    /// The member with the fewest workers, then the nearest; 0 when none.
    int64_t FindSubGatherId(int64_t workerId, int64_t gatherGroupId) const;
    int64_t FindSubGatherId(Vector3 pos, int64_t gatherGroupId) const;

    // ---- Requests; what they change arrives with the server's notifications.

    void RequestStartGatherMove(int64_t groupId, std::span<const int64_t> workerIds);
    void RequestRecoverGatherReq(int64_t groupId, std::span<const int64_t> workerIds);
    void RequestCancelGather(int64_t workerId);

    // ---- Camera and outline

    void FocusGatherGroup(int64_t groupId);
    void UnfocusGatherGroup(int64_t groupId);
    /// With `infos` the contour shows those footprints and keeps its visibility; without, the group's and is shown.
    void RefreshContour(const Ref<AreaRenderContour>& contour, int64_t groupId,
                        const std::vector<PlaceInfo>* infos = nullptr);

    // ---- Worker bookkeeping

    void AddGatherWorker(int64_t groupId, int64_t childId, int64_t workerId, bool notify);
    void RemoveGatherWorker(int64_t workerId, bool notify);
    void AddWorkerGatherGroup(int64_t workerId, int64_t groupId);
    void AddGatherPointWorkerList(int64_t pointId, int64_t workerId);
    void RemoveGatherPointWorker(int64_t workerId);
    bool RemoveWorkerGatherGroup(int64_t workerId, int64_t& groupId);
    void RemoveGatherPointWorkerList(int64_t pointId);
    void RemoveGatherGroupWorkerList(int64_t groupId);

    float WorkerMoveSpeed = 2;
    const Ptr<ScriptCore::AnimationClipCurves>& ClickAnimCurves();
    const Ptr<ScriptCore::AnimationClipCurves>& SpawnAnimCurves();
    const std::map<int32_t, int32_t>& WorkerGatherOccupationPriority();

    /// The requests as last sent.
    const Ptr<cspb::StartGatherMoveReq>& StartGatherMoveReq() const { return m_StartGatherMoveReq; }
    const Ptr<cspb::RecoverGatherReq>& RecoverGatherReq() const { return m_RecoverGatherReq; }

private:
    template <class Request>
    void SendDispatch(const Ptr<Request>& request, int64_t groupId, std::span<const int64_t> workerIds);
    /// The worker's quality, gathering priority and distance to `pos`, compared in that order.
    int GatherIdleWorkerCompare(int64_t a, int64_t b, Vector2 pos) const;
    Ptr<LCityEntity> MemberEntity(int64_t unitId) const;
    std::vector<PlaceInfo> MemberPlaces(int64_t groupId) const;
    void DeleteGatherPoints(std::span<const Ptr<cspb::CityUnitInfo>> records);
    void DeleteGatherGroup(int64_t groupId, int32_t groupCfgId);
    void ApplySnapshot(const cspb::OnlineGathersNtf& ntf);

    void OnRCityEntityCreateOrUpdate(const Event::TEventRCityEntityCreateOrUpdate& event);
    void OnRCityEntityLoaded(const Event::TEventRCityEntityLoaded& event);
    void OnRCityEntityDelete(const Event::TEventRCityEntityDelete& event);
    void OnWorkerChange(const Event::TEventGatherGroupWorkerChange& event);
    void OnApplicationResume(const QEL::TEventApplicationResume& event);
    void OnWorkerGatherNtf(const cspb::WorkerGatherNtf& ntf);
    void OnStopCityGatherNtf(const cspb::StopCityGatherNtf& ntf);
    void OnWorkerArriveGatherNtf(const cspb::WorkerArriveGatherNtf& ntf);
    void OnGatherStorageNtf(const cspb::GatherStorageNtf& ntf);
    void OnCancelWorkerGatherNtf(const cspb::CancelWorkerGatherNtf& ntf);

    OrderedMap<int64_t, OrderedSet<int64_t>> m_GroupGatherMap;
    OrderedMap<int64_t, Rect> m_GroupRectCache;
    OrderedMap<int64_t, int64_t> m_GroupEndTimeCache;
    OrderedSet<int64_t> m_RectDirtyGroups;
    OrderedSet<int64_t> m_EndTimeDirtyGroups;
    OrderedMap<int64_t, Ref<engine::Node>> m_GatherGroupRoots;
    OrderedMap<int64_t, GatheringInfo> m_GatheringInfos;
    OrderedMap<int64_t, int64_t> m_GatherGroupRssRemain;
    Ptr<cspb::StartGatherMoveReq> m_StartGatherMoveReq;
    Ptr<cspb::RecoverGatherReq> m_RecoverGatherReq;
    Ptr<cspb::CancelWorkerGatherReq> m_CancelWorkerGatherReq;
    std::optional<std::map<int32_t, int32_t>> m_WorkerGatherOccupationPriority;
    Ptr<ScriptCore::AnimationClipCurves> m_ClickAnimCurves;
    Ptr<ScriptCore::AnimationClipCurves> m_SpawnAnimCurves;
    OrderedMap<int64_t, std::vector<int64_t>> m_GatherGroupWorkerList;
    OrderedMap<int64_t, int64_t> m_WorkerGatherGroup;
    OrderedMap<int64_t, std::vector<int64_t>> m_GatherPointWorkerList;
    OrderedMap<int64_t, int64_t> m_WorkerGatherPoint;
    /// The group that the outline shows; 0 for none.
    int64_t m_FocusedGroup = 0;
    // The edge arrows ask whether each group is full at every move of the camera, which comes at just the pace that
    // would have the table dropped and read again each time.
    mutable OrderedMap<int32_t, Ptr<XCfg::CityGather>> m_GatherGroupCfgs;
};

} // namespace Q7::ScriptGame::City
