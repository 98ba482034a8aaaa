/*
 * Holds the latest record of each queue under its id and answers questions from that map.
 * Notifications fill it: a queue is stored first and announced as an event after that. The lookups
 * by other fields walk the map from its front, so the first match wins. A request for a speedup
 * leaves the map alone, and `DeInit` stops the notifications before it empties the map.
 */
#include "game/workers/queue/PlayerQueueMgr.h"

#include "core/events/EventMgr.h"
#include "game/workers/queue/PlayerQueueUtil.h"
#include "net/messages/MessageMgr.h"
#include "protocol/messages/queue.h"

namespace Q7::ScriptGame::Queue {

void PlayerQueueMgr::Init()
{
    // The request object outlives `DeInit`, so a later `Init` finds it and keeps it.
    if (!m_DiamondSpeedupReq) {
        m_DiamondSpeedupReq = New<cspb::DiamondSpeedupReq>();
    }
    MessageMgr::RegisterMsg(this, &PlayerQueueMgr::OnPlayerQueueNtf);
}

void PlayerQueueMgr::DeInit()
{
    MessageMgr::UnregisterMsg(this);
    m_Queues.clear();
}

void PlayerQueueMgr::OnPlayerQueueNtf(const cspb::PlayerQueueNtf& ntf)
{
    for (const Ptr<cspb::PlayerQueue>& queue : ntf.queues) {
        // Null entries stop here, which lets the lookups below read every stored queue without a
        // check.
        if (!queue) {
            continue;
        }
        // Stored before the event, so that a listener asking by id already gets the new record.
        // Queues further down the same notification are not in the map yet at that moment.
        m_Queues.insert_or_assign(queue->id, queue);
        EventMgr::I().FireEvent(this, TEventQueueUpdate{.Queue = queue});
    }
}

Ptr<cspb::PlayerQueue> PlayerQueueMgr::GetQueueById(std::int64_t id) const
{
    const auto found = m_Queues.find(id);
    return found == m_Queues.end() ? nullptr : found->second;
}

Ptr<cspb::PlayerQueue> PlayerQueueMgr::GetQueueByCfgId(std::int32_t cfgId) const
{
    for (const auto& [id, queue] : m_Queues) {
        if (queue->cfgID == cfgId) {
            return queue;
        }
    }
    return nullptr;
}

QueueState PlayerQueueMgr::GetQueueStateByCfgId(std::int32_t cfgId, Ptr<cspb::PlayerQueue>& queue) const
{
    // The caller's pointer is overwritten in every case, so with `Lock` it holds null and no
    // leftover.
    queue = GetQueueByCfgId(cfgId);
    if (!queue) {
        return QueueState::Lock;
    }
    switch (queue->state) {
    case cspb::PlayerQueueState::Idle:
        return QueueState::Idle;
    case cspb::PlayerQueueState::Preparing:
        return QueueState::Preparing;
    // Every state besides idle and preparing counts as busy, including one that the protocol may
    // gain later.
    default:
        return QueueState::Busy;
    }
}

QueueState PlayerQueueMgr::GetQueueStateByCfgId(std::int32_t cfgId) const
{
    Ptr<cspb::PlayerQueue> queue;
    return GetQueueStateByCfgId(cfgId, queue);
}

bool PlayerQueueMgr::IsQueueUnlocked(std::int32_t cfgId) const
{
    // The arrival of a record is what unlocks a queue; its state does not matter.
    return GetQueueByCfgId(cfgId) != nullptr;
}

const std::vector<std::int32_t>* PlayerQueueMgr::GetQueueCfgIdsByType(std::int32_t queueType) const
{
    // The answer comes from the config table, so it also lists queues that the player has not
    // unlocked.
    const auto& types = PlayerQueueUtil::Type2QueueCfgIds();
    const auto found = types.find(queueType);
    return found == types.end() ? nullptr : &found->second;
}

Ptr<cspb::PlayerQueue> PlayerQueueMgr::GetQueueByTypeAndUser(std::int32_t queueType, std::int64_t userId) const
{
    for (const auto& [id, queue] : m_Queues) {
        if (queue->typ == queueType && queue->userID == userId) {
            return queue;
        }
    }
    return nullptr;
}

void PlayerQueueMgr::GetQueuesByType(std::int32_t queueType, std::vector<Ptr<cspb::PlayerQueue>>& queues) const
{
    for (const auto& [id, queue] : m_Queues) {
        if (queue->typ == queueType) {
            queues.push_back(queue);
        }
    }
}

void PlayerQueueMgr::RequestDiamondSpeedup(std::int64_t queueId)
{
    // Covers a request made before `Init`. The same object is refilled for each send.
    if (!m_DiamondSpeedupReq) {
        m_DiamondSpeedupReq = New<cspb::DiamondSpeedupReq>();
    }
    m_DiamondSpeedupReq->queueID = queueId;
    MessageMgr::Send(*m_DiamondSpeedupReq);
}

} // namespace Q7::ScriptGame::Queue
