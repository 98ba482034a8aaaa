#pragma once

#include "base/math/Vector2.h"
#include "base/math/Vector3.h"
#include "base/object/Ref.h"
#include "engine/Fwd.h"

namespace engine {

class Camera;
class Node;

/// Something that lies under a screen point: a graphic or a collider.
struct PointerHit
{
    /// Empty when nothing was hit.
    Ref<Node> Target;
    /// Empty on an overlay canvas.
    Ref<Camera> EventCamera;
    Vector2 ScreenPosition;
    Vector3 WorldPosition;
    /// From the camera to the collider, or to the canvas as a whole.
    float Distance = 0;
    int SortingOrder = 0;
    /// The place in the drawing order of its canvas.
    int DrawOrder = 0;
    /// The place of its canvas among those of the same sorting order.
    int CanvasSequence = 0;
};

} // namespace engine
