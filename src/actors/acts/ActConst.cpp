/*
 * Turns an animation state into its text name through a fixed table that is built on the first
 * call.
 */
#include "actors/acts/ActConst.h"

#include "core/log/D.h"

#include <map>

namespace Q7::ScriptCore {

std::string ActConst::GetAnimName(ActAnimationState animationState)
{
    static const std::map<ActAnimationState, std::string> s_AnimNameMap = {
        {ActAnimationState::Attack, "attack"},       {ActAnimationState::Attack01, "attack01"},
        {ActAnimationState::CastSkill, "castskill"}, {ActAnimationState::Die, "die"},
        {ActAnimationState::Victory, "victory"},
    };
    const auto found = s_AnimNameMap.find(animationState);
    if (found == s_AnimNameMap.end()) {
        // CastSkill gives "castskill"; a value outside the table, such as 7, is logged as a
        // number.
        QEL::D::Error("ActConst Can not find AnimName:{0}.", static_cast<int>(animationState));
        return {};
    }
    return found->second;
}

} // namespace Q7::ScriptCore
