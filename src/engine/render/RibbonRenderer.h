#pragma once

#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

#include <span>
#include <vector>

namespace engine {

/// Draws a band along points in the world, turned towards each camera. Width, colour and u run from its start to its
/// end by length. The base of lines and trails. Main thread only.
class RibbonRenderer : public Renderer
{
public:
    static void RegisterType();

    const Mesh* MeshFor(const Camera& camera) override;
    Bounds LocalBounds() const override;
    Matrix4x4 MeshToWorld() const override { return Matrix4x4::Identity; }
    Ptr<Material> FallbackMaterial() const override;

    /// In world units.
    float StartWidth = 1;
    float EndWidth = 1;
    Color StartColor = Color::White;
    Color EndColor = Color::White;

protected:
    virtual std::vector<Vector3> WorldPoints() const = 0;

private:
    void BuildMesh(std::span<const Vector3> points, const Camera& camera);

    Ptr<Mesh> m_Mesh = New<Mesh>();
};

} // namespace engine
