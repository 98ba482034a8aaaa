#pragma once

#include <cstdint>
#include <utility>

namespace QEL::Map::Nav {

/// The navigation's fixed ids.
struct Const
{
    /// No triangle, no predecessor.
    static constexpr int32_t StubIndex = -1;
    /// The graph nodes of a request's source and destination.
    static constexpr int32_t StartEdgeID = 0;
    static constexpr int32_t EndEdgeID = 1;
    /// The edge keys kept for them; no pair of vertex indices can be either.
    static constexpr std::pair<int32_t, int32_t> StartEdgeKey{2147483647, 2147483647};
    static constexpr std::pair<int32_t, int32_t> EndEdgeKey{2147483646, 2147483647};
};

} // namespace QEL::Map::Nav
