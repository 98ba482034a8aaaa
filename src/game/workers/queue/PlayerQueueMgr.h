#pragma once

#include "base/containers/OrderedMap.h"
#include "core/module/SingletonModule.h"
#include "game/Fwd.h"

#include <cstdint>
#include <vector>

namespace cspb {
class DiamondSpeedupReq;
class PlayerQueue;
class PlayerQueueNtf;
} // namespace cspb

namespace Q7::ScriptGame::Queue {

/// What a slot of the build hut shows.
enum class QueueState : std::int32_t
{
    /// No queue has that config id yet.
    Lock = 0,
    Idle = 1,
    /// Working.
    Busy = 2,
    Preparing = 3,
};

/// A queue arrived from the server; the sender is `PlayerQueueMgr`.
struct TEventQueueUpdate
{
    Ptr<cspb::PlayerQueue> Queue;
};

/// The player's timed queues, as the server last sent them. The client never moves a queue by itself: it shows what
/// the notifications say. Main thread only.
///
///     if (const Ptr<cspb::PlayerQueue> queue = PlayerQueueMgr::I().GetQueueByTypeAndUser(type, buildingId)) { ... }
class PlayerQueueMgr final : public SingletonModule<PlayerQueueMgr>
{
public:
    void Init() override;
    /// Forgets every queue, so that the next account starts without them.
    void DeInit() override;

    /// Keeps each queue, replacing its earlier record, and announces it.
    void OnPlayerQueueNtf(const cspb::PlayerQueueNtf& ntf);

    Ptr<cspb::PlayerQueue> GetQueueById(std::int64_t id) const;
    /// The first in the order of arrival.
    Ptr<cspb::PlayerQueue> GetQueueByCfgId(std::int32_t cfgId) const;
    /// `queue` receives the queue found, or none.
    QueueState GetQueueStateByCfgId(std::int32_t cfgId, Ptr<cspb::PlayerQueue>& queue) const;
    QueueState GetQueueStateByCfgId(std::int32_t cfgId) const;
    bool IsQueueUnlocked(std::int32_t cfgId) const;
    /// The `Queue` rows of that type, none when it has none.
    const std::vector<std::int32_t>* GetQueueCfgIdsByType(std::int32_t queueType) const;
    Ptr<cspb::PlayerQueue> GetQueueByTypeAndUser(std::int32_t queueType, std::int64_t userId) const;
    /// Appends, without clearing the list first.
    void GetQueuesByType(std::int32_t queueType, std::vector<Ptr<cspb::PlayerQueue>>& queues) const;
    /// The queue's new state comes back as a notification.
    void RequestDiamondSpeedup(std::int64_t queueId);

    const OrderedMap<std::int64_t, Ptr<cspb::PlayerQueue>>& Queues() const { return m_Queues; }

private:
    OrderedMap<std::int64_t, Ptr<cspb::PlayerQueue>> m_Queues;
    Ptr<cspb::DiamondSpeedupReq> m_DiamondSpeedupReq;
};

} // namespace Q7::ScriptGame::Queue
