#include "game/city/gather/GatherTypes.h"

#include "game/city/area/AreaDrawingConfig.h"
#include "game/city/area/AreaRender.h"
#include "game/city/area/AreaRenderContour.h"
#include "game/city/traffic/CityTrafficDrawer.h"

namespace Q7::ScriptGame::City {

void RegisterGatherTypes()
{
    AreaDrawingConfig::RegisterType();
    AreaRender::RegisterType();
    AreaRenderQuad::RegisterType();
    AreaRenderContour::RegisterType();
    CityTrafficDrawer::RegisterType();
}

} // namespace Q7::ScriptGame::City
