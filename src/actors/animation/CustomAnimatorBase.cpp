/*
 * Holds what baked animators share: finding the data, renderers and bones, passing calls on to the
 * state machine, and writing shader values and bone poses. The machine is optional; until it is
 * built, changes are dropped and reads give neutral values. Calls that may change the state get
 * the machine from ToChange(), which first lets an attached slot catch up. FindData() must succeed
 * before FindRenderers() and FindBones() run, and SetKeyword() and Write() depend on what
 * FindRenderers() collected. A missing pose sample leaves that part of the bone untouched.
 */
#include "actors/animation/CustomAnimatorBase.h"

#include "actors/animation/AnimatorWrapper.h"
#include "actors/animation/ClockAnimatorSlots.h"
#include "base/log/Log.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PropertyId.h"
#include "engine/scene/Node.h"

#include <algorithm>

namespace Q7::ScriptCore {

const std::vector<AnimationParameterInfo>& CustomAnimatorBase::NoParameters()
{
    // Static, because Parameters() returns a reference and needs a list that outlives the call.
    static const std::vector<AnimationParameterInfo> none;
    return none;
}

// ---- Events

void CustomAnimatorBase::RegisterAnimationEventCallback(AnimationStringEventCallback stringEventCallback,
                                                        AnimationIntEventCallback intEventCallback,
                                                        AnimationFloatEventCallback floatEventCallback)
{
    // Callbacks handed over before the machine exists are not kept; the caller has to register
    // them again once it is built.
    if (mStateMachine) {
        mStateMachine->RegisterAnimationEventCallback(std::move(stringEventCallback), std::move(intEventCallback),
                                                      std::move(floatEventCallback));
    }
}

void CustomAnimatorBase::UnregisterAnimationEventCallback()
{
    if (mStateMachine) {
        mStateMachine->UnregisterAnimationEventCallback();
    }
}

void CustomAnimatorBase::UnregisterAnimationIntEventCallback()
{
    if (mStateMachine) {
        mStateMachine->UnregisterAnimationIntEventCallback();
    }
}

void CustomAnimatorBase::UnregisterAnimationFloatEventCallback()
{
    if (mStateMachine) {
        mStateMachine->UnregisterAnimationFloatEventCallback();
    }
}

void CustomAnimatorBase::UnregisterAnimationStringEventCallback()
{
    if (mStateMachine) {
        mStateMachine->UnregisterAnimationStringEventCallback();
    }
}

// ---- Playing. The layer and the transition time have no meaning here.

void CustomAnimatorBase::Play(NameHash state)
{
    if (CustomAnimationStateMachine* const machine = ToChange()) {
        machine->Play(state.Value);
    }
}

void CustomAnimatorBase::Play(NameHash state, int /*layer*/)
{
    if (CustomAnimationStateMachine* const machine = ToChange()) {
        // Starts at 0 without a blend like the overload above, but takes the machine's path that
        // also passes on the current state's time.
        machine->Play(state.Value, 0, 0);
    }
}

void CustomAnimatorBase::Play(NameHash state, int /*layer*/, float normalizedTime)
{
    if (CustomAnimationStateMachine* const machine = ToChange()) {
        // The time is a share of the clip: 0.5 on a clip of length 2 starts at 1.
        machine->Play(state.Value, normalizedTime, 0);
    }
}

void CustomAnimatorBase::PlayInFixedTime(NameHash state, int /*layer*/)
{
    if (CustomAnimationStateMachine* const machine = ToChange()) {
        machine->PlayInFixedTime(state.Value, 0, 0);
    }
}

void CustomAnimatorBase::PlayInFixedTime(NameHash state, int /*layer*/, float fixedTime)
{
    if (CustomAnimationStateMachine* const machine = ToChange()) {
        machine->PlayInFixedTime(state.Value, fixedTime, 0);
    }
}

void CustomAnimatorBase::CrossFade(NameHash state, float normalizedTransitionDuration, int /*layer*/,
                                   float normalizedTimeOffset, float /*normalizedTransitionTime*/)
{
    if (CustomAnimationStateMachine* const machine = ToChange()) {
        // The two values change places here: the machine takes the offset first and the duration
        // second. Both are floats, so a mix-up would still compile. On a clip of length 2, a
        // duration of 0.25 and an offset of 0.5 give a blend of 0.5 into a state that starts at 1.
        machine->Play(state.Value, normalizedTimeOffset, normalizedTransitionDuration);
    }
}

void CustomAnimatorBase::CrossFadeInFixedTime(NameHash state, float fixedTransitionDuration, int /*layer*/,
                                              float fixedTimeOffset, float /*normalizedTransitionTime*/)
{
    if (CustomAnimationStateMachine* const machine = ToChange()) {
        // The same change of places as in CrossFade(), but both values are seconds and are not
        // scaled by the clip's length.
        machine->PlayInFixedTime(state.Value, fixedTimeOffset, fixedTransitionDuration);
    }
}

bool CustomAnimatorBase::EnableAnimationBlending() const
{
    return mStateMachine && mStateMachine->enableAnimationBlendingNow();
}

InterruptionType CustomAnimatorBase::GetInterruptionType() const
{
    return mStateMachine ? mStateMachine->interruptionType() : InterruptionType::WaitUntilFinishTransition;
}

void CustomAnimatorBase::SetInterruptionType(InterruptionType type)
{
    // A type set before the machine is built is lost, and the getter goes on reporting
    // WaitUntilFinishTransition.
    if (mStateMachine) {
        mStateMachine->setInterruptionType(type);
    }
}

float CustomAnimatorBase::Speed() const
{
    // 1 is also the speed a new machine starts with, so the answer does not jump when one is
    // built.
    return mStateMachine ? mStateMachine->speed() : 1;
}

void CustomAnimatorBase::SetSpeed(float speed)
{
    if (mStateMachine) {
        mStateMachine->setSpeed(speed);
    }
}

// ---- States

bool CustomAnimatorBase::HasState(int /*layerIndex*/, NameHash state) const
{
    return mStateMachine && mStateMachine->HasState(state.Value);
}

bool CustomAnimatorBase::IsInTransition(int /*layerIndex*/) const
{
    return mStateMachine && mStateMachine->IsInTransitionDuration();
}

bool CustomAnimatorBase::IsPlayingAnimation(const std::string& animStateName) const
{
    return mStateMachine && mStateMachine->IsPlayingAnimation(animStateName);
}

std::vector<std::string> CustomAnimatorBase::GetAnimationNames() const
{
    return mStateMachine ? mStateMachine->GetAnimationNames() : std::vector<std::string>();
}

float CustomAnimatorBase::GetCurrentNormalizedTime() const
{
    // The time is read through Synced(), so that an attached slot catches up before the state is
    // asked for it.
    const CustomAnimationStateMachine* const machine = Synced();
    const CustomAnimationState* current = machine != nullptr ? machine->currentState() : nullptr;
    return current != nullptr ? current->GetNormalizedCurrentTime() : 0;
}

std::string CustomAnimatorBase::GetCurrentStateName() const
{
    const CustomAnimationState* current = mStateMachine ? mStateMachine->currentState() : nullptr;
    return current != nullptr ? current->animStateInfo().stateName : std::string();
}

std::string CustomAnimatorBase::GetNextStateName() const
{
    const CustomAnimationState* next = mStateMachine ? mStateMachine->nextState() : nullptr;
    return next != nullptr ? next->animStateInfo().stateName : std::string();
}

// ---- Parameters

const std::vector<AnimationParameterInfo>& CustomAnimatorBase::Parameters() const
{
    // With a machine this refers to its live table, so later setter calls show through the
    // reference; a caller that needs a snapshot must copy it.
    return mStateMachine ? mStateMachine->parameters() : NoParameters();
}

bool CustomAnimatorBase::GetBool(NameHash parameter) const
{
    return mStateMachine && mStateMachine->GetBool(parameter);
}

float CustomAnimatorBase::GetFloat(NameHash parameter) const
{
    return mStateMachine ? mStateMachine->GetFloat(parameter) : 0;
}

int CustomAnimatorBase::GetInteger(NameHash parameter) const
{
    return mStateMachine ? mStateMachine->GetInteger(parameter) : 0;
}

void CustomAnimatorBase::SetBool(NameHash parameter, bool value)
{
    if (CustomAnimationStateMachine* const machine = ToChange()) {
        machine->SetBool(parameter, value);
    }
}

void CustomAnimatorBase::SetFloat(NameHash parameter, float value)
{
    if (CustomAnimationStateMachine* const machine = ToChange()) {
        machine->SetFloat(parameter, value);
    }
}

void CustomAnimatorBase::SetInteger(NameHash parameter, int value)
{
    if (CustomAnimationStateMachine* const machine = ToChange()) {
        machine->SetInteger(parameter, value);
    }
}

void CustomAnimatorBase::SetTrigger(NameHash parameter)
{
    if (CustomAnimationStateMachine* const machine = ToChange()) {
        machine->SetTrigger(parameter);
    }
}

void CustomAnimatorBase::ResetTrigger(NameHash parameter)
{
    // ToChange() is not needed: the machine only clears the flag and checks no transition, so the
    // current state stays as it is.
    if (mStateMachine) {
        mStateMachine->ResetTrigger(parameter);
    }
}

bool CustomAnimatorBase::IsInitialized() const
{
    RefuseProperty();
    return static_cast<bool>(mWrapper);
}

// ---- The machine and the slot

const CustomAnimationStateMachine* CustomAnimatorBase::Synced() const
{
    if (!mStateMachine) {
        return nullptr;
    }
    if (mSlot != nullptr) {
        mSlot->CatchUp(mStateMachine->currentState());
    }
    return &*mStateMachine;
}

CustomAnimationStateMachine* CustomAnimatorBase::ToChange()
{
    if (!mStateMachine) {
        return nullptr;
    }
    // The slot catches up with the current state before the caller can replace it. Hold() is what
    // sets this apart from Synced(), so changes belong here and plain reads there.
    if (mSlot != nullptr) {
        mSlot->CatchUp(mStateMachine->currentState());
        mSlot->Hold();
    }
    return &*mStateMachine;
}

// ---- The model's parts

const engine::PropertyId& CustomAnimatorBase::AnimationParamsId()
{
    // Built on the first call and reused by later ones, since it is needed for each visible
    // renderer in each frame.
    static const engine::PropertyId id("_AnimationParams");
    return id;
}

const engine::PropertyId& CustomAnimatorBase::BlendParamsId()
{
    static const engine::PropertyId id("_BlendParams");
    return id;
}

bool CustomAnimatorBase::FindData()
{
    mWrapper = mGameObject ? mGameObject->GetComponent<AnimatorWrapper>() : nullptr;
    mData = mWrapper ? mWrapper->animationData() : nullptr;
    // Data without states counts as missing, so a machine built after a success has a state to
    // start from. Success also means that mGameObject and mWrapper are set, which FindRenderers()
    // and FindBones() rely on without a check.
    if (!mData || mData->animationStateInfo.empty()) {
        LogError("A baked model has no animation data: " + (mGameObject ? mGameObject->Path() : std::string()));
        return false;
    }
    return true;
}

void CustomAnimatorBase::FindRenderers()
{
    mRenderers.clear();
    for (const Ref<RendererTag>& tag : mGameObject->GetComponentsInChildren<RendererTag>(true)) {
        const Ref<engine::MeshRenderer> renderer = tag->GetNode()->GetComponent<engine::MeshRenderer>();
        if (!renderer) {
            continue;
        }
        // A renderer without a mesh stays in the list with a count of 0; only a tag without a
        // renderer is skipped.
        const int vertexCount = renderer->SharedMesh() ? renderer->SharedMesh()->VertexCount() : 0;
        mRenderers.push_back({renderer, tag->shaderType, tag->meshIndex, vertexCount});
        // With this flag Write() sets values on the materials themselves, and a material shared
        // with another model would carry this model's frame over to it.
        if (mData->useSRPBatcher) {
            renderer->OwnMaterials();
        }
    }
}

void CustomAnimatorBase::SetKeyword(std::string_view keyword, bool enabled)
{
    for (const RendererEntry& entry : mRenderers) {
        for (const Ptr<engine::Material>& material : entry.renderer->SharedMaterials()) {
            // The off case is written as well, as a material may already carry the keyword.
            if (enabled) {
                material->EnableKeyword(keyword);
            } else {
                material->DisableKeyword(keyword);
            }
        }
    }
}

void CustomAnimatorBase::FindBones()
{
    mCPUDrivenBones.clear();
    const Ref<engine::Node> root = mWrapper->GetNode();
    for (const std::string& name : mData->GetCPUDrivenCustomBoneNames()) {
        const Ref<engine::Node> bone = root->Find(name);
        if (!bone) {
            LogWarning("A CPU-driven bone is missing: " + name);
        }
        // A missing bone still takes its slot, because the slot number picks the sample and the
        // number of slots is the width of a frame. With three names and the second missing, bone 2
        // of frame 4 stays at 2 + 3 * 4 = 14 from the clip's start; without the empty slot it
        // would be read at 1 + 2 * 4 = 9.
        mCPUDrivenBones.push_back(bone);
    }
}

bool CustomAnimatorBase::AnyRendererVisible() const
{
    // False for an empty list, so a model without tagged renderers poses no bones.
    return std::ranges::any_of(mRenderers, [](const RendererEntry& entry) { return entry.renderer->IsVisible(); });
}

void CustomAnimatorBase::Write(const RendererEntry& entry, const engine::PropertyId& name, const Vector4& value) const
{
    // The test must match the one in FindRenderers(), which asks for own materials only under this
    // flag. Otherwise the value goes into the renderer's property block and the materials stay as
    // they are.
    if (mData->useSRPBatcher) {
        for (const Ptr<engine::Material>& material : entry.renderer->SharedMaterials()) {
            material->SetVector(name, value);
        }
    } else {
        entry.renderer->EditPropertyBlock().SetVector(name, value);
    }
}

void CustomAnimatorBase::Write(const RendererEntry& entry, const engine::PropertyId& name, float value) const
{
    if (mData->useSRPBatcher) {
        for (const Ptr<engine::Material>& material : entry.renderer->SharedMaterials()) {
            material->SetFloat(name, value);
        }
    } else {
        entry.renderer->EditPropertyBlock().SetFloat(name, value);
    }
}

namespace {

template <class T>
const T* Sample(const std::vector<T>& samples, int index)
{
    // Null stands for a missing sample, so a track may be shorter than the others or empty, and
    // callers skip just that part.
    return index >= 0 && index < static_cast<int>(samples.size()) ? &samples[index] : nullptr;
}

} // namespace

void CustomAnimatorBase::PoseBone(std::size_t bone, int i, bool writeScale) const
{
    // at() throws for a slot outside the list, while a slot whose bone was not found is passed
    // over.
    engine::Node* node = mCPUDrivenBones.at(bone).Get();
    if (node == nullptr) {
        return;
    }
    if (const Vector3* position = Sample(mData->GetCPUDrivenCustomBoneTranslations(), i)) {
        node->SetLocalPosition(*position);
    }
    if (const Quaternion* rotation = Sample(mData->GetCPUDrivenCustomBoneRotations(), i)) {
        node->SetLocalRotation(*rotation);
    }
    if (const Vector3* scale = Sample(mData->GetCPUDrivenCustomBoneScalings(), i); writeScale && scale) {
        node->SetLocalScale(*scale);
    }
}

void CustomAnimatorBase::PoseBone(std::size_t bone, int i, int j, float t, bool slerp, bool writeScale) const
{
    ApplyPose(bone, SamplePose(i, j, t, slerp), writeScale);
}

namespace {

template <class T, class Mix>
std::optional<T> Between(const std::vector<T>& samples, int i, int j, Mix mix)
{
    const T* from = Sample(samples, i);
    const T* to = Sample(samples, j);
    // A mix needs both ends. If one is missing the result is empty, and the bone keeps its value
    // instead of jumping to the other end.
    return from != nullptr && to != nullptr ? std::optional<T>(mix(*from, *to)) : std::nullopt;
}

template <class T, class Mix>
std::optional<T> Between(const std::optional<T>& from, const std::optional<T>& to, Mix mix)
{
    return from && to ? std::optional<T>(mix(*from, *to)) : std::nullopt;
}

} // namespace

CustomAnimatorBase::BonePose CustomAnimatorBase::SamplePose(int i, int j, float t, bool slerp) const
{
    // A ratio outside 0 to 1 is cut, so 1.2 gives the second sample and not a point beyond it.
    t = std::clamp(t, 0.0f, 1.0f);
    const auto lerp = [t](const Vector3& a, const Vector3& b) { return Vector3::Lerp(a, b, t); };
    const auto turn = [t, slerp](const Quaternion& a, const Quaternion& b) {
        return slerp ? Quaternion::Slerp(a, b, t) : Quaternion::Lerp(a, b, t);
    };
    return {Between(mData->GetCPUDrivenCustomBoneTranslations(), i, j, lerp),
            Between(mData->GetCPUDrivenCustomBoneRotations(), i, j, turn),
            Between(mData->GetCPUDrivenCustomBoneScalings(), i, j, lerp)};
}

// Mixes poses that are already sampled, so either side may itself be the result of a blend. A part
// missing on one side is missing in the result. Rotations use slerp here, with no choice for the
// caller.
CustomAnimatorBase::BonePose CustomAnimatorBase::BlendPoses(const BonePose& from, const BonePose& to, float t)
{
    t = std::clamp(t, 0.0f, 1.0f);
    const auto lerp = [t](const Vector3& a, const Vector3& b) { return Vector3::Lerp(a, b, t); };
    const auto turn = [t](const Quaternion& a, const Quaternion& b) { return Quaternion::Slerp(a, b, t); };
    return {Between(from.position, to.position, lerp), Between(from.rotation, to.rotation, turn),
            Between(from.scale, to.scale, lerp)};
}

void CustomAnimatorBase::ApplyPose(std::size_t bone, const BonePose& pose, bool writeScale) const
{
    engine::Node* node = mCPUDrivenBones.at(bone).Get();
    if (node == nullptr) {
        return;
    }
    // Each part is applied on its own, so a pose with only a rotation turns the bone and leaves
    // its position and scale.
    if (pose.position) {
        node->SetLocalPosition(*pose.position);
    }
    if (pose.rotation) {
        node->SetLocalRotation(*pose.rotation);
    }
    if (writeScale && pose.scale) {
        node->SetLocalScale(*pose.scale);
    }
}

} // namespace Q7::ScriptCore
