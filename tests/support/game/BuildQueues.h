#pragma once

#include "base/object/Ptr.h"

#include <cstdint>
#include <vector>

namespace cspb {
class PlayerQueue;
enum class PlayerQueueState : int32_t;
} // namespace cspb

namespace test {

/// A build queue as the server describes it: used by `user` from `start` to `end` when those are not 0.
base::Ptr<cspb::PlayerQueue> BuildQueue(std::int64_t id, std::int32_t cfgId, cspb::PlayerQueueState state,
                                        std::int64_t user = 0, std::int64_t start = 0, std::int64_t end = 0);
/// Hands the client the server's notice of these queues.
void NotifyQueues(std::vector<base::Ptr<cspb::PlayerQueue>> queues);

} // namespace test
