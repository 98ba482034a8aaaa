#pragma once

#include "actors/animation/BakedAnimationRecords.h"
#include "engine/assets/Asset.h"

#include <string>
#include <string_view>
#include <vector>

namespace Q7::ScriptCore {

/// The CPU-driven bone samples, kept apart from the animation description when the bake asks for it.
class BakedCPUDrivenBoneTransformData : public engine::Asset
{
public:
    static void RegisterType();

    std::vector<std::string> boneNames;
    std::vector<Vector3> translations;
    std::vector<Quaternion> rotations;
    std::vector<Vector3> scalings;
};

/// A baked model's animations: its clips, states, transitions, parameters and events, and the per-frame poses of
/// the few bones that stay driven on the CPU. The sample of bone b at frame f of clip c lies at
/// `cpuDrivenAnimStartOffset`(c) + f * B + b, B being the number of bone names. The one asset serves every player:
/// the frame-index and vertex players read the offsets per shader type and per mesh, the clock-driven player
/// `materialInfos`. Read-only at run time. Main thread only.
class BakedAnimationData : public engine::Asset
{
public:
    static void RegisterType();

    // Where it came from; not read at run time.
    std::string prefabName;
    std::string animationControllerAssetGuid;
    std::string originalPrefabGuid;

    std::vector<AnimationInfo> animationInfo;
    /// The first state is the default one.
    std::vector<AnimationStateInfo> animationStateInfo;
    std::vector<AnimationParameterInfo> parameterInfo;
    bool useRGBA32Texture = true;
    /// Blend transitions by default.
    bool useAnimationBlending = false;
    /// Write per-material values instead of per-renderer blocks.
    bool useSRPBatcher = false;
    AnimationBlendType blendType = AnimationBlendType::Fast;

    std::vector<Vector3> cpuDrivenCustomBoneTranslations;
    std::vector<Quaternion> cpuDrivenCustomBoneRotations;
    /// May be empty: the frame-index and vertex players then leave the bones' scale alone.
    std::vector<Vector3> cpuDrivenCustomBoneScalings;
    std::vector<std::string> cpuDrivenCustomBoneNames;
    /// When set, its arrays take the place of the four above.
    Ptr<BakedCPUDrivenBoneTransformData> cpuDrivenBoneTransformData;

    /// For the clock-driven player.
    std::vector<MaterialInfo> materialInfos;
    /// For the vertex player: the frame rows of all clips together.
    int totalFrameCount = 0;

    // Lookups by clip index; -1 for an index outside the clips.

    /// The first state of that name, or -1.
    int GetAnimationIndex(std::string_view stateName) const;
    int GetAnimationOffset(int animType, RendererShaderType type) const;
    /// A mesh index outside the clip's list gives -1 too.
    int GetVertexAnimationOffsetForRenderer(int meshIndex, int animType) const;
    float GetVertexAnimationOffsetRatioForRenderer(int meshIndex, int animType) const;
    int GetCPUDrivenAnimationOffset(int animType) const;

    const std::vector<std::string>& GetCPUDrivenCustomBoneNames() const;
    const std::vector<Vector3>& GetCPUDrivenCustomBoneTranslations() const;
    const std::vector<Quaternion>& GetCPUDrivenCustomBoneRotations() const;
    const std::vector<Vector3>& GetCPUDrivenCustomBoneScalings() const;

    /// What is wrong with it, or an empty text: states naming missing clips or states, clips of no frames.
    std::string FindFault() const;

private:
    const AnimationInfo* Clip(int animType) const;
};

} // namespace Q7::ScriptCore
