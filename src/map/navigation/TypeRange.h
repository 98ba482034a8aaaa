#pragma once

#include "map/Fwd.h"

#include <cstdint>

namespace QEL::Map {

/// A run of a navigation mesh's triangles that share one type.
struct TypeRange
{
    TypeRange() = default;
    TypeRange(uint16_t type, int32_t startIndex, int32_t endIndex)
        : type(type), startIndex(startIndex), endIndex(endIndex)
    {}

    uint16_t type = 0;
    int32_t startIndex = 0;
    int32_t endIndex = 0;
};

} // namespace QEL::Map
