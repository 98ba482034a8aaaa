/*
 * Shows one shared mesh and registers with it while enabled, so that a change of the mesh's bounds
 * reaches the render scene.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/reflect/Reflect.h"
#include "engine/render/RenderScene.h"

#include <utility>

namespace engine {

void MeshRenderer::RegisterType()
{
    Reflect<MeshRenderer, Renderer>("MeshRenderer")
        .Property("Mesh", &MeshRenderer::SharedMesh, &MeshRenderer::SetSharedMesh);
}

void MeshRenderer::SetSharedMesh(Ptr<Mesh> mesh)
{
    if (mesh == m_Mesh) {
        return;
    }
    // Leave the old mesh before joining the new one: the renderer has a single slot number, and
    // Watch overwrites it. For a disabled renderer this does nothing, and OnEnable does the
    // joining later.
    if (m_Mesh) {
        m_Mesh->Unwatch(*this);
    }
    m_Mesh = std::move(mesh);
    if (IsActiveAndEnabled()) {
        if (m_Mesh) {
            m_Mesh->Watch(*this);
        }
        RenderScene::I().LookAgain(*this);
    }
}

const Mesh* MeshRenderer::MeshFor(const Camera&)
{
    return m_Mesh.Get();
}

Bounds MeshRenderer::LocalBounds() const
{
    return m_Mesh ? m_Mesh->LocalBounds() : Bounds();
}

void MeshRenderer::OnEnable()
{
    if (m_Mesh) {
        m_Mesh->Watch(*this);
    }
    Renderer::OnEnable();
}

void MeshRenderer::OnDisable()
{
    Renderer::OnDisable();
    if (m_Mesh) {
        m_Mesh->Unwatch(*this);
    }
}

} // namespace engine
