/*
 * Turns lines and circles into stretched copies of one shared box and submits them as one
 * instanced draw per shape. Each shape checks the switch, makes a matrix for each segment with
 * Bar, and passes the list to Draw. Graphics::DrawMeshInstanced queues the instances in the scene,
 * where cameras find them later, so no GL call happens here.
 */
#include "engine/render/DebugDraw.h"

#include "base/math/Matrix4x4.h"
#include "base/math/Quaternion.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace engine {
namespace {

bool s_Enabled = false;

/// A box of size 1 about the origin; a bar stretches it along z.
Ptr<Mesh> MakeBox()
{
    std::vector<Vector3> vertices;
    std::vector<std::uint32_t> indices;
    const Vector3 normals[] = {Vector3::Left, Vector3::Right, Vector3::Down,
                               Vector3::Up,   Vector3::Back,  Vector3::Forward};
    // Each face gets four vertices of its own. v has to be an axis that is not parallel to the
    // normal, or the cross product u would be zero and the face would collapse.
    for (const Vector3 normal : normals) {
        // Seen from outside, the corners run clockwise, as front faces do.
        const Vector3 v = std::abs(normal.y) > 0 ? Vector3::Forward : Vector3::Up;
        const Vector3 u = Vector3::Cross(normal, v);
        const Vector3 centre = normal * 0.5f;
        // Indices count from the face's first vertex: the second face starts at 4 and adds 4, 5, 6
        // and 6, 7, 4.
        const auto first = static_cast<std::uint32_t>(vertices.size());
        vertices.insert(vertices.end(), {centre + (-u - v) * 0.5f, centre + (-u + v) * 0.5f, centre + (u + v) * 0.5f,
                                         centre + (u - v) * 0.5f});
        indices.insert(indices.end(), {first, first + 1, first + 2, first + 2, first + 3, first});
    }
    const auto mesh = New<Mesh>();
    mesh->SetVertices(std::move(vertices));
    mesh->SetTriangles(std::move(indices));
    return mesh;
}

const Ptr<Mesh>& Box()
{
    static const Ptr<Mesh> box = MakeBox();
    return box;
}

// The box is centred on the midpoint, its z axis turned along the line and stretched to its
// length: from (0, 0, 0) to (0, 0, 4) gives centre (0, 0, 2) and scale (0.1, 0.1, 4).
Matrix4x4 Bar(Vector3 from, Vector3 to)
{
    const Vector3 along = to - from;
    const float length = along.Magnitude();
    // The up vector must not run along the line. A line of (0, 5, 0) has 5 > 4.95, so Forward
    // takes over.
    const Vector3 up = std::abs(along.y) > 0.99f * length ? Vector3::Forward : Vector3::Up;
    // Two equal points give no direction to look in; the bar then keeps the identity rotation and
    // has length 0.
    const Quaternion rotation = length > 0 ? Quaternion::LookRotation(along, up) : Quaternion();
    return Matrix4x4::TRS((from + to) * 0.5f, rotation, {DebugDraw::kWidth, DebugDraw::kWidth, length});
}

void Draw(std::span<const Matrix4x4> bars, const Color& color)
{
    MaterialPropertyBlock block;
    block.SetColor("_Color", color);
    Graphics::DrawMeshInstanced(Box(), 0, Material::Default(Shader::kUnlit), bars, 0, std::move(block));
}

/// The circle about the centre through `start`, turning towards `side`; both are as long as the radius.
void AddCircle(std::vector<Matrix4x4>& bars, Vector3 centre, Vector3 start, Vector3 side)
{
    Vector3 last = centre + start;
    for (int i = 1; i <= DebugDraw::kCircleSegments; ++i) {
        // With 32 segments, i = 8 is a quarter turn and lands on centre + side; i = 32 returns to
        // the start and closes the circle.
        const float angle = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / DebugDraw::kCircleSegments;
        const Vector3 next = centre + start * std::cos(angle) + side * std::sin(angle);
        bars.push_back(Bar(last, next));
        last = next;
    }
}

} // namespace

bool DebugDraw::Enabled()
{
    return s_Enabled;
}

void DebugDraw::SetEnabled(bool enabled)
{
    s_Enabled = enabled;
}

void DebugDraw::Line(Vector3 from, Vector3 to, const Color& color)
{
    if (s_Enabled) {
        const Matrix4x4 bar = Bar(from, to);
        Draw(std::span(&bar, 1), color);
    }
}

void DebugDraw::WireSphere(Vector3 centre, float radius, const Color& color)
{
    if (!s_Enabled) {
        return;
    }
    std::vector<Matrix4x4> bars;
    AddCircle(bars, centre, Vector3::Right * radius, Vector3::Up * radius);
    AddCircle(bars, centre, Vector3::Up * radius, Vector3::Forward * radius);
    AddCircle(bars, centre, Vector3::Forward * radius, Vector3::Right * radius);
    Draw(bars, color);
}

void DebugDraw::WireCircle(Vector3 centre, float radius, const Color& color)
{
    if (!s_Enabled) {
        return;
    }
    std::vector<Matrix4x4> bars;
    AddCircle(bars, centre, Vector3::Right * radius, Vector3::Forward * radius);
    Draw(bars, color);
}

} // namespace engine
