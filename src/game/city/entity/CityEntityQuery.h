#pragma once

#include "game/management/CityQuery.h"

namespace Q7::ScriptGame::City {

/// The management rules' view of the city, answered from the entity manager's registries.
class CityEntityQuery final : public ICityQuery
{
public:
    std::vector<CityBuildingInfo> BuildingsOfType(std::int32_t cfgId) const override;
    std::optional<CityBuildingInfo> Building(std::int64_t unitId) const override;
    std::vector<std::int32_t> QueueStates(std::int32_t queueType) const override;
    std::int32_t WorkerCfgId(std::int64_t workerId) const override;
};

} // namespace Q7::ScriptGame::City
