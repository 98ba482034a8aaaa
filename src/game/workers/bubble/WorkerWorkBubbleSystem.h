#pragma once

#include "base/containers/OrderedMap.h"
#include "base/object/Callback.h"
#include "base/object/Object.h"
#include "engine/streams/Disposable.h"
#include "game/Fwd.h"

#include <cstdint>

namespace Q7::ScriptGame::Worker {

struct TEventWorkerJobStepStateChange;

/// Shows the icon of the job over a worker that sets out on a job the player gave it, until its step changes again.
/// Lives while the worker module's systems are composed. Main thread only.
class WorkerWorkBubbleSystem final : public Object
{
public:
    static constexpr int m_BubblePriority = 1;

    /// Starts listening.
    WorkerWorkBubbleSystem();
    /// Stops listening and closes every icon.
    void DeInit();

    /// 0 when the worker shows none.
    std::int64_t BubbleOf(std::int64_t workerId) const;

private:
    void OnJobStepStateChange(const TEventWorkerJobStepStateChange& event);

    OrderedMap<std::int64_t, std::int64_t> m_WorkerBubbleMap;
};

/// Triggers a handler a set number of times, the first at once and each later one after a random delay, then hands
/// itself to its end callback. Main thread only.
class WorkerBubblePolicyTimer final : public Object
{
public:
    using Handler = Action<int>;
    using EndHandler = Action<WorkerBubblePolicyTimer&>;

    void StartPolicyTimer(int policyDialogType, Handler policyWorkerBubbleHandle, EndHandler onTimerEnd);
    /// Nothing more triggers; the end callback stays.
    void Dispose();

    bool IsPending() const { return static_cast<bool>(m_PolicyTimer); }

private:
    void Trigger();

    int m_TimerCount = 0;
    engine::Disposable m_PolicyTimer;
    Handler m_PolicyWorkerBubbleHandle;
    EndHandler m_PolicyWorkerBubbleTimerEnd;
    int m_PolicyDialogType = 0;
};

} // namespace Q7::ScriptGame::Worker
