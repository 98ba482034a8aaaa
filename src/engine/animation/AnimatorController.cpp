/*
 * Evaluates the conditions of transitions, finds states by the hash of their name, and checks that
 * a controller is consistent. FindFault returns the first fault as text, or an empty string when
 * there is none. It checks states and their transitions in order, then the transitions from any
 * state, using the same FindState as the running animator.
 */
#include "engine/animation/AnimatorController.h"

#include <algorithm>

namespace engine {

bool AnimatorCondition::Holds(double value) const
{
    switch (Mode) {
    case ConditionMode::If:
        return value != 0;
    case ConditionMode::IfNot:
        return value == 0;
    case ConditionMode::Greater:
        return value > Threshold;
    case ConditionMode::Less:
        return value < Threshold;
    case ConditionMode::Equals:
        // The comparison is exact. A parameter set to 0.1f equals a threshold of 0.1f, as both
        // widen to the same double.
        return value == Threshold;
    case ConditionMode::NotEqual:
        return value != Threshold;
    }
    return false;
}

float AnimatorState::Length() const
{
    const float length = Clip ? Clip->Length() : 0.0f;
    // A clip of length zero counts as one second too, so callers can divide by the result.
    return length > 0 ? length : 1.0f;
}

const AnimatorState* AnimatorController::FindState(NameHash id) const
{
    const auto found = std::ranges::find(States, id, [](const AnimatorState& state) { return NameHash(state.Name); });
    // The pointer leads into States and is valid only until that list changes.
    return found != States.end() ? &*found : nullptr;
}

std::vector<Ptr<AnimationClip>> AnimatorController::Clips() const
{
    std::vector<Ptr<AnimationClip>> clips;
    for (const AnimatorState& state : States) {
        if (state.Clip) {
            // A clip shared by two states appears twice.
            clips.push_back(state.Clip);
        }
    }
    return clips;
}

std::string AnimatorController::FindFault() const
{
    for (const AnimatorState& state : States) {
        // The search returns the first match, so a second state of the same name gets the address
        // of the first. Different names with equal hashes are caught the same way, but reported as
        // the same name.
        if (FindState(state.Name) != &state) {
            return "there are two states named " + state.Name;
        }
        if (std::string fault = FindFaultIn(state.Transitions); !fault.empty()) {
            return fault;
        }
    }
    return States.empty() ? "a controller needs States" : FindFaultIn(AnyStateTransitions);
}

std::string AnimatorController::FindFaultIn(const std::vector<AnimatorTransition>& transitions) const
{
    for (const AnimatorTransition& transition : transitions) {
        if (!FindState(transition.To)) {
            return "a transition leads to the unknown state " + transition.To;
        }
        // With neither, nothing would hold the transition back, and it would be taken the first
        // time it is tried.
        if (transition.Conditions.empty() && !transition.ExitTime) {
            return "the transition to " + transition.To + " needs Conditions or an ExitTime";
        }
        for (const AnimatorCondition& condition : transition.Conditions) {
            // At run time an unknown parameter would simply read as 0, so a misspelt name shows up
            // only here.
            if (std::ranges::count(Parameters, condition.Parameter, &AnimatorParameter::Name) == 0) {
                return "a condition tests the unknown parameter " + condition.Parameter;
            }
        }
    }
    return {};
}

} // namespace engine
