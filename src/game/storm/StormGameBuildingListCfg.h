#pragma once

#include "engine/assets/Asset.h"
#include "game/Fwd.h"

#include <cstdint>
#include <vector>

namespace Q7::ScriptGame::StormGame {

/// One building of a storm layout: its kind, level, facing and cell on the block grid.
struct StormBuildingData
{
    int32_t CfgId = 0;
    int32_t Level = 0;
    int32_t Dir = 0;
    int32_t X = 0;
    int32_t Z = 0;
};

/// A storm layout: the buildings that a storm game places in place of the city's.
class StormGameBuildingListCfg final : public Asset
{
public:
    static void RegisterType();

    std::vector<StormBuildingData> Buildings;
};

} // namespace Q7::ScriptGame::StormGame
