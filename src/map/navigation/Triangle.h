#pragma once

#include "map/navigation/Coord.h"

#include <cstdint>
#include <span>

namespace QEL::Map::Geo {

/// A triangle of the navigation mesh: indices into its mesh's vertex table, the ids of its edges (first to second
/// vertex, second to third, third to first; -1 until set) and its type, which says whether it is walkable.
struct Triangle
{
    int32_t mIndex = 0;
    int32_t mV0 = 0;
    int32_t mV1 = 0;
    int32_t mV2 = 0;
    int32_t mEdgeID0 = -1;
    int32_t mEdgeID1 = -1;
    int32_t mEdgeID2 = -1;
    uint16_t mCustomType = 0;

    Triangle() = default;
    Triangle(int32_t idx, int32_t v0, int32_t v1, int32_t v2, uint16_t customType, int32_t edgeID0 = -1,
             int32_t edgeID1 = -1, int32_t edgeID2 = -1)
        : mIndex(idx),
          mV0(v0),
          mV1(v1),
          mV2(v2),
          mEdgeID0(edgeID0),
          mEdgeID1(edgeID1),
          mEdgeID2(edgeID2),
          mCustomType(customType)
    {}

    int32_t GetIndex() const { return mIndex; }
    uint16_t GetCustomType() const { return mCustomType; }
    /// -1 for a position other than 0, 1 or 2.
    int32_t GetVertexIndex(int i) const;
    int32_t GetEdgeID(int i) const;
    void SetEdgeIDs(int32_t e0, int32_t e1, int32_t e2)
    {
        mEdgeID0 = e0;
        mEdgeID1 = e1;
        mEdgeID2 = e2;
    }

    struct Bounds
    {
        int32_t minX;
        int32_t minZ;
        int32_t maxX;
        int32_t maxZ;
    };
    /// The box around its vertices in `vertices`, its mesh's table.
    Bounds ToRect(std::span<const Coord> vertices) const;

    /// Whether the point lies inside. When the vertices run clockwise its edges are inside too; when they run
    /// counter-clockwise they are outside.
    bool IsCoordInside(Coord p, std::span<const Coord> vertices) const;
};

} // namespace QEL::Map::Geo
