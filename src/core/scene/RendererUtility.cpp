/*
 * Overrides shader values on a single renderer and swaps the materials of the renderers below a
 * node. Both swaps take their targets from PaintedRenderersBelow.
 */
#include "core/scene/RendererUtility.h"

#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

namespace QEL {
namespace {

std::vector<Ref<Renderer>> PaintedRenderersBelow(const Ref<Node>& root)
{
    if (!root) {
        return {};
    }
    std::vector<Ref<Renderer>> renderers = root->GetComponentsInChildren<Renderer>(true);
    std::erase_if(renderers, [&root](const Ref<Renderer>& renderer) {
        // The search includes the root's own renderers, so they are dropped here, along with those
        // that have no material to replace.
        return renderer->GetNode() == root || !renderer->SharedMaterial();
    });
    return renderers;
}

} // namespace

void RendererUtility::SetColor(const Ref<Renderer>& renderer, PropertyId name, const Color& color)
{
    renderer->EditPropertyBlock().SetColor(name, color);
}

void RendererUtility::SetFloat(const Ref<Renderer>& renderer, PropertyId name, float value)
{
    // The value goes into this renderer's property block, so others that share the material keep
    // theirs.
    renderer->EditPropertyBlock().SetFloat(name, value);
}

void Common::ReplaceMaterial(const Ref<Node>& root, const Ptr<Material>& org, const Ptr<Material>& newMat)
{
    for (const Ref<Renderer>& renderer : PaintedRenderersBelow(root)) {
        // A null org matches nothing, as renderers without a material were filtered out.
        if (renderer->SharedMaterial() == org) {
            renderer->SetSharedMaterial(newMat);
        }
    }
}

void Common::ReplaceMaterial(const Ref<Node>& root, const Ptr<Material>& newMat)
{
    for (const Ref<Renderer>& renderer : PaintedRenderersBelow(root)) {
        renderer->SetSharedMaterial(newMat);
    }
}

} // namespace QEL
