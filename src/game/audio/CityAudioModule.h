#pragma once

#include "core/module/SingletonModule.h"
#include "game/Fwd.h"

#include <string>
#include <unordered_map>
#include <utility>

namespace Q7::ScriptGame {
struct TEventBuildingAudioSwitch;
} // namespace Q7::ScriptGame

namespace Q7::ScriptGame::City::Event {
struct TEventCityEntityClick;
struct TEventCityEntitySelect;
struct TEventBuildingModelCompStateChange;
} // namespace Q7::ScriptGame::City::Event

namespace Q7::ScriptGame::Audio {

/// The sounds of the home city: building clicks and focus loops, placement, construction and gather groups.
/// Main thread only.
class CityAudioModule final : public SingletonActivableSubModule<CityAudioModule>
{
public:
    void DeInit() override;
    void SetActive(bool active) override;

    /// A window keeps a building's focus loop playing while it is open, also when the building is deselected.
    void KeepFocusAudio(const Ref<Node>& go, const std::string& audioEvent, bool keep);
    /// The placement footprint moved to another cell.
    static void OnDockRectPosChange();
    /// A building was selected or deselected; the loop that a window keeps plays on.
    void OnBuildingSelect(const Ref<Node>& go, const std::string& focusAudio, bool isSelect);

private:
    static void OnEntityClick(const City::Event::TEventCityEntityClick& event);
    void OnEntitySelect(const City::Event::TEventCityEntitySelect& event);
    static void OnBuildingStateChange(const City::Event::TEventBuildingModelCompStateChange& event);
    void OnBuildingAudioSwitch(const TEventBuildingAudioSwitch& event);
    void PlayFocusAudio(const std::string& audioEvent, const Ref<Node>& go, bool isPlay);

    std::unordered_map<Ref<Node>, std::string> m_KeepAudios;
    std::pair<Ref<Node>, std::string> m_PlayingFocusAudio;
};

} // namespace Q7::ScriptGame::Audio
