#pragma once

#include "actors/acts/ActCommonInfo.h"
#include "actors/acts/ActConst.h"

#include <cstdint>
#include <string>

namespace Q7::ScriptCore {

/// How an act finds what its target type names in its set's common info.
struct Extensions
{
    /// The source id for `Source`, the target id for `Target`, else 0.
    static std::int64_t ActorId(TargetType targetType, const ActCommonInfo& commonInfo)
    {
        switch (targetType) {
        case TargetType::Source:
            return commonInfo.source;
        case TargetType::Target:
            return commonInfo.target;
        case TargetType::Position:
            break;
        }
        return 0;
    }
    /// The common position for `Position`, else zero.
    static Vector3 Position(TargetType targetType, const ActCommonInfo& commonInfo)
    {
        return targetType == TargetType::Position ? commonInfo.position : Vector3::Zero;
    }
    static std::string Name(ActAnimationState animationState) { return ActConst::GetAnimName(animationState); }
};

} // namespace Q7::ScriptCore
