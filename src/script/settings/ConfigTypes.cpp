/*
 * Describes the two settings assets to the reflection system, tying a text name to each of their
 * members. It holds no values itself: the defaults stay with the class definitions, and a member
 * added there has to be added here too.
 */
#include "engine/reflect/Reflect.h"
#include "script/settings/CacheSystemConfig.h"
#include "script/settings/ClientConfig.h"

namespace Q7::ScriptCore {

void CacheSystemConfig::RegisterType()
{
    using C = CacheSystemConfig;
    // The names are plain strings that the compiler does not compare with the members beside them.
    // Renaming a member in C++ leaves its registered name as it was, and a wrong pairing of two
    // fields of the same type still compiles.
    Reflect<C, Asset>("CacheSystemConfig")
        .Field("ActorTypeMaxCount", &C::ActorTypeMaxCount)
        .Field("ActorElementMaxCount", &C::ActorElementMaxCount)
        .Field("ActiveActorTypeMaxCount", &C::ActiveActorTypeMaxCount)
        .Field("ActiveActorElementMaxCount", &C::ActiveActorElementMaxCount)
        .Field("ActorNodeCache", &C::ActorNodeCache)
        .Field("ModelTypeMaxCount", &C::ModelTypeMaxCount)
        .Field("SceneTypeMaxCount", &C::SceneTypeMaxCount)
        .Field("SpineTypeMaxCount", &C::SpineTypeMaxCount)
        .Field("AnimObjsTypeMaxCount", &C::AnimObjsTypeMaxCount)
        .Field("CacheBlurMaxCount", &C::CacheBlurMaxCount)
        .Field("AnimObjsElementMaxCount", &C::AnimObjsElementMaxCount)
        .Field("UIMapWidgetTypeMaxCount", &C::UIMapWidgetTypeMaxCount)
        .Field("UIMapWidgetElementMaxCount", &C::UIMapWidgetElementMaxCount)
        .Field("EffectTypeMaxCount", &C::EffectTypeMaxCount)
        .Field("EffectElementMaxCount", &C::EffectElementMaxCount)
        .Field("EffectExistMaxCount", &C::EffectExistMaxCount)
        .Field("UiTypeMaxCount", &C::UiTypeMaxCount)
        .Field("AssetBundleAutoGC", &C::AssetBundleAutoGC)
        .Field("AssetBundleAutoGCInterval", &C::AssetBundleAutoGCInterval)
        .Field("EnableAssetSystemAsyncToSync", &C::EnableAssetSystemAsyncToSync)
        .Field("BattleEffectExistMaxCount", &C::BattleEffectExistMaxCount)
        .Field("NormalEffectExistMaxCount", &C::NormalEffectExistMaxCount);
}

// Registers the nested groups first and the asset last, so that the types of the asset's fields
// are already described when it refers to them.
void ClientConfig::RegisterType()
{
    // The groups are plain structs, so no base type is given. Their registered names differ from
    // the C++ ones: Building is known to reflection as ClientBuildingCfg.
    Reflect<Building>("ClientBuildingCfg")
        .Field("PlacingColor", &Building::PlacingColor)
        .Field("UnbuildableColor", &Building::UnbuildableColor)
        .Field("DockingBlockRange", &Building::DockingBlockRange)
        .Field("PlacingColliderScale", &Building::PlacingColliderScale);
    Reflect<Widget>("ClientWidgetCfg").Field("ScaleCurve", &Widget::ScaleCurve);
    Reflect<Weather>("ClientWeatherCfg")
        .Field("WholeDayTime", &Weather::WholeDayTime)
        .Field("StartHour", &Weather::StartHour);
    Reflect<BehaviorTree>("ClientBehaviorTreeCfg").Field("AssetRootPath", &BehaviorTree::AssetRootPath);
    // The second type argument names the base class, as the asset derives from Asset. Apart from
    // the key switch, each field here is one of the groups registered above.
    Reflect<ClientConfig, Asset>("ClientConfig")
        .Field("LcKeyMode", &ClientConfig::LcKeyMode)
        .Field("BuildingCfg", &ClientConfig::BuildingCfg)
        .Field("WidgetCfg", &ClientConfig::WidgetCfg)
        .Field("WeatherCfg", &ClientConfig::WeatherCfg)
        .Field("BehaviorTreeCfg", &ClientConfig::BehaviorTreeCfg);
}

} // namespace Q7::ScriptCore
