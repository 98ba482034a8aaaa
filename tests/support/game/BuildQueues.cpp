/*
 * Makes queue records and passes them to the client's message handling directly, with no
 * connection involved.
 */
#include "support/game/BuildQueues.h"

#include "config/tables/buildings.h"
#include "net/messages/MessageMgr.h"
#include "protocol/messages/queue.h"

namespace test {

base::Ptr<cspb::PlayerQueue> BuildQueue(std::int64_t id, std::int32_t cfgId, cspb::PlayerQueueState state,
                                        std::int64_t user, std::int64_t start, std::int64_t end)
{
    const base::Ptr<cspb::PlayerQueue> queue = base::New<cspb::PlayerQueue>();
    queue->id = id;
    queue->cfgID = cfgId;
    // The type comes from the config constants and is fixed; the caller chooses the rest.
    queue->typ = XCfg::QueueType::I().Build();
    queue->state = state;
    queue->userID = user;
    queue->userStartTs = start;
    queue->userEndTs = end;
    return queue;
}

void NotifyQueues(std::vector<base::Ptr<cspb::PlayerQueue>> queues)
{
    const base::Ptr<cspb::PlayerQueueNtf> ntf = base::New<cspb::PlayerQueueNtf>();
    // The notice takes over the list but shares the queue objects, so a queue the test still holds
    // is the same one the client received.
    ntf->queues = std::move(queues);
    QEL::MessageMgr::HandleMessage(ntf);
}

} // namespace test
