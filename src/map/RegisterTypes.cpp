#include "map/RegisterTypes.h"

#include "engine/reflect/Reflect.h"
#include "map/config/MapGlobalSetting.h"
#include "map/editor/PositionSetter.h"
#include "map/editor/ReplaceChildPrefab.h"
#include "map/editor/UsedExternalAssetList.h"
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
    Reflect<UsedExternalAssetList, Asset>("UsedExternalAssetList")
        .Field("fileLists", &UsedExternalAssetList::fileLists)
        .Field("excludedFolders", &UsedExternalAssetList::excludedFolders);
    CurveConfig::RegisterType();
    PositionSetter::RegisterType();
    ReplaceChildPrefab::RegisterType();
    LightningChain::RegisterType();
    FormationBuilder::RegisterType();
    PathFollow::RegisterType();
}

} // namespace QEL::Map
