#pragma once

#include "engine/scene/Component.h"
#include "ui/Fwd.h"

namespace engine {
class Canvas;
} // namespace engine

namespace QEL::UI {

/// Puts an effect or a part of a window just in front of the canvas that it sits in. It follows that canvas for the
/// first few frames after each enabling, during which a window gets its order.
class SyncCanvasSortLayer final : public Component
{
public:
    static void RegisterType();

    /// Added to the order of the canvas.
    int mOfferOrder = 1;
    /// A UI element gets a canvas of its own. Of anything else, the renderers on and below the node are sorted.
    bool isUI = false;
    /// For a UI element: where the search for the canvas starts. By default at the node's parent.
    Ref<Node> parent;

private:
    void OnEnable() override { m_UpdateCount = 0; }
    void Start() override { FindCanvases(); }
    void Update() override;

    void FindCanvases();
    void Synchronise();

    Ref<Canvas> m_CanvasParent;
    Ref<Canvas> m_Canvas;
    int m_UpdateCount = 0;
};

} // namespace QEL::UI
