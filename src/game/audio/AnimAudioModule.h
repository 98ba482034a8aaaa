#pragma once

#include "core/module/SingletonModule.h"
#include "game/Fwd.h"

#include <string>

namespace Q7::ScriptGame::Audio {

/// Plays the sound events that the animations of worker models name. Main thread only.
class AnimAudioModule final : public SingletonActivableSubModule<AnimAudioModule>
{
public:
    void SetActive(bool active) override { m_IsActive = active; }

    /// Nothing while inactive, or for an event without a name.
    void OnAnimAudioEvent(const std::string& eventName, const Ref<Node>& go) const;
};

/// The sounds of story choices. Main thread only.
class ChoiceAudioModule final : public SingletonActivableSubModule<ChoiceAudioModule>
{
public:
    void Init() override;
    void DeInit() override;
    void SetActive(bool active) override { m_IsActive = active; }
};

} // namespace Q7::ScriptGame::Audio
