/*
 * Moves one clip along and poses the node with it. CrossFade, which Play also uses, sets m_Playing
 * and shows the first pose; Advance, called in the Animation phase while the component is enabled,
 * then steps the time, shows the pose and raises events. m_Playing points into m_States, whose
 * entries are added but not erased, and a std::map keeps their addresses.
 */
#include "engine/animation/ClipPlayer.h"

#include "engine/loop/FrameLoop.h"
#include "engine/loop/Time.h"
#include "engine/scene/Node.h"

#include <algorithm>

namespace engine {
namespace {

// Clips with other wrap modes do not end. A backwards clip that starts from Time 0 has ended after
// one step, so its Time has to be set to the length first.
bool HasEnded(const ClipState& state)
{
    const bool playsOnce = state.Wrap == WrapMode::Once || state.Wrap == WrapMode::Default;
    return playsOnce && (state.Speed < 0 ? state.Time <= 0 : state.Time >= state.Length());
}

} // namespace

float ClipState::NormalizedTime() const
{
    return Length() > 0 ? static_cast<float>(Time / Length()) : 0.0f;
}

ClipState* ClipPlayer::GetState(std::string_view name)
{
    const auto clip =
        std::ranges::find_if(Clips, [name](const Ptr<AnimationClip>& known) { return known && known->Name == name; });
    if (clip == Clips.end()) {
        return nullptr;
    }
    // A state made earlier comes back with the Time, Speed and Wrap that callers gave it.
    return &m_States.try_emplace(std::string(name), ClipState{*clip, (*clip)->Wrap}).first->second;
}

bool ClipPlayer::Play(std::string_view name)
{
    return CrossFade(name.empty() && !Clips.empty() && Clips.front() ? Clips.front()->Name : name, 0);
}

bool ClipPlayer::CrossFade(std::string_view name, float seconds)
{
    ClipState* state = GetState(name);
    if (!state || state == m_Playing) {
        return state != nullptr;
    }
    if (m_Playing) {
        m_Playing->Time = 0;
    }
    // Without a fade, properties that only the old clip drove stay where they are; with one, they
    // blend back to rest.
    if (seconds <= 0) {
        m_Pose.Release();
    }
    m_Pose.BeginFade();
    m_FadeLength = seconds;
    m_FadeTime = 0;
    m_Playing = state;
    // At once, or a node shown late in the frame would be drawn once in its old pose.
    ShowPose(*state, false);
    return true;
}

void ClipPlayer::Stop()
{
    for (auto& [name, state] : m_States) {
        state.Time = 0;
    }
    m_Playing = nullptr;
    m_Pose.Release();
}

void ClipPlayer::OnEnable()
{
    FrameLoop::On(FramePhase::Animation).Add(this, &ClipPlayer::Advance);
    if (PlayAutomatically) {
        Play();
    }
}

void ClipPlayer::OnDisable()
{
    FrameLoop::On(FramePhase::Animation).RemoveAll(this);
    Stop();
}

void ClipPlayer::Advance()
{
    if (!m_Playing) {
        return;
    }
    const double from = m_Playing->Time;
    m_Playing->Time += Time::DeltaTime() * m_Playing->Speed;
    m_FadeTime += Time::DeltaTime();

    // A copy, since the pose and the events may stop this clip or start another.
    const ClipState state = *m_Playing;
    const bool ended = HasEnded(state);
    ShowPose(state, ended);
    // ShowPose may have stopped this clip or started another, which must not be cut off here.
    if (ended && IsPlaying(state.Clip->Name)) {
        m_Playing->Time = 0;
        m_Playing = nullptr;
        m_Pose.Release();
    }
    const double to = ended ? Sign(state.Speed) * kInfinity : state.Time;
    // Events come last: a handler that plays this same clip again would otherwise find it still
    // playing, and nothing would start.
    for (const ClipEvent* event : state.Clip->EventsBetween(from, to, state.Wrap)) {
        event->Raise(*GetNode());
    }
}

void ClipPlayer::ShowPose(const ClipState& state, bool atEnd)
{
    // A fade length of 0 gives 1 before the division is reached. At 0.075 s of a 0.3 s fade the
    // weight is 0.25.
    const float weight = atEnd || m_FadeTime >= m_FadeLength ? 1.0f : m_FadeTime / m_FadeLength;
    m_Pose.Show(*GetNode(), state.Clip.Get(), state.Clip->LocalTime(state.Time, state.Wrap), weight);
}

} // namespace engine
