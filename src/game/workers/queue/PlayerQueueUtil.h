#pragma once

#include "base/containers/OrderedMap.h"
#include "game/Fwd.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace cspb {
class PlayerQueue;
} // namespace cspb

namespace Q7::ScriptGame::Queue {

/// What a queue's times and extras mean: remaining time, progress and the price of finishing it now. Main thread only.
namespace PlayerQueueUtil {

/// The extra that tells a construction (1) from an upgrade (2).
inline constexpr std::string_view QueueExtType = "Type";

/// Milliseconds until the end of its use, never below 0. At 0 nothing happens until the server says so.
std::int64_t RemainTime(const cspb::PlayerQueue& queue);
/// 0 to 1 over the span of its use; 0 for an empty span.
float Progress(const cspb::PlayerQueue& queue);
/// The diamonds that finish it now, at least 1.
std::int64_t SpeedUpDiamond(const cspb::PlayerQueue& queue);
/// False, with 0, when the extra is missing or no decimal number.
bool GetExtType(const cspb::PlayerQueue& queue, std::int32_t& type);
/// The config ids of the `Queue` rows by their type, in table order; made on first use and kept.
const OrderedMap<std::int32_t, std::vector<std::int32_t>>& Type2QueueCfgIds();
/// The workers of the first building that serves the queue's type, at its level; 0 without a row or a building.
std::int32_t GetQueueMaxWorkerNum(std::int32_t queueCfgId);

} // namespace PlayerQueueUtil
} // namespace Q7::ScriptGame::Queue
