/*
 * Works out the vertices, uvs and indices of a rounded frame in the constructor and hands them to
 * a mesh in ApplyTo. Each band and each corner triangle appends its own vertices and counts its
 * indices from the list's size before it, so no piece depends on another. ApplyTo moves the lists
 * out, so one instance serves one mesh.
 */
#include "map/lines/RoundedFrameMesh.h"

#include "engine/render/Mesh.h"

#include <cmath>
#include <numbers>

namespace QEL::Map {
namespace {

constexpr float kDegreesToRadians = std::numbers::pi_v<float> / 180;

} // namespace

RoundedFrameMesh::RoundedFrameMesh(const RectInt& rect, float lineHeight, float density, int pointCount)
{
    const float h = lineHeight;
    const float k = density / 10;
    const auto xMin = static_cast<float>(rect.XMin());
    const auto yMin = static_cast<float>(rect.YMin());
    const auto xMax = static_cast<float>(rect.XMax());
    const auto yMax = static_cast<float>(rect.YMax());
    // Texture length of a straight stretch without its two corners: 30 units wide with h = 4 and
    // density 3 gives (30 - 8) * 0.3 = 6.6 repeats. A side shorter than 2 * h would make it
    // negative.
    const float across = (xMax - 2 * h - xMin) * k;
    const float along = (yMax - 2 * h - yMin) * k;
    // The points of a band go outer start, inner end, outer end, inner start; the uvs in
    // CalculateOneLine rely on this order.
    CalculateOneLine({xMin + h, yMin}, {xMax - h, yMin + h}, {xMax - h, yMin}, {xMin + h, yMin + h}, across);
    CalculateOneLine({xMax - h, yMax}, {xMin + h, yMax - h}, {xMin + h, yMax}, {xMax - h, yMax - h}, across);
    CalculateOneLine({xMin, yMax - h}, {xMin + h, yMin + h}, {xMin, yMin + h}, {xMin + h, yMax - h}, along);
    CalculateOneLine({xMax, yMin + h}, {xMax - h, yMax - h}, {xMax, yMax - h}, {xMax - h, yMin + h}, along);

    // A corner's texture length is a quarter of the circle of the frame's width, scaled like the bands.
    const float corner = h * 2 * std::numbers::pi_v<float> * 0.25f * k;
    // `pointCount` counts the points between the two ends of an arc, so it must not be negative; 6
    // gives 7 triangles of about 12.9 degrees each.
    const int segments = pointCount + 1;
    DrawPolygon({xMax - h, yMax - h}, 0, h, segments, corner);
    DrawPolygon({xMax - h, yMin + h}, 90, h, segments, corner);
    DrawPolygon({xMin + h, yMin + h}, 180, h, segments, corner);
    DrawPolygon({xMin + h, yMax - h}, 270, h, segments, corner);
}

void RoundedFrameMesh::CalculateOneLine(Vector2 p0, Vector2 p1, Vector2 p2, Vector2 p3, float length)
{
    const auto i = static_cast<uint32_t>(vertices.size());
    for (const Vector2 p : {p0, p1, p2, p3}) {
        vertices.emplace_back(p.x, 0, p.y);
    }
    // Both triangles share the diagonal p0-p1 and wind the same way as the corner fans, so the
    // whole frame faces one side.
    triangles.insert(triangles.end(), {i, i + 1, i + 2, i + 3, i + 1, i});
    uvs.insert(uvs.end(), {{offSetLine, 0}, {length + offSetLine, 1}, {length + offSetLine, 0}, {offSetLine, 1}});
}

void RoundedFrameMesh::DrawPolygon(Vector2 centre, float startAngle, float radius, int segments, float cornerLength)
{
    const Vector3 c(centre.x, 0, centre.y);
    const auto arc = [&](int j) {
        const float angle =
            (startAngle + 90.0f * static_cast<float>(j) / static_cast<float>(segments)) * kDegreesToRadians;
        // Angle 0 points along +z and 90 along +x, so a start angle of 0 belongs to the corner at
        // xMax, yMax.
        return c + Vector3(std::sin(angle) * radius, 0, std::cos(angle) * radius);
    };
    const float s = cornerLength / static_cast<float>(segments);
    for (int j = 0; j < segments; ++j) {
        // The centre is added anew for each triangle because its u differs: it lies midway between
        // the u of the two rim points.
        const auto i = static_cast<uint32_t>(vertices.size());
        vertices.insert(vertices.end(), {c, arc(j), arc(j + 1)});
        triangles.insert(triangles.end(), {i, i + 1, i + 2});
        const auto fj = static_cast<float>(j);
        uvs.insert(
            uvs.end(),
            {{0.5f * s + s * fj + offSetCorner, 1}, {s * fj + offSetCorner, 0}, {s * (fj + 1) + offSetCorner, 0}});
    }
}

void RoundedFrameMesh::ApplyTo(Mesh& mesh)
{
    mesh.SetVertices(std::move(vertices));
    mesh.SetTriangles(std::move(triangles));
    mesh.SetUvs(0, std::move(uvs));
    // Normals come from the positions and triangles, so this has to stay last.
    mesh.RecalculateNormals();
}

} // namespace QEL::Map
