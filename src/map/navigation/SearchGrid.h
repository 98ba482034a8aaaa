#pragma once

#include "map/navigation/Triangle.h"

#include <memory>
#include <span>
#include <vector>

namespace QEL::Map::Nav {

/// A uniform grid over the mesh's area that finds the triangle under a point. A triangle is listed in every cell
/// that its bounding box covers. Built once, then read from any thread.
class SearchGrid
{
public:
    /// The default cell: 200 world units.
    static constexpr int32_t kDefaultGridSize = 200000;

    /// In fixed-point units; a cell size of 0 or less takes the default.
    SearchGrid(int32_t minX, int32_t minZ, int32_t width, int32_t height, int32_t gridSize);

    /// How many cells such a grid would have.
    static int64_t CellCount(int32_t width, int32_t height, int32_t gridSize);

    void SetTables(std::span<const Geo::Triangle> triangles, std::span<const Geo::Coord> vertices)
    {
        mAllTriangles = triangles;
        mVertices = vertices;
    }
    void Insert(const Geo::Triangle& triangle);
    void Optimize();
    /// The first triangle listed in the point's cell that contains it; none outside the area.
    const Geo::Triangle* RetrieveByCoord(Geo::Coord c) const;

    int32_t gridSize() const { return mGridSize; }

private:
    int32_t mMinX;
    int32_t mMinZ;
    int32_t mWidth;
    int32_t mHeight;
    int32_t mGridSize;
    int32_t mMaxGridX;
    int32_t mMaxGridZ;
    std::span<const Geo::Triangle> mAllTriangles;
    std::span<const Geo::Coord> mVertices;
    /// A triangle in a cell, with its box: a point outside the box of a triangle that has an area is never inside
    /// it, so that most triangles of a cell are passed over without their vertices. A triangle without an area has
    /// the widest box, since its test may take points in beyond its own.
    struct Entry
    {
        Geo::Triangle::Bounds box;
        int32_t index;
    };
    /// Cell (column gx, row gz) at gx * mMaxGridZ + gz.
    std::vector<std::vector<Entry>> mGrids;
};

} // namespace QEL::Map::Nav
