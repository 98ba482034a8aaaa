#pragma once

#include "base/containers/OrderedMap.h"
#include "game/weather/WeatherSeasonBase.h"

#include <vector>

namespace Q7::ScriptGame {

class WeatherBase;

/// The season of a weather scene: one weather object for each weather kind, the one shown and the one it fades to.
/// It cross-fades their configurations and runs their per-frame work. Main thread only.
class WeatherSeason final : public WeatherSeasonBase
{
public:
    static void RegisterType();

    /// The weathers are known from the object's creation, so that a change asked for before its first frame holds;
    /// its start reads them again, as they stand then.
    void Awake() override;
    void Start() override;

    Ptr<WeatherConfigObject> GetWeatherCfg() const override;
    /// A change while a fade runs makes the pending weather current at once and fades from there; a change back to the
    /// current weather during a fade fades back to it.
    void ChangeWeather(WeatherUtils::WeatherType type, float fadeTime) override;
    void UpdateSeason(float dayProcess, const Ref<Light>& mainLight) override;
    void BlendSeason(const Ref<WeatherSeasonBase>& season, float dayProcess, const Ref<Light>& mainLight,
                     float weight) override;
    void SeasonEnter(float fadeTime) override;
    void SeasonExit(float fadeTime) override;

    const Ref<WeatherBase>& CurrentWeatherObject() const { return m_CurrentWeather; }
    const Ref<WeatherBase>& NextWeatherObject() const { return m_NextWeather; }

    WeatherUtils::WeatherType CurrentWeatherType = WeatherUtils::WeatherType::Normal;
    std::vector<WeatherUtils::WeatherType> Weathers;
    std::vector<Ref<WeatherBase>> WeatherObj;

private:
    void BuildWeathers();
    /// The pending weather becomes the current one.
    void Promote();
    static void Leave(const Ref<WeatherBase>& weather, float fadeTime);

    OrderedMap<WeatherUtils::WeatherType, Ref<WeatherBase>> m_WeatherDic;
    bool m_Built = false;
    mutable Ref<WeatherBase> m_CurrentWeather;
    Ref<WeatherBase> m_NextWeather;
    float m_CurrentFadeTime = 0;
    float m_FadeTimeWhole = -1;
};

} // namespace Q7::ScriptGame
