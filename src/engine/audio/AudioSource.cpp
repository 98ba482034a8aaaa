/*
 * Holds one mixer voice by its id and steers it, so a new start first stops the old voice.
 */
#include "engine/audio/AudioSource.h"

#include "base/math/Scalar.h"

#include <utility>

namespace engine {

void AudioSource::SetVolume(float volume)
{
    m_Volume = Clamp01(volume);
    Mixer::Main().SetGain(m_Voice, m_Volume);
}

void AudioSource::Play()
{
    // Clears the pause in either case; a voice that is gone by now is started afresh below.
    if (std::exchange(m_Paused, false) && Mixer::Main().IsPlaying(m_Voice)) {
        Mixer::Main().SetPaused(m_Voice, false);
        return;
    }
    Stop();
    if (Clip) {
        m_Voice = Mixer::Main().Play(Clip->Synthesize(), Loop, m_Volume);
    }
}

void AudioSource::Pause()
{
    m_Paused = true;
    Mixer::Main().SetPaused(m_Voice, true);
}

void AudioSource::Stop()
{
    // Id 0 names no voice, so a second stop changes nothing.
    Mixer::Main().Stop(std::exchange(m_Voice, 0));
}

bool AudioSource::IsPlaying() const
{
    return !m_Paused && Mixer::Main().IsPlaying(m_Voice);
}

void AudioSource::OnEnable()
{
    if (PlayOnAwake) {
        Play();
    }
}

} // namespace engine
