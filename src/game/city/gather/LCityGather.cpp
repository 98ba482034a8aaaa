/*
 * Puts a gather point's footprint on the city block grid when it is created and turns the same
 * area back into water when it is destroyed, and looks up its group's bubble through the widget
 * manager.
 */
#include "game/city/gather/LCityGather.h"

#include "config/tables/city.h"
#include "game/city/block/CityBlockMgr.h"
#include "game/city/gather/CityGatherWidgetMgr.h"
#include "protocol/messages/city.h"

namespace Q7::ScriptGame::City {

void LCityGather::OnCreate(Ptr<cspb::CityUnitInfo> unitInfo)
{
    // The base call comes first, since unitInfo is moved away here and CfgID, Pos and Dir are read
    // afterwards.
    LCityEntity::OnCreate(std::move(unitInfo));
    XCfg::CityGatherUnit::Container& table = XCfg::CityGatherUnit::I();
    const int32_t blockId = table.Contains(CfgID()) ? table.Get(CfgID())->Blockid : 0;
    const Ptr<cspb::Coord> pos = Pos();
    SetPlaceInfo(City::PlaceInfo(pos ? pos->X : 0, pos ? pos->Z : 0, static_cast<BlockDirection>(Dir()), blockId),
                 false);
}

int64_t LCityGather::BubbleId() const
{
    const bool hasProp = UnitInfo && UnitInfo->property && UnitInfo->property->gather;
    return hasProp ? CityGatherWidgetMgr::I().GetGatherBubbleId(UnitInfo->property->gather->gatherID) : 0;
}

void LCityGather::OnSetPlaceInfo()
{
    CityBlockMgr::I().SetBlockInfo(PlaceInfo, CityBlockMgr::CityMapId);
}

void LCityGather::OnDestroy()
{
    // The area is read from PlaceInfo before the base class tears down.
    CityBlockMgr::I().SetBlockInfo(PlaceInfo.AreaRect(), CityBlockInfo::Water, CityBlockMgr::CityMapId);
    LCityEntity::OnDestroy();
}

} // namespace Q7::ScriptGame::City
