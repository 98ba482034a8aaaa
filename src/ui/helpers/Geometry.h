#pragma once

#include "base/math/Bounds.h"
#include "base/math/Rect.h"
#include "base/object/Ref.h"
#include "ui/Fwd.h"

namespace engine {
class Camera;
class Canvas;
class RectTransform;
class Renderer;
class ScrollRect;
} // namespace engine

namespace QEL::UI::UIHelper {

/// Canvas units in one screen pixel, going by a root that covers the screen.
Vector2 GetCanvasScreenScale(const UIWnd& window);
/// (1, 1) for a node without a size.
Vector2 GetCanvasScreenScale(const Ref<Node>& window);

/// Where `camera` shows a world point, in the canvas's own space. Zero without a camera.
Vector2 WorldToUIPoint(const Ref<Canvas>& canvas, Vector3 position, const Ref<Camera>& camera);
/// The same in the space of a rectangle that this camera draws.
Vector2 WorldToUIPoint(const Ref<RectTransform>& parent, Vector3 position, const Ref<Camera>& camera);
/// The place of `ui` in the overlay canvas on `root`.
Rect GetUIRectInCanvas(const Ref<Node>& root, const Ref<RectTransform>& ui);

// False without a camera.
bool IsVisibleFrom(const Bounds& bounds, const Ref<Camera>& camera);
/// Goes by a unit box around the node and by each mesh below it: in view where one of them is.
bool IsVisibleFrom(const Ref<Node>& node, const Ref<Camera>& camera);
bool IsVisibleFrom(const Ref<Renderer>& renderer, const Ref<Camera>& camera);

/// Scrolls to a child of the content.
void ScrollRectFocusItem(const Ref<ScrollRect>& scrollRect, const Ref<RectTransform>& item);

/// Moves the map camera just enough to bring the ground under a panel into the scaled render area.
void AdjustMapCameraToDisplayEntireUI(const Ref<RectTransform>& uiContainer, float duration, float renderRectWScale = 1,
                                      float renderRectHScale = 1);

/// Whether the screen is more than twice as wide as it is high.
bool Is2x1();

} // namespace QEL::UI::UIHelper

namespace QEL::Common {

/// The screen position of a point in the world of the UI camera.
Vector3 UIWorldToScreenPos(Vector3 position);

} // namespace QEL::Common
