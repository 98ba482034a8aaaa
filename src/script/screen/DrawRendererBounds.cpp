/*
 * Replaces the bounds of the node's renderer once, when the component starts; a later change of
 * the field does not reach the renderer.
 */
#include "script/screen/DrawRendererBounds.h"

#include "engine/reflect/Reflect.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

namespace Q7::ScriptCore {

void DrawRendererBounds::RegisterType()
{
    Reflect<DrawRendererBounds, Component>("DrawRendererBounds")
        .Field("OptimizedBounds", &DrawRendererBounds::OptimizedBounds)
        .Field("OptimizePerc", &DrawRendererBounds::OptimizePerc)
        .Field("IsDrawOralBound", &DrawRendererBounds::IsDrawOralBound)
        .Field("IsDrawOptimizeBound", &DrawRendererBounds::IsDrawOptimizeBound);
}

void DrawRendererBounds::Start()
{
    // A renderer with nothing to draw keeps its empty bounds, and so stays culled.
    const Ref<Renderer> renderer = GetNode()->GetComponent<Renderer>();
    // Compares the squared length of the bounds' diagonal, which saves a root: 1e-10 stands for a
    // diagonal of 0.00001 units. A node without a renderer is left alone.
    if (renderer && renderer->WorldBounds().Size().SqrMagnitude() >= 1e-10f) {
        renderer->SetBounds(OptimizedBounds);
    }
}

} // namespace Q7::ScriptCore
