/*
 * Converts between world, screen, canvas and map ground, and uses the results for visibility
 * tests, scrolling and camera moves. The conversions to canvas space first let a camera project
 * the world point to the screen and then bring it into the rectangle's own space. Moving the map
 * camera works the other way: the panel's corners are cast onto the ground and compared with the
 * render area there.
 */
#include "ui/helpers/Geometry.h"

#include "engine/host/Screen.h"
#include "engine/render/Frustum.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/rect/RectTransform.h"
#include "engine/ui/scroll/ScrollRect.h"
#include "map/view/IMapView.h"
#include "ui/root/UICamera.h"
#include "ui/window/UIWnd.h"

#include <algorithm>

namespace QEL::UI::UIHelper {
namespace {

// Compared with squared lengths, so a vector shorter than 1e-5 counts as zero.
constexpr float kNearlyZeroSquared = 1e-5f * 1e-5f;

Vector2 PerScreenPixel(Vector2 size)
{
    return {size.x / Screen::Size().x, size.y / Screen::Size().y};
}

Vector2 ToLocal(const RectTransform& rect, Vector2 screenPoint, const Ref<Camera>& camera)
{
    // A point that cannot be converted gives zero, which callers cannot tell from a true hit on
    // the local origin.
    return rect.ScreenToLocal(screenPoint, camera.Get()).value_or(Vector2::Zero);
}

Rect GroundUnder(const RectTransform& rect, const Map::IMapView& map)
{
    // The corners' x and y are used as screen positions, so the panel has to lie on a canvas whose
    // world units are screen pixels. Seen through a tilted camera its ground is no upright
    // rectangle, hence the box around all the corners. The y of the result is the world's z.
    const RectTransform::Corners corners = rect.WorldCorners();
    Vector2 min = map.GetMapHitPosition(corners[0].XY()).XZ();
    Vector2 max = min;
    for (const Vector3& corner : corners) {
        const Vector2 ground = map.GetMapHitPosition(corner.XY()).XZ();
        min = Vector2::Min(min, ground);
        max = Vector2::Max(max, ground);
    }
    return {min, max - min};
}

/// How far `area` has to move along an axis to hold `inner`. The lower edge comes first.
float Overhang(const Rect& inner, const Rect& area, int axis)
{
    const float below = inner.Min()[axis] - area.Min()[axis];
    // An inner range of 2 to 6 against an area of 3 to 10 gives -1, and 8 to 12 gives 2. If the
    // inner range is too long at both ends, its lower edge is brought in and the upper one stays
    // outside.
    return below < 0 ? below : std::max(inner.Max()[axis] - area.Max()[axis], 0.0f);
}

} // namespace

Vector2 GetCanvasScreenScale(const UIWnd& window)
{
    return PerScreenPixel(window.rectTransform->Size());
}

Vector2 GetCanvasScreenScale(const Ref<Node>& window)
{
    const RectTransform* rect = RectTransform::Of(*window);
    return rect && rect->Size().SqrMagnitude() >= kNearlyZeroSquared ? PerScreenPixel(rect->Size()) : Vector2::One;
}

Vector2 WorldToUIPoint(const Ref<Canvas>& canvas, Vector3 position, const Ref<Camera>& camera)
{
    if (!camera) {
        return Vector2::Zero;
    }
    // Two cameras may be at work: the given one projects the world point, and the canvas's own one
    // leads from the screen into the canvas.
    return ToLocal(canvas->GetRectTransform(), camera->WorldToScreenPoint(position).XY(), canvas->EventCamera());
}

Vector2 WorldToUIPoint(const Ref<RectTransform>& parent, Vector3 position, const Ref<Camera>& camera)
{
    return camera ? ToLocal(*parent, camera->WorldToScreenPoint(position).XY(), camera) : Vector2::Zero;
}

Rect GetUIRectInCanvas(const Ref<Node>& root, const Ref<RectTransform>& ui)
{
    const Ref<Canvas> canvas = root->GetComponent<Canvas>();
    if (!canvas) {
        return {};
    }
    const Vector2 center =
        ToLocal(canvas->GetRectTransform(), ui->GetNode()->Position().XY(), root->GetComponent<Camera>());
    return {center - ui->Size() / 2, ui->Size()};
}

bool IsVisibleFrom(const Bounds& bounds, const Ref<Camera>& camera)
{
    return camera && camera->ViewFrustum().Intersects(bounds);
}

bool IsVisibleFrom(const Ref<Node>& node, const Ref<Camera>& camera)
{
    if (!node) {
        return false;
    }
    // Part by part: one box around parts that lie apart, as the pieces of a gather group, meets the view where it
    // passes between them, and a node of which nothing showed counted as in view.
    if (IsVisibleFrom(Bounds(node->Position(), Vector3::One), camera)) {
        return true;
    }
    // A node without meshes is judged by the unit box alone.
    return std::ranges::any_of(
        node->GetComponentsInChildren<MeshRenderer>(),
        [&camera](const Ref<MeshRenderer>& renderer) { return IsVisibleFrom(renderer, camera); });
}

bool IsVisibleFrom(const Ref<Renderer>& renderer, const Ref<Camera>& camera)
{
    return renderer && IsVisibleFrom(renderer->WorldBounds(), camera);
}

void ScrollRectFocusItem(const Ref<ScrollRect>& scrollRect, const Ref<RectTransform>& item)
{
    const int axis = scrollRect->Horizontal ? 0 : 1;
    const float range = scrollRect->Content->Size()[axis] - scrollRect->ViewRect().Size()[axis];
    // Content that fits into the view has nothing to scroll, and its range would be no valid
    // divisor.
    if (range > 0) {
        // The item's lower or left edge, measured from its anchor. With content of 1000 and a view
        // of 400 the range is 600: an edge at 300 scrolls to 0.5, one at 800 is clamped to 1.
        const float edge = item->AnchoredPosition()[axis] + item->LocalRect().Min()[axis];
        scrollRect->SetNormalizedPosition(axis, std::clamp(edge / range, 0.0f, 1.0f));
    }
}

void AdjustMapCameraToDisplayEntireUI(const Ref<RectTransform>& uiContainer, float duration, float renderRectWScale,
                                      float renderRectHScale)
{
    Map::IMapView& map = Map::IMapView::Current();
    const Rect panel = GroundUnder(*uiContainer, map);
    const Rect rendered = map.GetRenderArea();
    const Vector2 size(rendered.width * renderRectWScale, rendered.height * renderRectHScale);
    // The area is scaled about its centre: 0 to 100 at a scale of 0.8 becomes 10 to 90, and a
    // panel from 85 to 95 then asks for a shift of 5.
    const Rect area(rendered.Center() - size / 2, size);

    const Vector2 shift(Overhang(panel, area, 0), Overhang(panel, area, 1));
    // A panel that already fits causes no camera move. Otherwise the look-at point moves by the
    // shift and the zoom stays.
    if (shift.SqrMagnitude() >= kNearlyZeroSquared) {
        const Vector2 target = map.GetLookAtPosition().XZ() + shift;
        map.MoveCameraToTarget(target.x, target.y, map.GetZoom(), duration, 0, nullptr);
    }
}

bool Is2x1()
{
    // The margin keeps a screen of exactly two to one, such as 2000 by 1000, out.
    return Screen::Size().x / Screen::Size().y - 2 > 0.01f;
}

} // namespace QEL::UI::UIHelper

namespace QEL::Common {

Vector3 UIWorldToScreenPos(Vector3 position)
{
    return UI::UICamera::Instance()->WorldToScreenPoint(position);
}

} // namespace QEL::Common
