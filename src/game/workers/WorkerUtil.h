#pragma once

#include "game/Fwd.h"
#include "game/workers/WorkerTypes.h"

#include <cstdint>
#include <set>
#include <utility>
#include <vector>

namespace cspb {
class WorkerStateInfo;
} // namespace cspb

namespace XCfg {
struct WorkerSatisfaction;
} // namespace XCfg

namespace Q7::ScriptGame::Worker {

struct TEventWorkerJobStepStateChange;

/// Turns a worker's server state into a job command, names the bubble of a job step, and reads satisfaction bands.
/// Main thread only.
namespace WorkerUtil {

inline constexpr int32_t MaxSatisfaction = 10000;

/// The work types that make a building-interaction command. The designer's constants are read at the first call.
const std::set<int32_t>& BuildInteractionCmdMap();

/// A builder follows the city's state; any other worker its own special state, when it has one.
int32_t InfoStateToRealState(int32_t scheduleState, const cspb::WorkerStateInfo* stateInfo);
CommandType ResolveInfoStateToCommandType(int32_t realState, int32_t workType, bool isClient);
/// Whether the worker runs the job that the command would start already. Never while an exit is pending: the job
/// state then still is the one being left.
bool FilterWorkerJobCommand(CommandType type, int64_t workerId, int64_t targetId);
/// The bubble's (task type, sub id) of a job step; (0, 0) unless it is on its way.
std::pair<int32_t, int32_t> ResolveWorkerStepState(const TEventWorkerJobStepStateChange& stepInfo);
/// Starts a one-shot action; nothing for the others.
void WorkerActionStateExeAction(int64_t workerId, WorkerActionState actionState);

/// By `Right`, rising; made once.
const std::vector<Ptr<XCfg::WorkerSatisfaction>>& SortedWorkerSatisfactionCfg();
/// The first band whose `Right` reaches the value, else the highest; none without rows.
Ptr<XCfg::WorkerSatisfaction> GetWorkerSatisfactionCfg(int32_t satisfaction);
int32_t ToSatisfaction(int32_t dissatisfaction);

} // namespace WorkerUtil
} // namespace Q7::ScriptGame::Worker
