/*
 * Asks UIHelper::CalcPopupPos to place a 300 by 200 panel beside an anchor point and checks the
 * position, the pivot and the arrow against a table. The fixture builds the panel and its four
 * arrows once, and the cases run over the same nodes one after another, so a case must not depend
 * on what the one before left behind. A second test places the panel with no arrows given.
 */
#include "ui/popups/PopupPlacement.h"
#include "engine/scene/Node.h"
#include "engine/ui/rect/RectTransform.h"
#include "support/ui/WidgetTest.h"

#include <gmock/gmock.h>

namespace QEL::UI {
namespace {

struct PlacementCase
{
    const char* Name;
    Vector2 WindowSize;
    Vector2 Anchor;
    TipsArrowDir ArrowDir;
    /// The panel's anchored position and pivot.
    Vector2 Position;
    // A fraction of the panel's size, so its left edge lies at Position.x - Pivot.x * 300 and its
    // bottom at Position.y - Pivot.y * 200.
    Vector2 Pivot;
    /// The arrow shown, or empty, and its anchored position.
    std::string Arrow;
    // Along the panel's edge it is measured from the middle; the other coordinate keeps the 7 or 9
    // it started with.
    Vector2 ArrowPosition;
};

class PopupPlacementTest : public test::WidgetTest
{
protected:
    PopupPlacementTest()
    {
        Show(R"(
template Sample:
  anchor: bottom-left
  /Panel:
    anchor: bottom-left
    size: [300, 200]
    /arrow_${side}: {each: {side: [left, right, top, bottom]}, size: 20, pos: [7, 9]})");
    }

    /// The arrows that are shown.
    std::vector<std::string> ShownArrows() const
    {
        std::vector<std::string> shown;
        for (const char* side : {"left", "right", "top", "bottom"}) {
            if (IsShown(std::string("Panel/arrow_") + side)) {
                shown.emplace_back(side);
            }
        }
        return shown;
    }

    PopupArrows Arrows() const
    {
        return {.Left = NodeAt("Panel/arrow_left"),
                .Right = NodeAt("Panel/arrow_right"),
                .Top = NodeAt("Panel/arrow_top"),
                .Bottom = NodeAt("Panel/arrow_bottom")};
    }
};

TEST_F(PopupPlacementTest, ThePanelTakesTheFirstSideWithRoomAndStaysInsideTheWindow)
{
    // In the first case the panel stands 100 above the anchor, from 1100 to 1300. From an anchor
    // at 1800 it would reach 2100 in a window of 2000, so it hangs below, from 1700 down. Near the
    // right edge a pivot of 0.5 would end at 1100, so it grows by 100 / 300: the panel spans 700
    // to 1000, and the arrow moves 100 from the middle to stay at x 950. A direction given by the
    // caller is taken even where the panel does not fit.
    const std::vector<PlacementCase> cases = {
        {"room above", {1000, 2000}, {500, 1000}, TipsArrowDir::Auto, {500, 1100}, {0.5f, 0}, "bottom", {0, 9}},
        {"too near the top", {1000, 2000}, {500, 1800}, TipsArrowDir::Auto, {500, 1700}, {0.5f, 1}, "top", {0, 9}},
        {"near the right edge",
         {1000, 2000},
         {950, 1000},
         TipsArrowDir::Auto,
         {950, 1100},
         {0.5f + 100.0f / 300, 0},
         "bottom",
         {100, 9}},
        {"no room above, below or to the right",
         {1000, 400},
         {900, 200},
         TipsArrowDir::Auto,
         {800, 200},
         {1, 0.5f},
         "right",
         {7, 0}},
        {"to the left without room",
         {1000, 2000},
         {100, 1000},
         TipsArrowDir::Right,
         {0, 1000},
         {1, 0.5f},
         "right",
         {7, 0}},
        {"beside, near the bottom",
         {1000, 2000},
         {100, 50},
         TipsArrowDir::Left,
         {200, 50},
         {0, 0.25f},
         "left",
         {7, -50}},
        {"beside, near the top",
         {1000, 2000},
         {100, 1850},
         TipsArrowDir::Left,
         {200, 1850},
         {0, 0.25f},
         "left",
         {7, -50}},
        {"beside, at the top", {1000, 2000}, {100, 1950}, TipsArrowDir::Left, {200, 1950}, {0, 0.75f}, "left", {7, 50}},
        {"no side", {1000, 2000}, {500, 1000}, TipsArrowDir::All, {350, 900}, {0, 0}, "", {}},
    };
    const Ref<RectTransform> panel = At<RectTransform>("Panel");
    for (const PlacementCase& test : cases) {
        SCOPED_TRACE(test.Name);
        const Vector2 position = UIHelper::CalcPopupPos(
            *panel, Arrows(),
            {.Anchor = test.Anchor, .PanelSize = {300, 200}, .WindowSize = test.WindowSize, .ArrowDir = test.ArrowDir});
        EXPECT_NEAR(position.x, test.Position.x, 0.01f);
        EXPECT_NEAR(position.y, test.Position.y, 0.01f);
        EXPECT_EQ(panel->AnchoredPosition(), position);
        EXPECT_NEAR(panel->Pivot().x, test.Pivot.x, 1e-5f);
        EXPECT_NEAR(panel->Pivot().y, test.Pivot.y, 1e-5f);
        EXPECT_THAT(ShownArrows(), test.Arrow.empty() ? std::vector<std::string>() : std::vector{test.Arrow});
        if (!test.Arrow.empty()) {
            const Ref<RectTransform> arrow = At<RectTransform>("Panel/arrow_" + test.Arrow);
            EXPECT_NEAR(arrow->AnchoredPosition().x, test.ArrowPosition.x, 0.01f);
            EXPECT_NEAR(arrow->AnchoredPosition().y, test.ArrowPosition.y, 0.01f);
            // The next case that shows this arrow must find 7 and 9 again, or it could not tell
            // which coordinate was left alone.
            arrow->SetAnchoredPosition({7, 9});
        }
    }
}

TEST_F(PopupPlacementTest, WithoutArrowsThePanelIsStillPlaced)
{
    const Ref<RectTransform> panel = At<RectTransform>("Panel");
    // The pivot may not be adjusted here, so the position is 200 above the anchor instead of the
    // 100 in the table's first case. The scene's arrows are not handed over, and all four stay
    // shown.
    const Vector2 position = UIHelper::CalcPopupPos(
        *panel, {}, {.Anchor = {500, 1000}, .PanelSize = {300, 200}, .WindowSize = {1000, 2000}, .AdjustPivot = false});
    EXPECT_EQ(position, Vector2(500, 1200));
    EXPECT_EQ(panel->AnchoredPosition(), position);
    EXPECT_THAT(ShownArrows(), testing::ElementsAre("left", "right", "top", "bottom"));
}

} // namespace
} // namespace QEL::UI
