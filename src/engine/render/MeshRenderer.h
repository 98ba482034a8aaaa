#pragma once

#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace engine {

/// Draws a mesh as it is. Main thread only.
class MeshRenderer : public Renderer
{
public:
    static void RegisterType();

    const Mesh* MeshFor(const Camera& camera) override;
    Bounds LocalBounds() const override;

    Ptr<Mesh> SharedMesh;

private:
    bool MeshAtNode() const override { return true; }
};

} // namespace engine
