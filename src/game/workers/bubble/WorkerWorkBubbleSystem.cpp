/*
 * Puts a job icon over a worker during the steps of a player's command, and separately runs the
 * repeating timer behind policy chatter. On a job step event the icon part closes the worker's old
 * bubble, checks the command's source, finds a table row for the step and keeps the new bubble's
 * id by worker so that it can be closed later. The timer part passes between StartPolicyTimer and
 * Trigger: a trigger counts up, calls the handler and starts the next wait, until the configured
 * count is reached and the end callback receives the timer.
 */
#include "game/workers/bubble/WorkerWorkBubbleSystem.h"

#include "config/tables/constants.h"
#include "config/tables/workers.h"
#include "core/events/EventMgr.h"
#include "engine/streams/Timers.h"
#include "game/kit/utils/LRandom.h"
#include "game/kit/widget/UnifyBubbles.h"
#include "game/kit/widget/WidgetRgsConf.h"
#include "game/workers/WorkerEvents.h"
#include "game/workers/WorkerUtil.h"
#include "game/workers/bubble/WorkerBubbleMgr.h"
#include "game/workers/command/WorkerJobCommandMgr.h"

namespace Q7::ScriptGame::Worker {

WorkerWorkBubbleSystem::WorkerWorkBubbleSystem()
{
    EventMgr::I().RegisterEvent(this, &WorkerWorkBubbleSystem::OnJobStepStateChange);
}

void WorkerWorkBubbleSystem::DeInit()
{
    EventMgr::I().UnregisterEvent(this);
    for (const auto& [worker, bubble] : m_WorkerBubbleMap) {
        WorkerBubbleMgr::I().CloseWorkerBubble(worker, bubble);
    }
    m_WorkerBubbleMap.clear();
}

std::int64_t WorkerWorkBubbleSystem::BubbleOf(std::int64_t workerId) const
{
    const auto found = m_WorkerBubbleMap.find(workerId);
    return found == m_WorkerBubbleMap.end() ? 0 : found->second;
}

void WorkerWorkBubbleSystem::OnJobStepStateChange(const TEventWorkerJobStepStateChange& event)
{
    if (const auto found = m_WorkerBubbleMap.find(event.WorkerId); found != m_WorkerBubbleMap.end()) {
        // The id is copied because the erase ends the iterator. The entry goes before the close
        // call, so BubbleOf already answers 0 while the bubble closes.
        const std::int64_t bubble = found->second;
        m_WorkerBubbleMap.erase(found);
        WorkerBubbleMgr::I().CloseWorkerBubble(event.WorkerId, bubble);
    }
    if (event.JobStepState == JobStepState::None) {
        return;
    }
    const std::optional<CommandInfo> command = WorkerJobCommandMgr::I().GetCommandInfo(event.WorkerId);
    if (!command || command->Source != CommandSource::Player) {
        return;
    }
    const auto [taskType, subId] = WorkerUtil::ResolveWorkerStepState(event);
    XCfg::WorkerBubble::Container& rows = XCfg::WorkerBubble::I();
    // Task type 3 with sub id 12 gives row 3000012. Sub ids must stay below 1000000, or they would
    // run into the rows of the next task type.
    const std::int32_t rowId = taskType * 1000000 + subId;
    // The table warns of a missing row itself.
    const Ptr<XCfg::WorkerBubble> row = rows.Get(rowId);
    if (!row) {
        return;
    }
    const Ptr<UnifyIconBubble::Para> para = New<UnifyIconBubble::Para>();
    para->Icon = row->Displaykey;
    const std::int64_t bubble = WorkerBubbleMgr::I().OpenWorkerBubble<UnifyIconBubble>(
        event.WorkerId, m_BubblePriority, std::string(WidgetRgsConf::StyleWorker), para);
    // An id of 0 means that no bubble was opened. It is not stored, so there is nothing to close
    // at the next step.
    if (bubble != 0) {
        m_WorkerBubbleMap.insert_or_assign(event.WorkerId, bubble);
    }
}

void WorkerBubblePolicyTimer::StartPolicyTimer(int policyDialogType, Handler policyWorkerBubbleHandle,
                                               EndHandler onTimerEnd)
{
    m_PolicyDialogType = policyDialogType;
    m_PolicyWorkerBubbleHandle = std::move(policyWorkerBubbleHandle);
    m_PolicyWorkerBubbleTimerEnd = std::move(onTimerEnd);
    // A count of 0 marks a fresh or disposed timer, which triggers without a wait; later rounds
    // come here from Trigger with a higher count and get the random delay.
    if (m_TimerCount == 0) {
        Trigger();
        return;
    }
    const Cfg::Range<std::int32_t>& cd = XCfg::ConstCity::I().WorkerBubblePolicyCD();
    const int delay = LRandom::GetRandom(cd.Min(), cd.Max());
    m_PolicyTimer.Dispose();
    m_PolicyTimer = engine::ObserveTimer(delay).Subscribe(this, [this] {
        // Cleared before triggering, so IsPending is false while the handler runs and the restart
        // does not dispose of the subscription that is just firing.
        m_PolicyTimer = {};
        Trigger();
    });
}

void WorkerBubblePolicyTimer::Trigger()
{
    ++m_TimerCount;
    // With a limit of 3 the handler runs at counts 1 and 2, and the third trigger goes to the end
    // callback alone.
    if (m_TimerCount < XCfg::ConstCity::I().WorkerBubblePolicyTimes()) {
        // Copies: the handler may dispose of this timer.
        const Handler handler = m_PolicyWorkerBubbleHandle;
        const EndHandler onEnd = m_PolicyWorkerBubbleTimerEnd;
        handler(m_PolicyDialogType);
        // Dispose sets the count to 0, so a handler that disposed of this timer is not followed by
        // a restart, which at count 0 would trigger again at once.
        if (m_TimerCount > 0) {
            StartPolicyTimer(m_PolicyDialogType, handler, onEnd);
        }
        return;
    }
    // Copied so that the callback may start this timer again, which overwrites the member. The
    // count stays at the limit until Dispose, so a timer must be disposed of before its reuse.
    const EndHandler onEnd = m_PolicyWorkerBubbleTimerEnd;
    onEnd(*this);
}

void WorkerBubblePolicyTimer::Dispose()
{
    m_PolicyTimer.Dispose();
    m_PolicyTimer = {};
    m_PolicyDialogType = 0;
    m_TimerCount = 0;
    m_PolicyWorkerBubbleHandle = nullptr;
}

} // namespace Q7::ScriptGame::Worker
