#include "engine/render/MeshRenderer.h"

#include "engine/reflect/Reflect.h"

namespace engine {

void MeshRenderer::RegisterType()
{
    Reflect<MeshRenderer, Renderer>("MeshRenderer").Field("Mesh", &MeshRenderer::SharedMesh);
}

const Mesh* MeshRenderer::MeshFor(const Camera&)
{
    return SharedMesh.Get();
}

Bounds MeshRenderer::LocalBounds() const
{
    return SharedMesh ? SharedMesh->LocalBounds() : Bounds();
}

} // namespace engine
