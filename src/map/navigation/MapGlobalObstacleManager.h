#pragma once

#include "base/math/Vector2.h"
#include "base/math/Vector2Int.h"
#include "base/math/Vector3.h"
#include "base/object/Ptr.h"
#include "base/object/Ref.h"
#include "map/core/ObstacleServices.h"
#include "map/data/TerramoldData.h"
#include "map/navigation/ObstacleHit.h"
#include "map/navigation/TriangleQuadTree.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace engine {
class Material;
} // namespace engine

namespace QEL::Map {

class INavigationMap;

/// The fixed obstacles of one map data binding: triangle meshes on the ground, their outline with a grid of the
/// edges for segment queries, and an optional bitmap of blocked cells. Construction builds the query data only and
/// touches no engine object, so that it can run while a map loads away from the main thread. The queries may run
/// on several threads at once; the view runs on the main thread.
class MapGlobalObstacleManager : public IMapGlobalObstacleManager
{
public:
    /// The outline: edges between vertices, each in the direction it was given.
    class Edges
    {
    public:
        Edges() = default;
        Edges(std::vector<Vector2Int> edges, std::vector<Vector2> edgeVertices)
            : mEdges(std::move(edges)), mEdgeVertices(std::move(edgeVertices))
        {}
        /// The index of an equal vertex, or of the vertex appended.
        int32_t AddVertex(Vector2 pos);
        void AddEdge(Vector2 startPos, Vector2 endPos);
        const std::vector<Vector2Int>& edges() const { return mEdges; }
        const std::vector<Vector2>& edgeVertices() const { return mEdgeVertices; }

    private:
        std::vector<Vector2Int> mEdges;
        std::vector<Vector2> mEdgeVertices;
    };

    /// One obstacle mesh.
    struct Block
    {
        std::unique_ptr<ITriangleQuadTree> quadTree;
        Ref<Node> obstacleObject;
    };

    /// `map` is the map that owns this manager.
    MapGlobalObstacleManager(std::string name, std::shared_ptr<INavigationMap> map, float mapWidth, float mapHeight,
                             bool isCircleMap, std::string obstacleMaterialPath,
                             std::vector<Ptr<config::MeshData>> meshes,
                             std::optional<std::vector<uint8_t>> gridObstacles, float gridSize, bool createUV,
                             std::string prefabPath, float yOffset,
                             const config::MapGlobalObstacleOutlineEdgesData& outlineEdges);
    ~MapGlobalObstacleManager() override;

    void OnDestroy() override;
    void InitView() override;
    /// The crossing of the segment with the outline nearest to `start`; the outputs are zero when there is none.
    bool FindIntersectionFast(Vector2 start, Vector2 end, Vector2& intersection, Vector2& normal,
                              Vector2& edgeDirection) override;
    /// The circle touches an obstacle or leaves the map.
    bool IsIntersectedWithObstacles(float centerX, float centerZ, float radius) override;
    /// The point lies in an obstacle or outside the map.
    bool IsPointIntersectedWithObstacles(float posX, float posZ) override;
    /// The obstacle grid marks the cell blocked; false for a cell that it does not hold.
    bool IsGridCollidedWithObstacle(int32_t gridX, int32_t gridY) override;
    void SetIsGlobalObstaclesVisible(bool visible) override;

    /// The same, with the normal the outline's direction turned a quarter to the left.
    std::optional<ObstacleHit> FindIntersectionFast(Vector2 start, Vector2 end);

    void InitGridObstacles(std::optional<std::vector<uint8_t>> gridObstacles, float gridSize);
    /// Tests every outline edge; without an outline, first builds one from the first mesh while mesh data are held.
    std::optional<ObstacleHit> FindIntersectionInEditor(Vector2 start, Vector2 end);
    /// The outline of a triangle mesh: the edges of one triangle only, in their triangle's direction.
    void CreateOutlineEdges(const std::vector<Vector2>& meshVertices, const std::vector<int32_t>& meshIndices);
    void CreateTexturePlane() {}
    void DestroyTexturePlane() {}

    const std::string& obstacleMaterialPath() const { return mObstacleViewMaterialPath; }
    float gridSize() const { return mGridSize; }
    const Edges& outlineEdges() const { return mOutlineEdges; }
    const std::vector<Block>& blocks() const { return mBlocks; }
    const Ref<Node>& root() const { return mRoot; }
    /// Columns and rows of the edge grid; zero when there is none.
    int horizontalEdgeGridCount() const { return mHorizontalEdgeGridCount; }

private:
    void BuildEdgeGrids(float cellSize);
    std::pair<int64_t, int64_t> CellOf(Vector2 p) const;
    std::optional<ObstacleHit> Nearest(Vector2 start, Vector2 end, const std::vector<int32_t>& candidates) const;
    std::vector<int32_t>* RequireEdgesToCheck();
    void ReleaseEdgesToCheck(std::vector<int32_t>* set);
    Ref<Node> CreateObstacleView(const std::string& materialPath, const std::vector<Vector2>& vertices,
                                 const std::vector<int32_t>& indices, bool createUV, size_t largestVertexCount);

    Edges mOutlineEdges;
    /// Cell (column, row) at column + row * columns; empty cells hold nothing.
    std::vector<std::vector<int32_t>> mEdgeGrids;
    float mEdgeGridsMinX = 0;
    float mEdgeGridsMinZ = 0;
    int mHorizontalEdgeGridCount = 0;
    int mVerticalEdgeGridCount = 0;
    float mEdgeGridSize = 0;
    std::mutex mEdgesToCheckPoolLock;
    std::vector<std::unique_ptr<std::vector<int32_t>>> mEdgesToCheckPool;
    std::vector<Block> mBlocks;
    float mMapWidth;
    float mMapHeight;
    bool mIsCircleMap;
    std::shared_ptr<INavigationMap> mMap;
    std::string mName;
    std::vector<Ptr<config::MeshData>> mMeshData;
    float mGridSize = 0;
    std::optional<std::vector<uint8_t>> mObstacleGrids;

    Ref<Node> mRoot;
    Ptr<Material> mObstacleMaterial;
    std::string mObstacleViewMaterialPath;
    std::string mPrefabPath;
    Ref<Node> mPrefab;
    float mYOffset;
    bool mCreateGlobalObstacleMeshUV = true;
    std::vector<Vector3> mTempCache;
};

} // namespace QEL::Map
