/*
 * Redirects a building's map id and grid entries to the storm map, replacing the base version that
 * writes to the city map and skips buildings in placement.
 */
#include "game/city/building/LStormBuilding.h"

#include "game/city/block/CityBlockMgr.h"

namespace Q7::ScriptGame::City {

int64_t LStormBuilding::MapId() const
{
    return CityBlockMgr::StormGameMapId;
}

void LStormBuilding::OnSetPlaceInfo()
{
    CityBlockMgr& blocks = CityBlockMgr::I();
    blocks.SetBlockInfo(PlaceInfo, CityBlockMgr::StormGameMapId);
    blocks.SetBlockIdData(PlaceInfo, ID(), false, CityBlockMgr::StormGameMapId);
}

} // namespace Q7::ScriptGame::City
