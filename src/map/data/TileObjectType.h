#pragma once

#include <cstdint>

namespace QEL::Map {

/// The kinds of child objects of a grid tile.
enum class TileObjectType : uint8_t
{
    NoneScaleDecorationObject = 0,
    ScaleDecorationObject = 1,
    StaticObject = 2,
    BigObject = 3,
    BigObjectAsync = 4,
    IgnoredObject = 5,
    AlwaysVisible = 6,
    Removable = 7,
    SpecialArea = 8,
};

} // namespace QEL::Map
