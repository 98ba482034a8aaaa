/*
 * Gives the animator interface a form backed by the engine's own component, so that actor code can
 * drive such a model like any other. Overrides with a body here answer from constants or from a
 * field and need no component, while playback, parameters and rig values are passed to mAnimator
 * in the source file. The object itself keeps just the parameter snapshot and the interruption
 * type; the rest of the playback state lives in the engine. A caller can check IsInitialized() to
 * tell a working animator from an empty one.
 */
#pragma once

#include "actors/animation/AnimatorBase.h"

#include <vector>

namespace Q7::ScriptCore {

/// Drives a model through the engine's animator on the same node, which raises its own clip events; the event
/// callbacks are therefore ignored. Values of inverse kinematics, root motion and recording are kept by the engine's
/// animator and read back. The parameter table is a snapshot of the controller's defaults, taken when this is made.
/// Without an engine animator on the node it logs an error, and answers as an empty one. Main thread only.
class EngineAnimator final : public AnimatorBase
{
public:
    // Does not throw when the node has no animator, so the object can be used either way.
    // Explicit, so a node reference does not turn into an animator by accident.
    explicit EngineAnimator(Ref<engine::Node> gameObject);

    // Returns false whatever the blending state and advances nothing; the step is made by
    // UpdateAnimator().
    bool Update(GlobalAnimationBlendingState /*state*/) override { return false; }
    void UpdateAnimator(float deltaTime) override;

    // The overloads of Play are overridden together because a declaration in a derived class hides
    // base functions of the same name. An overload left out could not be called through an
    // EngineAnimator directly.
    void Play(NameHash state) override;
    void Play(NameHash state, int layer) override;
    void Play(NameHash state, int layer, float normalizedTime) override;
    void PlayInFixedTime(NameHash state, int layer) override;
    // Takes the start in seconds, where the Play overload with a time takes it as a fraction of
    // the state's length.
    void PlayInFixedTime(NameHash state, int layer, float fixedTime) override;
    void CrossFade(NameHash state, float normalizedTransitionDuration, int layer, float normalizedTimeOffset,
                   float normalizedTransitionTime) override;
    void CrossFadeInFixedTime(NameHash state, float fixedTransitionDuration, int layer, float fixedTimeOffset,
                              float normalizedTransitionTime) override;

    // Holds with or without a component.
    bool EnableAnimationBlending() const override { return true; }
    InterruptionType GetInterruptionType() const override { return interruptionType; }
    // Changes what GetInterruptionType() reports. Play and CrossFade in this class do not consult
    // the value, so it does not alter how a running transition is interrupted.
    void SetInterruptionType(InterruptionType type) override { interruptionType = type; }
    float Speed() const override;
    void SetSpeed(float speed) override;

    // The layer index is ignored here and in the other state queries, so any index gives the same
    // answer.
    bool HasState(int layerIndex, NameHash state) const override;
    bool IsInTransition(int layerIndex) const override;
    bool IsPlayingAnimation(const std::string& animStateName) const override;
    /// The controller's clips, one per state, in state order.
    std::vector<std::string> GetAnimationNames() const override;
    float GetCurrentNormalizedTime() const override;
    /// The engine does not say: an error in the log, and an empty text.
    std::string GetCurrentStateName() const override;
    std::string GetNextStateName() const override;
    engine::AnimatorStateInfo GetCurrentAnimatorStateInfo(int layerIndex) const override;
    engine::AnimatorStateInfo GetNextAnimatorStateInfo(int layerIndex) const override;

    // Returns a reference to the object's own table, which must not outlive the animator. The
    // entries hold defaults, not live values; those come from GetBool(), GetFloat() and
    // GetInteger().
    const std::vector<AnimationParameterInfo>& Parameters() const override { return mParameters; }
    bool GetBool(NameHash parameter) const override;
    float GetFloat(NameHash parameter) const override;
    int GetInteger(NameHash parameter) const override;
    void SetBool(NameHash parameter, bool value) override;
    void SetFloat(NameHash parameter, float value) override;
    void SetInteger(NameHash parameter, int value) override;
    void SetTrigger(NameHash parameter) override;
    void ResetTrigger(NameHash parameter) override;
    bool IsParameterControlledByCurve(NameHash /*parameter*/) const override { return false; }

    bool ApplyRootMotion() const override;
    void SetApplyRootMotion(bool apply) override;
    Vector3 RootPosition() const override;
    void SetRootPosition(Vector3 position) override;
    Quaternion RootRotation() const override;
    void SetRootRotation(Quaternion rotation) override;
    Vector3 BodyPosition() const override;
    void SetBodyPosition(Vector3 position) override;
    Quaternion BodyRotation() const override;
    void SetBodyRotation(Quaternion rotation) override;
    // The motion values are constants that follow neither the rig nor ApplyRootMotion(): no
    // movement and no turn. Code that adds them to a transform leaves it where it was.
    Vector3 Velocity() const override { return {}; }
    Vector3 AngularVelocity() const override { return {}; }
    Vector3 DeltaPosition() const override { return {}; }
    Quaternion DeltaRotation() const override { return Quaternion::Identity; }
    bool IsHuman() const override { return false; }
    // A factor of 1 leaves lengths that are multiplied by it unchanged.
    float HumanScale() const override { return 1; }
    bool HasRootMotion() const override { return false; }
    bool FireEvents() const override;
    void SetFireEvents(bool fire) override;
    bool KeepAnimatorControllerStateOnDisable() const override;
    void SetKeepAnimatorControllerStateOnDisable(bool keep) override;
    void SetLogWarnings(bool /*log*/) override {}
    // True as soon as the component was found, even if it has no controller yet.
    bool IsInitialized() const override { return static_cast<bool>(mAnimator); }
    void ApplyBuiltinRootMotion() override {}

    Vector3 GetIKPosition(AvatarIKGoal goal) const override;
    void SetIKPosition(AvatarIKGoal goal, Vector3 goalPosition) override;
    float GetIKPositionWeight(AvatarIKGoal goal) const override;
    void SetIKPositionWeight(AvatarIKGoal goal, float value) override;
    Quaternion GetIKRotation(AvatarIKGoal goal) const override;
    void SetIKRotation(AvatarIKGoal goal, Quaternion goalRotation) override;
    float GetIKRotationWeight(AvatarIKGoal goal) const override;
    void SetIKRotationWeight(AvatarIKGoal goal, float value) override;
    Vector3 GetIKHintPosition(AvatarIKHint hint) const override;
    void SetIKHintPosition(AvatarIKHint hint, Vector3 hintPosition) override;
    float GetIKHintPositionWeight(AvatarIKHint hint) const override;
    void SetIKHintPositionWeight(AvatarIKHint hint, float value) override;
    void SetLookAtPosition(Vector3 lookAtPosition) override;
    void SetLookAtWeight(float weight, float bodyWeight, float headWeight, float eyesWeight,
                         float clampWeight) override;

    // The empty name maps to layer 0, and any other text gives -1.
    int GetLayerIndex(const std::string& layerName) const override { return layerName.empty() ? 0 : -1; }
    // The layer's name and weight are the same for any index, with no range check, and
    // SetLayerWeight() does not change what GetLayerWeight() returns.
    std::string GetLayerName(int /*layerIndex*/) const override { return "Base Layer"; }
    float GetLayerWeight(int /*layerIndex*/) const override { return 1; }
    void SetLayerWeight(int /*layerIndex*/, float /*weight*/) override {}
    // Target matching is accepted and dropped. As IsMatchingTarget() stays false, code that waits
    // for a match to end goes on at once.
    void MatchTarget(Vector3 /*matchPosition*/, Quaternion /*matchRotation*/, int /*targetBodyPart*/,
                     float /*startNormalizedTime*/, float /*targetNormalizedTime*/) override
    {}
    void InterruptMatchTarget(bool /*completeMatch*/) override {}
    bool IsMatchingTarget() const override { return false; }
    void SetTarget(int /*targetIndex*/, float /*targetNormalizedTime*/) override {}

    // Starting and stopping switch the rig between its recorder modes; the times below are plain
    // stored values that can be set in any mode.
    void StartRecording(int frameCount) override;
    void StopRecording() override;
    void StartPlayback() override;
    void StopPlayback() override;
    float PlaybackTime() const override;
    void SetPlaybackTime(float time) override;
    float RecorderStartTime() const override;
    void SetRecorderStartTime(float time) override;
    float RecorderStopTime() const override;
    void SetRecorderStopTime(float time) override;

    void Rebind() override;
    void WriteDefaultValues() override;

    // What our engine's animator has no notion of reads as neutral, without complaint.
    bool StabilizeFeet() const override { return false; }
    // Setters in this group discard their argument, so the matching getter returns the same
    // constant before and after a call.
    void SetStabilizeFeet(bool /*stabilize*/) override {}
    float GravityWeight() const override { return 0; }
    bool HasTransformHierarchy() const override { return true; }
    int UpdateMode() const override { return 0; }
    void SetUpdateMode(int /*mode*/) override {}
    int CullingMode() const override { return 0; }
    void SetCullingMode(int /*mode*/) override {}
    bool IsOptimizable() const override { return false; }
    float FeetPivotActive() const override { return 0; }
    void SetFeetPivotActive(float /*active*/) override {}
    float LeftFeetBottomHeight() const override { return 0; }
    float RightFeetBottomHeight() const override { return 0; }
    bool LayersAffectMassCenter() const override { return false; }
    void SetLayersAffectMassCenter(bool /*affect*/) override {}
    bool HasBoundPlayables() const override { return false; }
    Ptr<engine::AnimatorController> RuntimeAnimatorController() const override;
    void SetRuntimeAnimatorController(Ptr<engine::AnimatorController> controller) override;
    // Reads as Offline without a component, the same mode that stopping a recording or a playback
    // leaves behind.
    engine::AnimatorRig::RecorderMode RecorderMode() const override;
    Vector3 TargetPosition() const override { return {}; }
    Quaternion TargetRotation() const override { return Quaternion::Identity; }
    Vector3 PivotPosition() const override { return {}; }
    float PivotWeight() const override { return 1; }

    AnimatorTransitionInfo GetAnimatorTransitionInfo(int layerIndex) const override;
    std::vector<AnimatorClipInfo> GetCurrentAnimatorClipInfo(int layerIndex) const override;
    int GetCurrentAnimatorClipInfoCount(int layerIndex) const override;
    std::vector<AnimatorClipInfo> GetNextAnimatorClipInfo(int layerIndex) const override;
    int GetNextAnimatorClipInfoCount(int layerIndex) const override;
    // Null for every bone, so callers must be ready for a missing node even when the animator is
    // initialized.
    Ref<engine::Node> GetBoneTransform(int /*humanBoneId*/) const override { return nullptr; }
    void SetBoneLocalRotation(int /*humanBoneId*/, Quaternion /*rotation*/) override {}

    /// A plain stored value: the engine's animator is not told.
    InterruptionType interruptionType = InterruptionType::PlayNextAnimationImmediatly;

private:
    // The rig inside mAnimator, or null without a component; it is owned by the component.
    engine::AnimatorRig* Rig() const;

    // Filled by the constructor in the order of the controller's own list and not changed
    // afterwards, also when another controller is set. Empty without a component or a controller.
    std::vector<AnimationParameterInfo> mParameters;
    // Set once in the constructor and null when the node has no animator, which is why each use is
    // preceded by a test.
    Ref<engine::Animator> mAnimator;
};

} // namespace Q7::ScriptCore
