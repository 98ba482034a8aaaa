#pragma once

#include "base/bytes/Bytes.h"
#include "map/navigation/Coord.h"
#include "map/navigation/TriangleTypeSetting.h"

#include <vector>

namespace QEL::Map::Nav {

/// A navigation mesh to be written: triangles over fixed-point vertices, with their types and regions.
struct NavMeshSource
{
    struct Region
    {
        /// The region ends with this triangle and begins after the region before it.
        int32_t endTriangleIndex = 0;
        int32_t regionID = 0;
        bool isSpecialRegion = false;
    };

    std::vector<Geo::Coord> vertices;
    /// Three vertex indices per triangle, in any winding.
    std::vector<int32_t> triangles;
    /// One per triangle, or none for type 0 everywhere.
    std::vector<uint16_t> triangleTypes;
    std::vector<TriangleTypeSlot> typeSettings;
    std::vector<Region> regions;
    float mapWidth = 0;
    float mapHeight = 0;
    float minX = 0;
    float minZ = 0;
    float inflectionDistance = 0;
    float outlineEdgeGridSize = 0;
};

/// Writes the newest binary form of the navigation mesh file (version 11): triangles turned clockwise, so that a
/// point on a shared edge lies in both of its triangles, with the shared edges, the edge ids of every triangle, the
/// outline and the type ranges worked out from the triangles. For the map-file generator and for tests.
class NavMeshFileWriter
{
public:
    static constexpr int32_t kVersion = 11;

    static Bytes Write(const NavMeshSource& source);
};

} // namespace QEL::Map::Nav
