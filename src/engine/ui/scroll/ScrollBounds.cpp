/*
 * Measures a content against its view: Of brings both into the view's space, and the other methods
 * derive the scroll position and the way back from the two rectangles.
 */
#include "engine/ui/scroll/ScrollBounds.h"

#include "engine/scene/Node.h"
#include "engine/ui/rect/RectTransform.h"

namespace engine {

namespace {

constexpr float kNegligible = 0.001f;

Vector2 ToViewSpace(Vector2 point, const RectTransform& view, const RectTransform& content)
{
    for (Ref<Node> node = content.GetNode(); node && node != view.GetNode(); node = node->Parent()) {
        const Vector3 scale = node->LocalScale();
        const Vector3 position = node->LocalPosition();
        point = {point.x * scale.x + position.x, point.y * scale.y + position.y};
    }
    return point;
}

} // namespace

ScrollBounds ScrollBounds::Of(const RectTransform& view, const RectTransform& content)
{
    const Vector2 corner = ToViewSpace(content.LocalRect().Min(), view, content);
    const Vector2 opposite = ToViewSpace(content.LocalRect().Max(), view, content);
    // A negative scale swaps the corners, so they are sorted again.
    const Vector2 min = Vector2::Min(corner, opposite);
    const Vector2 size = Vector2::Max(corner, opposite) - min;
    const Vector2 missing = Vector2::Max(view.Size() - size, Vector2::Zero);
    // For a view of 100, a content of 60 and a pivot of 1, all 40 missing units go below the
    // content and its upper edge stays.
    return {view.LocalRect(), {min - Vector2::Scale(missing, content.Pivot()), size + missing}};
}

float ScrollBounds::NormalizedPosition(int axis) const
{
    const float passed = View.Min()[axis] - Content.Min()[axis];
    if (!CanScroll(axis)) {
        return passed > kNegligible ? 1 : 0;
    }
    return passed / Hidden(axis);
}

float ScrollBounds::Correction(int axis, float move) const
{
    // With the view from 0 to 100 and the content from 10 to 210, toMin is -10: the content must
    // go back by 10.
    const float toMin = View.Min()[axis] - Content.Min()[axis] - move;
    const float toMax = View.Max()[axis] - Content.Max()[axis] - move;
    if (toMin < -kNegligible) {
        return toMin;
    }
    return toMax > kNegligible ? toMax : 0;
}

} // namespace engine
