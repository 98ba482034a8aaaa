/*
 * Draws a trail on the city for a worker whose job step turns to going to work on a player's
 * command. A step change closes the worker's old trail and may then open a new one: a record is
 * taken from the pool or made, filed under the worker's id and handed to the city traffic as an
 * actor. The record holds no path of its own; its getters look up the worker's action model on
 * each call, so the trail follows the live movement. Closing takes the record off the traffic and
 * returns it to the pool.
 */
#include "game/workers/bubble/WorkerMarchLineSystem.h"

#include "core/events/EventMgr.h"
#include "engine/loop/Time.h"
#include "game/city/traffic/CityTrafficMgr.h"
#include "game/workers/WorkerActionModel.h"
#include "game/workers/WorkerEvents.h"
#include "game/workers/WorkerMgr.h"
#include "game/workers/command/WorkerJobCommandMgr.h"

namespace Q7::ScriptGame::Worker {
namespace {

/// Records kept for reuse at most.
constexpr size_t kPoolMax = 10000;

} // namespace

// The pointer leads into the worker's live model, so use it at once and do not keep it; it is null
// when the worker has no model.
const std::vector<base::Vector3>* WorkerMarchLineData::TrafficPoints() const
{
    WorkerActionModel* model = WorkerMgr::I().GetWorkerActionModel(WorkerId);
    return model ? &model->MovePath : nullptr;
}

int WorkerMarchLineData::CurTrafficIndex() const
{
    WorkerActionModel* model = WorkerMgr::I().GetWorkerActionModel(WorkerId);
    return model ? model->m_MoveTargetIndex : 0;
}

base::Vector3 WorkerMarchLineData::GetPos() const
{
    WorkerActionModel* model = WorkerMgr::I().GetWorkerActionModel(WorkerId);
    return model ? model->Pos : base::Vector3();
}

bool WorkerMarchLineData::IsShow() const
{
    // Expiry is only tested when someone asks. The record stays in the map and on the traffic, and
    // HasMarchLine stays true, until the line is closed.
    if (m_EndTime >= 0 && engine::Time::RealTime() > m_EndTime) {
        return false;
    }
    return m_IsShow;
}

City::TrafficScene WorkerMarchLineData::GetTrafficScene() const
{
    WorkerActionModel* model = WorkerMgr::I().GetWorkerActionModel(WorkerId);
    return model ? model->TrafficScene : City::TrafficScene::None;
}

void WorkerMarchLineData::SetIsShow(bool isShow, float duration)
{
    m_IsShow = isShow;
    // At real time 100 a duration of 5 gives an end of 105. A duration of 0 or -1 gives -1, which
    // IsShow takes as no end.
    m_EndTime = isShow && duration > 0 ? engine::Time::RealTime() + duration : -1;
}

WorkerMarchLineSystem::WorkerMarchLineSystem()
{
    EventMgr::I().RegisterEvent(this, &WorkerMarchLineSystem::OnJobStepStateChange);
}

void WorkerMarchLineSystem::DeInit()
{
    EventMgr::I().UnregisterEvent(this);
    // OnDataRelease erases the entry, so the loop fetches the first one anew each round instead of
    // holding an iterator.
    while (!m_WorkerMarchLineData.empty()) {
        OnDataRelease(m_WorkerMarchLineData.begin()->second);
    }
    m_DataPool.clear();
}

void WorkerMarchLineSystem::OnJobStepStateChange(const TEventWorkerJobStepStateChange& event)
{
    // Closed before the step is tested, so a step other than GoWorking also ends the trail.
    CloseMarchLine(event.WorkerId);
    if (event.JobStepState != JobStepState::GoWorking) {
        return;
    }
    const std::optional<CommandInfo> command = WorkerJobCommandMgr::I().GetCommandInfo(event.WorkerId);
    if (command && command->Source == CommandSource::Player) {
        OpenMarchLine(event.WorkerId, -1);
    }
}

void WorkerMarchLineSystem::OpenMarchLine(std::int64_t workerId, float duration)
{
    // An open trail only gets a new end time, since its record is already registered with the
    // traffic.
    if (const auto found = m_WorkerMarchLineData.find(workerId); found != m_WorkerMarchLineData.end()) {
        found->second->SetIsShow(true, duration);
        return;
    }
    Ptr<WorkerMarchLineData> data;
    if (m_DataPool.empty()) {
        data = New<WorkerMarchLineData>();
    } else {
        data = m_DataPool.back();
        m_DataPool.pop_back();
    }
    // A pooled record still carries its former worker's id. The getters look the model up by it,
    // so it must be set before the traffic sees the record.
    data->WorkerId = workerId;
    data->SetIsShow(true, duration);
    m_WorkerMarchLineData.insert_or_assign(workerId, data);
    City::CityTrafficMgr::I().AddTrafficActor(data);
}

void WorkerMarchLineSystem::CloseMarchLine(std::int64_t workerId)
{
    if (const auto found = m_WorkerMarchLineData.find(workerId); found != m_WorkerMarchLineData.end()) {
        OnDataRelease(found->second);
    }
}

void WorkerMarchLineSystem::OnDataRelease(const Ptr<WorkerMarchLineData>& data)
{
    // The argument may refer to the map's own entry, which the erase below destroys; this copy
    // keeps the record alive until it is pooled.
    const Ptr<WorkerMarchLineData> kept = data;
    City::CityTrafficMgr::I().RemoveTrafficActor(kept);
    m_WorkerMarchLineData.erase(kept->WorkerId);
    kept->SetIsShow(false, -1);
    if (m_DataPool.size() < kPoolMax) {
        m_DataPool.push_back(kept);
    }
}

} // namespace Q7::ScriptGame::Worker
