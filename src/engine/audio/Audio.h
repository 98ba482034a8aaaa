#pragma once

#include "base/object/Callback.h"
#include "engine/Fwd.h"

#include <cstdint>
#include <deque>
#include <string>

namespace engine {

class Node;
class SoundBank;

/// Names one playing of a sound. 0 names none.
using PlayingId = std::uint32_t;

struct PostedAudioEvent
{
    std::string Name;
    Ref<Node> Emitter;
    bool MustPlay = false;
};

/// The sound engine: the game posts events and sets values, and the loaded banks decide what is heard.
/// A sound named "x" answers the events "Play_x" and "Stop_x". An emitter is any node; its sounds follow it, fade with
/// the distance to the listener and end with it. No emitter means global. Main thread only.
class Audio
{
public:
    /// A later bank's sounds hide those of the same name in an earlier one. Loading a bank twice is harmless.
    static void LoadBank(const Ptr<SoundBank>& bank);

    /// `onEnd` runs in a later frame, when the sound has ended or was stopped. An unknown event is warned about once.
    /// "Stop_x" without an emitter stops x everywhere.
    /// `mustPlay` marks a sound that a limit on voices may not drop; every post is heard here, so it is only recorded.
    static PlayingId PostEvent(const std::string& name, const Ref<Node>& emitter = {}, Action<> onEnd = {},
                               bool mustPlay = false);
    /// Stops the sounds of one emitter, or without one all sounds.
    static void StopAll(const Ref<Node>& emitter = {});
    static bool IsPlaying(const std::string& sound);

    /// Playing sounds follow a change of state. They read a switch only when they start.
    static void SetState(const std::string& group, const std::string& value);
    static std::string GetState(const std::string& group);
    /// An emitter's switch or parameter hides the global one.
    static void SetSwitch(const std::string& group, const std::string& value, const Ref<Node>& emitter = {});
    static std::string GetSwitch(const std::string& group, const Ref<Node>& emitter = {});
    static void SetParameter(const std::string& name, float value, const Ref<Node>& emitter = {});
    static float GetParameter(const std::string& name, const Ref<Node>& emitter = {});
    /// Stops an emitter's sounds, and forgets its switches and parameters.
    static void RemoveEmitter(const Ref<Node>& emitter);

    /// Without a listener, every sound is heard as if it were global.
    static void SetListener(const Ref<Node>& listener);
    static Ref<Node> Listener();
    static const std::string& Language();

    /// Holds all sound where it is, until `Wake`.
    static void Suspend();
    static void Wake();
    /// Stops everything and forgets banks and values.
    static void Reset();

    /// The latest 256 events, oldest first, whether or not a bank knew them. Older ones are forgotten: the list is
    /// for tests and diagnosis, and what plays does not depend on it.
    static const std::deque<PostedAudioEvent>& PostedEvents();
};

} // namespace engine
