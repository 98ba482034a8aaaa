/*
 * Builds a render node from raw vertices and indices, however many there are, and takes it down
 * again. The constructor makes the node, hangs a mesh on its renderer, fills the mesh and gives
 * the renderer one material slot per sub-mesh. After OnDestroy the node reference is null, so a
 * later SetActive does nothing.
 */
#include "map/meshes/BigMesh.h"

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Destroy.h"
#include "engine/scene/Node.h"

#include <algorithm>

namespace QEL::Map {

BigMesh::BigMesh(const std::string& name, std::vector<Vector3> vertices, const std::vector<int32_t>& indices,
                 std::optional<std::vector<Vector2>> uvs, const Ref<Node>& parent, const Ptr<Material>& material)
{
    mMaterial = material ? material->Copy() : nullptr;
    mRoot = Node::Create(name, parent);
    const Ref<MeshRenderer> renderer = mRoot->AddComponent<MeshRenderer>();
    mMesh = New<Mesh>();
    renderer->SetSharedMesh(mMesh);
    mMesh->SetVertices(std::move(vertices));
    // Rounds up, and keeps one sub-mesh even for an empty index list. 150000 indices give three
    // parts: 60000, 60000 and 30000. As 60000 divides by three, no triangle of a triangle list is
    // cut in two.
    const size_t chunks = std::max<size_t>(1, (indices.size() + kIndicesPerSubMesh - 1) / kIndicesPerSubMesh);
    mMesh->SetSubMeshCount(static_cast<int>(chunks));
    for (size_t chunk = 0; chunk < chunks; ++chunk) {
        const size_t begin = chunk * kIndicesPerSubMesh;
        const size_t end = std::min(indices.size(), begin + kIndicesPerSubMesh);
        std::vector<uint32_t> part;
        part.reserve(end - begin);
        for (size_t i = begin; i < end; ++i) {
            part.push_back(static_cast<uint32_t>(indices[i]));
        }
        mMesh->SetTriangles(std::move(part), static_cast<int>(chunk));
    }
    if (uvs) {
        mMesh->SetUvs(0, std::move(*uvs));
    }
    renderer->SetSharedMaterials(std::vector<Ptr<Material>>(chunks, mMaterial));
}

void BigMesh::SetActive(bool active)
{
    if (mRoot) {
        mRoot->SetActive(active);
    }
}

void BigMesh::OnDestroy()
{
    Destroy(mRoot);
    mRoot = nullptr;
    mMaterial = nullptr;
    mMesh = nullptr;
}

void BigMeshViewer::OnDestroy()
{
    if (mMeshObject) {
        mMaterial = nullptr;
        DestroyImmediate(mMeshObject);
        mMeshObject = nullptr;
    }
}

} // namespace QEL::Map
