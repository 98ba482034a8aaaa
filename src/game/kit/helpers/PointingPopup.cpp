/*
 * Stands a pop-up above or below a target and then hangs its arrow on the matching edge.
 * PlacePointingPopup converts screen points to the layer's local space, settles the horizontal
 * place, then the vertical one, and moves the pop-up. Its flag and world point are the input of
 * PlacePopupArrow, so it has to run first.
 */
#include "game/kit/helpers/PointingPopup.h"

#include "base/math/Rect.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "engine/ui/rect/RectTransform.h"
#include "ui/root/UICamera.h"
#include "ui/widgets/images/QELImage.h"

namespace Q7::ScriptGame {

using base::Vector2;
using base::Vector3;

Vector3 PlacePointingPopup(const engine::RectTransform& layer, engine::RectTransform& popup,
                           const engine::RectTransform& target, const PointingPopupLayout& layout, bool& isTopOfItem)
{
    isTopOfItem = true;
    const base::Ref<engine::Camera> camera = QEL::UI::UICamera::Instance();
    if (!camera) {
        return Vector3::Zero;
    }
    const auto toLayer = [&](Vector2 screen) { return layer.ScreenToLocal(screen, camera.Get()).value_or(screen); };
    const Vector3 targetScreen = camera->WorldToScreenPoint(target.GetNode()->Position());
    const Vector2 item = toLayer(Vector2(targetScreen.x, targetScreen.y));
    const Vector2 lowerLeft = toLayer(Vector2::Zero);
    const Vector2 upperRight =
        toLayer(Vector2(static_cast<float>(camera->PixelWidth()), static_cast<float>(camera->PixelHeight())));
    const Vector2 box = popup.Size();
    const Vector2 size = target.Size();
    const Vector2 pivot = target.Pivot();

    // The item point is the target's pivot, so the centre is derived from it: pivots of exactly 0
    // and 1 shift by half the width, other values count as centred.
    const float cx = pivot.x == 0 ? item.x + size.x / 2 : pivot.x == 1 ? item.x - size.x / 2 : item.x;
    const float left = cx - box.x / 2;
    float x = cx;
    // With the screen's left at -500, a box 200 wide around -450 starts at -550, so it moves by 50
    // + 20 to -380.
    if (left < lowerLeft.x) {
        x += lowerLeft.x - left + layout.EdgeMargin;
    }
    const float right = x + box.x / 2;
    if (right > upperRight.x) {
        x -= right - upperRight.x + layout.EdgeMargin;
    }
    // Coordinates count from the layer's pivot, which need not be its centre.
    const base::Rect& area = layer.LocalRect();
    const float middle = area.Center().x;
    if (right - layout.CentreSlack > middle && left + layout.CentreSlack < middle) {
        x = middle;
    }

    const float top = pivot.y == 0.5f ? item.y + size.y / 2 : pivot.y == 0 ? item.y + size.y : item.y;
    float y = top + layout.ArrowGap + box.y / 2;
    // Item top 300, gap 15 and box height 100 give y = 365 and a top edge of 415: a screen top of
    // 400 flips the pop-up unless FlipOnCentre is set.
    const float highest = layout.FlipOnCentre ? y : y + box.y / 2;
    if (highest > upperRight.y) {
        isTopOfItem = false;
        const float bottom = pivot.y == 0.5f ? item.y - size.y / 2 : pivot.y == 1 ? item.y - size.y : item.y;
        y = bottom - layout.ArrowGap - box.y / 2;
    }
    // The anchored position counts from the point of the layer that the pop-up is anchored to.
    const Vector2 anchors = (popup.AnchorMin() + popup.AnchorMax()) / 2;
    popup.SetAnchoredPosition(Vector2(x, y) - (area.Min() + Vector2(anchors.x * area.width, anchors.y * area.height)));
    // Uses cx, not x, so that the arrow still aims at the item after the pop-up was pushed
    // sideways.
    return layer.GetNode()->TransformPoint(Vector3(cx, top + layout.ArrowGap, 0));
}

void PlacePopupArrow(engine::RectTransform& arrow, bool isTopOfItem, Vector3 point, const PointingPopupLayout& layout)
{
    const float edge = isTopOfItem ? 0.0f : 1.0f;
    arrow.SetAnchors(Vector2(0.5f, edge), Vector2(0.5f, edge));
    arrow.SetPivot(Vector2(0.5f, 1 - edge));
    arrow.GetNode()->SetPosition(point);
    // Keeps the horizontal part of the point and replaces the height by the layout's offset from
    // the anchored edge. Anchors and pivot come first because the anchored position is measured
    // from them.
    arrow.SetAnchoredPosition(
        Vector2(arrow.AnchoredPosition().x, isTopOfItem ? layout.ArrowOffsetAbove : layout.ArrowOffsetBelow));
    arrow.GetNode()->SetLocalScale(isTopOfItem ? Vector3(-1, -1, 1) : Vector3::One);
    if (const base::Ref<QEL::UI::QELImage> image = arrow.GetNode()->GetComponent<QEL::UI::QELImage>()) {
        image->SetNativeSize();
    }
}

} // namespace Q7::ScriptGame
