#pragma once

#include "engine/animation/AnimatorController.h"
#include "engine/animation/AnimatorRig.h"
#include "engine/animation/Pose.h"
#include "engine/scene/Component.h"

#include <map>
#include <optional>

namespace engine {

/// A state at one moment. All zero where there is no state.
struct AnimatorStateInfo
{
    NameHash Id;
    Ptr<AnimationClip> Clip;
    /// In laps: it goes on beyond 1, also in a state that does not loop.
    float NormalizedTime = 0;
    float Length = 0;
    bool Loop = false;

    bool IsName(NameHash name) const { return Id == name; }
};

/// Runs the state machine of a controller in scaled time, and shows its clips on the nodes below. A request shows in
/// the state information at once and in the pose at the next step. Main thread only.
class Animator : public Component
{
public:
    float Speed = 1;
    bool FireEvents = true;
    /// Otherwise being disabled returns it to its first state and default parameters.
    bool KeepStateOnDisable = false;
    AnimatorRig Rig;

    const Ptr<AnimatorController>& Controller() const { return m_Controller; }
    void SetController(Ptr<AnimatorController> controller);
    /// Returns to the first state and the default parameters.
    void Rebind();

    bool HasState(NameHash state) const;

    // Without a start time, a state starts from 0, except that a looping one that is playing already just goes on.
    // An unknown state is a warning.

    void Play(NameHash state, std::optional<float> normalizedTime = {});
    /// The duration is a share of the length of the state that is left.
    void CrossFade(NameHash state, float normalizedDuration, std::optional<float> normalizedTime = {});
    void CrossFadeInFixedTime(NameHash state, float seconds, std::optional<float> normalizedTime = {});

    AnimatorStateInfo CurrentState() const { return m_Current.Info(); }
    /// The target of the running cross-fade.
    AnimatorStateInfo NextState() const { return m_Next.Info(); }
    bool IsInTransition() const { return m_Next.State != nullptr; }

    // A parameter that the controller lacks reads as zero and ignores writes.

    float GetFloat(NameHash parameter) const { return static_cast<float>(ValueOf(parameter)); }
    int GetInteger(NameHash parameter) const { return ToInt(ValueOf(parameter)); }
    bool GetBool(NameHash parameter) const { return ValueOf(parameter) != 0; }
    void SetFloat(NameHash parameter, float value) { SetValue(parameter, value); }
    void SetInteger(NameHash parameter, int value) { SetValue(parameter, value); }
    void SetBool(NameHash parameter, bool value) { SetValue(parameter, value ? 1 : 0); }
    void SetTrigger(NameHash parameter) { SetValue(parameter, 1); }
    void ResetTrigger(NameHash parameter) { SetValue(parameter, 0); }

    /// Advances by hand, on top of the step that each frame makes.
    void Step(float deltaTime);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Playback
    {
        const AnimatorState* State = nullptr;
        double Time = 0;

        AnimatorStateInfo Info() const;
    };

    struct Parameter
    {
        double Value = 0;
        bool IsTrigger = false;
    };

    /// The state that is being shown: the next one during a cross-fade.
    Playback& Leading() { return IsInTransition() ? m_Next : m_Current; }
    double ValueOf(NameHash parameter) const;
    void SetValue(NameHash parameter, double value);
    void FollowTransitions();
    bool TryTransition(const AnimatorTransition& transition);

    Ptr<AnimatorController> m_Controller;
    std::map<NameHash, Parameter> m_Parameters;
    Playback m_Current;
    Playback m_Next;
    Pose m_Pose;
    float m_FadeLength = 0;
    float m_FadeTime = 0;
};

} // namespace engine
