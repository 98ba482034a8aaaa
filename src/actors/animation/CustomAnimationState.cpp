/*
 * Plays one state of a baked animator controller and decides when to leave it. A state is
 * constructed from its records, and its transitions are made afterwards in `PostInit`, since they
 * point to other states. From then on it is stepped either by `Update`, which adds up scaled frame
 * time, or by `UpdateByClock`, which derives the lap and the share from the shaders' clock. Both
 * set time and frame, fire the events that are due, and then ask `CheckTransition` for a
 * destination. They share the live parameters of the machine, where a matched transition uses up
 * its triggers.
 */
#include "actors/animation/CustomAnimationState.h"

#include "actors/animation/CustomAnimationStateMachine.h"
#include "engine/loop/Time.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Q7::ScriptCore {

// The tolerance grows with the operands: near 5 it is about 0.000005, so 5.000004 equals 5 and
// 5.00001 does not. The denormal floor keeps it above zero, without which 0 would not equal 0
// under the strict comparison.
bool ApproximatelyEqual(float a, float b)
{
    const float tolerance =
        std::max(0.000001f * std::max(std::abs(a), std::abs(b)), 8 * std::numeric_limits<float>::denorm_min());
    return std::abs(a - b) < tolerance;
}

CustomAnimStateTransition::CustomAnimStateTransition(CustomAnimationState* from, CustomAnimationState* to,
                                                     std::vector<CustomAnimStateTransitionCondition> conditions,
                                                     bool hasExitTime, float exitTime, float transitionOffset,
                                                     float transitionDuration)
    : mFrom(from),
      mTo(to),
      mConditions(std::move(conditions)),
      mHasExitTime(hasExitTime),
      mExitTime(exitTime),
      mTransitionOffset(transitionOffset),
      mTransitionDuration(transitionDuration)
{}

// The first parameter of that name, or null. The pointer leads into the vector and holds only
// until the vector reallocates.
AnimationParameterInfo* CustomAnimStateTransition::GetParameter(std::vector<AnimationParameterInfo>& parameters,
                                                                const std::string& name)
{
    const auto found = std::ranges::find(parameters, name, &AnimationParameterInfo::name);
    return found != parameters.end() ? &*found : nullptr;
}

// Exit time is counted in laps: with 0.75, a clip of 2 seconds may be left from 1.5 seconds on. A
// transition without an exit time passes at any moment.
bool CustomAnimStateTransition::MatchExitTimeOnly(float normalizedTime) const
{
    return !mHasExitTime || normalizedTime >= mExitTime;
}

// Tests one condition against the parameter's current value. The parameter's type picks the
// comparison, and a mode that does not fit the type, such as `Greater` on a Bool, is false. Ints
// are compared as floats.
bool CustomAnimStateTransition::Holds(const CustomAnimStateTransitionCondition& condition,
                                      AnimationParameterInfo& parameter)
{
    using enum TransitionConditionMode;
    const auto compare = [&](float value) {
        switch (condition.mode) {
        case Equals:
            return ApproximatelyEqual(value, condition.threshold);
        case NotEqual:
            return !ApproximatelyEqual(value, condition.threshold);
        case Greater:
            return value > condition.threshold;
        case Less:
            return value < condition.threshold;
        default:
            return false;
        }
    };
    const auto test = [&](bool value) {
        switch (condition.mode) {
        case If:
            return value;
        case IfNot:
            return !value;
        default:
            return false;
        }
    };
    switch (parameter.type) {
    case AnimationParameterType::Float:
        return compare(parameter.defaultFloat);
    case AnimationParameterType::Int:
        return compare(static_cast<float>(parameter.defaultInt));
    case AnimationParameterType::Trigger:
        // Only noted here. `Match` resets the trigger once every condition has held, so a
        // transition that fails on a later condition leaves it set.
        mMatchedTriggers.push_back(&parameter);
        return test(parameter.defaultBool);
    case AnimationParameterType::Bool:
        return test(parameter.defaultBool);
    }
    return false;
}

// Works in two passes: first all conditions are tested, then the noted triggers are reset. A
// trigger named by two conditions therefore reads the same in both.
bool CustomAnimStateTransition::Match(float normalizedTime, std::vector<AnimationParameterInfo>& parameters)
{
    if (mConditions.empty() || !MatchExitTimeOnly(normalizedTime)) {
        return false;
    }
    mMatchedTriggers.clear();
    for (const CustomAnimStateTransitionCondition& condition : mConditions) {
        const int index = condition.parameterIndex;
        AnimationParameterInfo* parameter =
            index >= 0 && index < static_cast<int>(parameters.size()) ? &parameters[index] : nullptr;
        // A condition whose parameter was not found has index -1 and fails the whole transition.
        if (parameter == nullptr || !Holds(condition, *parameter)) {
            mMatchedTriggers.clear();
            return false;
        }
    }
    for (AnimationParameterInfo* trigger : mMatchedTriggers) {
        trigger->defaultBool = false;
    }
    // The list holds pointers into the caller's table, so none are kept past the call.
    mMatchedTriggers.clear();
    return true;
}

CustomAnimationState::FiredEvents::FiredEvents(std::size_t count)
{
    if (count > 63) {
        // A heap address of a vector is even, which leaves the lowest bit free to mark the word as
        // a list.
        mWord = reinterpret_cast<std::uintptr_t>(new std::vector<bool>(count, false)) | 1;
    }
}

// A list is copied in full, because each object deletes its own in the destructor.
CustomAnimationState::FiredEvents::FiredEvents(const FiredEvents& other)
    : mWord(other.IsList() ? reinterpret_cast<std::uintptr_t>(new std::vector<bool>(*other.List())) | 1 : other.mWord)
{}

std::vector<bool>* CustomAnimationState::FiredEvents::List() const
{
    return IsList() ? reinterpret_cast<std::vector<bool>*>(mWord & ~std::uintptr_t{1}) : nullptr;
}

void CustomAnimationState::FiredEvents::Set(std::size_t i)
{
    if (IsList()) {
        (*List())[i] = true;
    } else {
        // Event i sits at bit i + 1, as bit 0 is the list mark: event 0 sets bit 1, and event 62
        // sets bit 63.
        mWord |= std::uintptr_t{1} << (i + 1);
    }
}

void CustomAnimationState::FiredEvents::Clear()
{
    if (IsList()) {
        // The list is emptied in place. Zeroing the word, as below, would lose its address.
        std::fill(List()->begin(), List()->end(), false);
    } else {
        mWord = 0;
    }
}

// Keeps the addresses of both records, so they must outlive the state and stay where they are.
CustomAnimationState::CustomAnimationState(int id, const AnimationStateInfo& stateInfo, const AnimationInfo& animInfo,
                                           int animationIndex)
    : mAnimInfo(&animInfo),
      mAnimStateInfo(&stateInfo),
      mSpeed(stateInfo.speedInfo.speed),
      mAnimationIndex(animationIndex),
      mTriggeredEvents(stateInfo.events.size()),
      mSpeedParameterActive(stateInfo.speedInfo.speedParameterActive),
      mID(id)
{
    // The guard also keeps the divisor above zero. A clip of 2 seconds with 5 frames gets a step
    // of 0.5, since the last frame lies at the clip's end.
    if (!StandsStill()) {
        mTimeStep = animInfo.lengthInSeconds / static_cast<float>(animInfo.totalFrames - 1);
    }
}

// To be called once, as it appends to the transitions. Conditions keep the parameter's index, so
// the order of the machine's table must not change afterwards.
void CustomAnimationState::PostInit(CustomAnimationStateMachine& machine)
{
    const float length = Length();
    for (const AnimationTransitionInfo& info : mAnimStateInfo->transitions) {
        std::vector<CustomAnimStateTransitionCondition> conditions;
        for (const AnimationTransitionConditionInfo& condition : info.conditions) {
            const auto& parameters = machine.parameters();
            const auto found = std::ranges::find(parameters, condition.parameter, &AnimationParameterInfo::name);
            conditions.push_back({static_cast<TransitionConditionMode>(condition.mode), condition.parameter,
                                  NameHash(condition.parameter).Value, condition.threshold,
                                  found != parameters.end() ? static_cast<int>(found - parameters.begin()) : -1});
        }
        // Without `fixedDuration` the value is a share: 0.25 of a clip of 2 seconds gives 0.5
        // seconds. The offset below is a share in either case.
        const float duration = info.fixedDuration ? info.transitionDuration : length * info.transitionDuration;
        mTransitions.emplace_back(machine.GetState(info.fromStateName), machine.GetState(info.toStateName),
                                  std::move(conditions), info.hasExitTime, info.exitTime,
                                  length * info.transitionOffset, duration);
    }
}

bool CustomAnimationState::StandsStill() const
{
    // Written as a negation so that a length that is not a number also counts as standing still.
    return mAnimInfo->totalFrames < 2 || !(mAnimInfo->lengthInSeconds > 0);
}

int CustomAnimationState::LastFrame() const
{
    return StandsStill() ? 0 : mAnimInfo->totalFrames - 1;
}

int CustomAnimationState::GetFrame(float time) const
{
    if (StandsStill()) {
        return 0;
    }
    const float frame = std::floor(time / mTimeStep);
    // Clamped while still a float, because casting a value beyond the range of int is undefined.
    // With a step of 0.5 and 5 frames, 1.2 seconds gives frame 2, and 9 seconds gives frame 4.
    return static_cast<int>(std::clamp(frame, 0.0f, static_cast<float>(LastFrame())));
}

float CustomAnimationState::NormalizedTime() const
{
    // Not clamped, so a step past the end gives more than 1. A clip without length counts as
    // finished, which satisfies exit times up to 1.
    return Length() > 0 ? mCurrentTime / Length() : 1;
}

float CustomAnimationState::GetNormalizedCurrentTime() const
{
    return std::clamp(NormalizedTime(), 0.0f, 1.0f);
}

// The parameter is searched for by name on the first call only; later calls use the index. Its
// value is read anew each time, so a speed of 1.5 with the parameter at 2 plays at 3.
float CustomAnimationState::GetStateSpeed(CustomAnimationStateMachine& machine)
{
    if (mSpeedParameter == kSpeedParameterUnknown) {
        if (!mSpeedParameterActive) {
            mSpeedParameter = -1;
            return mSpeed;
        }
        const auto& parameters = machine.parameters();
        const auto found =
            std::ranges::find(parameters, mAnimStateInfo->speedInfo.speedParameter, &AnimationParameterInfo::name);
        mSpeedParameter = found != parameters.end() ? static_cast<int>(found - parameters.begin()) : -1;
    }
    return mSpeedParameter >= 0 ? mSpeed * machine.parameters()[mSpeedParameter].defaultFloat : mSpeed;
}

void CustomAnimationState::UpdateEvents(CustomAnimationStateMachine& machine)
{
    const std::vector<AnimationEventInfo>& events = mAnimStateInfo->events;
    for (std::size_t i = 0; i < events.size(); ++i) {
        if (!mTriggeredEvents.Test(i) && mCurrentTime >= events[i].time) {
            // Marked before the callback runs, so a call that leads back here from it does not
            // fire the event a second time.
            mTriggeredEvents.Set(i);
            machine.TriggerEventCallback(events[i]);
        }
    }
}

CustomAnimationState* CustomAnimationState::Update(float animatorSpeed, bool useBlending,
                                                   CustomAnimationStateMachine& machine, float& transitionDuration,
                                                   float& startTransitionTime)
{
    transitionDuration = 0;
    startTransitionTime = 0;
    mCurrentTime += GetStateSpeed(machine) * animatorSpeed * engine::Time::DeltaTime();
    mCurrentFrame = GetFrame(mCurrentTime);
    // Runs before the time is wrapped below; otherwise an event at the very end of a looping clip
    // would be missed.
    UpdateEvents(machine);

    const bool atEnd = mCurrentTime >= Length();
    CustomAnimationState* destination = nullptr;
    if (useBlending || atEnd) {
        // Also ahead of the wrap, so that an exit time of 1 can be met and the start time handed
        // out is the one reached.
        destination = CheckTransition(machine.parameters(), transitionDuration);
        if (destination != nullptr) {
            startTransitionTime = mCurrentTime;
        }
    }
    if (atEnd) {
        if (mAnimInfo->loop) {
            // The overshoot is dropped: a clip of 1 second that reaches 1.02 starts again at 0,
            // not at 0.02.
            mCurrentTime = 0;
            mCurrentFrame = 0;
            ResetAnimEventTriggerState();
        } else {
            // Held at the end, the state counts as ended again on the next step, so its
            // transitions are still looked for.
            mCurrentTime = Length();
            mCurrentFrame = LastFrame();
        }
    }
    return destination;
}

CustomAnimationState* CustomAnimationState::UpdateByClock(const Vector4& prop, double clock,
                                                          CustomAnimationStateMachine& machine)
{
    const double length = Length();
    // The window's end caps the clock. With a window from 10 to 13 and a length of 2, clock 12.5
    // gives 1.25 laps, thus lap 1 and share 0.25. `ClockAnimatorSlot::StepUpdate` computes the
    // same in the same types, so both must change together.
    const double laps = length > 0 ? std::min(clock - prop.x, static_cast<double>(prop.y - prop.x)) / length : 0;
    const double cycle = std::floor(laps);
    const auto f = static_cast<float>(laps - cycle);
    // A new lap clears the fired events once, whichever frames of it the clock happens to show.
    if (mClockCycleKnown && cycle > mClockCycle && mAnimInfo->loop) {
        ResetAnimEventTriggerState();
    }
    // After a reset the first step only records its lap, so joining the clock at lap 3 does not
    // count as a new lap.
    mClockCycle = cycle;
    mClockCycleKnown = true;

    FollowClockShare(f);
    UpdateEvents(machine);

    // Transitions are looked for only in the last half frame of a lap: with 30 frames, from a
    // share of 29.5 / 30, about 0.983.
    if (const auto frames = static_cast<float>(std::max(mAnimInfo->totalFrames, 1)); f * frames + 0.5f < frames) {
        return nullptr;
    }
    float transitionDuration = 0;
    CustomAnimationState* destination = CheckTransition(machine.parameters(), transitionDuration);
    if (mAnimInfo->loop) {
        // The fired events stay marked, since the clock may show this lap again; clearing them
        // here would fire them twice.
        mCurrentTime = 0;
        mCurrentFrame = 0;
    } else {
        mCurrentTime = Length();
        mCurrentFrame = LastFrame();
    }
    return destination;
}

// Fires nothing and leaves the lap alone, so `ClockAnimatorSlot::CatchUp` can use it for steps
// taken before the next event. With 5 frames over 2 seconds, share 0.5 gives fractional frame 2.0,
// time 1.25 and frame 2.
void CustomAnimationState::FollowClockShare(float share)
{
    const auto frames = static_cast<float>(std::max(mAnimInfo->totalFrames, 1));
    mCurrentFrameFloat = StandsStill() ? 0 : (frames - 1) * share;
    mCurrentTime = mTimeStep * share * frames;
    mCurrentFrame = std::clamp(static_cast<int>(share * frames), 0, LastFrame());
}

float CustomAnimationState::NextEventTime() const
{
    const std::vector<AnimationEventInfo>& events = mAnimStateInfo->events;
    // Events fire in list order, which need not be time order, so the whole list is scanned.
    float next = std::numeric_limits<float>::infinity();
    for (std::size_t i = 0; i < events.size(); ++i) {
        // An event whose time is not a number never fires, and so is never next.
        if (!mTriggeredEvents.Test(i) && events[i].time < next) {
            next = events[i].time;
        }
    }
    return next;
}

// The first match in list order wins. Transitions without conditions come last, wherever they
// stand in the list, and only for a clip that does not loop.
CustomAnimationState* CustomAnimationState::CheckTransition(std::vector<AnimationParameterInfo>& parameters,
                                                            float& transitionDuration)
{
    const float normalizedTime = NormalizedTime();
    for (CustomAnimStateTransition& transition : mTransitions) {
        if (transition.Match(normalizedTime, parameters)) {
            transitionDuration = transition.transitionDuration();
            return transition.toState();
        }
    }
    if (!mAnimInfo->loop) {
        return CheckFreeTransition(transitionDuration);
    }
    transitionDuration = 0;
    return nullptr;
}

CustomAnimationState* CustomAnimationState::CheckFreeTransition(float& transitionDuration) const
{
    transitionDuration = 0;
    const float normalizedTime = NormalizedTime();
    for (const CustomAnimStateTransition& transition : mTransitions) {
        if (transition.conditions().empty() && transition.MatchExitTimeOnly(normalizedTime)) {
            transitionDuration = transition.transitionDuration();
            return transition.toState();
        }
    }
    return nullptr;
}

void CustomAnimationState::Reset(float startTime)
{
    mCurrentTime = startTime;
    mCurrentFrame = GetFrame(startTime);
    mCurrentFrameFloat = static_cast<float>(mCurrentFrame);
    ResetAnimEventTriggerState();
    // The next clock step then takes its lap as the starting point, instead of comparing it with
    // one from before the reset.
    mClockCycleKnown = false;
}

void CustomAnimationState::ResetAnimEventTriggerState()
{
    mTriggeredEvents.Clear();
}

bool CustomAnimationState::GetCycleOffset(const std::vector<AnimationParameterInfo>& parameters,
                                          float& cycleOffsetInSeconds) const
{
    cycleOffsetInSeconds = 0;
    const AnimationCycleOffsetInfo& info = mAnimStateInfo->cycleOffsetInfo;
    if (!mAnimInfo->loop || !info.cycleOffsetParameterActive ||
        std::ranges::find(parameters, info.cycleOffsetParameter, &AnimationParameterInfo::name) == parameters.end()) {
        return false;
    }
    // A share of 0.25 in a clip of 2 seconds gives 0.5 seconds. On the false path the output has
    // already been set to zero.
    cycleOffsetInSeconds = info.cycleOffset * Length();
    return true;
}

} // namespace Q7::ScriptCore
