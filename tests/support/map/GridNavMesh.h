#pragma once

#include "base/bytes/Bytes.h"
#include "map/navigation/NavMeshFileWriter.h"

#include <string>
#include <vector>

namespace test {

/// A navigation mesh drawn as a picture: one character per square cell, the last line at z = 0.
/// '.' is open water of type 0, '#' is a wall (no triangles), and a digit is open water of that type.
/// Each cell becomes two triangles; `typeSettings` says which types may be walked.
struct GridNavMesh
{
    std::vector<std::string> rows;
    float cellSize = 10;
    float inflectionDistance = 0.5f;
    float outlineEdgeGridSize = 20;
    std::vector<QEL::Map::Nav::TriangleTypeSlot> typeSettings;
    /// Regions as (last row of cells from the bottom, region id): each region covers whole rows of cells.
    std::vector<std::pair<int, int>> regionRows;

    QEL::Map::Nav::NavMeshSource Source() const;
    base::Bytes Bytes() const { return QEL::Map::Nav::NavMeshFileWriter::Write(Source()); }
};

/// A sea of `columns` x `rows` cells with islands scattered by `seed`, as the sample world has them.
GridNavMesh IslandSea(int columns, int rows, unsigned seed);

} // namespace test
