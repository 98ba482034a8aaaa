/*
 * Translates game events, the hour and the camera into calls on GameAudio. SetActive subscribes
 * the weather and storm handlers or drops them together, while LateUpdate polls the hour at
 * intervals and the camera for moves that are large enough. Such a move leads through
 * RefreshDeckAmb to a search for deck boards in view, and SetAmbDeck turns the answer into
 * starting or stopping one sound. A scene load picks the camera to follow anew.
 */
#include "game/audio/AmbAudioModule.h"

#include "core/audio/GameAudio.h"
#include "core/events/EventMgr.h"
#include "core/log/D.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "game/city/block/CityBlockMgr.h"
#include "game/storm/StormEvents.h"
#include "game/weather/DayNightModule.h"
#include "game/weather/WeatherEvents.h"
#include "net/time/GameTime.h"
#include "script/camera/CameraMgr.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Q7::ScriptGame::Audio {

void AmbAudioModule::SetActive(bool active)
{
    m_IsActive = active;
    EventMgr& events = EventMgr::I();
    if (!active) {
        GameAudio::StopEvent("amb");
        // The handlers below are all registered under this object, so this one call removes them.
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
    events.RegisterEvent(this,
                         [](const StormGame::TEventStormDropHit& e) { GameAudio::PlayEvent("crash_fly_car", e.Go); });
    events.RegisterEvent(
        this, [](const StormGame::TEventStormFloatHit& e) { GameAudio::PlayEvent("crash_float_crate", e.Go); });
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
    // Without a main camera, the one followed before is kept.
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
    // After an update at 1000, calls up to 1299 return here and one at 1300 passes.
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
    // An empty reference turns the camera polling off until ResetCamera finds a camera again.
    if (!m_Camera) {
        m_NeedUpdateCameraAmb = false;
        return;
    }
    const Vector3 position = m_Camera->GetNode()->Position();
    // The squared length saves a root and keeps the threshold at one unit. The comparison is with
    // the last position acted on, not with the last frame's, so that a slow drift adds up and is
    // noticed in the end.
    if ((position - m_LastCameraPos).SqrMagnitude() > 1) {
        m_LastCameraPos = position;
        RefreshDeckAmb();
    }
    // Height has its own remembered value, so a sideways move does not resend it: from 12, a rise
    // to 12.8 sends nothing and one to 13.1 does.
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
    SetAmbDeck(IsBoardInView());
}

// Deck boards in the middle of the view: the ground under the view, turned so that the view looks along +z, with its
// sides and far edge trimmed, walked cell by cell until a board turns up.
bool AmbAudioModule::IsBoardInView() const
{
    const ScriptCore::CameraMgr::ViewCorners corners = ScriptCore::CameraMgr::I().GetViewportIntersection(0);
    // A corner that misses the ground, as when the camera looks at the horizon, leaves no bounded
    // area to search.
    if (!corners.AllHit || !m_Camera) {
        return false;
    }
    const float yaw = m_Camera->GetNode()->EulerAngles().y;
    // The two rotations undo each other. The first squares the view up with the axes, so that
    // ranges of x and z can bound it; the second takes each cell back to the grid. At a yaw of 30
    // they turn by -30 and 30.
    const Quaternion toView = Quaternion::Euler(Vector3(0, -yaw, 0));
    const Quaternion fromView = Quaternion::Euler(Vector3(0, yaw, 0));
    const City::CityBlockMgr& grid = City::CityBlockMgr::I();
    const auto width = static_cast<float>(grid.CityWidthCount);
    const auto height = static_cast<float>(grid.CityHeightCount);
    float minX = width;
    float maxX = 0;
    float minZ = height;
    float maxZ = 0;
    for (const Vector3 corner : {corners.BottomLeft, corners.BottomRight, corners.TopLeft, corners.TopRight}) {
        const Vector3 turned = toView * corner;
        minX = std::min(minX, turned.x);
        maxX = std::max(maxX, turned.x);
        minZ = std::min(minZ, turned.z);
        maxZ = std::max(maxZ, turned.z);
    }
    const auto xLo = static_cast<int>(std::clamp(minX, 0.0f, width));
    const auto xHi = static_cast<int>(std::clamp(maxX, 0.0f, width));
    const auto zLo = static_cast<int>(std::clamp(minZ, 0.0f, height));
    const auto zHi = static_cast<int>(std::clamp(maxZ, 0.0f, height));
    // The cut is a share of the range. For x from 10 to 50, ex is 6 and the loop runs from 16 to
    // 43; for z from 20 to 60, ez is 8 and it runs from 20 to 51, with the near edge untrimmed.
    const auto ex = static_cast<int>(static_cast<float>(xHi - xLo) * 0.15f);
    const auto ez = static_cast<int>(static_cast<float>(zHi - zLo) * 0.2f);
    for (int x = xLo + ex; x < xHi - ex; ++x) {
        for (int z = zLo; z < zHi - ez; ++z) {
            const Vector3 cell = fromView * Vector3(static_cast<float>(x), 0, static_cast<float>(z));
            // Halves go to the even neighbour, as the default rounding does.
            const auto bx = static_cast<int>(std::nearbyint(cell.x));
            const auto bz = static_cast<int>(std::nearbyint(cell.z));
            // Turning back and rounding can lead outside the grid, so the bounds are tested before
            // the lookup.
            if (bx >= 0 && bx < grid.CityWidthCount && bz >= 0 && bz < grid.CityHeightCount &&
                grid.IsBlockBoard(bx, bz)) {
                return true;
            }
        }
    }
    return false;
}

void AmbAudioModule::SetAmbDeck(bool play)
{
    // RefreshDeckAmb calls this after each noticed move, so an unchanged answer must not start the
    // sound again.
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
