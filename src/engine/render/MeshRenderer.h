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

    const Ptr<Mesh>& SharedMesh() const { return m_Mesh; }
    void SetSharedMesh(Ptr<Mesh> mesh);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Mesh;

    bool MeshAtNode() const override { return true; }
    /// Its mesh tells it when its bounds change.
    bool TellsBoundsChanges() const override { return true; }

    /// While the renderer is enabled, the mesh tells it of changes to the mesh's bounds.
    Ptr<Mesh> m_Mesh;
};

} // namespace engine
