#include "game/workers/WorkerModule.h"

#include "game/workers/command/WorkerCommandCtrs.h"
#include "game/workers/command/WorkerJobCommandMgr.h"

namespace Q7::ScriptGame::Worker {

void WorkerModule::Init()
{
    IsLogined = false;
}

void WorkerModule::OnSceneLoaded(const std::string& /*sceneName*/)
{
    if (IsLogined) {
        return;
    }
    ComposeSystems();
    IsLogined = true;
    DialogBubbleSystemActive(true);
}

void WorkerModule::DeInit()
{
    if (!IsLogined) {
        return;
    }
    m_SystemActivityMap.clear();
    DisposeSystems();
    IsLogined = false;
}

void WorkerModule::ComposeSystems()
{
    m_SystemActivityMap.clear();
    // TODO(feature): the path-destination marking comes first.
    // The job-command controller gives every worker its restored command, so the workers exist by now.
    m_WorkerJobCommandCtr = New<WorkerJobCommandCtr>();
    m_WorkerMealCmdCtr = New<WorkerMealCmdCtr>();
    m_WorkerSleepCmdCtr = New<WorkerSleepCmdCtr>();
    // TODO(feature): the march lines, the work bubbles and the dialog bubbles follow, in this order.
}

void WorkerModule::DisposeSystems()
{
    // TODO(feature): the dialog bubbles, the work bubbles and the march lines go first, in this order.
    if (const Ptr<WorkerSleepCmdCtr> sleep = std::exchange(m_WorkerSleepCmdCtr, nullptr)) {
        sleep->DeInit();
    }
    if (const Ptr<WorkerMealCmdCtr> meal = std::exchange(m_WorkerMealCmdCtr, nullptr)) {
        meal->DeInit();
    }
    if (const Ptr<WorkerJobCommandCtr> jobs = std::exchange(m_WorkerJobCommandCtr, nullptr)) {
        jobs->DeInit();
    }
    WorkerJobCommandMgr::I().DeInit();
    // TODO(feature): the path-destination marking goes last.
}

bool WorkerModule::IsSystemActive(SystemType type) const
{
    const auto found = m_SystemActivityMap.find(type);
    return found != m_SystemActivityMap.end() && found->second;
}

void WorkerModule::DialogBubbleSystemActive(bool active)
{
    if (!IsLogined || IsSystemActive(SystemType::DialogBubbleSystem) == active) {
        return;
    }
    m_SystemActivityMap.insert_or_assign(SystemType::DialogBubbleSystem, active);
    // TODO(feature): enable or disable the dialog-bubble system.
}

} // namespace Q7::ScriptGame::Worker
