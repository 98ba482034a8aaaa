/*
 * Runs a small state machine over a current and a pending weather. A change with a fade time makes
 * the new weather pending; each update then blends the two configurations and, once the time is
 * up, makes the pending one current. The map from weather kind to object has to be built before a
 * change is accepted.
 */
#include "game/weather/WeatherSeason.h"

#include "engine/loop/Time.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Light.h"
#include "game/weather/WeatherBase.h"
#include "game/weather/WeatherConfigObject.h"

namespace Q7::ScriptGame {

using WeatherUtils::WeatherType;

void WeatherSeason::RegisterType()
{
    Reflect<WeatherSeasonBase, Component>("WeatherSeasonBase");
    Reflect<WeatherSeason, WeatherSeasonBase>("WeatherSeason")
        .Field("CurrentWeatherType", &WeatherSeason::CurrentWeatherType)
        .Field("Weathers", &WeatherSeason::Weathers)
        .Field("WeatherObj", &WeatherSeason::WeatherObj);
}

void WeatherSeason::BuildWeathers()
{
    m_WeatherDic.clear();
    for (size_t i = 0; i < Weathers.size(); ++i) {
        // The two lists are paired by index. A kind without an object maps to null, and for a kind
        // listed twice the later entry wins.
        m_WeatherDic.insert_or_assign(Weathers[i], i < WeatherObj.size() ? WeatherObj[i] : nullptr);
    }
    m_Built = true;
}

void WeatherSeason::Awake()
{
    BuildWeathers();
}

void WeatherSeason::Start()
{
    BuildWeathers();
    // A kind missing from the map falls back to Normal; if that is missing too, there is no
    // current weather. A fade requested since Awake stays pending, as nothing here touches it.
    if (!m_WeatherDic.contains(CurrentWeatherType)) {
        CurrentWeatherType = WeatherType::Normal;
    }
    const auto found = m_WeatherDic.find(CurrentWeatherType);
    m_CurrentWeather = found == m_WeatherDic.end() ? nullptr : found->second;
    if (m_CurrentWeather) {
        m_CurrentWeather->Enter(-1);
    }
}

Ptr<WeatherConfigObject> WeatherSeason::GetWeatherCfg() const
{
    // Fills the mutable current weather on demand, so a configuration is available before Start.
    // Falling back to Normal here does not change CurrentWeatherType.
    if (!m_CurrentWeather) {
        auto found = m_WeatherDic.find(CurrentWeatherType);
        if (found == m_WeatherDic.end()) {
            found = m_WeatherDic.find(WeatherType::Normal);
        }
        m_CurrentWeather = found == m_WeatherDic.end() ? nullptr : found->second;
    }
    return m_CurrentWeather ? m_CurrentWeather->WeatherCfg : nullptr;
}

void WeatherSeason::Promote()
{
    m_CurrentWeather = m_NextWeather;
    if (m_CurrentWeather) {
        // The kind follows the object during a fade only from here on; until then it still names
        // the weather being left.
        CurrentWeatherType = m_CurrentWeather->WeatherType;
    }
    m_NextWeather = nullptr;
    m_CurrentFadeTime = 0;
    m_FadeTimeWhole = -1;
}

void WeatherSeason::Leave(const Ref<WeatherBase>& weather, float fadeTime)
{
    if (weather) {
        weather->Exit(fadeTime);
    }
}

void WeatherSeason::ChangeWeather(WeatherType type, float fadeTime)
{
    if (!m_Built) {
        return;
    }
    const auto found = m_WeatherDic.find(type);
    // An unknown kind, or one without an object, keeps the present weather.
    if (found == m_WeatherDic.end() || !found->second) {
        return;
    }
    const Ref<WeatherBase> weather = found->second;
    // Only the pending weather is already under way; the current one may be left by the fade and asked back.
    if (weather == (m_NextWeather ? m_NextWeather : m_CurrentWeather)) {
        return;
    }
    // Asking for C while A fades to B makes B current, and the fade from B to C starts at zero.
    // Asking for A again works the same way, with A as the new pending weather.
    if (m_NextWeather) {
        Promote();
    }
    if (fadeTime > 0) {
        m_FadeTimeWhole = fadeTime;
        m_CurrentFadeTime = 0;
        m_NextWeather = weather;
        Leave(m_CurrentWeather, fadeTime);
        weather->Enter(fadeTime);
        return;
    }
    // Without a fade time the old weather is cut off through WeatherOut instead of a timed Exit,
    // and -1 tells the new one to appear at once.
    if (m_CurrentWeather) {
        m_CurrentWeather->WeatherOut();
    }
    CurrentWeatherType = type;
    m_CurrentWeather = weather;
    weather->Enter(-1);
}

void WeatherSeason::UpdateSeason(float dayProcess, const Ref<Light>& mainLight)
{
    // Both are fetched before a possible Promote, which clears the pending weather while its
    // configuration is still needed below.
    const Ptr<WeatherConfigObject> current = GetWeatherCfg();
    const Ptr<WeatherConfigObject> next = m_NextWeather ? m_NextWeather->WeatherCfg : nullptr;
    if (next) {
        // The weight passed on starts at 1 and falls: 1 second into a 3 second fade it is about
        // 0.67. Time is added after the blend, so the first frame uses exactly 1.
        if (m_CurrentFadeTime < m_FadeTimeWhole) {
            if (current) {
                WeatherUtils::UpdateBlendCfg(*current, *next, mainLight.Get(), dayProcess,
                                             1 - m_CurrentFadeTime / m_FadeTimeWhole);
            }
            m_CurrentFadeTime += Time::DeltaTime();
        } else {
            Promote();
            WeatherUtils::UpdateByCfg(*next, mainLight.Get(), dayProcess);
        }
    } else if (current) {
        WeatherUtils::UpdateByCfg(*current, mainLight.Get(), dayProcess);
    }
    // Chosen after a possible Promote. During a fade only the incoming weather gets its per-frame
    // work.
    if (const Ref<WeatherBase>& running = m_NextWeather ? m_NextWeather : m_CurrentWeather) {
        running->UpdateWeather();
    }
}

void WeatherSeason::BlendSeason(const Ref<WeatherSeasonBase>& season, float dayProcess, const Ref<Light>& mainLight,
                                float weight)
{
    const Ptr<WeatherConfigObject> mine = GetWeatherCfg();
    const Ptr<WeatherConfigObject> theirs = season ? season->GetWeatherCfg() : nullptr;
    if (mine && theirs) {
        WeatherUtils::UpdateBlendCfg(*mine, *theirs, mainLight.Get(), dayProcess, weight);
    }
}

void WeatherSeason::SeasonEnter(float fadeTime)
{
    m_NextWeather = nullptr;
    m_CurrentFadeTime = 0;
    m_FadeTimeWhole = -1;
    if (m_CurrentWeather) {
        m_CurrentWeather->Enter(fadeTime);
    }
}

void WeatherSeason::SeasonExit(float fadeTime)
{
    // In a fade both objects have been entered, so both are told to exit. Promoting the pending
    // one also makes it the weather a later SeasonEnter shows.
    Leave(m_CurrentWeather, fadeTime);
    if (m_NextWeather) {
        Promote();
        Leave(m_CurrentWeather, fadeTime);
    }
}

} // namespace Q7::ScriptGame
