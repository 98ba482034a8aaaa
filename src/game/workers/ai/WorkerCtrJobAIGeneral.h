#pragma once

#include "base/object/Callback.h"
#include "base/object/Object.h"
#include "game/Fwd.h"
#include "game/city/worker/WorkerModelHandle.h"
#include "game/workers/WorkerTypes.h"

#include <cstdint>
#include <vector>

namespace Q7::ScriptGame::Worker {

class WorkerJobModel;

/// Feeds one command's list of jobs to a worker's job model, one after the other: the next when the last has ended by
/// itself (job state `None`), and the callback once after the last. Main thread only.
///
/// It starts a line of memory, so that what the check of a frame reads lies in one line.
class alignas(64) WorkerCtrJobAIGeneral final : public base::Object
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

    // What the check of a frame reads, together.
    City::WorkerModelHandle<WorkerJobModel> m_JobModel;
    const std::vector<WorkerJobState>* m_JobList = nullptr;
    int32_t m_CurIndex = 0;
    int64_t m_WorkerId = 0;
    int64_t m_TargetId = 0;
    Action<int64_t> m_OnComplete;
};

} // namespace Q7::ScriptGame::Worker
