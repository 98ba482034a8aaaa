/*
 * Works through a borrowed list of job states for a single worker, one job per turn. ReInit starts
 * the first job and registers a check that runs each frame. Once the job model reports `None`,
 * that check starts the next entry, or hands the worker id to the callback when the list is used
 * up. m_CurIndex is the shared cursor and always points at the job to start next.
 */
#include "game/workers/ai/WorkerCtrJobAIGeneral.h"

#include "core/frame/FrameUpdateRegistry.h"
#include "game/city/worker/LCityWorker.h"
#include "game/workers/WorkerActionModel.h"
#include "game/workers/WorkerJobModel.h"
#include "game/workers/WorkerMgr.h"

#include <stdexcept>

namespace Q7::ScriptGame::Worker {

void WorkerCtrJobAIGeneral::ReInit(int64_t workerId, int64_t targetId, const std::vector<WorkerJobState>* jobList,
                                   Action<int64_t> onComplete)
{
    m_CurIndex = 0;
    m_WorkerId = workerId;
    m_JobModel.Reset(workerId);
    m_TargetId = targetId;
    // Only the pointer is kept, so the caller's list must outlive the run, up to DeInit.
    m_JobList = jobList;
    m_OnComplete = std::move(onComplete);
    // Runs before the registration: if the first state throws, no frame check is left behind.
    ExeJobByState();
    QEL::FrameUpdateRegistry::I().RegisterUpdate(this, &WorkerCtrJobAIGeneral::Update);
}

void WorkerCtrJobAIGeneral::DeInit()
{
    QEL::FrameUpdateRegistry::I().UnregisterUpdate(this);
    m_OnComplete = {};
    m_JobList = nullptr;
}

WorkerJobModel* WorkerCtrJobAIGeneral::JobModel()
{
    return m_JobModel.Get();
}

void WorkerCtrJobAIGeneral::ExeJobByState()
{
    WorkerJobModel* model = JobModel();
    if (m_JobList == nullptr || model == nullptr || m_CurIndex >= static_cast<int32_t>(m_JobList->size())) {
        return;
    }
    const WorkerJobState state = (*m_JobList)[static_cast<size_t>(m_CurIndex)];
    // Moves on before the job starts. With two jobs the index is 1 after ReInit and 2 once the
    // second has started, which Update reads as the end of the list.
    ++m_CurIndex;
    switch (state) {
    case WorkerJobState::Gather:
        model->JobGather(m_TargetId);
        break;
    case WorkerJobState::Build:
        model->JobBuild(m_TargetId);
        break;
    case WorkerJobState::Meal:
        model->JobMeal(false, -1, -1, -1);
        break;
    case WorkerJobState::Sleeping:
        model->JobSleep(m_TargetId);
        break;
    case WorkerJobState::Rest: {
        const WorkerActionModel* body = WorkerMgr::I().GetWorkerActionModel(m_WorkerId);
        // A worker in transit unloads instead of resting; a missing action model counts as not in
        // transit.
        if (body != nullptr && HasFlags(body->EnvState(), WorkerEnvState::Transit)) {
            model->JobBackUnload();
        } else {
            model->Rest();
        }
        break;
    }
    case WorkerJobState::BackUnload:
        model->JobBackUnload();
        break;
    case WorkerJobState::SeekHelp:
        model->JobSeekHelp(m_TargetId);
        break;
    case WorkerJobState::Rescue:
        model->JobRescue(m_TargetId);
        break;
    case WorkerJobState::BuildInteraction:
        model->JobBuildInteraction(m_TargetId);
        break;
    case WorkerJobState::EnterHouse:
        model->JobEnterHouse(m_TargetId);
        break;
    case WorkerJobState::Repair:
        model->JobRepair(m_TargetId);
        break;
    case WorkerJobState::None:
    case WorkerJobState::Free:
        throw std::out_of_range(std::string("no command runs the job state ") + ToString(state));
    }
}

void WorkerCtrJobAIGeneral::Update(float /*deltaTime*/)
{
    const WorkerJobModel* model = JobModel();
    // While the worker's job model is missing, the list stands still and the callback is not run.
    if (model == nullptr || model->JobState() != WorkerJobState::None || m_JobList == nullptr) {
        return;
    }
    if (m_CurIndex < static_cast<int32_t>(m_JobList->size())) {
        ExeJobByState();
        return;
    }
    // The callback may give this controller back and take it again, so it runs from a copy.
    const Action<int64_t> callback = std::exchange(m_OnComplete, {});
    callback(m_WorkerId);
}

} // namespace Q7::ScriptGame::Worker
