#pragma once

#include "base/object/Callback.h"
#include "core/Fwd.h"

#include <cstdint>
#include <string>

namespace QEL {

/// The game's hold on the sound engine. It posts events under their full names; most code wants `GameAudio`.
/// Main thread only.
class SDKAudioMgr
{
public:
    enum class ComponentKind
    {
        Emitter = 1,
    };

    /// While this is off, no event is posted.
    static inline bool PlayEnabled = true;

    /// Loads the banks of `AudioConfig`. Before this, and after `DeInit`, no event is posted.
    static void Init();
    static void DeInit();

    /// Without an emitter the event is global. `onEnd` runs when the sound has ended. The flags are the middleware's
    /// (the game passes 1); a must-play sound is one that a limit on voices may not drop.
    static void PlayEvent(const std::string& eventName, const Ref<Node>& emitter = {}, Action<> onEnd = nullptr,
                          uint32_t flags = 1, bool mustPlay = false);

    /// The node's component of that kind, added if it is missing. Empty while the audio is not running.
    static Ref<Component> AddComponent(const Ref<Node>& node, ComponentKind kind);
};

} // namespace QEL
