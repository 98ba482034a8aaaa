#pragma once

#include "base/math/Vector2.h"
#include "base/math/Vector2Int.h"
#include "map/navigation/Edge.h"
#include "map/navigation/MeshCfg.h"
#include "map/navigation/NavConst.h"
#include "map/navigation/SearchGrid.h"
#include "map/navigation/Triangle.h"

#include <array>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <vector>

namespace QEL::Map::Nav {

struct ThreadContext;

/// The navigation mesh in memory: triangles over its own vertex table, the edge table whose entries are the
/// search's graph nodes, a grid to find the triangle under a point, the outline with a grid for nearest-edge
/// queries, the type settings that carry the regions' on/off state, and the regions.
///
/// Built once, then read by every search. Only two things change later: the walkable flags and entries 0 and 1 of
/// the edge table; the path finder keeps those writes apart from its readers.
class NavMesh
{
public:
    struct OutlineEdges
    {
        std::vector<Vector2Int> mEdges;
        std::vector<Vector2> mEdgeVertices;
    };

    /// The area in fixed-point units; a cell size of 0 takes the default.
    NavMesh(int32_t minX, int32_t minZ, int32_t width, int32_t height, int32_t searchGridSize);
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    /// With the shared edges of the file; without them, as in the editor.
    void InitInRuntime(MeshCfg& conf);
    /// Works the shared edges and the outline out from the triangles.
    void InitInEditor(MeshCfg& conf);

    /// The walkable triangle under the point, or `StubIndex`.
    int32_t GetPolygonIndexByCoord(Geo::Coord p, std::span<const TriangleTypeSlot> typeSetting) const;
    void SetRegionState(int32_t regionID, bool walkable);

    Geo::Edge& GetAdjacentEdge(int32_t edgeID) { return mAdjacentEdges[static_cast<size_t>(edgeID)]; }
    const Geo::Edge& GetAdjacentEdge(int32_t edgeID) const { return mAdjacentEdges[static_cast<size_t>(edgeID)]; }
    /// The context's own virtual edges for ids 0 and 1; none for a negative id.
    const Geo::Edge* GetAdjacentEdgeWithMultithreading(int32_t edgeID, const ThreadContext& context) const;
    /// Makes `edge` the single point and installs it as entry `edgeKey` (0 or 1).
    void GenVirtualEdges(int32_t edgeKey, Geo::Coord point, Geo::Edge& edge);
    /// The same in the context only.
    static void GenVirtualEdgesWithMultithreading(int32_t edgeKey, Geo::Coord point, ThreadContext& context);
    bool IsAdjacencyEdge(int32_t edgeID) const
    {
        return edgeID >= 0 && static_cast<size_t>(edgeID) < mAdjacentEdges.size();
    }
    static std::array<std::pair<int32_t, int32_t>, 3> GenEdgeKeys(const Geo::Triangle& t);

    std::vector<int32_t>* RequireTempBuffer();
    void ReleaseTempBuffer(std::vector<int32_t>* set);
    /// The outline edges listed in the cells of the square of side `size` around `center`, each once.
    void GetEdgesToCheck(Vector2 center, float size, std::vector<int32_t>& edgesToCheck) const;
    std::pair<int64_t, int64_t> PositionToCoordinate(float x, float y) const;

    void OnDestroy();

    const SearchGrid& polygonGrid() const { return mPolygonGrid; }
    std::span<const Geo::Edge> adjacentEdges() const { return mAdjacentEdges; }
    std::span<const Geo::Triangle> triangles() const { return mTriangles; }
    std::span<const Geo::Coord> vertices() const { return *mAllVertices; }
    const OutlineEdges& outlineEdges() const { return mOutlineEdges; }
    const std::vector<std::shared_ptr<NavMeshRegion>>& navMeshRegions() const { return mNavMeshRegions; }
    /// Empty when the mesh has no type settings: every triangle is walkable then.
    std::span<const TriangleTypeSlot> triangleSettings() const { return mTriangleSettings; }
    float gridSize() const { return mEdgeGridSize; }

private:
    void SetCommonTables(MeshCfg& conf, std::vector<Geo::Triangle> triangles);
    void BuildRuntimeEdgeGrids(float gridSize);
    void FillPolygonGrid();

    float mEdgeGridsMinX = 0;
    float mEdgeGridsMinZ = 0;
    float mEdgeGridSize = 0;
    int32_t mHorizontalEdgeGridCount = 0;
    int32_t mVerticalEdgeGridCount = 0;
    /// Cell (column j, row i) at j + i * columns; empty cells hold nothing.
    std::vector<std::vector<int32_t>> mEdgeGrids;
    std::mutex mEdgesToCheckPoolLock;
    std::vector<std::unique_ptr<std::vector<int32_t>>> mEdgesToCheckPool;
    OutlineEdges mOutlineEdges;
    SearchGrid mPolygonGrid;
    std::vector<Geo::Edge> mAdjacentEdges;
    std::vector<Geo::Triangle> mTriangles;
    std::shared_ptr<const std::vector<Geo::Coord>> mAllVertices;
    std::vector<TriangleTypeSlot> mTriangleSettings;
    std::vector<std::shared_ptr<NavMeshRegion>> mNavMeshRegions;
};

} // namespace QEL::Map::Nav
