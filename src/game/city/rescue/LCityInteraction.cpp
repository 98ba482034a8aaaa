/*
 * Marks the footprint of an interaction unit on the city's block grid and turns its cells back to
 * water when the unit goes.
 */
#include "game/city/rescue/LCityInteraction.h"

#include "game/city/block/CityBlockMgr.h"
#include "protocol/messages/city.h"

namespace Q7::ScriptGame::City {

void LCityInteraction::OnCreate(Ptr<cspb::CityUnitInfo> unitInfo)
{
    LCityEntity::OnCreate(std::move(unitInfo));
    const Ptr<cspb::Coord> pos = Pos();
    // A unit without a position is placed at cell 0, 0.
    SetPlaceInfo(City::PlaceInfo(pos ? pos->X : 0, pos ? pos->Z : 0, static_cast<BlockDirection>(Dir()), BlockRectId),
                 false);
}

void LCityInteraction::OnSetPlaceInfo()
{
    CityBlockMgr::I().SetBlockInfo(PlaceInfo, CityBlockMgr::CityMapId);
}

void LCityInteraction::OnDestroy()
{
    // The area comes from this entity's PlaceInfo, so it is reset before the base class tears
    // down.
    CityBlockMgr::I().SetBlockInfo(PlaceInfo.AreaRect(), CityBlockInfo::Water, CityBlockMgr::CityMapId);
    LCityEntity::OnDestroy();
}

} // namespace Q7::ScriptGame::City
