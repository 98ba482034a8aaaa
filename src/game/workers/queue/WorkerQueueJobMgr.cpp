/*
 * Gives build queues their client-only workers. Queue events merely mark ids; once a scene is
 * loaded, `Update` takes the marks, fetches each queue's newest record and runs the handler of its
 * type. The build handler moves workers between two maps, one from queue to worker and one from
 * idle worker to the time it fell idle. After the handlers, `Update` deletes the workers whose
 * idle time has run out.
 */
#include "game/workers/queue/WorkerQueueJobMgr.h"

#include "config/tables/buildings.h"
#include "core/events/EventMgr.h"
#include "core/log/D.h"
#include "engine/tasks/Wait.h"
#include "game/city/entity/CityEntityMgr.h"
#include "game/kit/utils/LRandom.h"
#include "game/management/LUnitAllotMgr.h"
#include "game/workers/queue/ClientWorkerCenter.h"
#include "game/workers/queue/PlayerQueueMgr.h"
#include "net/time/GameTime.h"
#include "protocol/messages/queue.h"

#include <vector>

namespace Q7::ScriptGame::Worker {
namespace {

bool IsInUse(const cspb::PlayerQueue& queue)
{
    // The user id is the building that the worker gets sent to, so a queue without one gives no
    // work even when its state is not idle.
    return queue.state != cspb::PlayerQueueState::Idle && queue.userID > 0;
}

} // namespace

void WorkerQueueJobMgr::Init()
{
    m_QueueTypeHandlers.clear();
    // This is the only type with a handler; `Update` drops the marks of queues of other types.
    m_QueueTypeHandlers.insert_or_assign(XCfg::QueueType::I().Build(),
                                         [this](const Ptr<cspb::PlayerQueue>& queue) { BuildQueueHandler(queue); });
    m_SceneLoaded = false;
    EventMgr::I().RegisterEvent(this, &WorkerQueueJobMgr::OnQueueUpdate);
}

void WorkerQueueJobMgr::DeInit()
{
    EventMgr::I().UnregisterEvent(this);
    m_DirtyQueues.clear();
    std::vector<std::int64_t> idle;
    for (const auto& [worker, since] : m_IdleBuildFakeWorkers) {
        idle.push_back(worker);
    }
    // The ids were copied out first, so the map is already empty when the entities go.
    m_IdleBuildFakeWorkers.clear();
    City::CityEntityMgr::I().DeleteEntities(idle, false);
    // The busy workers went with the city: a queue of the next log-in gets a new one.
    m_QueueWorkers.clear();
    m_SceneLoaded = false;
}

void WorkerQueueJobMgr::OnSceneLoaded(const std::string& /*sceneName*/)
{
    m_SceneLoaded = true;
}

std::int64_t WorkerQueueJobMgr::WorkerOfQueue(std::int64_t queueId) const
{
    const auto found = m_QueueWorkers.find(queueId);
    return found == m_QueueWorkers.end() ? 0 : found->second;
}

void WorkerQueueJobMgr::OnQueueUpdate(const Queue::TEventQueueUpdate& event)
{
    if (event.Queue) {
        // Keeping just the id folds several updates before the next `Update` into one run, which
        // reads the newest record.
        m_DirtyQueues.insert(event.Queue->id);
    }
}

void WorkerQueueJobMgr::Update(float /*dt*/)
{
    // Marks made before the scene is loaded stay in the set and are handled afterwards, because
    // the handler needs the hut's entity.
    if (!m_DirtyQueues.empty() && m_SceneLoaded) {
        // The loop walks a local set, so a mark made by a handler lands in the member and waits
        // for the next frame.
        const OrderedSet<std::int64_t> dirty = std::move(m_DirtyQueues);
        // A move need not leave its source empty.
        m_DirtyQueues.clear();
        for (const std::int64_t id : dirty) {
            const Ptr<cspb::PlayerQueue> queue = Queue::PlayerQueueMgr::I().GetQueueById(id);
            if (!queue) {
                continue;
            }
            const auto handler = m_QueueTypeHandlers.find(queue->typ);
            if (handler != m_QueueTypeHandlers.end()) {
                handler->second(queue);
            }
        }
    }
    ReleaseIdleWorkers();
}

// Finds a worker for the queue in steps: the one it already has, then a random idle one, and for a
// queue in use a new copy of a builder allotted to the hut. A queue in use sends the worker to its
// building. Otherwise the worker is noted as idle and sent into the hut.
Task<> WorkerQueueJobMgr::BuildQueueHandler(Ptr<cspb::PlayerQueue> queue)
{
    const std::int64_t queueId = queue->id;
    const bool inUse = IsInUse(*queue);
    std::int64_t worker = WorkerOfQueue(queueId);
    if (worker == 0 && !m_IdleBuildFakeWorkers.empty()) {
        const int index = LRandom::GetRandom(0, static_cast<int>(m_IdleBuildFakeWorkers.size()));
        worker = std::next(m_IdleBuildFakeWorkers.begin(), index)->first;
    }
    City::CityEntityMgr& entities = City::CityEntityMgr::I();
    const Ptr<City::LCityEntity> hut = entities.OneLCityBuilding(XCfg::BuildingIDType::BuildingHut);
    if (inUse) {
        bool created = false;
        if (worker <= 0) {
            if (!hut) {
                D::Error("No build hut for the worker of queue {0}", queueId);
                co_return;
            }
            std::vector<std::int64_t> allotted;
            LUnitAllotMgr::I().GetAllotListByUnitId(hut->ID(), allotted);
            std::int64_t source = 0;
            // The new worker copies one of the hut's own builders; with none allotted there is nobody to copy.
            if (!allotted.empty()) {
                source = allotted[static_cast<size_t>(LRandom::GetRandom(0, static_cast<int>(allotted.size())))];
            }
            const Ptr<City::LCityEntity> made =
                source != 0 ? ClientWorkerCenter::CreateClientWorkerInBuilding(source, hut->ID()) : nullptr;
            // Also reached when the creation itself fails. Neither map has been changed yet, so
            // the queue's next update starts over.
            if (!made) {
                D::Error("No worker to copy for the worker of queue {0}", queueId);
                co_return;
            }
            worker = made->ID();
            created = true;
        }
        // Recorded before the wait below, so that another update of this queue in the meantime
        // finds this worker and does not make a second one.
        m_QueueWorkers.insert_or_assign(queueId, worker);
        // Out of the idle map, the worker can no longer be deleted by `ReleaseIdleWorkers`. For a
        // new worker this does nothing.
        m_IdleBuildFakeWorkers.erase(worker);
        if (created) {
            co_await engine::NextFrame();
        }
        // Read again, because the queue may have ended or moved to another building during the
        // wait. The order goes to the building of the newest record, or is not given.
        const Ptr<cspb::PlayerQueue> now = Queue::PlayerQueueMgr::I().GetQueueById(queueId);
        if (now && IsInUse(*now)) {
            ClientWorkerCenter::ClientBuild(worker, now->userID);
        }
        co_return;
    }
    if (worker > 0) {
        m_QueueWorkers.erase(queueId);
        // Starts the delay for the deletion. It comes before the check for the hut, so a worker
        // that has no hut to enter expires too.
        m_IdleBuildFakeWorkers.insert_or_assign(worker, GameTime::I().Time());
        if (!hut) {
            D::Error("No build hut for the worker of queue {0}", queueId);
            co_return;
        }
        ClientWorkerCenter::ClientEnterHouse(worker, hut->ID(), CommandSource::Player);
    }
}

void WorkerQueueJobMgr::ReleaseIdleWorkers()
{
    if (m_IdleBuildFakeWorkers.empty()) {
        return;
    }
    const std::int64_t now = GameTime::I().Time();
    std::vector<std::int64_t> expired;
    for (const auto& [worker, since] : m_IdleBuildFakeWorkers) {
        // The limit itself still counts as alive: after 30000 ms the worker stays, after 30001 ms
        // it goes.
        if (now - since > BuildFakeWorkerDestroyDelay) {
            expired.push_back(worker);
        }
    }
    // Erasing waits until the walk over the map is done, since it would disturb the iteration.
    for (const std::int64_t worker : expired) {
        m_IdleBuildFakeWorkers.erase(worker);
        City::CityEntityMgr::I().DeleteEntity(worker, false);
    }
}

} // namespace Q7::ScriptGame::Worker
