#pragma once

#include "game/city/entity/ICityEntityFactory.h"

namespace Q7::ScriptGame::City {

/// Makes the storm game's buildings: its own paddle wheel, and one kind for every other building.
class StormBuildingFactory final : public ICityEntityFactory
{
public:
    /// The unit type of the storm's buildings.
    static constexpr int32_t UnitType = 9999;

    Ptr<LCityEntity> CreateLCitiEntity(const cspb::CityUnitInfo& unitInfo) override;
    Ptr<RCityEntity> CreateRCityEntity(const cspb::CityUnitInfo& unitInfo) override;
};

} // namespace Q7::ScriptGame::City
