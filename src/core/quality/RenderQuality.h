/*
 * Numbers the render quality levels upwards from LowQuality at 0 to VeryHighQuality at 3, with
 * Undefined at -1.
 */
#pragma once

#include "base/text/EnumNames.h"

namespace QEL {

enum class RenderQuality
{
    Undefined = -1,
    LowQuality,
    MediumQuality,
    HighQuality,
    VeryHighQuality,
};
ENUM_NAMES(RenderQuality, Undefined, LowQuality, MediumQuality, HighQuality, VeryHighQuality)

} // namespace QEL
