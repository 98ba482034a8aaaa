#include "game/audio/AnimAudioModule.h"

#include "core/audio/GameAudio.h"
#include "core/events/EventMgr.h"

namespace Q7::ScriptGame::Audio {

void AnimAudioModule::OnAnimAudioEvent(const std::string& eventName, const Ref<Node>& go) const
{
    if (m_IsActive && !eventName.empty()) {
        GameAudio::PlayEvent(eventName, go);
    }
}

void ChoiceAudioModule::Init()
{
    // TODO(feature): the story choice's window sets the state "decision_menu" to "decision_on" or "decision_off", an
    // option plays its ProcessingAudio, a banner its story's AmbientAudio, and the result
    // "ui_popup_decision_result_negative" or "ui_popup_decision_result_positive".
}

void ChoiceAudioModule::DeInit()
{
    EventMgr::I().UnregisterEvent(this);
}

} // namespace Q7::ScriptGame::Audio
