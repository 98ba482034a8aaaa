#pragma once

#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

#include <span>
#include <vector>

namespace engine {

/// Which way a band faces.
enum class LineAlignment
{
    /// Towards each camera.
    View,
    /// Along its node's z axis, as a flat band in the node's xy plane would.
    TransformZ,
};

/// Draws a band along points in the world, turned towards each camera or lying across its node's z axis. Width, colour
/// and u run from its start to its end by length; v runs across it. Its ends and corners are square unless they are
/// given vertices to round them. The base of lines and trails. Main thread only.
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
    LineAlignment Alignment = LineAlignment::View;
    /// The vertices on the half circle that rounds each end; 0 for a square end.
    int NumCapVertices = 0;
    /// The vertices on the arc that rounds the outer side of each corner; 0 for a corner cut square across the middle
    /// of its turn.
    int NumCornerVertices = 0;

protected:
    virtual std::vector<Vector3> WorldPoints() const = 0;

private:
    void BuildMesh(std::span<const Vector3> points, const Camera& camera);

    Ptr<Mesh> m_Mesh = New<Mesh>();
};

} // namespace engine
