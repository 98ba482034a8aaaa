/*
 * Runs a behaviour tree as a worker's job and turns its end into the AI's completion. The ReInit
 * overloads fill a map of named variables, Start copies them into a new tree and listens for its
 * step events, and OnTreeFinish decides whether the callback runs before the tree is released.
 * ReInit must come before Execute, because Start reads both the variables and TreeName at that
 * moment. Two flags, one for exits and one for cancelling, steer what the finish does.
 */
#include "game/workers/ai/WorkerJobAI.h"

#include "core/events/EventMgr.h"
#include "engine/trees/BehaviourTree.h"
#include "game/workers/ConstWorker.h"
#include "game/workers/WorkerEvents.h"
#include "game/workers/common/BuildMgrExtend.h"
#include "script/trees/BehaviorTreeMgr.h"

namespace Q7::ScriptGame::Worker {
namespace {

const std::string kStepEvent(ConstWorker::TreeEventJobStepStateChange);

} // namespace

void WorkerJobAI::ReInit(int64_t workerId)
{
    WorkerAI::ReInit(workerId);
    SetVariable("WorkerId", workerId);
    SetVariable("RepositoryId", BuildMgrExtend::I().GetRationCenterId());
}

void WorkerJobAI::SetVariable(const std::string& name, engine::TreeValue value)
{
    // A later value replaces an earlier one of the same name. Names that are not set again keep
    // their value from run to run until DeInit clears the map.
    m_ContextBehaviourTree.insert_or_assign(name, std::move(value));
}

void WorkerJobAI::Execute(Action<> onComplete)
{
    Start(std::move(onComplete), false);
}

void WorkerJobAI::ExecuteToEnd(Action<> onEnd)
{
    Start(std::move(onEnd), true);
}

void WorkerJobAI::Start(Action<> callback, bool completeOnAnyEnd)
{
    WorkerAI::Execute(std::move(callback));
    // Set before the tree starts, since the failed start below and OnTreeFinish both read it.
    m_CompleteOnAnyEnd = completeOnAnyEnd;
    m_IsCancelling = false;
    BehaviorTreeMgr::Variables variables;
    for (const auto& [name, value] : m_ContextBehaviourTree) {
        variables.emplace_back(name, value);
    }
    m_TreeId = BehaviorTreeMgr::I().WorkerTreeStart(TreeName(), variables, {this, &WorkerJobAI::OnTreeFinish});
    if (m_TreeId == 0) {
        // A tree that does not load has failed.
        if (m_CompleteOnAnyEnd) {
            OnCompleted();
        } else {
            m_OnCompleted = {};
        }
        return;
    }
    // The tree is looked up again by its id, and the step handler is attached only if the manager
    // still has it.
    if (const Ptr<engine::BehaviourTree> tree = BehaviorTreeMgr::I().GetTree(m_TreeId)) {
        tree->RegisterEvent<JobStepState>(kStepEvent, {this, &WorkerJobAI::OnJobStepStateChange});
    }
}

void WorkerJobAI::Cancel()
{
    // A tree that has ended, or is ending and gave this AI back from its completion, is not stopped again: that would
    // run its finish a second time, report the step twice and end the job again from inside its own end.
    BehaviorTreeMgr& trees = BehaviorTreeMgr::I();
    if (trees.IsFinish(m_TreeId)) {
        return;
    }
    // Raised only around Stop, so that a finish reported from inside Stop drops the callback, even
    // for a run begun with ExecuteToEnd.
    m_IsCancelling = true;
    trees.Stop(m_TreeId);
    m_IsCancelling = false;
    WorkerAI::Cancel();
}

void WorkerJobAI::DeInit()
{
    WorkerAI::DeInit();
    m_ContextBehaviourTree.clear();
}

void WorkerJobAI::OnTreeFinish(const Ptr<engine::BehaviourTree>& tree)
{
    // Holds its own pointer, because the completion below may run code that lets go of the one
    // passed in by reference.
    const Ptr<engine::BehaviourTree> finished = tree;
    finished->UnregisterEvent(kStepEvent, this);
    // Clears the step before the completion runs, so listeners see `None` with target 0 first, and
    // a job started by the callback does not have its first step overwritten.
    OnJobStepStateChange(JobStepState::None, 0);
    const bool succeeded = finished->Status() == engine::TaskStatus::Success;
    if (m_IsCancelling) {
        m_OnCompleted = {};
    } else if (succeeded || m_CompleteOnAnyEnd) {
        OnCompleted();
    } else {
        m_OnCompleted = {};
    }
    // The tree is this AI's to give back; the manager gives back a stopped tree only once.
    BehaviorTreeMgr::I().ReleaseTree(finished);
}

void WorkerJobAI::OnJobStepStateChange(JobStepState state, int64_t targetId)
{
    CurrentStepState = state;
    CurrentStepTargetId = targetId;
    QEL::EventMgr::I().FireEvent(
        {}, TEventWorkerJobStepStateChange{.WorkerId = m_WorkerId, .JobStepState = state, .TargetId = targetId});
}

void WorkerJobAI::OnCompleted()
{
    RunCompletion();
}

void WorkerJobAIGeneral::ReInit(int64_t workerId, int64_t targetId, const std::string& treeName)
{
    WorkerAI::ReInit(workerId);
    SetVariable("WorkerId", workerId);
    SetVariable("TargetEntityId", targetId);
    m_TreeName = treeName;
}

void WorkerJobAIGeneral::ReInitWithRepository(int64_t workerId, int64_t targetId, const std::string& treeName)
{
    // The base call stores the ration centre as "RepositoryId"; the warehouse set further down
    // replaces it.
    WorkerJobAI::ReInit(workerId);
    SetVariable("WorkerId", workerId);
    SetVariable("TargetEntityId", targetId);
    SetVariable("RepositoryId", BuildMgrExtend::I().GetWarehouseId());
    m_TreeName = treeName;
}

void WorkerJobAIGeneralAction::ReInit(int64_t workerId, int64_t targetId, WorkerActionState actionState)
{
    WorkerAI::ReInit(workerId);
    SetVariable("WorkerId", workerId);
    SetVariable("TargetEntityId", targetId);
    // The tree name is fixed for this class, so the action reaches the tree only through this
    // variable.
    SetVariable("WorkerActionState", static_cast<int32_t>(actionState));
}

std::string WorkerJobAIGeneralAction::TreeName() const
{
    return std::string(ConstWorker::TreeNameCommonWorkerAction);
}

void WorkerJobAIMeal::ReInit(int64_t workerId, bool isManual, int32_t queueIndex, int32_t seatIndex,
                             int32_t ticketsIndex)
{
    WorkerJobAI::ReInit(workerId);
    // Target and repository are the same building here: the base ReInit has already stored the
    // ration centre as "RepositoryId".
    SetVariable("TargetEntityId", BuildMgrExtend::I().GetRationCenterId());
    SetVariable("IsManualTakeFood", isManual);
    SetVariable("CanteenQueueIndex", queueIndex);
    SetVariable("CanteenSeatIndex", seatIndex);
    SetVariable("CanteenTicketsIndex", ticketsIndex);
}

std::string WorkerJobAIMeal::TreeName() const
{
    return std::string(ConstWorker::TreeNameWorkerMeal);
}

void WorkerJobAISleep::ReInit(int64_t workerId, int64_t targetId)
{
    WorkerAI::ReInit(workerId);
    SetVariable("WorkerId", workerId);
    // Picks tree and target together. Target 42 gives the house tree with entity 42; target 0
    // gives the board tree with the ration centre as its entity.
    if (targetId != 0) {
        treeName = ConstWorker::TreeNameWorkerEnterHouse;
        SetVariable("TargetEntityId", targetId);
    } else {
        treeName = ConstWorker::TreeNameWorkerToBoardSleep;
        SetVariable("TargetEntityId", BuildMgrExtend::I().GetRationCenterId());
    }
}

} // namespace Q7::ScriptGame::Worker
