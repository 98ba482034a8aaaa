/*
 * Runs the state logic of a baked animation: the baked records become live states and a parameter
 * table, and one updater keeps the current and next state with their times. Play requests and
 * fired transitions all meet in SetState(), which passes them to that updater. The setters edit
 * the table and check the current state's transitions if the value changed. Update() first settles
 * which kind of updater the frame needs and then steps it. The updater and the transitions hold
 * pointers to states, so mStates must not grow after construction.
 */
#include "actors/animation/CustomAnimationStateMachine.h"

#include "base/log/Log.h"
#include "base/text/Format.h"
#include "engine/render/Renderer.h"

#include <algorithm>
#include <map>

namespace Q7::ScriptCore {

// Members are initialized in the order the class declares them, and
// mUseAnimationBlendingWhenBaking stands before mData there, so the flag is read before data is
// moved from. Swapping the two fields would make this read a moved-from pointer.
CustomAnimationStateMachine::CustomAnimationStateMachine(Ptr<BakedAnimationData> data)
    : mUseAnimationBlendingWhenBaking(data->useAnimationBlending), mData(std::move(data))
{
    BuildStates();
    ChangeAnimationBlendStateTransitionUpdater(mUseAnimationBlendingWhenBaking,
                                               mStates.empty() ? nullptr : &mStates.front());
}

CustomAnimationStateMachine::CustomAnimationStateMachine(Ptr<BakedAnimationData> data,
                                                         std::vector<Ref<engine::Renderer>> renderers)
    : mClockDriven(true), mData(std::move(data))
{
    BuildStates();
    // These are pointers into mData->materialInfos, valid while the machine holds its data. They
    // are filled before the updater is made, because its constructor already receives the first
    // state.
    for (CustomAnimationState& state : mStates) {
        state.materialInfos = CreateMaterialInfos(mData->materialInfos, state.animationIndex());
    }
    // mEnableAnimationBlendingNow keeps its default of false and IsAnimationBlendingEnabledNow()
    // answers false for a clock-driven machine, so Update() sees no difference and leaves this
    // updater in place.
    mStateTransitionUpdater = &mUpdaters.emplace<CustomAnimatorClockStateTransitionUpdater>(
        mStates.empty() ? nullptr : &mStates.front(), std::move(renderers));
}

CustomAnimationStateMachine::~CustomAnimationStateMachine() = default;

void CustomAnimationStateMachine::BuildStates()
{
    // The table is copied so that the setters leave the baked records as they were.
    mActiveParameters = mData->parameterInfo;
    const std::vector<AnimationInfo>& clips = mData->animationInfo;
    // Room for all states is reserved first, so emplace_back() does not move those already made.
    // In the loop, at() throws on a clip index outside the list instead of reading past its end.
    mStates.reserve(mData->animationStateInfo.size());
    for (const AnimationStateInfo& info : mData->animationStateInfo) {
        mStates.emplace_back(NameHash(info.stateName).Value, info, clips.at(info.animationIndex), info.animationIndex);
    }
    // The second pass waits until all states exist, since a transition may lead to one further
    // down the list. The updater is not made yet, so PostInit() must not use currentState(),
    // SetState() or anything else that goes through it.
    for (CustomAnimationState& state : mStates) {
        state.PostInit(*this);
    }
}

// Counts how often each renderer name has come up and keeps the record whose count equals
// animIndex. With the names A, B, A, B and animIndex 1, the result is the third and fourth
// records. A name with too few records adds nothing. The pointers refer to the argument, which
// must outlive them.
std::vector<const MaterialInfo*>
CustomAnimationStateMachine::CreateMaterialInfos(const std::vector<MaterialInfo>& materialInfos, int animIndex)
{
    std::vector<const MaterialInfo*> result;
    std::map<std::string, int> occurrences;
    for (const MaterialInfo& info : materialInfos) {
        if (occurrences[info.meshRendererName]++ == animIndex) {
            result.push_back(&info);
        }
    }
    return result;
}

// ---- Playing

void CustomAnimationStateMachine::Play(const std::string& name, float normalizedNextStateFixedStartOffset,
                                       float normalizedTransitionDuration)
{
    CustomAnimationState* state = GetState(name);
    if (state == nullptr) {
        LogError("animation state " + name + " not found!");
        return;
    }
    // Shares of the clip become seconds: for a length of 2, an offset of 0.25 and a duration of
    // 0.5 become 0.5 and 1. The last argument is how far the current state has run, or 0 without
    // one.
    SetState(state, normalizedNextStateFixedStartOffset * state->Length(),
             normalizedTransitionDuration * state->Length(), currentState() ? currentState()->currentTime() : 0);
}

void CustomAnimationStateMachine::Play(int stateHashName, float normalizedNextStateFixedStartOffset,
                                       float normalizedTransitionDuration)
{
    CustomAnimationState* state = GetState(stateHashName);
    if (state == nullptr) {
        LogError(Format("animation state {0} not found!", stateHashName));
        return;
    }
    SetState(state, normalizedNextStateFixedStartOffset * state->Length(),
             normalizedTransitionDuration * state->Length(), currentState() ? currentState()->currentTime() : 0);
}

void CustomAnimationStateMachine::PlayInFixedTime(const std::string& name, float nextStateFixedStartOffset,
                                                  float fixedTransitionDuration)
{
    CustomAnimationState* state = GetState(name);
    if (state == nullptr) {
        LogError("animation state " + name + " not found!");
        return;
    }
    SetState(state, nextStateFixedStartOffset, fixedTransitionDuration,
             currentState() ? currentState()->currentTime() : 0);
}

void CustomAnimationStateMachine::PlayInFixedTime(int stateHashName, float nextStateFixedStartOffset,
                                                  float fixedTransitionDuration)
{
    CustomAnimationState* state = GetState(stateHashName);
    if (state == nullptr) {
        LogError(Format("animation state {0} not found!", stateHashName));
        return;
    }
    SetState(state, nextStateFixedStartOffset, fixedTransitionDuration,
             currentState() ? currentState()->currentTime() : 0);
}

void CustomAnimationStateMachine::Play(const std::string& name)
{
    CustomAnimationState* state = GetState(name);
    if (state == nullptr) {
        LogError("animation state " + name + " not found!");
        return;
    }
    // All three times are zero, so unlike the overloads with an offset this one does not pass on
    // how far the current state has run.
    SetState(state, 0, 0, 0);
}

void CustomAnimationStateMachine::Play(int stateHashName)
{
    CustomAnimationState* state = GetState(stateHashName);
    if (state == nullptr) {
        LogError(Format("animation state {0} not found!", stateHashName));
        return;
    }
    SetState(state, 0, 0, 0);
}

void CustomAnimationStateMachine::SetState(CustomAnimationState* state, float nextStateStartOffset,
                                           float transitionDuration, float curStateTransitionStartTime)
{
    // The state must not be null. If it yields a cycle offset from the live parameters, that
    // replaces the requested start, for plays and transitions alike, so even a request for 0 then
    // begins at the cycle offset.
    float cycleOffset = 0;
    if (state->GetCycleOffset(mActiveParameters, cycleOffset)) {
        nextStateStartOffset = cycleOffset;
    }
    mStateTransitionUpdater->SetState(state, nextStateStartOffset, transitionDuration, curStateTransitionStartTime,
                                      mInterruptionType);
}

// ---- Frame step

bool CustomAnimationStateMachine::IsAnimationBlendingEnabledNow(GlobalAnimationBlendingState state) const
{
    if (mClockDriven) {
        return false;
    }
    // Off leaves the choice to the baked data; the other values override it, and of those only
    // EnableAnimationBlending turns blending on.
    return state != GlobalAnimationBlendingState::Off ? state == GlobalAnimationBlendingState::EnableAnimationBlending
                                                      : mUseAnimationBlendingWhenBaking;
}

bool CustomAnimationStateMachine::Update(GlobalAnimationBlendingState state)
{
    const bool enable = IsAnimationBlendingEnabledNow(state);
    bool changed = false;
    // The swap comes before the step, so the new updater already handles this frame. It starts
    // from the current state alone: a next state the old updater was moving to is not passed on.
    if (enable != mEnableAnimationBlendingNow) {
        ChangeAnimationBlendStateTransitionUpdater(enable, currentState());
        changed = true;
    }
    mStateTransitionUpdater->Update(mSpeed, *this);
    return changed;
}

void CustomAnimationStateMachine::ChangeAnimationBlendStateTransitionUpdater(bool enableAnimationBlendingNow,
                                                                             CustomAnimationState* initState)
{
    mEnableAnimationBlendingNow = enableAnimationBlendingNow;
    if (enableAnimationBlendingNow) {
        // Emplacing destroys the updater held before, so mStateTransitionUpdater has to be pointed
        // at the new one at once. The states live in mStates and outlast the swap.
        mStateTransitionUpdater =
            &mUpdaters.emplace<CustomAnimatorBlendStateTransitionUpdaterWithInterruption>(initState);
    } else {
        mStateTransitionUpdater = &mUpdaters.emplace<CustomAnimatorSimpleStateTransitionUpdater>(initState);
    }
}

bool CustomAnimationStateMachine::CheckTransition()
{
    CustomAnimationState* current = currentState();
    if (current == nullptr) {
        return false;
    }
    float duration = 0;
    CustomAnimationState* destination = current->CheckTransition(mActiveParameters, duration);
    if (destination == nullptr) {
        return false;
    }
    // The blend starts at the current state's present time. True says that a transition was found
    // and passed on, not what the updater made of it.
    SetState(destination, 0, duration, current->currentTime());
    return true;
}

float CustomAnimationStateMachine::currentStateFrameInTransitionDuration() const
{
    return mStateTransitionUpdater->currentStateFrameInTransitionDuration();
}

float CustomAnimationStateMachine::nextStateFrameInTransitionDuration() const
{
    return mStateTransitionUpdater->nextStateFrameInTransitionDuration();
}

float CustomAnimationStateMachine::nextStateTimeInTransitionDuration() const
{
    return mStateTransitionUpdater->nextStateTimeInTransitionDuration();
}

// ---- Parameters

const AnimationParameterInfo* CustomAnimationStateMachine::Find(NameHash id, AnimationParameterType type) const
{
    // Only the first entry with this hash is looked at; if its type differs, the result is null,
    // just as for an unknown parameter.
    const auto found = std::ranges::find(mActiveParameters, id.Value, &AnimationParameterInfo::nameHash);
    return found != mActiveParameters.end() && found->type == type ? &*found : nullptr;
}

// The edit reports whether it changed the value, and only then are transitions checked, so setting
// the same value every frame costs little more than the lookup. An unknown parameter or a wrong
// type is ignored. The cast is valid because the table itself is not const.
template <class Edit>
void CustomAnimationStateMachine::Change(NameHash id, AnimationParameterType type, Edit edit)
{
    auto* parameter = const_cast<AnimationParameterInfo*>(Find(id, type));
    if (parameter != nullptr && edit(*parameter)) {
        CheckTransition();
    }
}

void CustomAnimationStateMachine::SetBool(NameHash id, bool value)
{
    Change(id, AnimationParameterType::Bool,
           [value](AnimationParameterInfo& parameter) { return std::exchange(parameter.defaultBool, value) != value; });
}

void CustomAnimationStateMachine::SetTrigger(NameHash id)
{
    Change(id, AnimationParameterType::Trigger,
           [](AnimationParameterInfo& parameter) { return !std::exchange(parameter.defaultBool, true); });
}

void CustomAnimationStateMachine::SetInteger(NameHash id, int value)
{
    Change(id, AnimationParameterType::Int,
           [value](AnimationParameterInfo& parameter) { return std::exchange(parameter.defaultInt, value) != value; });
}

void CustomAnimationStateMachine::SetFloat(NameHash id, float value)
{
    Change(id, AnimationParameterType::Float, [value](AnimationParameterInfo& parameter) {
        // A nearly equal value is dropped and the old one stays stored, so each call is compared
        // with the last value taken over. Small steps in one direction therefore get through once
        // they add up.
        if (ApproximatelyEqual(parameter.defaultFloat, value)) {
            return false;
        }
        parameter.defaultFloat = value;
        return true;
    });
}

bool CustomAnimationStateMachine::GetBool(NameHash id) const
{
    // Triggers keep their state in defaultBool too, but the type check makes this answer false for
    // them.
    const AnimationParameterInfo* parameter = Find(id, AnimationParameterType::Bool);
    return parameter != nullptr && parameter->defaultBool;
}

float CustomAnimationStateMachine::GetFloat(NameHash id) const
{
    const AnimationParameterInfo* parameter = Find(id, AnimationParameterType::Float);
    return parameter != nullptr ? parameter->defaultFloat : 0;
}

int CustomAnimationStateMachine::GetInteger(NameHash id) const
{
    const AnimationParameterInfo* parameter = Find(id, AnimationParameterType::Int);
    return parameter != nullptr ? parameter->defaultInt : 0;
}

void CustomAnimationStateMachine::ResetTrigger(NameHash id)
{
    // Clearing goes around Change(), so no transition is checked here.
    if (auto* parameter = const_cast<AnimationParameterInfo*>(Find(id, AnimationParameterType::Trigger))) {
        parameter->defaultBool = false;
    }
}

// ---- Queries

CustomAnimationState* CustomAnimationStateMachine::GetState(const std::string& stateName)
{
    const auto found = std::ranges::find_if(
        mStates, [&](const CustomAnimationState& state) { return state.animStateInfo().stateName == stateName; });
    return found != mStates.end() ? &*found : nullptr;
}

CustomAnimationState* CustomAnimationStateMachine::GetState(int stateHashName)
{
    const auto found = std::ranges::find(mStates, stateHashName, &CustomAnimationState::id);
    return found != mStates.end() ? &*found : nullptr;
}

bool CustomAnimationStateMachine::HasState(int id) const
{
    return std::ranges::find(mStates, id, &CustomAnimationState::id) != mStates.end();
}

const AnimationParameterInfo* CustomAnimationStateMachine::GetParameter(int index) const
{
    return index >= 0 && index < static_cast<int>(mActiveParameters.size()) ? &mActiveParameters[index] : nullptr;
}

// Writing through this pointer bypasses the setters: neither the type is compared nor a transition
// checked.
AnimationParameterInfo* CustomAnimationStateMachine::GetActiveParameter(std::string_view name)
{
    const auto found = std::ranges::find(mActiveParameters, name, &AnimationParameterInfo::name);
    return found != mActiveParameters.end() ? &*found : nullptr;
}

AnimationParameterInfo* CustomAnimationStateMachine::GetActiveParameter(int id)
{
    const auto found = std::ranges::find(mActiveParameters, id, &AnimationParameterInfo::nameHash);
    return found != mActiveParameters.end() ? &*found : nullptr;
}

std::vector<std::string> CustomAnimationStateMachine::GetAnimationNames() const
{
    std::vector<std::string> names;
    for (const CustomAnimationState& state : mStates) {
        // These are clip names, not state names, in the order of the states; a clip used by two
        // states appears twice.
        names.push_back(state.animInfo().clipName);
    }
    return names;
}

bool CustomAnimationStateMachine::IsPlayingAnimation(std::string_view animStateName) const
{
    // During a transition both the state being left and the one being entered count as playing.
    const auto named = [&](const CustomAnimationState* state) {
        return state != nullptr && state->animStateInfo().stateName == animStateName;
    };
    return named(currentState()) || named(nextState());
}

// ---- Events

void CustomAnimationStateMachine::RegisterAnimationEventCallback(AnimationStringEventCallback stringEventCallback,
                                                                 AnimationIntEventCallback intEventCallback,
                                                                 AnimationFloatEventCallback floatEventCallback)
{
    mStringEventCallback = std::move(stringEventCallback);
    mIntEventCallback = std::move(intEventCallback);
    mFloatEventCallback = std::move(floatEventCallback);
}

void CustomAnimationStateMachine::UnregisterAnimationEventCallback()
{
    mStringEventCallback = nullptr;
    mIntEventCallback = nullptr;
    mFloatEventCallback = nullptr;
}

void CustomAnimationStateMachine::TriggerEventCallback(const AnimationEventInfo& eventInfo) const
{
    // Copies: a callback may replace the callbacks.
    const AnimationIntEventCallback onInt = mIntEventCallback;
    const AnimationStringEventCallback onString = mStringEventCallback;
    const AnimationFloatEventCallback onFloat = mFloatEventCallback;
    onInt(eventInfo.functionName, eventInfo.intParameter);
    onString(eventInfo.functionName, eventInfo.stringParameter);
    onFloat(eventInfo.functionName, eventInfo.floatParameter);
}

} // namespace Q7::ScriptCore
