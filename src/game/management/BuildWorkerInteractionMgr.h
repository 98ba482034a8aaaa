#pragma once

#include "base/containers/OrderedMap.h"
#include "core/singleton/Singleton.h"
#include "game/Fwd.h"

#include <cstdint>
#include <vector>

namespace Q7::ScriptGame {

/// Raised when a worker arrives in a building or leaves it.
struct TEventOnBuildWorkerInteractionChange
{
    std::int64_t BuildId = 0;
    std::int64_t WorkerId = 0;
    bool IsArrived = false;
};

/// Which workers are inside each building now, in the order of their arrival. Main thread only.
class BuildWorkerInteractionMgr final : public Singleton<BuildWorkerInteractionMgr>
{
public:
    /// A worker that arrives twice is listed twice.
    void RequestArriveBuild(std::int64_t buildId, std::int64_t workerId);
    /// Raises the event whenever the building has a list, even for a worker that was not in it.
    void RequestLeaveBuild(std::int64_t buildId, std::int64_t workerId);
    /// -1 when the worker is not inside.
    int GetWorkerIndex(std::int64_t buildId, std::int64_t workerId) const;
    int GetWorkerCount(std::int64_t buildId) const;

private:
    OrderedMap<std::int64_t, std::vector<std::int64_t>> m_Data;
};

} // namespace Q7::ScriptGame
