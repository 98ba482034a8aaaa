/*
 * Describes the storm layout asset and its building entry to the engine's reflection by type and
 * field name, the entry ahead of the asset whose Buildings vector is made of such entries.
 */
#include "game/storm/StormGameBuildingListCfg.h"

#include "engine/reflect/Reflect.h"

namespace Q7::ScriptGame::StormGame {

void StormGameBuildingListCfg::RegisterType()
{
    Reflect<StormBuildingData>("StormBuildingData")
        .Field("CfgId", &StormBuildingData::CfgId)
        .Field("Level", &StormBuildingData::Level)
        .Field("Dir", &StormBuildingData::Dir)
        .Field("X", &StormBuildingData::X)
        .Field("Z", &StormBuildingData::Z);
    Reflect<StormGameBuildingListCfg, Asset>("StormGameBuildingListCfg")
        .Field("Buildings", &StormGameBuildingListCfg::Buildings);
}

} // namespace Q7::ScriptGame::StormGame
