/*
 * Moves flat polygons into place, cuts each into a fan of triangles and gathers the result for one
 * Mesh. Vertices, normals and colours grow together and share an index, which the triangles refer
 * to.
 */
#include "baker/model/MeshBuilder.h"

#include "engine/render/Mesh.h"

#include <algorithm>

namespace baker {

void MeshBuilder::Add(const std::vector<Face>& faces, const Matrix4x4& transform, Color color)
{
    // A negative determinant turns the winding round, so the corners are reversed to run clockwise
    // from outside again.
    const bool mirrored = transform.Determinant() < 0;
    for (Face corners : faces) {
        for (Vector3& corner : corners) {
            corner = transform.MultiplyPoint3x4(corner);
        }
        if (mirrored) {
            std::ranges::reverse(corners);
        }
        AddFace(corners, color);
    }
}

Ptr<Mesh> MeshBuilder::Build() const
{
    // Seen from above, one world unit to the repeat: enough for ground, water and decals.
    std::vector<Vector2> uvs;
    for (const Vector3& vertex : m_Vertices) {
        // The shift centres the texture on the origin: x from -0.5 to 0.5 gives 0 to 1.
        uvs.push_back(vertex.XZ() + Vector2(0.5f, 0.5f));
    }
    Ptr<Mesh> mesh = New<Mesh>();
    mesh->SetVertices(m_Vertices);
    mesh->SetNormals(m_Normals);
    mesh->SetColors(m_Colors);
    mesh->SetUvs(0, std::move(uvs));
    mesh->SetTriangles(m_Triangles);
    return mesh;
}

void MeshBuilder::AddFace(const Face& corners, Color32 color)
{
    constexpr float kLeastArea = 1e-10f;
    const auto first = static_cast<std::uint32_t>(m_Vertices.size());
    Vector3 area;
    // Four corners give the triangles 0-1-2 and 0-2-3. Slivers are left out, so a side that
    // collapses to a triangle keeps one.
    for (std::uint32_t i = 1; i + 1 < corners.size(); ++i) {
        const Vector3 part = Vector3::Cross(corners[i] - corners[0], corners[i + 1] - corners[0]);
        if (part.Magnitude() > kLeastArea) {
            m_Triangles.insert(m_Triangles.end(), {first, first + i, first + i + 1});
            area += part;
        }
    }
    // In a convex face the parts point the same way, so the sum is zero just when no triangle was
    // added; its corners are then left out too.
    if (area.Magnitude() > 0) {
        m_Vertices.insert(m_Vertices.end(), corners.begin(), corners.end());
        m_Normals.resize(m_Vertices.size(), area / area.Magnitude());
        m_Colors.resize(m_Vertices.size(), color);
    }
}

} // namespace baker
