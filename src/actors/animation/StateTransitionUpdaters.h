#pragma once

#include "actors/animation/AnimatorBase.h"
#include "base/math/Vector4.h"
#include "base/object/Ref.h"

#include <vector>

namespace engine {
class Renderer;
}

namespace Q7::ScriptCore {

class CustomAnimationState;
class CustomAnimationStateMachine;

/// Holds the current and the next state of one state machine, advances the current one every frame, and carries out
/// state changes, at once or blended. The machine owns one and swaps its kind when blending is switched. Main thread.
class ICustomAnimatorStateTransitionUpdater
{
public:
    virtual ~ICustomAnimatorStateTransitionUpdater() = default;

    virtual void Update(float playSpeed, CustomAnimationStateMachine& machine) = 0;
    virtual void SetState(CustomAnimationState* state, float nextStateStartOffset, float transitionDuration,
                          float curStateTransitionStartTime, InterruptionType interruptionType) = 0;
    virtual CustomAnimationState* currentState() const = 0;
    virtual CustomAnimationState* nextState() const = 0;

    // How far a blend has come; zero outside one.

    virtual float normalizedDurationRatio() const { return 0; }
    virtual float currentStateFrameInTransitionDuration() const { return 0; }
    virtual float nextStateFrameInTransitionDuration() const { return 0; }
    virtual float nextStateTimeInTransitionDuration() const { return 0; }
    virtual bool IsInTransition() const { return false; }
};

/// Changes state without a blend. A switch waits for the start of the next update, before the clock moves, or
/// happens at once when a second request arrives before that.
class CustomAnimatorSimpleStateTransitionUpdater : public ICustomAnimatorStateTransitionUpdater
{
public:
    explicit CustomAnimatorSimpleStateTransitionUpdater(CustomAnimationState* initState) : mCurrentState(initState) {}

    void Update(float playSpeed, CustomAnimationStateMachine& machine) override;
    void SetState(CustomAnimationState* state, float nextStateStartOffset, float transitionDuration,
                  float curStateTransitionStartTime, InterruptionType interruptionType) override;
    CustomAnimationState* currentState() const override { return mCurrentState; }
    CustomAnimationState* nextState() const override { return mNextState; }

    void SwitchToNextState();

protected:
    /// The current state's step; gives where it wants to go.
    virtual CustomAnimationState* Step(float playSpeed, CustomAnimationStateMachine& machine);
    /// A new state has become current.
    virtual void OnSwitched() {}

    CustomAnimationState* mCurrentState;
    CustomAnimationState* mNextState = nullptr;
    float mNextStateStartOffset = 0;

private:
    void Request(CustomAnimationState* state);
};

/// The simple updater of models whose shaders compute the frame from the global clock `_AnimGlobalTime`: on every
/// change of state it writes the new clip's window of time and its place in the frame data to each renderer, and
/// between changes it writes nothing. The states follow the same clock.
class CustomAnimatorClockStateTransitionUpdater final : public CustomAnimatorSimpleStateTransitionUpdater
{
public:
    CustomAnimatorClockStateTransitionUpdater(CustomAnimationState* initState,
                                              std::vector<Ref<engine::Renderer>> renderers);

    void SetMaterialAnimationData();
    /// What the first renderer holds: (start, end, length, end share); zero without renderers.
    Vector4 GetProp() const;
    const std::vector<Ref<engine::Renderer>>& Renderers() const { return mRenderers; }
    const Ref<engine::Renderer>& FirstRenderer() const { return mFirstRenderer; }
    /// The window last written to the first renderer; false when it must be read from the renderer's block.
    bool FirstWindow(Vector4& window) const
    {
        window = mFirstWindow;
        return mKnowsFirstWindow;
    }

private:
    CustomAnimationState* Step(float playSpeed, CustomAnimationStateMachine& machine) override;
    void OnSwitched() override { SetMaterialAnimationData(); }

    std::vector<Ref<engine::Renderer>> mRenderers;
    // The first renderer and the window last written to it, which each step reads: kept here, the step need not look
    // them up in the list and in the renderer's block.
    Ref<engine::Renderer> mFirstRenderer;
    Vector4 mFirstWindow;
    bool mKnowsFirstWindow = false;
};

/// Blends from the current state to the next over the transition's duration; during a blend neither clock moves.
/// A request during a blend switches at once (`PlayNextAnimationImmediatly`), waits for its end
/// (`WaitUntilFinishTransition`), or is dropped.
class CustomAnimatorBlendStateTransitionUpdaterWithInterruption final : public ICustomAnimatorStateTransitionUpdater
{
public:
    enum class TransitionState
    {
        NotInTransition = 0,
        InTransition = 1,
        FinishTransitionNextFrame = 2,
    };

    explicit CustomAnimatorBlendStateTransitionUpdaterWithInterruption(CustomAnimationState* initState)
        : mCurrentState(initState)
    {}

    void Update(float playSpeed, CustomAnimationStateMachine& machine) override;
    void SetState(CustomAnimationState* state, float nextStateStartOffset, float transitionDuration,
                  float curStateTransitionStartTime, InterruptionType interruptionType) override;
    CustomAnimationState* currentState() const override { return mCurrentState; }
    CustomAnimationState* nextState() const override { return mNextState; }
    float normalizedDurationRatio() const override;
    float currentStateFrameInTransitionDuration() const override;
    float nextStateFrameInTransitionDuration() const override;
    float nextStateTimeInTransitionDuration() const override;
    bool IsInTransition() const override { return mState != TransitionState::NotInTransition; }

    void StartTransition();
    void StopTransition();
    void UpdateTransition();
    void SwitchToNextState();

private:
    struct InterruptInfo
    {
        CustomAnimationState* interruptState = nullptr;
        float transitionDuration = 0;
    };

    CustomAnimationState* mCurrentState;
    CustomAnimationState* mNextState = nullptr;
    InterruptInfo mInterruptInfo;
    TransitionState mState = TransitionState::NotInTransition;
    float mDurationTimer = 0;
    float mTransitionDuration = 0;
    float mCurrentStateTransitionStartTime = 0;
    float mNextStateTransitionStartTime = 0;
    float mNextStateStartOffset = 0;
};

} // namespace Q7::ScriptCore
