#pragma once

#include "game/city/entity/LCityEntity.h"

namespace Q7::ScriptGame::City {

/// A building that drifts beside the city. It takes the build hut's footprint, whatever its own kind, and gives its
/// cells back to the water when it goes. Main thread only.
class LCityDriftBuilding : public LCityEntity
{
public:
    void OnCreate(Ptr<cspb::CityUnitInfo> unitInfo) override;

protected:
    void OnSetPlaceInfo() override;
    void OnDestroy() override;
};

} // namespace Q7::ScriptGame::City
