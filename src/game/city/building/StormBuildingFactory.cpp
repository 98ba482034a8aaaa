/*
 * Chooses the logic and render classes of a storm building by its configuration id alone.
 */
#include "game/city/building/StormBuildingFactory.h"

#include "config/tables/buildings.h"
#include "game/city/building/LStormBuilding.h"
#include "game/city/building/RStormBuilding.h"
#include "protocol/messages/city.h"

namespace Q7::ScriptGame::City {

Ptr<LCityEntity> StormBuildingFactory::CreateLCitiEntity(const cspb::CityUnitInfo& unitInfo)
{
    if (unitInfo.cfgID == XCfg::BuildingIDType::PaddleWheel) {
        return New<LStormPaddleWheel>();
    }
    return New<LStormBuilding>();
}

Ptr<RCityEntity> StormBuildingFactory::CreateRCityEntity(const cspb::CityUnitInfo& unitInfo)
{
    // Has to make the same choice as CreateLCitiEntity, so that the paddle wheel's render class is
    // paired with its own logic class.
    if (unitInfo.cfgID == XCfg::BuildingIDType::PaddleWheel) {
        return New<RStormPaddleWheel>();
    }
    return New<RStormBuilding>();
}

} // namespace Q7::ScriptGame::City
