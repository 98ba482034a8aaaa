/*
 * Picks the value of the music state from the weather, the hour and the player's choice. Scene
 * loads and weather changes go through PlayCurrentBgm, while LateUpdate asks PlayDayNightBgm each
 * frame whether the day has just begun or ended. These paths wait for m_SceneLoaded and end in
 * SwitchBgmAudio, which writes the state; a decree event goes there directly.
 */
#include "game/audio/BgmAudioModule.h"

#include "core/audio/GameAudio.h"
#include "core/events/EventMgr.h"
#include "game/management/decree/DecreeEvents.h"
#include "game/management/decree/LDecreeMgr.h"
#include "game/weather/DayNightUtil.h"
#include "game/weather/WeatherEvents.h"
#include "game/weather/WeatherModule.h"

namespace Q7::ScriptGame::Audio {

using WeatherUtils::WeatherType;

namespace {

/// The music that the player chose by decree; "" when none.
std::string ChosenMusic()
{
    return RationCenter::LDecreeMgr::I().GetCdBgm();
}

} // namespace

void BgmAudioModule::SetActive(bool active)
{
    m_IsActive = active;
    if (!active) {
        EventMgr::I().UnregisterEvent(this);
        return;
    }
    EventMgr::I().RegisterEvent<TEventWeatherChange>(this, [this] { PlayCurrentBgm(false); });
    EventMgr::I().RegisterEvent(
        this, [this](const RationCenter::TEventPolicyMusicChange& event) { SwitchBgmAudio(event.CDMusicName); });
}

void BgmAudioModule::LateUpdate(float)
{
    if (m_IsActive && m_SceneLoaded) {
        PlayDayNightBgm(false);
    }
}

void BgmAudioModule::OnSceneLoaded(const std::string&)
{
    if (!m_IsActive) {
        return;
    }
    // PlayCurrentBgm returns while this flag is false, so it must be set first.
    m_SceneLoaded = true;
    GameAudio::PlayEvent("music");
    PlayCurrentBgm(true);
}

void BgmAudioModule::SwitchBgmAudio(const std::string& value)
{
    GameAudio::SetState(kMusicState, value);
    if (!value.starts_with(kChosenMusicPrefix)) {
        RationCenter::LDecreeMgr::I().ClearCDBgm();
    }
}

void BgmAudioModule::PlayCurrentBgm(bool isInit)
{
    if (!m_SceneLoaded) {
        return;
    }
    const std::string chosen = ChosenMusic();
    const WeatherType weather = Weather::WeatherModule::I().CurrentWeather;
    if (weather == WeatherType::SmallRain) {
        SwitchBgmAudio("rain_lo");
    } else if (weather == WeatherType::Storm) {
        SwitchBgmAudio("rain_hi");
    } else if (isInit && !chosen.empty()) {
        // Rain and storm are tested before this, so a chosen music is taken up only on a scene
        // load in other weather.
        SwitchBgmAudio(chosen);
    } else if (weather == WeatherType::Normal) {
        PlayDayNightBgm(isInit);
    }
}

// Outside the first call the music changes only as the day begins or ends, so a chosen music plays on between.
void BgmAudioModule::PlayDayNightBgm(bool isInit)
{
    // Progress 0.5 gives hour 12, which is day on a first call; 0.75 gives 18, the end hour, which
    // already counts as night.
    const int hour = static_cast<int>(Weather::DayNightUtil::GetDayNightEffectProgress() * 24);
    const auto [dayStart, dayEnd] = m_DayRange;
    if (isInit) {
        SetDayBgm(hour >= dayStart && hour < dayEnd);
    } else if (hour == dayStart && !m_IsHasPlayDayBgm) {
        SetDayBgm(true);
    } else if (hour == dayEnd && !m_IsHasPlayNightBgm) {
        SetDayBgm(false);
    }
}

void BgmAudioModule::SetDayBgm(bool day)
{
    SwitchBgmAudio(day ? "day" : "night");
    // The flags let only the first frame of hour 8 or 18 switch. Without them each later frame of
    // that hour would switch again and clear a music chosen meanwhile.
    m_IsHasPlayDayBgm = day;
    m_IsHasPlayNightBgm = !day;
}

} // namespace Q7::ScriptGame::Audio
