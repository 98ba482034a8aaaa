/*
 * InitView builds the drawn obstacles under mRoot: it loads the object at mPrefabPath or, when
 * that path is empty, passes the entries of mMeshData to CreateObstacleView and keeps each result
 * in the block of the same index. CreateObstacleView lays the 2D vertices flat, drops bad
 * triangles, splits the rest into sub-meshes and picks a material. SetIsGlobalObstaclesVisible
 * then switches the root, and OnDestroy removes it and clears the blocks. Outside an editor map
 * InitView ends by clearing the mesh data, so a second call would have no meshes to build from.
 */
#include "core/log/D.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "engine/scene/Node.h"
#include "map/module/MapModule.h"
#include "map/navigation/INavigationMap.h"
#include "map/navigation/MapGlobalObstacleManager.h"
#include "map/resource/MapModuleResourceMgr.h"
#include "map/utils/Utils.h"

#include <algorithm>

// The drawn half of the fixed obstacles: one flat mesh object per obstacle mesh, or a ready-made object, under one
// hidden root of the map. Main thread only.

namespace QEL::Map {
namespace {

/// Indices per sub-mesh: a whole number of triangles.
constexpr size_t kSubMeshIndices = 60000;
// At this count the highest index is 65533, which 16 bits can hold; a larger mesh is read from its
// 32-bit list.
constexpr size_t kMost16BitVertices = 65534;

} // namespace

void MapGlobalObstacleManager::InitView()
{
    mRoot = Node::Create(mName, mMap ? mMap->root() : nullptr);
    // The root stays inactive until SetIsGlobalObstaclesVisible(true).
    mRoot->SetActive(false);
    mRoot->SetLocalPosition({0, mYOffset, 0});
    if (!mPrefabPath.empty()) {
        // A missing ready-made view leaves the obstacles undrawn; they still answer every query.
        mPrefab =
            MapModuleResourceMgr::Exists(mPrefabPath) ? MapModuleResourceMgr::LoadGameObject(mPrefabPath) : nullptr;
        if (mPrefab) {
            mPrefab->SetParent(mRoot, false);
        } else {
            D::I().Warning("the obstacle view {0} does not load", mPrefabPath);
        }
    }
    if (!mMeshData.empty()) {
        // The largest vertex count goes to every CreateObstacleView call, so the shared scratch
        // buffer is reserved once and not regrown mesh by mesh.
        size_t largest = 0;
        for (const Ptr<config::MeshData>& mesh : mMeshData) {
            largest = std::max(largest, mesh ? mesh->obstacleVertices.size() : 0);
        }
        if (mPrefabPath.empty()) {
            // Meshes and blocks pair up by index; the shorter list ends the loop, and a null mesh
            // leaves its block without an object.
            for (size_t i = 0; i < mMeshData.size() && i < mBlocks.size(); ++i) {
                const config::MeshData* mesh = mMeshData[i].Get();
                if (mesh == nullptr) {
                    continue;
                }
                std::vector<int32_t> indices;
                if (mesh->obstacleVertices.size() <= kMost16BitVertices && mesh->obstacleShortIndices) {
                    indices.assign(mesh->obstacleShortIndices->begin(), mesh->obstacleShortIndices->end());
                } else {
                    // Without either index list the object is still created, with a mesh that has
                    // vertices but no triangles.
                    indices = mesh->obstacleIntIndices.value_or(std::vector<int32_t>());
                }
                mBlocks[i].obstacleObject = CreateObstacleView(mObstacleViewMaterialPath, mesh->obstacleVertices,
                                                               indices, mCreateGlobalObstacleMeshUV, largest);
            }
        }
    }
    mTempCache = {};
    // Only an editor map keeps the source meshes after the views are built.
    if (!(mMap && mMap->IsEditorMap())) {
        mMeshData.clear();
    }
}

Ref<Node> MapGlobalObstacleManager::CreateObstacleView(const std::string& materialPath,
                                                       const std::vector<Vector2>& vertices,
                                                       const std::vector<int32_t>& indices, bool createUV,
                                                       size_t largestVertexCount)
{
    const Ref<Node> block = Node::Create("Obstacle Block");
    block->SetParent(mRoot, false);
    const Ref<MeshRenderer> renderer = block->AddComponent<MeshRenderer>();

    if (mTempCache.capacity() < largestVertexCount) {
        mTempCache.reserve(largestVertexCount);
    }
    mTempCache.clear();
    for (const Vector2 v : vertices) {
        // The 2D y becomes the scene's z. Height stays 0 here because the root already carries
        // mYOffset.
        mTempCache.emplace_back(v.x, 0, v.y);
    }
    const Ptr<Mesh> mesh = New<Mesh>();
    mesh->SetVertices(mTempCache);

    // Indices that name no vertex are left out, with the rest of their triangle.
    std::vector<std::uint32_t> valid;
    valid.reserve(indices.size());
    // One or two indices left over at the end form no triangle and are skipped: with 7 indices the
    // loop visits 0 and 3, and index 6 is unused.
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        const bool inRange = std::all_of(
            indices.begin() + static_cast<std::ptrdiff_t>(i), indices.begin() + static_cast<std::ptrdiff_t>(i + 3),
            [&](int32_t index) { return index >= 0 && static_cast<size_t>(index) < vertices.size(); });
        if (inRange) {
            valid.insert(valid.end(), indices.begin() + static_cast<std::ptrdiff_t>(i),
                         indices.begin() + static_cast<std::ptrdiff_t>(i + 3));
        }
    }
    // Rounds up, with at least one piece: 150000 indices give 3 pieces of 60000, 60000 and 30000,
    // and an empty list gives one empty piece.
    const int pieces = std::max(1, static_cast<int>((valid.size() + kSubMeshIndices - 1) / kSubMeshIndices));
    mesh->SetSubMeshCount(pieces);
    for (int piece = 0; piece < pieces; ++piece) {
        const size_t from = static_cast<size_t>(piece) * kSubMeshIndices;
        const size_t to = std::min(valid.size(), from + kSubMeshIndices);
        mesh->SetTriangles(std::vector<std::uint32_t>(valid.begin() + static_cast<std::ptrdiff_t>(std::min(from, to)),
                                                      valid.begin() + static_cast<std::ptrdiff_t>(to)),
                           piece);
    }

    // The material falls back in steps: the caller's path, the module's default path, then one
    // plain material that is created on first need and shared by the later blocks.
    const std::string& path = materialPath.empty() ? MapModule::defaultObstacleMaterial() : materialPath;
    Ptr<Material> material = path.empty() ? nullptr : MapModuleResourceMgr::LoadMaterial(path);
    if (!material) {
        if (!mObstacleMaterial) {
            mObstacleMaterial = New<Material>(Shader::kUnlitTransparent);
        }
        material = mObstacleMaterial;
    }
    // Each sub-mesh takes the material at its own position, so the same one is repeated for every
    // piece.
    renderer->SetSharedMaterials(std::vector<Ptr<Material>>(static_cast<size_t>(pieces), material));

    if (createUV && !vertices.empty()) {
        const Rect bounds = Utils::CalculateRect(vertices);
        std::vector<Vector2> uvs;
        uvs.reserve(vertices.size());
        for (const Vector2 v : vertices) {
            // Offsets stay in map units and are not scaled to 0..1: with bounds at (10, 5), vertex
            // (12, 9) gets (2, 4).
            uvs.emplace_back(v.x - bounds.x, v.y - bounds.y);
        }
        mesh->SetUvs(0, std::move(uvs));
    }
    renderer->SetSharedMesh(mesh);
    if (mGridSize > 0 && mMap && mMap->IsEditorMap()) {
        CreateTexturePlane();
    }
    return block;
}

void MapGlobalObstacleManager::SetIsGlobalObstaclesVisible(bool visible)
{
    if (mRoot) {
        mRoot->SetActive(visible);
    }
}

void MapGlobalObstacleManager::OnDestroy()
{
    const bool editor = mMap && mMap->IsEditorMap();
    mObstacleMaterial = nullptr;
    // The blocks' objects and the ready-made view were parented to the root, so it is the only
    // node destroyed here. A repeated call finds no root and skips this.
    if (mRoot) {
        if (editor) {
            DestroyImmediate(mRoot);
        } else {
            Destroy(mRoot);
        }
        mRoot = nullptr;
    }
    mBlocks.clear();
}

} // namespace QEL::Map
