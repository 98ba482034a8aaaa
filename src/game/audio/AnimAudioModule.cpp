/*
 * Forwards sound names to GameAudio from two sources: direct calls for animations, and the events
 * of story choices. The first checks the active flag on each call; the second subscribes in Init
 * and drops its handlers together in DeInit.
 */
#include "game/audio/AnimAudioModule.h"

#include "config/tables/story.h"
#include "core/audio/GameAudio.h"
#include "core/events/EventMgr.h"
#include "game/guide/story/UIChoice.h"
#include "game/guide/story/UIChoiceResult.h"

namespace Q7::ScriptGame::Audio {

void AnimAudioModule::OnAnimAudioEvent(const std::string& eventName, const Ref<Node>& go) const
{
    if (m_IsActive && !eventName.empty()) {
        GameAudio::PlayEvent(eventName, go);
    }
}

void ChoiceAudioModule::Init()
{
    using namespace Choice;
    EventMgr& events = EventMgr::I();
    events.RegisterEvent(this, [](const TEventUIChoice& event) {
        // A state and not a sound: it holds until the menu's next event sets the other value.
        GameAudio::SetState("decision_menu", event.IsShown ? "decision_on" : "decision_off");
    });
    events.RegisterEvent(this, [](const TEventUIChoiceOptionClick& event) {
        // The event can come without an option, and then there is no sound name to read.
        if (event.Option) {
            GameAudio::PlayEvent(event.Option->ProcessingAudio);
        }
    });
    events.RegisterEvent(this, [](const TEventChoiceBannerChange& event) {
        if (event.Story) {
            GameAudio::PlayEvent(event.Story->AmbientAudio);
        }
    });
    events.RegisterEvent(this, [](const TEventUIChoiceResult& event) {
        GameAudio::PlayEvent(event.IsNegative ? "ui_popup_decision_result_negative"
                                              : "ui_popup_decision_result_positive");
    });
}

void ChoiceAudioModule::DeInit()
{
    EventMgr::I().UnregisterEvent(this);
}

} // namespace Q7::ScriptGame::Audio
