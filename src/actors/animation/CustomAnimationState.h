#pragma once

#include "actors/animation/BakedAnimationRecords.h"
#include "base/math/Vector4.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Q7::ScriptCore {

class CustomAnimationState;
class CustomAnimationStateMachine;

struct CustomAnimStateTransitionCondition
{
    TransitionConditionMode mode = TransitionConditionMode::If;
    std::string parameter;
    /// Name hash of `parameter`.
    int parameterHash = 0;
    float threshold = 0;
    /// The live parameter's place in the machine's table, found once; -1 when there is none of that name.
    int parameterIndex = -1;
};

/// A way out of a state: conditions on the live parameters and an exit time. Main thread only.
class CustomAnimStateTransition
{
public:
    CustomAnimStateTransition(CustomAnimationState* from, CustomAnimationState* to,
                              std::vector<CustomAnimStateTransitionCondition> conditions, bool hasExitTime,
                              float exitTime, float transitionOffset, float transitionDuration);

    /// All conditions hold at this normalised time of the source state; that uses up the triggers among them.
    /// A transition without conditions never matches here.
    bool Match(float normalizedTime, std::vector<AnimationParameterInfo>& parameters);
    bool MatchExitTimeOnly(float normalizedTime) const;
    static AnimationParameterInfo* GetParameter(std::vector<AnimationParameterInfo>& parameters,
                                                const std::string& name);

    CustomAnimationState* fromState() const { return mFrom; }
    CustomAnimationState* toState() const { return mTo; }
    const std::vector<CustomAnimStateTransitionCondition>& conditions() const { return mConditions; }
    /// In seconds.
    float transitionDuration() const { return mTransitionDuration; }
    float transitionOffset() const { return mTransitionOffset; }

private:
    bool Holds(const CustomAnimStateTransitionCondition& condition, AnimationParameterInfo& parameter);

    CustomAnimationState* mFrom;
    CustomAnimationState* mTo;
    std::vector<CustomAnimStateTransitionCondition> mConditions;
    std::vector<AnimationParameterInfo*> mMatchedTriggers;
    bool mHasExitTime;
    float mExitTime;
    float mTransitionOffset;
    float mTransitionDuration;
};

/// |a - b| below a millionth of the larger magnitude, or below the smallest differences of a float.
bool ApproximatelyEqual(float a, float b);

/// One live state of a baked controller: its clip's clock, its frame and the events fired in this cycle. Every
/// frame that it hands to a player lies within the clip's frames; a clip of fewer than two frames, or of no length,
/// stands at frame 0. Main thread only.
class alignas(64) CustomAnimationState
{
public:
    CustomAnimationState(int id, const AnimationStateInfo& stateInfo, const AnimationInfo& animInfo,
                         int animationIndex);

    /// Makes the transitions, once all states exist.
    void PostInit(CustomAnimationStateMachine& machine);

    /// Advances by the frame's scaled time. With blending, transitions are looked for every frame; without, only at
    /// the clip's end. Gives the state to go to, or null.
    CustomAnimationState* Update(float animatorSpeed, bool useBlending, CustomAnimationStateMachine& machine,
                                 float& transitionDuration, float& startTransitionTime);
    /// Follows the shaders' clock: prop is (start, end, length, end share) as the clock-driven updater wrote it.
    CustomAnimationState* UpdateByClock(const Vector4& prop, double clock, CustomAnimationStateMachine& machine);
    /// The time and the frames at a share (0 to 1) of the clip's lap, as a step by the clock sets them.
    void FollowClockShare(float share);
    /// The lap of the shaders' clock at the last clock step; false right after a reset.
    bool ClockCycle(double& cycle) const
    {
        cycle = mClockCycle;
        return mClockCycleKnown;
    }
    /// The earliest time of the events that have not fired in this cycle; infinity when none is left.
    float NextEventTime() const;

    float GetStateSpeed(CustomAnimationStateMachine& machine);
    /// Fires the events that the clock has reached and that have not fired in this cycle, in their order.
    void UpdateEvents(CustomAnimationStateMachine& machine);
    CustomAnimationState* CheckTransition(std::vector<AnimationParameterInfo>& parameters, float& transitionDuration);
    /// The first transition without conditions whose exit time is reached.
    CustomAnimationState* CheckFreeTransition(float& transitionDuration) const;

    void Reset(float startTime);
    void ResetAnimEventTriggerState();
    /// The frame at a time, bounded to the clip's frames.
    int GetFrame(float time) const;
    /// 0 to 1.
    float GetNormalizedCurrentTime() const;
    /// The offset in seconds at which a looping state starts, when its data asks for one.
    bool GetCycleOffset(const std::vector<AnimationParameterInfo>& parameters, float& cycleOffsetInSeconds) const;

    int currentFrame() const { return mCurrentFrame; }
    float currentTime() const { return mCurrentTime; }
    float currentFrameFloat() const { return mCurrentFrameFloat; }
    int animationIndex() const { return mAnimationIndex; }
    const AnimationInfo& animInfo() const { return *mAnimInfo; }
    const AnimationStateInfo& animStateInfo() const { return *mAnimStateInfo; }
    int id() const { return mID; }
    float Length() const { return mAnimInfo->lengthInSeconds; }
    int LastFrame() const;
    /// Seconds from one frame to the next; zero for a state that stands still.
    float TimeStep() const { return mTimeStep; }

private:
    /// Which of the state's events have fired in this cycle, in one word: its bits above the lowest for up to 63
    /// events, else a list on the heap, whose address the word holds with the lowest bit set.
    class FiredEvents
    {
    public:
        explicit FiredEvents(std::size_t count);
        FiredEvents(const FiredEvents& other);
        FiredEvents(FiredEvents&& other) noexcept : mWord(std::exchange(other.mWord, 0)) {}
        FiredEvents& operator=(FiredEvents other) noexcept
        {
            std::swap(mWord, other.mWord);
            return *this;
        }
        ~FiredEvents() { delete List(); }

        bool Test(std::size_t i) const { return IsList() ? (*List())[i] : (mWord >> (i + 1) & 1) != 0; }
        void Set(std::size_t i);
        void Clear();

    private:
        bool IsList() const { return (mWord & 1) != 0; }
        std::vector<bool>* List() const;

        std::uintptr_t mWord = 0;
    };

    /// Fewer than two frames, or no length.
    bool StandsStill() const;
    float NormalizedTime() const;

    /// Not yet looked for: `mSpeedParameter` is then found on first use, -1 when the state follows no parameter or
    /// the machine has none of its name.
    static constexpr int kSpeedParameterUnknown = -2;

    // What a frame step reads lies in the first line of the state, up to the transitions' ends.

    const AnimationInfo* mAnimInfo;
    const AnimationStateInfo* mAnimStateInfo;
    float mCurrentTime = 0;
    int mCurrentFrame = 0;
    float mTimeStep = 0;
    float mSpeed;
    int mSpeedParameter = kSpeedParameterUnknown;
    int mAnimationIndex;
    FiredEvents mTriggeredEvents;
    std::vector<CustomAnimStateTransition> mTransitions;

    /// Read once, when `mSpeedParameter` is first looked for.
    bool mSpeedParameterActive;
    int mID;
    float mCurrentFrameFloat = 0;
    /// The whole laps of the shaders' clock at the last clock step; none right after a reset.
    double mClockCycle = 0;
    bool mClockCycleKnown = false;

public:
    /// For the clock-driven player: the clip's entry of each renderer, by renderer position.
    std::vector<const MaterialInfo*> materialInfos;
};

} // namespace Q7::ScriptCore
