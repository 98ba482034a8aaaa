/*
 * Answers the players' questions about a baked model: where a clip's samples start, which state
 * has a given name and where the CPU-driven bone samples are kept. Lookups by clip go through
 * Clip, which does the range test, and turn its null into -1. The bone getters choose between the
 * asset's own arrays and a separate asset. FindFault uses the same lookups to test that states and
 * transitions point at something that exists, and registration passes it to the reflection layer
 * as the check.
 */
#include "actors/animation/BakedAnimationData.h"

#include "base/text/Format.h"
#include "engine/reflect/Reflect.h"

namespace Q7::ScriptCore {

void BakedCPUDrivenBoneTransformData::RegisterType()
{
    using Self = BakedCPUDrivenBoneTransformData;
    engine::Reflect<Self, engine::Asset>("BakedCPUDrivenBoneTransformData")
        .Field("boneNames", &Self::boneNames)
        .Field("translations", &Self::translations)
        .Field("rotations", &Self::rotations)
        .Field("scalings", &Self::scalings);
}

void BakedAnimationData::RegisterType()
{
    using Self = BakedAnimationData;
    engine::Reflect<Self, engine::Asset>("BakedAnimationData")
        .Field("prefabName", &Self::prefabName)
        .Field("animationControllerAssetGuid", &Self::animationControllerAssetGuid)
        .Field("originalPrefabGuid", &Self::originalPrefabGuid)
        .Field("animationInfo", &Self::animationInfo)
        .Field("animationStateInfo", &Self::animationStateInfo)
        .Field("parameterInfo", &Self::parameterInfo)
        .Field("useRGBA32Texture", &Self::useRGBA32Texture)
        .Field("useAnimationBlending", &Self::useAnimationBlending)
        .Field("useSRPBatcher", &Self::useSRPBatcher)
        .Field("blendType", &Self::blendType)
        .Field("cpuDrivenCustomBoneTranslations", &Self::cpuDrivenCustomBoneTranslations)
        .Field("cpuDrivenCustomBoneRotations", &Self::cpuDrivenCustomBoneRotations)
        .Field("cpuDrivenCustomBoneScalings", &Self::cpuDrivenCustomBoneScalings)
        .Field("cpuDrivenCustomBoneNames", &Self::cpuDrivenCustomBoneNames)
        .Field("cpuDrivenBoneTransformData", &Self::cpuDrivenBoneTransformData)
        .Field("materialInfos", &Self::materialInfos)
        .Field("totalFrameCount", &Self::totalFrameCount)
        .Check(&Self::FindFault);
}

// The pointer leads into animationInfo, so it holds only until that vector is changed. Negative
// indexes are refused before the vector is touched.
const AnimationInfo* BakedAnimationData::Clip(int animType) const
{
    return animType >= 0 && animType < static_cast<int>(animationInfo.size()) ? &animationInfo[animType] : nullptr;
}

// The result is a position in animationStateInfo, not a clip index. To reach the clip, read that
// state's animationIndex: the state at position 3 may well play clip 0. The match is exact, and
// among duplicate names the first wins.
int BakedAnimationData::GetAnimationIndex(std::string_view stateName) const
{
    for (std::size_t i = 0; i < animationStateInfo.size(); ++i) {
        if (animationStateInfo[i].stateName == stateName) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int BakedAnimationData::GetAnimationOffset(int animType, RendererShaderType type) const
{
    const AnimationInfo* clip = Clip(animType);
    if (clip == nullptr) {
        return -1;
    }
    // Everything but RigidShader gets the skin offset.
    return type == RendererShaderType::RigidShader ? clip->rigidAnimStartOffset : clip->skinAnimStartOffset;
}

int BakedAnimationData::GetVertexAnimationOffsetForRenderer(int meshIndex, int animType) const
{
    const AnimationInfo* clip = Clip(animType);
    // The conditional yields a temporary vector, and the reference keeps it alive until the method
    // returns. A missing clip gives an empty one, so the size test below covers that case too.
    // With offsets {0, 120}, mesh 1 gives 120 and mesh 2 gives -1.
    const auto& offsets = clip != nullptr ? clip->bakedVertexAnimationStartOffsetsForEachMesh : std::vector<int>();
    return meshIndex >= 0 && meshIndex < static_cast<int>(offsets.size()) ? offsets[meshIndex] : -1;
}

float BakedAnimationData::GetVertexAnimationOffsetRatioForRenderer(int meshIndex, int animType) const
{
    const AnimationInfo* clip = Clip(animType);
    const auto& ratios = clip != nullptr ? clip->bakedVertexAnimationStartOffsetRatioForEachMesh : std::vector<float>();
    return meshIndex >= 0 && meshIndex < static_cast<int>(ratios.size()) ? ratios[meshIndex] : -1;
}

int BakedAnimationData::GetCPUDrivenAnimationOffset(int animType) const
{
    const AnimationInfo* clip = Clip(animType);
    // This is the base of the clip's bone samples. With offset 200 and 5 bone names, bone 2 at
    // frame 3 lies at 200 + 3 * 5 + 2 = 217.
    return clip != nullptr ? clip->cpuDrivenAnimStartOffset : -1;
}

const std::vector<std::string>& BakedAnimationData::GetCPUDrivenCustomBoneNames() const
{
    // This getter and the three after it test the same pointer, so names and samples come from one
    // source. There is no fallback for a single array: if the separate asset has no scalings, the
    // result is empty even when this asset has some.
    return cpuDrivenBoneTransformData ? cpuDrivenBoneTransformData->boneNames : cpuDrivenCustomBoneNames;
}

const std::vector<Vector3>& BakedAnimationData::GetCPUDrivenCustomBoneTranslations() const
{
    return cpuDrivenBoneTransformData ? cpuDrivenBoneTransformData->translations : cpuDrivenCustomBoneTranslations;
}

const std::vector<Quaternion>& BakedAnimationData::GetCPUDrivenCustomBoneRotations() const
{
    return cpuDrivenBoneTransformData ? cpuDrivenBoneTransformData->rotations : cpuDrivenCustomBoneRotations;
}

const std::vector<Vector3>& BakedAnimationData::GetCPUDrivenCustomBoneScalings() const
{
    return cpuDrivenBoneTransformData ? cpuDrivenBoneTransformData->scalings : cpuDrivenCustomBoneScalings;
}

std::string BakedAnimationData::FindFault() const
{
    // The first state is the default one, so an empty list leaves nothing to start with.
    if (animationStateInfo.empty()) {
        return "it has no state";
    }
    for (const AnimationStateInfo& state : animationStateInfo) {
        // Stops at the first fault found. With 3 clips the valid indexes are 0 to 2, so a state
        // naming clip 3 is reported here.
        if (Clip(state.animationIndex) == nullptr) {
            return Format("the state {0} names clip {1}, which does not exist", state.stateName, state.animationIndex);
        }
        for (const AnimationTransitionInfo& transition : state.transitions) {
            if (GetAnimationIndex(transition.toStateName) < 0) {
                return Format("the state {0} goes to {1}, which does not exist", state.stateName,
                              transition.toStateName);
            }
        }
    }
    return {};
}

} // namespace Q7::ScriptCore
