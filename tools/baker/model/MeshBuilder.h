#pragma once

#include "baker/Fwd.h"
#include "base/math/Color.h"
#include "base/math/Matrix4x4.h"
#include "base/math/Vector3.h"
#include "base/object/Ptr.h"

#include <cstdint>
#include <vector>

namespace engine {
class Mesh;
}

namespace baker {

/// A flat, convex polygon whose corners run clockwise when seen from outside.
using Face = std::vector<Vector3>;

/// Collects faces into one mesh. No vertex is shared between faces, which is what makes the shading flat.
class MeshBuilder
{
public:
    /// A face that the transform leaves without area is dropped.
    void Add(const std::vector<Face>& faces, const Matrix4x4& transform, Color color);
    Ptr<Mesh> Build() const;

private:
    void AddFace(const Face& corners, Color32 color);

    std::vector<Vector3> m_Vertices;
    std::vector<Vector3> m_Normals;
    std::vector<Color32> m_Colors;
    std::vector<std::uint32_t> m_Triangles;
};

} // namespace baker
