#pragma once

#include "map/geometry/RectI.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace QEL::Map::DecorationGrid {

/// The cell of a coordinate counted in cells, rounded down; kept far outside every grid for values that are not
/// finite or lie very far out.
inline int32_t FloorToCell(float cells)
{
    constexpr float kFar = 1 << 30;
    if (!(cells > -kFar)) {
        return -(1 << 30);
    }
    return static_cast<int32_t>(std::floor(std::min(cells, kFar)));
}

/// The part of a block of tiles that lies in a grid of `cols` × `rows`; empty when none does.
inline Rect2D ClampToGrid(const Rect2D& rect, int32_t cols, int32_t rows)
{
    return {std::max(rect.minX, 0), std::max(rect.minY, 0), std::min(rect.maxX, cols - 1),
            std::min(rect.maxY, rows - 1)};
}

} // namespace QEL::Map::DecorationGrid
