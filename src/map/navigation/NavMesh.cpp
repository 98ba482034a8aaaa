/*
 * Turns a map's configuration into the tables that path requests read: triangles, shared edges, a
 * point-lookup grid and, when the outline comes from the file, a cell grid over the outline edges.
 * InitInRuntime takes the edges from the file's tables and hands over to InitInEditor, which
 * derives them from the triangles, when there are none. Slots 0 and 1 of the edge table are kept
 * for a request's start and end, so shared edges begin at 2. One of the two init methods must run
 * before the queries. Concurrent requests keep their start and end edges in a ThreadContext and
 * borrow scratch lists from a locked pool.
 */
#include "map/navigation/NavMesh.h"

#include "core/log/D.h"
#include "map/navigation/GeoUtils.h"
#include "map/navigation/Matrix.h"
#include "map/navigation/ThreadContext.h"
#include "map/utils/Utils.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace QEL::Map::Nav {
namespace {

/// Beyond this many cells an outline-edge grid is refused: its cell size does not suit its outline.
constexpr double kMostEdgeGridCells = 1 << 22;
/// World units within which two outline vertices are one.
constexpr float kCombineTolerance = 0.0001f;

/// Merges vertices that lie within a tolerance of one already added.
class VertexCombiner
{
public:
    explicit VertexCombiner(float tolerance) : mTolerance(tolerance) {}

    // Tests each axis on its own and returns the first stored vertex that fits. Stored positions
    // never move, so merging does not drift: with a tolerance of 0.0001, x values 0, 0.00008 and
    // 0.00016 give indices 0, 0 and 1, as the third is compared with 0. The scan is linear, so
    // adding n distinct vertices takes quadratic time.
    int32_t AddVertex(Vector2 pos)
    {
        for (size_t i = 0; i < mVertices.size(); ++i) {
            if (std::abs(mVertices[i].x - pos.x) <= mTolerance && std::abs(mVertices[i].y - pos.y) <= mTolerance) {
                return static_cast<int32_t>(i);
            }
        }
        mVertices.push_back(pos);
        return static_cast<int32_t>(mVertices.size() - 1);
    }
    std::vector<Vector2> GetVertices() const { return mVertices; }

private:
    float mTolerance;
    std::vector<Vector2> mVertices;
};

/// The shared edge between `from` and `to`, with its corners pulled in by `inflection` fixed-point units.
Geo::Edge MakeEdge(Geo::Coord from, Geo::Coord to, double inflection)
{
    Geo::Edge edge;
    edge.Vertice0 = from;
    edge.Vertice1 = to;
    edge.WtCoord = Geo::GeoUtils::CalMidCoord(from, to);
    edge.Inflect0 = Geo::GeoUtils::TruncEdge(from, to, inflection);
    edge.Inflect1 = Geo::GeoUtils::TruncEdge(to, from, inflection);
    return edge;
}

} // namespace

// The vertex table starts as an empty vector rather than a null pointer, so it can be dereferenced
// before an init method has run.
NavMesh::NavMesh(int32_t minX, int32_t minZ, int32_t width, int32_t height, int32_t searchGridSize)
    : mPolygonGrid(minX, minZ, width, height, searchGridSize),
      mAllVertices(std::make_shared<const std::vector<Geo::Coord>>())
{}

void NavMesh::SetCommonTables(MeshCfg& conf, std::vector<Geo::Triangle> triangles)
{
    mTriangles = std::move(triangles);
    mAllVertices = conf.vertices();
    // The grid is given the members, not the parameter, which has been moved from by now.
    mPolygonGrid.SetTables(mTriangles, *mAllVertices);
    mTriangleSettings = conf.defaultTypeSettings();
    mNavMeshRegions = conf.navMeshRegions();
}

void NavMesh::FillPolygonGrid()
{
    for (const Geo::Triangle& triangle : mTriangles) {
        mPolygonGrid.Insert(triangle);
    }
    mPolygonGrid.Optimize();
}

void NavMesh::InitInRuntime(MeshCfg& conf)
{
    // Without a shared-edge table, edges, outline and triangle edge ids are all worked out from
    // the triangles instead.
    if (conf.sharedEdgesStartAndEndVertexIndex().empty()) {
        InitInEditor(conf);
        return;
    }
    SetCommonTables(conf, conf.GenTrianglesInRuntime());
    // Distances in the configuration are in world units and coordinates in thousandths, so 0.5
    // becomes 500.
    const double inflection = static_cast<double>(conf.defaultNavmeshInflectionDistance()) * 1000;
    const auto& pairs = conf.sharedEdgesStartAndEndVertexIndex();
    const auto& sides = conf.sharedEdgesAdjacentTriangleIndex();
    const auto& vertices = *mAllVertices;
    mAdjacentEdges.assign(pairs.size() + 2, Geo::Edge());
    for (size_t i = 0; i < pairs.size(); ++i) {
        // Pair i becomes edge i + 2. The two tables run in parallel: sides[i] holds the triangles
        // on either side of pairs[i].
        Geo::Edge& edge = mAdjacentEdges[i + 2];
        edge =
            MakeEdge(vertices[static_cast<size_t>(pairs[i].x)], vertices[static_cast<size_t>(pairs[i].y)], inflection);
        edge.SetAdjacentTriangles(sides[i].x, sides[i].y);
    }
    FillPolygonGrid();
    mOutlineEdges.mEdges = conf.outlineEdges();
    mOutlineEdges.mEdgeVertices = conf.outlineEdgeVertices();
    if (!mOutlineEdges.mEdges.empty()) {
        BuildRuntimeEdgeGrids(conf.outlineEdgeGridSize());
    }
}

// Finds shared edges by meeting each edge key twice. The first triangle parks its edge in scratch;
// the second completes it, moves it to the edge table and empties the slot. What is left in
// scratch at the end belongs to one triangle only and forms the outline. Two triangles with one
// common side have 5 distinct keys: one shared edge and 4 outline edges.
void NavMesh::InitInEditor(MeshCfg& conf)
{
    SetCommonTables(conf, conf.GenTrianglesInEditor());
    const double inflection = static_cast<double>(conf.defaultNavmeshInflectionDistance()) * 1000;
    const auto& vertices = *mAllVertices;
    // The upper bound, reached when no two triangles share a side: three edges each, plus the two
    // reserved slots.
    const size_t slots = 3 * mTriangles.size() + 2;
    mAdjacentEdges.assign(slots, Geo::Edge());
    std::vector<std::optional<Geo::Edge>> scratch(slots);
    IDBuilder allEdges(slots);
    IDBuilder sharedEdges(slots);
    // Both builders take the reserved keys first, in this order, because the start and end edges
    // are looked up by the fixed ids 0 and 1.
    for (IDBuilder* builder : {&allEdges, &sharedEdges}) {
        builder->GetIndexByKey(Const::StartEdgeKey);
        builder->GetIndexByKey(Const::EndEdgeKey);
    }
    int32_t lastShared = Const::EndEdgeID;
    for (const Geo::Triangle& t : mTriangles) {
        const auto keys = GenEdgeKeys(t);
        for (int j = 0; j < 3; ++j) {
            const auto s = static_cast<size_t>(allEdges.GetIndexByKey(keys[static_cast<size_t>(j)]));
            if (scratch[s]) {
                Geo::Edge edge = *scratch[s];
                // The pulled-in corners are needed only on edges that a path can cross, so they
                // are computed once the second triangle is known. The corner order stays that of
                // the first triangle.
                edge.Inflect0 = Geo::GeoUtils::TruncEdge(edge.Vertice0, edge.Vertice1, inflection);
                edge.Inflect1 = Geo::GeoUtils::TruncEdge(edge.Vertice1, edge.Vertice0, inflection);
                edge.AddAdjacentTriangle(t);
                const int32_t id = sharedEdges.GetIndexByKey(keys[static_cast<size_t>(j)]);
                mAdjacentEdges[static_cast<size_t>(id)] = edge;
                lastShared = std::max(lastShared, id);
                scratch[s].reset();
            } else {
                const Geo::Coord from = vertices[static_cast<size_t>(t.GetVertexIndex(j))];
                const Geo::Coord to = vertices[static_cast<size_t>(t.GetVertexIndex((j + 1) % 3))];
                Geo::Edge edge;
                edge.Vertice0 = from;
                edge.Vertice1 = to;
                edge.WtCoord = Geo::GeoUtils::CalMidCoord(from, to);
                edge.AddAdjacentTriangle(t);
                scratch[s] = edge;
            }
        }
    }
    VertexCombiner combiner(kCombineTolerance);
    mOutlineEdges = {};
    for (const auto& edge : scratch) {
        if (edge) {
            // Outline edges refer to vertices by index, so corners that coincide are merged to
            // make neighbouring edges meet at the same index.
            const int32_t a = combiner.AddVertex(edge->Vertice0.ToVector2());
            const int32_t b = combiner.AddVertex(edge->Vertice1.ToVector2());
            mOutlineEdges.mEdges.push_back({a, b});
        }
    }
    mOutlineEdges.mEdgeVertices = combiner.GetVertices();
    // Drops the unused tail; with no shared edge at all, the two reserved slots remain.
    mAdjacentEdges.resize(static_cast<size_t>(lastShared) + 1);
    // A second pass is needed because an edge's shared id is given only when its second triangle
    // turns up, after the first has been handled.
    for (Geo::Triangle& t : mTriangles) {
        const auto keys = GenEdgeKeys(t);
        t.SetEdgeIDs(sharedEdges.GetIndexByKey(keys[0]), sharedEdges.GetIndexByKey(keys[1]),
                     sharedEdges.GetIndexByKey(keys[2]));
    }
    FillPolygonGrid();
}

void NavMesh::BuildRuntimeEdgeGrids(float gridSize)
{
    const auto started = std::chrono::steady_clock::now();
    // Cleared before any check, so a refused or empty grid leaves no cells and GetEdgesToCheck
    // then finds nothing.
    mEdgeGrids.clear();
    mHorizontalEdgeGridCount = 0;
    mVerticalEdgeGridCount = 0;
    mEdgeGridSize = gridSize;
    const Rect bounds = Utils::CalculateRect(mOutlineEdges.mEdgeVertices);
    mEdgeGridsMinX = bounds.x;
    mEdgeGridsMinZ = bounds.y;
    // Counts are rounded down and one added, so that an edge on the outline's upper side has a cell too.
    const double columns = gridSize > 0 ? std::floor(bounds.width / gridSize) + 1 : 0;
    const double rows = gridSize > 0 ? std::floor(bounds.height / gridSize) + 1 : 0;
    if (columns * rows > kMostEdgeGridCells) {
        D::Error("NavMesh outline-edge grid of {0} x {1} cells is too fine, no grid is built", columns, rows);
    } else if (columns > 0 && rows > 0) {
        mHorizontalEdgeGridCount = static_cast<int32_t>(columns);
        mVerticalEdgeGridCount = static_cast<int32_t>(rows);
        mEdgeGrids.resize(static_cast<size_t>(mHorizontalEdgeGridCount) * static_cast<size_t>(mVerticalEdgeGridCount));
        const auto& vertices = mOutlineEdges.mEdgeVertices;
        for (size_t e = 0; e < mOutlineEdges.mEdges.size(); ++e) {
            const Vector2 a = vertices[static_cast<size_t>(mOutlineEdges.mEdges[e].x)];
            const Vector2 b = vertices[static_cast<size_t>(mOutlineEdges.mEdges[e].y)];
            // An edge is entered in every cell its bounding box touches, so a slanted edge is also
            // listed in cells it does not cross. Lookups may return too many edges but miss none.
            const auto [x0, z0] = PositionToCoordinate(std::min(a.x, b.x), std::min(a.y, b.y));
            const auto [x1, z1] = PositionToCoordinate(std::max(a.x, b.x), std::max(a.y, b.y));
            for (int64_t row = std::max<int64_t>(z0, 0); row <= std::min<int64_t>(z1, mVerticalEdgeGridCount - 1);
                 ++row) {
                for (int64_t column = std::max<int64_t>(x0, 0);
                     column <= std::min<int64_t>(x1, mHorizontalEdgeGridCount - 1); ++column) {
                    mEdgeGrids[static_cast<size_t>(column + row * mHorizontalEdgeGridCount)].push_back(
                        static_cast<int32_t>(e));
                }
            }
        }
    }
    const std::chrono::duration<double> cost = std::chrono::steady_clock::now() - started;
    D::I().Log("NavMesh BuildEdgeGrids cost: {0} seconds", cost.count());
}

// With a minimum of 10 and cells of 4, 17 lies in cell 1 and 9 in cell -1. Results may lie outside
// the grid, so callers clip them to its rows and columns. The cell size must be above zero, which
// holds whenever cells exist.
std::pair<int64_t, int64_t> NavMesh::PositionToCoordinate(float x, float y) const
{
    const auto cell = [this](float v, float min) {
        const double c = std::floor((static_cast<double>(v) - min) / mEdgeGridSize);
        // Tested before the clamp, which would pass NaN through; converting NaN or a huge double
        // to an integer is undefined.
        if (std::isnan(c)) {
            return int64_t{-1};
        }
        return static_cast<int64_t>(std::clamp(c, -1.0, static_cast<double>(1 << 30)));
    };
    return {cell(x, mEdgeGridsMinX), cell(y, mEdgeGridsMinZ)};
}

// Collects the edges of all cells touched by a square of side `size` around the centre. These are
// candidates by cell, so the caller still has to measure the real distance.
void NavMesh::GetEdgesToCheck(Vector2 center, float size, std::vector<int32_t>& edgesToCheck) const
{
    edgesToCheck.clear();
    if (mEdgeGrids.empty()) {
        return;
    }
    const auto [x0, z0] = PositionToCoordinate(center.x - size / 2, center.y - size / 2);
    const auto [x1, z1] = PositionToCoordinate(center.x + size / 2, center.y + size / 2);
    for (int64_t row = std::max<int64_t>(z0, 0); row <= std::min<int64_t>(z1, mVerticalEdgeGridCount - 1); ++row) {
        for (int64_t column = std::max<int64_t>(x0, 0); column <= std::min<int64_t>(x1, mHorizontalEdgeGridCount - 1);
             ++column) {
            for (const int32_t e : mEdgeGrids[static_cast<size_t>(column + row * mHorizontalEdgeGridCount)]) {
                // A long edge is listed in several cells but must be returned once. The search is
                // linear, which suits short lists.
                if (std::ranges::find(edgesToCheck, e) == edgesToCheck.end()) {
                    edgesToCheck.push_back(e);
                }
            }
        }
    }
}

// Hands ownership to the caller, who must give the list back through ReleaseTempBuffer or it
// leaks. The pool grows to the largest number of lists borrowed at one time.
std::vector<int32_t>* NavMesh::RequireTempBuffer()
{
    const std::scoped_lock lock(mEdgesToCheckPoolLock);
    std::vector<int32_t>* set = nullptr;
    if (mEdgesToCheckPool.empty() || !mEdgesToCheckPool.back()) {
        mEdgesToCheckPool.push_back(std::make_unique<std::vector<int32_t>>());
    }
    set = mEdgesToCheckPool.back().release();
    mEdgesToCheckPool.pop_back();
    set->clear();
    return set;
}

// The list must be non-null, come from RequireTempBuffer and be returned once; a second return
// would give it two owners.
void NavMesh::ReleaseTempBuffer(std::vector<int32_t>* set)
{
    const std::scoped_lock lock(mEdgesToCheckPoolLock);
    set->clear();
    mEdgesToCheckPool.emplace_back(set);
}

// Gives StubIndex both for a point outside the mesh and for one on a triangle whose type is not
// walkable. Walkability is judged by the caller's settings, not by the mesh's own.
int32_t NavMesh::GetPolygonIndexByCoord(Geo::Coord p, std::span<const TriangleTypeSlot> typeSetting) const
{
    const Geo::Triangle* triangle = mPolygonGrid.RetrieveByCoord(p);
    if (triangle == nullptr || !IsTypeWalkable(typeSetting, triangle->mCustomType)) {
        return Const::StubIndex;
    }
    return triangle->mIndex;
}

// The id is used as an index into the type settings, so the change applies to that triangle type
// as a whole. Ids out of range and empty slots are ignored.
void NavMesh::SetRegionState(int32_t regionID, bool walkable)
{
    if (regionID >= 0 && static_cast<size_t>(regionID) < mTriangleSettings.size() &&
        mTriangleSettings[static_cast<size_t>(regionID)]) {
        mTriangleSettings[static_cast<size_t>(regionID)]->walkable = walkable;
    }
}

// Start and end edges come from the context, so parallel requests do not overwrite each other's.
// Larger ids index the table unchecked and must belong to shared edges; negative ids give null.
const Geo::Edge* NavMesh::GetAdjacentEdgeWithMultithreading(int32_t edgeID, const ThreadContext& context) const
{
    if (edgeID > Const::EndEdgeID) {
        return &mAdjacentEdges[static_cast<size_t>(edgeID)];
    }
    if (edgeID == Const::StartEdgeID) {
        return &context.startEdge;
    }
    return edgeID == Const::EndEdgeID ? &context.endEdge : nullptr;
}

// Writes into the mesh's own table, so only one request at a time may use it. The key must be
// StartEdgeID or EndEdgeID, as a larger one would replace a shared edge.
void NavMesh::GenVirtualEdges(int32_t edgeKey, Geo::Coord point, Geo::Edge& edge)
{
    edge.SetPoint(point);
    mAdjacentEdges[static_cast<size_t>(edgeKey)] = edge;
}

void NavMesh::GenVirtualEdgesWithMultithreading(int32_t edgeKey, Geo::Coord point, ThreadContext& context)
{
    context.wtCoords[static_cast<size_t>(edgeKey)] = point;
    (edgeKey == Const::StartEdgeID ? context.startEdge : context.endEdge).SetPoint(point);
}

// Key j belongs to the side from corner j to the next one, the order in which InitInEditor reads
// the corners and sets the edge ids.
std::array<std::pair<int32_t, int32_t>, 3> NavMesh::GenEdgeKeys(const Geo::Triangle& t)
{
    return {IDBuilder::GenEdgeKey(t.mV0, t.mV1), IDBuilder::GenEdgeKey(t.mV1, t.mV2),
            IDBuilder::GenEdgeKey(t.mV2, t.mV0)};
}

// The configuration may still hold the same region objects, so their quad trees are freed here
// explicitly instead of with the last reference.
void NavMesh::OnDestroy()
{
    for (const auto& region : mNavMeshRegions) {
        if (region) {
            region->OnDestroy();
        }
    }
    mNavMeshRegions.clear();
}

} // namespace QEL::Map::Nav
