#include "ui/utility/RectTransformExtensions.h"

#include "engine/scene/Node.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/scroll/ScrollRect.h"

#include <algorithm>

namespace QEL::UI::RectTransformExtensions {
namespace {

struct Anchors
{
    AnchorPresets Preset;
    Vector2 Min;
    Vector2 Max;
};

constexpr Anchors kAnchors[] = {
    {AnchorPresets::TopLeft, {0, 1}, {0, 1}},
    {AnchorPresets::TopCenter, {0.5f, 1}, {0.5f, 1}},
    {AnchorPresets::TopRight, {1, 1}, {1, 1}},
    {AnchorPresets::MiddleLeft, {0, 0.5f}, {0, 0.5f}},
    {AnchorPresets::MiddleCenter, {0.5f, 0.5f}, {0.5f, 0.5f}},
    {AnchorPresets::MiddleRight, {1, 0.5f}, {1, 0.5f}},
    {AnchorPresets::BottomLeft, {0, 0}, {0, 0}},
    {AnchorPresets::BottonCenter, {0.5f, 0}, {0.5f, 0}},
    {AnchorPresets::BottomRight, {1, 0}, {1, 0}},
    {AnchorPresets::VertStretchLeft, {0, 0}, {0, 1}},
    {AnchorPresets::VertStretchRight, {1, 0}, {1, 1}},
    {AnchorPresets::VertStretchCenter, {0.5f, 0}, {0.5f, 1}},
    {AnchorPresets::HorStretchTop, {0, 1}, {1, 1}},
    {AnchorPresets::HorStretchMiddle, {0, 0.5f}, {1, 0.5f}},
    {AnchorPresets::HorStretchBottom, {0, 0}, {1, 0}},
    {AnchorPresets::StretchAll, {0, 0}, {1, 1}},
};

/// The corner is given as fractions of the size.
void SetCornerPosition(RectTransform& rect, Vector2 corner, Vector2 position)
{
    SetPositionOfPivot(rect, position + Vector2::Scale(rect.Pivot() - corner, rect.Size()));
}

} // namespace

void SetSize(RectTransform& rect, Vector2 size)
{
    rect.SetSizeDelta(rect.SizeDelta() + size - rect.Size());
}

void SetWidth(RectTransform& rect, float width)
{
    rect.SetSize(0, width);
}

void SetHeight(RectTransform& rect, float height)
{
    rect.SetSize(1, height);
}

void SetAnchor(RectTransform& rect, AnchorPresets preset, float offsetX, float offsetY)
{
    rect.SetAnchoredPosition({offsetX, offsetY});
    if (const auto found = std::ranges::find(kAnchors, preset, &Anchors::Preset); found != std::end(kAnchors)) {
        rect.SetAnchors(found->Min, found->Max);
    }
}

void SetPivot(RectTransform& rect, PivotPresets preset)
{
    const int column = static_cast<int>(preset) % 3;
    const int row = static_cast<int>(preset) / 3;
    rect.SetPivot({static_cast<float>(column) / 2, 1 - static_cast<float>(row) / 2});
}

void SetPivotAndAnchors(RectTransform& rect, Vector2 point)
{
    rect.SetPivot(point);
    rect.SetAnchors(point, point);
}

void SetPositionOfPivot(RectTransform& rect, Vector2 position)
{
    rect.GetNode()->SetLocalPosition({position.x, position.y, rect.GetNode()->LocalPosition().z});
}

void SetLeftBottomPosition(RectTransform& rect, Vector2 position)
{
    SetCornerPosition(rect, {0, 0}, position);
}

void SetLeftTopPosition(RectTransform& rect, Vector2 position)
{
    SetCornerPosition(rect, {0, 1}, position);
}

void SetRightBottomPosition(RectTransform& rect, Vector2 position)
{
    SetCornerPosition(rect, {1, 0}, position);
}

void SetRightTopPosition(RectTransform& rect, Vector2 position)
{
    SetCornerPosition(rect, {1, 1}, position);
}

void ForceTransform(RectTransform& rect, const RectTransform& source)
{
    rect.GetNode()->SetPosition(source.GetNode()->Position());
    rect.GetNode()->SetLocalScale(source.GetNode()->LocalScale());
    SetSize(rect, source.Size());
}

} // namespace QEL::UI::RectTransformExtensions

namespace QEL::UI::RectTransformHelper {

Rect GetWorldRect(const RectTransform& rect)
{
    const auto [bottomLeft, topLeft, topRight, bottomRight] = rect.WorldCorners();
    return {bottomLeft.XY(), (topRight - bottomLeft).XY()};
}

Vector3 GetLeftCenter(const RectTransform& rect)
{
    const auto [bottomLeft, topLeft, topRight, bottomRight] = rect.WorldCorners();
    return (bottomLeft + topLeft) / 2;
}

Vector3 GetRightCenter(const RectTransform& rect)
{
    const auto [bottomLeft, topLeft, topRight, bottomRight] = rect.WorldCorners();
    return (bottomRight + topRight) / 2;
}

} // namespace QEL::UI::RectTransformHelper

namespace QEL::UI::ScrollRectExtensions {

Vector2 GetSnapToPositionToBringChildIntoView(const ScrollRect& scrollView, const RectTransform& child)
{
    Canvas::ForceUpdateAll();
    return -(scrollView.ViewRect().GetNode()->LocalPosition() + child.GetNode()->LocalPosition()).XY();
}

} // namespace QEL::UI::ScrollRectExtensions
