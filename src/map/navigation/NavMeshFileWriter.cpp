/*
 * Derives the lookup tables of a navigation mesh from its bare triangles and writes them all out
 * as bytes. The winding is settled first, because the edge directions recorded later follow from
 * it. One walk over the triangle edges then separates those that two triangles share from those
 * that only one uses, and the latter become the outline. Writing starts once these tables are
 * complete, in a fixed field order with a count ahead of each list. No state outlives a call.
 */
#include "map/navigation/NavMeshFileWriter.h"

#include "base/bytes/ByteWriter.h"
#include "base/math/Vector2.h"
#include "base/math/Vector2Int.h"
#include "map/navigation/GeoUtils.h"

#include <array>
#include <map>
#include <stdexcept>
#include <utility>

namespace QEL::Map::Nav {
namespace {

using EdgeKey = std::pair<int32_t, int32_t>;

// What is known of one undirected edge during the walk. The first triangle to meet it is
// remembered, so that its id can be filled in once a second one turns up.
struct EdgeUse
{
    int32_t firstTriangle = -1;
    /// Which edge of its first triangle it is.
    int firstPosition = 0;
    // The direction in which the first triangle runs along the edge; the sorted map key has lost
    // it.
    int32_t from = 0;
    int32_t to = 0;
    int32_t sharedId = -1;
    bool overused = false;
};

// Swaps the last two corners of each triangle whose cross product is positive: (4, 7, 9) becomes
// (4, 9, 7). Triangles without area stay as they are. Because of `at`, a vertex index outside the
// table throws here, before any table is built.
std::vector<int32_t> Clockwise(const NavMeshSource& source)
{
    std::vector<int32_t> triangles = source.triangles;
    const auto& v = source.vertices;
    for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
        const auto at = [&](size_t i) { return v.at(static_cast<size_t>(triangles[i])); };
        if (Geo::GeoUtils::Cross(at(t), at(t + 1), at(t + 2)) > 0) {
            std::swap(triangles[t + 1], triangles[t + 2]);
        }
    }
    return triangles;
}

void WritePairs(ByteWriter& writer, const std::vector<Vector2Int>& pairs)
{
    writer.WriteInt32(static_cast<int32_t>(pairs.size()));
    for (const Vector2Int p : pairs) {
        writer.WriteInt32(p.x);
        writer.WriteInt32(p.y);
    }
}

} // namespace

Bytes NavMeshFileWriter::Write(const NavMeshSource& source)
{
    if (source.triangles.size() % 3 != 0) {
        throw std::invalid_argument("a navigation mesh needs three indices per triangle");
    }
    const std::vector<int32_t> triangles = Clockwise(source);
    const size_t triangleCount = triangles.size() / 3;

    // Shared edges: an edge met by a second triangle; edge ids start after the two virtual ones.
    std::map<EdgeKey, EdgeUse> uses;
    // Keys in the order first met, so that the outline follows the triangles and not the sorting
    // of the map.
    std::vector<EdgeKey> order;
    std::vector<Vector2Int> sharedVertices;
    std::vector<Vector2Int> sharedTriangles;
    std::vector<std::array<int32_t, 3>> edgeIds(triangleCount, {-1, -1, -1});
    for (size_t t = 0; t < triangleCount; ++t) {
        for (int j = 0; j < 3; ++j) {
            const int32_t from = triangles[3 * t + static_cast<size_t>(j)];
            const int32_t to = triangles[3 * t + static_cast<size_t>((j + 1) % 3)];
            // The smaller index goes first, so 5 to 3 and 3 to 5 meet under the one key (3, 5).
            const EdgeKey key = std::minmax(from, to);
            auto [it, added] = uses.try_emplace(key);
            EdgeUse& use = it->second;
            if (added) {
                use.firstTriangle = static_cast<int32_t>(t);
                use.firstPosition = j;
                use.from = from;
                use.to = to;
                order.push_back(key);
            } else if (use.sharedId < 0 && !use.overused) {
                // The id is the position in the shared lists plus 2: the first shared edge gets 2,
                // the fourth gets 5. Both triangles receive the same id.
                use.sharedId = static_cast<int32_t>(sharedVertices.size()) + 2;
                sharedVertices.push_back({use.from, use.to});
                sharedTriangles.push_back({use.firstTriangle, static_cast<int32_t>(t)});
                edgeIds[static_cast<size_t>(use.firstTriangle)][static_cast<size_t>(use.firstPosition)] = use.sharedId;
                edgeIds[t][static_cast<size_t>(j)] = use.sharedId;
            } else {
                // A third triangle on the edge: its own entry stays -1, while the first two keep
                // their id.
                use.overused = true;
            }
        }
    }

    // The outline: edges of one triangle, in world units, in the direction their triangle gives them.
    std::vector<Vector2Int> outline;
    std::vector<Vector2> outlineVertices;
    // Keyed by position and not by vertex index, so source vertices at the same place become one
    // outline vertex.
    std::map<std::pair<int32_t, int32_t>, int32_t> outlineIndex;
    const auto outlineVertex = [&](int32_t vertex) {
        const Geo::Coord c = source.vertices.at(static_cast<size_t>(vertex));
        auto [it, added] = outlineIndex.try_emplace({c.X, c.Z}, static_cast<int32_t>(outlineVertices.size()));
        if (added) {
            outlineVertices.push_back(c.ToVector2());
        }
        return it->second;
    };
    for (const EdgeKey& key : order) {
        const EdgeUse& use = uses.at(key);
        if (use.sharedId < 0 && !use.overused) {
            // Braces evaluate left to right, so the start vertex is numbered before the end
            // vertex.
            outline.push_back({outlineVertex(use.from), outlineVertex(use.to)});
        }
    }

    ByteWriter writer;
    writer.WriteInt32(0);
    writer.WriteInt32(kVersion);
    for (const float value : {source.mapWidth, source.mapHeight, source.minX, source.minZ, source.inflectionDistance,
                              source.outlineEdgeGridSize}) {
        writer.WriteFloat(value);
    }
    // This counts indices, not triangles: two triangles are written as 6.
    writer.WriteInt32(static_cast<int32_t>(triangles.size()));
    for (const int32_t index : triangles) {
        writer.WriteInt32(index);
    }
    writer.WriteInt32(static_cast<int32_t>(source.vertices.size()));
    for (const Geo::Coord c : source.vertices) {
        writer.WriteInt32(c.X);
        writer.WriteInt32(c.Z);
    }

    struct Range
    {
        uint16_t type;
        int32_t start;
        int32_t end;
    };
    std::vector<Range> ranges;
    // Joins neighbouring triangles of equal type into ranges with inclusive ends. Types 1, 1, 0, 1
    // give (1, 0..1) and (1, 3..3); type 0 gets no range, and neither do triangles past the end of
    // a short type list.
    for (size_t t = 0; t < source.triangleTypes.size() && t < triangleCount; ++t) {
        const uint16_t type = source.triangleTypes[t];
        if (type == 0) {
            continue;
        }
        if (!ranges.empty() && ranges.back().type == type && ranges.back().end + 1 == static_cast<int32_t>(t)) {
            ++ranges.back().end;
        } else {
            ranges.push_back({type, static_cast<int32_t>(t), static_cast<int32_t>(t)});
        }
    }
    writer.WriteInt32(static_cast<int32_t>(ranges.size()));
    for (const Range& range : ranges) {
        writer.WriteUInt16(range.type);
        writer.WriteInt32(range.start);
        writer.WriteInt32(range.end);
    }

    writer.WriteInt32(static_cast<int32_t>(source.typeSettings.size()));
    for (const TriangleTypeSlot& slot : source.typeSettings) {
        // An empty slot is written as a lone false, which keeps the later slots at their index.
        writer.WriteBool(slot.has_value());
        if (slot) {
            writer.WriteUInt16(slot->typeID);
            writer.WriteBool(slot->walkable.load());
        }
    }

    writer.WriteInt32(static_cast<int32_t>(source.regions.size()));
    for (const NavMeshSource::Region& region : source.regions) {
        writer.WriteInt32(region.endTriangleIndex);
        writer.WriteInt32(region.regionID);
        writer.WriteBool(region.isSpecialRegion);
    }

    // The two lists run in parallel: entry k of each describes edge id k + 2.
    WritePairs(writer, sharedVertices);
    WritePairs(writer, sharedTriangles);
    // Here the count is in triangles, with three ids following for each.
    writer.WriteInt32(static_cast<int32_t>(edgeIds.size()));
    for (const auto& ids : edgeIds) {
        for (const int32_t id : ids) {
            writer.WriteInt32(id);
        }
    }

    // Without an outline, the flag is all that is written: no counts follow.
    writer.WriteBool(!outline.empty());
    if (!outline.empty()) {
        WritePairs(writer, outline);
        writer.WriteInt32(static_cast<int32_t>(outlineVertices.size()));
        for (const Vector2 p : outlineVertices) {
            writer.WriteFloat(p.x);
            writer.WriteFloat(p.y);
        }
    }
    return writer.Take();
}

} // namespace QEL::Map::Nav
