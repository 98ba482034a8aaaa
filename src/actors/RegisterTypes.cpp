/*
 * Gathers the type registrations of the actor code into one call. Most types bring their own
 * function for it, while the two tag components are described here.
 */
#include "actors/RegisterTypes.h"

#include "actors/actor/ActorMgr.h"
#include "actors/acts/ActTypes.h"
#include "actors/animation/AnimatorWrapper.h"
#include "actors/animation/BakeSettings.h"
#include "actors/animation/BakedAnimationData.h"
#include "actors/animation/BakedAnimationRecords.h"
#include "actors/motion/MotionCurves.h"
#include "engine/reflect/Reflect.h"

namespace Q7::ScriptCore {

void RegisterActorTypes()
{
    RegisterActTypes();
    RegisterActorComponents();
    AnimationClipCurves::RegisterType();
    RegisterBakedAnimationRecords();
    BakedCPUDrivenBoneTransformData::RegisterType();
    BakedAnimationData::RegisterType();
    // The registered names are plain text, so renaming a C++ member does not change them.
    // `CPUAnimationTag` is registered without fields.
    engine::Reflect<RendererTag, engine::Component>("RendererTag")
        .Field("shaderType", &RendererTag::shaderType)
        .Field("meshIndex", &RendererTag::meshIndex);
    engine::Reflect<CPUAnimationTag, engine::Component>("CPUAnimationTag");
    AnimatorWrapper::RegisterType();
    PrefabBakingList::RegisterType();
}

} // namespace Q7::ScriptCore
