#pragma once

#include <cstdint>

/// What the canteen and the ration centre read of the workers. Main thread only.
namespace Q7::ScriptGame::CanteenWorkers {

/// Every worker of the city, client-only ones left out.
std::int32_t AllWorkerNum();
/// The workers whose schedule state is eating.
std::int32_t EatingWorkerNum();
/// Whether the worker just left the eating state of the schedule.
bool HasLeftEating(std::int64_t workerId);

} // namespace Q7::ScriptGame::CanteenWorkers
