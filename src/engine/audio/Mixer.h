#pragma once

#include "base/object/Immortal.h"
#include "engine/audio/Tone.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <span>

namespace engine {

/// Sums the playing voices into one channel. Any thread: the game starts voices while the device pulls the mix.
class Mixer
{
public:
    static constexpr int kSampleRate = 22050;
    /// 0 names none.
    using VoiceId = std::uint32_t;

    /// First call it on the main thread.
    static Mixer& Main();

    VoiceId Play(Samples samples, bool loop, float gain);
    void SetGain(VoiceId id, float gain);
    void SetPaused(VoiceId id, bool paused);
    /// Fades the voice out within a few milliseconds.
    void Stop(VoiceId id);
    /// Also while it is paused.
    bool IsPlaying(VoiceId id) const;

    /// While suspended the mix is silence, and no voice advances.
    void SetSuspended(bool suspended) { m_Suspended = suspended; }
    void Mix(std::span<float> output);

    /// Says whether a device calls `Mix`.
    void SetDeviceOpen(bool open) { m_DeviceOpen = open; }

private:
    struct Voice
    {
        Samples Data;
        bool Loop = false;
        float Gain = 1;
        float TargetGain = 1;
        std::size_t Position = 0;
        bool Paused = false;
        bool Stopping = false;

        void Advance(std::size_t count);
        void AddTo(std::span<float> output);
        bool HasEnded() const;
    };

    template <class T>
    friend T& base::Immortal();

    Mixer();
    /// Without a device, lets the voices run on unheard, so that sounds still end on time.
    void PassTime(float seconds);
    template <class Change>
    void Edit(VoiceId id, Change change);
    template <class Step>
    void StepVoices(Step step);

    mutable std::mutex m_Mutex;
    std::map<VoiceId, Voice> m_Voices;
    VoiceId m_LastId = 0;
    std::atomic<bool> m_Suspended = false;
    std::atomic<bool> m_DeviceOpen = false;
};

} // namespace engine
