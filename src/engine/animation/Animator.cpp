/*
 * Plays one state, or two during a cross-fade, and moves between them by transitions or by
 * request. Each step follows transitions, advances the times, ends a finished fade, shows the pose
 * and then raises events. Play, CrossFade and transitions all end in CrossFadeInFixedTime, the one
 * place that starts a state other than the first. The playbacks point into the controller's
 * States, so that list must not change while the animator uses it.
 */
#include "engine/animation/Animator.h"

#include "base/log/Log.h"
#include "engine/loop/FrameLoop.h"
#include "engine/loop/Time.h"
#include "engine/scene/Node.h"

#include <utility>

namespace engine {

AnimatorStateInfo Animator::Playback::Info() const
{
    if (!State) {
        return {};
    }
    // Time is in seconds: 3 seconds into a state of length 2 is 1.5 laps. Length is above zero
    // even without a clip, so the division holds.
    return {State->Name, State->Clip, static_cast<float>(Time / State->Length()), State->Length(), State->Loops()};
}

void Animator::SetController(Ptr<AnimatorController> controller)
{
    m_Controller = std::move(controller);
    Rebind();
}

void Animator::Rebind()
{
    m_Parameters.clear();
    m_Current = m_Next = {};
    if (!m_Controller || m_Controller->States.empty()) {
        return;
    }
    m_Current.State = &m_Controller->States.front();
    for (const AnimatorParameter& parameter : m_Controller->Parameters) {
        m_Parameters[parameter.Name] = {parameter.Default, parameter.Type == AnimatorParameterType::Trigger};
    }
}

bool Animator::HasState(NameHash state) const
{
    return m_Controller && m_Controller->FindState(state);
}

void Animator::Play(NameHash state, std::optional<float> normalizedTime)
{
    CrossFadeInFixedTime(state, 0, normalizedTime);
}

void Animator::CrossFade(NameHash state, float normalizedDuration, std::optional<float> normalizedTime)
{
    // The length is that of the current state, also while a fade is running: 0.25 of a 2 second
    // state is a fade of 0.5 seconds.
    CrossFadeInFixedTime(state, normalizedDuration * CurrentState().Length, normalizedTime);
}

void Animator::CrossFadeInFixedTime(NameHash state, float seconds, std::optional<float> normalizedTime)
{
    const AnimatorState* target = m_Controller ? m_Controller->FindState(state) : nullptr;
    if (!target) {
        LogWarning("The animator of " + GetNode()->Name + " has no state with the id " + std::to_string(state.Value));
        return;
    }
    if (target == Leading().State && target->Loops() && !normalizedTime) {
        return;
    }
    // A request during a fade leaves from the state that was being faded in, so it must be copied
    // before m_Next is cleared. The target then becomes the next state, or with no duration
    // replaces the current one at once.
    m_Current = Leading();
    m_Next = {};
    (seconds > 0 ? m_Next : m_Current) = {target, normalizedTime.value_or(0) * target->Length()};
    m_FadeLength = seconds;
    m_FadeTime = 0;
    m_Pose.BeginFade();
}

double Animator::ValueOf(NameHash parameter) const
{
    const auto found = m_Parameters.find(parameter);
    return found != m_Parameters.end() ? found->second.Value : 0.0;
}

void Animator::SetValue(NameHash parameter, double value)
{
    if (const auto found = m_Parameters.find(parameter); found != m_Parameters.end()) {
        found->second.Value = value;
    }
}

void Animator::Step(float deltaTime)
{
    if (!m_Current.State) {
        return;
    }
    FollowTransitions();

    const float step = deltaTime * Speed;
    // Read after the transitions, so that a state entered in this step counts from its own start
    // time, and events there are raised.
    const double from = Leading().Time;
    m_Current.Time += step * m_Current.State->Speed;
    if (IsInTransition()) {
        m_Next.Time += step * m_Next.State->Speed;
        // The fade moves forward even when a negative Speed plays the clips backwards.
        m_FadeTime += std::abs(step);
        if (m_FadeTime >= m_FadeLength) {
            // The incoming playback moves over with its time, so `from` and `to` still belong to
            // the same state.
            m_Current = std::exchange(m_Next, {});
        }
    }

    const double to = Leading().Time;
    const Ptr<AnimationClip> clip = Leading().State->Clip;
    m_Pose.Show(*GetNode(), clip.Get(), clip ? clip->LocalTime(to, clip->Wrap) : 0.0f,
                IsInTransition() ? m_FadeTime / m_FadeLength : 1.0f);
    if (clip && FireEvents) {
        // Only the leading state raises events; the one being left falls silent as soon as the
        // fade begins. The local `clip` keeps the events in place if a called method changes the
        // controller.
        for (const ClipEvent* event : clip->EventsBetween(from, to, clip->Wrap)) {
            event->Raise(*GetNode());
        }
    }
}

void Animator::FollowTransitions()
{
    for (const AnimatorTransition& transition : m_Controller->AnyStateTransitions) {
        if (transition.To != Leading().State->Name && TryTransition(transition)) {
            return;
        }
    }
    for (const AnimatorTransition& transition : m_Current.State->Transitions) {
        // A state's own transitions wait until a fade is over, whereas those from any state can
        // interrupt it. In both lists the first that can be taken wins.
        if (IsInTransition() || TryTransition(transition)) {
            return;
        }
    }
}

bool Animator::TryTransition(const AnimatorTransition& transition)
{
    // The exit time is compared with the whole time played, not the place in the lap. With length
    // 2, an ExitTime of 0.75 is reached at 1.5 seconds and stays reached in later laps.
    if (transition.ExitTime && Leading().Time < *transition.ExitTime * Leading().State->Length()) {
        return false;
    }
    for (const AnimatorCondition& condition : transition.Conditions) {
        if (!condition.Holds(ValueOf(condition.Parameter))) {
            return false;
        }
    }
    // Triggers are used up only after all conditions hold, so a failed attempt leaves them set.
    for (const AnimatorCondition& condition : transition.Conditions) {
        if (m_Parameters[condition.Parameter].IsTrigger) {
            ResetTrigger(condition.Parameter);
        }
    }
    // The explicit start of 0 makes a looping state restart even when it leads to itself.
    CrossFadeInFixedTime(transition.To, transition.Duration, 0.0f);
    return true;
}

void Animator::OnEnable()
{
    // Registered under `this`, which is how OnDisable finds and removes it.
    FrameLoop::On(FramePhase::Animation).Add(this, [this] { Step(Time::DeltaTime()); });
}

void Animator::OnDisable()
{
    FrameLoop::On(FramePhase::Animation).RemoveAll(this);
    if (!KeepStateOnDisable) {
        Rebind();
    }
}

} // namespace engine
