#pragma once

#include "base/object/Object.h"
#include "game/Fwd.h"
#include "game/workers/WorkerTypes.h"

#include <cstdint>
#include <set>

namespace Q7::ScriptGame::City::Event {
struct TEventCityScheduleStateChange;
struct TEventOnOpenWorkerListenCmd;
} // namespace Q7::ScriptGame::City::Event

namespace Q7::ScriptGame::Worker {

struct TEventWorkerCreated;
struct TEventWorkerServerStateChange;
class WorkerJobCommandMgr;

/// Turns the server's worker states into job commands: restores every worker's command when made, for each new
/// worker and for each worker the tutorial lets go, and follows state changes except gathering, meals, rescue and
/// sleep, which others order. Made and disposed by the worker module. Main thread only.
class WorkerJobCommandCtr final : public base::Object
{
public:
    WorkerJobCommandCtr();
    void DeInit();

    /// The command of the worker's present state, for a worker that had none or lost it.
    void InitRecoverCmd(int64_t workerId);

private:
    void OnWorkerServerStateChange(const TEventWorkerServerStateChange& event);
    void OnCityScheduleStateChange(const City::Event::TEventCityScheduleStateChange& event);
    void OnWorkerCreated(const TEventWorkerCreated& event);
    void OnOpenWorkerListenCmd(const City::Event::TEventOnOpenWorkerListenCmd& event);

    WorkerJobCommandMgr* m_CommandMgr = nullptr;
    const std::set<CommandType> m_CmdExcludeRecover{CommandType::Meal, CommandType::Rescue};
    const std::set<CommandType> m_CmdExclude{CommandType::Gather, CommandType::Meal, CommandType::Rescue,
                                             CommandType::Sleeping};
};

/// Sends workers to eat when the city's meal begins, and to rest when a worker's own state asks for a meal; at a
/// log-in during a meal it sends the first hungry ones. Main thread only.
class WorkerMealCmdCtr final : public base::Object
{
public:
    WorkerMealCmdCtr();
    void DeInit();

private:
    void OnWorkerServerStateChange(const TEventWorkerServerStateChange& event);
};

/// Sends workers to bed: to a free bed of a dwelling when there is one, else onto the board. Main thread only.
class WorkerSleepCmdCtr final : public base::Object
{
public:
    WorkerSleepCmdCtr();
    void DeInit();

    /// Only for a listening worker that is not asleep already.
    void ExeSleepCmd(int64_t workerId);

private:
    void OnWorkerServerStateChange(const TEventWorkerServerStateChange& event);
    void OnCityScheduleStateChange(const City::Event::TEventCityScheduleStateChange& event);
};

} // namespace Q7::ScriptGame::Worker
