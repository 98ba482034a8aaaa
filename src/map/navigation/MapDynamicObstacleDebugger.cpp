/*
 * Shows dynamic obstacles in the scene as flat markers, one node per obstacle id. A circle is
 * drawn as a sphere and a rectangle as a cube, both of unit size, scaled to the obstacle and
 * squashed to zero height. The obstacle manager adds, moves and removes the markers along with its
 * obstacles, and whatever is left is destroyed with the debugger.
 */
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "engine/scene/Node.h"
#include "map/navigation/MapDynamicObstacleManager.h"

#include <cmath>
#include <numbers>

namespace QEL::Map {
namespace {

/// A sphere of diameter 1 around the origin, coarse: markers are flattened anyway.
Ptr<Mesh> MakeSphere()
{
    constexpr int kRings = 6;
    constexpr int kSegments = 12;
    std::vector<Vector3> vertices;
    std::vector<std::uint32_t> triangles;
    for (int ring = 0; ring <= kRings; ++ring) {
        const double polar = std::numbers::pi * ring / kRings;
        // Each ring has 13 vertices, the last at the same place as the first, so that the index
        // code below can use a + 1 without wrapping around. Seven rings from pole to pole make 91
        // vertices.
        for (int segment = 0; segment <= kSegments; ++segment) {
            const double around = 2 * std::numbers::pi * segment / kSegments;
            vertices.emplace_back(static_cast<float>(0.5 * std::sin(polar) * std::cos(around)),
                                  static_cast<float>(0.5 * std::cos(polar)),
                                  static_cast<float>(0.5 * std::sin(polar) * std::sin(around)));
        }
    }
    for (int ring = 0; ring < kRings; ++ring) {
        for (int segment = 0; segment < kSegments; ++segment) {
            // `a` is a vertex and `b` the one below it in the next ring. Ring 1, segment 2 gives a
            // = 15 and b = 28, hence the triangles 15, 28, 16 and 16, 28, 29.
            const auto a = static_cast<std::uint32_t>(ring * (kSegments + 1) + segment);
            const auto b = a + kSegments + 1;
            triangles.insert(triangles.end(), {a, b, a + 1, a + 1, b, b + 1});
        }
    }
    const Ptr<Mesh> mesh = New<Mesh>();
    mesh->SetVertices(std::move(vertices));
    mesh->SetTriangles(std::move(triangles));
    mesh->RecalculateNormals();
    return mesh;
}

/// A cube of side 1 around the origin.
Ptr<Mesh> MakeCube()
{
    std::vector<Vector3> vertices;
    for (int i = 0; i < 8; ++i) {
        // The bits of i choose the side on x, y and z in that order: corner 5 is (0.5, -0.5, 0.5).
        // The index list below relies on this numbering, with two triangles for each face.
        vertices.emplace_back((i & 1) != 0 ? 0.5f : -0.5f, (i & 2) != 0 ? 0.5f : -0.5f, (i & 4) != 0 ? 0.5f : -0.5f);
    }
    std::vector<std::uint32_t> triangles = {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4,
                                            2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5};
    const Ptr<Mesh> mesh = New<Mesh>();
    mesh->SetVertices(std::move(vertices));
    mesh->SetTriangles(std::move(triangles));
    mesh->RecalculateNormals();
    return mesh;
}

// Callers pass world coordinates as the local position, which fits only while the node has no
// parent.
Ref<Node> Marker(std::string name, Ptr<Mesh> mesh, Vector3 position, Vector3 scale)
{
    const Ref<Node> node = Node::Create(std::move(name));
    const Ref<MeshRenderer> renderer = node->AddComponent<MeshRenderer>();
    renderer->SetSharedMesh(std::move(mesh));
    renderer->SetSharedMaterial(Material::Default(Shader::kUnlitTransparent));
    node->SetLocalPosition(position);
    node->SetLocalScale(scale);
    return node;
}

} // namespace

MapDynamicObstacleDebugger::~MapDynamicObstacleDebugger()
{
    Destroy();
}

void MapDynamicObstacleDebugger::AddCircle(int id, Vector3 center, float radius)
{
    // An id has at most one marker, so an earlier node is destroyed before the new one takes its
    // entry.
    Remove(id);
    // The mesh has diameter 1, so the scale is the diameter: radius 3 gives 6 on x and z.
    mDebugObjects.emplace(
        id, Marker(Format("dynamic circle obstacle {0}", id), MakeSphere(), center, {2 * radius, 0, 2 * radius}));
}

void MapDynamicObstacleDebugger::AddRectangle(int id, Vector3 worldCenter, Vector3 size, Quaternion rotation)
{
    Remove(id);
    const Ref<Node> node =
        Marker(Format("dynamic rectangle obstacle {0}", id), MakeCube(), worldCenter, {size.x, 0, size.z});
    node->SetLocalRotation(rotation);
    mDebugObjects.emplace(id, node);
}

void MapDynamicObstacleDebugger::Remove(int id)
{
    if (const Ref<Node>* marker = mDebugObjects.Find(id)) {
        // `marker` points into the map, so the node must be destroyed before the entry is erased.
        // The qualified name is needed because the member Destroy hides the free function.
        QEL::Destroy(*marker);
        mDebugObjects.erase(id);
    }
}

void MapDynamicObstacleDebugger::Move(int id, Vector3 position)
{
    // An id without a marker is ignored, and so is an entry whose reference is empty.
    if (const Ref<Node>* marker = mDebugObjects.Find(id); marker != nullptr && *marker) {
        (*marker)->SetLocalPosition(position);
    }
}

void MapDynamicObstacleDebugger::Destroy()
{
    for (const auto& [id, marker] : mDebugObjects) {
        QEL::Destroy(marker);
    }
    // Emptying the map lets Destroy run twice, as it does when the manager calls it and then
    // deletes the debugger.
    mDebugObjects.clear();
}

} // namespace QEL::Map
