#pragma once

#include "base/math/RectInt.h"
#include "map/Fwd.h"
#include "map/geometry/RectI.h"

#include <array>
#include <vector>

namespace QEL::Map {

/// Which grid cells leave and enter view when a block of cells moves. Allocates nothing but the growth of the
/// caller's lists. One thread at a time.
class RectDifference
{
public:
    /// Coordinates are supported within this far of 0.
    static constexpr int32_t kUnbounded = 1000000;

    /// Old minus new into `invisibleGrids`, then new minus old into `visibleGrids`, as pieces that do not overlap.
    /// A piece is (min x, min y, max x - min x, max y - min y) of an inclusive range: one cell has size 0.
    void Calculate(const RectI& oldRect, const RectI& newRect, std::vector<RectInt>& visibleGrids,
                   std::vector<RectInt>& invisibleGrids);

private:
    void CalculateHalfSpace(const RectI& b);
    void CalculateDifference(const RectI& a, const RectI& b, std::vector<RectInt>& pieces);

    /// B's complement, split in eight around it.
    std::array<RectI, 8> mHalfSpaces;
};

} // namespace QEL::Map
