#pragma once

#include "base/math/RectInt.h"
#include "base/math/Vector2.h"
#include "base/math/Vector3.h"
#include "map/Fwd.h"

#include <cstdint>
#include <vector>

namespace engine {
class Mesh;
} // namespace engine

namespace QEL::Map {

/// The mesh of a frame that runs just inside a rectangle's border, `lineHeight` wide, with quarter-circle corners:
/// four bands, then four fans of `pointCount` + 1 triangles. The texture's u runs along the frame, `density` repeats
/// every 10 units, and v runs from the outer edge (0) to the inner (1). The rectangle's y is the world's z.
struct RoundedFrameMesh
{
    static constexpr float offSetCorner = 0.11f;
    static constexpr float offSetLine = 0.24f;

    RoundedFrameMesh(const RectInt& rect, float lineHeight, float density, int pointCount);

    /// Gives the mesh the frame, with its bounds and normals.
    void ApplyTo(Mesh& mesh);

    std::vector<Vector3> vertices;
    std::vector<Vector2> uvs;
    std::vector<uint32_t> triangles;

private:
    void CalculateOneLine(Vector2 p0, Vector2 p1, Vector2 p2, Vector2 p3, float length);
    void DrawPolygon(Vector2 centre, float startAngle, float radius, int segments, float cornerLength);
};

} // namespace QEL::Map
