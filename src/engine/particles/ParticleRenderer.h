#pragma once

#include "engine/render/Renderer.h"

namespace engine {

class ParticleSystem;

/// Draws the particles of the system on its node as quads that face the camera: soft dots, unless a material is given.
class ParticleRenderer : public Renderer
{
public:
    /// Without a material: whether the dots add light instead of covering.
    bool Additive = false;
    /// Lengthens each quad along its motion, by the way that it covers in that many seconds.
    float Stretch = 0;

    const Mesh* MeshFor(const Camera& camera) override;
    Bounds LocalBounds() const override;
    Matrix4x4 MeshToWorld() const override;
    Ptr<Material> FallbackMaterial() const override;
    Texture* MainTexture() const override;

private:
    Ref<ParticleSystem> System() const;

    Ptr<Mesh> m_Mesh;
};

} // namespace engine
