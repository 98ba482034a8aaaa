/*
 * Turns weather configurations into what is rendered: the main light, the ambient light, global
 * shader parameters and the water system's static values. A plain update samples one configuration
 * at a day progress, a blended one mixes two by weight, and a thunder update lays a flash over the
 * result. All three write the same shared state and the last writer wins, so a flash shows only if
 * it is applied after the frame's configuration update.
 */
#include "game/weather/WeatherUtils.h"

#include "engine/particles/ParticleRenderer.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Shader.h"
#include "engine/render/ShaderValues.h"
#include "engine/scene/Node.h"
#include "game/weather/DayNightCycle.h"
#include "game/weather/WeatherConfigObject.h"
#include "game/weather/WeatherModule.h"
#include "game/weather/WeatherThunder.h"
#include "water/system/WaterSystem.h"

#include <algorithm>

namespace Q7::ScriptGame::WeatherUtils {
namespace {

ShaderValues& Globals()
{
    return Shader::Globals();
}

// Writes the colour to the ambient light as well, even when there is no main light to set.
void SetLight(Light* light, Color color, float intensity)
{
    RenderSettings::Current().AmbientLight = color;
    if (light) {
        light->LightColor = color;
        light->Intensity = intensity;
    }
}

// The angles come in as fractions of a full turn: 0.25 becomes 90 degrees.
void Turn(Light* light, Vector3 turns)
{
    if (light) {
        light->GetNode()->SetLocalEulerAngles(turns * 360.0F);
    }
}

} // namespace

void SetWet(float val, Color wetCol, Vector4 wetProp, Vector4 wetLightDir)
{
    SetWetness(val);
    SetWetProp(wetCol, wetProp, wetLightDir);
}

void SetWetProp(Color wetCol, Vector4 wetProp, Vector4 wetLightDir)
{
    Globals().SetColor("_GlobalWetCol", wetCol);
    Globals().SetVector("_GlobalWetProp", wetProp);
    Globals().SetVector("_GlobalWetLightDir", wetLightDir);
}

void SetWetness(float val)
{
    Globals().SetFloat("_GlobalWetness", val);
}

Color GradientBlend(const Gradient& a, const Gradient& b, float process, float weight)
{
    return GradientBlend(a, b, process, process, weight);
}

// The weight belongs to `a` and the rest to `b`, so 1 gives `a` alone and 0 gives `b` alone. The
// two progress values let each side be sampled at its own point.
Color GradientBlend(const Gradient& a, const Gradient& b, float processA, float processB, float weight)
{
    return a.Evaluate(processA) * weight + b.Evaluate(processB) * (1 - weight);
}

float AnimationCurve(const Curve& a, const Curve& b, float process, float weight)
{
    return AnimationCurve(a, b, process, process, weight);
}

float AnimationCurve(const Curve& a, const Curve& b, float processA, float processB, float weight)
{
    return a.Evaluate(processA) * weight + b.Evaluate(processB) * (1 - weight);
}

float FloatBlend(float a, float b, float weight)
{
    // With a = 2, b = 4 and weight 0.25 this gives 0.5 + 3 = 3.5. The weight is not clamped, so
    // one outside 0 to 1 runs past both ends.
    return a * weight + b * (1 - weight);
}

// The plain update: one configuration at the progress, every entry of the tables, and the night flag.
void UpdateByCfg(const WeatherConfigObject& cfg, Light* mainLight, float p)
{
    SetLight(mainLight, cfg._LightCol.Evaluate(p), cfg._LightIntensityCurve.Evaluate(p));
    // Must follow `SetLight`, which has just put the light's colour into the ambient light; in the
    // other order the water ambient colour would be lost.
    RenderSettings::Current().AmbientLight = cfg._WaterAmbientColor.Evaluate(p);
    const float night = cfg._NightLightCurve.Evaluate(p);
    if (const Ref<DayNightCycle> scene = Weather::WeatherModule::I().DayNightCycleImpl()) {
        // The flag turns on only when the curve reaches 1, while the shader gets the value as it
        // is. At 0.6 the shader sees 0.6 and the scene still counts as day. Without a day-night
        // cycle only the shader is told.
        scene->IsNight = night >= 1;
    }
    Globals().SetFloat("_NightLightOn", night);
    Globals().SetFloat("_GlobalDayTimeFactor", std::clamp(cfg._DayTimeCurve.Evaluate(p), 0.0F, 1.0F));
    // Each table entry pairs a shader parameter name with a pointer to a configuration member, so
    // a new colour needs only a table entry to reach both this update and the blended one.
    for (const auto& entry : WeatherConfigObject::SceneColors()) {
        Globals().SetColor(entry.Global, (cfg.*entry.Value).Evaluate(p));
    }
    Globals().SetFloat("_MainLightOffset", cfg._LightIntensityOffset.Evaluate(p));
    for (const auto& entry : WeatherConfigObject::WaterColors()) {
        Globals().SetColor(entry.Global, (cfg.*entry.Value).Evaluate(p));
    }
    HVN::WaterSystem::WeatherWindSpeed = cfg.WindSpeed;
    HVN::WaterSystem::WaterTransparent = cfg.Transparent;
    HVN::WaterSystem::WaterTransparentPow = cfg.TransparentPow;
    Globals().SetFloat("HVN_SunCloudiness", cfg.SunCloudiness);
    Globals().SetFloat("HVN_SunStrength", cfg.SunStrength);
    for (const auto& entry : WeatherConfigObject::WaterCurves()) {
        Globals().SetFloat(entry.Global, (cfg.*entry.Value).Evaluate(p));
    }
    Turn(mainLight,
         {cfg._LightRotationX.Evaluate(p), cfg._LightRotationY.Evaluate(p), cfg._LightRotationZ.Evaluate(p)});
    // A configuration without exploration water leaves those globals at the values last written.
    if (cfg.UseExploreWater) {
        for (const auto& entry : WeatherConfigObject::ExploreColors()) {
            Globals().SetColor(entry.Global, (cfg.*entry.Value).Evaluate(p));
        }
        for (const auto& entry : WeatherConfigObject::ExploreCurves()) {
            Globals().SetFloat(entry.Global, (cfg.*entry.Value).Evaluate(p));
        }
    }
}

void UpdateBlendCfg(const WeatherConfigObject& cfg, const WeatherConfigObject& cfg2, Light* mainLight, float p, float w)
{
    SetLight(mainLight, GradientBlend(cfg._LightCol, cfg2._LightCol, p, w),
             AnimationCurve(cfg._LightIntensityCurve, cfg2._LightIntensityCurve, p, w));
    // Again after `SetLight`, for the same reason as in the plain update.
    RenderSettings::Current().AmbientLight = GradientBlend(cfg._WaterAmbientColor, cfg2._WaterAmbientColor, p, w);
    Globals().SetFloat("_NightLightOn", AnimationCurve(cfg._NightLightCurve, cfg2._NightLightCurve, p, w));
    // Clamped after mixing, so the two curves may leave 0 to 1 on their own as long as the blend
    // is what counts.
    Globals().SetFloat("_GlobalDayTimeFactor",
                       std::clamp(AnimationCurve(cfg._DayTimeCurve, cfg2._DayTimeCurve, p, w), 0.0F, 1.0F));
    for (const auto& entry : WeatherConfigObject::SceneColors()) {
        Globals().SetColor(entry.Global, GradientBlend(cfg.*entry.Value, cfg2.*entry.Value, p, w));
    }
    for (const auto& entry : WeatherConfigObject::WaterColors()) {
        Globals().SetColor(entry.Global, GradientBlend(cfg.*entry.Value, cfg2.*entry.Value, p, w));
    }
    // These are plain numbers with no curve, so only the weight matters and not the progress.
    HVN::WaterSystem::WeatherWindSpeed = FloatBlend(cfg.WindSpeed, cfg2.WindSpeed, w);
    HVN::WaterSystem::WaterTransparent = FloatBlend(cfg.Transparent, cfg2.Transparent, w);
    HVN::WaterSystem::WaterTransparentPow = FloatBlend(cfg.TransparentPow, cfg2.TransparentPow, w);
    Globals().SetFloat("HVN_SunCloudiness", FloatBlend(cfg.SunCloudiness, cfg2.SunCloudiness, w));
    Globals().SetFloat("HVN_SunStrength", FloatBlend(cfg.SunStrength, cfg2.SunStrength, w));
    for (const auto& entry : WeatherConfigObject::WaterCurves()) {
        Globals().SetFloat(entry.Global, AnimationCurve(cfg.*entry.Value, cfg2.*entry.Value, p, w));
    }
    Turn(mainLight, {AnimationCurve(cfg._LightRotationX, cfg2._LightRotationX, p, w),
                     AnimationCurve(cfg._LightRotationY, cfg2._LightRotationY, p, w),
                     AnimationCurve(cfg._LightRotationZ, cfg2._LightRotationZ, p, w)});
}

void UpdateThunder(const WeatherThunderObject& thunderObject, WeatherThunder& thunder, float dayProcess,
                   Light* mainLight, ParticleRenderer* thunderRenderer, const WeatherConfigObject* weatherCfg)
{
    // The bolt keeps its own clock, and this call advances it, so call this once per bolt and
    // frame. A negative result means there is nothing to show.
    const float p = thunder.UpdateTime();
    if (p < 0) {
        if (thunderRenderer) {
            thunderRenderer->GetNode()->SetActive(false);
        }
        return;
    }
    if (thunderRenderer) {
        thunderRenderer->GetNode()->SetActive(true);
    }
    // Without a light change or a weather to return to, the particles are the whole flash and the
    // light stays as the weather set it.
    if (!thunderObject.ChangeLight || !weatherCfg) {
        return;
    }
    const Color flash = thunderObject.GetCol(p);
    // At p = 0 the colour is all flash, at 0.25 a quarter weather and three quarters flash, at 1
    // all weather, so the light joins the weather's own value without a jump.
    const Color color = weatherCfg->_LightCol.Evaluate(dayProcess) * p + flash * (1 - p);
    // Nothing replaces the ambient colour afterwards here, so the surroundings light up with the
    // flash too.
    SetLight(mainLight, color,
             weatherCfg->_LightIntensityCurve.Evaluate(dayProcess) * p + thunderObject.GetIntensity(p) * (1 - p));
    Globals().SetColor("_ReflectionDayColor",
                       weatherCfg->_ReflectedDayColor.Evaluate(dayProcess) * p + flash * (1 - p));
    Globals().SetColor("HVN_SpecularColor", weatherCfg->_SpecularColor.Evaluate(dayProcess) * p + flash * (1 - p));
}

} // namespace Q7::ScriptGame::WeatherUtils
