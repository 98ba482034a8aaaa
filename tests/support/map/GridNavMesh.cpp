/*
 * Turns a drawn grid into the vertices, triangles, types and regions of a navigation mesh, and can
 * draw such a grid at random. Source walks the rows from the bottom up and notes the row of each
 * triangle, which it needs afterwards to find where the regions end.
 */
#include "support/map/GridNavMesh.h"

#include <map>
#include <random>
#include <utility>

namespace test {

using QEL::Map::Geo::Coord;

QEL::Map::Nav::NavMeshSource GridNavMesh::Source() const
{
    QEL::Map::Nav::NavMeshSource source;
    const int height = static_cast<int>(rows.size());
    const int width = height > 0 ? static_cast<int>(rows.front().size()) : 0;
    // Vertices are stored in whole thousandths: with a cellSize of 10, corner 3 becomes 30000.
    const auto fixed = [this](int i) { return static_cast<int32_t>(static_cast<float>(i) * cellSize * 1000); };
    std::map<std::pair<int, int>, int32_t> corners;
    const auto corner = [&](int x, int z) {
        // Cells that touch get the same index for a shared corner, which joins their triangles:
        // two open cells side by side have 6 vertices, not 8.
        const auto [it, added] = corners.try_emplace({x, z}, static_cast<int32_t>(source.vertices.size()));
        if (added) {
            source.vertices.emplace_back(fixed(x), fixed(z));
        }
        return it->second;
    };
    std::vector<int> triangleRows;
    for (int z = 0; z < height; ++z) {
        const std::string& line = rows[static_cast<size_t>(height - 1 - z)];
        for (int x = 0; x < width; ++x) {
            // The width comes from the first row, so at() throws if a later row is shorter.
            const char cell = line.at(static_cast<size_t>(x));
            if (cell == '#') {
                continue;
            }
            const auto type = static_cast<uint16_t>(cell >= '0' && cell <= '9' ? cell - '0' : 0);
            const int32_t a = corner(x, z);
            const int32_t b = corner(x + 1, z);
            const int32_t c = corner(x + 1, z + 1);
            const int32_t d = corner(x, z + 1);
            // Both triangles share the diagonal from a to c and wind the same way.
            source.triangles.insert(source.triangles.end(), {a, b, c, a, c, d});
            source.triangleTypes.insert(source.triangleTypes.end(), {type, type});
            triangleRows.insert(triangleRows.end(), {z, z});
        }
    }
    // A region is stored as the index of its last triangle, which works because triangles were
    // added row by row from the bottom. With two open cells in row 0, lastRow 0 gives triangle 3;
    // with no triangle that low, -1 remains.
    for (const auto& [lastRow, id] : regionRows) {
        int32_t last = -1;
        for (size_t t = 0; t < triangleRows.size(); ++t) {
            if (triangleRows[t] <= lastRow) {
                last = static_cast<int32_t>(t);
            }
        }
        source.regions.push_back({last, id, false});
    }
    source.typeSettings = typeSettings;
    source.mapWidth = static_cast<float>(width) * cellSize;
    source.mapHeight = static_cast<float>(height) * cellSize;
    source.inflectionDistance = inflectionDistance;
    source.outlineEdgeGridSize = outlineEdgeGridSize;
    return source;
}

GridNavMesh IslandSea(int columns, int rows, unsigned seed)
{
    GridNavMesh mesh;
    mesh.cellSize = 20;
    mesh.outlineEdgeGridSize = 100;
    mesh.rows.assign(static_cast<size_t>(rows), std::string(static_cast<size_t>(columns), '.'));
    std::mt19937 random(seed);
    // One island for every 60 cells: a 30 by 20 sea gets 10, and a sea of fewer than 60 cells gets
    // none.
    const int islands = columns * rows / 60;
    for (int i = 0; i < islands; ++i) {
        const int cx = static_cast<int>(random() % static_cast<unsigned>(columns));
        const int cz = static_cast<int>(random() % static_cast<unsigned>(rows));
        const int radius = 1 + static_cast<int>(random() % 3);
        for (int z = cz - radius; z <= cz + radius; ++z) {
            for (int x = cx - radius; x <= cx + radius; ++x) {
                const int dx = x - cx;
                const int dz = z - cz;
                // Keeps the outermost cells as water and cuts off the parts of a disc that fall
                // outside the grid.
                if (x > 0 && z > 0 && x < columns - 1 && z < rows - 1 && dx * dx + dz * dz <= radius * radius) {
                    mesh.rows[static_cast<size_t>(z)][static_cast<size_t>(x)] = '#';
                }
            }
        }
    }
    return mesh;
}

} // namespace test
