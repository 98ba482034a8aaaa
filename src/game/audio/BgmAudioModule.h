#pragma once

#include "core/module/ModuleEvents.h"
#include "core/module/SingletonModule.h"
#include "game/Fwd.h"

#include <array>
#include <string>

namespace Q7::ScriptGame::Audio {

/// The music, as the state "music_mode": rain music in rain and storm, else day or night music, or the music the
/// player chose. Main thread only.
class BgmAudioModule final : public SingletonActivableSubModule<BgmAudioModule>,
                             public IFrameLateUpdateEvent,
                             public ISceneLoadedEvent
{
public:
    static constexpr const char* kMusicState = "music_mode";
    /// Chosen music begins so.
    static constexpr const char* kChosenMusicPrefix = "cd_";

    void SetActive(bool active) override;
    void LateUpdate(float dt) override;
    void OnSceneLoaded(const std::string& sceneName) override;

    /// Any music but a chosen one clears the player's choice.
    void SwitchBgmAudio(const std::string& value);

private:
    void PlayCurrentBgm(bool isInit);
    void PlayDayNightBgm(bool isInit);
    void SetDayBgm(bool day);

    bool m_SceneLoaded = false;
    /// The day runs from the first hour up to the second.
    std::array<int, 2> m_DayRange = {8, 18};
    bool m_IsHasPlayDayBgm = false;
    bool m_IsHasPlayNightBgm = false;
};

} // namespace Q7::ScriptGame::Audio
