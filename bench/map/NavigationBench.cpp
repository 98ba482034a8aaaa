// Path searches on the sample world's navigation mesh: the same searches from four threads against one, and the path
// finder against the navigation library that a developer would otherwise pick, on the same triangles.

#include "base/text/Format.h"
#include "map/navigation/MeshCfg.h"
#include "map/navigation/NaviMgr.h"
#include "mapgen/SampleWorldMap.h"
#include "support/Ratio.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <numeric>
#include <queue>
#include <random>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

namespace QEL::Map::Nav {
namespace {

using Geo::Coord;

constexpr int kSearches = 10000;
constexpr int kThreads = 4;

/// The navigation mesh file of the sample world.
Bytes SampleNavigationMesh()
{
    for (auto& [path, bytes] : mapgen::MakeSampleWorldFiles({})) {
        if (path.ends_with("/NavMesh1.bytes")) {
            return std::move(bytes);
        }
    }
    return {};
}

struct Sea
{
    std::unique_ptr<MeshCfg> cfg = MeshCfg::CreateFromBytes(SampleNavigationMesh());
    int32_t size = static_cast<int32_t>(cfg->mapWidth() * 1000);
    std::unique_ptr<NaviMgr> finder = NaviMgr::Create(0, 0, size, size, cfg.get(), 0, true);
    std::vector<std::pair<Coord, Coord>> requests;

    Sea()
    {
        std::mt19937 random(3);
        std::uniform_int_distribution<int32_t> at(1000, size - 1000);
        while (requests.size() < kSearches) {
            const Coord a(at(random), at(random));
            const Coord b(at(random), at(random));
            if (finder->GetPolygonIndex(a, {}) >= 0 && finder->GetPolygonIndex(b, {}) >= 0) {
                requests.emplace_back(a, b);
            }
        }
    }
};

Sea& TheSea()
{
    static Sea sea;
    return sea;
}

/// Takes the next request until none is left, on a worker context of its own. Threads that share the requests so
/// finish together, however the machine schedules them. Gives how many of its searches found a way: every request has
/// one, and a search that gave up, as one on a context that another thread holds does at once, would be quick for
/// nothing. (The corners are no measure of that: a search on the main context reorders the mesh's shared lists of
/// neighbours, and later searches may then find other ways.)
size_t SearchShare(NaviMgr& finder, ThreadContext& context, std::atomic<size_t>& next)
{
    const auto& requests = TheSea().requests;
    size_t found = 0;
    for (size_t i = next++; i < requests.size(); i = next++) {
        found += finder.Route(requests[i].first, requests[i].second, &context, true, false).empty() ? 0 : 1;
    }
    return found;
}

void SearchOnFourThreads(benchmark::State& state)
{
    Sea& sea = TheSea();
    std::vector<std::unique_ptr<ThreadContext>> contexts;
    for (int i = 0; i < kThreads; ++i) {
        contexts.push_back(sea.finder->CreateThreadContext(true));
    }
    for (auto _ : state) {
        std::vector<size_t> found(kThreads);
        std::atomic<size_t> next = 0;
        {
            std::vector<std::jthread> threads;
            for (size_t i = 0; i < kThreads; ++i) {
                threads.emplace_back([&, i] { found[i] = SearchShare(*sea.finder, *contexts[i], next); });
            }
        }
        if (std::accumulate(found.begin(), found.end(), size_t{0}) != sea.requests.size()) {
            state.SkipWithError("a search found no way");
            break;
        }
    }
}

void SearchOnOneThread(benchmark::State& state)
{
    Sea& sea = TheSea();
    const std::unique_ptr<ThreadContext> context = sea.finder->CreateThreadContext(true);
    for (auto _ : state) {
        size_t found = 0;
        std::atomic<size_t> next = 0;
        std::jthread([&] { found = SearchShare(*sea.finder, *context, next); }).join();
        if (found != sea.requests.size()) {
            state.SkipWithError("a search found no way");
            break;
        }
    }
}

void SearchAndSmooth(benchmark::State& state)
{
    Sea& sea = TheSea();
    for (auto _ : state) {
        size_t missed = 0;
        for (const auto& [a, b] : sea.requests) {
            missed += sea.finder->Route(a, b, nullptr, false, false).empty() ? 1 : 0;
        }
        // Every request has a way, as the comparison with the other library found before; one that failed would be
        // quick for nothing.
        if (missed > 0) {
            state.SkipWithError("a search found no way");
            break;
        }
    }
}

/// A polygon of the other library's mesh: its vertices, counter-clockwise in that library's frame, and the type of
/// the triangles it was merged from.
struct Polygon
{
    std::vector<int> vertices;
    uint16_t type = 0;
};

/// The vertices as the other library stores them, in cells of its tile.
using Cells = std::vector<std::array<int64_t, 2>>;

/// Whether c lies to the left of a to b as the other library's builder tells a convex corner.
bool TurnsLeft(const Cells& cells, int a, int b, int c)
{
    const auto& [ax, az] = cells[static_cast<size_t>(a)];
    const auto& [bx, bz] = cells[static_cast<size_t>(b)];
    const auto& [cx, cz] = cells[static_cast<size_t>(c)];
    return (bx - ax) * (cz - az) - (cx - ax) * (bz - az) < 0;
}

/// The other library's builder merges the triangles of a region into convex polygons of up to this many vertices.
constexpr size_t kPolygonVertices = 6;

/// What merging two polygons across the edge they share gains, as the other library's builder rates it: the squared
/// length of that edge, or -1 where the two share no edge, would have too many vertices or would not be convex.
/// Gives the shared edge's place in each.
int64_t MergeValue(const Cells& cells, const Polygon& a, const Polygon& b, size_t& edgeA, size_t& edgeB)
{
    const size_t na = a.vertices.size();
    const size_t nb = b.vertices.size();
    if (a.type != b.type || na + nb - 2 > kPolygonVertices) {
        return -1;
    }
    bool shared = false;
    for (size_t i = 0; i < na && !shared; ++i) {
        for (size_t j = 0; j < nb && !shared; ++j) {
            if (a.vertices[i] == b.vertices[(j + 1) % nb] && a.vertices[(i + 1) % na] == b.vertices[j]) {
                edgeA = i;
                edgeB = j;
                shared = true;
            }
        }
    }
    if (!shared) {
        return -1;
    }
    const auto at = [](const Polygon& p, size_t i) { return p.vertices[i % p.vertices.size()]; };
    if (!TurnsLeft(cells, at(a, edgeA + na - 1), at(a, edgeA), at(b, edgeB + 2)) ||
        !TurnsLeft(cells, at(b, edgeB + nb - 1), at(b, edgeB), at(a, edgeA + 2))) {
        return -1;
    }
    const auto& [x0, z0] = cells[static_cast<size_t>(at(a, edgeA))];
    const auto& [x1, z1] = cells[static_cast<size_t>(at(a, edgeA + 1))];
    return (x1 - x0) * (x1 - x0) + (z1 - z0) * (z1 - z0);
}

uint64_t EdgeKey(int a, int b)
{
    const auto [low, high] = std::minmax(a, b);
    return static_cast<uint64_t>(low) << 32 | static_cast<uint32_t>(high);
}

/// The polygons on the two sides of each edge, by the edge's key; -1 where there is none.
std::unordered_map<uint64_t, std::array<int, 2>> EdgeSides(const std::vector<Polygon>& polygons)
{
    std::unordered_map<uint64_t, std::array<int, 2>> sides;
    for (size_t p = 0; p < polygons.size(); ++p) {
        const std::vector<int>& v = polygons[p].vertices;
        for (size_t i = 0; i < v.size(); ++i) {
            auto [it, added] = sides.try_emplace(EdgeKey(v[i], v[(i + 1) % v.size()]), std::array{-1, -1});
            it->second[it->second[0] < 0 ? 0 : 1] = static_cast<int>(p);
        }
    }
    return sides;
}

/// Merges the triangles into convex polygons as the other library's builder does: again and again the two
/// neighbours whose merge is convex, has at most six vertices and removes the longest edge, among polygons of one
/// type. Its builder does it within each region that it has voxelised; here the whole mesh is one region, and its
/// triangles stay exactly as they are.
std::vector<Polygon> MergeTriangles(const Cells& cells, std::vector<Polygon> polygons)
{
    std::unordered_map<uint64_t, std::array<int, 2>> sides = EdgeSides(polygons);

    struct Candidate
    {
        int64_t value;
        int a;
        int b;
        int stampA;
        int stampB;
        bool operator<(const Candidate& other) const { return value < other.value; }
    };
    std::vector<int> stamps(polygons.size(), 0);
    std::vector<bool> alive(polygons.size(), true);
    std::priority_queue<Candidate> candidates;
    const auto offer = [&](int a, int b) {
        size_t edgeA = 0;
        size_t edgeB = 0;
        if (const int64_t value =
                MergeValue(cells, polygons[static_cast<size_t>(a)], polygons[static_cast<size_t>(b)], edgeA, edgeB);
            value >= 0) {
            candidates.push({value, a, b, stamps[static_cast<size_t>(a)], stamps[static_cast<size_t>(b)]});
        }
    };
    for (const auto& [edge, pair] : sides) {
        if (pair[1] >= 0) {
            offer(pair[0], pair[1]);
        }
    }

    while (!candidates.empty()) {
        const Candidate best = candidates.top();
        candidates.pop();
        const auto a = static_cast<size_t>(best.a);
        const auto b = static_cast<size_t>(best.b);
        if (!alive[a] || !alive[b] || stamps[a] != best.stampA || stamps[b] != best.stampB) {
            continue;
        }
        size_t edgeA = 0;
        size_t edgeB = 0;
        MergeValue(cells, polygons[a], polygons[b], edgeA, edgeB);
        const std::vector<int>& va = polygons[a].vertices;
        const std::vector<int>& vb = polygons[b].vertices;
        std::vector<int> merged;
        for (size_t i = 0; i + 1 < va.size(); ++i) {
            merged.push_back(va[(edgeA + 1 + i) % va.size()]);
        }
        for (size_t i = 0; i + 1 < vb.size(); ++i) {
            merged.push_back(vb[(edgeB + 1 + i) % vb.size()]);
        }
        sides.erase(EdgeKey(va[edgeA], va[(edgeA + 1) % va.size()]));
        for (size_t i = 0; i < vb.size(); ++i) {
            if (const auto it = sides.find(EdgeKey(vb[i], vb[(i + 1) % vb.size()])); it != sides.end()) {
                std::ranges::replace(it->second, best.b, best.a);
            }
        }
        polygons[a].vertices = std::move(merged);
        alive[b] = false;
        ++stamps[a];
        const std::vector<int>& v = polygons[a].vertices;
        for (size_t i = 0; i < v.size(); ++i) {
            const std::array<int, 2>& pair = sides.at(EdgeKey(v[i], v[(i + 1) % v.size()]));
            if (const int other = pair[0] == best.a ? pair[1] : pair[0]; other >= 0) {
                offer(best.a, other);
            }
        }
    }

    std::vector<Polygon> kept;
    for (size_t p = 0; p < polygons.size(); ++p) {
        if (alive[p]) {
            kept.push_back(std::move(polygons[p]));
        }
    }
    return kept;
}

/// The same triangles as a tile of the other library, merged into convex polygons of up to six vertices as that
/// library's own mesh builder merges the triangles of a region, and linked across shared edges. The builder's
/// voxelisation is left out, since it would change the geometry: it shrinks the sea by the walker's radius, snaps the
/// shore to its cells and simplifies it, so that its ways would not be those of the same triangles.
class DetourSea
{
public:
    DetourSea()
    {
        const MeshCfg& cfg = *TheSea().cfg;
        const std::vector<Coord>& vertices = *cfg.vertices();
        const std::vector<int32_t>& indices = *cfg.triangles();
        const float side = cfg.mapWidth();
        std::vector<unsigned short> verts;
        Cells cells;
        for (const Coord c : vertices) {
            const auto x = static_cast<unsigned short>(std::lround(static_cast<double>(c.X) / 1000 / kCellSize));
            const auto z = static_cast<unsigned short>(std::lround(static_cast<double>(c.Z) / 1000 / kCellSize));
            verts.insert(verts.end(), {x, 0, z});
            cells.push_back({x, z});
        }
        std::vector<Polygon> triangles;
        for (size_t t = 0; t < indices.size() / 3; ++t) {
            Polygon triangle{{indices[3 * t], indices[3 * t + 1], indices[3 * t + 2]},
                             cfg.GetTriangleType(static_cast<int32_t>(t))};
            // Counter-clockwise seen from above, as the other library's polygons run in its frame.
            if (!TurnsLeft(cells, triangle.vertices[0], triangle.vertices[1], triangle.vertices[2])) {
                std::swap(triangle.vertices[1], triangle.vertices[2]);
            }
            triangles.push_back(std::move(triangle));
        }
        const std::vector<Polygon> polygons = MergeTriangles(cells, std::move(triangles));
        m_Polygons = static_cast<int>(polygons.size());
        m_Triangles = static_cast<int>(indices.size() / 3);

        const std::unordered_map<uint64_t, std::array<int, 2>> sides = EdgeSides(polygons);
        constexpr unsigned short kNone = 0xffff;
        constexpr unsigned short kBorder = 0x800f;
        std::vector<unsigned short> polys(polygons.size() * 2 * kPolygonVertices, kNone);
        for (size_t p = 0; p < polygons.size(); ++p) {
            const std::vector<int>& v = polygons[p].vertices;
            unsigned short* const polygon = &polys[p * 2 * kPolygonVertices];
            for (size_t i = 0; i < v.size(); ++i) {
                const std::array<int, 2>& pair = sides.at(EdgeKey(v[i], v[(i + 1) % v.size()]));
                const int other = pair[0] == static_cast<int>(p) ? pair[1] : pair[0];
                polygon[i] = static_cast<unsigned short>(v[i]);
                polygon[kPolygonVertices + i] = other < 0 ? kBorder : static_cast<unsigned short>(other);
            }
        }
        std::vector<unsigned short> flags(polygons.size(), 1);
        std::vector<unsigned char> areas(polygons.size(), 0);

        dtNavMeshCreateParams params;
        std::memset(&params, 0, sizeof(params));
        params.verts = verts.data();
        params.vertCount = static_cast<int>(vertices.size());
        params.polys = polys.data();
        params.polyFlags = flags.data();
        params.polyAreas = areas.data();
        params.polyCount = m_Polygons;
        params.nvp = kPolygonVertices;
        params.walkableHeight = 2;
        params.walkableRadius = 0.5f;
        params.walkableClimb = 1;
        params.bmin[0] = 0;
        params.bmin[1] = -1;
        params.bmin[2] = 0;
        params.bmax[0] = side;
        params.bmax[1] = 1;
        params.bmax[2] = side;
        params.cs = kCellSize;
        params.ch = 0.5f;
        params.buildBvTree = true;
        unsigned char* data = nullptr;
        int size = 0;
        if (!dtCreateNavMeshData(&params, &data, &size)) {
            return;
        }
        m_Mesh.reset(dtAllocNavMesh());
        if (dtStatusFailed(m_Mesh->init(data, size, DT_TILE_FREE_DATA))) {
            m_Mesh.reset();
            return;
        }
        // A node for every polygon: no search runs out of them.
        m_Query.reset(dtAllocNavMeshQuery());
        if (dtStatusFailed(m_Query->init(m_Mesh.get(), m_Polygons))) {
            m_Query.reset();
        }
    }

    bool Ready() const { return m_Query != nullptr; }
    int Polygons() const { return m_Polygons; }
    int Triangles() const { return m_Triangles; }

    /// The corners of the straight path, start and end included, or 0 when no whole way was found.
    int Search(Coord from, Coord to)
    {
        const float start[3] = {static_cast<float>(from.X) / 1000, 0, static_cast<float>(from.Z) / 1000};
        const float end[3] = {static_cast<float>(to.X) / 1000, 0, static_cast<float>(to.Z) / 1000};
        const float extents[3] = {0.5f, 1, 0.5f};
        dtPolyRef startRef = 0;
        dtPolyRef endRef = 0;
        m_Query->findNearestPoly(start, extents, &m_Filter, &startRef, nullptr);
        m_Query->findNearestPoly(end, extents, &m_Filter, &endRef, nullptr);
        int count = 0;
        const dtStatus found = m_Query->findPath(startRef, endRef, start, end, &m_Filter, m_Path, &count, kMaxPath);
        // A partial path, one cut short by its buffer or by the nodes, is no way.
        if (dtStatusFailed(found) || dtStatusDetail(found, DT_PARTIAL_RESULT | DT_BUFFER_TOO_SMALL | DT_OUT_OF_NODES) ||
            count == 0 || m_Path[count - 1] != endRef) {
            return 0;
        }
        int corners = 0;
        const dtStatus straight =
            m_Query->findStraightPath(start, end, m_Path, count, m_Straight, nullptr, nullptr, &corners, kMaxPath);
        if (dtStatusFailed(straight) || dtStatusDetail(straight, DT_BUFFER_TOO_SMALL)) {
            return 0;
        }
        return corners;
    }

    /// The length of the last search's way, in world units.
    double Length(int corners) const
    {
        double length = 0;
        for (int i = 1; i < corners; ++i) {
            const float* a = &m_Straight[3 * (i - 1)];
            const float* b = &m_Straight[3 * i];
            length += std::hypot(b[0] - a[0], b[2] - a[2]);
        }
        return length;
    }

private:
    static constexpr int kMaxPath = 4096;
    static constexpr float kCellSize = 0.05f;

    struct FreeMesh
    {
        void operator()(dtNavMesh* mesh) const { dtFreeNavMesh(mesh); }
    };
    struct FreeQuery
    {
        void operator()(dtNavMeshQuery* query) const { dtFreeNavMeshQuery(query); }
    };

    std::unique_ptr<dtNavMesh, FreeMesh> m_Mesh;
    std::unique_ptr<dtNavMeshQuery, FreeQuery> m_Query;
    dtQueryFilter m_Filter;
    int m_Polygons = 0;
    int m_Triangles = 0;
    dtPolyRef m_Path[kMaxPath];
    float m_Straight[kMaxPath * 3];
};

double RouteLength(const std::vector<Coord>& route)
{
    double length = 0;
    for (size_t i = 1; i < route.size(); ++i) {
        length += std::hypot(static_cast<double>(route[i].X - route[i - 1].X) / 1000,
                             static_cast<double>(route[i].Z - route[i - 1].Z) / 1000);
    }
    return length;
}

double Median(std::vector<double> values)
{
    std::ranges::sort(values);
    return values[values.size() / 2];
}

/// Both sides must find a whole way for every request, and ways of the same length: a side that fails its searches,
/// or takes longer ways, would be quick for nothing. Empty when they do; else what differs.
std::string CompareTheWays(DetourSea& other)
{
    Sea& sea = TheSea();
    std::vector<double> ours;
    std::vector<double> theirs;
    for (const auto& [a, b] : sea.requests) {
        const std::vector<Coord>& route = sea.finder->Route(a, b, nullptr, false, false);
        const int corners = other.Search(a, b);
        if (route.empty() || corners == 0) {
            return Format("no whole way from ({0}, {1}) to ({2}, {3}): {4} corners here, {5} there", a.X, a.Z, b.X, b.Z,
                          route.size(), corners);
        }
        ours.push_back(RouteLength(route));
        theirs.push_back(other.Length(corners));
    }
    const double median = Median(ours);
    const double otherMedian = Median(theirs);
    std::fprintf(stderr, "nav_path: %d triangles merged into %d polygons; median ways %.3f here, %.3f there\n",
                 other.Triangles(), other.Polygons(), median, otherMedian);
    if (std::abs(median / otherMedian - 1) >= 0.02) {
        return Format("the median ways differ: {0} here, {1} there", median, otherMedian);
    }
    return {};
}

DetourSea& TheOtherSea()
{
    static DetourSea sea;
    return sea;
}

void SearchWithTheOtherLibrary(benchmark::State& state)
{
    Sea& sea = TheSea();
    DetourSea& other = TheOtherSea();
    if (!other.Ready()) {
        state.SkipWithError("the other library refused the mesh");
        return;
    }
    static const std::string differs = CompareTheWays(other);
    if (!differs.empty()) {
        state.SkipWithError(differs.c_str());
        return;
    }
    for (auto _ : state) {
        size_t missed = 0;
        for (const auto& [a, b] : sea.requests) {
            missed += other.Search(a, b) == 0 ? 1 : 0;
        }
        if (missed > 0) {
            state.SkipWithError("a search found no whole way");
            break;
        }
    }
}

const bench::Ratio kThreads4("nav_threads", SearchOnFourThreads, SearchOnOneThread, 0.35, bench::Ratio::Clock::Wall);
const bench::Ratio kPath("nav_path", SearchAndSmooth, SearchWithTheOtherLibrary, 1.0);

} // namespace
} // namespace QEL::Map::Nav
