#pragma once

#include "game/workers/WorkerTypes.h"

#include <cstdint>

namespace Q7::ScriptGame::Worker {

/// Every change of a worker's action state, also to the same state; no sender.
struct TEventWorkerActionStateChange
{
    int64_t WorkerId = 0;
    WorkerActionState ActionState = WorkerActionState::None;
    WorkerActionState OldActionState = WorkerActionState::None;
};

/// Every change of a worker's job state, also to the same state; no sender.
struct TEventWorkerJobStateChange
{
    int64_t WorkerId = 0;
    WorkerJobState JobState = WorkerJobState::None;
    WorkerJobState OldJobState = WorkerJobState::None;
};

/// A job tree reached a step; no sender.
struct TEventWorkerJobStepStateChange
{
    int64_t WorkerId = 0;
    JobStepState JobStepState = JobStepState::None;
    int64_t TargetId = 0;
};

} // namespace Q7::ScriptGame::Worker
