/*
 * Drives the scene's light from the effect hour that DayNightUtil derives from the city's clock.
 * Each frame reads the progress, lets the current season light the scene or blend towards the
 * next, then passes the same progress to the running effects. A timed season change only sets up
 * the fade; the per-frame update carries it out and makes the swap. The second component polls the
 * cycle's night flag to show or hide its objects.
 */
#include "game/weather/DayNightCycle.h"

#include "base/text/Format.h"
#include "engine/loop/Time.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Light.h"
#include "engine/render/Shader.h"
#include "engine/render/ShaderValues.h"
#include "engine/scene/Node.h"
#include "game/weather/DayNightUtil.h"
#include "game/weather/WeatherConfigObject.h"
#include "game/weather/WeatherModule.h"
#include "game/weather/WeatherSeasonBase.h"
#include "game/weather/WeatherTriggerEffectBase.h"

#include <cmath>

namespace Q7::ScriptGame {

void DayNightCycle::RegisterType()
{
    Reflect<DayNightCycle, Component>("DayNightCycle")
        .Field("Seasons", &DayNightCycle::Seasons)
        .Field("MainLight", &DayNightCycle::MainLight)
        .Field("Effects", &DayNightCycle::Effects)
        .Field("OpenFog", &DayNightCycle::OpenFog)
        .Field("FogObj", &DayNightCycle::FogObj)
        .Field("DayProcess", &DayNightCycle::DayProcess);
}

// Without seasons there is nothing to light the scene with, and the component stays off.
void DayNightCycle::OnEnable()
{
    SetFog(OpenFog);
    if (Seasons.empty()) {
        SetEnabled(false);
    }
}

void DayNightCycle::OnDisable()
{
    SetFog(false);
}

void DayNightCycle::Start()
{
    // A season chosen before Start is kept; the first in the list is only the default.
    if (!CurrentSeason && !Seasons.empty()) {
        CurrentSeason = Seasons.front();
    }
    InitFog();
}

void DayNightCycle::Update()
{
    DayProcess = Weather::DayNightUtil::GetDayNightEffectProgress();
    UpdateSeasons(Time::DeltaTime());
    // Read after UpdateSeasons, which may just have swapped the season, so that the effects get
    // the new one's configuration.
    const Ptr<WeatherConfigObject> config = CurrentSeason ? CurrentSeason->GetWeatherCfg() : nullptr;
    for (const Ref<WeatherTriggerEffectBase>& effect : Effects) {
        if (effect && effect->Running) {
            effect->UpdateEffect(DayProcess, MainLight, config);
        }
    }
    // Floored to the whole hour: a progress of 0.3 is hour 7.2 and shows as 7:00.
    DayStr = Format("{0}:00", static_cast<int>(std::floor(DayProcess * 24)));
    // The volume cloud would follow OpenFog here, but the engine's pipeline draws no volume cloud (see SetFog).
}

void DayNightCycle::UpdateSeasons(float dt)
{
    // With a 2 second fade and 0.5 seconds gone, the blend gets 1 - 0.25 = 0.75. Time is added
    // after blending, so a fade starts at exactly 1. The comparison also keeps the divisor above
    // 0, since _fadeTime starts at 0.
    if (NextSeason && _fadeTime < _fadeTimeWhole) {
        if (CurrentSeason) {
            CurrentSeason->BlendSeason(NextSeason, DayProcess, MainLight, 1 - _fadeTime / _fadeTimeWhole);
        }
        _fadeTime += dt;
        return;
    }
    // The fade has run out: its target becomes current and lights this same frame, so no frame is
    // skipped at the swap.
    if (NextSeason) {
        CurrentSeason = NextSeason;
        NextSeason = nullptr;
        _fadeTime = 0;
        _fadeTimeWhole = -1;
    }
    if (CurrentSeason) {
        CurrentSeason->UpdateSeason(DayProcess, MainLight);
    }
}

void DayNightCycle::ChangeWeather(WeatherUtils::WeatherType type, float fadeTime)
{
    if (CurrentSeason) {
        CurrentSeason->ChangeWeather(type, fadeTime);
    }
}

void DayNightCycle::ChangeSeason(WeatherUtils::SeasonType type, float fadeTime)
{
    // The enum value is the index, so Seasons must be listed in the enum's order. A negative value
    // turns into a huge index and fails the size test.
    const auto index = static_cast<size_t>(type);
    if (index >= Seasons.size() || Seasons[index] == CurrentSeason) {
        return;
    }
    // The season that the running fade replaces was told to exit when that fade began, so it gets
    // no second SeasonExit here.
    if (NextSeason) {
        CurrentSeason = NextSeason;
        NextSeason = nullptr;
    }
    const Ref<WeatherSeasonBase> season = Seasons[index];
    if (fadeTime > 0) {
        _fadeTimeWhole = fadeTime;
        _fadeTime = 0;
        NextSeason = season;
        if (season) {
            season->SeasonEnter(fadeTime);
        }
        if (CurrentSeason) {
            CurrentSeason->SeasonExit(fadeTime);
        }
        return;
    }
    // Without a fade the swap happens here, exit before enter, and both get -1 in place of a
    // duration.
    NextSeason = nullptr;
    if (CurrentSeason) {
        CurrentSeason->SeasonExit(-1);
    }
    CurrentSeason = season;
    if (CurrentSeason) {
        CurrentSeason->SeasonEnter(-1);
    }
}

int DayNightCycle::TriggerEffect(WeatherUtils::EffectType type, const TriggerEffectProp& prop)
{
    int id = 0;
    for (const Ref<WeatherTriggerEffectBase>& effect : Effects) {
        if (effect && effect->EffectType == type) {
            id = effect->TriggerEffect(prop);
        }
    }
    return id;
}

Ref<Node> DayNightCycle::GetEffectGo(WeatherUtils::EffectType type, int id) const
{
    for (const Ref<WeatherTriggerEffectBase>& effect : Effects) {
        if (effect && effect->EffectType == type) {
            return effect->GetEffectGo(id);
        }
    }
    return {};
}

void DayNightCycle::EndEffect(WeatherUtils::EffectType type, const TriggerEffectProp& prop)
{
    for (const Ref<WeatherTriggerEffectBase>& effect : Effects) {
        if (effect && effect->EffectType == type) {
            effect->EndEffect(prop);
        }
    }
}

float DayNightCycle::WindSpeed() const
{
    // During a season fade this is still the outgoing season; the next one's wind counts only from
    // the swap.
    const Ptr<WeatherConfigObject> config = CurrentSeason ? CurrentSeason->GetWeatherCfg() : nullptr;
    return config ? config->WindSpeed : 0;
}

float DayNightCycle::WindRotation() const
{
    const Ptr<WeatherConfigObject> config = CurrentSeason ? CurrentSeason->GetWeatherCfg() : nullptr;
    return config ? config->WindRotation : 0;
}

void DayNightCycle::SetFog(bool)
{
    // The switch of the pipeline's volume cloud. The engine's pipeline has no such feature, so a look-up would never
    // find one and there is nothing to switch; the fog box of UpdateFog is what the scene's fog reads.
}

void DayNightCycle::InitFog()
{
    SetFog(OpenFog);
    UpdateFog();
}

// Within this class only InitFog calls this, so a box moved after Start needs another call to
// reach the shaders. The scale counts as full edge lengths and rotation is ignored: position (0,
// 10, 0) with scale (100, 20, 100) gives corners (-50, 0, -50) and (50, 20, 50).
void DayNightCycle::UpdateFog()
{
    if (!FogObj) {
        return;
    }
    const Vector3 position = FogObj->Position();
    const Vector3 half = FogObj->LocalScale() / 2;
    Shader::Globals().SetVector("_BoundBoxMin", Vector4(position - half, 0));
    Shader::Globals().SetVector("_BoundBoxMax", Vector4(position + half, 0));
}

void WeatherDayNightActive::RegisterType()
{
    Reflect<WeatherDayNightActive, Component>("WeatherDayNightActive")
        .Field("ShowAtDay", &WeatherDayNightActive::ShowAtDay)
        .Field("ShowAtNight", &WeatherDayNightActive::ShowAtNight)
        .Field("Objs", &WeatherDayNightActive::Objs);
}

void WeatherDayNightActive::OnEnable()
{
    if (Weather::WeatherModule::I().FoundNoWeatherFor(GetNode())) {
        GetNode()->SetActive(false);
    }
}

void WeatherDayNightActive::Update()
{
    const Ref<DayNightCycle> cycle = Weather::WeatherModule::I().DayNightCycleImpl();
    // A missing cycle counts as day. With both flags set the objects show at all hours, with
    // neither they stay hidden.
    const bool isNight = cycle && cycle->IsNight;
    for (const Ref<Node>& obj : Objs) {
        if (obj) {
            obj->SetActive((ShowAtDay && !isNight) || (ShowAtNight && isNight));
        }
    }
}

} // namespace Q7::ScriptGame
