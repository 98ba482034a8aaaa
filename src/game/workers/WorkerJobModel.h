#pragma once

#include "base/object/Object.h"
#include "core/state/StateMachine.h"
#include "engine/streams/Disposable.h"
#include "game/Fwd.h"
#include "game/workers/WorkerTypes.h"

#include <cstdint>
#include <string_view>
#include <utility>

namespace Q7::ScriptGame::Worker {

class WorkerActionModel;
class WorkerAI;
class WorkerAIFactory;
class WorkerJobAIGeneral;

/// What a worker is working at: its job state, the job's target and the one AI that carries the job out. Entering a
/// state takes an AI from the factory and starts it; leaving gives it back. Sleeping, a building interaction and work
/// inside a building first play an exit and only then let the next job begin. Main thread only.
class WorkerJobModel final : public base::Object
{
public:
    WorkerJobModel(int64_t workerId, WorkerActionModel& actionModel);
    /// Leaves the current state (its AI goes back, a bed is freed, a building left); a pending change is dropped.
    void DeInit();

    WorkerJobState JobState() const;
    int64_t TargetId() const { return m_TargetId; }
    int64_t WorkerId() const { return m_WorkerId; }
    /// Whether an exit runs, during which orders only replace the state that follows.
    bool IsExitPending() const;
    /// The state that follows the running exit.
    WorkerJobState PendingJobState() const;
    const Ptr<WorkerAI>& CurrentJobAI() const { return m_CurrentJobAI; }

    void Free();
    void Rest();
    void JobBackUnload();
    void StopJob();
    void JobBuild(int64_t buildId);
    void JobRepair(int64_t repairId);
    void JobGather(int64_t gatherSubId);
    void JobSleep(int64_t targetId);
    void JobBuildInteraction(int64_t targetId);
    void JobEnterHouse(int64_t targetId);
    void JobMeal(bool isManual, int32_t queueIndex, int32_t seatIndex, int32_t ticketsIndex);
    void JobSeekHelp(int64_t targetId);
    void JobRescue(int64_t targetId);

    /// The step of a tree-driven job and its target; (`None`, 0) otherwise.
    std::pair<JobStepState, int64_t> GetJobStepState() const;

private:
    void Order(WorkerJobState state);
    WorkerActionModel* ActionModel() const;

    /// A general AI from the factory, readied for `treeName` around `targetId` and made the job's current AI.
    Ptr<WorkerJobAIGeneral> TakeTreeAI(int64_t targetId, std::string_view treeName);
    /// Runs the tree on the job's building through the building's repository, and ends the job with it.
    void StartRepositoryJob(std::string_view treeName);
    void StartRest();
    void StartBuild();
    void StartRepair();
    void StartGather();
    void StartMeal();
    void LeaveMeal();
    void StartBackUnload();
    void StartRescue();
    void PlaceRefugee();
    void LeaveSeekHelp();
    void StartSleep();
    void SleepExitStart();
    void LeaveSleep();
    void StartBuildInteraction();
    void BuildInteractionExitStart();
    void LeaveBuildInteraction();
    void StartEnterHouse();
    void HouseExitStart();
    bool HasNoJobAI() const { return !m_CurrentJobAI; }
    void CommonJobExitHandle();
    /// Frees the bed of a sleep that was ordered but never began.
    void DropPendingSleep();

    int64_t m_WorkerId = 0;
    /// The machine's state, kept in the line that every frame reads of the model; `None` once it has ended.
    WorkerJobState m_JobState = WorkerJobState::None;
    Ref<WorkerActionModel> m_WorkerActionModel;
    WorkerAIFactory* m_AIFactory = nullptr;
    Ptr<QEL::StateMachine<WorkerJobState>> m_JobStateMachine;
    engine::Disposable m_JobStateChangeDisposable;
    Ptr<WorkerAI> m_CurrentJobAI;
    int64_t m_JobBuildId = 0;
    int64_t m_TargetId = 0;
    int64_t m_CurrentTargetId = 0;
    /// The house of a sleep ordered during an exit, whose bed is taken.
    int64_t m_PendingSleepTargetId = 0;
    bool m_MealIsManual = false;
    int32_t m_MealQueueIndex = -1;
    int32_t m_MealSeatIndex = -1;
    int32_t m_MealTicketsIndex = -1;
    int64_t m_SeekHelpTargetId = 0;
    int64_t m_RescueTargetId = 0;
};

} // namespace Q7::ScriptGame::Worker
