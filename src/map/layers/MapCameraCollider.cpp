/*
 * Turns raw vertices and an index list into a collider node, which this class holds until
 * `OnDestroy`. Indices are checked before they reach the mesh.
 */
#include "map/layers/MapCameraCollider.h"

#include "engine/physics/MeshCollider.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Destroy.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Node.h"

namespace QEL::Map {

MapCameraCollider::MapCameraCollider(std::vector<Vector3> vertices, const std::vector<int32_t>& indices,
                                     const Ref<Node>& parent)
{
    mObject = Node::Create("Map Camera Collider", parent);
    mObject->SetLayer(Layers::FromName("camera_collider"));
    const Ptr<Mesh> mesh = New<Mesh>();
    // Counted before the move below, which leaves `vertices` unusable for the range checks.
    const auto count = static_cast<int32_t>(vertices.size());
    mesh->SetVertices(std::move(vertices));
    std::vector<uint32_t> triangles;
    triangles.reserve(indices.size() - indices.size() % 3);
    // Testing `i + 2` drops an incomplete last triangle and avoids unsigned wrap-around on short
    // lists: 7 indices give triangles at 0 and 3, and the last index is ignored.
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        const bool inRange = indices[i] >= 0 && indices[i] < count && indices[i + 1] >= 0 && indices[i + 1] < count &&
                             indices[i + 2] >= 0 && indices[i + 2] < count;
        if (inRange) {
            triangles.insert(triangles.end(), {static_cast<uint32_t>(indices[i]), static_cast<uint32_t>(indices[i + 1]),
                                               static_cast<uint32_t>(indices[i + 2])});
        }
    }
    mesh->SetTriangles(std::move(triangles));
    mObject->AddComponent<MeshCollider>()->SharedMesh = mesh;
}

void MapCameraCollider::SetActive(bool active)
{
    if (mObject) {
        mObject->SetActive(active);
    }
}

void MapCameraCollider::OnDestroy()
{
    Destroy(mObject);
    // Makes a later `SetActive` do nothing.
    mObject = nullptr;
}

} // namespace QEL::Map
