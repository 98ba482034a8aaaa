/*
 * Finds the cells that leave and enter view by cutting one rectangle against the eight regions
 * around the other. Calculate does this twice with the arguments swapped, and both passes
 * overwrite the same `mHalfSpaces`.
 */
#include "map/geometry/RectDifference.h"

#include <algorithm>

namespace QEL::Map {

void RectDifference::Calculate(const RectI& oldRect, const RectI& newRect, std::vector<RectInt>& visibleGrids,
                               std::vector<RectInt>& invisibleGrids)
{
    visibleGrids.clear();
    invisibleGrids.clear();
    CalculateDifference(oldRect, newRect, invisibleGrids);
    CalculateDifference(newRect, oldRect, visibleGrids);
}

void RectDifference::CalculateHalfSpace(const RectI& b)
{
    constexpr int32_t far = kUnbounded;
    mHalfSpaces[0].Set(-far, -far, b.xMin - 1, b.yMin - 1);
    mHalfSpaces[1].Set(-far, b.yMin, b.xMin - 1, b.yMax);
    mHalfSpaces[2].Set(-far, b.yMax + 1, b.xMin - 1, far);
    mHalfSpaces[3].Set(b.xMin, b.yMax + 1, b.xMax, far);
    mHalfSpaces[4].Set(b.xMax + 1, b.yMax + 1, far, far);
    mHalfSpaces[5].Set(b.xMax + 1, b.yMin, far, b.yMax);
    mHalfSpaces[6].Set(b.xMax + 1, -far, far, b.yMin - 1);
    mHalfSpaces[7].Set(b.xMin, -far, b.xMax, b.yMin - 1);
}

void RectDifference::CalculateDifference(const RectI& a, const RectI& b, std::vector<RectInt>& pieces)
{
    // The regions belong to the last b given, so they are rebuilt before the loop reads them.
    CalculateHalfSpace(b);
    for (const RectI& half : mHalfSpaces) {
        const int32_t minX = std::max(a.xMin, half.xMin);
        const int32_t maxX = std::min(a.xMax, half.xMax);
        const int32_t minY = std::max(a.yMin, half.yMin);
        const int32_t maxY = std::min(a.yMax, half.yMax);
        // Equal ends still make a one-cell piece. With a = (0,0)-(4,4) and b = (2,0)-(6,4) only
        // region 1 meets a, at x 0..1 and y 0..4, and the piece is (0, 0, 1, 4).
        if (minX <= maxX && minY <= maxY) {
            pieces.emplace_back(minX, minY, maxX - minX, maxY - minY);
        }
    }
}

} // namespace QEL::Map
