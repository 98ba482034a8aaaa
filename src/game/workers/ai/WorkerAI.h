#pragma once

#include "base/object/Callback.h"
#include "base/object/Object.h"
#include "game/Fwd.h"

#include <cstdint>

namespace Q7::ScriptGame::Worker {

class WorkerActionModel;

/// The base of every worker AI. Its life: taken from `WorkerAIFactory`, `ReInit` of its kind, `Execute`, then its own
/// `Complete` (which runs the callback once) or a `Cancel` (which drops it), then given back. A pooled AI keeps its
/// fields between uses. Main thread only.
class WorkerAI : public base::Object
{
public:
    virtual void ReInit(int64_t workerId);
    virtual void Execute(Action<> onComplete);
    /// Puts the worker into `Idle` and drops the callback.
    virtual void Cancel();
    virtual void DeInit();
    /// Runs a copy of the callback, once, and drops it unless the callback gave a new one.
    virtual void Complete();

    int64_t WorkerId() const { return m_WorkerId; }

protected:
    /// The worker's action model, none when the worker is gone.
    WorkerActionModel* ActionModel() const;
    /// Runs the callback as `Complete` does, without the rest of it.
    void RunCompletion();

    int64_t m_WorkerId = 0;
    Action<> m_OnCompleted;
};

} // namespace Q7::ScriptGame::Worker
