/*
 * Builds the worker systems on the first scene load, guards them with one log-in flag, and takes
 * them apart again on shutdown. The flag makes later scene loads do nothing until DeInit clears
 * it. A small activity map remembers which switchable systems are on, and an absent entry means
 * off.
 */
#include "game/workers/WorkerModule.h"

#include "game/workers/bubble/WorkerBubbleMgr.h"
#include "game/workers/bubble/WorkerDialogBubbleSystem.h"
#include "game/workers/bubble/WorkerMarchLineSystem.h"
#include "game/workers/bubble/WorkerWorkBubbleSystem.h"
#include "game/workers/command/WorkerCommandCtrs.h"
#include "game/workers/command/WorkerJobCommandMgr.h"
#include "game/workers/common/WorkerPathOptimizeSystem.h"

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
    // Must be set before the switch below, which ignores calls while the flag is false; the
    // chatter would otherwise stay off.
    IsLogined = true;
    DialogBubbleSystemActive(true);
}

void WorkerModule::DeInit()
{
    if (!IsLogined) {
        return;
    }
    m_SystemActivityMap.clear();
    // The systems go before the two bubble managers, so their own DeInit still runs while the
    // managers are up.
    DisposeSystems();
    // The widgets of every bubble went with the city.
    WorkerBubbleMgr::I().DeInit();
    BuildBubbleMgr::I().DeInit();
    IsLogined = false;
}

void WorkerModule::ComposeSystems()
{
    // Without this, an old "on" entry would make the first switch look redundant, and the new
    // dialog system would not be activated.
    m_SystemActivityMap.clear();
    WorkerBubbleMgr::I().Init();
    m_WorkerPathOptimizeSystem = New<WorkerPathOptimizeSystem>();
    // The job-command controller gives every worker its restored command, so the workers exist by now.
    m_WorkerJobCommandCtr = New<WorkerJobCommandCtr>();
    m_WorkerMealCmdCtr = New<WorkerMealCmdCtr>();
    m_WorkerSleepCmdCtr = New<WorkerSleepCmdCtr>();
    m_WorkerMarchLineSystem = New<WorkerMarchLineSystem>();
    m_WorkerWorkBubbleSystem = New<WorkerWorkBubbleSystem>();
    m_WorkerDialogBubbleSystem = New<WorkerDialogBubbleSystem>();
}

// Each member is emptied before its system's DeInit runs, so the getters return null meanwhile and
// a second pass finds nothing to do. The local pointer keeps the system alive until its DeInit
// returns.
void WorkerModule::DisposeSystems()
{
    if (const Ptr<WorkerDialogBubbleSystem> dialogs = std::exchange(m_WorkerDialogBubbleSystem, nullptr)) {
        dialogs->DeInit();
    }
    if (const Ptr<WorkerWorkBubbleSystem> bubbles = std::exchange(m_WorkerWorkBubbleSystem, nullptr)) {
        bubbles->DeInit();
    }
    if (const Ptr<WorkerMarchLineSystem> lines = std::exchange(m_WorkerMarchLineSystem, nullptr)) {
        lines->DeInit();
    }
    if (const Ptr<WorkerSleepCmdCtr> sleep = std::exchange(m_WorkerSleepCmdCtr, nullptr)) {
        sleep->DeInit();
    }
    if (const Ptr<WorkerMealCmdCtr> meal = std::exchange(m_WorkerMealCmdCtr, nullptr)) {
        meal->DeInit();
    }
    if (const Ptr<WorkerJobCommandCtr> jobs = std::exchange(m_WorkerJobCommandCtr, nullptr)) {
        jobs->DeInit();
    }
    // Comes after the three command controllers are gone, so none of them is left to use the
    // manager.
    WorkerJobCommandMgr::I().DeInit();
    if (const Ptr<WorkerPathOptimizeSystem> marks = std::exchange(m_WorkerPathOptimizeSystem, nullptr)) {
        marks->DeInit();
    }
}

bool WorkerModule::IsSystemActive(SystemType type) const
{
    const auto found = m_SystemActivityMap.find(type);
    return found != m_SystemActivityMap.end() && found->second;
}

// The state is recorded even if the system pointer is null. Asking for the current state returns
// early, so SetActive is called only on a change.
void WorkerModule::DialogBubbleSystemActive(bool active)
{
    if (!IsLogined || IsSystemActive(SystemType::DialogBubbleSystem) == active) {
        return;
    }
    m_SystemActivityMap.insert_or_assign(SystemType::DialogBubbleSystem, active);
    if (m_WorkerDialogBubbleSystem) {
        m_WorkerDialogBubbleSystem->SetActive(active);
    }
}

} // namespace Q7::ScriptGame::Worker
