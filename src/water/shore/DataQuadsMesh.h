#pragma once

#include "water/Fwd.h"

#include "base/math/Quaternion.h"
#include "base/math/Vector2.h"
#include "base/math/Vector3.h"
#include "base/object/Ptr.h"

#include <cstdint>
#include <vector>

namespace engine {
class Mesh;
}

namespace HVN {

/// Builds a mesh of independent quads, each with three pairs of its own data on all four corners. Main thread only.
class DataQuadsMesh
{
public:
    explicit DataQuadsMesh(base::Ptr<engine::Mesh> mesh);

    /// A unit quad in its XY plane, moved, turned and scaled.
    void WriteDataQuad(base::Vector3 position, base::Quaternion rotation, base::Vector3 scale, base::Vector2 uv2,
                       base::Vector2 uv3, base::Vector2 uv4);
    /// Hands the quads to the mesh, with bounds that never cull it.
    void Apply();

    const base::Ptr<engine::Mesh>& Mesh() const { return _mesh; }

private:
    base::Ptr<engine::Mesh> _mesh;
    std::vector<base::Vector3> _vertices;
    std::vector<std::uint32_t> _triangles;
    std::vector<base::Vector2> _uv;
    std::vector<base::Vector2> _uv2;
    std::vector<base::Vector2> _uv3;
    std::vector<base::Vector2> _uv4;
    std::uint32_t vertOffset = 0;
};

} // namespace HVN
