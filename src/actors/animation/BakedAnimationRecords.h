#pragma once

#include "base/math/Quaternion.h"
#include "base/math/Vector3.h"
#include "engine/animation/AnimatorController.h"

#include <string>
#include <vector>

namespace Q7::ScriptCore {

using namespace base;

// The description of a model's former animator controller, as the baker writes it. Plain records, owned by the data
// asset that holds them; the run time reads them and copies the parameters it changes.

/// Values as stored; there is no 5.
enum class TransitionConditionMode
{
    If = 1,
    IfNot = 2,
    Greater = 3,
    Less = 4,
    Equals = 6,
    NotEqual = 7,
};

/// How the frame-index shader blends two states: by position alone, or also turning the normals.
enum class AnimationBlendType
{
    Fast = 0,
    Slerp = 1,
};

/// Which start offset of a clip a renderer's frame data uses.
enum class RendererShaderType
{
    SkinShader = 0,
    RigidShader = 1,
};

/// The type codes of the engine's controller parameters: Float 1, Int 3, Bool 4, Trigger 9.
using AnimationParameterType = engine::AnimatorParameterType;

/// One baked clip. Frame i lies at i * lengthInSeconds / (totalFrames - 1).
struct AnimationInfo
{
    std::string clipGuid;
    std::string clipName;
    float lengthInSeconds = 0;
    float framerate = 0;
    float frameMultiplier = 0;
    bool loop = false;
    /// First frame of this clip in the frame data of renderers tagged `RigidShader`.
    int rigidAnimStartOffset = 0;
    /// The same for renderers tagged `SkinShader`.
    int skinAnimStartOffset = 0;
    /// Index of this clip's first sample in the CPU-driven bone arrays.
    int cpuDrivenAnimStartOffset = 0;
    int totalFrames = 0;
    /// Per mesh index, the first frame row of this clip in the vertex-animation data.
    std::vector<int> bakedVertexAnimationStartOffsetsForEachMesh;
    /// The same as a share of all rows.
    std::vector<float> bakedVertexAnimationStartOffsetRatioForEachMesh;
    float bakedVertexAnimationLengthRatio = 0;
};

struct AnimationTransitionConditionInfo
{
    /// A `TransitionConditionMode` value.
    int mode = 0;
    std::string parameter;
    float threshold = 0;
};

struct AnimationTransitionInfo
{
    std::string fromStateName;
    std::string toStateName;
    std::vector<AnimationTransitionConditionInfo> conditions;
    bool hasExitTime = false;
    bool fixedDuration = false;
    /// In laps of the source state.
    float exitTime = 0;
    /// Seconds with `fixedDuration`, else a share of the source clip's length.
    float transitionDuration = 0;
    /// A share of the source clip's length.
    float transitionOffset = 0;
};

struct AnimationSpeedInfo
{
    float speed = 1;
    std::string speedParameter;
    bool speedParameterActive = false;
};

struct AnimationCycleOffsetInfo
{
    /// A share of the clip's length.
    float cycleOffset = 0;
    std::string cycleOffsetParameter;
    bool cycleOffsetParameterActive = false;
};

struct AnimationEventInfo
{
    std::string functionName;
    std::string stringParameter;
    float floatParameter = 0;
    int intParameter = 0;
    /// Seconds from the clip's start.
    float time = 0;
};

struct AnimationStateInfo
{
    /// Found by this name or by its name hash.
    std::string stateName;
    int animationIndex = 0;
    /// In priority order.
    std::vector<AnimationTransitionInfo> transitions;
    std::vector<AnimationEventInfo> events;
    AnimationSpeedInfo speedInfo;
    AnimationCycleOffsetInfo cycleOffsetInfo;
};

/// In a state machine's own copy, the three defaults hold the parameter's current value.
struct AnimationParameterInfo
{
    std::string name;
    /// `engine::NameHash` of the name.
    int nameHash = 0;
    /// None of the four codes until the bake gives one, like every other field of a new record.
    AnimationParameterType type{};
    float defaultFloat = 0;
    int defaultInt = 0;
    bool defaultBool = false;
};

/// What the clock-driven shader needs of one renderer in one clip. The flat list holds, for every renderer name, one
/// entry per clip in clip order: the k-th entry of a name belongs to clip k.
struct MaterialInfo
{
    std::string meshRendererName;
    /// The box that the frame data's positions are packed into.
    Vector3 boundMin;
    Vector3 boundRange;
    /// Where the clip's rows begin in the frame data, as a share of all rows.
    float sampleOffset = 0;
    /// How much of all rows the clip spans.
    float endFrameRatio = 0;
};

void RegisterBakedAnimationRecords();

} // namespace Q7::ScriptCore
