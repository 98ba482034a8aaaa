#pragma once

#include "engine/tasks/Cancellation.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/Wait.h"
#include "game/workers/ai/WorkerAI.h"

#include <functional>
#include <vector>

namespace Q7::ScriptGame::Worker {

class WorkerAIFactory;

/// An AI written as a short sequence of steps and waits. Each run holds the token of the source that its `ReInit`
/// made; cancelling ends every wait quietly, and the run stops without its callback.
class WorkerCodeAI : public WorkerAI
{
public:
    /// Also starts a fresh cancellation source.
    void ReInit(int64_t workerId) override;
    /// Nothing once finished, so that giving back a finished AI leaves the worker alone.
    void Cancel() override;
    void DeInit() override;
    void Complete() override;

    const engine::CancellationSource& Cts() const { return m_Cts; }

protected:
    /// Ends at the first frame at which the worker's action is `None`, or it is gone.
    engine::Wait WaitUntilWorkerActionNone(engine::CancellationToken token) const;
    /// Whether the worker's action is `None`, or it is gone.
    static bool IsWorkerNone(int64_t workerId);
    static engine::Wait WaitDelayTime(float seconds, engine::CancellationToken token);

    engine::CancellationSource m_Cts;
};

/// Idles one step: thinks three seconds, then on a board roams or waits, off it runs back; completes with that step.
class WorkerCodeAIRest final : public WorkerCodeAI
{
public:
    static constexpr float ThinkTime = 3.0F;

    using WorkerCodeAI::ReInit;
    void ReInit(int64_t workerId, WorkerAIFactory& aiFactory);
    void Execute(Action<> onComplete) override;
    void Cancel() override;
    void DeInit() override;
    void Complete() override;

    const Ptr<WorkerAI>& CurrentAI() const { return m_CurrentAI; }

private:
    engine::Task<> StartThink(engine::CancellationToken token);
    void ThinkTactics();

    WorkerAIFactory* m_AIFactory = nullptr;
    std::vector<std::function<Ptr<WorkerAI>()>> m_BoardAIList;
    Ptr<WorkerAI> m_CurrentAI;
};

/// Walks to a free board cell near the ration centre and relaxes there for 5 to 9 whole seconds.
class WorkerCodeAIRoam final : public WorkerCodeAI
{
public:
    static constexpr int RoamRadius = 12;

    void Execute(Action<> onComplete) override;

private:
    engine::Task<> Run(engine::CancellationToken token);
};

/// Waits a random time; it drives no worker.
class WorkerCodeAIWait final : public WorkerCodeAI
{
public:
    using WorkerCodeAI::ReInit;
    void ReInit(float minTime, float maxTime);
    void Execute(Action<> onComplete) override;
    /// Leaves every worker alone.
    void Cancel() override;

    float MinTime() const { return m_MinTime; }
    float MaxTime() const { return m_MaxTime; }

private:
    engine::Task<> Run(engine::CancellationToken token, float seconds);

    float m_MinTime = 0;
    float m_MaxTime = 0;
};

/// Runs back to a free spot of the ration centre and stands there.
class WorkerCodeAIReturnBoard final : public WorkerCodeAI
{
public:
    void Execute(Action<> onComplete) override;

private:
    engine::Task<> Run(engine::CancellationToken token);
};

/// Leaves the home building by its door.
class WorkerCodeAIOutOfHome final : public WorkerCodeAI
{
public:
    void Execute(Action<> onComplete) override;

private:
    engine::Task<> Run(engine::CancellationToken token);
};

} // namespace Q7::ScriptGame::Worker
