#pragma once

#include "actors/animation/BakedAnimationRecords.h"
#include "base/object/Callback.h"
#include "base/object/Object.h"
#include "base/object/Ref.h"
#include "engine/animation/Animator.h"
#include "engine/animation/NameHash.h"
#include "engine/scene/Component.h"

#include <string>
#include <vector>

namespace engine {
class Node;
}

namespace Q7::ScriptCore {

using engine::NameHash;

class AnimatorWrapper;

/// What a blending updater does with a request that arrives while a blend runs.
enum class InterruptionType
{
    PlayNextAnimationImmediatly = 0,
    WaitUntilFinishTransition = 1,
};

/// One value for every animated model of the process.
enum class GlobalAnimationBlendingState
{
    /// Each model blends as its baked data says.
    Off = 0,
    EnableAnimationBlending = 1,
    DisableAnimationBlending = 2,
};

/// An event's function name and one of its parameters.
using AnimationStringEventCallback = Callback<void(const std::string&, const std::string&)>;
using AnimationIntEventCallback = Callback<void(const std::string&, int)>;
using AnimationFloatEventCallback = Callback<void(const std::string&, float)>;

/// A clip that a layer plays, with its share of the pose.
struct AnimatorClipInfo
{
    Ptr<engine::AnimationClip> clip;
    float weight = 0;
};

/// The transition that a layer runs; all zero outside one.
struct AnimatorTransitionInfo
{
    int nameHash = 0;
    float normalizedTime = 0;
    float duration = 0;
};

/// The limb or point of a model that inverse kinematics moves, by the caller's number.
using AvatarIKGoal = int;
using AvatarIKHint = int;

/// The animator-shaped operations through which every animated model is driven, whether by the engine's animator
/// (`EngineAnimator`) or by a baked player (`CustomAnimator`, `CustomVertexAnimator`, `CustomClockAnimator`).
/// `AnimatorWrapper` owns one and hands it out.
///
/// The operations of skeletal animation (inverse kinematics, root motion, layers, recording, target matching) are
/// answered here, as the baked players answer them: each logs its refusal as an error (see `RefuseProperty` and
/// `RefuseMethod`) and returns a neutral value. The engine-backed implementation overrides them.
///
/// A state or parameter is named by its name or its name hash alike. Where a layer is asked for, -1 means the
/// default one. Main thread only.
class AnimatorBase : public Object, public engine::UpdateStep
{
public:
    explicit AnimatorBase(Ref<engine::Node> gameObject) : mGameObject(std::move(gameObject)) {}

    // ---- Life and frame step

    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    /// One frame, under the blending state in force. True when the implementation switched its blending mode.
    virtual bool Update(GlobalAnimationBlendingState state) = 0;
    /// The frame of the wrapper that owns it, which the update pass runs in the wrapper's place: `Update` under the
    /// global blending state, and the wrapper told when the blending switched.
    void StepUpdate() final;
    /// What the update pass steps in the wrapper's place: the player itself, or one that stands in for it.
    virtual engine::UpdateStep& FrameStep() { return *this; }
    /// Steps by hand. Nothing for the baked players.
    virtual void UpdateAnimator(float deltaTime);

    // ---- Clip events. Only the baked players keep the callbacks.

    /// Replaces all three; an empty one clears its kind.
    virtual void RegisterAnimationEventCallback(AnimationStringEventCallback stringEventCallback,
                                                AnimationIntEventCallback intEventCallback,
                                                AnimationFloatEventCallback floatEventCallback);
    virtual void UnregisterAnimationEventCallback() {}
    virtual void UnregisterAnimationIntEventCallback() {}
    virtual void UnregisterAnimationFloatEventCallback() {}
    virtual void UnregisterAnimationStringEventCallback() {}

    // ---- Playing

    virtual void Play(NameHash state) = 0;
    virtual void Play(NameHash state, int layer) = 0;
    /// Starts at a share of the state's length.
    virtual void Play(NameHash state, int layer, float normalizedTime) = 0;
    virtual void PlayInFixedTime(NameHash state, int layer = -1) = 0;
    virtual void PlayInFixedTime(NameHash state, int layer, float fixedTime) = 0;
    /// Blends over a share of a clip's length. The clock-driven player has no blend: it starts the state at that
    /// share of its length instead.
    virtual void CrossFade(NameHash state, float normalizedTransitionDuration, int layer = -1,
                           float normalizedTimeOffset = 0, float normalizedTransitionTime = 0) = 0;
    virtual void CrossFadeInFixedTime(NameHash state, float fixedTransitionDuration, int layer = -1,
                                      float fixedTimeOffset = 0, float normalizedTransitionTime = 0) = 0;

    /// Whether blended transitions are in force now.
    virtual bool EnableAnimationBlending() const = 0;
    virtual InterruptionType GetInterruptionType() const = 0;
    virtual void SetInterruptionType(InterruptionType type) = 0;
    virtual float Speed() const = 0;
    virtual void SetSpeed(float speed) = 0;

    // ---- States

    virtual bool HasState(int layerIndex, NameHash state) const = 0;
    virtual bool IsInTransition(int layerIndex) const = 0;
    /// The current or the next state has that name.
    virtual bool IsPlayingAnimation(const std::string& animStateName) const = 0;
    /// The clip names, one per state, in state order.
    virtual std::vector<std::string> GetAnimationNames() const = 0;
    /// Of the current state, 0 to 1.
    virtual float GetCurrentNormalizedTime() const = 0;
    /// Empty when there is none.
    virtual std::string GetCurrentStateName() const = 0;
    virtual std::string GetNextStateName() const = 0;
    virtual engine::AnimatorStateInfo GetCurrentAnimatorStateInfo(int layerIndex) const;
    virtual engine::AnimatorStateInfo GetNextAnimatorStateInfo(int layerIndex) const;
    virtual int LayerCount() const { return 1; }

    // ---- Parameters. One that does not exist, or is of another type, reads as zero and ignores writes.

    virtual const std::vector<AnimationParameterInfo>& Parameters() const = 0;
    /// Null outside the table.
    const AnimationParameterInfo* GetParameter(int index) const;

    virtual bool GetBool(NameHash parameter) const = 0;
    virtual float GetFloat(NameHash parameter) const = 0;
    virtual int GetInteger(NameHash parameter) const = 0;
    virtual void SetBool(NameHash parameter, bool value) = 0;
    virtual void SetFloat(NameHash parameter, float value) = 0;
    /// Damping is not modelled: the value is set at once.
    void SetFloat(NameHash parameter, float value, float /*dampTime*/, float /*deltaTime*/)
    {
        SetFloat(parameter, value);
    }
    virtual void SetInteger(NameHash parameter, int value) = 0;
    virtual void SetTrigger(NameHash parameter) = 0;
    virtual void ResetTrigger(NameHash parameter) = 0;
    virtual bool IsParameterControlledByCurve(NameHash parameter) const;

    // ---- Skeletal animation: refused unless overridden

    virtual bool ApplyRootMotion() const;
    virtual void SetApplyRootMotion(bool apply);
    virtual Vector3 RootPosition() const;
    virtual void SetRootPosition(Vector3 position);
    virtual Quaternion RootRotation() const;
    virtual void SetRootRotation(Quaternion rotation);
    virtual Vector3 BodyPosition() const;
    virtual void SetBodyPosition(Vector3 position);
    virtual Quaternion BodyRotation() const;
    virtual void SetBodyRotation(Quaternion rotation);
    virtual Vector3 Velocity() const;
    virtual Vector3 AngularVelocity() const;
    virtual Vector3 DeltaPosition() const;
    virtual Quaternion DeltaRotation() const;
    virtual bool IsHuman() const;
    virtual float HumanScale() const;
    virtual bool HasRootMotion() const;
    virtual bool FireEvents() const;
    virtual void SetFireEvents(bool fire);
    virtual bool KeepAnimatorControllerStateOnDisable() const;
    virtual void SetKeepAnimatorControllerStateOnDisable(bool keep);
    virtual bool LogWarnings() const { return false; }
    virtual void SetLogWarnings(bool log);
    /// Whether it is ready; the baked players log that they do not know and answer whether their wrapper is set.
    virtual bool IsInitialized() const;
    virtual void ApplyBuiltinRootMotion();

    virtual Vector3 GetIKPosition(AvatarIKGoal goal) const;
    virtual void SetIKPosition(AvatarIKGoal goal, Vector3 goalPosition);
    virtual float GetIKPositionWeight(AvatarIKGoal goal) const;
    virtual void SetIKPositionWeight(AvatarIKGoal goal, float value);
    virtual Quaternion GetIKRotation(AvatarIKGoal goal) const;
    virtual void SetIKRotation(AvatarIKGoal goal, Quaternion goalRotation);
    virtual float GetIKRotationWeight(AvatarIKGoal goal) const;
    virtual void SetIKRotationWeight(AvatarIKGoal goal, float value);
    virtual Vector3 GetIKHintPosition(AvatarIKHint hint) const;
    virtual void SetIKHintPosition(AvatarIKHint hint, Vector3 hintPosition);
    virtual float GetIKHintPositionWeight(AvatarIKHint hint) const;
    virtual void SetIKHintPositionWeight(AvatarIKHint hint, float value);
    virtual void SetLookAtPosition(Vector3 lookAtPosition);
    virtual void SetLookAtWeight(float weight, float bodyWeight = 0, float headWeight = 1, float eyesWeight = 0,
                                 float clampWeight = 0.5f);

    virtual int GetLayerIndex(const std::string& layerName) const;
    virtual std::string GetLayerName(int layerIndex) const;
    virtual float GetLayerWeight(int layerIndex) const;
    virtual void SetLayerWeight(int layerIndex, float weight);

    virtual void MatchTarget(Vector3 matchPosition, Quaternion matchRotation, int targetBodyPart,
                             float startNormalizedTime, float targetNormalizedTime = 1);
    virtual void InterruptMatchTarget(bool completeMatch = true);
    virtual bool IsMatchingTarget() const;
    virtual void SetTarget(int targetIndex, float targetNormalizedTime);

    virtual void StartRecording(int frameCount);
    virtual void StopRecording();
    virtual void StartPlayback();
    virtual void StopPlayback();
    virtual float PlaybackTime() const;
    virtual void SetPlaybackTime(float time);
    virtual float RecorderStartTime() const;
    virtual void SetRecorderStartTime(float time);
    virtual float RecorderStopTime() const;
    virtual void SetRecorderStopTime(float time);

    virtual void Rebind();
    virtual void WriteDefaultValues();

    virtual bool StabilizeFeet() const;
    virtual void SetStabilizeFeet(bool stabilize);
    virtual float GravityWeight() const;
    virtual bool HasTransformHierarchy() const;
    /// The engine's update and culling modes, by number.
    virtual int UpdateMode() const;
    virtual void SetUpdateMode(int mode);
    virtual int CullingMode() const;
    virtual void SetCullingMode(int mode);
    virtual bool IsOptimizable() const;
    virtual float FeetPivotActive() const;
    virtual void SetFeetPivotActive(float active);
    virtual float LeftFeetBottomHeight() const;
    virtual float RightFeetBottomHeight() const;
    virtual bool LayersAffectMassCenter() const;
    virtual void SetLayersAffectMassCenter(bool affect);
    virtual bool HasBoundPlayables() const;
    virtual Ptr<engine::AnimatorController> RuntimeAnimatorController() const;
    virtual void SetRuntimeAnimatorController(Ptr<engine::AnimatorController> controller);
    virtual engine::AnimatorRig::RecorderMode RecorderMode() const;
    virtual Vector3 TargetPosition() const;
    virtual Quaternion TargetRotation() const;
    virtual Vector3 PivotPosition() const;
    virtual float PivotWeight() const;

    virtual AnimatorTransitionInfo GetAnimatorTransitionInfo(int layerIndex) const;
    virtual std::vector<AnimatorClipInfo> GetCurrentAnimatorClipInfo(int layerIndex) const;
    virtual int GetCurrentAnimatorClipInfoCount(int layerIndex) const;
    virtual std::vector<AnimatorClipInfo> GetNextAnimatorClipInfo(int layerIndex) const;
    virtual int GetNextAnimatorClipInfoCount(int layerIndex) const;
    /// The node of a limb of a human skeleton; our figures have none.
    virtual Ref<engine::Node> GetBoneTransform(int humanBoneId) const;
    virtual void SetBoneLocalRotation(int humanBoneId, Quaternion rotation);

protected:
    /// Logs the refusal of a property; its text begins with a capital letter.
    static void RefuseProperty();
    /// Logs the refusal of a method, in lower case.
    static void RefuseMethod();

    /// The object whose model it drives.
    const Ref<engine::Node> mGameObject;

private:
    friend class AnimatorWrapper;

    /// The wrapper whose frame it steps; empty for one that no wrapper drives.
    Ref<AnimatorWrapper> mOwner;
};

} // namespace Q7::ScriptCore
