/*
 * Describes the bake settings to the reflection layer, first the settings of one model and then
 * the asset that lists such models with the options for the whole bake. Each entry pairs a text
 * name with a member.
 */
#include "actors/animation/BakeSettings.h"

#include "engine/reflect/Reflect.h"

namespace Q7::ScriptCore {

void PrefabBakingList::RegisterType()
{
    using engine::Reflect;
    // The names are separate string literals, so renaming a member leaves its text name as it was.
    // A new member needs its own Field entry to be known to reflection.
    Reflect<PrefabBakeSetting>("PrefabBakeSetting")
        .Field("guid", &PrefabBakeSetting::guid)
        .Field("blendType", &PrefabBakeSetting::blendType)
        .Field("useAnimationBlending", &PrefabBakeSetting::useAnimationBlending)
        .Field("useVertexAnimation", &PrefabBakeSetting::useVertexAnimation)
        .Field("sampleFrameInterval", &PrefabBakeSetting::sampleFrameInterval)
        .Field("materialShaders", &PrefabBakeSetting::materialShaders);
    Reflect<PrefabBakingList, engine::Asset>("PrefabBakingList")
        .Field("prefabs", &PrefabBakingList::prefabs)
        .Field("outputFolder", &PrefabBakingList::outputFolder)
        .Field("sampledFPS", &PrefabBakingList::sampledFPS)
        .Field("useRGBA32Texture", &PrefabBakingList::useRGBA32Texture)
        .Field("useSRPBatcher", &PrefabBakingList::useSRPBatcher)
        .Field("deleteGameObjectsOfNameStartWithBIP", &PrefabBakingList::deleteGameObjectsOfNameStartWithBIP)
        .Field("separateCPUDrivenBoneTransformData", &PrefabBakingList::separateCPUDrivenBoneTransformData)
        .Field("defaultRigidShader", &PrefabBakingList::defaultRigidShader)
        .Field("defaultSkinShader", &PrefabBakingList::defaultSkinShader);
}

} // namespace Q7::ScriptCore
