#include "game/audio/AmbAudioModule.h"

#include "core/audio/GameAudio.h"
#include "core/events/EventMgr.h"
#include "core/log/D.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "game/weather/DayNightModule.h"
#include "game/weather/WeatherEvents.h"
#include "net/time/GameTime.h"

#include <cmath>

namespace Q7::ScriptGame::Audio {

void AmbAudioModule::SetActive(bool active)
{
    m_IsActive = active;
    EventMgr& events = EventMgr::I();
    if (!active) {
        GameAudio::StopEvent("amb");
        events.UnregisterEvent(this);
        m_NeedUpdateCameraAmb = false;
        m_Camera = nullptr;
        return;
    }
    events.RegisterEvent(this, [](const TEventAudioThunderTrigger& e) { GameAudio::PlayEvent("lightning", e.Go); });
    events.RegisterEvent(this, [](const TEventAudioTornadoTrigger& e) {
        if (e.On) {
            GameAudio::PlayEvent("waterspout", e.Go);
        } else {
            GameAudio::StopEvent("waterspout", e.Go);
        }
    });
    events.RegisterEvent(this, [](const TEventAudioSeaState& e) { GameAudio::SetRTPCValue("sea_state", e.Value); });
    events.RegisterEvent(this, [](const TEventAudioRainAmount& e) { GameAudio::SetRTPCValue("rain_amount", e.Value); });
    events.RegisterEvent<TEventAudioThunderEnv>(this, [] { GameAudio::PlayEvent("thunder"); });
    // TODO(feature): the storm game's falling and floating hits play "crash_fly_car" and "crash_float_crate".
}

void AmbAudioModule::LateUpdate(float)
{
    if (m_IsActive) {
        UpdateWeatherAmb();
        UpdateCameraAmb();
    }
}

void AmbAudioModule::OnSceneLoaded(const std::string&)
{
    GameAudio::PlayEvent("amb");
    ResetCamera();
}

void AmbAudioModule::ResetCamera()
{
    const Ref<Camera> camera = Camera::Main();
    if (!camera) {
        return;
    }
    m_Camera = camera;
    m_NeedUpdateCameraAmb = true;
    if (m_IsActive) {
        UpdateWeatherAmb();
        UpdateCameraAmb();
    }
}

void AmbAudioModule::UpdateWeatherAmb()
{
    const int64_t now = GameTime::I().Time();
    if (now - m_LastWeatherAmbUpdateTime < WeatherAmbUpdateInterval) {
        return;
    }
    m_LastWeatherAmbUpdateTime = now;
    GameAudio::SetRTPCValue(AmbTime, Weather::DayNightModule::I().DayHour);
}

void AmbAudioModule::UpdateCameraAmb()
{
    if (!m_NeedUpdateCameraAmb) {
        return;
    }
    if (!m_Camera) {
        m_NeedUpdateCameraAmb = false;
        return;
    }
    const Vector3 position = m_Camera->GetNode()->Position();
    if ((position - m_LastCameraPos).SqrMagnitude() > 1) {
        m_LastCameraPos = position;
        RefreshDeckAmb();
    }
    if (std::abs(position.y - m_LastCameraHeight) > 1) {
        m_LastCameraHeight = position.y;
        GameAudio::SetRTPCValue(AmbCameraHeight, position.y);
    }
}

void AmbAudioModule::RefreshDeckAmb()
{
    if (m_LastCameraPos.y > kDeckHearingHeight) {
        SetAmbDeck(false);
        return;
    }
    // TODO(feature): below that height the loop plays when a block flagged Board of the city's block grid lies in the
    // middle of the view, as the camera manager's view corners on the ground tell; until then the deck stays silent.
    SetAmbDeck(false);
}

void AmbAudioModule::SetAmbDeck(bool play)
{
    if (play == m_DeckAmbPlaying) {
        return;
    }
    m_DeckAmbPlaying = play;
    D::G("Audio").Log("SetAmbDeck: {0}", play);
    if (play) {
        GameAudio::PlayEvent(AmbDeck);
    } else {
        GameAudio::StopEvent(AmbDeck);
    }
}

} // namespace Q7::ScriptGame::Audio
