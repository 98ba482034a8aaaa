/*
 * Gives the animator interface its fallback bodies, so that callers can drive differently built
 * players through one type. Most of them log an error, change nothing and return a neutral value;
 * UpdateAnimator and the callback registration do nothing silently. StepUpdate and GetParameter
 * are the working parts, built on the implementation's Update and Parameters. The fallbacks store
 * nothing, so a value given to a refused setter never shows in its getter, and an implementation
 * that supports such a pair has to override both.
 */
#include "actors/animation/AnimatorBase.h"

#include "actors/animation/AnimatorWrapper.h"
#include "base/log/Log.h"

namespace Q7::ScriptCore {

void AnimatorBase::StepUpdate()
{
    // The global state is read anew on each step, so a change reaches every player at its next
    // frame without being pushed to it.
    if (Update(AnimatorWrapper::GlobalBlendingState())) {
        // The owner is looked up after Update and may be empty, in which case the switch goes
        // unreported.
        if (AnimatorWrapper* const owner = mOwner.Get()) {
            owner->OnBlendingSwitched(*this);
        }
    }
}

// Static, so that const getters and setters alike can call it. It logs on every call: a refused
// property read once a frame at 60 frames per second makes 60 error calls a second.
void AnimatorBase::RefuseProperty()
{
    LogError("Not implemented");
}

void AnimatorBase::RefuseMethod()
{
    LogError("not implemented");
}

// Drops the callbacks without logging, so a caller gets no sign that its events will not arrive
// from a player that does not override this.
void AnimatorBase::RegisterAnimationEventCallback(AnimationStringEventCallback /*stringEventCallback*/,
                                                  AnimationIntEventCallback /*intEventCallback*/,
                                                  AnimationFloatEventCallback /*floatEventCallback*/)
{}

const AnimationParameterInfo* AnimatorBase::GetParameter(int index) const
{
    const std::vector<AnimationParameterInfo>& parameters = Parameters();
    // With three parameters, 0 to 2 give an entry while -1 and 3 give null. The pointer leads into
    // the implementation's own vector, so it must not be kept across a change of that table.
    return index >= 0 && index < static_cast<int>(parameters.size()) ? &parameters[index] : nullptr;
}

bool AnimatorBase::ApplyRootMotion() const
{
    RefuseProperty();
    return false;
}

void AnimatorBase::SetApplyRootMotion(bool /*apply*/)
{
    RefuseProperty();
}

Vector3 AnimatorBase::RootPosition() const
{
    RefuseProperty();
    return Vector3();
}

void AnimatorBase::SetRootPosition(Vector3 /*position*/)
{
    RefuseProperty();
}

Quaternion AnimatorBase::RootRotation() const
{
    RefuseProperty();
    // Identity rather than a zeroed quaternion, which is no valid rotation; the other refused
    // rotations answer the same way.
    return Quaternion::Identity;
}

void AnimatorBase::SetRootRotation(Quaternion /*rotation*/)
{
    RefuseProperty();
}

Vector3 AnimatorBase::BodyPosition() const
{
    RefuseProperty();
    return Vector3();
}

void AnimatorBase::SetBodyPosition(Vector3 /*position*/)
{
    RefuseProperty();
}

Quaternion AnimatorBase::BodyRotation() const
{
    RefuseProperty();
    return Quaternion::Identity;
}

void AnimatorBase::SetBodyRotation(Quaternion /*rotation*/)
{
    RefuseProperty();
}

Vector3 AnimatorBase::Velocity() const
{
    RefuseProperty();
    return Vector3();
}

Vector3 AnimatorBase::AngularVelocity() const
{
    RefuseProperty();
    return Vector3();
}

// A zero step here and an identity step in DeltaRotation mean that a caller who applies them each
// frame leaves the model where it is.
Vector3 AnimatorBase::DeltaPosition() const
{
    RefuseProperty();
    return Vector3();
}

Quaternion AnimatorBase::DeltaRotation() const
{
    RefuseProperty();
    return Quaternion::Identity;
}

bool AnimatorBase::IsHuman() const
{
    RefuseProperty();
    return false;
}

float AnimatorBase::HumanScale() const
{
    RefuseProperty();
    // One, not zero, so that lengths multiplied by the scale stay unchanged.
    return 1;
}

bool AnimatorBase::HasRootMotion() const
{
    RefuseProperty();
    return false;
}

bool AnimatorBase::FireEvents() const
{
    RefuseProperty();
    return false;
}

void AnimatorBase::SetFireEvents(bool /*fire*/)
{
    RefuseProperty();
}

bool AnimatorBase::KeepAnimatorControllerStateOnDisable() const
{
    RefuseProperty();
    return false;
}

void AnimatorBase::SetKeepAnimatorControllerStateOnDisable(bool /*keep*/)
{
    RefuseProperty();
}

// Only the write is refused aloud; the getter LogWarnings answers false without logging.
void AnimatorBase::SetLogWarnings(bool /*log*/)
{
    RefuseProperty();
}

// The answer is false whatever the player's real condition, so an implementation that callers wait
// for has to override it.
bool AnimatorBase::IsInitialized() const
{
    RefuseProperty();
    return false;
}

void AnimatorBase::ApplyBuiltinRootMotion()
{
    RefuseProperty();
}

// False lets a caller that waits for a match to end go on at once, which fits MatchTarget starting
// none.
bool AnimatorBase::IsMatchingTarget() const
{
    RefuseProperty();
    return false;
}

float AnimatorBase::PlaybackTime() const
{
    RefuseProperty();
    return 0;
}

void AnimatorBase::SetPlaybackTime(float /*time*/)
{
    RefuseProperty();
}

// Start and stop time both read 0, an empty recording, in line with StartRecording recording
// nothing.
float AnimatorBase::RecorderStartTime() const
{
    RefuseProperty();
    return 0;
}

void AnimatorBase::SetRecorderStartTime(float /*time*/)
{
    RefuseProperty();
}

float AnimatorBase::RecorderStopTime() const
{
    RefuseProperty();
    return 0;
}

void AnimatorBase::SetRecorderStopTime(float /*time*/)
{
    RefuseProperty();
}

// Stays silent unlike its neighbours, so stepping by hand every frame does not fill the log.
void AnimatorBase::UpdateAnimator(float /*deltaTime*/) {}

// The result is value-initialised and describes no state. GetCurrentStateName and
// GetCurrentNormalizedTime are pure virtual, so they are answered by every concrete player.
engine::AnimatorStateInfo AnimatorBase::GetCurrentAnimatorStateInfo(int /*layerIndex*/) const
{
    RefuseMethod();
    return {};
}

engine::AnimatorStateInfo AnimatorBase::GetNextAnimatorStateInfo(int /*layerIndex*/) const
{
    RefuseMethod();
    return {};
}

bool AnimatorBase::IsParameterControlledByCurve(NameHash /*parameter*/) const
{
    RefuseMethod();
    return false;
}

Vector3 AnimatorBase::GetIKPosition(AvatarIKGoal /*goal*/) const
{
    RefuseMethod();
    return Vector3();
}

void AnimatorBase::SetIKPosition(AvatarIKGoal /*goal*/, Vector3 /*goalPosition*/)
{
    RefuseMethod();
}

// Weight 0 means that the goal has no pull on the pose, so the zero vector from GetIKPosition is
// not a target to use.
float AnimatorBase::GetIKPositionWeight(AvatarIKGoal /*goal*/) const
{
    RefuseMethod();
    return 0;
}

void AnimatorBase::SetIKPositionWeight(AvatarIKGoal /*goal*/, float /*value*/)
{
    RefuseMethod();
}

Quaternion AnimatorBase::GetIKRotation(AvatarIKGoal /*goal*/) const
{
    RefuseMethod();
    return Quaternion::Identity;
}

void AnimatorBase::SetIKRotation(AvatarIKGoal /*goal*/, Quaternion /*goalRotation*/)
{
    RefuseMethod();
}

float AnimatorBase::GetIKRotationWeight(AvatarIKGoal /*goal*/) const
{
    RefuseMethod();
    return 0;
}

void AnimatorBase::SetIKRotationWeight(AvatarIKGoal /*goal*/, float /*value*/)
{
    RefuseMethod();
}

Vector3 AnimatorBase::GetIKHintPosition(AvatarIKHint /*hint*/) const
{
    RefuseMethod();
    return Vector3();
}

void AnimatorBase::SetIKHintPosition(AvatarIKHint /*hint*/, Vector3 /*hintPosition*/)
{
    RefuseMethod();
}

float AnimatorBase::GetIKHintPositionWeight(AvatarIKHint /*hint*/) const
{
    RefuseMethod();
    return 0;
}

void AnimatorBase::SetIKHintPositionWeight(AvatarIKHint /*hint*/, float /*value*/)
{
    RefuseMethod();
}

void AnimatorBase::SetLookAtPosition(Vector3 /*lookAtPosition*/)
{
    RefuseMethod();
}

// The header's default weights are chosen by the static type of the call, so a call through this
// class uses them even when an override declares others.
void AnimatorBase::SetLookAtWeight(float /*weight*/, float /*bodyWeight*/, float /*headWeight*/, float /*eyesWeight*/,
                                   float /*clampWeight*/)
{
    RefuseMethod();
}

int AnimatorBase::GetLayerIndex(const std::string& /*layerName*/) const
{
    RefuseMethod();
    // Any name gives 0, the index of the single layer that LayerCount reports by default; the
    // result cannot tell whether a layer of that name exists.
    return 0;
}

std::string AnimatorBase::GetLayerName(int /*layerIndex*/) const
{
    RefuseMethod();
    return {};
}

float AnimatorBase::GetLayerWeight(int /*layerIndex*/) const
{
    RefuseMethod();
    return 0;
}

void AnimatorBase::SetLayerWeight(int /*layerIndex*/, float /*weight*/)
{
    RefuseMethod();
}

void AnimatorBase::MatchTarget(Vector3 /*matchPosition*/, Quaternion /*matchRotation*/, int /*targetBodyPart*/,
                               float /*startNormalizedTime*/, float /*targetNormalizedTime*/)
{
    RefuseMethod();
}

void AnimatorBase::InterruptMatchTarget(bool /*completeMatch*/)
{
    RefuseMethod();
}

void AnimatorBase::SetTarget(int /*targetIndex*/, float /*targetNormalizedTime*/)
{
    RefuseMethod();
}

void AnimatorBase::StartRecording(int /*frameCount*/)
{
    RefuseMethod();
}

void AnimatorBase::StopRecording()
{
    RefuseMethod();
}

void AnimatorBase::StartPlayback()
{
    RefuseMethod();
}

void AnimatorBase::StopPlayback()
{
    RefuseMethod();
}

// The current state and the parameters stay as they are; nothing is reset.
void AnimatorBase::Rebind()
{
    RefuseMethod();
}

void AnimatorBase::WriteDefaultValues()
{
    RefuseMethod();
}

bool AnimatorBase::StabilizeFeet() const
{
    RefuseProperty();
    return false;
}

void AnimatorBase::SetStabilizeFeet(bool /*stabilize*/)
{
    RefuseProperty();
}

float AnimatorBase::GravityWeight() const
{
    RefuseProperty();
    return 0;
}

bool AnimatorBase::HasTransformHierarchy() const
{
    RefuseProperty();
    return false;
}

int AnimatorBase::UpdateMode() const
{
    RefuseProperty();
    // Zero is only the neutral number, not the mode last passed to SetUpdateMode.
    return 0;
}

void AnimatorBase::SetUpdateMode(int /*mode*/)
{
    RefuseProperty();
}

int AnimatorBase::CullingMode() const
{
    RefuseProperty();
    return 0;
}

void AnimatorBase::SetCullingMode(int /*mode*/)
{
    RefuseProperty();
}

bool AnimatorBase::IsOptimizable() const
{
    RefuseProperty();
    return false;
}

float AnimatorBase::FeetPivotActive() const
{
    RefuseProperty();
    return 0;
}

void AnimatorBase::SetFeetPivotActive(float /*active*/)
{
    RefuseProperty();
}

float AnimatorBase::LeftFeetBottomHeight() const
{
    RefuseProperty();
    return 0;
}

float AnimatorBase::RightFeetBottomHeight() const
{
    RefuseProperty();
    return 0;
}

bool AnimatorBase::LayersAffectMassCenter() const
{
    RefuseProperty();
    return false;
}

void AnimatorBase::SetLayersAffectMassCenter(bool /*affect*/)
{
    RefuseProperty();
}

bool AnimatorBase::HasBoundPlayables() const
{
    RefuseProperty();
    return false;
}

Ptr<engine::AnimatorController> AnimatorBase::RuntimeAnimatorController() const
{
    RefuseProperty();
    // An empty pointer, so callers have to test it before use.
    return {};
}

void AnimatorBase::SetRuntimeAnimatorController(Ptr<engine::AnimatorController> /*controller*/)
{
    RefuseProperty();
}

engine::AnimatorRig::RecorderMode AnimatorBase::RecorderMode() const
{
    RefuseProperty();
    // An enum has no empty value; Offline fits a player that neither records nor plays back.
    return engine::AnimatorRig::RecorderMode::Offline;
}

Vector3 AnimatorBase::TargetPosition() const
{
    RefuseProperty();
    return Vector3();
}

Quaternion AnimatorBase::TargetRotation() const
{
    RefuseProperty();
    return Quaternion::Identity;
}

Vector3 AnimatorBase::PivotPosition() const
{
    RefuseProperty();
    return Vector3();
}

float AnimatorBase::PivotWeight() const
{
    RefuseProperty();
    // One, while GravityWeight answers 0: the neutral value is chosen per property, not shared.
    return 1;
}

// All fields are zero, the same as outside a transition. IsInTransition is answered by the
// implementation and can be true at the same time, so use that to detect a blend.
AnimatorTransitionInfo AnimatorBase::GetAnimatorTransitionInfo(int /*layerIndex*/) const
{
    RefuseMethod();
    return {};
}

std::vector<AnimatorClipInfo> AnimatorBase::GetCurrentAnimatorClipInfo(int /*layerIndex*/) const
{
    RefuseMethod();
    return {};
}

// Agrees with the empty list above, so a loop over either runs zero times; an override of one
// needs the other to match.
int AnimatorBase::GetCurrentAnimatorClipInfoCount(int /*layerIndex*/) const
{
    RefuseMethod();
    return 0;
}

std::vector<AnimatorClipInfo> AnimatorBase::GetNextAnimatorClipInfo(int /*layerIndex*/) const
{
    RefuseMethod();
    return {};
}

int AnimatorBase::GetNextAnimatorClipInfoCount(int /*layerIndex*/) const
{
    RefuseMethod();
    return 0;
}

// Null for every bone id, so a caller must check before attaching anything to the result.
Ref<engine::Node> AnimatorBase::GetBoneTransform(int /*humanBoneId*/) const
{
    RefuseMethod();
    return nullptr;
}

void AnimatorBase::SetBoneLocalRotation(int /*humanBoneId*/, Quaternion /*rotation*/)
{
    RefuseMethod();
}
} // namespace Q7::ScriptCore
