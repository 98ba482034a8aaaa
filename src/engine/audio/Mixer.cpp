/*
 * Keeps the voices in a map under one mutex and moves them on in one of two ways. With a device
 * open, `Mix` adds their samples to the output; without one, the frame loop calls `PassTime`,
 * which only counts them forward. Both go through `StepVoices`, which also drops the voices that
 * have ended.
 */
#include "engine/audio/Mixer.h"

#include "base/math/Scalar.h"
#include "engine/loop/FrameLoop.h"
#include "engine/loop/Time.h"

#include <algorithm>

namespace engine {
namespace {

/// Gains glide, over 20 ms for the full range, because a jump would click.
constexpr float kGainStep = 50.0f / Mixer::kSampleRate;

} // namespace

void Mixer::Voice::Advance(std::size_t count)
{
    // One sample moves the gain by 50 / 22050, so going from 0 to 1 takes 441 samples.
    Gain = MoveTowards(Gain, TargetGain, kGainStep * static_cast<float>(count));
    Position += count;
    if (Loop && !Data->empty()) {
        // A long step may pass the end several times: in a loop of 1000 samples, 900 + 2205
        // becomes 105. The check above avoids a division by zero.
        Position %= Data->size();
    }
}

void Mixer::Voice::AddTo(std::span<float> output)
{
    for (std::size_t i = 0; i < output.size() && Position < Data->size(); ++i) {
        output[i] += (*Data)[Position] * Gain;
        Advance(1);
    }
}

bool Mixer::Voice::HasEnded() const
{
    // A paused voice is not stepped and an empty one never advances, so neither could fade to
    // zero: they end at once.
    if (Stopping && (Paused || Gain <= 0 || Data->empty())) {
        return true;
    }
    return !Loop && Position >= Data->size();
}

// Unknown ids are ignored. So are stopping voices, because a new gain would undo their fade.
template <class Change>
void Mixer::Edit(VoiceId id, Change change)
{
    const std::scoped_lock lock(m_Mutex);
    if (const auto found = m_Voices.find(id); found != m_Voices.end() && !found->second.Stopping) {
        change(found->second);
    }
}

template <class Step>
void Mixer::StepVoices(Step step)
{
    const std::scoped_lock lock(m_Mutex);
    for (auto& [id, voice] : m_Voices) {
        if (!voice.Paused && !m_Suspended) {
            step(voice);
        }
    }
    std::erase_if(m_Voices, [](const auto& entry) { return entry.second.HasEnded(); });
}

Mixer::Mixer()
{
    FrameLoop::On(FramePhase::Animation).Add([this] { PassTime(Time::UnscaledDeltaTime()); });
}

Mixer& Mixer::Main()
{
    return Immortal<Mixer>();
}

Mixer::VoiceId Mixer::Play(Samples samples, bool loop, float gain)
{
    const std::scoped_lock lock(m_Mutex);
    // Gain and target start equal, so a new voice does not fade in.
    m_Voices[++m_LastId] = {std::move(samples), loop, gain, gain};
    return m_LastId;
}

void Mixer::SetGain(VoiceId id, float gain)
{
    Edit(id, [gain](Voice& voice) { voice.TargetGain = gain; });
}

void Mixer::SetPaused(VoiceId id, bool paused)
{
    Edit(id, [paused](Voice& voice) { voice.Paused = paused; });
}

void Mixer::Stop(VoiceId id)
{
    Edit(id, [](Voice& voice) {
        voice.Stopping = true;
        voice.TargetGain = 0;
    });
}

bool Mixer::IsPlaying(VoiceId id) const
{
    const std::scoped_lock lock(m_Mutex);
    const auto found = m_Voices.find(id);
    return found != m_Voices.end() && !found->second.Stopping;
}

void Mixer::Mix(std::span<float> output)
{
    std::ranges::fill(output, 0.0f);
    StepVoices([output](Voice& voice) { voice.AddTo(output); });
    for (float& sample : output) {
        // Several voices may add up to more than full scale.
        sample = Clamp(sample, -1.0f, 1.0f);
    }
}

void Mixer::PassTime(float seconds)
{
    // With a device open, stepping here as well would run the voices too fast.
    if (!m_DeviceOpen) {
        StepVoices([count = RoundToInt(seconds * kSampleRate)](Voice& voice) { voice.Advance(count); });
    }
}

} // namespace engine
