#include "engine/render/RibbonRenderer.h"

#include "engine/reflect/Reflect.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"

#include <algorithm>

namespace engine {

namespace {

/// How far along the path each point lies, from 0 to 1.
std::vector<float> SharesOfLength(std::span<const Vector3> points)
{
    std::vector<float> shares{0};
    for (std::size_t i = 1; i < points.size(); ++i) {
        shares.push_back(shares.back() + Vector3::Distance(points[i - 1], points[i]));
    }
    const float length = shares.back();
    for (float& share : shares) {
        share /= length;
    }
    return shares;
}

/// At a corner, halfway between the directions of the two segments.
Vector3 DirectionAt(std::span<const Vector3> points, std::size_t index)
{
    const Vector3 before = points[index] - points[index > 0 ? index - 1 : index];
    const Vector3 after = points[std::min(index + 1, points.size() - 1)] - points[index];
    return before.Normalized() + after.Normalized();
}

} // namespace

void RibbonRenderer::RegisterType()
{
    Reflect<RibbonRenderer, Renderer>("RibbonRenderer")
        .Field("StartWidth", &RibbonRenderer::StartWidth)
        .Field("EndWidth", &RibbonRenderer::EndWidth)
        .Field("StartColor", &RibbonRenderer::StartColor)
        .Field("EndColor", &RibbonRenderer::EndColor);
}

const Mesh* RibbonRenderer::MeshFor(const Camera& camera)
{
    std::vector<Vector3> points = WorldPoints();
    points.erase(std::unique(points.begin(), points.end()), points.end());
    if (points.size() < 2) {
        return nullptr;
    }
    BuildMesh(points, camera);
    return m_Mesh.Get();
}

void RibbonRenderer::BuildMesh(std::span<const Vector3> points, const Camera& camera)
{
    const Vector3 eye = camera.GetNode()->Position();
    const Vector3 forward = camera.GetNode()->Forward();
    const std::vector<float> shares = SharesOfLength(points);
    std::vector<Vector3> vertices;
    std::vector<Color32> colors;
    std::vector<Vector2> uvs;
    std::vector<std::uint32_t> indices;
    for (std::uint32_t i = 0; i < points.size(); ++i) {
        const Vector3 sight = camera.Orthographic ? forward : points[i] - eye;
        const Vector3 across = Vector3::Cross(sight, DirectionAt(points, i)).Normalized();
        const Vector3 offset = across * (Lerp(StartWidth, EndWidth, shares[i]) / 2);
        vertices.insert(vertices.end(), {points[i] - offset, points[i] + offset});
        colors.insert(colors.end(), 2, Color::Lerp(StartColor, EndColor, shares[i]));
        uvs.insert(uvs.end(), {{shares[i], 0}, {shares[i], 1}});
        if (i > 0) {
            const std::uint32_t first = 2 * (i - 1);
            indices.insert(indices.end(), {first, first + 1, first + 3, first + 3, first + 2, first});
        }
    }
    m_Mesh->SetVertices(std::move(vertices));
    m_Mesh->SetColors(std::move(colors));
    m_Mesh->SetUvs(0, std::move(uvs));
    m_Mesh->SetTriangles(std::move(indices));
}

Bounds RibbonRenderer::LocalBounds() const
{
    const std::vector<Vector3> points = WorldPoints();
    Bounds bounds(points.empty() ? GetNode()->Position() : points.front(), Vector3::Zero);
    for (const Vector3& point : points) {
        bounds.Encapsulate(point);
    }
    bounds.Expand(std::max(StartWidth, EndWidth));
    return bounds;
}

Ptr<Material> RibbonRenderer::FallbackMaterial() const
{
    return Material::Default(Shader::kUnlitTransparent);
}

} // namespace engine
