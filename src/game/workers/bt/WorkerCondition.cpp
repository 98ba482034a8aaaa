/*
 * Carries out the worker tests and the small building, camera, vibration and bubble nodes of the
 * behaviour trees. A worker test answers only yes or no in CheckCondition, and its base class
 * turns that into Success or Failure. Workers and buildings are not kept between ticks: their ids
 * are looked up again at each check, and a lookup that finds nothing fails the test. Among the
 * actions, the bubble switches and the vibration act once in OnCustomStart, the camera shake
 * starts there and is polled in OnCustomUpdate, and the position lookup works in OnCustomUpdate
 * alone.
 */
#include "game/workers/bt/WorkerCondition.h"

#include "core/log/D.h"
#include "core/vibration/VibrationManager.h"
#include "engine/loop/Time.h"
#include "game/city/entity/CityEntityMgr.h"
#include "game/city/entity/CityInteractionFactory.h"
#include "game/kit/widget/UnifyWidgetMgr.h"
#include "game/management/BuildingUtils.h"
#include "game/management/LUnitAllotMgr.h"
#include "game/workers/WorkerActionModel.h"
#include "game/workers/WorkerMgr.h"
#include "game/workers/bubble/WorkerBubbleMgr.h"
#include "game/workers/command/WorkerJobCommandMgr.h"
#include "game/workers/common/BuildMgrExtend.h"
#include "script/camera/CameraMgr.h"

#include <algorithm>

namespace Q7::ScriptGame::Worker {

WorkerActionModel* WorkerCondition::ActionModel() const
{
    return WorkerMgr::I().GetWorkerActionModel(CurWorkerId());
}

bool CheckWorkerActionState::CheckCondition()
{
    WorkerActionModel* model = ActionModel();
    return model && model->ActionState() == m_CompareState;
}

bool CheckWorkerEnvState::CheckCondition()
{
    WorkerActionModel* model = ActionModel();
    // The model is tested first, so even an empty compare state fails for a worker that has gone.
    return model && HasFlags(model->EnvState(), m_CompareState);
}

bool CheckWorkerCmdSource::CheckCondition()
{
    const std::optional<CommandInfo> command = WorkerJobCommandMgr::I().GetCommandInfo(CurWorkerId());
    // A worker without a command matches no source, not even the default Player.
    return command && command->Source == CmdSource;
}

bool CheckWorkerPosInBuildRange::CheckCondition()
{
    WorkerActionModel* model = ActionModel();
    return model && BuildMgrExtend::I().BuildAreaContainsPos(m_TargetEntityId.Value(), model->Pos);
}

bool WorkerConditionList::CheckCondition()
{
    switch (m_ConditionType) {
    case ConditionType::IsMainInteractionWorker: {
        std::vector<std::int64_t> workers;
        LUnitAllotMgr::I().GetAllotListByUnitId(TargetEntityId.Value(), workers);
        // The emptiness test must come first, since front() on an empty vector is undefined. With
        // workers 7 and 3 allotted in that order, the test holds for 7 and fails for 3.
        return !workers.empty() && workers.front() == CurWorkerId();
    }
    }
    // Reached for a condition type that has no case above, which then counts as not holding.
    return false;
}

TaskStatus CheckBuildState::OnCustomUpdate()
{
    const Ptr<City::LCityEntity> building = City::CityEntityMgr::I().OneLCityEntity(TargetBuildId.Value());
    if (!building) {
        return TaskStatus::Failure;
    }
    const City::CityEntityState state = building->State;
    // With no extra states only BuildState counts. With BuildState Build and the extra state
    // Upgrading, a building in either one succeeds.
    const bool holds = state == BuildState || std::ranges::find(BuildStateExt, state) != BuildStateExt.end();
    return holds ? TaskStatus::Success : TaskStatus::Failure;
}

base::Vector3 GetBuildPosition::Position() const
{
    const std::int64_t building = TargetBuildId.Value();
    BuildMgrExtend& builds = BuildMgrExtend::I();
    switch (m_ActionNodeType) {
    case ActionNodeType::EntityPos:
        return builds.GetEntityPos(building);
    case ActionNodeType::RandomEmptyPos:
        return builds.GetBuildEntityRandomEmptyPos(building);
    case ActionNodeType::RandomEmptyPosNear:
        return builds.GetRandomEmptyPosByBuildNear(building, Radius);
    case ActionNodeType::DoorPos:
        return BuildingUtils::GetBuildingEntrancePos(building);
    }
    // A kind without a case ends here; OnCustomUpdate catches the exception, logs it and fails the
    // node.
    throw std::invalid_argument("an unknown kind of building position");
}

TaskStatus GetBuildPosition::OnCustomUpdate()
{
    try {
        // Position() runs before SetValue, so when it throws the tree variable keeps its former
        // value.
        SetPosition.SetValue(Position());
    } catch (const std::exception& error) {
        D::Error("{0}", error.what());
        return TaskStatus::Failure;
    }
    return TaskStatus::Success;
}

void CameraShakeAction::OnCustomStart()
{
    m_IsCompleted = false;
    // An end point on the clock that OnCustomUpdate reads, not a countdown: started at 12.0 with a
    // Duration of 1.0, the node succeeds at the first update at or after 13.0.
    m_EndTime = engine::Time::ScaledTime() + Duration;
    std::optional<base::Curve> curve;
    if (CurveShape == ScriptCore::CurveShape::Custom) {
        curve = CustomCurve;
    } else {
        curve = ShakeScheme::AllocBuildinCurve(CurveShape);
    }
    // Without a curve no shake is launched, yet the node still runs for its Duration because the
    // end time is already set.
    if (curve) {
        CameraMgr::I().LaunchShake(Duration, *curve, ShakeVec);
    }
}

TaskStatus CameraShakeAction::OnCustomUpdate()
{
    if (!m_IsCompleted && engine::Time::ScaledTime() >= m_EndTime) {
        m_IsCompleted = true;
    }
    return m_IsCompleted ? TaskStatus::Success : TaskStatus::Running;
}

void DeviceVibration::OnCustomStart()
{
    if (VibrationScheme) {
        QEL::VibrationManager::PlayScheme(VibrationScheme);
    }
}

void SwitchWorkerBubble::OnCustomStart()
{
    std::int64_t single = 0;
    std::vector<std::int64_t> workers = WorkerMgr::I().WorkerFilter(FilterType, single);
    // The filter answers through a list, a single id or both; 0 means it gave no single worker.
    // Joining them lets one loop serve each case.
    if (single > 0) {
        workers.push_back(single);
    }
    UnifyWidgetMgr& widgets = UnifyWidgetMgr::I();
    for (const std::int64_t worker : workers) {
        const std::vector<std::int64_t>* bubbles = WorkerBubbleMgr::I().GetWorkerBubbles(worker);
        if (!bubbles) {
            continue;
        }
        for (const std::int64_t bubble : *bubbles) {
            if (IsHide) {
                widgets.HiddenWidget(bubble);
            } else {
                widgets.ShowWidget(bubble);
            }
        }
    }
}

void SwitchInteractUnitBubble::OnCustomStart()
{
    UnifyWidgetMgr& widgets = UnifyWidgetMgr::I();
    for (const Ptr<City::LCityEntity>& entity : City::CityEntityMgr::I().GetLCityEntities()) {
        // A bubble id of 0 or below counts as having no bubble.
        if (!City::CityInteractionFactory::IsInteractionType(entity->UnitType()) || entity->BubbleId() <= 0) {
            continue;
        }
        if (IsHide) {
            widgets.HiddenWidget(entity->BubbleId());
        } else {
            widgets.ShowWidget(entity->BubbleId());
        }
    }
}

} // namespace Q7::ScriptGame::Worker
