#pragma once

#include "game/city/entity/ICityEntityFactory.h"

#include <map>

namespace Q7::ScriptGame::City {

/// Makes the two halves of a building by its kind; every kind it does not know is a house.
class CityBuildingFactory final : public ICityEntityFactory
{
public:
    CityBuildingFactory();

    const CityEntityClassPair& BuildingRegisterInfo(int32_t type) const;
    Ptr<LCityEntity> CreateLCitiEntity(const cspb::CityUnitInfo& unitInfo) override;
    Ptr<RCityEntity> CreateRCityEntity(const cspb::CityUnitInfo& unitInfo) override;

private:
    std::map<int32_t, CityEntityClassPair> m_BuildingRegister;
    CityEntityClassPair m_House;
};

} // namespace Q7::ScriptGame::City
