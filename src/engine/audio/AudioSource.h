#pragma once

#include "base/object/Ptr.h"
#include "engine/assets/Asset.h"
#include "engine/audio/Mixer.h"
#include "engine/scene/Component.h"

namespace engine {

/// A tone as an asset of its own, outside the banks.
class AudioClip : public Asset, public Tone
{};

/// Plays one clip straight through the mixer, for sound that is needed before any bank is loaded. Main thread only.
class AudioSource : public Component
{
public:
    Ptr<AudioClip> Clip;
    bool Loop = false;
    bool PlayOnAwake = true;

    float Volume() const { return m_Volume; }
    void SetVolume(float volume);

    /// From the start, or on from where it was paused.
    void Play();
    void Pause();
    void Stop();
    bool IsPlaying() const;

protected:
    void OnEnable() override;
    void OnDisable() override { Stop(); }

private:
    float m_Volume = 1;
    Mixer::VoiceId m_Voice = 0;
    bool m_Paused = false;
};

} // namespace engine
