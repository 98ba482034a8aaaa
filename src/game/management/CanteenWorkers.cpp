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
    const auto workers = Worker::WorkerMgr::I().GetAllWorker();
    return static_cast<std::int32_t>(std::ranges::count_if(workers, [eating](const auto& worker) {
        return worker->WorkerPropWrap && worker->WorkerPropWrap->RealState == eating;
    }));
}

bool HasLeftEating(std::int64_t workerId)
{
    const std::int32_t eating = XCfg::ScheduleState::I().Eating();
    const Ptr<City::LCityWorker> worker = Worker::WorkerMgr::I().GetWorkerEntity(workerId);
    return worker && worker->WorkerPropWrap && worker->WorkerPropWrap->OldRealState == eating &&
           worker->WorkerPropWrap->RealState != eating;
}

} // namespace Q7::ScriptGame::CanteenWorkers
