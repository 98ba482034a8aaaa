#pragma once

#include "base/math/Vector2.h"
#include "engine/ui/rect/UiComponent.h"

#include <cstdint>
#include <memory>

namespace engine {

class Camera;
class CanvasDrawer;

enum class CanvasMode
{
    /// Drawn over everything, with world space as screen space.
    ScreenSpaceOverlay,
    /// Fills the view of its camera, at the plane distance. Without a camera it is an overlay.
    ScreenSpaceCamera,
    /// Stands in the scene like any other object.
    WorldSpace,
};

/// Draws the graphics below it, depth first.
///
/// A root canvas has no enabled canvas above it. It decides mode, camera and scale for all below, its node's layer
/// alone decides which cameras see them, and in the screen modes it places its own rectangle. A nested canvas is drawn
/// as part of the one above, unless it overrides sorting. Main thread only.
class Canvas final : public UiComponent
{
public:
    Canvas();
    ~Canvas() override;

    static void RegisterType();

    /// Places the root canvases and rebuilds every layout and graphic that is waiting, now.
    static void ForceUpdateAll();
    /// The nearest enabled canvas on the node or above, or null.
    static Canvas* Above(const Node& node);

    bool IsRoot() const;
    /// Whether it is drawn in its own turn, rather than as part of the canvas above.
    bool SortsItself() const { return m_OverrideSorting || IsRoot(); }
    const Canvas& Root() const;
    /// The canvas whose sorting order counts for this one: the nearest that is a root or overrides sorting.
    const Canvas& SortingCanvas() const;

    // A nested canvas answers these with its root's settings.
    CanvasMode Mode() const;
    void SetMode(CanvasMode mode);
    Ref<Camera> GetCamera() const;
    void SetCamera(Ref<Camera> camera);
    float PlaneDistance() const;
    void SetPlaneDistance(float distance);
    /// Screen pixels in one unit of the canvas.
    float ScaleFactor() const;
    /// A sprite with this many pixels per unit is drawn with one pixel in each unit of the canvas.
    float ReferencePixelsPerUnit() const;
    bool IsPixelPerfect() const;
    void SetPixelPerfect(bool pixelPerfect);
    /// A world-space root that is drawn over all that its camera drew before it, as a sign over the scene rather
    /// than a thing in it, which the scene's nearer models would hide.
    bool DrawsOverScene() const;
    void SetDrawsOverScene(bool drawsOverScene) { m_DrawsOverScene = drawsOverScene; }

    /// Higher orders are in front. The scale is shared with the scene's renderers.
    int SortingOrder() const;
    /// Keeps the low 16 bits, signed.
    void SetSortingOrder(int order);
    bool OverrideSorting() const { return m_OverrideSorting; }
    void SetOverrideSorting(bool overrideSorting) { m_OverrideSorting = overrideSorting; }

    /// Breaks ties between equal sorting orders: a canvas that was enabled later is in front.
    int Sequence() const { return m_Sequence; }

    /// The camera through which screen points reach this canvas; none for an overlay.
    Ref<Camera> EventCamera() const;
    bool IsOverlay() const;
    /// The pixels that a screen-space canvas covers.
    Vector2 DisplaySize() const;

    /// Whether a camera shows the canvas, going by the layer of the root's node.
    bool IsShown() const;

    /// Gives a screen-space root its scale, size and pose. Every frame does, and so does every change of a setting.
    void FitToScreen();

    /// What draws the canvas while it is enabled, else null.
    CanvasDrawer* Drawer() const { return m_Drawer.get(); }

    void OnHierarchyChanged() override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Placement;

    void AnnounceChange();
    void FillDisplay();
    Placement CurrentPlacement() const;
    Placement ScreenPlacement(Vector2 display) const;
    void Place(const Placement& placement);

    CanvasMode m_Mode = CanvasMode::ScreenSpaceOverlay;
    Ref<Camera> m_Camera;
    float m_PlaneDistance = 100;
    float m_ScaleFactor = 1;
    float m_ReferencePixelsPerUnit = 100;
    std::int16_t m_SortingOrder = 0;
    int m_Sequence = 0;
    bool m_OverrideSorting = false;
    bool m_IsPixelPerfect = false;
    bool m_DrawsOverScene = false;
    std::unique_ptr<CanvasDrawer> m_Drawer;
    /// Where the node was before the canvas fitted it to the screen. It goes back there when the canvas gets nested.
    std::unique_ptr<Placement> m_OwnPlacement;
};

} // namespace engine
