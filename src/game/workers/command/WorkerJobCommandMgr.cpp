/*
 * Keeps the one current command of each worker and the controller that carries it out. A new
 * command must pass the filter; it then cancels the old one, is recorded, and starts a pooled
 * controller on the jobs listed for its type. When the controller reports completion, the worker
 * is ordered to rest. Command and controller sit in two maps under the same worker id, which are
 * filled and emptied together.
 */
#include "game/workers/command/WorkerJobCommandMgr.h"

#include "core/events/EventMgr.h"
#include "core/log/D.h"
#include "game/city/entity/CityEntityEvents.h"
#include "game/workers/WorkerUtil.h"
#include "game/workers/ai/WorkerCtrJobAIGeneral.h"

#include <algorithm>

namespace Q7::ScriptGame::Worker {

WorkerJobCommandMgr::WorkerJobCommandMgr()
{
    using Job = WorkerJobState;
    // JobsOf looks types up with at(), so a command type that can pass the filter needs an entry
    // here. Controllers receive a pointer to the job list inside this map, so entries must not be
    // removed or replaced while one runs.
    m_CmdToJobCtrMap = {
        {CommandType::Build, {Job::Build}},
        {CommandType::Gather, {Job::Gather}},
        {CommandType::Rest, {Job::Rest}},
        {CommandType::Meal, {Job::Meal}},
        {CommandType::Sleeping, {Job::Sleeping}},
        {CommandType::SeekHelp, {Job::SeekHelp}},
        {CommandType::Rescue, {Job::Rescue}},
        {CommandType::EnterHouse, {Job::EnterHouse}},
        {CommandType::BuildInteraction, {Job::BuildInteraction}},
        {CommandType::Repair, {Job::Repair}},
    };
    m_AICtrPool.reserve(kInitialCapacity);
    Listen();
}

void WorkerJobCommandMgr::Listen()
{
    QEL::EventMgr::I().RegisterEvent(this, &WorkerJobCommandMgr::OnEntityDelete);
}

const std::vector<WorkerJobState>& WorkerJobCommandMgr::JobsOf(CommandType type) const
{
    return m_CmdToJobCtrMap.at(type);
}

void WorkerJobCommandMgr::CommandExecute(CommandType commandType, int64_t workerId, int64_t targetId,
                                         CommandSource source)
{
    // Tested before the cancel, so a refused command leaves the current one running.
    if (WorkerUtil::FilterWorkerJobCommand(commandType, workerId, targetId)) {
        return;
    }
    CommandCancel(workerId);
    // Both maps are filled before ReInit, so that GetCommandInfo already answers with the new
    // command if the start leads to a step change.
    m_CurrentCommandMap.insert_or_assign(workerId, CommandInfo{workerId, commandType, source});
    const Ptr<WorkerCtrJobAIGeneral> controller = TakeController();
    m_CurrentAICtrMap.insert_or_assign(workerId, controller);
    D::I().Log("工人{0},执行命令{1},来源{2}", workerId, ToString(commandType), ToString(source));
    controller->ReInit(workerId, targetId, &JobsOf(commandType), {this, &WorkerJobCommandMgr::OnCommandComplete});
}

void WorkerJobCommandMgr::CommandCancel(int64_t workerId)
{
    const auto found = m_CurrentAICtrMap.find(workerId);
    if (found == m_CurrentAICtrMap.end()) {
        m_CurrentCommandMap.erase(workerId);
        return;
    }
    // This copy keeps the controller alive once its entry is erased. Both entries are gone before
    // it is stopped, so a query made meanwhile finds no command.
    const Ptr<WorkerCtrJobAIGeneral> controller = found->second;
    m_CurrentAICtrMap.erase(found);
    m_CurrentCommandMap.erase(workerId);
    GiveBack(controller);
}

std::optional<CommandInfo> WorkerJobCommandMgr::GetCommandInfo(int64_t workerId) const
{
    const auto found = m_CurrentCommandMap.find(workerId);
    return found != m_CurrentCommandMap.end() ? std::optional<CommandInfo>(found->second) : std::nullopt;
}

void WorkerJobCommandMgr::OnCommandComplete(int64_t workerId)
{
    // Rest takes the normal path, so the finished controller is stopped and pooled from within its
    // own callback. The pool hands out the last one returned, so the same controller may be the
    // one that then runs Rest.
    CommandExecute(CommandType::Rest, workerId, 0, CommandSource::Server);
}

void WorkerJobCommandMgr::OnEntityDelete(const City::Event::TEventLCityEntityDelete& event)
{
    // The event covers city entities that are not workers too; for an id without a command the
    // cancel changes nothing.
    CommandCancel(event.ID);
}

Ptr<WorkerCtrJobAIGeneral> WorkerJobCommandMgr::TakeController()
{
    if (m_AICtrPool.empty()) {
        return New<WorkerCtrJobAIGeneral>();
    }
    Ptr<WorkerCtrJobAIGeneral> controller = m_AICtrPool.back();
    m_AICtrPool.pop_back();
    return controller;
}

void WorkerJobCommandMgr::GiveBack(const Ptr<WorkerCtrJobAIGeneral>& controller)
{
    controller->DeInit();
    // A controller pooled twice would later be handed to two workers at once, hence the search.
    // Above the cap it is not kept, and goes when its last holder lets go.
    if (m_AICtrPool.size() < kMaxPooled && std::ranges::find(m_AICtrPool, controller) == m_AICtrPool.end()) {
        m_AICtrPool.push_back(controller);
    }
}

void WorkerJobCommandMgr::DeInit()
{
    // Taken out first: stopping a controller must not walk a map that changes.
    std::vector<Ptr<WorkerCtrJobAIGeneral>> running;
    running.reserve(m_CurrentAICtrMap.size());
    for (const auto& [worker, controller] : m_CurrentAICtrMap) {
        running.push_back(controller);
    }
    // With the maps emptied first, a cancel that comes in while the controllers stop finds nothing
    // and cannot put one back into the pool.
    m_CurrentAICtrMap.clear();
    m_CurrentCommandMap.clear();
    for (const Ptr<WorkerCtrJobAIGeneral>& controller : running) {
        controller->DeInit();
    }
    for (const Ptr<WorkerCtrJobAIGeneral>& controller : m_AICtrPool) {
        controller->DeInit();
    }
    m_AICtrPool.clear();
}

} // namespace Q7::ScriptGame::Worker
