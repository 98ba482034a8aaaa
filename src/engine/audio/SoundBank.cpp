/*
 * Picks the tone of a sound by a state or switch value, and checks that its optional parts fit
 * together.
 */
#include "engine/audio/SoundBank.h"

namespace engine {

const Tone& Sound::ToneFor(const std::string& value) const
{
    const auto found = Cases.find(value);
    // A value without a case falls back to the sound's own notes.
    return found != Cases.end() ? found->second : *this;
}

std::string Sound::FindFault() const
{
    if (Notes.empty() && Cases.empty()) {
        return "a sound needs Notes or Cases";
    }
    // Equal means both are named or neither is.
    if (!Cases.empty() && State.empty() == Switch.empty()) {
        return "Cases need either a State or a Switch";
    }
    if (Parameter.empty() != Gain.keys.empty()) {
        return "Parameter and Gain go together";
    }
    return Tone::FindFault();
}

} // namespace engine
