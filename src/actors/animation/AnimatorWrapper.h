#pragma once

#include "actors/animation/AnimatorBase.h"
#include "actors/animation/BakedAnimationData.h"
#include "engine/scene/Component.h"

#include <string>

namespace Q7::ScriptCore {

/// The component on an animated model. It makes one implementation of `AnimatorBase` when it wakes and drives it
/// every frame: `EngineAnimator` for the engine's animator on the same node, else a baked player of `mAnimationData`
/// (`CustomAnimator`, `CustomVertexAnimator` with `useVertexAnimator`, `CustomClockAnimator` with
/// `useClockAnimator`). Callers reach the implementation through `Animator()`; the operations below forward the few
/// that actors use. Main thread only.
class AnimatorWrapper : public engine::Component
{
public:
    static void RegisterType();

    /// Play baked data instead of the engine's animator.
    bool useCustomAnimator = false;
    /// With `useCustomAnimator`: play per-vertex data.
    bool useVertexAnimator = false;
    /// With `useCustomAnimator`: the shaders follow a global clock, and the player writes no values per frame.
    bool useClockAnimator = false;
    /// The clock-driven player interpolates CPU-driven bones between baked frames instead of snapping to them.
    bool CPUAnimLerp = false;

    /// One value for every wrapper; each hands it to its implementation at its next frame step.
    static void SetGlobalAnimationBlendingState(GlobalAnimationBlendingState state) { s_GlobalBlendingState = state; }
    static GlobalAnimationBlendingState GlobalBlendingState() { return s_GlobalBlendingState; }

    /// Must be in place before the component wakes: the baked players read it once, when they are enabled.
    void SetAnimationData(Ptr<BakedAnimationData> data, std::string path = {});
    const Ptr<BakedAnimationData>& animationData() const { return mAnimationData; }
    const std::string& animationDataPath() const { return mAnimationDataPath; }

    /// The implementation, or null before the component wakes.
    AnimatorBase* Animator() const { return mAnimator.Get(); }
    /// Throws `NullReference` without one.
    AnimatorBase& Implementation() const { return *mAnimator.operator->(); }

    /// For tools that preview a model: makes the implementation on another node, without enabling it. Nothing
    /// happens unless the custom flag changes.
    void InitInEditor(bool customAnimator, bool vertexAnimator, const Ref<engine::Node>& gameObject);
    /// Switches to the engine's animator on the wrapper's own node, and enables it.
    void InitInGame();

    // Without an implementation these do nothing.

    void RegisterAnimationEventCallback(AnimationStringEventCallback stringEventCallback,
                                        AnimationIntEventCallback intEventCallback,
                                        AnimationFloatEventCallback floatEventCallback);
    void UnregisterAnimationEventCallback();
    void UnregisterAnimationIntEventCallback();
    void UnregisterAnimationFloatEventCallback();
    void UnregisterAnimationStringEventCallback();

    // These need an implementation.

    void CrossFade(NameHash state, float t) { Implementation().CrossFade(state, t); }
    void Play(NameHash state) { Implementation().Play(state); }
    float Speed() const { return Implementation().Speed(); }
    void SetSpeed(float speed) { Implementation().SetSpeed(speed); }
    bool IsPlayingAnimation(const std::string& name) const { return Implementation().IsPlayingAnimation(name); }
    bool HasState(int layerIndex, NameHash state) const { return Implementation().HasState(layerIndex, state); }
    float GetCurrentNormalizedTime() const { return Implementation().GetCurrentNormalizedTime(); }
    std::vector<std::string> GetAnimationNames() const { return Implementation().GetAnimationNames(); }
    float GetFloat(NameHash parameter) const { return Implementation().GetFloat(parameter); }
    void SetFloat(NameHash parameter, float value) { Implementation().SetFloat(parameter, value); }
    void SetInteger(NameHash parameter, int value) { Implementation().SetInteger(parameter, value); }
    void SetBool(NameHash parameter, bool value) { Implementation().SetBool(parameter, value); }
    void SetTrigger(NameHash parameter) { Implementation().SetTrigger(parameter); }

    /// Its implementation switched its blending mode in a frame step.
    void OnBlendingSwitched(const AnimatorBase& animator);

protected:
    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Update() override;
    Ptr<AnimatorBase> Create(const Ref<engine::Node>& gameObject) const;
    /// Makes `animator` the implementation, which the update pass then steps in the wrapper's place.
    void Drive(Ptr<AnimatorBase> animator);
    /// Turns the blending keyword of every tagged renderer's shared materials on or off.
    void ApplyAnimationBlendingStateChange(bool enable);

    static inline GlobalAnimationBlendingState s_GlobalBlendingState = GlobalAnimationBlendingState::Off;

    Ptr<AnimatorBase> mAnimator;
    Ptr<BakedAnimationData> mAnimationData;
    std::string mAnimationDataPath;
};

/// Marks a mesh renderer that a baked player drives.
class RendererTag : public engine::Component
{
public:
    RendererShaderType shaderType = RendererShaderType::SkinShader;
    /// Into the per-mesh lists of a clip.
    int meshIndex = 0;
};

/// Marks a part of a model whose pose a baked player writes on the CPU. Nothing looks it up.
class CPUAnimationTag : public engine::Component
{};

} // namespace Q7::ScriptCore
