#include "game/audio/AudioSwitchModule.h"

#include "core/audio/GameAudio.h"
#include "core/events/EventMgr.h"
#include "engine/scene/Node.h"
#include "game/weather/WeatherEvents.h"
#include "net/time/GameTime.h"

namespace Q7::ScriptGame::Audio {

void AudioSwitchModule::Init()
{
    EventMgr::I().RegisterEvent<TEventWeatherChange>(this, [this] { RefreshWeatherSwitch(); });
    // TODO(feature): a worker's action state calls OnWorkerMove and OnWorkerDebarkation, and a change of the
    // allotment refreshes the staffing switch of its buildings.
}

void AudioSwitchModule::DeInit()
{
    m_SceneLoaded = false;
    DryFeet(true);
    EventMgr::I().UnregisterEvent(this);
}

void AudioSwitchModule::Update(float)
{
    if (m_IsActive) {
        DryFeet(false);
    }
}

void AudioSwitchModule::OnSceneLoaded(const std::string&)
{
    m_SceneLoaded = true;
    // TODO(feature): "cityhall_worker" and "buildinghut_worker" on the city hall and the building hut, "with" while
    // a worker is allotted there, each followed by TEventBuildingAudioSwitch.
    RefreshWeatherSwitch();
}

void AudioSwitchModule::OnWorkerDebarkation(const Ref<Node>& worker)
{
    if (!worker) {
        return;
    }
    m_WorkerWetTime[worker] = GameTime::I().Time();
    GameAudio::SetSwitch("deck_material", "wood_wet", worker);
}

void AudioSwitchModule::OnWorkerMove(const Ref<Node>& worker, bool carriesBag)
{
    if (worker) {
        GameAudio::SetSwitch("backbag_check", carriesBag ? "with_backbag" : "no_backbag", worker);
    }
}

void AudioSwitchModule::RefreshWeatherSwitch()
{
    if (!m_SceneLoaded) {
        return;
    }
    // TODO(feature): "weather_check" = "rain" in rain and storm, else "normal", on every water hut and dwelling of the
    // city, then TEventBuildingAudioSwitch with their config ids.
}

void AudioSwitchModule::DryFeet(bool all)
{
    const int64_t now = GameTime::I().Time();
    m_GoCache.clear();
    for (const auto& [worker, wetSince] : m_WorkerWetTime) {
        if (all || now - wetSince >= FootWetDuration) {
            m_GoCache.push_back(worker);
        }
    }
    for (const Ref<Node>& worker : m_GoCache) {
        if (worker) {
            GameAudio::SetSwitch("deck_material", "wood_dry", worker);
        }
        m_WorkerWetTime.erase(worker);
    }
}

} // namespace Q7::ScriptGame::Audio
