#pragma once

#include "game/Fwd.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace Q7::ScriptGame {

/// One of the player's logic buildings, as the management rules see it.
struct CityBuildingInfo
{
    std::int64_t Id = 0;
    std::int32_t CfgId = 0;
    std::int32_t Level = 0;
};

/// What the management rules read of the city's entities, the player's queues and the workers. The city installs its
/// answers; until it does, the city is empty. Main thread only.
class ICityQuery
{
public:
    virtual ~ICityQuery() = default;

    /// Every logic building of that type, whatever its state, in entity order.
    virtual std::vector<CityBuildingInfo> BuildingsOfType(std::int32_t cfgId) const = 0;
    virtual std::optional<CityBuildingInfo> Building(std::int64_t unitId) const = 0;
    /// The states (`cspb::PlayerQueueState`) of the player's queues of one `QueueType`.
    virtual std::vector<std::int32_t> QueueStates(std::int32_t queueType) const = 0;
    /// The designer id of a worker, 0 when there is no such worker.
    virtual std::int32_t WorkerCfgId(std::int64_t workerId) const = 0;
};

namespace CityQuery {

/// The installed answers, or those of an empty city. `nullptr` uninstalls them.
const ICityQuery& Get();
void Install(const ICityQuery* query);

/// The first building of that type, none when the player has none.
std::optional<CityBuildingInfo> FirstOfType(std::int32_t cfgId);

} // namespace CityQuery
} // namespace Q7::ScriptGame
