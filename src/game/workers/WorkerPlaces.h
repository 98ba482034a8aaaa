#pragma once

#include "base/math/Vector3.h"
#include "game/Fwd.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Q7::ScriptGame::Worker {

/// What the workers ask of the city's houses, gather sites, refugee units and canteen. Main thread only.
namespace WorkerPlaces {

/// The first dwelling with a free bed that grants one to the worker; 0 when none does.
int64_t TryFindHouse(int64_t workerId);
/// Frees the worker's bed; nothing when the house is gone.
void ReleaseBed(int64_t houseId, int64_t workerId);

/// Where a refugee worker waits on its unit, and what it plays there.
struct AnimSpot
{
    base::Vector3 Position;
    std::string AnimName;
};
/// None when the unit has no figure.
std::optional<AnimSpot> RefugeeSpot(int64_t unitId, int64_t workerId);

/// The gather point recorded for the worker, 0 when none.
int64_t GatherChildOf(int64_t workerId);
/// Asks the server to let these workers gather at the site again.
void RequestRecoverGather(int64_t siteId, const std::vector<int64_t>& workerIds);

/// During a meal, how many workers are to be sent to eat (0 when it serves itself); none outside a meal.
std::optional<int32_t> MealHungryToSend();

} // namespace WorkerPlaces
} // namespace Q7::ScriptGame::Worker
