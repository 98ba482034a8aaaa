#pragma once

#include "engine/ui/events/EventData.h"
#include "engine/ui/events/PointerHit.h"

#include <vector>

namespace engine {

enum class PointerButton
{
    Left,
    Right,
    Middle,
};

/// The state of one finger, from its press to its release. A plain value: handlers may copy it or make their own.
struct PointerData : EventData
{
    const Ref<Camera>& PressCamera() const { return PressHit.EventCamera; }

    int PointerId = 0;
    PointerButton Button = PointerButton::Left;
    /// In screen pixels.
    Vector2 Position;
    Vector2 PressPosition;
    /// The movement since the last frame.
    Vector2 Delta;
    /// Wheel notches, for a scroll event.
    Vector2 ScrollDelta;
    PointerHit CurrentHit;
    PointerHit PressHit;

    /// The node that took the press, the one that a release would click, and the one that takes drags.
    Ref<Node> PressTarget;
    Ref<Node> ClickTarget;
    Ref<Node> DragTarget;
    /// The node under the pointer, then its ancestors.
    std::vector<Ref<Node>> Hovered;

    bool Dragging = false;
    /// A potential-drag handler clears this to have the drag begin with the first movement.
    bool UseDragThreshold = true;
};

} // namespace engine
