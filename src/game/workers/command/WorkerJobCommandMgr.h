#pragma once

#include "core/singleton/Singleton.h"
#include "game/Fwd.h"
#include "game/workers/WorkerTypes.h"

#include <cstdint>
#include <map>
#include <optional>
#include <unordered_map>
#include <vector>

namespace Q7::ScriptGame::City::Event {
struct TEventLCityEntityDelete;
} // namespace Q7::ScriptGame::City::Event

namespace Q7::ScriptGame::Worker {

class WorkerCtrJobAIGeneral;

/// Keeps at most one command per worker and runs it through a job controller, which feeds the worker's job model
/// one job after the other; once all of a command's jobs have ended by themselves, the worker is sent to rest. It
/// outlives log-outs. Main thread only.
///
///     WorkerJobCommandMgr::I().CommandExecute(CommandType::Build, workerId, buildingId, CommandSource::Player);
class WorkerJobCommandMgr final : public QEL::Singleton<WorkerJobCommandMgr>
{
public:
    static constexpr size_t kInitialCapacity = 10;
    static constexpr size_t kMaxPooled = 10000;

    WorkerJobCommandMgr();

    /// Dropped when the worker runs that job already; else replaces the worker's command.
    void CommandExecute(CommandType commandType, int64_t workerId, int64_t targetId, CommandSource source);
    /// Ends the command and leaves the job running until the next order.
    void CommandCancel(int64_t workerId);
    /// None when the worker has no command.
    std::optional<CommandInfo> GetCommandInfo(int64_t workerId) const;
    const std::vector<WorkerJobState>& JobsOf(CommandType type) const;
    /// Listens for deleted entities; again after the event bus has been reset.
    void Listen();
    /// Stops every command; the manager stays usable.
    void DeInit();

    size_t CommandCount() const { return m_CurrentCommandMap.size(); }
    size_t PooledControllerCount() const { return m_AICtrPool.size(); }

private:
    void OnCommandComplete(int64_t workerId);
    void OnEntityDelete(const City::Event::TEventLCityEntityDelete& event);
    Ptr<WorkerCtrJobAIGeneral> TakeController();
    void GiveBack(const Ptr<WorkerCtrJobAIGeneral>& controller);

    std::map<CommandType, std::vector<WorkerJobState>> m_CmdToJobCtrMap;
    // Hashed without an order: a worker's command is replaced whenever its job changes, and an ordered map's erase
    // moved every later entry, some thousand of them in a large city, for each worker that set off.
    std::unordered_map<int64_t, CommandInfo> m_CurrentCommandMap;
    std::unordered_map<int64_t, Ptr<WorkerCtrJobAIGeneral>> m_CurrentAICtrMap;
    std::vector<Ptr<WorkerCtrJobAIGeneral>> m_AICtrPool;
};

} // namespace Q7::ScriptGame::Worker
