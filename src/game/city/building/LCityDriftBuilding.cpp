/*
 * Enters a drifting building in the city's block map on creation and takes it out again on
 * destruction, using the footprint kept in PlaceInfo for both.
 */
#include "game/city/building/LCityDriftBuilding.h"

#include "config/tables/buildings.h"
#include "game/city/block/CityBlockMgr.h"
#include "protocol/messages/city.h"

namespace Q7::ScriptGame::City {

void LCityDriftBuilding::OnCreate(Ptr<cspb::CityUnitInfo> unitInfo)
{
    LCityEntity::OnCreate(std::move(unitInfo));
    const Ptr<cspb::Coord> pos = Pos();
    // Runs after the base has stored the record, since position and direction come from it.
    SetPlaceInfo(City::PlaceInfo(pos ? pos->X : 0, pos ? pos->Z : 0, static_cast<BlockDirection>(Dir()),
                                 XCfg::BuildingIDType::BuildingHut),
                 false);
}

void LCityDriftBuilding::OnSetPlaceInfo()
{
    CityBlockMgr& blocks = CityBlockMgr::I();
    blocks.SetBlockInfo(PlaceInfo, CityBlockMgr::CityMapId);
    blocks.SetBlockIdData(PlaceInfo, ID(), false, CityBlockMgr::CityMapId);
}

void LCityDriftBuilding::OnDestroy()
{
    // The cells are released before the base teardown, while the footprint and ID that were
    // registered are still at hand.
    CityBlockMgr& blocks = CityBlockMgr::I();
    blocks.SetBlockInfo(PlaceInfo.AreaRect(), CityBlockInfo::Water, CityBlockMgr::CityMapId);
    blocks.SetBlockIdData(PlaceInfo, ID(), true, CityBlockMgr::CityMapId);
    LCityEntity::OnDestroy();
}

} // namespace Q7::ScriptGame::City
