#pragma once

#include "base/containers/OrderedMap.h"
#include "engine/trees/TreeValue.h"
#include "game/workers/WorkerTypes.h"
#include "game/workers/ai/WorkerAI.h"

#include <string>

namespace engine {
class BehaviourTree;
} // namespace engine

namespace Q7::ScriptGame::Worker {

/// Runs one job tree for one worker: hands it its variables, passes its steps on as `TEventWorkerJobStepStateChange`
/// and completes when the tree succeeds. A tree that fails, or does not load, ends without the callback, unless the
/// AI was started with `ExecuteToEnd`. The AI releases every tree that ends under it.
class WorkerJobAI : public WorkerAI
{
public:
    /// Also sets "WorkerId", and "RepositoryId" to the ration centre.
    void ReInit(int64_t workerId) override;
    void Execute(Action<> onComplete) override;
    /// The same, but the callback runs however the tree ends, also when it does not load: for exits, which must end.
    void ExecuteToEnd(Action<> onEnd);
    /// Stops a running tree, then does what every AI does; nothing once the tree has ended.
    void Cancel() override;
    void DeInit() override;

    virtual std::string TreeName() const = 0;

    JobStepState CurrentStepState = JobStepState::None;
    int64_t CurrentStepTargetId = 0;
    int64_t TreeId() const { return m_TreeId; }
    /// The variables of the next run, as they stand.
    const OrderedMap<std::string, engine::TreeValue>& Context() const { return m_ContextBehaviourTree; }

protected:
    void SetVariable(const std::string& name, engine::TreeValue value);
    virtual void OnTreeFinish(const Ptr<engine::BehaviourTree>& tree);
    void OnJobStepStateChange(JobStepState state, int64_t targetId);
    virtual void OnCompleted();

private:
    void Start(Action<> callback, bool completeOnAnyEnd);

    OrderedMap<std::string, engine::TreeValue> m_ContextBehaviourTree;
    int64_t m_TreeId = 0;
    bool m_CompleteOnAnyEnd = false;
    bool m_IsCancelling = false;
};

/// A job tree named by its creator.
class WorkerJobAIGeneral final : public WorkerJobAI
{
public:
    using WorkerJobAI::ReInit;
    /// Leaves "RepositoryId" as an earlier use left it.
    void ReInit(int64_t workerId, int64_t targetId, const std::string& treeName);
    /// The warehouse as "RepositoryId".
    void ReInitWithRepository(int64_t workerId, int64_t targetId, const std::string& treeName);
    std::string TreeName() const override { return m_TreeName; }

private:
    std::string m_TreeName;
};

/// One action at a target.
class WorkerJobAIGeneralAction final : public WorkerJobAI
{
public:
    using WorkerJobAI::ReInit;
    void ReInit(int64_t workerId, int64_t targetId, WorkerActionState actionState);
    std::string TreeName() const override;
};

/// A meal at the canteen.
class WorkerJobAIMeal final : public WorkerJobAI
{
public:
    using WorkerJobAI::ReInit;
    void ReInit(int64_t workerId, bool isManual, int32_t queueIndex, int32_t seatIndex, int32_t ticketsIndex);
    std::string TreeName() const override;
};

/// Sleep in a house, or on the board when the target is 0.
class WorkerJobAISleep final : public WorkerJobAI
{
public:
    using WorkerJobAI::ReInit;
    void ReInit(int64_t workerId, int64_t targetId);
    std::string TreeName() const override { return treeName; }

    std::string treeName;
};

} // namespace Q7::ScriptGame::Worker
