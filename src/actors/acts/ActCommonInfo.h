#pragma once

#include "base/math/Vector3.h"
#include "base/text/EnumNames.h"

#include <cstdint>

namespace Q7::ScriptCore {

using base::Vector3;

/// What one playing set is about. The starter writes it right after starting the set.
struct ActCommonInfo
{
    ActCommonInfo() = default;
    ActCommonInfo(std::int64_t id, std::int64_t source, std::int64_t target, Vector3 position, float scaleFactor)
        : id(id), source(source), target(target), position(position), scaleFactor(scaleFactor)
    {}

    /// The caller's id of the action, passed back in every result.
    std::int64_t id = 0;
    /// Actor ids of the acting unit and of the unit acted upon.
    std::int64_t source = 0;
    std::int64_t target = 0;
    Vector3 position;
    /// The set's effect and track-effect acts count as disabled.
    bool forceCloseEffect = false;
    /// Applied to effects, their offsets and trail widths.
    float scaleFactor = 0;
};

/// The time by which acts advance, and where it came from. The manager builds it as (frame delta, 1, frame delta).
struct TimeDeltaInfo
{
    TimeDeltaInfo(float sourceTime, float factor, float time)
        : SourceDeltaTime(sourceTime), scaleFactor(factor), DeltaTime(time)
    {}

    float SourceDeltaTime;
    float scaleFactor;
    float DeltaTime;
};

enum class ActInnerTargetType
{
    None = 0,
    Actor = 1,
    Pos = 2,
};
ENUM_NAMES(ActInnerTargetType, None, Actor, Pos)

/// A target that one act hands another at run time, such as the impact point of a projectile.
struct ActInnerTarget
{
    ActInnerTargetType targetType = ActInnerTargetType::None;
    std::int64_t actorId = 0;
    Vector3 worldPos;
};

} // namespace Q7::ScriptCore
