#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

/// One channel at `Mixer::kSampleRate`. It never changes, so the device's thread may read it.
using Samples = std::shared_ptr<const std::vector<float>>;

enum class Waveform
{
    Sine,
    Triangle,
    /// Hiss, the brighter the higher the note.
    Noise,
};

/// A short synthesised phrase: notes of equal length, one after another.
struct Tone
{
    /// In hertz; 0 is a rest.
    std::vector<float> Notes;
    float NoteLength = 0.12f;
    Waveform Wave = Waveform::Sine;
    float Volume = 0.25f;
    /// Each note swells and ebbs instead of being plucked.
    bool Swell = false;

    /// Made on first use, and empty for a faulty tone.
    const Samples& Synthesize() const;
    /// What is wrong with it, or an empty text.
    std::string FindFault() const;

private:
    mutable Samples m_Samples;
};

} // namespace engine
