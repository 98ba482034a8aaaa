#pragma once

#include "base/bytes/Bytes.h"
#include "base/math/Vector2.h"
#include "base/math/Vector2Int.h"
#include "map/navigation/Coord.h"
#include "map/navigation/Triangle.h"
#include "map/navigation/TriangleQuadTree.h"
#include "map/navigation/TriangleTypeSetting.h"
#include "map/resource/IMapResourceMgr.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace QEL::Map::Nav {

/// A named part of the navigation mesh, with a quad tree over its triangles to tell whether a point lies in it.
struct NavMeshRegion
{
    std::unique_ptr<ITriangleQuadTree> quadTree;
    int32_t regionID = 0;
    /// Kept from the file; the navigation reads nothing of it.
    bool isSpecialRegion = true;

    void OnDestroy() { quadTree.reset(); }
};

/// Triangles [startIndex, endIndex] have `type`.
struct TypeRange
{
    uint16_t type = 0;
    int32_t startIndex = 0;
    int32_t endIndex = 0;
};

/// The preloaded files of a map by path; none for a path that was not preloaded.
using MapStreamTable = std::function<TextStream(const std::string& path)>;

/// A map's navigation mesh as its file holds it: the binary form that maps ship (versions 1 to 11) or the JSON form.
/// Reading checks every count and index, so that a damaged file gives no configuration and never a bad mesh.
/// The mesh that is built from it takes its tables over.
class MeshCfg
{
public:
    MeshCfg();

    /// JSON when the path ends in "json", else binary. None, logged, when the file is missing or damaged.
    static std::unique_ptr<MeshCfg> CreateMeshCfg(const std::string& filePath, const MapStreamTable& streams);
    /// From the stream table when there is one, else from the map's resources.
    static std::unique_ptr<MeshCfg> CreateFromBinary(const std::string& filePath, const MapStreamTable& streams);
    static std::unique_ptr<MeshCfg> CreateFromStream(const TextStream& stream);
    /// The bytes of a binary file.
    static std::unique_ptr<MeshCfg> CreateFromBytes(ByteSpan bytes);
    static std::unique_ptr<MeshCfg> CreateFromJson(const std::string& filePath);
    static std::unique_ptr<MeshCfg> CreateFromJsonText(std::string_view text);

    /// Builds the regions: region i covers the triangles after region i - 1's end up to its own end.
    void CreateNavMeshRegions(const std::vector<int32_t>& regionEndTriangleIndex, const std::vector<int32_t>& regionIDs,
                              const std::vector<bool>& isSpecialRegion);

    /// One triangle per three indices, with the edge ids of the file.
    std::vector<Geo::Triangle> GenTrianglesInRuntime() const;
    /// The same with edge ids of -1, for the mesh to number.
    std::vector<Geo::Triangle> GenTrianglesInEditor() const;
    uint16_t GetTriangleType(int32_t triangleIndex) const;
    int32_t TriangleCount() const { return static_cast<int32_t>(mTriangles->size() / 3); }

    int32_t id() const { return mID; }
    float minX() const { return mMinX; }
    float minZ() const { return mMinZ; }
    float mapWidth() const { return mMapWidth; }
    float mapHeight() const { return mMapHeight; }
    float defaultNavmeshInflectionDistance() const { return mDefaultNavmeshInflectionDistance; }
    void SetDefaultNavmeshInflectionDistance(float v) { mDefaultNavmeshInflectionDistance = v; }
    float outlineEdgeGridSize() const { return mOutlineEdgeGridSize; }
    void SetOutlineEdgeGridSize(float v) { mOutlineEdgeGridSize = v; }
    const std::shared_ptr<const std::vector<Geo::Coord>>& vertices() const { return mVertices; }
    const std::shared_ptr<const std::vector<int32_t>>& triangles() const { return mTriangles; }
    const std::vector<Vector2Int>& sharedEdgesStartAndEndVertexIndex() const
    {
        return mSharedEdgesStartAndEndVertexIndex;
    }
    const std::vector<Vector2Int>& sharedEdgesAdjacentTriangleIndex() const
    {
        return mSharedEdgesAdjacentTriangleIndex;
    }
    const std::vector<Vector2Int>& outlineEdges() const { return mOutlineEdges; }
    const std::vector<Vector2>& outlineEdgeVertices() const { return mOutlineEdgeVertices; }
    const std::optional<std::vector<uint16_t>>& triangleTypes() const { return mTriangleTypes; }
    std::vector<TriangleTypeSlot>& defaultTypeSettings() { return mDefaultTypeSettings; }
    const std::vector<TriangleTypeSlot>& defaultTypeSettings() const { return mDefaultTypeSettings; }
    std::vector<std::shared_ptr<NavMeshRegion>>& navMeshRegions() { return mNavMeshRegions; }

private:
    friend class MeshCfgReader;
    friend class NavMeshFileWriter;

    int32_t mID = 0;
    float mMinX = 0;
    float mMinZ = 0;
    float mMapWidth = 0;
    float mMapHeight = 0;
    float mDefaultNavmeshInflectionDistance = 0;
    float mOutlineEdgeGridSize = 0;
    std::shared_ptr<const std::vector<Geo::Coord>> mVertices;
    std::shared_ptr<const std::vector<int32_t>> mTriangles;
    std::vector<std::array<int32_t, 3>> mTriangleEdgeIDs;
    std::vector<Vector2Int> mSharedEdgesStartAndEndVertexIndex;
    std::vector<Vector2Int> mSharedEdgesAdjacentTriangleIndex;
    std::vector<Vector2Int> mOutlineEdges;
    std::vector<Vector2> mOutlineEdgeVertices;
    std::optional<std::vector<uint16_t>> mTriangleTypes;
    std::optional<std::vector<TypeRange>> mTriangleTypeRanges;
    std::vector<TriangleTypeSlot> mDefaultTypeSettings;
    /// Empty slots are none.
    std::vector<std::shared_ptr<NavMeshRegion>> mNavMeshRegions;
};

} // namespace QEL::Map::Nav
