/*
 * Checks two helpers of the lists: ItemPosMgr, which turns item sizes into positions and positions
 * back into items, and LoopItemShrink, which animates an item away. The first is plain arithmetic
 * and needs no scene; the second runs on a widget with a CanvasGroup while timed frames pass.
 */
#include "engine/scene/Node.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "support/ui/WidgetTest.h"
#include "ui/lists/ItemPosMgr.h"
#include "ui/lists/LoopItemShrink.h"

#include <gmock/gmock.h>

namespace QEL::UI {
namespace {

TEST(ItemPosMgrTest, UnmeasuredItemsCountWithTheDefaultAndEachMeasureCorrectsTheTotal)
{
    ItemPosMgr places(20);
    places.SetItemMaxCount(250);
    EXPECT_EQ(places.TotalSize(), 5000);
    EXPECT_EQ(places.GetItemPos(249), 4980);

    places.SetItemSize(120, 35);
    // The same measure twice adds its 15 once, and the indices 250 and -1 lie outside the list, so
    // the total is 5000 + 15.
    places.SetItemSize(120, 35);
    places.SetItemSize(250, 99);
    places.SetItemSize(-1, 99);
    EXPECT_EQ(places.TotalSize(), 5015);
    EXPECT_EQ(places.GetItemPos(120), 2400);
    EXPECT_EQ(places.GetItemPos(121), 2435);
    EXPECT_EQ(places.GetItemPos(249), 4995);

    const auto at = [&](float pos) {
        const ItemPosMgr::ItemPlace place = places.GetItemIndexAndPosAtGivenPos(pos);
        return std::pair(place.Index, place.Pos);
    };
    EXPECT_EQ(at(2410), std::pair(120, 2400.0f));
    EXPECT_EQ(at(2436), std::pair(121, 2435.0f));
    EXPECT_EQ(at(2005), std::pair(100, 2000.0f));
    // A position beyond the total gives item 0 at 0, the same answer as for a negative one.
    EXPECT_EQ(at(6000), std::pair(0, 0.0f));
    // A border of two items or groups goes to the one that the halving meets first.
    EXPECT_EQ(at(20), std::pair(0, 0.0f));
    EXPECT_EQ(at(40), std::pair(2, 40.0f));
    EXPECT_EQ(at(2000), std::pair(100, 2000.0f));
    // Item 200 starts at 200 * 20 + 15 = 4015, yet this border goes to item 199, which starts 20
    // earlier.
    EXPECT_EQ(at(4015), std::pair(199, 3995.0f));
    EXPECT_EQ(at(-5), std::pair(0, 0.0f));

    // The items that stay keep their sizes; new ones count with the default again.
    places.SetItemMaxCount(150);
    // 149 items of 20 and the measured one of 35 make 3015; 150 more of 20 then make 6015.
    EXPECT_EQ(places.TotalSize(), 3015);
    places.SetItemMaxCount(300);
    EXPECT_EQ(places.TotalSize(), 6015);
    EXPECT_EQ(places.GetItemPos(299), 5995);
    places.SetItemMaxCount(0);
    EXPECT_EQ(places.TotalSize(), 0);
    EXPECT_EQ(at(0), std::pair(0, 0.0f));
}

TEST(ItemPosMgrTest, WithoutADefaultOnlyMeasuredItemsTakeRoom)
{
    ItemPosMgr places(0);
    places.SetItemMaxCount(3);
    EXPECT_EQ(places.TotalSize(), 0);
    places.SetItemSize(1, 50);
    EXPECT_EQ(places.TotalSize(), 50);
    EXPECT_EQ(places.GetItemPos(2), 50);
    // Item 0 has no length, so item 1 covers 0 to 50.
    EXPECT_EQ(places.GetItemIndexAndPosAtGivenPos(25).Index, 1);
}

class LoopItemShrinkTest : public test::WidgetTest
{
protected:
    void SetUp() override
    {
        Show("template Sample: {size: 100, CanvasGroup: , LoopItemShrink: {ShrinkDuration: 0.3, ReshrinkDuration: "
             "0.1}}");
        Shrink = At<LoopItemShrink>("");
        Shrink->Init(nullptr);
    }

    float Scale() const { return Sample->LocalScale().x; }
    float Alpha() const { return Sample->GetComponent<CanvasGroup>()->Alpha(); }

    Ref<LoopItemShrink> Shrink;
    int Ends = 0;
};

TEST_F(LoopItemShrinkTest, TheItemShrinksAndFadesAwayThenStandsAgainForItsEnd)
{
    Shrink->PlayShrink([this] { ++Ends; });
    RunFor(0.15);
    // Half of the 0.3 s has passed, so about half the size is left; the tolerance allows for whole
    // frames.
    EXPECT_NEAR(Scale(), 0.5f, 0.07f);
    EXPECT_NEAR(Alpha(), Scale(), 1e-6f);
    // A second call during the shrinking is dropped with its callback, or Ends would not be 1.
    Shrink->PlayShrink([this] { Ends += 10; });
    RunFor(0.2);
    EXPECT_EQ(Ends, 1);
    EXPECT_EQ(Scale(), 1);
    EXPECT_EQ(Alpha(), 1);
}

TEST_F(LoopItemShrinkTest, WithoutResizingItGrowsBackBeforeItsEnd)
{
    Shrink->PlayShrink([this] { ++Ends; }, false);
    // Shrinking ends at 0.3 s and growing back takes 0.1 s, so at 0.34 s the scale is near 0.04 /
    // 0.1 = 0.4 and the end is still to come.
    RunFor(0.34);
    EXPECT_EQ(Ends, 0);
    EXPECT_NEAR(Scale(), 0.4f, 0.21f);
    RunFor(0.1);
    EXPECT_EQ(Ends, 1);
    EXPECT_EQ(Scale(), 1);
}

} // namespace
} // namespace QEL::UI
