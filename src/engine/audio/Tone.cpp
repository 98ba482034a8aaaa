/*
 * Turns a tone into samples, once, and keeps them for later plays. `Synthesize` checks the tone,
 * then `Render` runs one oscillator through all the notes and shapes each with `Envelope`.
 */
#include "engine/audio/Tone.h"

#include "base/math/Scalar.h"
#include "engine/Fwd.h"
#include "engine/audio/Mixer.h"

#include <algorithm>
#include <random>

namespace engine {
namespace {

constexpr float kLongestSeconds = 60;
constexpr float kAttackSeconds = 0.005f;
constexpr float kRate = Mixer::kSampleRate;

class Oscillator
{
public:
    float Next(Waveform wave, float hertz)
    {
        const float step = hertz / kRate;
        m_Phase = Repeat(m_Phase + step, 1);
        switch (wave) {
        case Waveform::Triangle:
            // Runs from 1 at phase 0 down to -1 at 0.5 and back up.
            return 4 * std::abs(m_Phase - 0.5f) - 1;
        case Waveform::Noise:
            // The filter opens with the pitch and is fully open from about 3509 Hz, where 2 * pi *
            // step reaches 1.
            return NextNoise(std::min(2 * kPi * step, 1.0f));
        default:
            return std::sin(2 * kPi * m_Phase);
        }
    }

private:
    /// White noise through a low-pass filter, made up for the loudness that the filter takes.
    float NextNoise(float openness)
    {
        m_Filtered += (std::uniform_real_distribution(-1.0f, 1.0f)(m_Noise) - m_Filtered) * openness;
        return Clamp(m_Filtered / std::sqrt(openness), -1.0f, 1.0f);
    }

    float m_Phase = 0;
    float m_Filtered = 0;
    // A generator of its own, so that sound never shifts the game's random sequence.
    std::minstd_rand m_Noise;
};

/// Zero at both ends of a note, so that notes and loops join without a click.
float Envelope(const Tone& tone, float share)
{
    if (tone.Swell) {
        return std::sqrt(std::max(std::sin(kPi * share), 0.0f));
    }
    // A quick rise, then a falling square: with notes of 0.12 s, halfway through the rise is long
    // over and the loudness is 0.5 * 0.5 = 0.25.
    return std::min(share * tone.NoteLength / kAttackSeconds, 1.0f) * (1 - share) * (1 - share);
}

std::vector<float> Render(const Tone& tone)
{
    const int perNote = RoundToInt(tone.NoteLength * kRate);
    std::vector<float> samples;
    Oscillator oscillator;
    for (const float hertz : tone.Notes) {
        for (int i = 0; i < perNote; ++i) {
            const float loudness = tone.Volume * Envelope(tone, static_cast<float>(i) / static_cast<float>(perNote));
            // A rest must not reach the oscillator, where noise at 0 Hz would divide by zero.
            samples.push_back(hertz > 0 ? oscillator.Next(tone.Wave, hertz) * loudness : 0.0f);
        }
    }
    return samples;
}

} // namespace

const Samples& Tone::Synthesize() const
{
    if (!m_Samples) {
        // `FindFault` is not virtual, so even a `Sound` is checked by Tone's rules here. Fields
        // changed after the first call do not alter the kept samples.
        m_Samples = std::make_shared<std::vector<float>>(FindFault().empty() ? Render(*this) : std::vector<float>());
    }
    return m_Samples;
}

std::string Tone::FindFault() const
{
    // Written as a negated condition so that a NaN, which fails every comparison, is refused too.
    if (!(NoteLength > 0 && NoteLength * static_cast<float>(Notes.size()) <= kLongestSeconds)) {
        return "NoteLength must be positive, and a tone at most a minute long";
    }
    // Half the sample rate, 11025 Hz, is the limit above which a pitch would fold back to a lower
    // one.
    if (!std::ranges::all_of(Notes, [](float hertz) { return hertz >= 0 && hertz < kRate / 2; })) {
        return "a note lies outside the range that can be played";
    }
    return Volume >= 0 && Volume <= 1 ? "" : "Volume must lie between 0 and 1";
}

} // namespace engine
