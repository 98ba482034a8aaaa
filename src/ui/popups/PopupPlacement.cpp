/*
 * Works out where a panel goes beside its anchor. It picks a side, moves the panel's centre away
 * from the anchor along that side's axis, and slides it along the other axis to stay in the
 * window. The slide is then undone for the arrow, and on request for the pivot, so that both still
 * line up with the anchor.
 */
#include "ui/popups/PopupPlacement.h"

#include "engine/scene/Node.h"
#include "engine/ui/rect/RectTransform.h"

#include <array>

namespace QEL::UI::UIHelper {

namespace {

struct Side
{
    TipsArrowDir Dir;
    Ref<Node> PopupArrows::* Arrow;
    /// The axis and the direction in which the panel lies from its anchor.
    int Axis;
    float Sign;
};

// The order is the order of preference. `Right` has to stay last, because `ChooseSide` takes it
// without a test and would never get to a side behind it.
constexpr std::array kSides{
    Side{TipsArrowDir::Bottom, &PopupArrows::Bottom, 1, 1}, Side{TipsArrowDir::Top, &PopupArrows::Top, 1, -1},
    Side{TipsArrowDir::Left, &PopupArrows::Left, 0, 1}, Side{TipsArrowDir::Right, &PopupArrows::Right, 0, -1}};

bool Fits(const Side& side, const PopupPlacement& placement)
{
    const float before = placement.Anchor[side.Axis];
    // In a window 1000 high, an anchor at 800 leaves 200 above it. A panel of 300 with an offset
    // of 100 needs 400, so `Bottom` fails, while `Top` has 800 below the anchor and fits.
    const float room = side.Sign > 0 ? placement.WindowSize[side.Axis] - before : before;
    return room >= placement.PanelSize[side.Axis] + placement.ArrowOffset;
}

const Side* ChooseSide(const PopupPlacement& placement)
{
    bool isAllowed = false;
    for (const Side& side : kSides) {
        // Once one set side is met, those after it are allowed too: `Left` skips the first two,
        // and falls back to `Right` if it does not fit. `All` shares no bit with a side, so
        // nothing is chosen.
        isAllowed = isAllowed || (static_cast<int>(placement.ArrowDir) & static_cast<int>(side.Dir)) != 0;
        if (isAllowed && (side.Dir == TipsArrowDir::Right || Fits(side, placement))) {
            return &side;
        }
    }
    return nullptr;
}

/// The panel's centre on the axis along which it may slide to stay inside the window.
float CentreInWindow(int axis, const PopupPlacement& placement)
{
    const float half = placement.PanelSize[axis] / 2;
    const float anchor = placement.Anchor[axis];
    // With a window of 1000, a panel of 300 and a `TopOffset` of 100, an anchor at 780 leaves 220,
    // less than 250, so the centre moves to 850 and the panel touches the top. This end is tested
    // first and wins if both are too close.
    if (placement.WindowSize[axis] - anchor < half + (axis == 1 ? placement.TopOffset : 0)) {
        return placement.WindowSize[axis] - half;
    }
    return anchor < half + (axis == 1 ? placement.BottomOffset : 0) ? half : anchor;
}

void ShowArrow(const PopupArrows& arrows, const Side* chosen, float shift)
{
    for (const Side& side : kSides) {
        const Ref<Node>& arrow = arrows.*side.Arrow;
        if (!arrow) {
            continue;
        }
        arrow->SetActive(&side == chosen);
        if (RectTransform* const rect = RectTransform::Of(*arrow); rect && &side == chosen) {
            Vector2 position = rect->AnchoredPosition();
            position[1 - side.Axis] = shift;
            rect->SetAnchoredPosition(position);
        }
    }
}

} // namespace

Vector2 CalcPopupPos(RectTransform& panel, const PopupArrows& arrows, const PopupPlacement& placement)
{
    const Vector2 size = placement.PanelSize;
    Vector2 position = placement.Anchor;
    Vector2 pivot;
    float arrowShift = 0;

    const Side* const side = ChooseSide(placement);
    if (side) {
        const int across = 1 - side->Axis;
        position[side->Axis] += side->Sign * (size[side->Axis] / 2 + placement.ArrowOffset);
        position[across] = CentreInWindow(across, placement);
        arrowShift = placement.Anchor[across] - position[across];
        pivot[side->Axis] = side->Sign > 0 ? 0 : 1;
        // If the anchor lies 100 to the right of the centre of a panel 400 wide, the pivot is 0.5
        // + 0.25 = 0.75. A panel without extent would divide by zero.
        pivot[across] = 0.5f + (size[across] > 0 ? arrowShift / size[across] : 0);
    }
    ShowArrow(arrows, side, arrowShift);

    if (placement.AdjustPivot) {
        panel.SetPivot(pivot);
        // Up to here the position is that of the panel's centre. Moving it by as much as the pivot
        // moved keeps the panel in place.
        position += Vector2::Scale(size, pivot - Vector2(0.5f, 0.5f));
    }
    panel.SetAnchoredPosition(position);
    return position;
}

} // namespace QEL::UI::UIHelper
