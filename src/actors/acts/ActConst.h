#pragma once

#include "base/text/EnumNames.h"

#include <string>
#include <string_view>

namespace Q7::ScriptCore {

enum class ActTriggerType
{
    StaticTime = 0,
    DynamicTime = 1,
    Event = 2,
};
ENUM_NAMES(ActTriggerType, StaticTime, DynamicTime, Event)

enum class ActEventTriggerType
{
    None = 0,
    SkillHit = 1,
};
ENUM_NAMES(ActEventTriggerType, None, SkillHit)

enum class ActExternalEventTriggerType
{
    None = 0,
    SkillTrigger = 1,
};
ENUM_NAMES(ActExternalEventTriggerType, None, SkillTrigger)

/// Which part of a set's common info an act works on: the source actor, the target actor or the common position.
enum class TargetType
{
    Source = 0,
    Target = 1,
    Position = 2,
};
ENUM_NAMES(TargetType, Source, Target, Position)

enum class ActAnimationState
{
    Attack = 0,
    Attack01 = 1,
    CastSkill = 2,
    Die = 3,
    Victory = 4,
};
ENUM_NAMES(ActAnimationState, Attack, Attack01, CastSkill, Die, Victory)

enum class ActGlitterTrackMode
{
    Period = 0,
    Time = 1,
};
ENUM_NAMES(ActGlitterTrackMode, Period, Time)

enum class TrackDirectionType
{
    Fixed = 0,
    Tangent = 1,
    Target = 2,
};
ENUM_NAMES(TrackDirectionType, Fixed, Tangent, Target)

/// The names that act data and their starters share.
struct ActConst
{
    static constexpr std::string_view CActLogVerboseMacro = "ACT_LOG_VERBOSE";
    static constexpr std::string_view CActEvTargets = "targets";
    /// An int: the index that animation and track acts report with their hits.
    static constexpr std::string_view CActEvTargetIndex = "targetIndex";
    /// A string that replaces an animation act's state.
    static constexpr std::string_view CActEvAnimName = "animName";
    /// A float that replaces an animation act's cross-fade time.
    static constexpr std::string_view CActEvAnimTransitionTime = "AnimTransitionTime";
    /// An `ActPlayables` for the set runner.
    static constexpr std::string_view CActEvPlayables = "playables";
    static constexpr std::string_view ActEventFuncNameSkillHit = "skillhit";
    /// The set that plays the animation named by "animName".
    static constexpr std::string_view ActSetGeneralAnim = "act_general_anim";

    /// The empty text, after a logged error, for a state without a name.
    static std::string GetAnimName(ActAnimationState animationState);
};

} // namespace Q7::ScriptCore
