#include "map/RegisterTypes.h"

#include "engine/reflect/Reflect.h"
#include "map/config/MapGlobalSetting.h"
#include "map/effects/FormationBuilder.h"
#include "map/effects/LightningChain.h"
#include "map/geometry/CurveConfig.h"
#include "map/geometry/PathFollow.h"

namespace QEL::Map {

void RegisterTypes()
{
    Reflect<MapGlobalSetting, Asset>("MapGlobalSetting")
        .Field("forwardOffsetCurve", &MapGlobalSetting::forwardOffsetCurve)
        .Field("forwardOffsetCurveAboveSplitHeight", &MapGlobalSetting::forwardOffsetCurveAboveSplitHeight);
    CurveConfig::RegisterType();
    LightningChain::RegisterType();
    FormationBuilder::RegisterType();
    PathFollow::RegisterType();
}

} // namespace QEL::Map
