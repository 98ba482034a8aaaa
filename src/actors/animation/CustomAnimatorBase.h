#pragma once

#include "actors/animation/AnimatorBase.h"
#include "actors/animation/CustomAnimationStateMachine.h"
#include "base/containers/SmallList.h"

#include <memory>
#include <new>
#include <optional>
#include <utility>
#include <vector>

namespace engine {
class MeshRenderer;
class PropertyId;
} // namespace engine

namespace Q7::ScriptCore {

class AnimatorWrapper;
class ClockAnimatorSlot;

/// An optional value in place, whose flag comes ahead of the value, so that a test of it reads the line before.
template <class T>
class InPlace
{
public:
    InPlace() = default;
    InPlace(const InPlace&) = delete;
    InPlace& operator=(const InPlace&) = delete;
    ~InPlace() { reset(); }

    template <class... Args>
    T& emplace(Args&&... args)
    {
        reset();
        T* value = ::new (static_cast<void*>(mStorage)) T(std::forward<Args>(args)...);
        mHasValue = true;
        return *value;
    }
    void reset()
    {
        if (std::exchange(mHasValue, false)) {
            std::destroy_at(Get());
        }
    }

    explicit operator bool() const { return mHasValue; }
    T* operator->() { return Get(); }
    const T* operator->() const { return Get(); }
    T& operator*() { return *Get(); }
    const T& operator*() const { return *Get(); }

private:
    T* Get() { return std::launder(reinterpret_cast<T*>(mStorage)); }
    const T* Get() const { return std::launder(reinterpret_cast<const T*>(mStorage)); }

    bool mHasValue = false;
    alignas(T) unsigned char mStorage[sizeof(T)];
};

/// What the baked players share: the animator-shaped operations answered by their state machine, and the parts of
/// the model that they drive. The machine, the renderers and the bones are found once, on the first enable; the
/// operations that need the machine do nothing, or answer zero, before that. Main thread only.
///
/// It starts a cache line: what a frame reads of a player and its machine then takes four lines, not five.
class alignas(64) CustomAnimatorBase : public AnimatorBase
{
public:
    explicit CustomAnimatorBase(Ref<engine::Node> gameObject) : AnimatorBase(std::move(gameObject)) {}

    void RegisterAnimationEventCallback(AnimationStringEventCallback stringEventCallback,
                                        AnimationIntEventCallback intEventCallback,
                                        AnimationFloatEventCallback floatEventCallback) override;
    void UnregisterAnimationEventCallback() override;
    void UnregisterAnimationIntEventCallback() override;
    void UnregisterAnimationFloatEventCallback() override;
    void UnregisterAnimationStringEventCallback() override;

    void Play(NameHash state) override;
    void Play(NameHash state, int layer) override;
    void Play(NameHash state, int layer, float normalizedTime) override;
    void PlayInFixedTime(NameHash state, int layer) override;
    void PlayInFixedTime(NameHash state, int layer, float fixedTime) override;
    void CrossFade(NameHash state, float normalizedTransitionDuration, int layer, float normalizedTimeOffset,
                   float normalizedTransitionTime) override;
    void CrossFadeInFixedTime(NameHash state, float fixedTransitionDuration, int layer, float fixedTimeOffset,
                              float normalizedTransitionTime) override;

    bool EnableAnimationBlending() const override;
    InterruptionType GetInterruptionType() const override;
    void SetInterruptionType(InterruptionType type) override;
    float Speed() const override;
    void SetSpeed(float speed) override;

    bool HasState(int layerIndex, NameHash state) const override;
    bool IsInTransition(int layerIndex) const override;
    bool IsPlayingAnimation(const std::string& animStateName) const override;
    std::vector<std::string> GetAnimationNames() const override;
    float GetCurrentNormalizedTime() const override;
    std::string GetCurrentStateName() const override;
    std::string GetNextStateName() const override;

    const std::vector<AnimationParameterInfo>& Parameters() const override;
    bool GetBool(NameHash parameter) const override;
    float GetFloat(NameHash parameter) const override;
    int GetInteger(NameHash parameter) const override;
    void SetBool(NameHash parameter, bool value) override;
    void SetFloat(NameHash parameter, float value) override;
    void SetInteger(NameHash parameter, int value) override;
    void SetTrigger(NameHash parameter) override;
    void ResetTrigger(NameHash parameter) override;

    bool IsInitialized() const override;

    /// Null before the first enable. Its player then steps whole until the next frame step has seen what the caller
    /// did with it.
    CustomAnimationStateMachine* StateMachine() { return ToChange(); }

protected:
    struct RendererEntry
    {
        Ref<engine::MeshRenderer> renderer;
        RendererShaderType shaderType = RendererShaderType::SkinShader;
        int meshIndex = 0;
        int vertexCount = 0;
    };

    /// The machine, its current state up to date with what a slot stepped without it; null before the first enable.
    const CustomAnimationStateMachine* Synced() const;
    /// The same, for a call that may change the machine: the slot steps the player whole until it has seen that.
    CustomAnimationStateMachine* ToChange();

    /// The values that the frame-index and vertex shaders read.
    static const engine::PropertyId& AnimationParamsId();
    static const engine::PropertyId& BlendParamsId();

    /// Finds the wrapper and its data; false, with an error in the log, when the data is missing.
    bool FindData();
    /// The tagged mesh renderers below the model, inactive ones too, in hierarchy order.
    void FindRenderers();
    /// Turns a keyword on or off in the materials that the renderers draw with.
    void SetKeyword(std::string_view keyword, bool enabled);
    void FindBones();
    bool AnyRendererVisible() const;
    /// Into the renderer's property block, or into its own materials in the per-material mode.
    void Write(const RendererEntry& entry, const engine::PropertyId& name, const Vector4& value) const;
    void Write(const RendererEntry& entry, const engine::PropertyId& name, float value) const;
    /// A bone's local transform; a part is missing when the data holds no sample for it.
    struct BonePose
    {
        std::optional<Vector3> position;
        std::optional<Quaternion> rotation;
        std::optional<Vector3> scale;
    };

    /// Poses bone b from sample i, or blends from sample i to j.
    void PoseBone(std::size_t bone, int i, bool writeScale) const;
    void PoseBone(std::size_t bone, int i, int j, float t, bool slerp, bool writeScale) const;
    /// The pose between samples i and j at t (0 to 1): rotations by spherical or by normalised linear interpolation.
    BonePose SamplePose(int i, int j, float t, bool slerp) const;
    /// The pose between two poses at t (0 to 1); a part missing in either pose stays missing.
    static BonePose BlendPoses(const BonePose& from, const BonePose& to, float t);
    void ApplyPose(std::size_t bone, const BonePose& pose, bool writeScale) const;

    // What a frame reads of the player lies together, at its front; the machine follows, in place, because many
    // figures step their machines every frame.

    /// Models have a renderer or two, and a bone or two posed on the CPU.
    base::SmallList<RendererEntry, 1> mRenderers;
    base::SmallList<Ref<engine::Node>, 1> mCPUDrivenBones;
    /// The state and the frame whose samples the bones were last given whole, not blended: until the state shows
    /// another frame, they hold that pose, and a player that poses no blend leaves them as they are. None after a
    /// blend.
    const CustomAnimationState* mPosedState = nullptr;
    int mPosedFrame = 0;
    Ptr<BakedAnimationData> mData;
    InPlace<CustomAnimationStateMachine> mStateMachine;
    Ref<AnimatorWrapper> mWrapper;
    /// Where the update pass steps a clock-driven player; null for the others.
    ClockAnimatorSlot* mSlot = nullptr;

private:
    static const std::vector<AnimationParameterInfo>& NoParameters();
};

} // namespace Q7::ScriptCore
