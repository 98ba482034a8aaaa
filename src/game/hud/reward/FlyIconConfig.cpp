/*
 * Registers the fly icon tuning with the reflection system, so that its fields can be reached by
 * name. The interval and per-resource types are registered along with the asset because its list
 * of number scales is built from them.
 */
#include "game/hud/reward/FlyIconConfig.h"

#include "engine/reflect/Reflect.h"

namespace Q7::ScriptGame::FlyIcon {

void FlyIconConfig::RegisterType()
{
    // The registered names are strings of their own: renaming a C++ type or member leaves them as
    // they are, and `IntervalScale` is known here as "FlyIconIntervalScale".
    Reflect<IntervalScale>("FlyIconIntervalScale")
        .Field("MinNum", &IntervalScale::MinNum)
        .Field("MaxNum", &IntervalScale::MaxNum)
        .Field("ShowNum", &IntervalScale::ShowNum);
    Reflect<RssNumScale>("FlyIconRssNumScale")
        .Field("RssId", &RssNumScale::RssId)
        .Field("IntervalScale", &RssNumScale::IntervalScale);
    Reflect<FlyIconConfig, Asset>("FlyIconConfig")
        .Field("ExplosionTime", &FlyIconConfig::ExplosionTime)
        .Field("ExplosionRadius", &FlyIconConfig::ExplosionRadius)
        .Field("DelayTime", &FlyIconConfig::DelayTime)
        .Field("FlyTime", &FlyIconConfig::FlyTime)
        .Field("RssIconScale", &FlyIconConfig::RssIconScale)
        .Field("ItemIconScale", &FlyIconConfig::ItemIconScale)
        .Field("RssInHud", &FlyIconConfig::RssInHud)
        .Field("RssNumScales", &FlyIconConfig::RssNumScales);
}

} // namespace Q7::ScriptGame::FlyIcon
