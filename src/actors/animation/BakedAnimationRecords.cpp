/*
 * Registers the enums and plain records that make up a baked animation with the reflection layer,
 * giving each value and member a text name. Simple records come before those built from them:
 * conditions, then transitions, then states. The records refer to each other in two ways, clips by
 * index and target states by name, and BakedAnimationData resolves both. A member added to a
 * record needs a Field entry here to be known to reflection.
 */
#include "actors/animation/BakedAnimationRecords.h"

#include "engine/reflect/Reflect.h"

namespace Q7::ScriptCore {

void RegisterBakedAnimationRecords()
{
    using engine::Reflect;
    using engine::ReflectEnum;
    // Names are tied to enumerators, not to their numeric values, so reordering an enum leaves its
    // names valid. A new enumerator needs its own pair.
    ReflectEnum<TransitionConditionMode>("TransitionConditionMode", {{"If", TransitionConditionMode::If},
                                                                     {"IfNot", TransitionConditionMode::IfNot},
                                                                     {"Greater", TransitionConditionMode::Greater},
                                                                     {"Less", TransitionConditionMode::Less},
                                                                     {"Equals", TransitionConditionMode::Equals},
                                                                     {"NotEqual", TransitionConditionMode::NotEqual}});
    ReflectEnum<AnimationBlendType>("AnimationBlendType",
                                    {{"Fast", AnimationBlendType::Fast}, {"Slerp", AnimationBlendType::Slerp}});
    // BakedAnimationData::GetAnimationOffset uses this choice to pick between rigidAnimStartOffset
    // and skinAnimStartOffset.
    ReflectEnum<RendererShaderType>("RendererShaderType", {{"SkinShader", RendererShaderType::SkinShader},
                                                           {"RigidShader", RendererShaderType::RigidShader}});

    // States point to a clip by its position in the list, so inserting a clip at the front makes a
    // state with animationIndex 2 play what used to be clip 1. The two per-mesh lists are both
    // indexed by the mesh index, and each lookup tests it against the size of its own list.
    Reflect<AnimationInfo>("AnimationInfo")
        .Field("clipGuid", &AnimationInfo::clipGuid)
        .Field("clipName", &AnimationInfo::clipName)
        .Field("lengthInSeconds", &AnimationInfo::lengthInSeconds)
        .Field("framerate", &AnimationInfo::framerate)
        .Field("frameMultiplier", &AnimationInfo::frameMultiplier)
        .Field("loop", &AnimationInfo::loop)
        .Field("rigidAnimStartOffset", &AnimationInfo::rigidAnimStartOffset)
        .Field("skinAnimStartOffset", &AnimationInfo::skinAnimStartOffset)
        .Field("cpuDrivenAnimStartOffset", &AnimationInfo::cpuDrivenAnimStartOffset)
        .Field("totalFrames", &AnimationInfo::totalFrames)
        .Field("bakedVertexAnimationStartOffsetsForEachMesh",
               &AnimationInfo::bakedVertexAnimationStartOffsetsForEachMesh)
        .Field("bakedVertexAnimationStartOffsetRatioForEachMesh",
               &AnimationInfo::bakedVertexAnimationStartOffsetRatioForEachMesh)
        .Field("bakedVertexAnimationLengthRatio", &AnimationInfo::bakedVertexAnimationLengthRatio);
    Reflect<AnimationTransitionConditionInfo>("AnimationTransitionConditionInfo")
        .Field("mode", &AnimationTransitionConditionInfo::mode)
        .Field("parameter", &AnimationTransitionConditionInfo::parameter)
        .Field("threshold", &AnimationTransitionConditionInfo::threshold);
    // The target is found by name, so moving states around in the list does not break a
    // transition, but renaming a state does unless toStateName changes with it.
    // BakedAnimationData::FindFault reports a target that matches no state.
    Reflect<AnimationTransitionInfo>("AnimationTransitionInfo")
        .Field("fromStateName", &AnimationTransitionInfo::fromStateName)
        .Field("toStateName", &AnimationTransitionInfo::toStateName)
        .Field("conditions", &AnimationTransitionInfo::conditions)
        .Field("hasExitTime", &AnimationTransitionInfo::hasExitTime)
        .Field("fixedDuration", &AnimationTransitionInfo::fixedDuration)
        .Field("exitTime", &AnimationTransitionInfo::exitTime)
        .Field("transitionDuration", &AnimationTransitionInfo::transitionDuration)
        .Field("transitionOffset", &AnimationTransitionInfo::transitionOffset);
    // Holds a plain value, a parameter and a flag for the parameter; the cycle offset record below
    // has the same shape.
    Reflect<AnimationSpeedInfo>("AnimationSpeedInfo")
        .Field("speed", &AnimationSpeedInfo::speed)
        .Field("speedParameter", &AnimationSpeedInfo::speedParameter)
        .Field("speedParameterActive", &AnimationSpeedInfo::speedParameterActive);
    Reflect<AnimationCycleOffsetInfo>("AnimationCycleOffsetInfo")
        .Field("cycleOffset", &AnimationCycleOffsetInfo::cycleOffset)
        .Field("cycleOffsetParameter", &AnimationCycleOffsetInfo::cycleOffsetParameter)
        .Field("cycleOffsetParameterActive", &AnimationCycleOffsetInfo::cycleOffsetParameterActive);
    Reflect<AnimationEventInfo>("AnimationEventInfo")
        .Field("functionName", &AnimationEventInfo::functionName)
        .Field("stringParameter", &AnimationEventInfo::stringParameter)
        .Field("floatParameter", &AnimationEventInfo::floatParameter)
        .Field("intParameter", &AnimationEventInfo::intParameter)
        .Field("time", &AnimationEventInfo::time);
    // Events, transitions, speed and cycle offset belong to the state rather than the clip, so two
    // states with the same animationIndex can differ in all four. The position in the list matters
    // as well, because the first state is the default.
    Reflect<AnimationStateInfo>("AnimationStateInfo")
        .Field("stateName", &AnimationStateInfo::stateName)
        .Field("animationIndex", &AnimationStateInfo::animationIndex)
        .Field("transitions", &AnimationStateInfo::transitions)
        .Field("events", &AnimationStateInfo::events)
        .Field("speedInfo", &AnimationStateInfo::speedInfo)
        .Field("cycleOffsetInfo", &AnimationStateInfo::cycleOffsetInfo);
    // The name and its hash are stored side by side, so a change to one has to be matched in the
    // other. There is a separate default for float, int and bool.
    Reflect<AnimationParameterInfo>("AnimationParameterInfo")
        .Field("name", &AnimationParameterInfo::name)
        .Field("nameHash", &AnimationParameterInfo::nameHash)
        .Field("type", &AnimationParameterInfo::type)
        .Field("defaultFloat", &AnimationParameterInfo::defaultFloat)
        .Field("defaultInt", &AnimationParameterInfo::defaultInt)
        .Field("defaultBool", &AnimationParameterInfo::defaultBool);
    // These entries are for the clock-driven player and carry the name of a mesh renderer, where
    // the per-mesh lists of a clip go by index.
    Reflect<MaterialInfo>("MaterialInfo")
        .Field("meshRendererName", &MaterialInfo::meshRendererName)
        .Field("boundMin", &MaterialInfo::boundMin)
        .Field("boundRange", &MaterialInfo::boundRange)
        .Field("sampleOffset", &MaterialInfo::sampleOffset)
        .Field("endFrameRatio", &MaterialInfo::endFrameRatio);
}

} // namespace Q7::ScriptCore
