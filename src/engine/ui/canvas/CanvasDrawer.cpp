#include "engine/ui/canvas/CanvasDrawer.h"

#include "engine/scene/Node.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/canvas/ListDrawItems.h"

namespace engine {

CanvasDrawer::CanvasDrawer(const Canvas& canvas) : m_Canvas(canvas)
{
    RegisterDrawable();
}

CanvasPlacement CanvasDrawer::Placement() const
{
    CanvasPlacement placement;
    placement.Overlay = m_Canvas.IsOverlay();
    if (m_Canvas.Mode() == CanvasMode::ScreenSpaceCamera) {
        placement.OnlyCamera = m_Canvas.GetCamera();
    }
    placement.Layer = m_Canvas.Root().GetNode()->Layer;
    placement.SortingOrder = m_Canvas.SortingOrder();
    placement.Sequence = m_Canvas.Sequence();
    placement.LocalToWorld = m_Canvas.GetNode()->LocalToWorld();
    return placement;
}

std::span<const CanvasBatch> CanvasDrawer::Batches()
{
    m_Items.clear();
    if (m_Canvas.SortsItself()) {
        ListDrawItems(m_Canvas, m_Items);
    }
    if (m_Items != m_BatchedItems) {
        m_Batcher.Build(m_Items);
        m_BatchedItems.swap(m_Items);
    }
    return m_Batcher.Batches();
}

} // namespace engine
