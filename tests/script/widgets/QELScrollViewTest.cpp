/*
 * Checks a scroll view that keeps elements just for the entries in view, using rows of 50 in a
 * view of 400 by 200. The view asks the fixture for the number and size of the entries and reports
 * each entry it binds, so a test changes Count or ItemWidth, calls UpdateData and then looks at
 * which entries hold an element. A subclass exposes the content's position to imitate a drag.
 * Positions follow the UI axes, so entries further down have a more negative y.
 */
#include "script/widgets/QELScrollView.h"
#include "core/resource/ResourceMgr.h"
#include "engine/scene/Node.h"
#include "engine/ui/rect/RectTransform.h"
#include "support/script/ScriptTest.h"

#include <gmock/gmock.h>

#include <cmath>

namespace Q7::ScriptCore {
namespace {

/// Lets the test move the content as a drag does.
class DraggedScrollView final : public QELScrollView
{
public:
    void MoveContentTo(Vector2 position) { SetContentPosition(position); }
};

class QELScrollViewTest : public test::ScriptTest
{
protected:
    void SetUp() override
    {
        StartScript(R"(
template ScrollViewSample:
  use: Screen
  /View:
    anchor: center
    size: [400, 200]
    /Viewport:
      anchor: fill
      /Content: {anchor: top-left, size: 0}
    /Row: {active: false, size: [400, 50]}
)");
        // The nodes are wired by hand in place of a prefab's references. The row template is
        // inactive so that it does not show up as an entry itself.
        const Ref<Node> root = ResourceMgr::LoadGameObject("Assets/Q7/Res/UI/ScrollViewSample.prefab");
        const Ref<Node> node = root->Find("windowRoot/View");
        View = node->AddComponent<DraggedScrollView>();
        View->Viewport = node->Find("Viewport")->GetComponent<RectTransform>();
        View->Content = node->Find("Viewport/Content")->GetComponent<RectTransform>();
        View->itemTemplate = node->Find("Row")->GetComponent<RectTransform>();
        // The callbacks read the fixture's fields at the time of the call, so a change to Count or
        // ItemWidth counts from the next update on.
        View->SetItemCountFunc([this] { return Count; });
        View->SetItemSizeFunc([this](int) { return Vector2(ItemWidth, 50); });
        View->SetUpdateFunc([this](int index, const Ref<RectTransform>&) { Bound.push_back(index); });
        Step();
    }

    // Looks at the indices below Count, in rising order. An element left on an index past the end
    // would not appear here.
    std::vector<int> Held() const
    {
        std::vector<int> held;
        for (int i = 0; i < Count; ++i) {
            if (View->ItemAt(i)) {
                held.push_back(i);
            }
        }
        return held;
    }

    Ref<DraggedScrollView> View;
    int Count = 100;
    float ItemWidth = 400;
    std::vector<int> Bound;
};

// Four rows of 50 fill the height of 200, and 100 rows make the content 5000 high. A rectangle's y
// is its lower edge: entry 2 ends at 3 * 50, hence -150.
TEST_F(QELScrollViewTest, OnlyTheEntriesInViewHaveElementsAndAMoveSwapsThemAtTheEdges)
{
    View->UpdateData(true);
    EXPECT_THAT(Held(), testing::ElementsAre(0, 1, 2, 3));
    EXPECT_EQ(View->Content->SizeDelta(), Vector2(0, 5000));
    EXPECT_EQ(View->CriticalItemIndex(CriticalItemType::UpToShow), 0);
    EXPECT_EQ(View->CriticalItemIndex(CriticalItemType::DownToShow), 4);
    EXPECT_EQ(View->GetItemLocalRect(2), Rect(0, -150, 400, 50));

    // Forgets the first binding, so that what follows shows just the entries bound by the move.
    Bound.clear();
    // The view now covers 60 to 260. Entry 0 ends at 50 and is dropped, entry 5 starts at 250 and
    // comes in. Entries 1 to 3 keep their elements and are not bound again. Entry 1 is cut off at
    // 60, so it is held but not fully seen.
    View->MoveContentTo({0, 60});
    EXPECT_THAT(Held(), testing::ElementsAre(1, 2, 3, 4, 5));
    EXPECT_THAT(Bound, testing::ElementsAre(4, 5));
    EXPECT_EQ(View->CriticalItemIndex(CriticalItemType::UpToHide), 1);
    EXPECT_EQ(View->CriticalItemIndex(CriticalItemType::DownToHide), 5);
    EXPECT_TRUE(View->ShouldItemFullySeenAtIndex(2));
    EXPECT_FALSE(View->ShouldItemFullySeenAtIndex(1));
}

// After shrinking, a dropped index gives an empty rectangle and not its old one. Growing by the
// incremental update still places the last entry right: 15 rows of 50 end at -750.
TEST_F(QELScrollViewTest, ShrinkingTheListRecyclesTheDroppedEntriesAndGrowingKeepsTheKnownRectangles)
{
    Count = 3;
    View->UpdateData(true);
    EXPECT_THAT(Held(), testing::ElementsAre(0, 1, 2));
    Count = 1;
    View->UpdateData(true);
    EXPECT_THAT(Held(), testing::ElementsAre(0));
    EXPECT_EQ(View->GetItemLocalRect(2), Rect());

    Count = 15;
    View->UpdateDataIncrementally(true);
    EXPECT_EQ(View->GetItemLocalRect(14), Rect(0, -750, 400, 50));
}

// Indices outside the list are clamped, so 1000 scrolls to entry 19 and -5 to entry 0.
TEST_F(QELScrollViewTest, ScrollingToAnEntryPutsItAtTheStartAndContentThatFitsStaysAtItsStart)
{
    Count = 20;
    View->UpdateData(true);
    View->ScrollTo(1000);
    EXPECT_EQ(Held().back(), 19);
    View->ScrollTo(-5);
    EXPECT_THAT(Held(), testing::ElementsAre(0, 1, 2, 3));

    Count = 4;
    View->UpdateData(true);
    View->ScrollTo(2);
    // Four rows are exactly as high as the view, so the distance left to scroll is 0. A position
    // expressed as a share of that distance must not divide by it.
    EXPECT_TRUE(std::isfinite(View->NormalizedPosition(1)));
    EXPECT_THAT(Held(), testing::ElementsAre(0, 1, 2, 3));

    Count = 0;
    View->UpdateData(true);
    View->ScrollTo(0);
    EXPECT_TRUE(Held().empty());
}

// The content is first dragged away from its start, so that the scroll has something to put right.
// An empty list has no entry to scroll to, and the dragged position of 60 stays as it is.
TEST_F(QELScrollViewTest, ContentNoLargerThanTheViewScrollsToItsStartAndNoEntriesStayPut)
{
    for (const int count : {4, 2}) { // rows of 50 in a view 200 high: as high as the view, then lower
        Count = count;
        View->UpdateData(true);
        View->MoveContentTo({0, 60});
        View->ScrollTo(count - 1);
        EXPECT_EQ(View->Content->AnchoredPosition(), Vector2(0, 0)) << count;
        EXPECT_EQ(Held().size(), static_cast<size_t>(count));
    }

    Count = 0;
    View->UpdateData(true);
    View->MoveContentTo({0, 60});
    View->ScrollTo(3);
    EXPECT_EQ(View->Content->AnchoredPosition(), Vector2(0, 60));
    EXPECT_TRUE(Held().empty());
}

// Columns run to the right, so the drag moves the content to negative x. Four columns of 100 fill
// the width of 400 exactly and three leave a gap, and both return to 0.
TEST_F(QELScrollViewTest, ColumnsNoWiderThanTheViewScrollToTheirStart)
{
    View->layoutType = ItemLayoutType::Horizontal;
    ItemWidth = 100;
    for (const int count : {4, 3}) { // columns of 100 in a view 400 wide
        Count = count;
        View->UpdateData(true);
        View->MoveContentTo({-60, 0});
        View->ScrollTo(count - 1);
        EXPECT_EQ(View->Content->AnchoredPosition(), Vector2(0, 0)) << count;
        EXPECT_EQ(Held().size(), static_cast<size_t>(count));
    }
}

// Four entries of 100 fit into the width of 400. Entry 3 closes the first row at x 300, and entry
// 4 starts the second at x 0 with its lower edge at -100.
TEST_F(QELScrollViewTest, RowsThenColumnsWrapAtTheEdgeOfTheView)
{
    View->layoutType = ItemLayoutType::HorizontalThenVertical;
    ItemWidth = 100;
    Count = 5;
    View->UpdateData(true);
    EXPECT_EQ(View->GetItemLocalRect(3), Rect(300, -50, 100, 50));
    EXPECT_EQ(View->GetItemLocalRect(4), Rect(0, -100, 100, 50));
}

// A disabled view remembers the request instead of binding elements, and carries it out in a frame
// after it is enabled.
TEST_F(QELScrollViewTest, AnUpdateAskedForWhileTheViewIsOffRunsOnceItIsOn)
{
    View->SetEnabled(false);
    View->UpdateData(true);
    EXPECT_TRUE(Held().empty());
    View->SetEnabled(true);
    Step();
    EXPECT_THAT(Held(), testing::ElementsAre(0, 1, 2, 3));
}

} // namespace
} // namespace Q7::ScriptCore
