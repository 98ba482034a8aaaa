#include "game/management/CityQuery.h"

namespace Q7::ScriptGame {
namespace {

// The answers before the city's entities install theirs, and after they leave.
class EmptyCity final : public ICityQuery
{
public:
    std::vector<CityBuildingInfo> BuildingsOfType(std::int32_t /*cfgId*/) const override { return {}; }
    std::optional<CityBuildingInfo> Building(std::int64_t /*unitId*/) const override { return std::nullopt; }
    std::vector<std::int32_t> QueueStates(std::int32_t /*queueType*/) const override { return {}; }
    std::int32_t WorkerCfgId(std::int64_t /*workerId*/) const override { return 0; }
};

const EmptyCity kEmptyCity;
const ICityQuery* g_Installed = nullptr;

} // namespace

namespace CityQuery {

const ICityQuery& Get()
{
    return g_Installed ? *g_Installed : kEmptyCity;
}

void Install(const ICityQuery* query)
{
    g_Installed = query;
}

std::optional<CityBuildingInfo> FirstOfType(std::int32_t cfgId)
{
    std::vector<CityBuildingInfo> buildings = Get().BuildingsOfType(cfgId);
    if (buildings.empty()) {
        return std::nullopt;
    }
    return buildings.front();
}

} // namespace CityQuery
} // namespace Q7::ScriptGame
