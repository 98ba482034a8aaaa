/*
 * Lists the canvas's items whenever batches are asked for, and passes them to the batcher only if
 * they or the screen rectangle changed, while Placement tells where and in what order the canvas
 * is drawn.
 */
#include "engine/ui/canvas/CanvasDrawer.h"

#include "engine/scene/Node.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/canvas/ListDrawItems.h"
#include "engine/ui/rect/RectTransform.h"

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
    placement.Layer = m_Canvas.Root().GetNode()->Layer();
    placement.SortingOrder = m_Canvas.SortingOrder();
    placement.Sequence = m_Canvas.Sequence();
    placement.LocalToWorld = m_Canvas.GetNode()->LocalToWorld();
    placement.OverScene = m_Canvas.DrawsOverScene();
    return placement;
}

std::span<const CanvasBatch> CanvasDrawer::Batches()
{
    m_Items.clear();
    // A canvas that does not sort itself leaves the list empty and so ends up with no batches.
    if (m_Canvas.SortsItself()) {
        ListDrawItems(m_Canvas, m_Items);
    }
    // Items compare by mesh version as well as by address, so a mesh replaced in place still
    // counts as a change.
    if (const std::optional<Rect> screen = Screen(); m_Items != m_BatchedItems || screen != m_BatchedScreen) {
        m_Batcher.Build(m_Items, screen);
        // Swapping keeps the storage of both lists for reuse; the old items are cleared on the
        // next call.
        m_BatchedItems.swap(m_Items);
        m_BatchedScreen = screen;
    }
    return m_Batcher.Batches();
}

bool CanvasDrawer::CoversScreen()
{
    // Brings the batcher up to date first, so the answer does not depend on who asked for batches
    // before.
    Batches();
    return m_Batcher.CoversScreen();
}

std::optional<Rect> CanvasDrawer::Screen() const
{
    const RectTransform* const rect = RectTransform::Of(*m_Canvas.GetNode());
    if (!rect || !m_Canvas.IsRoot() || m_Canvas.Mode() == CanvasMode::WorldSpace) {
        return std::nullopt;
    }
    return rect->LocalRect();
}

} // namespace engine
