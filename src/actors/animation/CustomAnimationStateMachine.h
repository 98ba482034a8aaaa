#pragma once

#include "actors/animation/AnimatorBase.h"
#include "actors/animation/BakedAnimationData.h"
#include "actors/animation/CustomAnimationState.h"
#include "actors/animation/StateTransitionUpdaters.h"

#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {
class Renderer;
}

namespace Q7::ScriptCore {

/// The run-time form of a baked controller: one live state per state record, a live parameter table, transitions,
/// clip events delivered to callbacks, and play requests. It decides which transition fires and hands each change to
/// its updater. Setting a parameter checks the transitions at once. Main thread only.
class CustomAnimationStateMachine
{
public:
    /// Steps by the frame's time, blending as the data or the global state says.
    explicit CustomAnimationStateMachine(Ptr<BakedAnimationData> data);
    /// Follows the shaders' clock and writes each change of state to the renderers, in their order.
    CustomAnimationStateMachine(Ptr<BakedAnimationData> data, std::vector<Ref<engine::Renderer>> renderers);
    CustomAnimationStateMachine(const CustomAnimationStateMachine&) = delete;
    CustomAnimationStateMachine& operator=(const CustomAnimationStateMachine&) = delete;
    ~CustomAnimationStateMachine();

    // Offsets and durations as shares of the destination clip's length. An unknown state is an error in the log.

    void Play(const std::string& name, float normalizedNextStateFixedStartOffset,
              float normalizedTransitionDuration = 0);
    void Play(int stateHashName, float normalizedNextStateFixedStartOffset, float normalizedTransitionDuration = 0);
    /// In seconds.
    void PlayInFixedTime(const std::string& name, float nextStateFixedStartOffset, float fixedTransitionDuration = 0);
    void PlayInFixedTime(int stateHashName, float nextStateFixedStartOffset, float fixedTransitionDuration = 0);
    /// From the start, without a blend.
    void Play(const std::string& name);
    void Play(int stateHashName);
    void SetState(CustomAnimationState* state, float nextStateStartOffset, float transitionDuration,
                  float curStateTransitionStartTime);

    /// One frame. True when the updater's kind changed.
    bool Update(GlobalAnimationBlendingState state);
    bool IsAnimationBlendingEnabledNow(GlobalAnimationBlendingState state) const;
    void ChangeAnimationBlendStateTransitionUpdater(bool enableAnimationBlendingNow, CustomAnimationState* initState);
    bool CheckTransition();

    void SetBool(NameHash id, bool value);
    void SetTrigger(NameHash id);
    void SetFloat(NameHash id, float value);
    void SetInteger(NameHash id, int value);
    bool GetBool(NameHash id) const;
    float GetFloat(NameHash id) const;
    int GetInteger(NameHash id) const;
    void ResetTrigger(NameHash id);

    CustomAnimationState* GetState(const std::string& stateName);
    CustomAnimationState* GetState(int stateHashName);
    bool HasState(int id) const;
    const AnimationParameterInfo* GetParameter(int index) const;
    AnimationParameterInfo* GetActiveParameter(std::string_view name);
    AnimationParameterInfo* GetActiveParameter(int id);
    std::vector<std::string> GetAnimationNames() const;
    bool IsPlayingAnimation(std::string_view animStateName) const;

    void RegisterAnimationEventCallback(AnimationStringEventCallback stringEventCallback,
                                        AnimationIntEventCallback intEventCallback,
                                        AnimationFloatEventCallback floatEventCallback);
    void UnregisterAnimationEventCallback();
    void UnregisterAnimationIntEventCallback() { mIntEventCallback = nullptr; }
    void UnregisterAnimationFloatEventCallback() { mFloatEventCallback = nullptr; }
    void UnregisterAnimationStringEventCallback() { mStringEventCallback = nullptr; }
    /// The int callback, then the string one, then the float one.
    void TriggerEventCallback(const AnimationEventInfo& eventInfo) const;

    CustomAnimationState* currentState() const { return mStateTransitionUpdater->currentState(); }
    CustomAnimationState* nextState() const { return mStateTransitionUpdater->nextState(); }
    bool IsInTransitionDuration() const { return mStateTransitionUpdater->IsInTransition(); }
    float normalizedDurationRatio() const { return mStateTransitionUpdater->normalizedDurationRatio(); }
    float currentStateFrameInTransitionDuration() const;
    float nextStateFrameInTransitionDuration() const;
    float nextStateTimeInTransitionDuration() const;
    std::vector<AnimationParameterInfo>& parameters() { return mActiveParameters; }
    const std::vector<AnimationParameterInfo>& parameters() const { return mActiveParameters; }
    float speed() const { return mSpeed; }
    void setSpeed(float speed) { mSpeed = speed; }
    bool enableAnimationBlendingNow() const { return mEnableAnimationBlendingNow; }
    InterruptionType interruptionType() const { return mInterruptionType; }
    void setInterruptionType(InterruptionType type) { mInterruptionType = type; }
    const std::vector<CustomAnimationState>& States() const { return mStates; }
    /// The updater of a machine that follows the shaders' clock; null for the others.
    const CustomAnimatorClockStateTransitionUpdater* ClockUpdater() const
    {
        return std::get_if<CustomAnimatorClockStateTransitionUpdater>(&mUpdaters);
    }
    const BakedAnimationData& Data() const { return *mData; }

    /// For the clock-driven player: the entries of the flat list that belong to one clip, one per renderer name.
    static std::vector<const MaterialInfo*> CreateMaterialInfos(const std::vector<MaterialInfo>& materialInfos,
                                                                int animIndex);

private:
    void BuildStates();
    template <class Edit>
    void Change(NameHash id, AnimationParameterType type, Edit edit);
    const AnimationParameterInfo* Find(NameHash id, AnimationParameterType type) const;

    // A frame step reads the fields up to the states; they lie together, the updater among them.

    ICustomAnimatorStateTransitionUpdater* mStateTransitionUpdater = nullptr;
    float mSpeed = 1;
    InterruptionType mInterruptionType = InterruptionType::WaitUntilFinishTransition;
    bool mUseAnimationBlendingWhenBaking = false;
    bool mEnableAnimationBlendingNow = false;
    bool mClockDriven = false;
    /// The updater in place, kept inside the machine: many figures step their machines every frame.
    std::variant<std::monostate, CustomAnimatorSimpleStateTransitionUpdater,
                 CustomAnimatorBlendStateTransitionUpdaterWithInterruption, CustomAnimatorClockStateTransitionUpdater>
        mUpdaters;
    std::vector<AnimationParameterInfo> mActiveParameters;
    /// Made once, in place: transitions point at their states.
    std::vector<CustomAnimationState> mStates;
    Ptr<BakedAnimationData> mData;
    AnimationIntEventCallback mIntEventCallback;
    AnimationStringEventCallback mStringEventCallback;
    AnimationFloatEventCallback mFloatEventCallback;
};

} // namespace Q7::ScriptCore
