/*
 * Implements the tree nodes that move a worker, let it work, send its requests, and drive its
 * speech bubbles, the weather and the time of day. A node acts in OnCustomStart and, where it has
 * to wait, reports progress from OnCustomUpdate, mostly by watching the worker's action state fall
 * back to `None`. Path searches are coroutines that may answer frames later, so the searching
 * nodes number their starts and ignore answers that belong to an earlier one. The worker's model
 * can vanish between frames and is therefore asked for again at each use.
 */
#include "game/workers/bt/WorkerAction.h"

#include "config/tables/buildings.h"
#include "core/events/EventMgr.h"
#include "core/localization/LocalizationMgr.h"
#include "core/log/D.h"
#include "core/singleton/SingletonConfig.h"
#include "engine/loop/Time.h"
#include "engine/trees/BehaviourTree.h"
#include "engine/trees/ReflectShared.h"
#include "game/city/building/LBuilding.h"
#include "game/city/entity/CityEntityMgr.h"
#include "game/city/gather/CityGatherMgr.h"
#include "game/city/worker/RCityWorker.h"
#include "game/kit/utils/LRandom.h"
#include "game/management/BuildWorkerInteractionMgr.h"
#include "game/management/BuildingInteractionConfig.h"
#include "game/management/CityCanteenMgr.h"
#include "game/weather/DayNightModule.h"
#include "game/weather/WeatherModule.h"
#include "game/workers/ConstWorker.h"
#include "game/workers/WorkerActionModel.h"
#include "game/workers/WorkerMgr.h"
#include "game/workers/WorkerUtil.h"
#include "game/workers/common/BuildMgrExtend.h"
#include "game/workers/render/WorkerRender.h"
#include "net/messages/MessageMgr.h"
#include "protocol/messages/city.h"

#include <algorithm>

namespace Q7::ScriptGame::Worker {
namespace {

using base::Vector3;

// Compared with squared lengths: a vector shorter than about 0.00001 counts as having no
// direction.
constexpr float kZeroSqr = 9.9999994e-11F;

// Returns null both when the config is not available and when it has no entry for the building's
// level, so callers need a single check.
const BuildingInteractionInfo* InteractionOf(std::int64_t buildId)
{
    const Ptr<BuildingInteractionConfig> config = SingletonConfig<BuildingInteractionConfig>::I();
    return config ? config->GetByBuildingLevelCfgId(BuildMgrExtend::I().GetBuildLevelCfgId(buildId)) : nullptr;
}

} // namespace

WorkerActionModel* WorkerAction::ActionModel() const
{
    // The handle is pointed at a worker only when the tree's id differs from the last one.
    // m_ModelOf starts at 0, so an id of 0 leaves the handle as it was constructed.
    if (const std::int64_t id = CurWorkerId(); id != m_ModelOf) {
        m_Model.Reset(id);
        m_ModelOf = id;
    }
    return m_Model.Get();
}

TaskStatus WorkerAction::UntilActionEnds() const
{
    WorkerActionModel* model = ActionModel();
    if (!model) {
        return TaskStatus::Failure;
    }
    // Idle is read as finished. A node must therefore have started its action before it relies on
    // this, or the first update already succeeds.
    return model->ActionState() == WorkerActionState::None ? TaskStatus::Success : TaskStatus::Running;
}

// ---- WorkerMove

void WorkerMove::OnCustomStart()
{
    // The new number comes first, so an answer still under way for the previous start no longer
    // matches. The flags are reset before Move, because Move can answer before it returns, for
    // example when the worker has no model.
    ++m_RunId;
    m_IsPathFindFinish = false;
    m_Status = TaskStatus::Running;
    Move(m_RunId);
}

Task<> WorkerMove::Move(std::uint64_t runId)
{
    WorkerActionModel* model = ActionModel();
    if (!model) {
        OnPath(runId, std::nullopt, {});
        co_return;
    }
    // Position and target are read before the search is awaited. The model pointer is not used
    // after it; OnPath fetches the model again, as the worker may have gone in the meantime.
    const Vector3 from = model->Pos;
    const std::int64_t target = TargetEntityId.Value();
    BuildMgrExtend& builds = BuildMgrExtend::I();
    WorkerPathFindExtend& paths = WorkerPathFindExtend::I();
    switch (m_ActionNodeType) {
    case ActionNodeType::ToEntity: {
        const std::optional<WorkerPath> path = co_await paths.FindPathToEntity(from, target);
        // The way ends where the search leads, while the last argument is the entity's own
        // position, handed to RunTo as the separate target.
        OnPath(runId, path, builds.GetEntityPos(target));
        break;
    }
    case ActionNodeType::ToBuildOutSide: {
        const Vector3 to = builds.GetBuildNeighborBlockWorldPos(target, true, from);
        const std::optional<WorkerPath> path = co_await paths.FindPath(from, to);
        OnPath(runId, path, builds.GetEntityPos(target));
        break;
    }
    case ActionNodeType::RunOneBlockToBuild: {
        std::optional<WorkerPath> path = co_await paths.FindPathToEntity(from, target);
        // One step: the first two points; a shorter way is taken as it is.
        if (path && path->size() > 2) {
            path->resize(2);
        }
        OnPath(runId, path, builds.GetEntityPos(target));
        break;
    }
    case ActionNodeType::ToCanteenEntrance: {
        const Vector3 door = CityCanteenMgr::I().GetCanteenDoorPos();
        const std::optional<WorkerPath> path = co_await paths.FindPath(from, door, ConstWorker::PathCostMapCanteen());
        OnPath(runId, path, door);
        break;
    }
    case ActionNodeType::ToRandomEmpty: {
        const Vector3 to = builds.GetBuildEntityRandomEmptyPos(target);
        const std::optional<WorkerPath> path = co_await paths.FindPath(from, to);
        OnPath(runId, path, builds.GetEntityPos(target));
        break;
    }
    default:
        // A type outside the enum answers with no way, so the node fails instead of staying
        // `Running` for good.
        OnPath(runId, std::nullopt, {});
        break;
    }
}

void WorkerMove::OnPath(std::uint64_t runId, const std::optional<WorkerPath>& path, Vector3 target)
{
    // Drops the answer of an earlier start, and also one that arrives after the node has ended or
    // was aborted; otherwise the worker would run off while the tree is already doing something
    // else.
    if (!IsCurrentRun(runId)) {
        return;
    }
    m_IsPathFindFinish = true;
    WorkerActionModel* model = ActionModel();
    if (!path || !model) {
        m_Status = TaskStatus::Failure;
        return;
    }
    model->RunTo(&*path, target);
}

TaskStatus WorkerMove::OnCustomUpdate()
{
    // Has to be asked first: a failed search also sets m_IsPathFindFinish, and the idle worker
    // would then be reported as a success.
    if (m_Status == TaskStatus::Failure) {
        return TaskStatus::Failure;
    }
    // The worker may still be idle during the search, which UntilActionEnds would take for an
    // arrival.
    if (!m_IsPathFindFinish) {
        return TaskStatus::Running;
    }
    return UntilActionEnds();
}

// ---- WorkerMoveAlong

void WorkerMoveAlong::OnCustomAwake()
{
    // The map is chosen once, when the node awakes, so later changes to CostMapType do not reach
    // the search. Types not listed search with a null map.
    switch (CostMapType) {
    case FindPathCostMapType::Normal:
    case FindPathCostMapType::Soft:
    case FindPathCostMapType::Hard:
    case FindPathCostMapType::Canteen:
    case FindPathCostMapType::Meal:
        m_CostMap = ConstWorker::PathCostMapOf(CostMapType);
        break;
    default:
        m_CostMap = nullptr;
        break;
    }
}

void WorkerMoveAlong::OnCustomStart()
{
    // Counted before the early returns, so that a start that fails or flashes also cuts off an
    // older search.
    ++m_RunId;
    m_IsPathFinding = false;
    m_Failed = false;
    WorkerActionModel* model = ActionModel();
    if (!model) {
        m_Failed = true;
        return;
    }
    if (IsFlash) {
        model->FlashTo(MoveTargetPos.Value(), LookTargetPos.Value(), true);
        return;
    }
    // Raised before the call, since Move lowers it again and may do so before it returns.
    m_IsPathFinding = true;
    Move(m_RunId);
}

Task<> WorkerMoveAlong::Move(std::uint64_t runId)
{
    WorkerActionModel* model = ActionModel();
    const Vector3 from = model ? model->Pos : Vector3();
    const std::optional<WorkerPath> path =
        co_await WorkerPathFindExtend::I().FindPath(from, MoveTargetPos.Value(), m_CostMap);
    if (!IsCurrentRun(runId)) {
        co_return;
    }
    m_IsPathFinding = false;
    // Fetched again after the wait; the pointer from before it may no longer be valid.
    model = ActionModel();
    if (!path || !model) {
        // Without a way the node fails, as a move does: waiting for the worker to stand still proves nothing.
        m_Failed = true;
        co_return;
    }
    const Vector3 look = LookTargetPos.Value();
    // An unbound or practically zero look target is passed on as a default Vector3. (0, 0, 1) has
    // the squared length 1 and is kept; (0, 0, 0) is not.
    const Vector3 target = LookTargetPos.IsBound() && look.SqrMagnitude() >= kZeroSqr ? look : Vector3();
    if (IsWalk) {
        model->WalkTo(&*path, target);
    } else {
        model->RunTo(&*path, target);
    }
}

TaskStatus WorkerMoveAlong::OnCustomUpdate()
{
    if (m_Failed) {
        return TaskStatus::Failure;
    }
    if (IsFlash) {
        return TaskStatus::Success;
    }
    if (m_IsPathFinding) {
        return TaskStatus::Running;
    }
    return UntilActionEnds();
}

// ---- WorkerBuild

void WorkerBuild::OnCustomStart()
{
    ++m_RunId;
    const Ptr<XCfg::BuildingLevel> level = BuildMgrExtend::I().GetBuildLvInfo(TargetBuildId.Value());
    // Turns thousandths into whole units and cuts off the rest: 2500 becomes 2 and 900 becomes 0.
    // A missing level also gives 0.
    m_BuildTotalTime = level ? static_cast<int>(static_cast<double>(level->BuildTime) * 0.001) : 0;
    // Counts from the start of this node, not from the building's real progress, so a restarted
    // node begins again with the first kind of knock.
    m_CurBuildTime = 0;
    m_IsRandomRun = false;
    KnockStart();
    m_Status = TaskStatus::Running;
}

TaskStatus WorkerBuild::OnCustomUpdate()
{
    const float dt = engine::Time::DeltaTime();
    m_CurBuildTime += dt;
    // One phase is handled per frame. When a knock ends, KnockUpdate already starts the run, but
    // the run is first checked in the next frame.
    if (m_IsKnock) {
        KnockUpdate(dt);
    } else if (m_IsRandomRun) {
        RandomRunUpdate();
    }
    if (!ActionModel()) {
        return TaskStatus::Failure;
    }
    // The status is either `Running` or `Failure`; finished work is not noticed here, so the node
    // goes on until the tree stops it.
    return m_Status;
}

void WorkerBuild::KnockStart()
{
    m_IsKnock = true;
    m_CurKnockTime = 0;
    WorkerActionModel* model = ActionModel();
    if (!model) {
        return;
    }
    // The second half of the building time uses the standing knock. With a total of 10, knocks
    // that start at 5 or later stand; with a total of 0, the very first one does.
    if (m_CurBuildTime >= 0.5F * static_cast<float>(m_BuildTotalTime)) {
        model->KnockStand();
    } else {
        model->Knock();
    }
}

void WorkerBuild::KnockUpdate(float dt)
{
    m_CurKnockTime += dt;
    // With the default of 3 and steps of 0.5, the sixth update ends the knock. Time beyond the
    // limit is not carried over, as KnockStart sets the counter back to 0.
    if (m_CurKnockTime >= KnockTotalTime) {
        m_IsKnock = false;
        RandomRunStart();
    }
}

void WorkerBuild::RandomRunStart()
{
    m_IsRandomRun = true;
    // Each run waits for its own way.
    m_IsFindPath = false;
    RandomRun(m_RunId);
}

Task<> WorkerBuild::RandomRun(std::uint64_t runId)
{
    WorkerActionModel* model = ActionModel();
    const Vector3 from = model ? model->Pos : Vector3();
    const std::int64_t site = TargetBuildId.Value();
    const Vector3 to = BuildMgrExtend::I().GetBuildEntityRandomEmptyPos(site);
    const std::optional<WorkerPath> path = co_await WorkerPathFindExtend::I().FindPath(from, to);
    // The node may have been stopped or restarted during the search; without this check the old
    // way would pull the worker out of its new action.
    if (!IsCurrentRun(runId)) {
        co_return;
    }
    m_IsFindPath = true;
    model = ActionModel();
    if (!path || !model) {
        // OnCustomUpdate returns this status, so a missing way ends the node in its next update.
        m_Status = TaskStatus::Failure;
        co_return;
    }
    model->RunTo(&*path, BuildMgrExtend::I().GetEntityPos(site));
}

void WorkerBuild::RandomRunUpdate()
{
    WorkerActionModel* model = ActionModel();
    // Waits for the search as well as for the idle state: a worker that is idle only because its
    // way is not known yet has not arrived.
    if (m_IsFindPath && model && model->ActionState() == WorkerActionState::None) {
        m_IsRandomRun = false;
        KnockStart();
    }
}

// ---- WorkerBuildInteraction

void WorkerBuildInteraction::OnCustomStart()
{
    ++m_RunId;
    const std::int64_t target = TargetEntityId.Value();
    // The server may take a building away while workers are on their way in or inside: there is no door to go in by
    // then, and whoever was inside comes to stand where it was.
    m_IsGone = BuildMgrExtend::I().GetBuildTypeId(target) < 0;
    if (m_IsGone) {
        WorkerActionModel* model = ActionModel();
        // Only a worker that is leaving and still counts as inside is released; one on its way in
        // keeps its current action.
        if (ExitInteraction && model && model->ActionState() == WorkerActionState::InHome) {
            model->StopAction();
        }
        return;
    }
    const BuildingInteractionInfo* record = InteractionOf(target);
    // Only the fact is remembered, not the pointer; Play looks the record up again when the walk
    // is over.
    m_HasRecord = record != nullptr;
    if (!record) {
        D::Error("buildTypeId::{0} not exist.", BuildMgrExtend::I().GetBuildTypeId(target));
        return;
    }
    const InteractionInfo& route = InfoIndex != 0 ? record->Info2 : record->Info1;
    WorkerPath path;
    path.reserve(route.RelativePoints.size());
    for (const Vector3& point : route.RelativePoints) {
        // Route points are stored relative to the building and become world positions for this
        // particular one.
        path.push_back(BuildMgrExtend::I().GetBuildRelativeWorldPos(target, point));
    }
    if (ExitInteraction) {
        // Records list a route inwards, so points A, B, C are walked as C, B, A on the way out.
        std::ranges::reverse(path);
    }
    if (WorkerActionModel* model = ActionModel()) {
        model->RunTo(&path, Vector3());
    }
}

TaskStatus WorkerBuildInteraction::OnCustomUpdate()
{
    // Comes before the record check, because a start that finds the building gone leaves
    // m_HasRecord as an earlier start set it. Leaving a vanished building succeeds, entering it
    // fails.
    if (m_IsGone) {
        return ExitInteraction ? TaskStatus::Success : TaskStatus::Failure;
    }
    WorkerActionModel* model = ActionModel();
    if (!m_HasRecord || !model) {
        return TaskStatus::Failure;
    }
    if (model->ActionState() != WorkerActionState::None) {
        return TaskStatus::Running;
    }
    // Only a worker that has walked in plays something. The node succeeds in the same update and
    // does not wait for what Play has started.
    if (!ExitInteraction) {
        Play();
    }
    return TaskStatus::Success;
}

void WorkerBuildInteraction::Play()
{
    const std::int64_t target = TargetEntityId.Value();
    const BuildingInteractionInfo* record = InteractionOf(target);
    if (!record) {
        return;
    }
    const InteractionInfo& route = InfoIndex != 0 ? record->Info2 : record->Info1;
    const auto state = static_cast<WorkerActionState>(route.WorkerActionState);
    // An action state in the record takes precedence. Only `None` falls through to turning the
    // worker and playing the animation by name on its render object; without a render object
    // nothing is played, and the node still succeeds.
    if (state != WorkerActionState::None) {
        WorkerUtil::WorkerActionStateExeAction(CurWorkerId(), state);
        return;
    }
    const Ptr<City::RCityWorker> worker = City::CityEntityMgr::I().OneRCityEntity<City::RCityWorker>(CurWorkerId());
    const Ptr<WorkerRender> render = worker ? worker->WorkerRender : nullptr;
    if (!render) {
        return;
    }
    if (const Ref<Node> go = render->GameObject()) {
        Vector3 look = BuildMgrExtend::I().GetBuildRelativeWorldPos(target, route.LookAtPos) - go->Position();
        // Flattened so that the worker turns only around the upright axis: (3, 2, 4) becomes (3,
        // 0, 4). A point straight above or below leaves no direction, and the rotation then stays
        // as it is.
        look.y = 0;
        if (look.SqrMagnitude() >= kZeroSqr) {
            go->SetRotation(base::Quaternion::LookRotation(look, Vector3::Up));
        }
    }
    render->PlayAnimationActByActName(route.ActName);
}

// ---- WorkerRequest

void WorkerRequest::OnCustomStart()
{
    const std::int64_t target = TargetEntityId.Value();
    // Each case hands its request over and returns without waiting for a reply, so later nodes
    // must not assume that it has already taken effect.
    switch (m_ActionNodeType) {
    case ActionNodeType::RequestBuildReady:
        // A building that is no longer found is skipped silently.
        if (const Ptr<City::LBuilding> building = City::CityEntityMgr::I().OneLCityEntity<City::LBuilding>(target)) {
            building->BuildReady();
        }
        break;
    case ActionNodeType::RequestBuildBuild: {
        const Ptr<cspb::StartBuildReq> request = New<cspb::StartBuildReq>();
        request->buildingID = target;
        MessageMgr::Send(*request);
        break;
    }
    case ActionNodeType::RequestGather: {
        const Ptr<cspb::WorkerArriveGatherReq> request = New<cspb::WorkerArriveGatherReq>();
        // The tree's target is a single child, while the request names the gather group that the
        // child belongs to.
        request->gatherID = City::CityGatherMgr::I().GetGatherGroupIdByChildId(target);
        request->workerID = CurWorkerId();
        MessageMgr::Send(*request);
        break;
    }
    case ActionNodeType::RequestArriveInteraction: {
        const Ptr<cspb::WorkerArriveInteractionReq> request = New<cspb::WorkerArriveInteractionReq>();
        request->unitID = target;
        request->workerID = CurWorkerId();
        MessageMgr::Send(*request);
        break;
    }
    case ActionNodeType::ClientRequestArriveBuild:
        BuildWorkerInteractionMgr::I().RequestArriveBuild(target, CurWorkerId());
        break;
    case ActionNodeType::ClientRequestLeaveBuild:
        BuildWorkerInteractionMgr::I().RequestLeaveBuild(target, CurWorkerId());
        break;
    }
}

// ---- WorkerWork

void WorkerWork::OnCustomStart()
{
    const std::int32_t id = WorkerActionId.Value();
    // A variable of 0 means not set and falls back to the node's own setting; any other number is
    // cast to the state as it is.
    const WorkerActionState state = id != 0 ? static_cast<WorkerActionState>(id) : WorkerAction;
    WorkerUtil::WorkerActionStateExeAction(CurWorkerId(), state);
}

TaskStatus WorkerWork::OnCustomUpdate()
{
    // If the start leaves the worker idle, the node succeeds on its first update.
    return UntilActionEnds();
}

// ---- WorkerJobStepEvent

void WorkerJobStepEvent::OnCustomStart()
{
    if (const Ref<BehaviourTree> tree = Tree()) {
        // Goes to the node's own tree, where WorkerJobAI listens under the same event name. State
        // and target must keep the order and types of its handler, OnJobStepStateChange.
        tree->SendEvent(std::string(ConstWorker::TreeEventJobStepStateChange), TreeValue(JobStepState),
                        TargetId.Value());
    }
}

// ---- WorkerBubbleDialogAction

void WorkerBubbleDialogAction::OnCustomStart()
{
    // Stays at -1 when there is nothing to say, so the first update is already past the end and
    // succeeds.
    m_EndTime = -1;
    if (TalkContents.empty()) {
        D::Error("气泡对话节点未配置说话内容，请检查行为树");
        return;
    }
    // Divided as a double, so 2500 gives 2.5 and not 2.
    m_EndTime = engine::Time::ScaledTime() + static_cast<double>(DialogDurationMs) / 1000;
    TEventWorkerTalk talk;
    for (const std::string& key : TalkContents) {
        talk.Contents.push_back(LocalizationMgr::ToLocalization(key));
    }
    // The filter answers with a list, through this single id, or both; an id above 0 joins the
    // candidates, while 0 means there is none.
    std::int64_t single = 0;
    std::vector<std::int64_t> candidates = WorkerMgr::I().WorkerFilter(FilterType, single);
    if (single > 0) {
        candidates.push_back(single);
    }
    // The count is taken afresh at each start.
    for (int count = WorkerCount; count > 0 && !candidates.empty(); --count) {
        // The result is used directly as an index, so GetRandom has to leave out its upper bound,
        // the size.
        const auto index = static_cast<size_t>(LRandom::GetRandom(0, static_cast<int>(candidates.size())));
        talk.Workers.push_back(candidates[index]);
        // Taken out once picked, so an entry is not drawn twice. With a count of 3 and two
        // candidates, both speak and the loop ends early.
        candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(index));
    }
    // Without speakers no event is sent, yet the node still waits until m_EndTime unless it is set
    // to finish immediately.
    if (!talk.Workers.empty()) {
        talk.DurationMs = DialogDurationMs;
        EventMgr::I().FireEvent(this, talk);
    }
}

TaskStatus WorkerBubbleDialogAction::OnCustomUpdate()
{
    if (FinishImmediately || engine::Time::ScaledTime() > m_EndTime) {
        return TaskStatus::Success;
    }
    return TaskStatus::Running;
}

// ---- CustomWeatherAction

void CustomWeatherAction::OnCustomStart()
{
    ::Q7::ScriptGame::Weather::WeatherModule& weather = ::Q7::ScriptGame::Weather::WeatherModule::I();
    // Weather and time of day are switched independently, so one can follow the server while the
    // other is fixed. The node does not restore either when it ends; another node has to hand them
    // back.
    if (SyncServerWeather) {
        weather.EnableServerWeather(true, true);
    } else {
        weather.EnableServerWeather(false, true);
        weather.SetWeather(Weather, true);
    }
    ::Q7::ScriptGame::Weather::DayNightModule& dayNight = ::Q7::ScriptGame::Weather::DayNightModule::I();
    if (SyncServerDayNight) {
        dayNight.EnableServerTime(true, true);
    } else {
        dayNight.EnableServerTime(false, true);
        dayNight.SetDayHour(static_cast<float>(DayNightHour));
    }
    // Applies in both cases, so false also turns off the update for a time of day that follows the
    // server.
    dayNight.EnableUpdate(EnableDayNightUpdate);
}

} // namespace Q7::ScriptGame::Worker
