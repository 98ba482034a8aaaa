/*
 * Builds a four-vertex rectangle. Corners run from bottom left up and around, clockwise seen from
 * -z, and both triangles keep that winding.
 */
#include "engine/render/PrimitiveMeshes.h"

namespace engine {

Ptr<Mesh> MakeQuad(Vector2 min, Vector2 max, const Vector4& uv)
{
    const auto mesh = New<Mesh>();
    mesh->SetVertices({{min.x, min.y, 0}, {min.x, max.y, 0}, {max.x, max.y, 0}, {max.x, min.y, 0}});
    mesh->SetNormals(std::vector(4, Vector3::Back));
    mesh->SetUvs(0, {{uv.x, uv.y}, {uv.x, uv.w}, {uv.z, uv.w}, {uv.z, uv.y}});
    mesh->SetTriangles({0, 1, 2, 2, 3, 0});
    return mesh;
}

} // namespace engine
