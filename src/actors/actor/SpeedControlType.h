#pragma once

#include "base/text/EnumNames.h"

namespace Q7::ScriptCore {

/// Which of an actor's speed factors an animation plays with, beside the show-time factor.
enum class SpeedControlType
{
    Constant = 0,
    ShowTime = 1,
    Rush = 2,
    Herd = 3,
};
ENUM_NAMES(SpeedControlType, Constant, ShowTime, Rush, Herd)

} // namespace Q7::ScriptCore
