/*
 * Turns the live particles of the system on its node into one quad mesh, rebuilt for each camera
 * that asks. MeshFor, LocalBounds and MeshToWorld share one convention: vertices and bounds lie in
 * the particles' space, which is the world's if WorldSpace is set and the node's otherwise.
 * Changing one of the three means changing the others. A single mesh is refilled on each call, so
 * the returned pointer shows the latest camera's geometry.
 */
#include "engine/particles/ParticleRenderer.h"

#include "base/object/Immortal.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Node.h"

namespace engine {
namespace {

// These corners serve twice: less 0.5 they place the vertices, and unchanged they are the texture
// coordinates.
constexpr Vector2 kCorners[] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
constexpr std::uint32_t kCornerOrder[] = {0, 1, 2, 0, 2, 3};

struct SoftDot : Texture2D
{
    static constexpr int kSize = 32;

    SoftDot() : Texture2D(kSize, kSize)
    {
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                const Vector2 offset =
                    Vector2(static_cast<float>(x), static_cast<float>(y)) * (2.0f / (kSize - 1)) - Vector2::One;
                // Opaque out to half the radius, then fading to nothing at the rim: a distance of
                // 0.75 gives 2 * 0.25 = 0.5, half covered.
                SetPixel(x, y, Color::White.WithAlpha(SmoothStep(0, 1, 2 * (1 - offset.Magnitude()))));
            }
        }
    }
};

struct Quads
{
    std::vector<Vector3> Vertices;
    std::vector<Color32> Colors;
    std::vector<Vector2> Uvs;
    std::vector<std::uint32_t> Indices;

    void Add(Vector3 center, Vector3 width, Vector3 height, Color32 color)
    {
        // The indices must go in before the vertices, as the vertex count is still the base of
        // this quad: the second one gets 4, 5, 6, 4, 6, 7.
        for (const std::uint32_t corner : kCornerOrder) {
            Indices.push_back(static_cast<std::uint32_t>(Vertices.size()) + corner);
        }
        for (const Vector2 corner : kCorners) {
            Vertices.push_back(center + width * (corner.x - 0.5f) + height * (corner.y - 0.5f));
            Colors.push_back(color);
            Uvs.push_back(corner);
        }
    }

    void MoveInto(Mesh& mesh)
    {
        mesh.Clear();
        mesh.SetVertices(std::move(Vertices));
        mesh.SetColors(std::move(Colors));
        mesh.SetUvs(0, std::move(Uvs));
        mesh.SetTriangles(std::move(Indices));
    }
};

} // namespace

const Mesh* ParticleRenderer::MeshFor(const Camera& camera)
{
    const Ref<ParticleSystem> system = System();
    if (!system || system->ParticleCount() == 0) {
        return nullptr;
    }
    // The camera's rotation in the particles' space. In node space the node's own turn is taken
    // out, because MeshToWorld puts it back.
    const Quaternion view =
        (system->WorldSpace ? Quaternion::Identity : GetNode()->Rotation().Inverse()) * camera.GetNode()->Rotation();
    const Vector3 forward = view * Vector3::Forward;
    Quads quads;
    for (const Particle& particle : system->Particles()) {
        const float size = system->SizeOf(particle);
        // Only motion across the view lengthens a quad. With none, the camera's up sets the
        // direction.
        const Vector3 streak = Vector3::ProjectOnPlane(particle.Velocity * Stretch, forward);
        const Vector3 up = streak == Vector3::Zero ? view * Vector3::Up : streak.Normalized();
        // Size 0.5 with a streak of 0.4 makes a quad 0.5 wide and 0.9 long.
        quads.Add(particle.Position, Vector3::Cross(up, forward) * size, up * size + streak, system->ColorOf(particle));
    }
    if (!m_Mesh) {
        m_Mesh = New<Mesh>();
    }
    quads.MoveInto(*m_Mesh);
    return m_Mesh.Get();
}

Bounds ParticleRenderer::LocalBounds() const
{
    const Ref<ParticleSystem> system = System();
    if (!system || system->ParticleCount() == 0) {
        return {system && system->WorldSpace ? GetNode()->Position() : Vector3::Zero, Vector3::Zero};
    }
    Bounds bounds(system->Particles().front().Position, Vector3::Zero);
    for (const Particle& particle : system->Particles()) {
        // This is a full edge length, not a radius. The factor 1.5 exceeds the square root of 2,
        // so a square quad fits at whatever angle the camera turns it.
        const float reach = system->SizeOf(particle) * 1.5f + particle.Velocity.Magnitude() * Stretch;
        bounds.Encapsulate(Bounds(particle.Position, Vector3::One * reach));
    }
    return bounds;
}

Matrix4x4 ParticleRenderer::MeshToWorld() const
{
    const Ref<ParticleSystem> system = System();
    return system && system->WorldSpace ? Matrix4x4::Identity : Renderer::MeshToWorld();
}

Ptr<Material> ParticleRenderer::FallbackMaterial() const
{
    return Material::Default(Additive ? Shader::kParticleAdditive : Shader::kParticleAlpha);
}

Texture* ParticleRenderer::MainTexture() const
{
    // The dot steps in when there is no material or when the material has no main texture;
    // otherwise null leaves the material's own in place.
    const Ptr<Material> material = SharedMaterial();
    return material && material->GetTexture("_MainTex") ? nullptr : &Immortal<SoftDot>();
}

Ref<ParticleSystem> ParticleRenderer::System() const
{
    return GetNode()->GetComponent<ParticleSystem>();
}

} // namespace engine
