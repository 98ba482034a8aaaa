#pragma once

#include "base/math/Vector2.h"
#include "map/navigation/Matrix.h"
#include "map/navigation/MeshCfg.h"
#include "map/navigation/NavMesh.h"
#include "map/navigation/ThreadContext.h"

#include <memory>
#include <optional>
#include <shared_mutex>
#include <vector>

namespace QEL::Map::Nav {

class InflectingVertexCache;
struct InflectVertex;

/// The path finder of one navigation mesh: finds the triangles under the two points, splices them into the edge
/// graph as two virtual nodes, searches the graph, and pulls a taut path through the crossed edges.
///
/// Worker requests (`multithreading`, each on a worker context of its own) run side by side. Single-threaded
/// requests, region switches and the end change what the workers read, so they wait until no worker request runs,
/// and workers wait for them. A request whose context is busy answers at once with no path.
class NaviMgr
{
public:
    /// The area in fixed-point units; a cell size of 0 takes the default. None, logged, for an area that the
    /// lookup grid cannot cover.
    static std::unique_ptr<NaviMgr> Create(int32_t minX, int32_t minZ, int32_t width, int32_t height, MeshCfg* meshCfg,
                                           int32_t searchGridSize, bool isRuntime);
    ~NaviMgr();

    std::unique_ptr<ThreadContext> CreateThreadContext(bool multithreading) const;

    /// The path in walking order: source, corners, destination; empty when there is none. Valid until the next
    /// request on the same context: callers copy it. Without a context a single-threaded request takes the main
    /// one; a worker request must bring its own.
    const std::vector<Geo::Coord>& Route(Geo::Coord srcCoord, Geo::Coord dstCoord, ThreadContext* context,
                                         bool multithreading, bool enableWalkToNearestEdge);

    int32_t GetPolygonIndex(Geo::Coord pt, std::span<const TriangleTypeSlot> typeSetting) const;
    /// The point 0.5 world units inside the outline edge nearest to `end`, or `end` when no edge is near.
    Geo::Coord FindNearestPoint(Geo::Coord start, Geo::Coord end);
    struct OutlineHit
    {
        Vector2 intersection;
        Vector2 nearestEdgeStart;
        Vector2 nearestEdgeEnd;
    };
    std::optional<OutlineHit> FindNearestOutlineEdge(Vector2 pos);

    /// Region ids here index the triangle type settings.
    void SetRegionState(int32_t regionID, bool enable);
    bool GetRegionState(int32_t regionID) const;
    /// Region ids here are those of the mesh's regions; 0 when the point lies in none.
    int32_t GetIntersectedRegionID(float centerX, float centerZ) const;
    /// None, not an empty list, when no region meets the circle.
    std::optional<std::vector<int32_t>> GetIntersectedRegionIDs(float centerX, float centerZ, float radius) const;

    void OnDestroy();

    // Smoothing: a taut path through the crossed edges in walking order, ending in a point at the destination, that
    // bends only at their inflection points.
    /// Appends the corners after `startCoord` and then `endCoord`; nothing for no edges or a start at the end.
    static void FindWay(std::span<const Geo::Edge* const> edgeList, std::vector<Geo::Coord>& ways, int startEdge,
                        Geo::Coord startCoord, Geo::Coord endCoord, InflectingVertexCache& cache);
    /// The corner at which the way from `curCoord` through the edges from `startEdge` on first turns; null when the
    /// end is in sight.
    static InflectVertex* FindNextInflectVertice(std::span<const Geo::Edge* const> edgeList, int startEdge,
                                                 Geo::Coord curCoord, InflectingVertexCache& cache);
    /// Narrows the funnel to the edge, or gives the side that the edge lies wholly beyond.
    static InflectVertex* FindInflectVertice(InflectVertex*& curLVec, InflectVertex*& curRVec, InflectVertex* lVec,
                                             InflectVertex* rVec, bool& found);

    const NavMesh& mesh() const { return *mMesh; }
    const Matrix& graph() const { return mGraph; }
    std::span<const TriangleTypeSlot> triangleSettings() const { return mMesh->triangleSettings(); }
    ThreadContext* mainThreadContext() const { return mMainThreadContext.get(); }

private:
    explicit NaviMgr(std::unique_ptr<NavMesh> mesh);

    const std::vector<Geo::Coord>& RouteInternal(Geo::Coord srcCoord, Geo::Coord dstCoord, ThreadContext* context,
                                                 bool multithreading, bool enableWalkToNearestEdge, bool tryOnceMore);
    const std::vector<Geo::Coord>& Search(Geo::Coord srcCoord, Geo::Coord& dstCoord, ThreadContext& context,
                                          bool multithreading, bool enableWalkToNearestEdge, int32_t& srcPolygon,
                                          int32_t& dstPolygon);
    const std::vector<int32_t>* FindPathInternal(Geo::Coord srcCoord, Geo::Coord dstCoord, int32_t srcPolygonIndex,
                                                 int32_t dstPolygonIndex, std::span<const TriangleTypeSlot> typeSetting,
                                                 ThreadContext& context, bool multithreading);

    // Smoothing.
    std::vector<const Geo::Edge*>& GetPathEdges(const std::vector<int32_t>& prev, Geo::Coord dstCoord,
                                                ThreadContext& context, bool multithreading) const;

    const std::vector<Geo::Coord> mEmptyCoordinates;
    std::unique_ptr<NavMesh> mMesh;
    Matrix mGraph;
    std::unique_ptr<ThreadContext> mMainThreadContext;
    /// Shared by worker requests, held alone by everything that changes what they read.
    mutable std::shared_mutex mSearchLock;
    bool mDestroyed = false;
};

} // namespace QEL::Map::Nav
