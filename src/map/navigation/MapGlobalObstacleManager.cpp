/*
 * Answers whether a circle, point or grid cell is blocked by the fixed obstacles of a map, and
 * where a segment first meets their outline. The constructor checks the outline, files its edges
 * in a uniform grid and makes one triangle tree per mesh. Segment queries collect candidate edges
 * from the cells under the segment's bounding box and pass them to an exact nearest-hit search;
 * without a grid, or on an editor map, every edge is a candidate. Circle and point queries test
 * the map border first and then the trees, while cell queries read one bit of a bitmap.
 */
#include "map/navigation/MapGlobalObstacleManager.h"

#include "core/log/D.h"
#include "engine/render/Material.h"
#include "map/geometry/GeometricAlgorithm.h"
#include "map/navigation/INavigationMap.h"
#include "map/utils/Utils.h"

#include <cmath>
#include <limits>
#include <map>

namespace QEL::Map {
namespace {

/// An outline spanning the map gets this many cells across.
constexpr float kEdgeGridsAcross = 20;
/// More cells than this would not fit any map's outline.
constexpr double kMostEdgeGridCells = 1 << 22;
/// Meshes of more vertices cannot use 16-bit indices.
constexpr size_t kMost16BitVertices = 65534;
/// Outlines are built from meshes only on maps smaller than this.
constexpr float kLargestOutlinedMap = 2000;

/// An undirected edge: its smaller vertex index first.
std::pair<int32_t, int32_t> EdgeKey(int32_t a, int32_t b)
{
    return {std::min(a, b), std::max(a, b)};
}

// The 16-bit tree needs both few enough vertices and a short index list; a small mesh without that
// list still gets the 32-bit tree. The tree covers the map from (0, 0) to its width and height.
std::unique_ptr<ITriangleQuadTree> MakeTree(const std::string& name, float mapWidth, float mapHeight,
                                            const config::MeshData& mesh)
{
    // A copy of the vertices under shared ownership, so the tree does not refer back to the mesh's
    // own vector.
    auto vertices = std::make_shared<const std::vector<Vector2>>(mesh.obstacleVertices);
    if (mesh.obstacleVertices.size() <= kMost16BitVertices && mesh.obstacleShortIndices) {
        auto tree = std::make_unique<TriangleQuadTree<uint16_t>>();
        const auto& indices = *mesh.obstacleShortIndices;
        tree->Create(name, {0, 0}, {mapWidth, mapHeight}, std::move(vertices), indices, 0,
                     static_cast<int>(indices.size()) - 1, 5, false, 2);
        return tree;
    }
    auto tree = std::make_unique<TriangleQuadTree<int32_t>>();
    // A mesh without valid indices yields an empty list, and the last index passed below is then
    // -1, an empty range.
    const std::vector<int32_t> indices = mesh.GetValidIntIndices().value_or(std::vector<int32_t>());
    tree->Create(name, {0, 0}, {mapWidth, mapHeight}, std::move(vertices), indices, 0,
                 static_cast<int>(indices.size()) - 1, 5, false, 4);
    return tree;
}

} // namespace

// Compares coordinates exactly, so vertices that differ by a rounding error stay separate. The
// search is linear, which makes building a large outline quadratic in its vertices.
int32_t MapGlobalObstacleManager::Edges::AddVertex(Vector2 pos)
{
    for (size_t i = 0; i < mEdgeVertices.size(); ++i) {
        if (mEdgeVertices[i].x == pos.x && mEdgeVertices[i].y == pos.y) {
            return static_cast<int32_t>(i);
        }
    }
    mEdgeVertices.push_back(pos);
    return static_cast<int32_t>(mEdgeVertices.size() - 1);
}

// Ends at equal positions share one vertex, but the edge itself is appended even if the same edge
// is already there.
void MapGlobalObstacleManager::Edges::AddEdge(Vector2 startPos, Vector2 endPos)
{
    const int32_t start = AddVertex(startPos);
    const int32_t end = AddVertex(endPos);
    mEdges.push_back({start, end});
}

MapGlobalObstacleManager::MapGlobalObstacleManager(std::string name, std::shared_ptr<INavigationMap> map,
                                                   float mapWidth, float mapHeight, bool isCircleMap,
                                                   std::string obstacleMaterialPath,
                                                   std::vector<Ptr<config::MeshData>> meshes,
                                                   std::optional<std::vector<uint8_t>> gridObstacles, float gridSize,
                                                   bool createUV, std::string prefabPath, float yOffset,
                                                   const config::MapGlobalObstacleOutlineEdgesData& outlineEdges)
    : mMapWidth(mapWidth),
      mMapHeight(mapHeight),
      mIsCircleMap(isCircleMap),
      mMap(map),
      mName(std::move(name)),
      mMeshData(std::move(meshes)),
      mObstacleViewMaterialPath(std::move(obstacleMaterialPath)),
      mPrefabPath(std::move(prefabPath)),
      mYOffset(yOffset),
      mCreateGlobalObstacleMeshUV(createUV)
{
    mOutlineEdges = Edges(outlineEdges.edges.value_or(std::vector<Vector2Int>()),
                          outlineEdges.edgeVertices.value_or(std::vector<Vector2>()));
    // An edge that names a vertex beyond the outline's table would make every query read outside it.
    const auto vertexCount = static_cast<int32_t>(mOutlineEdges.edgeVertices().size());
    for (const Vector2Int edge : mOutlineEdges.edges()) {
        if (edge.x < 0 || edge.y < 0 || edge.x >= vertexCount || edge.y >= vertexCount) {
            D::Error("the obstacle outline of {0} names vertex {1} of {2}, it is dropped", mName,
                     std::max(edge.x, edge.y), vertexCount);
            // One bad edge discards the whole outline. The loop must stop here, because the
            // assignment has just replaced the vector it is walking over.
            mOutlineEdges = Edges();
            break;
        }
    }
    if (!mOutlineEdges.edges().empty()) {
        // Cells are a twentieth of the map's width: 10 units on a map 200 wide. The indices must
        // have been checked by now, since building the grid looks up both vertices of each edge.
        BuildEdgeGrids(mapWidth / kEdgeGridsAcross);
    }
    for (const Ptr<config::MeshData>& mesh : mMeshData) {
        Block block;
        if (mesh) {
            block.quadTree = MakeTree(mName, mapWidth, mapHeight, *mesh);
        }
        // A null mesh still gets a block, without a tree, so that blocks and meshes keep the same
        // positions.
        mBlocks.push_back(std::move(block));
    }
    InitGridObstacles(std::move(gridObstacles), gridSize);
}

MapGlobalObstacleManager::~MapGlobalObstacleManager() = default;

// An empty bitmap counts as none. In that case a bitmap already held stays in place, while the
// cell size is replaced regardless.
void MapGlobalObstacleManager::InitGridObstacles(std::optional<std::vector<uint8_t>> gridObstacles, float gridSize)
{
    mGridSize = gridSize;
    if (gridObstacles && !gridObstacles->empty()) {
        mObstacleGrids = std::move(gridObstacles);
    }
}

// With the grid starting at 10 and cells of 5, coordinate 22 gives floor(12 / 5) = 2. The result
// is not limited to the grid: anything below its start, or NaN, becomes -1, and large values stop
// at 2^30 so that the conversion to an integer stays defined. Callers clip the range to the real
// columns and rows.
std::pair<int64_t, int64_t> MapGlobalObstacleManager::CellOf(Vector2 p) const
{
    const auto cell = [this](float v, float min) {
        const double c = std::floor((static_cast<double>(v) - min) / mEdgeGridSize);
        return std::isnan(c) ? int64_t{-1} : static_cast<int64_t>(std::clamp(c, -1.0, static_cast<double>(1 << 30)));
    };
    return {cell(p.x, mEdgeGridsMinX), cell(p.y, mEdgeGridsMinZ)};
}

// Clears the old grid before anything can fail, so an early return leaves no cells and segment
// queries fall back to testing every edge. The cells start at the lower corner of the outline's
// bounds, not at the map's origin.
void MapGlobalObstacleManager::BuildEdgeGrids(float cellSize)
{
    mEdgeGrids.clear();
    mHorizontalEdgeGridCount = 0;
    mVerticalEdgeGridCount = 0;
    mEdgeGridSize = cellSize;
    const Rect bounds = Utils::CalculateRect(mOutlineEdges.edgeVertices());
    mEdgeGridsMinX = bounds.x;
    mEdgeGridsMinZ = bounds.y;
    // Written as a negation so that NaN is turned away along with zero and negative sizes.
    if (!(cellSize > 0)) {
        return;
    }
    // Rounded down and one more, so that an edge on the outline's upper side lies in a cell.
    const double columns = std::floor(bounds.width / cellSize) + 1;
    // An outline 100 wide with cells of 10 gets 11 columns; a vertex at its far side falls in
    // column 10, which would not exist without the extra one.
    const double rows = std::floor(bounds.height / cellSize) + 1;
    // Checked in floating point before the counts are narrowed to int, so a huge or NaN product
    // ends here and not in the allocation.
    if (!(columns * rows <= kMostEdgeGridCells)) {
        D::Error("the obstacle outline of {0} needs {1} x {2} cells, no edge grid is built", mName, columns, rows);
        return;
    }
    mHorizontalEdgeGridCount = static_cast<int>(columns);
    mVerticalEdgeGridCount = static_cast<int>(rows);
    mEdgeGrids.resize(static_cast<size_t>(mHorizontalEdgeGridCount) * static_cast<size_t>(mVerticalEdgeGridCount));
    const auto& vertices = mOutlineEdges.edgeVertices();
    const auto& edges = mOutlineEdges.edges();
    // An edge goes into every cell its bounding box touches, not just those it crosses. With cells
    // of 10, an edge from (0, 0) to (25, 12) relative to the grid's corner fills columns 0 to 2
    // and rows 0 to 1, six cells. Queries use bounding boxes too, so a crossing always lies in a
    // cell shared by both.
    for (size_t e = 0; e < edges.size(); ++e) {
        const Vector2 a = vertices[static_cast<size_t>(edges[e].x)];
        const Vector2 b = vertices[static_cast<size_t>(edges[e].y)];
        const auto [x0, z0] = CellOf({std::min(a.x, b.x), std::min(a.y, b.y)});
        const auto [x1, z1] = CellOf({std::max(a.x, b.x), std::max(a.y, b.y)});
        for (int64_t row = std::max<int64_t>(z0, 0); row <= std::min<int64_t>(z1, mVerticalEdgeGridCount - 1); ++row) {
            for (int64_t column = std::max<int64_t>(x0, 0);
                 column <= std::min<int64_t>(x1, mHorizontalEdgeGridCount - 1); ++column) {
                mEdgeGrids[static_cast<size_t>(column + row * mHorizontalEdgeGridCount)].push_back(
                    static_cast<int32_t>(e));
            }
        }
    }
}

// Lends an empty scratch list to one query, reusing a pooled one to save allocations. The caller
// owns it until it hands it to ReleaseEdgesToCheck. The lock covers the pool only, so concurrent
// queries each fill their own list without waiting.
std::vector<int32_t>* MapGlobalObstacleManager::RequireEdgesToCheck()
{
    std::vector<int32_t>* set = nullptr;
    {
        const std::scoped_lock lock(mEdgesToCheckPoolLock);
        if (!mEdgesToCheckPool.empty()) {
            // Ownership has to leave the smart pointer before the pop, which would otherwise
            // delete the list.
            set = mEdgesToCheckPool.back().release();
            mEdgesToCheckPool.pop_back();
        }
    }
    if (set == nullptr) {
        set = new std::vector<int32_t>();
    }
    set->clear();
    return set;
}

// Takes ownership back, so the caller must not touch the list afterwards. Clearing keeps its
// capacity for the next query.
void MapGlobalObstacleManager::ReleaseEdgesToCheck(std::vector<int32_t>* set)
{
    set->clear();
    const std::scoped_lock lock(mEdgesToCheckPoolLock);
    mEdgesToCheckPool.emplace_back(set);
}

// Candidates are indices into the outline's edges; their order matters only for ties, where the
// first one wins. An empty list gives no hit.
std::optional<ObstacleHit> MapGlobalObstacleManager::Nearest(Vector2 start, Vector2 end,
                                                             const std::vector<int32_t>& candidates) const
{
    const auto& vertices = mOutlineEdges.edgeVertices();
    const auto& edges = mOutlineEdges.edges();
    float best = std::numeric_limits<float>::max();
    std::optional<Vector2> point;
    Vector2 a;
    Vector2 b;
    for (const int32_t e : candidates) {
        const Vector2 from = vertices[static_cast<size_t>(edges[static_cast<size_t>(e)].x)];
        const Vector2 to = vertices[static_cast<size_t>(edges[static_cast<size_t>(e)].y)];
        const std::optional<Vector2> hit = GeometricAlgorithm::SegmentSegmentIntersectionTest(start, end, from, to);
        if (!hit) {
            continue;
        }
        const float dx = hit->x - start.x;
        const float dz = hit->y - start.y;
        // Squared distance orders the hits just as well and saves a square root.
        const float d = dx * dx + dz * dz;
        if (d < best) {
            best = d;
            point = hit;
            a = from;
            b = to;
        }
    }
    if (!point) {
        return std::nullopt;
    }
    const Vector2 along = b - a;
    const float length = along.Magnitude();
    // An edge too short to normalise gets a zero direction, and with it a zero normal, instead of
    // a division by almost nothing.
    const Vector2 direction = length > 1e-5f ? along / length : Vector2();
    // An edge from (0, 0) to (4, 0) has direction (1, 0) and normal (0, 1). The normal follows the
    // edge's direction alone, whichever side the segment comes from.
    return ObstacleHit{*point, {-direction.y, direction.x}, direction};
}

bool MapGlobalObstacleManager::FindIntersectionFast(Vector2 start, Vector2 end, Vector2& intersection, Vector2& normal,
                                                    Vector2& edgeDirection)
{
    const std::optional<ObstacleHit> hit = FindIntersectionFast(start, end);
    const ObstacleHit found = hit.value_or(ObstacleHit{});
    intersection = found.intersection;
    normal = found.normal;
    edgeDirection = found.edgeDirection;
    return hit.has_value();
}

std::optional<ObstacleHit> MapGlobalObstacleManager::FindIntersectionFast(Vector2 start, Vector2 end)
{
    // The owning map's editor flag: it is fixed, where the current map changes while queries run.
    const bool editor = mMap && mMap->IsEditorMap();
    // An editor map takes the full search even when a grid exists. Elsewhere a missing grid is
    // logged as a need to export the map data again, and the query is still answered.
    if (mEdgeGrids.empty() || editor) {
        if (mEdgeGrids.empty() && !editor) {
            D::Error("需要重新导出地图数据!");
        }
        return FindIntersectionInEditor(start, end);
    }
    std::vector<int32_t>* candidates = RequireEdgesToCheck();
    const auto [x0, z0] = CellOf({std::min(start.x, end.x), std::min(start.y, end.y)});
    const auto [x1, z1] = CellOf({std::max(start.x, end.x), std::max(start.y, end.y)});
    // Clipping to the grid lets a segment wholly outside it run no iterations and end with no
    // candidates.
    for (int64_t row = std::max<int64_t>(z0, 0); row <= std::min<int64_t>(z1, mVerticalEdgeGridCount - 1); ++row) {
        for (int64_t column = std::max<int64_t>(x0, 0); column <= std::min<int64_t>(x1, mHorizontalEdgeGridCount - 1);
             ++column) {
            for (const int32_t e : mEdgeGrids[static_cast<size_t>(column + row * mHorizontalEdgeGridCount)]) {
                // An edge filed in several cells would turn up once per cell; skipping repeats
                // avoids testing the same crossing again.
                if (std::ranges::find(*candidates, e) == candidates->end()) {
                    candidates->push_back(e);
                }
            }
        }
    }
    std::optional<ObstacleHit> hit = Nearest(start, end, *candidates);
    ReleaseEdgesToCheck(candidates);
    return hit;
}

std::optional<ObstacleHit> MapGlobalObstacleManager::FindIntersectionInEditor(Vector2 start, Vector2 end)
{
    if (mOutlineEdges.edges().empty()) {
        if (mMeshData.empty() || !mMeshData.front()) {
            return std::nullopt;
        }
        const config::MeshData& first = *mMeshData.front();
        // This also builds the edge grid, so later queries on a map that is not an editor map can
        // use it. If no outline results, the list below is empty, nothing is found, and the next
        // call tries again.
        CreateOutlineEdges(first.obstacleVertices, first.GetValidIntIndices().value_or(std::vector<int32_t>()));
    }
    std::vector<int32_t> all(mOutlineEdges.edges().size());
    for (size_t e = 0; e < all.size(); ++e) {
        all[e] = static_cast<int32_t>(e);
    }
    return Nearest(start, end, all);
}

// Counts how many triangles use each undirected edge and keeps those used once. For triangles (0,
// 1, 2) and (0, 2, 3) the shared edge 0-2 counts twice and drops out, leaving 0-1, 1-2, 2-3 and
// 3-0.
void MapGlobalObstacleManager::CreateOutlineEdges(const std::vector<Vector2>& meshVertices,
                                                  const std::vector<int32_t>& meshIndices)
{
    const std::shared_ptr<INavigationMap> map = INavigationMap::current();
    // The size limit and the cell size come from the current map, so one must be set. Returning
    // here leaves the existing outline and grid untouched.
    if (meshVertices.empty() || meshIndices.empty() || !map || !(map->mapWidth() < kLargestOutlinedMap) ||
        !(map->mapHeight() < kLargestOutlinedMap)) {
        return;
    }
    const auto valid = [&](int32_t i) { return i >= 0 && static_cast<size_t>(i) < meshVertices.size(); };
    std::map<std::pair<int32_t, int32_t>, int> counts;
    std::vector<std::pair<int32_t, int32_t>> order;
    std::vector<std::pair<int32_t, int32_t>> directed;
    // Leftover indices that do not fill a triangle are ignored, and one bad index skips its whole
    // triangle, so none of that triangle's edges are counted.
    for (size_t i = 0; i + 2 < meshIndices.size(); i += 3) {
        const int32_t t[3] = {meshIndices[i], meshIndices[i + 1], meshIndices[i + 2]};
        if (!valid(t[0]) || !valid(t[1]) || !valid(t[2])) {
            continue;
        }
        for (int k = 0; k < 3; ++k) {
            const int32_t from = t[k];
            const int32_t to = t[(k + 1) % 3];
            const auto key = EdgeKey(from, to);
            if (counts[key]++ == 0) {
                // Remembers first appearances, so that the outline follows the mesh's order and
                // not the sorted order of the map.
                order.push_back(key);
            }
            directed.emplace_back(from, to);
        }
    }
    mOutlineEdges = Edges();
    for (const auto& key : order) {
        if (counts[key] != 1) {
            continue;
        }
        // The key was counted once, so exactly one directed edge matches, and it restores the
        // winding that the key lost.
        for (const auto& [from, to] : directed) {
            if (EdgeKey(from, to) == key) {
                mOutlineEdges.AddEdge(meshVertices[static_cast<size_t>(from)], meshVertices[static_cast<size_t>(to)]);
                break;
            }
        }
    }
    // The old cells hold indices into the replaced outline, so the grid must be rebuilt with it.
    BuildEdgeGrids(map->mapWidth() / kEdgeGridsAcross);
}

bool MapGlobalObstacleManager::IsIntersectedWithObstacles(float centerX, float centerZ, float radius)
{
    if (mIsCircleMap) {
        const double h = mMapWidth / 2;
        const double dx = centerX - h;
        const double dz = centerZ - static_cast<double>(mMapHeight) / 2;
        // The round border has half the map's width as its radius: on a map 100 wide, a circle of
        // radius 5 leaves it once its centre is more than 45 from the middle.
        if (dx * dx + dz * dz > (h - radius) * (h - radius)) {
            return true;
        }
    } else if (centerX < radius || centerX > mMapWidth - radius || centerZ < radius || centerZ > mMapHeight - radius) {
        return true;
    }
    for (const Block& block : mBlocks) {
        if (block.quadTree && block.quadTree->IsTriangleIntersectedWithCircle(centerX, centerZ, radius)) {
            return true;
        }
    }
    return false;
}

bool MapGlobalObstacleManager::IsPointIntersectedWithObstacles(float posX, float posZ)
{
    if (mIsCircleMap) {
        const double h = mMapWidth / 2;
        const double dx = posX - h;
        const double dz = posZ - static_cast<double>(mMapHeight) / 2;
        // A point exactly on the border still counts as inside, as it does on a rectangular map.
        if (dx * dx + dz * dz > h * h) {
            return true;
        }
    } else if (posX < 0 || posX > mMapWidth || posZ < 0 || posZ > mMapHeight) {
        return true;
    }
    for (const Block& block : mBlocks) {
        if (block.quadTree && block.quadTree->IsTriangleIntersectedWithPoint(posX, posZ)) {
            return true;
        }
    }
    return false;
}

// Cells are stored row by row, eight to a byte, lowest bit first. On a map 100 wide with cells of
// 10 there are 10 columns, so cell (3, 2) is number 23: byte 2, bit 7. Without a bitmap or a
// positive cell size, nothing is blocked.
bool MapGlobalObstacleManager::IsGridCollidedWithObstacle(int32_t gridX, int32_t gridY)
{
    if (!mObstacleGrids || !(mGridSize > 0) || gridX < 0 || gridY < 0) {
        return false;
    }
    // Rounded up, because a partly covered last column has bits of its own: a width of 95 with
    // cells of 10 still makes 10 columns.
    const double columns = std::ceil(static_cast<double>(mMapWidth) / mGridSize);
    const double i = gridX + gridY * columns;
    if (!(i >= 0)) {
        return false;
    }
    const double byte = std::floor(i / 8);
    // Compared as a double before the cast, since converting a value too large for size_t would be
    // undefined.
    if (!(byte < static_cast<double>(mObstacleGrids->size()))) {
        return false;
    }
    const auto bit = static_cast<int>(i - byte * 8);
    return ((*mObstacleGrids)[static_cast<size_t>(byte)] >> bit & 1) != 0;
}

} // namespace QEL::Map
