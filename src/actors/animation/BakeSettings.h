#pragma once

#include "actors/animation/BakedAnimationRecords.h"
#include "actors/animation/SerializableDictionary.h"
#include "engine/assets/Asset.h"

#include <string>
#include <vector>

namespace Q7::ScriptCore {

/// Shader names by material name, for the models of one bake. Content stores it as a map, like any dictionary.
class MaterialSetting : public SerializableDictionary<std::string, std::string>
{};

/// How one model is baked.
struct PrefabBakeSetting
{
    /// The model's asset id.
    std::string guid;
    AnimationBlendType blendType = AnimationBlendType::Fast;
    bool useAnimationBlending = false;
    /// For the vertex player.
    bool useVertexAnimation = false;
    int sampleFrameInterval = 4;
    MaterialSetting materialShaders;
};

/// The models to bake and how. Read by the bake, never at run time.
class PrefabBakingList : public engine::Asset
{
public:
    static void RegisterType();

    std::vector<PrefabBakeSetting> prefabs;
    std::string outputFolder;
    float sampledFPS = 30;
    bool useRGBA32Texture = true;
    bool useSRPBatcher = false;
    bool deleteGameObjectsOfNameStartWithBIP = false;
    /// Write the bone samples into an asset of their own.
    bool separateCPUDrivenBoneTransformData = false;
    std::string defaultRigidShader;
    std::string defaultSkinShader;
};

/// Told what a bake has written: the paths and the names of the baked models.
class SkeletonAnimationExportHook : public engine::Asset
{
public:
    virtual void Export(const std::vector<std::string>& paths, const std::vector<std::string>& bakedPrefabNames) = 0;
};

/// Hears of an export and does nothing.
class SkeletonAnimationExportHookTest final : public SkeletonAnimationExportHook
{
public:
    void Export(const std::vector<std::string>& /*paths*/,
                const std::vector<std::string>& /*bakedPrefabNames*/) override
    {}
};

} // namespace Q7::ScriptCore
