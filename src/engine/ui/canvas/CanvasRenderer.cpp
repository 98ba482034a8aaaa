/*
 * Stores a graphic's mesh, material and texture, numbers each mesh so that a replacement can be
 * noticed, and wakes the graphic when culling ends.
 */
#include "engine/ui/canvas/CanvasRenderer.h"

#include "engine/reflect/Reflect.h"
#include "engine/scene/Node.h"
#include "engine/ui/graphics/Graphic.h"

#include <utility>

namespace engine {

void CanvasRenderer::RegisterType()
{
    Reflect<CanvasRenderer, Component>("CanvasRenderer");
}

void CanvasRenderer::SetCulled(bool culled)
{
    const bool wasCulled = std::exchange(m_IsCulled, culled);
    // Only the step from culled to visible matters: rebuilds put off in the meantime are queued
    // now.
    if (wasCulled && !culled) {
        if (const Ref<Graphic> graphic = GetNode()->GetComponent<Graphic>()) {
            graphic->QueueIfDirty();
        }
    }
}

void CanvasRenderer::SetMesh(UiVertexBuffer mesh)
{
    // One counter serves all renderers, and counting up before use leaves 0 to those that never
    // had a mesh set.
    static std::uint64_t lastVersion = 0;
    m_Mesh = std::move(mesh);
    m_MeshVersion = ++lastVersion;
}

void CanvasRenderer::SetMaterial(Ptr<Material> material, Ptr<Texture> texture)
{
    m_Material = std::move(material);
    m_Texture = std::move(texture);
}

void CanvasRenderer::Clear()
{
    SetMesh({});
    SetMaterial(nullptr, nullptr);
}

} // namespace engine
