/*
 * Checks sizes and places that rows, columns, grids and fitters give their children, and how often
 * they are worked out. Tests put a layout on Box, fill it with cells, labels or plain rectangles,
 * and compare PlaceOf after a frame or an immediate rebuild. Axis 0 is the width and axis 1 the
 * height throughout.
 */
#include "engine/scene/Destroy.h"
#include "engine/ui/canvas/RebuildRegistry.h"
#include "engine/ui/layout/ContentSizeFitter.h"
#include "engine/ui/layout/GridLayout.h"
#include "engine/ui/layout/LayoutElement.h"
#include "engine/ui/layout/LayoutRebuilder.h"
#include "engine/ui/layout/LinearLayout.h"
#include "engine/ui/text/Text.h"
#include "support/engine/UiTest.h"

namespace engine {
namespace {

class LayoutTest : public test::UiTest
{
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        Box = AddRect(Root, "Box", {0, 0, 400, 100});
    }

    /// A child that is 20 high and asks for these widths.
    Ref<Node> AddCell(LayoutSizes width)
    {
        const Ref<Node> cell = AddRect(Box, "Cell", {});
        const Ref<LayoutElement> element = cell->AddComponent<LayoutElement>();
        element->SetMinSize(0, width.Min);
        element->SetPreferredSize(0, width.Preferred);
        element->SetFlexibleSize(0, width.Flexible);
        element->SetPreferredSize(1, 20);
        return cell;
    }

    static Ref<Text> AddLabel(const Ref<Node>& parent, std::string text)
    {
        const Ref<Text> label = AddRect(parent, "Label", {})->AddComponent<Text>();
        label->SetFontSize(20);
        label->SetText(std::move(text));
        return label;
    }

    /// Left, top, width and height within the parent.
    static std::array<float, 4> PlaceOf(const Ref<Node>& node)
    {
        // Holds for a node with a centred pivot that is anchored to its parent's top left corner.
        // Since y points up, the top is the negated y less half the height: a middle at (30, -45)
        // and a size of 40 x 20 give left 10 and top 35.
        const RectTransform& rect = RectOf(node);
        const Vector2 middle = rect.AnchoredPosition();
        return {middle.x - rect.Size().x / 2, -middle.y - rect.Size().y / 2, rect.Size().x, rect.Size().y};
    }

    using Place = std::array<float, 4>;
    Ref<Node> Box;
};

TEST_F(LayoutTest, RoomGoesToMinimumThenPreferredThenFlexible)
{
    const Ref<HorizontalLayout> row = Box->AddComponent<HorizontalLayout>();
    // Left, top, right and bottom. Together with the spacing, 40 of the width is not for the
    // cells. Vertically 80 is left, so a cell of 20 in the middle starts at 5 + 30 = 35.
    row->SetPadding({10, 5, 20, 15});
    row->SetSpacing(10);
    row->SetAlignment(TextAnchor::MiddleLeft);
    const Ref<Node> first = AddCell({20, 60, 1});
    const Ref<Node> second = AddCell({40, 120, 3});

    // A width of 50 leaves too little, so the minimums stand and overflow. 160 leaves 120, halfway
    // from the minimums' 60 to the preferred 180, so each cell gets half its way: 40 and 80. 300
    // leaves 80 beyond the preferred sizes, shared 1 to 3 as 20 and 60.
    for (const auto [width, firstWidth, secondWidth] :
         {std::array<float, 3>{50, 20, 40}, {160, 40, 80}, {220, 60, 120}, {300, 80, 180}}) {
        RectOf(Box).SetSize(0, width);
        Step();
        EXPECT_EQ(PlaceOf(first), (Place{10, 35, firstWidth, 20})) << width;
        EXPECT_EQ(PlaceOf(second), (Place{20 + firstWidth, 35, secondWidth, 20})) << width;
    }
}

TEST_F(LayoutTest, FollowsChildrenThatComeGoAndChange)
{
    const Ref<HorizontalLayout> row = Box->AddComponent<HorizontalLayout>();
    // The row places its children but leaves their widths alone, so the left edge of Last is
    // simply the width of Plain while that takes part.
    row->SetControls(0, false);
    const Ref<Node> plain = AddRect(Box, "Plain", {0, 0, 50, 10});
    const Ref<Node> last = AddRect(Box, "Last", {0, 0, 30, 10});
    const auto leftOfLast = [&] {
        StepFrames(2);
        return PlaceOf(last)[0];
    };

    EXPECT_EQ(leftOfLast(), 50);
    RectOf(plain).SetSize(0, 70);
    EXPECT_EQ(leftOfLast(), 70);
    plain->SetActive(false);
    EXPECT_EQ(leftOfLast(), 0);
    plain->SetActive(true);
    EXPECT_EQ(leftOfLast(), 70);
    plain->AddComponent<LayoutElement>()->SetIgnoreLayout(true);
    EXPECT_EQ(leftOfLast(), 0);
    plain->GetComponent<LayoutElement>()->SetIgnoreLayout(false);
    row->SetAlignment(TextAnchor::UpperRight);
    // Aligned to the right, Last ends at the box's edge: 400 - 30.
    EXPECT_EQ(leftOfLast(), 370);
    row->SetAlignment(TextAnchor::UpperLeft);
    Step();
    Destroy(plain);
    EXPECT_EQ(leftOfLast(), 0);
}

TEST_F(LayoutTest, HeightFollowsFromWrappingInOnePassAndThenRests)
{
    Box->AddComponent<VerticalLayout>()->SetPadding({0, 4, 0, 6});
    Box->AddComponent<ContentSizeFitter>()->SetFit(1, FitMode::PreferredSize);
    const Ref<Node> inner = AddRect(Box, "Inner", {});
    inner->AddComponent<VerticalLayout>();
    const Ref<Text> label = AddLabel(inner, "word");
    // The box is as wide as one word, so each word wraps onto a line of its own. One line is 25 +
    // 10 of padding, three are 75 + 10.
    RectOf(Box).SetSize(0, label->PreferredWidth());
    Step();
    EXPECT_EQ(RectOf(Box).Size().y, 35);

    label->SetText("word word word");
    // Taken after the text has changed and before the frame, so that the one rebuild it causes is
    // counted. The three further frames must add none.
    const RebuildRegistry::Counters before = RebuildRegistry::Totals();
    Step();
    EXPECT_EQ(RectOf(Box).Size().y, 85);
    StepFrames(3);
    EXPECT_EQ(RebuildRegistry::Totals().Layouts, before.Layouts + 1);
    EXPECT_EQ(RebuildRegistry::Totals().Graphics, before.Graphics + 1);
}

TEST_F(LayoutTest, FitterMayRebuildItsParentFromInsideARebuild)
{
    class EagerFitter : public ContentSizeFitter
    {
        // Fires while the fitter sets the label's width, which happens inside a rebuild, and so
        // starts a second one for the parent within the first.
        void OnRectChanged() override { LayoutRebuilder::RebuildNow(*GetRectTransform().ParentRect()); }
    };
    const Ref<HorizontalLayout> row = Box->AddComponent<HorizontalLayout>();
    row->SetControls(0, false);
    const Ref<Text> label = AddLabel(Box, "a longer text");
    label->GetNode()->AddComponent<EagerFitter>()->SetFit(0, FitMode::PreferredSize);
    const Ref<Node> next = AddRect(Box, "Next", {0, 0, 30, 10});

    LayoutRebuilder::RebuildNow(RectOf(Box));
    EXPECT_EQ(PlaceOf(next)[0], label->PreferredWidth());

    label->SetText("short");
    // Only the label is named here, yet its neighbour has to move too, so the rebuild must reach
    // the row above it.
    LayoutRebuilder::RebuildNow(label->GetRectTransform());
    EXPECT_EQ(PlaceOf(next)[0], label->PreferredWidth());
}

TEST_F(LayoutTest, GridWrapsAtTheWidthUnlessItsColumnsAreFixed)
{
    const Ref<GridLayout> grid = Box->AddComponent<GridLayout>();
    grid->SetCellSize({120, 50});
    grid->SetSpacing({20, 10});
    Box->AddComponent<ContentSizeFitter>()->SetFit(1, FitMode::PreferredSize);
    for (int i = 0; i < 5; ++i) {
        AddCell({});
    }
    Step();
    // Three columns fit exactly: 3 x 120 + 2 x 20 = 400. The fifth cell is then the second of the
    // second row, at 140 and 60, and two rows make 2 x 50 + 10 = 110.
    EXPECT_EQ(PlaceOf(Box->GetChild(4)), (Place{140, 60, 120, 50}));
    EXPECT_EQ(RectOf(Box).Size().y, 110);

    grid->SetColumns(2);
    Step();
    // With two columns the fifth cell opens the third row, at 2 x (50 + 10) = 120.
    EXPECT_EQ(PlaceOf(Box->GetChild(4)), (Place{0, 120, 120, 50}));
}

} // namespace
} // namespace engine
