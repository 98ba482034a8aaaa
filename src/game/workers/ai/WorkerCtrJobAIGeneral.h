#pragma once

#include "base/object/Callback.h"
#include "base/object/Object.h"
#include "game/Fwd.h"
#include "game/city/entity/CityEntityMgr.h"
#include "game/workers/WorkerTypes.h"

#include <cstdint>
#include <vector>

namespace Q7::ScriptGame::City {
class LCityWorker;
} // namespace Q7::ScriptGame::City

namespace Q7::ScriptGame::Worker {

class WorkerJobModel;

/// Feeds one command's list of jobs to a worker's job model, one after the other: the next when the last has ended by
/// itself (job state `None`), and the callback once after the last. Main thread only.
class WorkerCtrJobAIGeneral final : public base::Object
{
public:
    /// Starts the first job at once, then checks once a frame.
    void ReInit(int64_t workerId, int64_t targetId, const std::vector<WorkerJobState>* jobList,
                Action<int64_t> onComplete);
    void DeInit();

    int64_t WorkerId() const { return m_WorkerId; }

private:
    /// Throws `std::out_of_range` for a job state that no command runs.
    void ExeJobByState();
    void Update(float deltaTime);
    WorkerJobModel* JobModel();

    int32_t m_CurIndex = 0;
    int64_t m_WorkerId = 0;
    City::CityEntityHandle<City::LCityWorker> m_Worker;
    int64_t m_TargetId = 0;
    Action<int64_t> m_OnComplete;
    const std::vector<WorkerJobState>* m_JobList = nullptr;
};

} // namespace Q7::ScriptGame::Worker
