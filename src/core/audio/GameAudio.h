#pragma once

#include "base/object/Callback.h"
#include "core/Fwd.h"

#include <cstdint>
#include <string>

namespace QEL {

/// Plays and stops sounds by name. Any node can be an emitter, and its sounds follow it; without one a sound is
/// global. Main thread only.
class GameAudio
{
public:
    /// While set, `PlayEvent` only logs.
    static inline bool blockPlayAudioEvent = false;

    static void Init();
    static void DeInit();

    /// Posts "Play_" + name, with the middleware's flags and whether a limit on voices may drop it. An empty name does
    /// nothing.
    static void PlayEvent(const std::string& name, const Ref<Node>& emitter = {}, Action<> onEnd = nullptr,
                          uint32_t flags = 1, bool mustPlay = false);

    /// Posts "Stop_" + name.
    static void StopEvent(const std::string& name, const Ref<Node>& emitter = {});

    static void SetState(const std::string& group, const std::string& value);
    static void SetSwitch(const std::string& group, const std::string& value, const Ref<Node>& emitter);
    static void SetRTPCValue(const std::string& name, float value);

    static void RegisterGameObj(const Ref<Node>& emitter);

    /// Stops the emitter's sounds, and forgets its switches.
    static void UnRegisterGameObj(const Ref<Node>& emitter);

    /// Makes a node the place from which sounds are heard.
    static void SwitchAkAudioListener(const Ref<Node>& listener);
};

} // namespace QEL
