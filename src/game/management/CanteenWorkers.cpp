#include "game/management/CanteenWorkers.h"

namespace Q7::ScriptGame::CanteenWorkers {

// TODO(feature): these read the worker queries (the count of all workers, and each worker's schedule state and the
// one before it) once the worker module exists; until then the city has no workers.
std::int32_t AllWorkerNum()
{
    return 0;
}

std::int32_t EatingWorkerNum()
{
    return 0;
}

bool HasLeftEating(std::int64_t /*workerId*/)
{
    return false;
}

} // namespace Q7::ScriptGame::CanteenWorkers
