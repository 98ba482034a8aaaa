/*
 * Holds vertex streams and triangle lists, and passes changes on in two ways. Replacing a stream
 * or the triangles advances the version, while a change of bounds makes the render scene look
 * again at each watching renderer. Bounds are worked out on first request and cached until the
 * vertices are replaced or the mesh is loaded. The GPU copy is likewise made on first use and
 * updated each time it is asked for.
 */
#include "engine/render/Mesh.h"

#include "engine/reflect/Reflect.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderScene.h"
#include "engine/render/gl/GlMesh.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace engine {

Mesh::Mesh() = default;
Mesh::~Mesh() = default;

void Mesh::RegisterType()
{
    Reflect<Mesh, Asset>("Mesh")
        .Field("Vertices", &Mesh::m_Vertices)
        .Field("Normals", &Mesh::m_Normals)
        .Field("Colors", &Mesh::m_Colors)
        .Field("Uvs", &Mesh::m_Uvs)
        .Field("SubMeshes", &Mesh::m_SubMeshes);
}

void Mesh::OnLoaded()
{
    // Loaded fields bypass the setters, so the indices are checked here: whole triangles only, and
    // with 4 vertices no index above 3. The steps after it do what SetVertices does.
    for (const std::vector<std::uint32_t>& indices : m_SubMeshes) {
        if (indices.size() % 3 != 0 || (!indices.empty() && std::ranges::max(indices) >= m_Vertices.size())) {
            throw std::runtime_error("the triangles of mesh '" + Name + "' do not fit its vertices");
        }
    }
    m_Bounds.reset();
    ++m_Version;
    TellWatchers();
}

void Mesh::Clear()
{
    SetVertices({});
    m_Normals.clear();
    m_Colors.clear();
    m_Uvs = {};
    m_SubMeshes.clear();
}

void Mesh::SetVertices(std::vector<Vector3> vertices)
{
    m_Vertices = std::move(vertices);
    m_Bounds.reset();
    ++m_Version;
    TellWatchers();
}

void Mesh::SetNormals(std::vector<Vector3> normals)
{
    m_Normals = std::move(normals);
    ++m_Version;
}

void Mesh::SetColors(std::vector<Color32> colors)
{
    m_Colors = std::move(colors);
    ++m_Version;
}

void Mesh::SetUvs(int set, std::vector<Vector2> uvs)
{
    m_Uvs.at(set) = std::move(uvs);
    ++m_Version;
}

void Mesh::SetSubMeshCount(int count)
{
    m_SubMeshes.resize(std::max(count, 0));
    ++m_Version;
}

const std::vector<std::uint32_t>& Mesh::Triangles(int subMesh) const
{
    static const std::vector<std::uint32_t> none;
    return subMesh >= 0 && subMesh < SubMeshCount() ? m_SubMeshes[subMesh] : none;
}

void Mesh::SetTriangles(std::vector<std::uint32_t> indices, int subMesh)
{
    // Called even when the count stays the same, because it also advances the version for the new
    // indices. Setting sub-mesh 2 of a mesh that has one makes three, with sub-mesh 1 empty.
    SetSubMeshCount(std::max(SubMeshCount(), subMesh + 1));
    m_SubMeshes.at(subMesh) = std::move(indices);
}

const Bounds& Mesh::LocalBounds() const
{
    if (!m_Bounds) {
        // Growing starts from the first vertex, not from zero, so a mesh far from the origin
        // doesn't get bounds that reach back to it. Without vertices the bounds are a point at the
        // origin.
        Vector3 min = m_Vertices.empty() ? Vector3::Zero : m_Vertices.front();
        Vector3 max = min;
        for (const Vector3& vertex : m_Vertices) {
            min = Vector3::Min(min, vertex);
            max = Vector3::Max(max, vertex);
        }
        m_Bounds = Bounds::FromMinMax(min, max);
    }
    return *m_Bounds;
}

void Mesh::SetLocalBounds(const Bounds& bounds)
{
    m_Bounds = bounds;
    TellWatchers();
}

bool Mesh::Watches(const MeshRenderer& renderer) const
{
    // The slot may be left over from an earlier watch, so it counts only if the entry there is
    // this very renderer.
    return renderer.m_MeshSlot < m_Watchers.size() && m_Watchers[renderer.m_MeshSlot] == &renderer;
}

void Mesh::Watch(MeshRenderer& renderer)
{
    if (!Watches(renderer)) {
        renderer.m_MeshSlot = static_cast<std::uint32_t>(m_Watchers.size());
        m_Watchers.push_back(&renderer);
    }
}

void Mesh::Unwatch(MeshRenderer& renderer)
{
    if (Watches(renderer)) {
        // The last watcher moves into the freed slot, which avoids shifting the others. Removing A
        // from A, B, C leaves C, B, and C's slot becomes 0. If the renderer is itself the last, it
        // is written over itself and then dropped.
        const std::uint32_t slot = renderer.m_MeshSlot;
        m_Watchers[slot] = m_Watchers.back();
        m_Watchers[slot]->m_MeshSlot = slot;
        m_Watchers.pop_back();
    }
}

void Mesh::TellWatchers() const
{
    for (const MeshRenderer* const renderer : m_Watchers) {
        RenderScene::I().LookAgain(*renderer);
    }
}

void Mesh::RecalculateNormals()
{
    std::vector<Vector3> normals(m_Vertices.size());
    for (const std::vector<std::uint32_t>& indices : m_SubMeshes) {
        for (std::size_t first = 0; first + 2 < indices.size(); first += 3) {
            const Vector3 corner = m_Vertices.at(indices[first]);
            // The cross product is twice as long as the triangle's area, so adding it unnormalized
            // weights each face by its size. The checked lookups also guard the unchecked writes
            // to the normals below, which use the same three indices.
            const Vector3 face =
                Vector3::Cross(m_Vertices.at(indices[first + 1]) - corner, m_Vertices.at(indices[first + 2]) - corner);
            for (std::size_t i = first; i < first + 3; ++i) {
                normals[indices[i]] += face;
            }
        }
    }
    for (Vector3& normal : normals) {
        // Not Normalized(), which gives up on the short normals of small triangles.
        const float length = normal.Magnitude();
        // A vertex in no triangle, or one whose faces cancel out, has no direction to scale and
        // points up.
        normal = length > 0 ? normal / length : Vector3::Up;
    }
    SetNormals(std::move(normals));
}

GlMesh& Mesh::Gpu() const
{
    if (!m_Gpu) {
        m_Gpu = std::make_unique<GlMesh>();
    }
    m_Gpu->Update(*this);
    return *m_Gpu;
}

} // namespace engine
