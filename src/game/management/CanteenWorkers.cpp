/*
 * Reads the worker count and the schedule states straight from WorkerMgr at each call and keeps
 * nothing between calls.
 */
#include "game/management/CanteenWorkers.h"

#include "config/tables/workers.h"
#include "game/city/worker/LCityWorker.h"
#include "game/workers/WorkerMgr.h"

#include <algorithm>

namespace Q7::ScriptGame::CanteenWorkers {

std::int32_t AllWorkerNum()
{
    return Worker::WorkerMgr::I().GetAllWorkerNum();
}

std::int32_t EatingWorkerNum()
{
    const std::int32_t eating = XCfg::ScheduleState::I().Eating();
    const std::vector<Ptr<City::LCityWorker>> workers = Worker::WorkerMgr::I().GetAllWorker();
    return static_cast<std::int32_t>(std::ranges::count_if(workers, [&](const Ptr<City::LCityWorker>& worker) {
        // A worker without its property wrap has no state to read and is not counted.
        return worker->WorkerPropWrap && worker->WorkerPropWrap->RealState == eating;
    }));
}

// Compares the present state with the one before it, so it stays true on repeated calls until
// either changes. An unknown worker gives false.
bool HasLeftEating(std::int64_t workerId)
{
    const Ptr<City::LCityWorker> worker = Worker::WorkerMgr::I().GetWorkerEntity(workerId);
    if (!worker || !worker->WorkerPropWrap) {
        return false;
    }
    const std::int32_t eating = XCfg::ScheduleState::I().Eating();
    return worker->WorkerPropWrap->RealState != eating && worker->WorkerPropWrap->OldRealState == eating;
}

} // namespace Q7::ScriptGame::CanteenWorkers
