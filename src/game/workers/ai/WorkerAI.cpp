#include "game/workers/ai/WorkerAI.h"

#include "game/workers/WorkerActionModel.h"
#include "game/workers/WorkerMgr.h"

namespace Q7::ScriptGame::Worker {

void WorkerAI::ReInit(int64_t workerId)
{
    m_WorkerId = workerId;
}

void WorkerAI::Execute(Action<> onComplete)
{
    m_OnCompleted = std::move(onComplete);
}

void WorkerAI::Cancel()
{
    if (WorkerActionModel* model = ActionModel()) {
        model->Idle();
    }
    m_OnCompleted = {};
}

void WorkerAI::DeInit()
{
    m_OnCompleted = {};
}

void WorkerAI::Complete()
{
    RunCompletion();
}

void WorkerAI::RunCompletion()
{
    // The callback may recycle this AI and even hand it out again, so it runs from a copy.
    const Action<> callback = m_OnCompleted;
    if (!callback) {
        return;
    }
    callback();
    if (m_OnCompleted == callback) {
        m_OnCompleted = {};
    }
}

WorkerActionModel* WorkerAI::ActionModel() const
{
    return m_WorkerId == 0 ? nullptr : WorkerMgr::I().GetWorkerActionModel(m_WorkerId);
}

} // namespace Q7::ScriptGame::Worker
