/*
 * Runs a worker's job as a state machine in which the public orders store their parameters and
 * then request a state through Order. Enter handlers read those parameters and start an AI held in
 * m_CurrentJobAI, and exit handlers give it back to the factory. Sleeping, building interactions
 * and house work have a longer exit: a start handler may put an exit AI in the same slot, and the
 * machine moves on once that slot is empty. A bed reserved for a sleep that still waits behind an
 * exit is tracked apart from the bed in use, so that either can be released once.
 */
#include "game/workers/WorkerJobModel.h"

#include "core/events/EventMgr.h"
#include "game/city/block/CityBlockMgr.h"
#include "game/management/BuildWorkerInteractionMgr.h"
#include "game/workers/ConstWorker.h"
#include "game/workers/WorkerActionModel.h"
#include "game/workers/WorkerEvents.h"
#include "game/workers/WorkerPlaces.h"
#include "game/workers/ai/WorkerAIFactory.h"
#include "game/workers/ai/WorkerCodeAI.h"
#include "game/workers/ai/WorkerJobAI.h"
#include "game/workers/common/BuildMgrExtend.h"

namespace Q7::ScriptGame::Worker {
namespace {

/// An AI of that kind from the factory, readied with `args` and made the job's current AI.
template <class AI, class... Args>
Ptr<AI> TakeAI(WorkerAIFactory& factory, Ptr<WorkerAI>& current, Args&&... args)
{
    // Overwrites the current pointer without giving the former AI back, so the exit steps call
    // CommonJobExitHandle before taking a new one. The slot is filled before the caller runs
    // Execute, so a completion callback finds the AI there to recycle.
    const Ptr<AI> ai = factory.CreateWorkerAI<AI>();
    ai->ReInit(std::forward<Args>(args)...);
    current = ai;
    return ai;
}

} // namespace

WorkerJobModel::WorkerJobModel(int64_t workerId, WorkerActionModel& actionModel)
    : m_WorkerId(workerId), m_WorkerActionModel(&actionModel), m_AIFactory(&WorkerAIFactory::I())
{
    using State = WorkerJobState;
    using Self = WorkerJobModel;
    // Free and None have no handlers here, so they hold no AI. For the three states with an exit
    // transition, HasNoJobAI is the condition that ends the exit: the start handler may leave an
    // AI in the slot, and its completion callback empties it.
    m_JobStateMachine =
        QEL::StateMachine<State>::CreateOf()
            .SetDefaultState(State::Free)
            .SetEnterStateHandle(State::Rest, {this, &Self::StartRest})
            .SetExitStateHandle(State::Rest, {this, &Self::CommonJobExitHandle})
            .SetEnterStateHandle(State::Build, {this, &Self::StartBuild})
            .SetExitStateHandle(State::Build, {this, &Self::CommonJobExitHandle})
            .SetEnterStateHandle(State::Repair, {this, &Self::StartRepair})
            .SetExitStateHandle(State::Repair, {this, &Self::CommonJobExitHandle})
            .SetEnterStateHandle(State::Gather, {this, &Self::StartGather})
            .SetExitStateHandle(State::Gather, {this, &Self::CommonJobExitHandle})
            .SetEnterStateHandle(State::Meal, {this, &Self::StartMeal})
            .SetExitStateHandle(State::Meal, {this, &Self::LeaveMeal})
            .SetEnterStateHandle(State::BackUnload, {this, &Self::StartBackUnload})
            .SetExitStateHandle(State::BackUnload, {this, &Self::CommonJobExitHandle})
            .SetEnterStateHandle(State::Rescue, {this, &Self::StartRescue})
            .SetExitStateHandle(State::Rescue, {this, &Self::CommonJobExitHandle})
            .SetEnterStateHandle(State::SeekHelp, {this, &Self::PlaceRefugee})
            .SetExitStateHandle(State::SeekHelp, {this, &Self::LeaveSeekHelp})
            .SetEnterStateHandle(State::Sleeping, {this, &Self::StartSleep})
            .SetExitTransitionStartHandle(State::Sleeping, {this, &Self::SleepExitStart})
            .SetExitTransitionHandle(State::Sleeping, {this, &Self::HasNoJobAI})
            .SetExitStateHandle(State::Sleeping, {this, &Self::LeaveSleep})
            .SetEnterStateHandle(State::BuildInteraction, {this, &Self::StartBuildInteraction})
            .SetExitTransitionStartHandle(State::BuildInteraction, {this, &Self::BuildInteractionExitStart})
            .SetExitTransitionHandle(State::BuildInteraction, {this, &Self::HasNoJobAI})
            .SetExitStateHandle(State::BuildInteraction, {this, &Self::LeaveBuildInteraction})
            .SetEnterStateHandle(State::EnterHouse, {this, &Self::StartEnterHouse})
            .SetExitTransitionStartHandle(State::EnterHouse, {this, &Self::HouseExitStart})
            .SetExitTransitionHandle(State::EnterHouse, {this, &Self::HasNoJobAI})
            .SetExitStateHandle(State::EnterHouse, {this, &Self::CommonJobExitHandle})
            .Build();
    // The mirror writes the machine's state into m_JobState, so JobState() reads a plain field and
    // still answers after DeInit has dropped the machine.
    m_JobStateMachine->MirrorStateTo(this, &m_JobState);
    m_JobStateChangeDisposable =
        m_JobStateMachine->OnStateChange().Subscribe(this, [this](WorkerJobState state, WorkerJobState old) {
            QEL::EventMgr::I().FireEvent(
                {}, TEventWorkerJobStateChange{.WorkerId = m_WorkerId, .JobState = state, .OldJobState = old});
        });
}

void WorkerJobModel::DeInit()
{
    // The machine is null after the first call, which makes a second one do nothing.
    if (!m_JobStateMachine) {
        return;
    }
    DropPendingSleep();
    // The subscription goes before the machine is disposed, so the final leave fires no job event
    // from here. The exit handlers run by that leave still use the action model and the factory,
    // which is why both are cleared only at the end.
    m_JobStateChangeDisposable.Dispose();
    m_JobStateMachine->Dispose();
    m_JobStateMachine->MirrorStateTo(this, nullptr);
    m_JobStateMachine = nullptr;
    m_JobState = WorkerJobState::None;
    m_WorkerActionModel = nullptr;
    m_AIFactory = nullptr;
}

WorkerJobState WorkerJobModel::JobState() const
{
    return m_JobState;
}

bool WorkerJobModel::IsExitPending() const
{
    return m_JobStateMachine && m_JobStateMachine->IsLeaving();
}

WorkerJobState WorkerJobModel::PendingJobState() const
{
    // Outside an exit this is simply the current state.
    return IsExitPending() ? m_JobStateMachine->PendingState() : JobState();
}

WorkerActionModel* WorkerJobModel::ActionModel() const
{
    return m_WorkerActionModel.Get();
}

void WorkerJobModel::Order(WorkerJobState state)
{
    if (!m_JobStateMachine) {
        return;
    }
    // Any order during an exit displaces the waiting sleep and frees its bed, except a repeat of
    // the same sleep. With house 7 waiting, another sleep in 7 keeps the bed, while a sleep in 9
    // or a gather releases 7 first.
    if (IsExitPending() && !(state == WorkerJobState::Sleeping && m_TargetId == m_PendingSleepTargetId)) {
        DropPendingSleep();
    }
    m_JobStateMachine->ChangeState(state);
    // Noted only while the sleep still waits behind an exit; a sleep that has begun is tracked by
    // m_CurrentTargetId instead.
    if (state == WorkerJobState::Sleeping && IsExitPending()) {
        m_PendingSleepTargetId = m_TargetId;
    }
}

void WorkerJobModel::DropPendingSleep()
{
    // The id is zeroed before the release, so a second call finds nothing to free. Zero or a
    // negative id means that no bed is held.
    if (const int64_t house = std::exchange(m_PendingSleepTargetId, 0); house > 0) {
        WorkerPlaces::ReleaseBed(house, m_WorkerId);
    }
}

void WorkerJobModel::Free()
{
    Order(WorkerJobState::Free);
}

void WorkerJobModel::Rest()
{
    Order(WorkerJobState::Rest);
}

void WorkerJobModel::JobBackUnload()
{
    Order(WorkerJobState::BackUnload);
}

void WorkerJobModel::StopJob()
{
    Order(WorkerJobState::None);
}

void WorkerJobModel::JobBuild(int64_t buildId)
{
    // The id is stored before the order because the enter handler can run inside ChangeState and
    // reads it. Build and repair share this field, as both start through StartRepositoryJob.
    m_JobBuildId = buildId;
    Order(WorkerJobState::Build);
}

void WorkerJobModel::JobRepair(int64_t repairId)
{
    m_JobBuildId = repairId;
    Order(WorkerJobState::Repair);
}

void WorkerJobModel::JobGather(int64_t gatherSubId)
{
    m_TargetId = gatherSubId;
    Order(WorkerJobState::Gather);
}

void WorkerJobModel::JobSleep(int64_t targetId)
{
    // This may overwrite the target while another job is still leaving; the exits stay correct
    // because they work from m_CurrentTargetId, copied when their state was entered.
    m_TargetId = targetId;
    Order(WorkerJobState::Sleeping);
}

void WorkerJobModel::JobBuildInteraction(int64_t targetId)
{
    m_TargetId = targetId;
    Order(WorkerJobState::BuildInteraction);
}

void WorkerJobModel::JobEnterHouse(int64_t targetId)
{
    m_TargetId = targetId;
    Order(WorkerJobState::EnterHouse);
}

void WorkerJobModel::JobMeal(bool isManual, int32_t queueIndex, int32_t seatIndex, int32_t ticketsIndex)
{
    m_MealIsManual = isManual;
    m_MealQueueIndex = queueIndex;
    m_MealSeatIndex = seatIndex;
    m_MealTicketsIndex = ticketsIndex;
    Order(WorkerJobState::Meal);
}

void WorkerJobModel::JobSeekHelp(int64_t targetId)
{
    m_SeekHelpTargetId = targetId;
    Order(WorkerJobState::SeekHelp);
}

void WorkerJobModel::JobRescue(int64_t targetId)
{
    m_RescueTargetId = targetId;
    Order(WorkerJobState::Rescue);
}

std::pair<JobStepState, int64_t> WorkerJobModel::GetJobStepState() const
{
    // The cast also yields null when there is no current AI, so an idle worker reports None and 0
    // like one whose AI has no steps.
    if (const auto* ai = dynamic_cast<const WorkerJobAI*>(m_CurrentJobAI.Get())) {
        return {ai->CurrentStepState, ai->CurrentStepTargetId};
    }
    return {JobStepState::None, 0};
}

void WorkerJobModel::CommonJobExitHandle()
{
    // The slot is emptied before the AI is recycled, so a repeated call does nothing. As an exit
    // AI's callback, this is what makes HasNoJobAI true and lets the next job begin.
    if (const Ptr<WorkerAI> ai = std::exchange(m_CurrentJobAI, nullptr); ai && m_AIFactory != nullptr) {
        m_AIFactory->RecycleWorkerAI(ai);
    }
}

void WorkerJobModel::StartRest()
{
    // When the AI finishes, StopJob orders None, and leaving the state then recycles the AI. Jobs
    // that pass an empty callback instead stay in their state until another order comes.
    TakeAI<WorkerCodeAIRest>(*m_AIFactory, m_CurrentJobAI, m_WorkerId, *m_AIFactory)
        ->Execute({this, &WorkerJobModel::StopJob});
}

Ptr<WorkerJobAIGeneral> WorkerJobModel::TakeTreeAI(int64_t targetId, std::string_view treeName)
{
    return TakeAI<WorkerJobAIGeneral>(*m_AIFactory, m_CurrentJobAI, m_WorkerId, targetId, std::string(treeName));
}

void WorkerJobModel::StartRepositoryJob(std::string_view treeName)
{
    const Ptr<WorkerJobAIGeneral> ai = m_AIFactory->CreateWorkerAI<WorkerJobAIGeneral>();
    ai->ReInitWithRepository(m_WorkerId, m_JobBuildId, std::string(treeName));
    m_CurrentJobAI = ai;
    ai->Execute({this, &WorkerJobModel::StopJob});
}

void WorkerJobModel::StartBuild()
{
    StartRepositoryJob(ConstWorker::TreeNameWorkerBuild);
}

void WorkerJobModel::StartRepair()
{
    StartRepositoryJob(ConstWorker::TreeNameWorkerRepair);
}

void WorkerJobModel::StartGather()
{
    TakeTreeAI(m_TargetId, ConstWorker::TreeNameWorkerGather)->Execute({});
}

void WorkerJobModel::StartMeal()
{
    if (WorkerActionModel* body = ActionModel()) {
        body->Shit();
    }
    TakeAI<WorkerJobAIMeal>(*m_AIFactory, m_CurrentJobAI, m_WorkerId, m_MealIsManual, m_MealQueueIndex, m_MealSeatIndex,
                            m_MealTicketsIndex)
        ->Execute({this, &WorkerJobModel::StopJob});
}

void WorkerJobModel::LeaveMeal()
{
    // Runs however the meal ends, also when another order cuts it short.
    if (WorkerActionModel* body = ActionModel()) {
        body->Eat();
    }
    CommonJobExitHandle();
}

void WorkerJobModel::StartBackUnload()
{
    TakeAI<WorkerJobAIGeneralAction>(*m_AIFactory, m_CurrentJobAI, m_WorkerId, BuildMgrExtend::I().GetRationCenterId(),
                                     WorkerActionState::Unload)
        ->Execute({this, &WorkerJobModel::StopJob});
}

void WorkerJobModel::StartRescue()
{
    TakeTreeAI(m_RescueTargetId, ConstWorker::TreeNameWorkerRescue)->Execute({this, &WorkerJobModel::StopJob});
}

void WorkerJobModel::PlaceRefugee()
{
    // This state takes no AI: the worker is put on its spot facing the target and plays the spot's
    // animation. Without a body or a free spot, the state is still entered but the worker stays as
    // it was.
    WorkerActionModel* body = ActionModel();
    if (body == nullptr) {
        return;
    }
    const std::optional<WorkerPlaces::AnimSpot> spot = WorkerPlaces::RefugeeSpot(m_SeekHelpTargetId, m_WorkerId);
    if (!spot) {
        return;
    }
    body->FlashTo(spot->Position, BuildMgrExtend::I().GetEntityPos(m_SeekHelpTargetId), true);
    body->SeekHelp(spot->AnimName);
}

void WorkerJobModel::LeaveSeekHelp()
{
    if (WorkerActionModel* body = ActionModel()) {
        body->Idle();
    }
}

void WorkerJobModel::StartSleep()
{
    // The reservation passes from the waiting sleep to the current one. If the pending id stayed
    // set, the next DropPendingSleep would release the bed while it is slept in.
    m_PendingSleepTargetId = 0;
    m_CurrentTargetId = m_TargetId;
    TakeAI<WorkerJobAISleep>(*m_AIFactory, m_CurrentJobAI, m_WorkerId, m_CurrentTargetId)->Execute({});
}

void WorkerJobModel::SleepExitStart()
{
    // A bed is inside the house, whose cells no path leaves: the sleeper walks out by the door as a worker does.
    if (m_CurrentTargetId >= 1) {
        HouseExitStart();
        return;
    }
    CommonJobExitHandle();
    WorkerActionModel* body = ActionModel();
    // A worker that is not actually asleep has nothing to play; the slot is already empty, so the
    // exit can end at once.
    if (body == nullptr || body->ActionState() != WorkerActionState::Sleep) {
        return;
    }
    // The wait AI does no work of its own here; it keeps the slot filled for the length of the
    // wake-up, which holds back the next job until then.
    TakeAI<WorkerCodeAIWait>(*m_AIFactory, m_CurrentJobAI, ConstWorker::WakeUpTotalTime, ConstWorker::WakeUpTotalTime)
        ->Execute({this, &WorkerJobModel::CommonJobExitHandle});
    body->WakeUp();
}

void WorkerJobModel::LeaveSleep()
{
    // The bed is released only here, after the exit has finished, so it stays taken while the
    // sleeper walks out. A sleep with target 0 has no bed to free.
    if (m_CurrentTargetId > 0) {
        WorkerPlaces::ReleaseBed(m_CurrentTargetId, m_WorkerId);
    }
    CommonJobExitHandle();
}

void WorkerJobModel::StartBuildInteraction()
{
    m_CurrentTargetId = m_TargetId;
    TakeTreeAI(m_CurrentTargetId, ConstWorker::TreeNameBuildInteraction)->Execute({});
}

void WorkerJobModel::BuildInteractionExitStart()
{
    // The interaction's own AI must go back first, since the exit tree takes over the same slot.
    CommonJobExitHandle();
    TakeTreeAI(m_CurrentTargetId, ConstWorker::TreeNameBuildInteractionExit)
        ->ExecuteToEnd({this, &WorkerJobModel::CommonJobExitHandle});
}

void WorkerJobModel::LeaveBuildInteraction()
{
    // The building is told only once the exit tree is done, or when the state is left by DeInit.
    BuildWorkerInteractionMgr::I().RequestLeaveBuild(m_CurrentTargetId, m_WorkerId);
    CommonJobExitHandle();
}

void WorkerJobModel::StartEnterHouse()
{
    m_CurrentTargetId = m_TargetId;
    TakeTreeAI(m_CurrentTargetId, ConstWorker::TreeNameWorkerEnterHouse)->Execute({});
}

void WorkerJobModel::HouseExitStart()
{
    bool walkOut = true;
    // The step has to be read before CommonJobExitHandle empties the slot. A worker at the Working
    // step counts as inside and walks out; at another step, the ground under it decides.
    if (const auto* ai = dynamic_cast<const WorkerJobAI*>(m_CurrentJobAI.Get());
        ai != nullptr && ai->CurrentStepState != JobStepState::Working) {
        const WorkerActionModel* body = ActionModel();
        const std::optional<City::CityBlock> block =
            body ? City::CityBlockMgr::I().GetCityBlock(body->Pos) : std::nullopt;
        // Still on the way, outside the building.
        walkOut = !block || !City::IsMovableInfo(block->TypeData);
    }
    CommonJobExitHandle();
    if (!walkOut) {
        return;
    }
    TakeTreeAI(m_CurrentTargetId, ConstWorker::TreeNameWorkerExitHouse)
        ->ExecuteToEnd({this, &WorkerJobModel::CommonJobExitHandle});
}

} // namespace Q7::ScriptGame::Worker
