/*
 * Finds baked tile meshes through a path built from the map's data folder, and keeps a separate
 * table of template meshes by prefab path. The two do not feed each other, so falling back from
 * one to the other is the caller's task.
 */
#include "map/terrain/TerrainHeightMeshManager.h"

#include "engine/render/Mesh.h"
#include "map/core/Map.h"
#include "map/data/MapCoreDef.h"
#include "map/resource/MapModuleResourceMgr.h"

namespace QEL::Map {

Ptr<engine::Mesh> TerrainHeightMeshManager::GetHeightMesh(int32_t tileX, int32_t tileY, int32_t lod)
{
    const auto key = std::make_tuple(tileX, tileY, lod);
    auto found = mMeshPath.find(key);
    if (found == mMeshPath.end()) {
        const std::string folder = mMap ? mMap->dataFolder() : std::string();
        // Only the path is remembered, with the data folder of the first request; whether the file
        // exists is asked on each call.
        found = mMeshPath.emplace(key, MapCoreDef::GetTerrainMeshPath(folder, tileX, tileY, lod)).first;
    }
    // A tile without a baked mesh keeps its template's, which is no mistake worth a line in the log.
    return MapModuleResourceMgr::Exists(found->second) ? MapModuleResourceMgr::LoadResource<engine::Mesh>(found->second)
                                                       : nullptr;
}

void TerrainHeightMeshManager::SetOriginalMesh(const std::string& prefabPath, Ptr<engine::Mesh> mesh)
{
    mTileOriginalMesh[prefabPath] = std::move(mesh);
}

Ptr<engine::Mesh> TerrainHeightMeshManager::GetOriginalMesh(const std::string& prefabPath) const
{
    const auto found = mTileOriginalMesh.find(prefabPath);
    return found == mTileOriginalMesh.end() ? nullptr : found->second;
}

} // namespace QEL::Map
