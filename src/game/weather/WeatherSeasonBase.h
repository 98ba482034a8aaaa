#pragma once

#include "engine/scene/Component.h"
#include "game/Fwd.h"
#include "game/weather/WeatherUtils.h"

namespace engine {
class Light;
}

namespace Q7::ScriptGame {

class WeatherConfigObject;

/// A season of a weather scene: its weathers, and the one it shows. `DayNightCycle` drives it every frame.
class WeatherSeasonBase : public Component
{
public:
    /// The current weather's configuration, or none.
    virtual Ptr<WeatherConfigObject> GetWeatherCfg() const = 0;
    virtual void ChangeWeather(WeatherUtils::WeatherType type, float fadeTime) = 0;
    virtual void UpdateSeason(float dayProcess, const Ref<Light>& mainLight) = 0;
    /// Mixes this season's configuration, with `weight`, with the other's.
    virtual void BlendSeason(const Ref<WeatherSeasonBase>& season, float dayProcess, const Ref<Light>& mainLight,
                             float weight) = 0;
    /// A fade time of -1 switches at once.
    virtual void SeasonEnter(float fadeTime) = 0;
    virtual void SeasonExit(float fadeTime) = 0;
};

} // namespace Q7::ScriptGame
