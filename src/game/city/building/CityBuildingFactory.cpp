/*
 * Maps a building's configured kind to the pair of classes for its logic and render halves, and
 * makes either half on request. Both creation calls look up the same cfgID, so the two halves of
 * one building match although they are made separately.
 */
#include "game/city/building/CityBuildingFactory.h"

#include "config/tables/buildings.h"
#include "game/city/building/LBuildingKinds.h"
#include "game/city/building/LHouse.h"
#include "game/city/building/LPaddleWheel.h"
#include "game/city/building/LRationCenter.h"
#include "game/city/building/RBuildingKinds.h"
#include "game/city/building/RPaddleWheel.h"
#include "protocol/messages/city.h"

namespace Q7::ScriptGame::City {

// m_BuildingRegister is declared before m_House and is therefore constructed first. Filling it in
// the body, not in the initialiser list, makes sure that m_House exists when it is copied in for
// Dwelling.
CityBuildingFactory::CityBuildingFactory() : m_House(CityEntityClassPair::Of<LHouse, RHouse>())
{
    using Id = XCfg::BuildingIDType;
    m_BuildingRegister = {
        {Id::CityHall, CityEntityClassPair::Of<LRationCenter, RRationCenter>()},
        {Id::Dwelling, m_House},
        {Id::Mailbox, CityEntityClassPair::Of<LCityMailBox, RCityMailBox>()},
        {Id::ExploreHut, CityEntityClassPair::Of<LCityExploration, RCityExploration>()},
        {Id::PaddleWheel, CityEntityClassPair::Of<LPaddleWheel, RPaddleWheel>()},
        {Id::BuildingHut, CityEntityClassPair::Of<LBuildingHut, RBuildingHut>()},
    };
}

const CityEntityClassPair& CityBuildingFactory::BuildingRegisterInfo(int32_t type) const
{
    const auto found = m_BuildingRegister.find(type);
    return found == m_BuildingRegister.end() ? m_House : found->second;
}

Ptr<LCityEntity> CityBuildingFactory::CreateLCitiEntity(const cspb::CityUnitInfo& unitInfo)
{
    return BuildingRegisterInfo(unitInfo.cfgID).MakeL();
}

Ptr<RCityEntity> CityBuildingFactory::CreateRCityEntity(const cspb::CityUnitInfo& unitInfo)
{
    return BuildingRegisterInfo(unitInfo.cfgID).MakeR();
}

} // namespace Q7::ScriptGame::City
