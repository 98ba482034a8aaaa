#pragma once

#include "base/math/Vector2.h"
#include "base/object/Ref.h"
#include "ui/Fwd.h"

namespace engine {
class RectTransform;
} // namespace engine

namespace QEL::UI {

/// The edge of a pop-up that bears its arrow: with `Bottom` the panel lies above what it points at.
/// The sides are tried in this order, from the first one that is set; `Right` is taken whether it fits or not.
enum class TipsArrowDir
{
    Bottom = 1,
    Top = 2,
    Left = 4,
    Right = 8,
    Auto = 15,
    /// No side: the panel is centred on the point.
    All = 16,
};

/// The arrows of a panel, by the edge that they sit on. Any may be missing.
struct PopupArrows
{
    Ref<Node> Left;
    Ref<Node> Right;
    Ref<Node> Top;
    Ref<Node> Bottom;
};

/// Where a pop-up points and how much room it has, in canvas units from the window's bottom left.
struct PopupPlacement
{
    Vector2 Anchor;
    Vector2 PanelSize;
    Vector2 WindowSize;
    /// Moves the panel's pivot to the root of its arrow, so that it can grow from there.
    bool AdjustPivot = true;
    /// The gap between the anchor and the panel.
    float ArrowOffset = 100;
    /// A panel beside its anchor that comes this close to the window's top or bottom is moved right up to it.
    float TopOffset = 100;
    float BottomOffset = 20;
    TipsArrowDir ArrowDir = TipsArrowDir::Auto;
};

namespace UIHelper {

/// Puts a panel that is anchored at its window's bottom left beside a point, and shows the one arrow that points back.
/// Returns its new anchored position.
Vector2 CalcPopupPos(RectTransform& panel, const PopupArrows& arrows, const PopupPlacement& placement);

} // namespace UIHelper
} // namespace QEL::UI
