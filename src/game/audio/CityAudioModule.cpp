#include "game/audio/CityAudioModule.h"

#include "core/audio/GameAudio.h"
#include "core/events/EventMgr.h"
#include "engine/scene/Node.h"
#include "game/audio/AudioEvents.h"

namespace Q7::ScriptGame::Audio {

void CityAudioModule::DeInit()
{
    m_KeepAudios.clear();
}

void CityAudioModule::SetActive(bool active)
{
    m_IsActive = active;
    if (!active) {
        for (const auto& [go, audioEvent] : m_KeepAudios) {
            GameAudio::StopEvent(audioEvent, go);
        }
        EventMgr::I().UnregisterEvent(this);
        return;
    }
    // TODO(feature): the city's events: a building's click plays its ClickAudio and its selection calls
    // OnBuildingSelect; placing and repair states play "deck_wood_plate_placed"; gather groups play and stop their
    // AmbientAudio, and their focus "sea_floating" with the group's switch; a finish effect plays
    // "building_upgrade_effect"; and TEventBuildingAudioSwitch restarts the focus loop of its building.
}

void CityAudioModule::KeepFocusAudio(const Ref<Node>& go, const std::string& audioEvent, bool keep)
{
    const auto kept = m_KeepAudios.find(go);
    if (!keep) {
        if (kept == m_KeepAudios.end()) {
            return;
        }
        const bool wasThis = kept->second == audioEvent;
        m_KeepAudios.erase(kept);
        if (wasThis) {
            PlayFocusAudio(audioEvent, go, false);
        }
        return;
    }
    if (kept != m_KeepAudios.end()) {
        if (kept->second == audioEvent) {
            return;
        }
        PlayFocusAudio(kept->second, go, false);
    }
    m_KeepAudios[go] = audioEvent;
    PlayFocusAudio(audioEvent, go, true);
}

void CityAudioModule::OnDockRectPosChange()
{
    GameAudio::PlayEvent("building_move_grid");
}

void CityAudioModule::OnBuildingSelect(const Ref<Node>& go, const std::string& focusAudio, bool isSelect)
{
    if (isSelect) {
        PlayFocusAudio(focusAudio, go, true);
        return;
    }
    const auto kept = m_KeepAudios.find(go);
    if (kept == m_KeepAudios.end() || kept->second != focusAudio) {
        PlayFocusAudio(focusAudio, go, false);
    }
}

void CityAudioModule::PlayFocusAudio(const std::string& audioEvent, const Ref<Node>& go, bool isPlay)
{
    if (isPlay) {
        GameAudio::PlayEvent(audioEvent, go);
        m_PlayingFocusAudio = {go, audioEvent};
    } else {
        GameAudio::StopEvent(audioEvent, go);
        m_PlayingFocusAudio = {};
    }
}

} // namespace Q7::ScriptGame::Audio
