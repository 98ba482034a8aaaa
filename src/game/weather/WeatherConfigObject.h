#pragma once

#include "base/math/Curve.h"
#include "base/math/Gradient.h"
#include "engine/assets/Asset.h"
#include "game/Fwd.h"

#include <span>

namespace Q7::ScriptGame {

/// How one weather lights and colours the scene over the day: gradients and curves over the effect progress of the day,
/// and plain numbers. Each entry drives one value of the light, the scene's shaders or the water; the tables below
/// say which. Loaded from content.
class WeatherConfigObject : public Asset
{
public:
    static void RegisterType();

    /// A gradient that sets a global colour of the shaders.
    struct ColorEntry
    {
        const char* Field;
        Gradient WeatherConfigObject::* Value;
        const char* Global;
    };
    /// A curve that sets a global number of the shaders.
    struct FloatEntry
    {
        const char* Field;
        Curve WeatherConfigObject::* Value;
        const char* Global;
    };

    /// The scene's colours, written by every update.
    static std::span<const ColorEntry> SceneColors();
    /// The water's colours and curves, written by every update.
    static std::span<const ColorEntry> WaterColors();
    static std::span<const FloatEntry> WaterCurves();
    /// The exploration sea's, written only by the plain update when `UseExploreWater` is set.
    static std::span<const ColorEntry> ExploreColors();
    static std::span<const FloatEntry> ExploreCurves();

    Gradient _LightCol;
    Gradient _AmbientEquatorCol;
    Curve _LightIntensityCurve;
    Curve _LightIntensityOffset;
    Curve _NightLightCurve;
    Curve _DayTimeCurve;
    Curve _LightRotationX;
    Curve _LightRotationY;
    Curve _LightRotationZ;
    Gradient _ShadowCol;
    Gradient _GlobalFogCol;
    Gradient _GlobalFogDarkCol;
    Gradient _GlobalFogBrightCol;
    Gradient _GlobalFogEdgeCol;
    Gradient _EdgeFoamCol;
    Gradient _RoleMulCol;
    Gradient _SceneBottomCol;
    Gradient _WaterAmbientColor;
    Gradient _TurbidityColor;
    Gradient _ShallowColor;
    Gradient _FakeSSSColor;
    Gradient _ReflectedDayColor;
    Gradient _SpecularColor;
    Gradient _SpecularSSSColor;
    Gradient _FogColor;
    Gradient _FormColor;
    float WindSpeed = 0;
    float WindRotation = 57;
    float SunCloudiness = 0;
    float SunStrength = 0;
    float Transparent = 0;
    float TransparentPow = 0;
    Curve ShallowPow;
    Curve ShallowArea;
    bool UseExploreWater = false;
    Gradient ExploreWaterCol;
    Gradient ExploreWaterDepthCol;
    Curve ExploreAlphaDepth;
    Curve ExploreAlphaPow;
    Curve ExploreWaterDepth;
    Gradient ExploreEdgeCol;
    Curve ExploreNightEdgeFade;
    Gradient ExploreSpecCol;
    Gradient ExploreReflCol;
    Curve ExploreReflInt;
    Curve ExploreFresnelInt;
    Gradient ExploreSSSLowCol;
    Gradient ExploreSSSHighCol;
    Curve ExploreSSSSclae;
    Curve ExploreSSSPow;
    Curve ExploreSSSDis;
    Gradient ExploreShadowCol;
    Curve ExploreShadowAdd;
};

} // namespace Q7::ScriptGame
