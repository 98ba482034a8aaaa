#pragma once

#include "engine/render/CanvasDrawable.h"
#include "engine/ui/canvas/CanvasBatcher.h"
#include "engine/ui/canvas/DrawItem.h"

#include <optional>
#include <vector>

namespace engine {

class Canvas;

/// Hands an enabled canvas to the cameras. It lists the canvas's meshes in every drawn frame, and merges them anew only
/// when the list differs from the last one. Main thread only.
class CanvasDrawer final : public CanvasDrawable
{
public:
    explicit CanvasDrawer(const Canvas& canvas);

    CanvasPlacement Placement() const override;
    std::span<const CanvasBatch> Batches() override;
    bool CoversScreen() override;

private:
    /// The canvas's rectangle, for a root that fills the screen.
    std::optional<Rect> Screen() const;

    const Canvas& m_Canvas;
    std::vector<DrawItem> m_Items;
    std::vector<DrawItem> m_BatchedItems;
    std::optional<Rect> m_BatchedScreen;
    CanvasBatcher m_Batcher;
};

} // namespace engine
