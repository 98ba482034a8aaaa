/*
 * Holds the tables that tie a weather configuration's colours and curves to their names, and
 * registers the object's fields from them. Each row joins a field name, the member it stands for
 * and a second name. The accessors hand the tables out as read-only views, so that other code can
 * walk the same rows. RegisterType walks them too, so a new row needs no further line there.
 */
#include "game/weather/WeatherConfigObject.h"

#include "engine/reflect/Reflect.h"

namespace Q7::ScriptGame {
namespace {

using W = WeatherConfigObject;

// The first name in a row matches the member exactly, while the last may differ, as in
// _EdgeFoamCol with _GlobalEdgeFoamCol. The compiler checks the member but not the two strings, so
// a misspelt string still builds.
constexpr W::ColorEntry kSceneColors[] = {
    {"_ShadowCol", &W::_ShadowCol, "_ShadowCol"},
    {"_GlobalFogCol", &W::_GlobalFogCol, "_GlobalFogCol"},
    {"_GlobalFogDarkCol", &W::_GlobalFogDarkCol, "_GlobalFogDarkCol"},
    {"_GlobalFogBrightCol", &W::_GlobalFogBrightCol, "_GlobalFogBrightCol"},
    {"_GlobalFogEdgeCol", &W::_GlobalFogEdgeCol, "_GlobalFogEdgeCol"},
    {"_EdgeFoamCol", &W::_EdgeFoamCol, "_GlobalEdgeFoamCol"},
    {"_AmbientEquatorCol", &W::_AmbientEquatorCol, "_AmbientCol"},
    {"_RoleMulCol", &W::_RoleMulCol, "_ShaderRoleMulCol"},
    {"_SceneBottomCol", &W::_SceneBottomCol, "_BottomColor"},
};

constexpr W::ColorEntry kWaterColors[] = {
    {"_TurbidityColor", &W::_TurbidityColor, "HV_TurbidityColor"},
    {"_ShallowColor", &W::_ShallowColor, "HV_ShallowColor"},
    {"_FakeSSSColor", &W::_FakeSSSColor, "_FakeSSSColor"},
    {"_ReflectedDayColor", &W::_ReflectedDayColor, "_ReflectionDayColor"},
    {"_SpecularColor", &W::_SpecularColor, "HVN_SpecularColor"},
    {"_SpecularSSSColor", &W::_SpecularSSSColor, "HVN_SpecularSSSColor"},
    {"_FogColor", &W::_FogColor, "HVN_FogColor"},
    {"_FormColor", &W::_FormColor, "_FoamColor"},
};

// Curves have tables apart from the colours because their member pointers differ in type, and an
// array holds only one type.
constexpr W::FloatEntry kWaterCurves[] = {
    {"ShallowPow", &W::ShallowPow, "HV_ShallowPow"},
    {"ShallowArea", &W::ShallowArea, "HV_ShallowArea"},
};

constexpr W::ColorEntry kExploreColors[] = {
    {"ExploreWaterCol", &W::ExploreWaterCol, "_ExploreWaterCol"},
    {"ExploreWaterDepthCol", &W::ExploreWaterDepthCol, "_ExploreWaterDepthCol"},
    {"ExploreEdgeCol", &W::ExploreEdgeCol, "_ExploreEdgeCol"},
    {"ExploreSpecCol", &W::ExploreSpecCol, "_ExploreSpecCol"},
    {"ExploreReflCol", &W::ExploreReflCol, "_ExploreReflCol"},
    {"ExploreSSSLowCol", &W::ExploreSSSLowCol, "_ExploreSSSLowCol"},
    {"ExploreSSSHighCol", &W::ExploreSSSHighCol, "_ExploreSSSHighCol"},
    {"ExploreShadowCol", &W::ExploreShadowCol, "_ExploreShadowCol"},
};

constexpr W::FloatEntry kExploreCurves[] = {
    {"ExploreAlphaDepth", &W::ExploreAlphaDepth, "_ExploreAlphaDepth"},
    {"ExploreAlphaPow", &W::ExploreAlphaPow, "_ExploreAlphaPow"},
    {"ExploreWaterDepth", &W::ExploreWaterDepth, "_ExploreWaterDepth"},
    {"ExploreNightEdgeFade", &W::ExploreNightEdgeFade, "_NightEdgeFade"},
    {"ExploreReflInt", &W::ExploreReflInt, "_ExploreReflInt"},
    {"ExploreFresnelInt", &W::ExploreFresnelInt, "_ExploreFresnelInt"},
    {"ExploreSSSSclae", &W::ExploreSSSSclae, "_ExploreSSSScale"},
    {"ExploreSSSPow", &W::ExploreSSSPow, "_ExploreSSSPow"},
    {"ExploreSSSDis", &W::ExploreSSSDis, "_ExploreSSSDis"},
    {"ExploreShadowAdd", &W::ExploreShadowAdd, "_ExploreShadowAdd"},
};

} // namespace

// The view refers to a constant with static storage, so it stays valid for the whole program and
// copies no rows. The same holds for the four accessors below.
std::span<const W::ColorEntry> WeatherConfigObject::SceneColors()
{
    return kSceneColors;
}

std::span<const W::ColorEntry> WeatherConfigObject::WaterColors()
{
    return kWaterColors;
}

std::span<const W::FloatEntry> WeatherConfigObject::WaterCurves()
{
    return kWaterCurves;
}

std::span<const W::ColorEntry> WeatherConfigObject::ExploreColors()
{
    return kExploreColors;
}

std::span<const W::FloatEntry> WeatherConfigObject::ExploreCurves()
{
    return kExploreCurves;
}

void WeatherConfigObject::RegisterType()
{
    auto type = Reflect<W, Asset>("WeatherConfigObject");
    // These fields are in no table, so they are listed by hand. A member that has a row must not
    // be added here too, or it would be registered twice.
    type.Field("_LightCol", &W::_LightCol)
        .Field("_LightIntensityCurve", &W::_LightIntensityCurve)
        .Field("_LightIntensityOffset", &W::_LightIntensityOffset)
        .Field("_NightLightCurve", &W::_NightLightCurve)
        .Field("_DayTimeCurve", &W::_DayTimeCurve)
        .Field("_LightRotationX", &W::_LightRotationX)
        .Field("_LightRotationY", &W::_LightRotationY)
        .Field("_LightRotationZ", &W::_LightRotationZ)
        .Field("_WaterAmbientColor", &W::_WaterAmbientColor)
        .Field("WindSpeed", &W::WindSpeed)
        .Field("WindRotation", &W::WindRotation)
        .Field("SunCloudiness", &W::SunCloudiness)
        .Field("SunStrength", &W::SunStrength)
        .Field("Transparent", &W::Transparent)
        .Field("TransparentPow", &W::TransparentPow)
        .Field("UseExploreWater", &W::UseExploreWater);
    // The three colour tables add 9, 8 and 8 fields. A further colour table has to join this list,
    // or its fields stay unregistered.
    for (const std::span<const ColorEntry> table : {SceneColors(), WaterColors(), ExploreColors()}) {
        for (const ColorEntry& entry : table) {
            type.Field(entry.Field, entry.Value);
        }
    }
    // The two curve tables add 2 and 10 more, which with the 16 listed by hand and the 25 colours
    // makes 53 fields.
    for (const std::span<const FloatEntry> table : {WaterCurves(), ExploreCurves()}) {
        for (const FloatEntry& entry : table) {
            type.Field(entry.Field, entry.Value);
        }
    }
}

} // namespace Q7::ScriptGame
