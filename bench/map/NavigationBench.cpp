// Path searches on the sample world's navigation mesh: the same searches from four threads against one, and the path
// finder against the navigation library that a developer would otherwise pick, on the same triangles.

#include "map/navigation/MeshCfg.h"
#include "map/navigation/NaviMgr.h"
#include "mapgen/SampleWorldMap.h"
#include "support/Ratio.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>

#include <atomic>
#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <thread>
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
/// finish together, however the machine schedules them.
size_t SearchShare(NaviMgr& finder, ThreadContext& context, std::atomic<size_t>& next)
{
    const auto& requests = TheSea().requests;
    size_t corners = 0;
    for (size_t i = next++; i < requests.size(); i = next++) {
        corners += finder.Route(requests[i].first, requests[i].second, &context, true, false).size();
    }
    return corners;
}

void SearchOnFourThreads(benchmark::State& state)
{
    Sea& sea = TheSea();
    std::vector<std::unique_ptr<ThreadContext>> contexts;
    for (int i = 0; i < kThreads; ++i) {
        contexts.push_back(sea.finder->CreateThreadContext(true));
    }
    for (auto _ : state) {
        std::vector<size_t> corners(kThreads);
        std::atomic<size_t> next = 0;
        {
            std::vector<std::jthread> threads;
            for (size_t i = 0; i < kThreads; ++i) {
                threads.emplace_back([&, i] { corners[i] = SearchShare(*sea.finder, *contexts[i], next); });
            }
        }
        benchmark::DoNotOptimize(corners.data());
    }
}

void SearchOnOneThread(benchmark::State& state)
{
    Sea& sea = TheSea();
    const std::unique_ptr<ThreadContext> context = sea.finder->CreateThreadContext(true);
    for (auto _ : state) {
        size_t corners = 0;
        std::atomic<size_t> next = 0;
        std::jthread([&] { corners = SearchShare(*sea.finder, *context, next); }).join();
        benchmark::DoNotOptimize(corners);
    }
}

void SearchAndSmooth(benchmark::State& state)
{
    Sea& sea = TheSea();
    for (auto _ : state) {
        size_t corners = 0;
        for (const auto& [a, b] : sea.requests) {
            corners += sea.finder->Route(a, b, nullptr, false, false).size();
        }
        benchmark::DoNotOptimize(corners);
    }
}

/// The same triangles as a tile of the other library: one polygon per triangle, linked across shared edges.
class DetourSea
{
public:
    DetourSea()
    {
        const MeshCfg& cfg = *TheSea().cfg;
        const std::vector<Coord>& vertices = *cfg.vertices();
        const std::vector<int32_t>& indices = *cfg.triangles();
        const float side = cfg.mapWidth();
        constexpr float kCellSize = 0.5f;
        std::vector<unsigned short> verts;
        for (const Coord c : vertices) {
            verts.insert(verts.end(), {static_cast<unsigned short>(static_cast<float>(c.X) / 1000 / kCellSize), 0,
                                       static_cast<unsigned short>(static_cast<float>(c.Z) / 1000 / kCellSize)});
        }
        const size_t triangles = indices.size() / 3;
        std::vector<unsigned short> polys(triangles * 6, 0);
        std::map<std::pair<int32_t, int32_t>, std::pair<int, int>> edges;
        for (size_t t = 0; t < triangles; ++t) {
            // Counter-clockwise seen from above, as the other library's polygons run in its frame.
            int32_t v[3] = {indices[3 * t], indices[3 * t + 1], indices[3 * t + 2]};
            const Coord a = vertices[static_cast<size_t>(v[0])];
            const Coord b = vertices[static_cast<size_t>(v[1])];
            const Coord c = vertices[static_cast<size_t>(v[2])];
            const int64_t cross =
                static_cast<int64_t>(b.X - a.X) * (c.Z - a.Z) - static_cast<int64_t>(b.Z - a.Z) * (c.X - a.X);
            if (cross > 0) {
                std::swap(v[1], v[2]);
            }
            for (int j = 0; j < 3; ++j) {
                polys[t * 6 + static_cast<size_t>(j)] = static_cast<unsigned short>(v[j]);
                polys[t * 6 + 3 + static_cast<size_t>(j)] = 0x800f;
                const auto key = std::minmax(v[j], v[(j + 1) % 3]);
                const auto [it, added] = edges.try_emplace({key.first, key.second}, static_cast<int>(t), j);
                if (!added) {
                    const auto [other, otherEdge] = it->second;
                    polys[t * 6 + 3 + static_cast<size_t>(j)] = static_cast<unsigned short>(other);
                    polys[static_cast<size_t>(other) * 6 + 3 + static_cast<size_t>(otherEdge)] =
                        static_cast<unsigned short>(t);
                }
            }
        }
        std::vector<unsigned short> flags(triangles, 1);
        std::vector<unsigned char> areas(triangles, 0);

        dtNavMeshCreateParams params;
        std::memset(&params, 0, sizeof(params));
        params.verts = verts.data();
        params.vertCount = static_cast<int>(vertices.size());
        params.polys = polys.data();
        params.polyFlags = flags.data();
        params.polyAreas = areas.data();
        params.polyCount = static_cast<int>(triangles);
        params.nvp = 3;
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
        m_Query.reset(dtAllocNavMeshQuery());
        if (dtStatusFailed(m_Query->init(m_Mesh.get(), 4096))) {
            m_Query.reset();
        }
    }

    bool Ready() const { return m_Query != nullptr; }

    /// The corners of the straight path, or 0 when there is none.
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
        if (dtStatusFailed(m_Query->findPath(startRef, endRef, start, end, &m_Filter, m_Path, &count, kMaxPath)) ||
            count == 0) {
            return 0;
        }
        int corners = 0;
        m_Query->findStraightPath(start, end, m_Path, count, m_Straight, nullptr, nullptr, &corners, kMaxPath);
        return corners;
    }

private:
    static constexpr int kMaxPath = 1024;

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
    dtPolyRef m_Path[kMaxPath];
    float m_Straight[kMaxPath * 3];
};

void SearchWithTheOtherLibrary(benchmark::State& state)
{
    Sea& sea = TheSea();
    DetourSea other;
    if (!other.Ready()) {
        state.SkipWithError("the other library refused the mesh");
        return;
    }
    // A yardstick that fails its searches would be quick for nothing: it must find the ways that the finder finds.
    size_t found = 0;
    size_t ours = 0;
    for (const auto& [a, b] : sea.requests) {
        found += other.Search(a, b) > 0 ? 1 : 0;
        ours += sea.finder->Route(a, b, nullptr, false, false).empty() ? 0 : 1;
    }
    if (found < ours * 99 / 100) {
        state.SkipWithError("the other library finds fewer ways than the finder");
        return;
    }
    for (auto _ : state) {
        size_t corners = 0;
        for (const auto& [a, b] : sea.requests) {
            corners += static_cast<size_t>(other.Search(a, b));
        }
        benchmark::DoNotOptimize(corners);
    }
}

const bench::Ratio kThreads4("nav_threads", SearchOnFourThreads, SearchOnOneThread, 0.35, bench::Ratio::Clock::Wall);
const bench::Ratio kPath("nav_path", SearchAndSmooth, SearchWithTheOtherLibrary, 1.5);

} // namespace
} // namespace QEL::Map::Nav
