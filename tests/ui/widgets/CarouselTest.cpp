/*
 * Runs a carousel in a window four items wide and checks which items stand in it after drags,
 * jumps and changes of count. Open builds the carousel and names each item after the index it was
 * given, so the tests can read the visible list as a string like "1 2 3 4". Indexes start at 1.
 * Gestures and tweens only settle while simulated time passes, so a test calls RunFor or Step
 * before it reads a resting place; the checks made straight after a call cover what must hold at
 * once.
 */
#include "base/text/Format.h"
#include "engine/ui/events/EventHandlers.h"
#include "support/ui/WidgetTest.h"
#include "ui/widgets/carousel/ScrollViewPro.h"

#include <gmock/gmock.h>

namespace QEL::UI {
namespace {

using testing::ElementsAre;

/// Sets the count of a carousel when a drag that it passes on ends.
struct CountOnRelease : Component, engine::IEndDragHandler
{
    // Must be set before a drag ends, because OnEndDrag uses it without a check.
    Ref<ScrollViewPro> Carousel;
    int Count = 0;

    // Changes the count from inside the dispatch of the drag's end, while the carousel may still
    // be handling that same drag.
    void OnEndDrag(PointerData&) override { Carousel->SetMaxNum(Count); }
};

class CarouselTest : public test::WidgetTest
{
protected:
    /// A window of 400 with items of 100.
    void Open(std::string_view settings, int count, int itemWidth = 100)
    {
        // The braces form one template text, so settings is pasted in as further entries of the
        // ScrollViewPro block.
        Show(Concat("template Sample: {use: HitArea, size: [400, 100], /Item: {size: [", itemWidth,
                    ", 100]}, ScrollViewPro: {Parent: ., BaseItem: Item, ", settings, "}}"));
        Carousel = At<ScrollViewPro>("");
        // Both handlers go in before SetMaxNum, which creates the first items; added later, they
        // would leave those items without names.
        Carousel->onInitializeItem.Add([](const Ref<Node>& item, int index) { item->Name = std::to_string(index); });
        Carousel->onStopMove.Add([this](int index) { Stops.push_back(index); });
        Carousel->SetMaxNum(count);
    }

    /// The items whose middles are inside the window, from the left.
    std::string InView() const
    {
        // Sorting by x makes the result independent of the order of the children. Two items at the
        // same x would share one key and show up as one name.
        std::map<float, std::string> byPlace;
        for (const Ptr<Node>& item : Sample->Children()) {
            // The window reaches 200 to each side of its middle, so 199 leaves out an item whose
            // middle lies on the edge.
            if (item->ActiveSelf() && std::abs(item->LocalPosition().x) < 199) {
                byPlace[item->LocalPosition().x] = item->Name;
            }
        }
        std::string names;
        for (const auto& [place, name] : byPlace) {
            names += (names.empty() ? "" : " ") + name;
        }
        return names;
    }

    Ref<ScrollViewPro> Carousel;
    // Every index that onStopMove has reported since Open, repeats included.
    std::vector<int> Stops;
};

TEST_F(CarouselTest, FewSlotsShowAnyItemsAndSnapAfterADrag)
{
    Open("Type: NormalList", 20);
    // Four items fill the window, and a fifth slot covers the gap while the list is between two
    // places.
    EXPECT_EQ(Carousel->ShowNum(), 5);
    EXPECT_EQ(InView(), "1 2 3 4");
    EXPECT_NEAR(NodeAt("1")->LocalPosition().x, -150, 0.01f);

    // 140 is 1.4 items, yet the list comes to rest two items on, with 3 at the left edge. The stop
    // is reported twice with the same index.
    Drag("", {-140, 0});
    RunFor(2);
    EXPECT_EQ(InView(), "3 4 5 6");
    EXPECT_NEAR(NodeAt("3")->LocalPosition().x, -150, 0.01f);
    EXPECT_THAT(Stops, ElementsAre(3, 3));
    EXPECT_EQ(Carousel->CurrIndex(), 3);

    Drag("", {0, 200});
    Carousel->ShowPrev();
    RunFor(2);
    EXPECT_EQ(InView(), "1 2 3 4");
    // The target is limited so that the window stays full: with 20 items and four in view, the
    // first can be at most 17.
    Carousel->tweenToIndex(99);
    RunFor(3);
    EXPECT_EQ(InView(), "17 18 19 20");
    // Three items do not fill the window, so the drag leaves them in view.
    Carousel->SetMaxNum(3);
    Drag("", {-140, 0});
    EXPECT_EQ(InView(), "1 2 3");
}

TEST_F(CarouselTest, EndsResistAndSpringBack)
{
    Open("Type: NormalList", 6);
    std::vector<bool> pulledOut;
    Carousel->onOutStart.Add([&](bool isOut) { pulledOut.push_back(isOut); });
    Drag("", {300, 0});
    // Read before any time passes: the drag has pulled item 1 more than 50 to the right of its
    // resting place at -150.
    EXPECT_GT(NodeAt("1")->LocalPosition().x, -100);
    RunFor(1);
    EXPECT_NEAR(NodeAt("1")->LocalPosition().x, -150, 0.01f);
    EXPECT_THAT(pulledOut, ElementsAre(true, false));

    const Vector2 centre = test::ScreenCentreOf(Sample);
    // The swipe covers only 1.5 items, but its speed carries the list to the end, where 3 is first
    // (6 - 4 + 1).
    Thumb.Swipe(centre, centre - Vector2(150, 0));
    RunFor(3);
    EXPECT_EQ(InView(), "3 4 5 6");

    // In this mode the count of 6 no longer ends the list, and item 7 comes into view.
    Carousel->SetDynamic(true);
    Drag("", {-200, 0});
    RunFor(2);
    EXPECT_EQ(InView(), "4 5 6 7");
}

TEST_F(CarouselTest, RingWrapsAndTakesTheShortWay)
{
    Open("Type: List, ShowNum: 4, Radius: 300, ConnectBeginEnd: true", 7);
    int centre = 0;
    Carousel->onCenterItemChange.Add([&](const Ref<Node>&, int index) { centre = index; });
    EXPECT_EQ(InView(), "7 1 2");
    EXPECT_FLOAT_EQ(NodeAt("2")->LocalScale().x, 0.75f);
    // From 1 to 7 is one step back across the seam instead of six forward, which is why 0.2
    // seconds are enough.
    Carousel->tweenToIndex(7);
    RunFor(0.2);
    EXPECT_EQ(InView(), "6 7 1");
    EXPECT_EQ(centre, 7);
    Carousel->ShowNext();
    RunFor(1);
    EXPECT_EQ(InView(), "7 1 2");
    EXPECT_TRUE(Carousel->IsAtFisrt());

    Carousel->SetMaxNum(0);
    EXPECT_EQ(InView(), "");
    // With no slots left, a jump and a drag must still pass, and a lookup gives an empty
    // reference.
    Carousel->SetShowNum(0);
    Carousel->SetIndex(2);
    Drag("", {100, 0});
    EXPECT_FALSE(Carousel->GetSVItem(0));
}

TEST_F(CarouselTest, ACountSetAsADragEndsTakesEffectOnceItHasEnded)
{
    Open("Type: NormalList, HandledDrag: false", 20);
    // The owner sits on the parent because HandledDrag is false and the drag travels on up from
    // the carousel.
    const Ref<CountOnRelease> owner = Sample->Parent()->AddComponent<CountOnRelease>();
    owner->Carousel = Carousel;
    owner->Count = 1;
    Drag("", {-140, 0});
    RunFor(2);
    int starts = 0;
    Carousel->onStartMove.Add([&] { ++starts; });
    // The one remaining item fits the window, so this drag must not start a move.
    Drag("", {-140, 0});
    EXPECT_EQ(starts, 0);
    EXPECT_EQ(InView(), "1");
}

TEST_F(CarouselTest, AJumpStopsAMoveThatItsNewItemsStarted)
{
    Open("Type: NormalList", 20);
    bool started = false;
    Carousel->onInitializeItem.Add([&](const Ref<Node>&, int) {
        // The exchange lets only the first item start the tween. This handler was added after
        // Open, so that first call comes from SetIndex below.
        if (!std::exchange(started, true)) {
            Carousel->tweenToIndex(12);
        }
    });
    Carousel->SetIndex(5);
    RunFor(2);
    EXPECT_TRUE(started);
    EXPECT_EQ(InView(), "5 6 7 8");
}

TEST_F(CarouselTest, OnlyAnItemAtFullScaleIsTheRingsCentre)
{
    Open("Type: List, ShowNum: 4, Radius: 300", 7);
    std::vector<int> centres;
    Carousel->onCenterItemChange.Add([&](const Ref<Node>&, int index) { centres.push_back(index); });
    // The listener missed what Open reported, so the refresh makes the ring name its centre again.
    Carousel->refresh_list();
    EXPECT_THAT(centres, ElementsAre(1));
    // A front scale a hair above one is no centre: the centre is the item shown exactly at its own size.
    Carousel->SetNearScale(1.0000001f);
    EXPECT_THAT(centres, ElementsAre(1));
}

TEST_F(CarouselTest, AMoveKeepsToTheClockAtAnyFrameRate)
{
    Open("Type: NormalList", 20);
    const auto placeAfter = [&](int frames, float frame) {
        // Going back to 1 gives both runs the same start. Each then covers 5 ms, once as a single
        // frame and once as ten.
        Carousel->SetIndex(1);
        Carousel->tweenToIndex(5, true);
        for (int i = 0; i < frames; ++i) {
            Step(frame);
        }
        return NodeAt("1")->LocalPosition().x;
    };
    const float slow = placeAfter(1, 0.005f);
    EXPECT_LT(slow, -155);
    EXPECT_NEAR(placeAfter(10, 0.0005f), slow, 0.05f);
}

TEST_F(CarouselTest, ItemWithoutAWidthMakesNoSlots)
{
    // A width of 0 cannot tell how many items fill the window, so the carousel has to do without
    // slots.
    Open("Type: NormalList", 5, 0);
    Carousel->tweenToIndex(3);
    Drag("", {100, 0});
    EXPECT_FALSE(Carousel->GetSVItem(0));
}

} // namespace
} // namespace QEL::UI
