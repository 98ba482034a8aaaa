/*
 * Sorts a node relative to the canvas above it, at that canvas's order plus `mOfferOrder`: 100 and
 * 5 give 105. With `isUI` the order goes to a canvas on the node itself, otherwise to the
 * renderers at or below it. This happens in the first six updates only, so later changes of the
 * parent's order are not followed.
 */
#include "ui/root/SyncCanvasSortLayer.h"

#include "engine/reflect/Reflect.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"
#include "engine/ui/canvas/Canvas.h"

namespace QEL::UI {

void SyncCanvasSortLayer::RegisterType()
{
    Reflect<SyncCanvasSortLayer, Component>("SyncCanvasSortLayer")
        .Field("mOfferOrder", &SyncCanvasSortLayer::mOfferOrder)
        .Field("isUI", &SyncCanvasSortLayer::isUI)
        .Field("parent", &SyncCanvasSortLayer::parent);
}

void SyncCanvasSortLayer::Update()
{
    constexpr int kFrames = 6;
    if (m_UpdateCount < kFrames) {
        ++m_UpdateCount;
        Synchronise();
    }
}

void SyncCanvasSortLayer::FindCanvases()
{
    if (!isUI) {
        m_CanvasParent = GetNode()->GetComponentInParent<Canvas>();
        return;
    }
    // The search starts above the node, so that its own canvas is not taken for the parent.
    if (!parent) {
        parent = GetNode()->Parent();
    }
    m_CanvasParent = parent ? parent->GetComponentInParent<Canvas>() : nullptr;
    m_Canvas = GetNode()->GetComponent<Canvas>();
    if (!m_Canvas) {
        m_Canvas = GetNode()->AddComponent<Canvas>();
        // Only a canvas added here is switched to its own sorting; an existing one keeps its
        // setting.
        m_Canvas->SetOverrideSorting(true);
    }
}

void SyncCanvasSortLayer::Synchronise()
{
    if (!m_CanvasParent) {
        FindCanvases();
    }
    if (!m_CanvasParent) {
        return;
    }
    const int order = m_CanvasParent->SortingOrder() + mOfferOrder;
    if (isUI) {
        m_Canvas->SetSortingOrder(order);
        return;
    }
    for (const Ref<Renderer>& renderer : GetNode()->GetComponentsInChildren<Renderer>()) {
        renderer->SortingOrder = order;
    }
}

} // namespace QEL::UI
