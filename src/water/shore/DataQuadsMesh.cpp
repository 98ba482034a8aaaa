/*
 * Collects quads in arrays and uploads them in one go: WriteDataQuad appends, and Apply replaces
 * the contents of the mesh. The arrays are never emptied, so a second Apply uploads the earlier
 * quads as well.
 */
#include "water/shore/DataQuadsMesh.h"

#include "base/math/Matrix4x4.h"
#include "engine/render/Mesh.h"

namespace HVN {

DataQuadsMesh::DataQuadsMesh(base::Ptr<engine::Mesh> mesh) : _mesh(std::move(mesh)) {}

void DataQuadsMesh::WriteDataQuad(base::Vector3 position, base::Quaternion rotation, base::Vector3 scale,
                                  base::Vector2 uv2, base::Vector2 uv3, base::Vector2 uv4)
{
    for (int corner = 0; corner < 4; ++corner) {
        _uv2.push_back(uv2);
        _uv3.push_back(uv3);
        _uv4.push_back(uv4);
    }
    const base::Matrix4x4 m = base::Matrix4x4::TRS(position, rotation, scale);
    _vertices.push_back(m.MultiplyPoint3x4({-0.5f, -0.5f, 0}));
    _vertices.push_back(m.MultiplyPoint3x4({0.5f, -0.5f, 0}));
    _vertices.push_back(m.MultiplyPoint3x4({-0.5f, 0.5f, 0}));
    _vertices.push_back(m.MultiplyPoint3x4({0.5f, 0.5f, 0}));
    _uv.insert(_uv.end(), {{0, 0}, {1, 0}, {0, 1}, {1, 1}});
    const std::uint32_t o = vertOffset;
    // Corners run lower left, lower right, upper left, upper right, and both triangles wind the
    // same way. The second quad starts at vertex 4 and gets 4, 5, 6 and 6, 5, 7.
    _triangles.insert(_triangles.end(), {o, o + 1, o + 2, o + 2, o + 1, o + 3});
    vertOffset += 4;
}

void DataQuadsMesh::Apply()
{
    _mesh->Clear();
    _mesh->SetVertices(_vertices);
    _mesh->SetTriangles(_triangles);
    _mesh->SetUvs(0, _uv);
    _mesh->SetUvs(1, _uv2);
    _mesh->SetUvs(2, _uv3);
    _mesh->SetUvs(3, _uv4);
    const base::Bounds bounds = _mesh->LocalBounds();
    _mesh->SetLocalBounds({bounds.center, base::Vector3(100000, 100000, 100000)});
}

} // namespace HVN
