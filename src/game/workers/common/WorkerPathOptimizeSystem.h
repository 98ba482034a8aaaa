#pragma once

#include "base/containers/OrderedMap.h"
#include "base/math/Vector2Int.h"
#include "base/object/Object.h"
#include "game/Fwd.h"

#include <cstdint>

namespace Q7::ScriptGame::City::Event {
struct TEventLCityEntityDelete;
} // namespace Q7::ScriptGame::City::Event

namespace Q7::ScriptGame::Worker {

struct TEventWorkerActionStateChange;

/// Spreads the places where workers stop: when a worker sets out, the cell where it will stand is marked, so that the
/// searches that price the mark steer round it. A worker holds one mark at most; it moves with the worker's next move
/// and goes with the worker. Lives while the worker module's systems are composed. Main thread only.
class WorkerPathOptimizeSystem final : public Object
{
public:
    /// Starts listening.
    WorkerPathOptimizeSystem();
    /// Stops listening; the marks stay on the grid.
    void DeInit();

    /// None when the worker holds no mark.
    const base::Vector2Int* MarkOf(std::int64_t workerId) const;

private:
    void OnActionStateChange(const TEventWorkerActionStateChange& event);
    void OnEntityDelete(const City::Event::TEventLCityEntityDelete& event);
    void RemoveMark(std::int64_t workerId);

    OrderedMap<std::int64_t, base::Vector2Int> m_WorkerPathOptimizeList;
};

} // namespace Q7::ScriptGame::Worker
