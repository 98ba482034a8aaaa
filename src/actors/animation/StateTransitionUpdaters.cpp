/*
 * Decides which animation state is current, which one comes next and when the change happens, in
 * three styles. The simple updater queues a requested state and switches at the start of its next
 * update. The clock-driven one writes the clip's time window into the renderers' property blocks
 * and steps the state from that window. The blending one runs a timed transition during which the
 * current and the next state are both sampled. In each style, stepping the current state may
 * return a destination, which is then requested like a state set from outside.
 */
#include "actors/animation/StateTransitionUpdaters.h"

#include "actors/animation/CustomAnimationState.h"
#include "actors/animation/CustomAnimationStateMachine.h"
#include "engine/loop/Time.h"
#include "engine/render/PropertyId.h"
#include "engine/render/Renderer.h"

#include <algorithm>

namespace Q7::ScriptCore {

// ---- Simple

void CustomAnimatorSimpleStateTransitionUpdater::SwitchToNextState()
{
    // With nothing queued the current state plays on, which lets Update() call this every time.
    if (mNextState == nullptr) {
        return;
    }
    // The old state is rewound before the new one is placed. If both are the same state, the
    // second Reset comes last and its offset wins.
    if (mCurrentState != nullptr) {
        mCurrentState->Reset(0);
    }
    // Taking the state out of the queue makes a repeated call do nothing.
    mCurrentState = std::exchange(mNextState, nullptr);
    mCurrentState->Reset(mNextStateStartOffset);
    // Called last, so that it sees the new current state and its start offset.
    OnSwitched();
}

// With A playing and nothing queued, a request for B waits for the next update and a request for A
// is ignored. With B already queued, a request for C replaces B and switches at once, so B is not
// played. A null request clears the queue and A plays on.
void CustomAnimatorSimpleStateTransitionUpdater::Request(CustomAnimationState* state)
{
    if (mNextState != nullptr) {
        mNextState = state;
        SwitchToNextState();
    } else if (state != mCurrentState) {
        mNextState = state;
    }
}

// Expects a current state; Update() checks that first. The duration and start time that the state
// reports are dropped, as this style does not blend.
CustomAnimationState* CustomAnimatorSimpleStateTransitionUpdater::Step(float playSpeed,
                                                                       CustomAnimationStateMachine& machine)
{
    float duration = 0;
    float start = 0;
    return mCurrentState->Update(playSpeed, false, machine, duration, start);
}

void CustomAnimatorSimpleStateTransitionUpdater::Update(float playSpeed, CustomAnimationStateMachine& machine)
{
    // Switching before stepping lets a state requested since the last update take its first step
    // in this one.
    SwitchToNextState();
    if (mCurrentState == nullptr) {
        return;
    }
    CustomAnimationState* destination = Step(playSpeed, machine);
    if (destination == nullptr) {
        return;
    }
    // A destination chosen by the state machine starts at its beginning; without this, the offset
    // of an earlier SetState() would be applied again.
    mNextStateStartOffset = 0;
    Request(destination);
}

void CustomAnimatorSimpleStateTransitionUpdater::SetState(CustomAnimationState* state, float nextStateStartOffset,
                                                          float /*transitionDuration*/,
                                                          float /*curStateTransitionStartTime*/,
                                                          InterruptionType /*interruptionType*/)
{
    // Stored before the request, because Request() may switch immediately and read it.
    mNextStateStartOffset = nextStateStartOffset;
    Request(state);
}

// ---- Clock-driven

namespace {

// The identifier is made on first use and then reused, as are the three below.
const engine::PropertyId& AnimationDataId()
{
    static const engine::PropertyId id("_AnimationData");
    return id;
}

const engine::PropertyId& AnimSampleOffsetId()
{
    static const engine::PropertyId id("_AnimSampleOffset");
    return id;
}

const engine::PropertyId& BoundMinId()
{
    static const engine::PropertyId id("_BoundMin");
    return id;
}

const engine::PropertyId& BoundRangeId()
{
    static const engine::PropertyId id("_BoundRange");
    return id;
}

/// A looping clip's window never closes.
constexpr float kOpenEnd = 100000000;

} // namespace

// mFirstRenderer is read from the member because the argument has been moved from by then. Members
// are initialized in the order of their declaration, so mRenderers has to be declared first.
CustomAnimatorClockStateTransitionUpdater::CustomAnimatorClockStateTransitionUpdater(
    CustomAnimationState* initState, std::vector<Ref<engine::Renderer>> renderers)
    : CustomAnimatorSimpleStateTransitionUpdater(initState),
      mRenderers(std::move(renderers)),
      mFirstRenderer(mRenderers.empty() ? nullptr : mRenderers.front())
{
    SetMaterialAnimationData();
}

// Works out when the current clip began and ends on the scaled clock. At time 10 with an offset of
// 0.5 and a length of 2, the start is 9.5, and the end is 11.49 for a clip that plays once or
// kOpenEnd for a looping one.
void CustomAnimatorClockStateTransitionUpdater::SetMaterialAnimationData()
{
    if (mCurrentState == nullptr) {
        return;
    }
    // Cleared first, so that if the first renderer is skipped below, GetProp() does not return the
    // window of an earlier state.
    mKnowsFirstWindow = false;
    const auto now = static_cast<float>(engine::Time::ScaledTime());
    const float length = mCurrentState->Length();
    const float start = now - mNextStateStartOffset;
    const float end = mCurrentState->animInfo().loop ? kOpenEnd : start + length - 0.01f;
    for (std::size_t i = 0; i < mRenderers.size(); ++i) {
        engine::Renderer* renderer = mRenderers[i].Get();
        // Renderers and material entries are paired by index. A renderer that is gone or has no
        // entry is skipped, and the others are still written.
        if (renderer == nullptr || i >= mCurrentState->materialInfos.size()) {
            continue;
        }
        const MaterialInfo& info = *mCurrentState->materialInfos[i];
        engine::MaterialPropertyBlock& block = renderer->EditPropertyBlock();
        const Vector4 window(start, end, length, info.endFrameRatio);
        block.SetVector(AnimationDataId(), window);
        if (i == 0) {
            mFirstWindow = window;
            mKnowsFirstWindow = true;
        }
        block.SetFloat(AnimSampleOffsetId(), info.sampleOffset);
        block.SetVector(BoundMinId(), Vector4(info.boundMin.x, info.boundMin.y, info.boundMin.z, 0));
        block.SetVector(BoundRangeId(), Vector4(info.boundRange.x, info.boundRange.y, info.boundRange.z, 0));
    }
}

// Without a first renderer the window is all zeros, even if one was remembered.
Vector4 CustomAnimatorClockStateTransitionUpdater::GetProp() const
{
    const engine::Renderer* const first = mFirstRenderer.Get();
    if (first == nullptr) {
        return {};
    }
    // Nothing else writes the window, so what this wrote last is what the block holds.
    return mKnowsFirstWindow ? mFirstWindow : first->GetPropertyBlock().GetVector(AnimationDataId());
}

// The play speed has no influence here: progress is the scaled time measured against the window.
CustomAnimationState* CustomAnimatorClockStateTransitionUpdater::Step(float /*playSpeed*/,
                                                                      CustomAnimationStateMachine& machine)
{
    return mCurrentState->UpdateByClock(GetProp(), engine::Time::ScaledTime(), machine);
}

// ---- Blending

void CustomAnimatorBlendStateTransitionUpdaterWithInterruption::Update(float playSpeed,
                                                                       CustomAnimationStateMachine& machine)
{
    switch (mState) {
    // The switch comes one update after the timer ran out, so the blend is held at its full ratio
    // until then.
    case TransitionState::FinishTransitionNextFrame:
        // Must come before the SetState() below, which would otherwise see a finishing transition
        // and switch at once instead of blending to the waiting state.
        mState = TransitionState::NotInTransition;
        mDurationTimer = mTransitionDuration;
        SwitchToNextState();
        if (CustomAnimationState* waiting = std::exchange(mInterruptInfo.interruptState, nullptr)) {
            SetState(waiting, 0, mInterruptInfo.transitionDuration, mCurrentState->currentTime(),
                     machine.interruptionType());
        }
        break;
    case TransitionState::InTransition:
        UpdateTransition();
        break;
    // The current state is stepped only outside a transition, so its own exits are not evaluated
    // while a blend runs.
    case TransitionState::NotInTransition:
        if (mCurrentState != nullptr) {
            float duration = 0;
            float start = 0;
            if (CustomAnimationState* destination = mCurrentState->Update(playSpeed, true, machine, duration, start)) {
                SetState(destination, 0, duration, start, machine.interruptionType());
            }
        }
        break;
    }
}

// With a duration of 0.25 and frames of 0.1, the timer goes 0.1, 0.2 and then 0.3, which is cut to
// 0.25 so that the ratio ends at exactly 1.
void CustomAnimatorBlendStateTransitionUpdaterWithInterruption::UpdateTransition()
{
    mDurationTimer += engine::Time::DeltaTime();
    if (mTransitionDuration <= mDurationTimer) {
        mState = TransitionState::FinishTransitionNextFrame;
        mDurationTimer = mTransitionDuration;
    }
}

void CustomAnimatorBlendStateTransitionUpdaterWithInterruption::SetState(CustomAnimationState* state,
                                                                         float nextStateStartOffset,
                                                                         float transitionDuration,
                                                                         float curStateTransitionStartTime,
                                                                         InterruptionType interruptionType)
{
    mNextStateStartOffset = nextStateStartOffset;
    mTransitionDuration = transitionDuration;
    mCurrentStateTransitionStartTime = curStateTransitionStartTime;

    // A request skips blending if the last transition is just finishing, or if one is running and
    // either the type asks for it or the request leads back to the current state.
    const bool atOnce = mState == TransitionState::FinishTransitionNextFrame ||
                        (mState == TransitionState::InTransition &&
                         (interruptionType == InterruptionType::PlayNextAnimationImmediatly || state == mCurrentState));
    if (mState == TransitionState::InTransition && !atOnce) {
        if (interruptionType == InterruptionType::WaitUntilFinishTransition) {
            // There is one waiting slot, so a later request replaces an earlier one. With any
            // other interruption type that gets here, the request is dropped.
            mInterruptInfo = {state, transitionDuration};
        }
        return;
    }
    mNextState = state;
    if (atOnce) {
        mState = TransitionState::NotInTransition;
        mDurationTimer = transitionDuration;
        SwitchToNextState();
        return;
    }
    StartTransition();
}

void CustomAnimatorBlendStateTransitionUpdaterWithInterruption::SwitchToNextState()
{
    if (mCurrentState != nullptr) {
        mCurrentState->Reset(0);
    }
    if (mNextState != nullptr) {
        mCurrentState = std::exchange(mNextState, nullptr);
        // After a full blend the new state goes on from where the blend left it: a start of 0.5
        // and a duration of 0.25 give 0.75.
        mCurrentState->Reset(mTransitionDuration + mNextStateTransitionStartTime);
    }
    // A zero duration makes normalizedDurationRatio() read 0 once the switch is done.
    mTransitionDuration = 0;
}

// The start offset is copied, so the blend's sampling position does not depend on later changes to
// mNextStateStartOffset.
void CustomAnimatorBlendStateTransitionUpdaterWithInterruption::StartTransition()
{
    mState = TransitionState::InTransition;
    mDurationTimer = 0;
    mNextStateTransitionStartTime = mNextStateStartOffset;
}

// Ends the timing without switching or resetting a state; the next state is left in place.
void CustomAnimatorBlendStateTransitionUpdaterWithInterruption::StopTransition()
{
    mState = TransitionState::NotInTransition;
    mDurationTimer = mTransitionDuration;
}

// The test avoids dividing by zero. A timer of 0.1 in a duration of 0.25 gives 0.4.
float CustomAnimatorBlendStateTransitionUpdaterWithInterruption::normalizedDurationRatio() const
{
    return mTransitionDuration == 0 ? 0 : mDurationTimer / mTransitionDuration;
}

float CustomAnimatorBlendStateTransitionUpdaterWithInterruption::currentStateFrameInTransitionDuration() const
{
    return mCurrentState != nullptr
               ? static_cast<float>(mCurrentState->GetFrame(mCurrentStateTransitionStartTime + mDurationTimer))
               : 0;
}

float CustomAnimatorBlendStateTransitionUpdaterWithInterruption::nextStateFrameInTransitionDuration() const
{
    return mNextState != nullptr
               ? static_cast<float>(mNextState->GetFrame(mNextStateTransitionStartTime + mDurationTimer))
               : 0;
}

float CustomAnimatorBlendStateTransitionUpdaterWithInterruption::nextStateTimeInTransitionDuration() const
{
    if (mNextState == nullptr) {
        return 0;
    }
    // Holds the incoming clip at its last moment if the blend outlasts it: a start of 0.9 plus 0.3
    // in a clip of length 1 gives 1. The inner max keeps the upper bound from falling below 0,
    // which std::clamp requires.
    return std::clamp(mNextStateTransitionStartTime + mDurationTimer, 0.0f, std::max(mNextState->Length(), 0.0f));
}

} // namespace Q7::ScriptCore
