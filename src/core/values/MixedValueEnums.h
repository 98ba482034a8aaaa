/*
 * Defines the enumerations that NameOrNumber parses from text. Since it casts a number straight to
 * the enumeration, the order of the members is part of the data: "1" as a coord_type means Global,
 * and a member inserted before it would change that.
 */
#pragma once

#include "base/text/EnumNames.h"

// The enumerations that a mixed value can be parsed as.
namespace QEL {

enum class TrackDirectionType
{
    Fixed,
    Tangent,
    Target,
};
ENUM_NAMES(TrackDirectionType, Fixed, Tangent, Target)

enum class ScaleEndType
{
    ToBegin,
    ToOne,
    ToZero,
};
ENUM_NAMES(ScaleEndType, ToBegin, ToOne, ToZero)

enum class CoordType
{
    Local,
    Global,
};
ENUM_NAMES(CoordType, Local, Global)

enum class GuiEventType
{
    MouseDown,
    MouseUp,
    MouseMove,
    MouseDrag,
    KeyDown,
    KeyUp,
    ScrollWheel,
};
ENUM_NAMES(GuiEventType, MouseDown, MouseUp, MouseMove, MouseDrag, KeyDown, KeyUp, ScrollWheel)

} // namespace QEL
