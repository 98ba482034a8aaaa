#pragma once

#include "base/math/Curve.h"
#include "engine/assets/Asset.h"
#include "engine/audio/Tone.h"

#include <map>
#include <string>

namespace engine {

/// What the event "Play_<name>" plays: its own tone, or the case that a state or a switch selects.
struct Sound : Tone
{
    bool Loop = false;
    /// The distance from the listener at which it is silent; 0 for a sound that is heard everywhere.
    float Range = 0;

    /// The name of a state group, or of a switch group, whose value picks one of `Cases`.
    std::string State;
    std::string Switch;
    std::map<std::string, Tone> Cases;

    /// The name of a real-time parameter, and the gain at each of its values.
    std::string Parameter;
    Curve Gain;

    const Tone& ToneFor(const std::string& value) const;
    std::string FindFault() const;
};

/// Sounds by name, loaded and unloaded together.
class SoundBank : public Asset
{
public:
    std::map<std::string, Sound> Sounds;
    /// Empty for a bank that serves every language.
    std::string Language;
};

} // namespace engine
