#pragma once

#include "base/containers/OrderedMap.h"
#include "base/containers/OrderedSet.h"
#include "core/module/ModuleEvents.h"
#include "core/module/SingletonModule.h"
#include "engine/tasks/Task.h"
#include "game/Fwd.h"

#include <cstdint>
#include <functional>

namespace cspb {
class PlayerQueue;
} // namespace cspb

namespace Q7::ScriptGame::Queue {
struct TEventQueueUpdate;
} // namespace Q7::ScriptGame::Queue

namespace Q7::ScriptGame::Worker {

/// Gives each build queue in use a worker that only the client knows: it leaves the build hut, works on the building,
/// and walks back into the hut when the queue falls idle. An idle worker serves the next queue, and is deleted after
/// 30 s without one. Main thread only.
class WorkerQueueJobMgr final : public SingletonModule<WorkerQueueJobMgr>,
                                public IFrameUpdateEvent,
                                public ISceneLoadedEvent
{
public:
    /// How long an idle worker lives on, in milliseconds.
    static constexpr std::int64_t BuildFakeWorkerDestroyDelay = 30000;

    void Init() override;
    /// Deletes the idle workers and forgets every queue's worker, so that the next log-in starts afresh.
    void DeInit() override;
    void Update(float dt) override;
    void OnSceneLoaded(const std::string& sceneName) override;

    /// 0 when the queue has none.
    std::int64_t WorkerOfQueue(std::int64_t queueId) const;
    const OrderedMap<std::int64_t, std::int64_t>& IdleWorkers() const { return m_IdleBuildFakeWorkers; }

private:
    void OnQueueUpdate(const Queue::TEventQueueUpdate& event);
    /// One run for one build queue; it may wait a frame for a new worker.
    Task<> BuildQueueHandler(Ptr<cspb::PlayerQueue> queue);
    void ReleaseIdleWorkers();

    OrderedMap<std::int32_t, std::function<void(const Ptr<cspb::PlayerQueue>&)>> m_QueueTypeHandlers;
    OrderedMap<std::int64_t, std::int64_t> m_QueueWorkers;
    OrderedMap<std::int64_t, std::int64_t> m_IdleBuildFakeWorkers;
    OrderedSet<std::int64_t> m_DirtyQueues;
    bool m_SceneLoaded = false;
};

} // namespace Q7::ScriptGame::Worker
