/*
 * Turns a point into a cell by dividing its offset from the area's minimum corner by the cell
 * size, then tests the triangles listed there. The tables are kept as views, so they must be set
 * before the first insertion and outlive the grid. Each triangle's own index must be its position
 * in the table, since lookups go back through it.
 */
#include "map/navigation/SearchGrid.h"

#include "map/navigation/GeoUtils.h"

#include <algorithm>
#include <limits>

namespace QEL::Map::Nav {
namespace {

/// Vertices lie within 2^30 of the origin, so a point within it too is less than 2^31 from each.
constexpr int32_t kNear = 1 << 30;
constexpr Geo::Triangle::Bounds kEverywhere{std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::min(),
                                            std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::max()};

// The extra cell takes points on the far border: an extent of 400000 with cells of 200000 gives 3,
// and offset 400000 falls in cell 2. A negative extent counts as 0.
int32_t Cells(int32_t extent, int32_t gridSize)
{
    return std::max(extent, 0) / gridSize + 1;
}

} // namespace

SearchGrid::SearchGrid(int32_t minX, int32_t minZ, int32_t width, int32_t height, int32_t gridSize)
    : mMinX(minX),
      mMinZ(minZ),
      mWidth(width),
      mHeight(height),
      mGridSize(gridSize > 0 ? gridSize : kDefaultGridSize),
      mMaxGridX(Cells(width, mGridSize)),
      mMaxGridZ(Cells(height, mGridSize)),
      mGrids(static_cast<size_t>(mMaxGridX) * static_cast<size_t>(mMaxGridZ))
{}

// Multiplies in 64 bits, so a caller can learn the size of a huge grid without allocating it.
int64_t SearchGrid::CellCount(int32_t width, int32_t height, int32_t gridSize)
{
    const int32_t size = gridSize > 0 ? gridSize : kDefaultGridSize;
    return static_cast<int64_t>(Cells(width, size)) * Cells(height, size);
}

void SearchGrid::Insert(const Geo::Triangle& triangle)
{
    const Geo::Triangle::Bounds box = triangle.ToRect(mVertices);
    const auto vertex = [this](int32_t i) { return mVertices[static_cast<size_t>(i)]; };
    const bool flat = Geo::GeoUtils::Cross(vertex(triangle.mV0), vertex(triangle.mV1), vertex(triangle.mV2)) == 0;
    // Only the stored box is widened for a flat triangle; the cells below still come from its real
    // one.
    const Entry entry{flat ? kEverywhere : box, triangle.mIndex};
    const auto cell = [this](int32_t v, int32_t min) {
        return static_cast<int64_t>((static_cast<int64_t>(v) - min) / mGridSize);
    };
    // Clamped to the grid: with a minimum of 0 and cells of 200000, a box from 150000 to 450000
    // covers columns 0 to 2. A box wholly past the far side leaves x0 above x1 and is listed
    // nowhere.
    const int64_t x0 = std::max<int64_t>(cell(box.minX, mMinX), 0);
    const int64_t x1 = std::min<int64_t>(cell(box.maxX, mMinX), mMaxGridX - 1);
    const int64_t z0 = std::max<int64_t>(cell(box.minZ, mMinZ), 0);
    const int64_t z1 = std::min<int64_t>(cell(box.maxZ, mMinZ), mMaxGridZ - 1);
    for (int64_t gx = x0; gx <= x1; ++gx) {
        for (int64_t gz = z0; gz <= z1; ++gz) {
            mGrids[static_cast<size_t>(gx * mMaxGridZ + gz)].push_back(entry);
        }
    }
}

void SearchGrid::Optimize()
{
    for (auto& cell : mGrids) {
        cell.shrink_to_fit();
    }
}

const Geo::Triangle* SearchGrid::RetrieveByCoord(Geo::Coord c) const
{
    // The far border belongs to the area; the sums are 64-bit because minimum plus extent may
    // exceed 32 bits.
    if (c.X < mMinX || c.Z < mMinZ || static_cast<int64_t>(c.X) > static_cast<int64_t>(mMinX) + mWidth ||
        static_cast<int64_t>(c.Z) > static_cast<int64_t>(mMinZ) + mHeight) {
        return nullptr;
    }
    const int64_t gx = (static_cast<int64_t>(c.X) - mMinX) / mGridSize;
    const int64_t gz = (static_cast<int64_t>(c.Z) - mMinZ) / mGridSize;
    if (gx >= mMaxGridX || gz >= mMaxGridZ) {
        return nullptr;
    }
    // The box only answers for a point near enough to the vertices that the inside test's differences do not wrap.
    const bool near = c.X >= -kNear && c.X <= kNear && c.Z >= -kNear && c.Z <= kNear;
    // Where triangles share a point, the one inserted first wins.
    for (const Entry& entry : mGrids[static_cast<size_t>(gx * mMaxGridZ + gz)]) {
        if (near && (c.X < entry.box.minX || c.X > entry.box.maxX || c.Z < entry.box.minZ || c.Z > entry.box.maxZ)) {
            continue;
        }
        const Geo::Triangle& triangle = mAllTriangles[static_cast<size_t>(entry.index)];
        if (triangle.IsCoordInside(c, mVertices)) {
            return &triangle;
        }
    }
    return nullptr;
}

} // namespace QEL::Map::Nav
