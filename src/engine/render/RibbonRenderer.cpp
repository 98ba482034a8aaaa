/*
 * Builds a flat band along a path of world points, anew for the camera that asks. MeshFor drops
 * repeated points and hands the rest to BuildMesh, which walks them once, puts a pair of vertices
 * across the band at each place and joins it to the pair before. Round caps and corners are fans
 * of triangles around the path's point. BandBuilder gathers the vertices and indices, which go
 * into the one mesh that the renderer reuses.
 */
#include "engine/render/RibbonRenderer.h"

#include "engine/reflect/Reflect.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

namespace engine {

namespace {

/// How far along the path each point lies, from 0 to 1.
std::vector<float> SharesOfLength(std::span<const Vector3> points)
{
    // Sums up the distances, then divides by the total: points at x 0, 1 and 4 give 0, 0.25 and 1.
    // The total must not be zero, which is why MeshFor insists on two points that differ.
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
    // At either end the index stays on the point itself, so one difference is zero and the only
    // segment there decides the direction. The sum is not of unit length; AcrossOf normalizes what
    // it makes of it.
    const Vector3 before = points[index] - points[index > 0 ? index - 1 : index];
    const Vector3 after = points[std::min(index + 1, points.size() - 1)] - points[index];
    return before.Normalized() + after.Normalized();
}

// The result is at right angles to both and of unit length, so `facing` may have any length but
// zero.
Vector3 AcrossOf(Vector3 facing, Vector3 direction)
{
    return Vector3::Cross(facing, direction).Normalized();
}

/// `count` directions evenly spaced between `from` and `to`, both of unit length, not counting those two; they turn
/// the short way, or through `through` when the two point apart.
std::vector<Vector3> Between(Vector3 from, Vector3 to, Vector3 through, int count)
{
    // Rounding can push the product of two unit vectors just past 1, where acos gives no number.
    const float cosine = std::clamp(Vector3::Dot(from, to), -1.0f, 1.0f);
    const float angle = std::acos(cosine);
    Vector3 toward = to - from * cosine;
    // What is left of `to` beside `from` vanishes when the two are equal or opposite. When equal,
    // the angle is about 0 and `through` hardly counts; when opposite, it picks the half circle,
    // so it must be of unit length and at right angles to `from`.
    toward = toward.Magnitude() > 1e-5f ? toward.Normalized() : through;
    std::vector<Vector3> directions;
    for (int k = 1; k <= count; ++k) {
        // Dividing by count + 1 leaves out both ends: three directions over 180 degrees lie at 45,
        // 90 and 135.
        const float turned = angle * static_cast<float>(k) / static_cast<float>(count + 1);
        directions.push_back(from * std::cos(turned) + toward * std::sin(turned));
    }
    return directions;
}

/// The two vertices across a band at one place, and the direction from the first to the second.
struct Pair
{
    std::uint32_t Left = 0;
    std::uint32_t Right = 0;
    Vector3 Across;
};

/// A band's mesh as it is put together. Every triangle turns its front against the way that the band faces.
struct BandBuilder
{
    // The first three lists grow together in Add, so one index serves them all.
    std::vector<Vector3> Vertices;
    std::vector<Color32> Colors;
    std::vector<Vector2> Uvs;
    std::vector<std::uint32_t> Indices;

    std::uint32_t Add(Vector3 position, Color32 color, Vector2 uv)
    {
        Vertices.push_back(position);
        Colors.push_back(color);
        Uvs.push_back(uv);
        return static_cast<std::uint32_t>(Vertices.size() - 1);
    }

    void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c, Vector3 facing)
    {
        const Vector3 normal = Vector3::Cross(Vertices[b] - Vertices[a], Vertices[c] - Vertices[a]);
        // `facing` points away from the viewer, so a normal along it means the wrong winding, and
        // swapping two corners turns it round. Callers can thus give corners in either order.
        if (Vector3::Dot(normal, facing) > 0) {
            std::swap(b, c);
        }
        Indices.insert(Indices.end(), {a, b, c});
    }

    void Quad(const Pair& from, const Pair& to, Vector3 facing)
    {
        // Both triangles share the edge from from.Left to to.Right, and each is turned by itself.
        Triangle(from.Left, from.Right, to.Right, facing);
        Triangle(to.Right, to.Left, from.Left, facing);
    }

    /// Triangles from the centre to each step of the arc, whose ends are given, around the given directions.
    void Fan(std::uint32_t centre, std::uint32_t first, std::span<const Vector3> directions, float radius,
             std::uint32_t last, Vector3 facing, float u, float v)
    {
        std::uint32_t previous = first;
        for (const Vector3& direction : directions) {
            // Add takes its arguments by value, so the lists may move in memory while they grow.
            // Two directions make three triangles: first to the one, the one to the other, and
            // that to last.
            const std::uint32_t next = Add(Vertices[centre] + direction * radius, Colors[centre], {u, v});
            Triangle(centre, previous, next, facing);
            previous = next;
        }
        Triangle(centre, previous, last, facing);
    }
};

} // namespace

void RibbonRenderer::RegisterType()
{
    ReflectEnum<LineAlignment>("LineAlignment",
                               {{"View", LineAlignment::View}, {"TransformZ", LineAlignment::TransformZ}});
    Reflect<RibbonRenderer, Renderer>("RibbonRenderer")
        .Field("StartWidth", &RibbonRenderer::StartWidth)
        .Field("EndWidth", &RibbonRenderer::EndWidth)
        .Field("StartColor", &RibbonRenderer::StartColor)
        .Field("EndColor", &RibbonRenderer::EndColor)
        .Field("Alignment", &RibbonRenderer::Alignment)
        .Field("NumCapVertices", &RibbonRenderer::NumCapVertices)
        .Field("NumCornerVertices", &RibbonRenderer::NumCornerVertices);
}

const Mesh* RibbonRenderer::MeshFor(const Camera& camera)
{
    std::vector<Vector3> points = WorldPoints();
    // Removes only neighbours that are equal, since a segment without length has no direction; a
    // closed path keeps its last point. The mesh returned is overwritten by the next build, for
    // whichever camera that is.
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
    const Vector3 axis = GetNode()->Forward();
    const std::vector<float> shares = SharesOfLength(points);
    const std::size_t count = points.size();
    BandBuilder band;
    Pair last;
    for (std::size_t i = 0; i < count; ++i) {
        const Vector3 point = points[i];
        const float u = shares[i];
        // Seen in perspective, each point has its own line from the eye, so the band turns along
        // its length; an orthographic camera looks the same way everywhere. TransformZ takes no
        // account of the camera.
        const Vector3 facing = Alignment == LineAlignment::TransformZ ? axis
                               : camera.Orthographic                  ? forward
                                                                      : point - eye;
        // The path is the middle line, so each edge lies half the width away: widths 2 and 1 give
        // 0.75 halfway along.
        const float half = Lerp(StartWidth, EndWidth, u) / 2;
        const Color32 color = Color::Lerp(StartColor, EndColor, u);
        const auto pairAt = [&](Vector3 across) {
            const std::uint32_t left = band.Add(point - across * half, color, {u, 0});
            return Pair{left, band.Add(point + across * half, color, {u, 1}), across};
        };
        const auto centre = [&] { return band.Add(point, color, {u, 0.5f}); };
        // One pair serves both segments here, set across their middle direction; the first and
        // last points take this way even with rounded corners.
        if (NumCornerVertices <= 0 || i == 0 || i + 1 == count) {
            const Pair pair = pairAt(AcrossOf(facing, DirectionAt(points, i)));
            if (i > 0) {
                band.Quad(last, pair, facing);
            }
            last = pair;
            if (NumCapVertices > 0 && (i == 0 || i + 1 == count)) {
                // Half a circle from the right side to the left, around the end.
                const Vector3 outward =
                    i == 0 ? (points[0] - points[1]).Normalized() : (points[i] - points[i - 1]).Normalized();
                // The two ends are opposite, so `outward` decides which way the arc bulges. One
                // cap vertex lands at 90 degrees and makes a pointed tip.
                const std::vector<Vector3> arc = Between(pair.Across, -pair.Across, outward, NumCapVertices);
                band.Fan(centre(), pair.Right, arc, half, pair.Left, facing, u, 0.5f);
            }
            continue;
        }
        // A rounded corner: each segment keeps its own square end, and an arc fills the outer side between them.
        const Vector3 before = (point - points[i - 1]).Normalized();
        const Vector3 after = (points[i + 1] - point).Normalized();
        const Pair in = pairAt(AcrossOf(facing, before));
        band.Quad(last, in, facing);
        const Pair out = pairAt(AcrossOf(facing, after));
        // Across runs from left to right. A next segment that leans against it turns left, which
        // opens the gap on the right; a product of -0.5, for example, gives side 1. Straight on
        // gives about 0, and the fan has next to no area.
        const bool rightOutside = Vector3::Dot(after, in.Across) <= 0;
        const float side = rightOutside ? 1.0f : -1.0f;
        // If the path doubles straight back, the two sides are opposite and the arc goes round by
        // way of `before`.
        const std::vector<Vector3> arc = Between(in.Across * side, out.Across * side, before, NumCornerVertices);
        band.Fan(centre(), rightOutside ? in.Right : in.Left, arc, half, rightOutside ? out.Right : out.Left, facing, u,
                 rightOutside ? 1.0f : 0.0f);
        // The next segment starts from its own square end, not from the one that closed the last
        // segment.
        last = out;
    }
    m_Mesh->SetVertices(std::move(band.Vertices));
    m_Mesh->SetColors(std::move(band.Colors));
    m_Mesh->SetUvs(0, std::move(band.Uvs));
    m_Mesh->SetTriangles(std::move(band.Indices));
}

// These bounds are in world space, as the points and the mesh's vertices are. Without points they
// shrink to the node's position before being widened.
Bounds RibbonRenderer::LocalBounds() const
{
    const std::vector<Vector3> points = WorldPoints();
    Bounds bounds(points.empty() ? GetNode()->Position() : points.front(), Vector3::Zero);
    for (const Vector3& point : points) {
        bounds.Encapsulate(point);
    }
    // The points are only the middle line; the larger width leaves room for edges and caps at
    // whichever end is wider.
    bounds.Expand(std::max(StartWidth, EndWidth));
    return bounds;
}

Ptr<Material> RibbonRenderer::FallbackMaterial() const
{
    // OwnMaterials puts this into an empty first slot and copies it at once, so changes made there
    // do not reach the default.
    return Material::Default(Shader::kUnlitTransparent);
}

} // namespace engine
