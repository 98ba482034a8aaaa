#pragma once

#include "engine/scene/Component.h"
#include "game/Fwd.h"
#include "game/weather/WeatherUtils.h"

#include <string>
#include <vector>

namespace engine {
class Light;
}

namespace Q7::ScriptGame {

class WeatherSeasonBase;
class WeatherTriggerEffectBase;

/// Turns the city's clock into pictures: each frame the current season lights the scene for the effect hour, and the
/// running weather effects follow. One object tagged "Weather" in each weather scene carries it. Main thread only.
class DayNightCycle : public Component
{
public:
    static void RegisterType();

    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;

    /// Hands the change to the current season.
    void ChangeWeather(WeatherUtils::WeatherType type, float fadeTime);
    /// Fades to another season; a fade under way ends at once first.
    void ChangeSeason(WeatherUtils::SeasonType type, float fadeTime);

    /// Starts the effect on every effect of the type; the id of the last, or 0 when none is of the type.
    int TriggerEffect(WeatherUtils::EffectType type, const TriggerEffectProp& prop);
    /// The node of a running effect, of the first effect of the type.
    Ref<Node> GetEffectGo(WeatherUtils::EffectType type, int id) const;
    void EndEffect(WeatherUtils::EffectType type, const TriggerEffectProp& prop);

    /// Of the current weather; 0 without one.
    float WindSpeed() const;
    float WindRotation() const;

    void SetFog(bool on);
    void InitFog();
    void UpdateFog();

    /// The effect progress used this frame.
    float DayProcess = 0;
    /// "hh:00" of the effect hour, for inspection.
    std::string DayStr;
    std::vector<Ref<WeatherSeasonBase>> Seasons;
    Ref<WeatherSeasonBase> CurrentSeason;
    Ref<WeatherSeasonBase> NextSeason;
    Ref<Light> MainLight;
    std::vector<Ref<WeatherTriggerEffectBase>> Effects;
    /// Written by the season's configuration: whether the night light is on.
    bool IsNight = false;
    bool OpenFog = true;
    /// A box that bounds the volume fog.
    Ref<Node> FogObj;
    bool ShowFogLine = true;

private:
    void UpdateSeasons(float dt);

    float _fadeTime = 0;
    float _fadeTimeWhole = -1;
};

/// Shows its objects only by day, or only by night, as the city's weather scene says. In a scene without weather it
/// switches its own object off, once the weather module has looked for the scene's weather.
class WeatherDayNightActive : public Component
{
public:
    static void RegisterType();

    void OnEnable() override;
    void Update() override;

    bool ShowAtDay = false;
    bool ShowAtNight = false;
    std::vector<Ref<Node>> Objs;
};

} // namespace Q7::ScriptGame
