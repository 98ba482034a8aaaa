#pragma once

#include "map/Fwd.h"

#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <unordered_map>

namespace engine {
class Mesh;
} // namespace engine

namespace QEL::Map {

class Map;

/// The baked height meshes of a ground's tiles, by cell and detail level, and the meshes that the tiles' own
/// templates carry. Main thread.
class TerrainHeightMeshManager
{
public:
    explicit TerrainHeightMeshManager(const Ref<Map>& map) : mMap(map) {}

    /// Loaded anew on each call; none when the tile has no baked mesh.
    Ptr<engine::Mesh> GetHeightMesh(int32_t tileX, int32_t tileY, int32_t lod);
    void SetOriginalMesh(const std::string& prefabPath, Ptr<engine::Mesh> mesh);
    /// None when none was registered for the template.
    Ptr<engine::Mesh> GetOriginalMesh(const std::string& prefabPath) const;

private:
    std::unordered_map<std::string, Ptr<engine::Mesh>> mTileOriginalMesh;
    std::map<std::tuple<int32_t, int32_t, int32_t>, std::string> mMeshPath;
    Ref<Map> mMap;
};

} // namespace QEL::Map
