#pragma once

#include "actors/animation/BakedAnimationRecords.h"
#include "base/math/Vector4.h"

#include <cstdint>
#include <memory>
#include <string>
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

private:
    /// Which of the state's events have fired in this cycle: bits in place for the usual few, a list beyond that.
    class FiredEvents
    {
    public:
        explicit FiredEvents(std::size_t count);
        bool Test(std::size_t i) const { return mMore ? (*mMore)[i] : (mBits >> i & 1) != 0; }
        void Set(std::size_t i);
        void Clear();

    private:
        std::uint64_t mBits = 0;
        std::unique_ptr<std::vector<bool>> mMore;
    };

    /// Fewer than two frames, or no length.
    bool StandsStill() const;
    /// The time of one frame of a clip that moves.
    float TimeStep() const;
    float NormalizedTime() const;

    /// Not yet looked for: `mSpeedParameter` is then found on first use, -1 when the machine has none of its name.
    static constexpr int kSpeedParameterUnknown = -2;

    // What a frame step reads lies in the first line of the state, up to the transitions' ends; the speed and the
    // clip's frame time it reads from the records, which all the figures of a model share.

    const AnimationInfo* mAnimInfo;
    const AnimationStateInfo* mAnimStateInfo;
    float mCurrentTime = 0;
    int mCurrentFrame = 0;
    int mSpeedParameter = kSpeedParameterUnknown;
    int mAnimationIndex;
    FiredEvents mTriggeredEvents;
    std::vector<CustomAnimStateTransition> mTransitions;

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
