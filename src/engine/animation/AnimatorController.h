#pragma once

#include "base/object/Ptr.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/NameHash.h"

#include <optional>
#include <string>
#include <vector>

namespace engine {

enum class AnimatorParameterType
{
    Float = 1,
    Int = 3,
    Bool = 4,
    Trigger = 9,
};

struct AnimatorParameter
{
    std::string Name;
    AnimatorParameterType Type = AnimatorParameterType::Float;
    /// For a bool, anything but 0 is true.
    float Default = 0;
};

enum class ConditionMode
{
    If,
    IfNot,
    Greater,
    Less,
    Equals,
    NotEqual,
};

struct AnimatorCondition
{
    std::string Parameter;
    ConditionMode Mode = ConditionMode::If;
    float Threshold = 0;

    bool Holds(double value) const;
};

/// Taken once all its conditions hold and its exit time, if it has one, is reached. That uses up its triggers.
struct AnimatorTransition
{
    std::string To;
    std::vector<AnimatorCondition> Conditions;
    /// In laps of the state that it leaves.
    std::optional<float> ExitTime;
    /// Of the cross-fade, in seconds.
    float Duration = 0.1f;
};

struct AnimatorState
{
    std::string Name;
    /// A state without a clip shows the rest pose, and counts as one second long.
    Ptr<AnimationClip> Clip;
    float Speed = 1;
    std::vector<AnimatorTransition> Transitions;

    float Length() const;
    bool Loops() const { return Clip && Repeats(Clip->Wrap); }
};

/// The state machine of an `Animator`, with one layer. It starts in its first state.
class AnimatorController : public Asset
{
public:
    std::vector<AnimatorState> States;
    std::vector<AnimatorParameter> Parameters;
    /// Tried before a state's own transitions, but never into the state that is playing.
    std::vector<AnimatorTransition> AnyStateTransitions;

    const AnimatorState* FindState(NameHash id) const;
    /// The states' clips, in their order.
    std::vector<Ptr<AnimationClip>> Clips() const;
    std::string FindFault() const;

private:
    std::string FindFaultIn(const std::vector<AnimatorTransition>& transitions) const;
};

} // namespace engine
