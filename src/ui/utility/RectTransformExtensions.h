#pragma once

#include "engine/ui/rect/RectTransform.h"
#include "ui/Fwd.h"

namespace engine {
class ScrollRect;
} // namespace engine

namespace QEL::UI {

enum class AnchorPresets
{
    TopLeft,
    TopCenter,
    TopRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    BottomLeft,
    BottonCenter,
    BottomRight,
    /// Leaves the anchors as they are.
    BottomStretch,
    VertStretchLeft,
    VertStretchRight,
    VertStretchCenter,
    HorStretchTop,
    HorStretchMiddle,
    HorStretchBottom,
    StretchAll,
};

enum class PivotPresets
{
    TopLeft,
    TopCenter,
    TopRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    BottomLeft,
    BottomCenter,
    BottomRight,
};

/// Sizing and placing a rectangle in its parent's space.
namespace RectTransformExtensions {

// The rectangle grows around its pivot.
void SetSize(RectTransform& rect, Vector2 size);
void SetWidth(RectTransform& rect, float width);
void SetHeight(RectTransform& rect, float height);

/// The offsets become the anchored position.
void SetAnchor(RectTransform& rect, AnchorPresets preset, float offsetX = 0, float offsetY = 0);
void SetPivot(RectTransform& rect, PivotPresets preset);
void SetPivotAndAnchors(RectTransform& rect, Vector2 point);

// These move the node so that the pivot, or a corner, has that local position.
void SetPositionOfPivot(RectTransform& rect, Vector2 position);
void SetLeftBottomPosition(RectTransform& rect, Vector2 position);
void SetLeftTopPosition(RectTransform& rect, Vector2 position);
void SetRightBottomPosition(RectTransform& rect, Vector2 position);
void SetRightTopPosition(RectTransform& rect, Vector2 position);

/// Copies the world position, the local scale and the size.
void ForceTransform(RectTransform& rect, const RectTransform& source);

} // namespace RectTransformExtensions

/// A rectangle in world space.
namespace RectTransformHelper {

/// From the bottom left to the top right corner; it gives the width, the height and the bounds.
Rect GetWorldRect(const RectTransform& rect);
Vector3 GetLeftCenter(const RectTransform& rect);
Vector3 GetRightCenter(const RectTransform& rect);

} // namespace RectTransformHelper

namespace ScrollRectExtensions {

/// The position of the content that brings a child of it into view. Lays out every canvas first.
Vector2 GetSnapToPositionToBringChildIntoView(const ScrollRect& scrollView, const RectTransform& child);

} // namespace ScrollRectExtensions
} // namespace QEL::UI
