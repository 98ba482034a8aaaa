/*
 * Finds the graphics of one canvas under a screen point and appends a hit for each. Cast starts a
 * HitSearch that walks down from the sorting canvas, not from the canvas itself, so that searches
 * for canvases nested in the same sorting canvas number their nodes alike. A graphic is recorded
 * after it has passed the mask, flag, rectangle, camera range and filter tests. Hits are appended
 * back to front, and ranking them is left to the caller.
 */
#include "engine/ui/events/CanvasRaycaster.h"

#include "engine/reflect/Reflect.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/canvas/CanvasRenderer.h"
#include "engine/ui/events/EventDispatch.h"
#include "engine/ui/events/IRaycastFilter.h"
#include "engine/ui/graphics/Graphic.h"
#include "engine/ui/rect/RectTransform.h"

namespace engine {
namespace {

float DistanceAhead(const Camera& camera, Vector3 point)
{
    return camera.WorldToViewportPoint(point).z;
}

/// Walks a sorting canvas in the order of drawing and gathers the hits on the graphics of one canvas in it.
class HitSearch
{
public:
    HitSearch(const Canvas& canvas, Vector2 screenPoint, std::vector<PointerHit>& hits)
        : m_Canvas(canvas), m_Camera(canvas.EventCamera().Get()), m_Point(screenPoint), m_Hits(hits)
    {}

    void Run() { Visit(*m_Canvas.SortingCanvas().GetNode(), false, true); }

private:
    // Both flags are passed by value, so what a node changes holds for its descendants and not for
    // its siblings.
    void Visit(const Node& node, bool isInCanvas, bool isInsideMasks)
    {
        // Nodes of other canvases are counted too, or the numbers of two searches could not be
        // compared. If the root has children A and B, and A has a child C, the order is root 1, A
        // 2, C 3, B 4.
        ++m_DrawOrder;
        if (const RectTransform* const rect = RectTransform::Of(node)) {
            const CanvasParts& parts = rect->Parts();
            if (parts.OwnCanvas) {
                // A nested canvas switches the search off for its subtree, and the wanted canvas
                // switches it on.
                isInCanvas = parts.OwnCanvas == &m_Canvas;
            }
            // Once the point is outside one mask, no mask further down can let it in again. The
            // mask is tested before the graphic of its own node, which it therefore limits as
            // well.
            if (isInsideMasks && (parts.Clip || parts.Stencil)) {
                isInsideMasks = rect->ContainsScreenPoint(m_Point, m_Camera);
            }
            if (isInCanvas && parts.OwnGraphic && (isInsideMasks || !parts.OwnGraphic->IsMaskable())) {
                Test(*parts.OwnGraphic);
            }
        }
        for (int i = 0; i < node.ChildCount(); ++i) {
            if (const Ref<Node> child = node.GetChild(i); child->ActiveSelf()) {
                Visit(*child, isInCanvas, isInsideMasks);
            }
        }
    }

    void Test(const Graphic& graphic)
    {
        const RectTransform& rect = graphic.GetRectTransform();
        if (!graphic.RaycastTarget || graphic.GetCanvasRenderer().IsCulled()) {
            return;
        }
        const std::optional<Vector2> local = rect.ScreenToLocal(m_Point, m_Camera);
        if (!local || !rect.LocalRect().Contains(*local)) {
            return;
        }
        const Vector3 world = graphic.GetNode()->LocalToWorld().MultiplyPoint3x4(Vector3(*local));
        if (IsInView(world) && PassesFilters(graphic.GetNode())) {
            Record(graphic, world);
        }
    }

    bool IsInView(Vector3 world) const
    {
        // Without a camera there are no clip planes to compare with.
        if (!m_Camera) {
            return true;
        }
        const float distance = DistanceAhead(*m_Camera, world);
        return distance >= m_Camera->NearClipPlane && distance <= m_Camera->FarClipPlane;
    }

    // Climbs past the canvas up to the root of the scene, so a filter on any ancestor can veto the
    // hit.
    bool PassesFilters(Ref<Node> node) const
    {
        for (; node; node = node->Parent()) {
            for (const Ref<Component>& filter : HandlersOn<IRaycastFilter>(node)) {
                if (!filter.As<IRaycastFilter>()->AllowsHit(m_Point, m_Camera)) {
                    return false;
                }
            }
        }
        return true;
    }

    void Record(const Graphic& graphic, Vector3 world)
    {
        // Order and sequence come from the sorting canvas, so a nested canvas that it sorts ties
        // with it and DrawOrder decides between their graphics.
        const Canvas& sorting = m_Canvas.SortingCanvas();
        m_Hits.push_back({
            .Target = graphic.GetNode(),
            .EventCamera = m_Canvas.EventCamera(),
            .ScreenPosition = m_Point,
            .WorldPosition = world,
            .Distance = CanvasDistance(),
            .SortingOrder = sorting.SortingOrder(),
            .DrawOrder = m_DrawOrder,
            .CanvasSequence = sorting.Sequence(),
        });
    }

    /// Screen canvases at one plane distance must tie exactly, so theirs is not measured.
    float CanvasDistance() const
    {
        if (!m_Camera) {
            return 0;
        }
        if (m_Canvas.Mode() == CanvasMode::ScreenSpaceCamera) {
            return m_Canvas.PlaneDistance();
        }
        // Measured once for the whole canvas and not at the point that was hit, so that a tilted
        // canvas keeps its graphics in drawing order.
        return DistanceAhead(*m_Camera, m_Canvas.SortingCanvas().GetNode()->Position());
    }

    const Canvas& m_Canvas;
    const Camera* m_Camera;
    Vector2 m_Point;
    std::vector<PointerHit>& m_Hits;
    int m_DrawOrder = 0;
};

} // namespace

void CanvasRaycaster::RegisterType()
{
    Reflect<CanvasRaycaster, Raycaster>("CanvasRaycaster").Requires<Canvas>();
}

void CanvasRaycaster::Cast(Vector2 screenPoint, std::vector<PointerHit>& hits) const
{
    const Ref<Canvas> canvas = GetNode()->GetComponent<Canvas>();
    if (canvas && canvas->IsActiveAndEnabled() && canvas->IsShown()) {
        HitSearch(*canvas, screenPoint, hits).Run();
    }
}

} // namespace engine
