#pragma once

#include "base/math/Vector3.h"

namespace engine {
class RectTransform;
} // namespace engine

namespace Q7::ScriptGame {

/// How a pop-up stands beside the item that it points at with an arrow. All lengths are in the layer's units.
struct PointingPopupLayout
{
    /// Between the item's edge and the pop-up, where the arrow's point lies.
    float ArrowGap = 15;
    /// Kept between the pop-up and the screen's side once it is pushed back in.
    float EdgeMargin = 20;
    /// A pop-up that straddles the layer's centre with this much to spare on both sides stands in the centre.
    float CentreSlack = 30;
    /// The arrow's anchored height above the item and below it.
    float ArrowOffsetAbove = -13;
    float ArrowOffsetBelow = -4;
    /// True: the pop-up goes below the item once its centre would pass the screen's top; false: once its top would.
    bool FlipOnCentre = false;
};

/// Places `popup`, a child of `layer`, above `target`, centred on it, in the local space of `layer` (screen points
/// through the UI camera): pushed back inside the screen sideways, and below the item when it does not fit above.
/// Answers the world position of the arrow's point and whether the pop-up stands above the item. Main thread.
base::Vector3 PlacePointingPopup(const engine::RectTransform& layer, engine::RectTransform& popup,
                                 const engine::RectTransform& target, const PointingPopupLayout& layout,
                                 bool& isTopOfItem);

/// Puts the arrow at `point`, on the pop-up's bottom edge pointing down when it stands above the item, else on its
/// top edge pointing up; the arrow's image takes its native size.
void PlacePopupArrow(engine::RectTransform& arrow, bool isTopOfItem, base::Vector3 point,
                     const PointingPopupLayout& layout);

} // namespace Q7::ScriptGame
