/*
 * Plays sounds from loaded banks in answer to named events. An event becomes an entry in the
 * shared state, which picks a tone by state or switch and holds a mixer voice. Stopping only
 * silences the voice; the per-frame update later removes the entry, refreshes the gain of the
 * others and runs the end callbacks.
 */
#include "engine/audio/Audio.h"

#include "base/log/Log.h"
#include "base/object/Immortal.h"
#include "engine/audio/Mixer.h"
#include "engine/audio/SoundBank.h"
#include "engine/loop/FrameLoop.h"
#include "engine/loop/Time.h"
#include "engine/scene/Node.h"

#include <algorithm>
#include <ranges>
#include <set>
#include <unordered_map>

namespace engine {
namespace {

constexpr std::string_view kPlayPrefix = "Play_";
constexpr std::string_view kStopPrefix = "Stop_";
constexpr std::size_t kRememberedEvents = 256;

struct Playing
{
    PlayingId Id = 0;
    std::string Name;
    // Keeps alive the sound and tone that `Definition` and `Heard` point to.
    Ptr<SoundBank> Bank;
    const Sound* Definition = nullptr;
    Ref<Node> Emitter;
    Action<> OnEnd;
    const Tone* Heard = nullptr;
    Mixer::VoiceId Voice = 0;

    bool IsPlaying() const { return Mixer::Main().IsPlaying(Voice); }
};

/// Values by emitter and name. The empty emitter holds the global ones.
template <class T>
struct EmitterValues
{
    std::unordered_map<Ref<Node>, std::map<std::string, T>> ByEmitter;

    T Get(const std::string& name, const Ref<Node>& emitter) const
    {
        // The emitter's own value hides the global one; with neither, the result is an empty
        // string or 0.
        for (const Ref<Node>& scope : {emitter, Ref<Node>()}) {
            const auto values = ByEmitter.find(scope);
            if (values != ByEmitter.end() && values->second.contains(name)) {
                return values->second.at(name);
            }
        }
        return T{};
    }

    void ForgetDead()
    {
        // The global values must survive this, so it tests for a node that has gone and not for an
        // empty reference.
        std::erase_if(ByEmitter, [](const auto& entry) { return entry.first.IsExpired(); });
    }
};

struct AudioState
{
    std::vector<Ptr<SoundBank>> Banks;
    std::vector<Playing> Sounds;
    std::map<std::string, std::string> States;
    EmitterValues<std::string> Switches;
    EmitterValues<float> Parameters;
    Ref<Node> Listener;
    std::string Language;
    std::deque<PostedAudioEvent> Posted;
    std::set<std::string> WarnedAbout;
    PlayingId LastId = 0;
};

void UpdateSounds();

AudioState& State()
{
    // Hooks into the frame loop once, on first use; `Reset` clears the state but leaves the hooks
    // in place.
    [[maybe_unused]] static const bool hooked = [] {
        FrameLoop::On(FramePhase::AfterLateUpdate).Add(UpdateSounds);
        FrameLoop::On(FramePhase::Shutdown).Add(Audio::Reset);
        return true;
    }();
    return Immortal<AudioState>();
}

float GainOf(const Playing& playing)
{
    const Sound& sound = *playing.Definition;
    float gain =
        sound.Parameter.empty() ? 1.0f : sound.Gain.Evaluate(Audio::GetParameter(sound.Parameter, playing.Emitter));
    if (sound.Range > 0 && playing.Emitter && State().Listener) {
        // Falls off linearly: with a range of 20 and a distance of 5 the factor is 0.75, and from
        // 20 on the gain ends at 0. Without an emitter or a listener, distance plays no part.
        gain *=
            InverseLerp(sound.Range, 0, Vector3::Distance(playing.Emitter->Position(), State().Listener->Position()));
    }
    return Clamp01(gain);
}

/// Plays the tone that the sound's state or switch selects now, in place of the one that it played.
void SelectTone(Playing& playing)
{
    const Sound& sound = *playing.Definition;
    const Tone& tone = sound.ToneFor(sound.State.empty() ? Audio::GetSwitch(sound.Switch, playing.Emitter)
                                                         : Audio::GetState(sound.State));
    // Compared by address, so a change that selects the same tone lets it play on without a
    // restart.
    if (&tone != playing.Heard) {
        Mixer::Main().Stop(playing.Voice);
        playing.Heard = &tone;
        playing.Voice = Mixer::Main().Play(tone.Synthesize(), sound.Loop, GainOf(playing));
    }
}

template <class Predicate>
void StopWhere(Predicate matches)
{
    for (const Playing& playing : State().Sounds) {
        if (matches(playing)) {
            // The entry stays in the list for `UpdateSounds`, so a stopped sound gets its end
            // callback too.
            Mixer::Main().Stop(playing.Voice);
        }
    }
}

void UpdateSounds()
{
    AudioState& state = State();
    StopWhere([](const Playing& playing) { return playing.Emitter.IsExpired(); });
    state.Switches.ForgetDead();
    state.Parameters.ForgetDead();

    std::vector<Action<>> ended;
    // The list is emptied and refilled with the sounds that still play.
    for (Playing& playing : std::exchange(state.Sounds, {})) {
        if (playing.IsPlaying()) {
            Mixer::Main().SetGain(playing.Voice, GainOf(playing));
            state.Sounds.push_back(std::move(playing));
        } else {
            ended.push_back(std::move(playing.OnEnd));
        }
    }
    // Called after the list is complete again, as a callback may post an event that adds to it.
    for (const Action<>& onEnd : ended) {
        Guarded(onEnd);
    }
}

Ptr<SoundBank> BankOf(const std::string& sound)
{
    // The bank loaded last comes first, so it can override a sound of an earlier one. A bank with
    // a language counts only while that language is set.
    for (const Ptr<SoundBank>& bank : State().Banks | std::views::reverse) {
        if ((bank->Language.empty() || bank->Language == State().Language) && bank->Sounds.contains(sound)) {
            return bank;
        }
    }
    return {};
}

void Remember(const std::string& event, const Ref<Node>& emitter, bool mustPlay)
{
    std::deque<PostedAudioEvent>& posted = State().Posted;
    posted.push_back({event, emitter, mustPlay});
    if (posted.size() > kRememberedEvents) {
        posted.pop_front();
    }
}

} // namespace

void Audio::LoadBank(const Ptr<SoundBank>& bank)
{
    // Loading a bank again does not move it, so its precedence stays as it was.
    if (bank && std::ranges::count(State().Banks, bank) == 0) {
        State().Banks.push_back(bank);
    }
}

PlayingId Audio::PostEvent(const std::string& name, const Ref<Node>& emitter, Action<> onEnd, bool mustPlay)
{
    // Recorded before the lookup, so events that play nothing are remembered too. `mustPlay` goes
    // into this record only and does not affect playback.
    Remember(name, emitter, mustPlay);
    const bool stops = name.starts_with(kStopPrefix);
    // One length serves both prefixes, which must therefore stay equally long: "Play_Click" and
    // "Stop_Click" both give "Click".
    const std::string sound = stops || name.starts_with(kPlayPrefix) ? name.substr(kPlayPrefix.size()) : "";
    const Ptr<SoundBank> bank = BankOf(sound);
    if (!bank) {
        // A stop of a sound that no bank holds has nothing to stop; a play of one is a fault in the content.
        if (!stops && State().WarnedAbout.insert(name).second) {
            LogWarning("No loaded sound bank has the event " + name);
        }
        return 0;
    }
    if (stops) {
        StopWhere([&](const Playing& playing) {
            // Without an emitter the event stops the sound everywhere.
            return playing.Name == sound && (emitter == Ref<Node>() || playing.Emitter == emitter);
        });
        return 0;
    }
    // Ids start at 1, which leaves 0 to mean that nothing was started. Only here is `onEnd` kept;
    // on the other paths it is never called.
    State().Sounds.push_back({++State().LastId, sound, bank, &bank->Sounds.at(sound), emitter, std::move(onEnd)});
    SelectTone(State().Sounds.back());
    return State().LastId;
}

void Audio::StopAll(const Ref<Node>& emitter)
{
    StopWhere([&](const Playing& playing) { return emitter == Ref<Node>() || playing.Emitter == emitter; });
}

bool Audio::IsPlaying(const std::string& sound)
{
    return std::ranges::any_of(State().Sounds,
                               [&](const Playing& playing) { return playing.Name == sound && playing.IsPlaying(); });
}

void Audio::SetState(const std::string& group, const std::string& value)
{
    State().States[group] = value;
    for (Playing& playing : State().Sounds) {
        // A sound that has ended but is still listed must not be started again by a new tone.
        if (playing.Definition->State == group && playing.IsPlaying()) {
            SelectTone(playing);
        }
    }
}

std::string Audio::GetState(const std::string& group)
{
    const auto found = State().States.find(group);
    return found != State().States.end() ? found->second : "";
}

void Audio::SetSwitch(const std::string& group, const std::string& value, const Ref<Node>& emitter)
{
    // Unlike a state, a switch does not touch sounds that already play; it counts when the next
    // one is posted.
    State().Switches.ByEmitter[emitter][group] = value;
}

std::string Audio::GetSwitch(const std::string& group, const Ref<Node>& emitter)
{
    return State().Switches.Get(group, emitter);
}

void Audio::SetParameter(const std::string& name, float value, const Ref<Node>& emitter)
{
    State().Parameters.ByEmitter[emitter][name] = value;
}

float Audio::GetParameter(const std::string& name, const Ref<Node>& emitter)
{
    return State().Parameters.Get(name, emitter);
}

void Audio::RemoveEmitter(const Ref<Node>& emitter)
{
    // An empty emitter would stop every sound and erase the global values.
    if (emitter) {
        StopAll(emitter);
        State().Switches.ByEmitter.erase(emitter);
        State().Parameters.ByEmitter.erase(emitter);
    }
}

void Audio::SetListener(const Ref<Node>& listener)
{
    State().Listener = listener;
}

Ref<Node> Audio::Listener()
{
    return State().Listener;
}

const std::string& Audio::Language()
{
    return State().Language;
}

void Audio::Suspend()
{
    Mixer::Main().SetSuspended(true);
}

void Audio::Wake()
{
    Mixer::Main().SetSuspended(false);
}

void Audio::Reset()
{
    // Comes first, since clearing the state loses the voice ids and looping voices could then no
    // longer be stopped. The end callbacks of these sounds are dropped with the list.
    StopAll();
    // The suspension belongs to the mixer, so clearing the state would not lift it.
    Wake();
    State() = {};
}

const std::deque<PostedAudioEvent>& Audio::PostedEvents()
{
    return State().Posted;
}

} // namespace engine
