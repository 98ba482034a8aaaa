/*
 * Drives QELLoopListView through frames and finger input, and checks which items it shows, where
 * they stand and what becomes of those it drops. The fixture's item source takes rows and
 * separators from the list's pools, and its recycle handler keeps the same ledger, so an item
 * handed out while still in use is noticed. The usual course is Show, InitListView, Step, then a
 * change; another Step follows where the change has to settle, since recycled items are parked at
 * the end of a frame. Later tests turn to gliding, snapping, the four arrangements, faulty
 * settings and endless lists.
 */
#include "engine/loop/Time.h"
#include "engine/scene/Destroy.h"
#include "engine/scene/Node.h"
#include "support/base/ExpectedErrors.h"
#include "support/ui/WidgetTest.h"
#include "ui/lists/QELLoopListView.h"
#include "ui/pointer/EventTriggerListener.h"
#include "ui/view/UILoopListItemContainer.h"
#include "ui/widgets/controls/QELScrollRect.h"

#include <gmock/gmock.h>

#include <cmath>
#include <functional>
#include <map>
#include <set>

namespace QEL::UI {
namespace {

using testing::ElementsAre;

/// A view of 600 by 600 whose rows are 100 high with a gap of 10, and whose separators are 4 high.
constexpr const char* kRows = R"(
template Sample:
  use: ScrollView
  size: [600, 600]
  QELLoopListView: {Items: [{Prefab: ./Viewport/Content/Row, Padding: 10}, {Prefab: ./Viewport/Content/Line}]}
  /Row: {size: [600, 100], /Btn: {use: SmallButton, text: Go}}
  /Line: {size: [600, 4]})";

// The row's height of 100 and its padding of 10. Ten indices make nine rows and a separator, 9 *
// 110 + 4 = 994.
constexpr float kRowPitch = 110;

class LoopListTest : public test::WidgetTest
{
public:
    // Has to run before anything else uses List. A test may call it again, and List then points to
    // the new view.
    void Show(std::string_view yaml = kRows)
    {
        WidgetTest::Show(yaml);
        List = At<QELLoopListView>("");
    }

    /// Every tenth index is a separator; the rows' buttons count their clicks.
    QELLoopListView::ItemSource Rows()
    {
        return [this](QELLoopListView& list, int index) -> Ref<QELLoopListViewItem> {
            // Ends the data early, whatever count the list was given. Such a request is not
            // counted as a fetch.
            if (index >= NoneFrom) {
                return nullptr;
            }
            ++Fetches;
            const bool isLine = index % 10 == 9;
            Ref<QELLoopListViewItem> item = list.NewListViewItem(isLine ? "Line" : "Row");
            // A row from the pool keeps its listener, and the flag stays set with it. Without this
            // check a reused row would count one tap several times.
            if (!isLine && !item->IsInitHandlerCalled) {
                item->IsInitHandlerCalled = true;
                item->GetNode()->Find("Btn")->GetComponent<EventTriggerListener>()->AddListener(EventTriggerType::Click,
                                                                                                [this] { ++Clicks; });
            }
            // An entry of false means that the item is out and was not recycled since. The ledger
            // turns true through Recycler alone, so HandedOutTwice says something just in tests
            // that pass both.
            if (Recycled.contains(item.Get()) && !Recycled[item.Get()]) {
                ++HandedOutTwice;
            }
            Recycled[item.Get()] = false;
            return item;
        };
    }

    QELLoopListView::ItemAction Recycler()
    {
        return [this](QELLoopListView&, QELLoopListViewItem& item) {
            // Marks the item as free for the next hand-out, and counts it under its template so
            // that rows and separators can be told apart.
            Recycled[&item] = true;
            ++RecyclesOf[item.ItemPrefabName];
        };
    }

    std::vector<int> ShownIndices() const
    {
        std::vector<int> indices;
        for (const Ref<QELLoopListViewItem>& item : List->ShownItems()) {
            indices.push_back(item->ItemIndex);
        }
        return indices;
    }

    // Measured along the scroll axis, which makes it the height for rows and the width for cards.
    float ContentSize() const { return List->ContainerTrans()->Size()[List->Axis().Index()]; }
    /// Where the item starts and ends, counted from the viewport's start edge.
    ListSpan SpanOf(int itemIndex) const { return List->SpanInViewPort(*List->GetShownItemByItemIndex(itemIndex)); }

    Ref<QELLoopListView> List;
    // Far above the counts used here, so the source has no end until a test lowers it.
    int NoneFrom = 1 << 30;
    int Fetches = 0;
    int Clicks = 0;
    int HandedOutTwice = 0;
    std::map<const QELLoopListViewItem*, bool> Recycled;
    std::map<std::string, int> RecyclesOf;
};

TEST_F(LoopListTest, FlingFromARowsButtonClicksNothingAndKeepsOnlyRowsNearTheViewport)
{
    Show();
    List->InitListView(1000, Rows(), Recycler());
    Step();
    // The highest index plus one equals the number shown just when the lowest index is 0.
    EXPECT_EQ(List->ShowItemMaxIndex() + 1, List->ShownItemCount()) << "it starts at the top";
    const Ref<Node> button = List->GetShownItemByItemIndex(2)->GetNode()->Find("Btn");
    Thumb.Tap(test::ScreenCentreOf(button));
    EXPECT_EQ(Clicks, 1);

    // The place is kept as a point on the screen, because the button itself moves off with its row
    // at the first fling.
    const Vector2 from = test::ScreenCentreOf(button);
    for (int fling = 0; fling < 3; ++fling) {
        Thumb.Swipe(from, from + Vector2(0, 500));
        // Leaves time for the list to glide on after the finger has left, before the next fling
        // starts.
        RunFor(1);
    }
    EXPECT_EQ(Clicks, 1);
    EXPECT_GT(List->ScrollOffset(), 3000) << "a fling carries on after the finger";
    EXPECT_EQ(HandedOutTwice, 0);
    EXPECT_GT(RecyclesOf["Row"], 0);
    EXPECT_GT(RecyclesOf["Line"], 0) << "separators are recycled through the handler too";

    // By default items are made one viewport beyond its edges and recycled at one and a half.
    const std::vector<int> shown = ShownIndices();
    // Gaps or doubles in the shown indices would mean that an item was lost or added at the wrong
    // end while scrolling.
    for (std::size_t i = 1; i < shown.size(); ++i) {
        EXPECT_EQ(shown[i], shown[i - 1] + 1);
    }
    // The items may stand from 900 before the viewport to 900 behind it, 2400 in all. At 104 each
    // that makes 23, and 2 more may cross the edges.
    EXPECT_LE(List->ShownItemCount(), 2400 / 104 + 2);
    for (const Ref<QELLoopListViewItem>& item : List->ShownItems()) {
        const ListSpan span = List->SpanInViewPort(*item);
        // One pitch of slack is left on both sides, for an item that is partly over the limit. The
        // bounds are therefore -1010 and 1610.
        EXPECT_GT(span.End, -900 - kRowPitch);
        EXPECT_LT(span.Start, 600 + 900 + kRowPitch);
    }
    EXPECT_LE(List->ContainerTrans()->GetNode()->ChildCount(), List->ShownItemCount() + 4)
        << "the pools hold only what left in the last frames, besides the two templates";

    // The item at the viewport's top is the one that the scroll offset names, though most rows were never measured.
    int top = -1;
    for (const Ref<QELLoopListViewItem>& item : List->ShownItems()) {
        const ListSpan span = List->SpanInViewPort(*item);
        // The padding counts as part of the item, so an item is also found when the viewport's
        // edge falls into the gap behind it.
        top = span.Start <= 0 && span.End + item->Padding > 0 ? item->ItemIndex : top;
    }
    // Dividing by 102 gives a rough index, since rows and separators differ in size; hence the
    // tolerance of 2.
    const int rowsAbove = static_cast<int>(List->ScrollOffset() / 102);
    EXPECT_NEAR(top, rowsAbove, 2);

    // Takes the item after the top one, which may be cut off by the viewport's edge, where a tap
    // could miss its button.
    const Ref<Node> shownButton = List->GetShownItemByItemIndex(top + 1)->GetNode()->Find("Btn");
    Thumb.Tap(test::ScreenCentreOf(shownButton));
    EXPECT_EQ(Clicks, 2) << "a recycled row's button still clicks once";
}

TEST_F(LoopListTest, CountChangesKeepOrMoveTheView)
{
    Show();
    List->InitListView(0, Rows());
    Step();
    EXPECT_EQ(List->ShownItemCount(), 0);
    EXPECT_EQ(ContentSize(), 0);

    List->SetListItemCount(100);
    Step();
    EXPECT_EQ(List->ShownItemMinIndex(), 0);
    EXPECT_EQ(SpanOf(0).Start, 0);
    // The source is called for any item the list takes, so an unchanged number of fetches shows
    // that nothing was rebuilt.
    const int fetches = Fetches;
    List->SetListItemCount(100);
    EXPECT_EQ(Fetches, fetches) << "the present count changes nothing";

    List->MovePanelToItemIndex(50, 0);
    Step();
    EXPECT_FLOAT_EQ(SpanOf(50).Start, 0);
    const std::vector<int> shown = ShownIndices();
    const float size = ContentSize();
    // With false the view stays where it is. Just the content grows, by 20 new items of the
    // default size 20.
    List->SetListItemCount(120, false);
    EXPECT_EQ(ShownIndices(), shown);
    EXPECT_FLOAT_EQ(SpanOf(50).Start, 0);
    EXPECT_NEAR(ContentSize() - size, 20 * 20, 0.01) << "unmeasured items count with the default size";

    // Index 50 no longer exists, so the view has to move. The ten items left measure 994, more
    // than the viewport's 600, so the view can rest on the end of the last one.
    List->SetListItemCount(10, false);
    Step();
    EXPECT_EQ(List->ShowItemMaxIndex(), 9);
    EXPECT_EQ(List->ShownItemMinIndex(), 0);
    EXPECT_NEAR(SpanOf(9).End, 600, 0.01) << "the list ends at the viewport's end";

    // Emptying takes effect at once, without a step.
    List->SetListItemCount(0);
    EXPECT_EQ(List->ShownItemCount(), 0);
    EXPECT_EQ(ContentSize(), 0);
    // Items that were dropped may stay as children for reuse, but none may remain active, or it
    // would still be seen.
    for (int child = 0; child < List->ContainerTrans()->GetNode()->ChildCount(); ++child) {
        EXPECT_FALSE(List->ContainerTrans()->GetNode()->GetChild(child)->ActiveSelf());
    }
}

TEST_F(LoopListTest, MoveToTheLastItemClosesTheGapAtTheEnd)
{
    Show();
    List->InitListView(1000, Rows(), Recycler());
    // Index 999 is a separator, 4 high. Put at the viewport's top it would leave 596 empty below,
    // so the list moves back until the item ends at 600.
    List->MovePanelToItemIndex(999, 0);
    Step();
    EXPECT_EQ(List->ShowItemMaxIndex(), 999);
    EXPECT_NEAR(SpanOf(999).End, 600, 0.01);
    EXPECT_NEAR(List->ScrollOffset(), List->MaxScrollOffset(), 0.01);
    EXPECT_EQ(HandedOutTwice, 0);

    List->MovePanelToItemIndex(-1, 0);
    EXPECT_EQ(List->ShowItemMaxIndex(), 999) << "a negative index moves nothing";
    // Unlike the negative index before, one that is too high is taken as the last item.
    List->MovePanelToItemIndex(5000, 0);
    Step();
    EXPECT_EQ(List->ShowItemMaxIndex(), 999) << "an index beyond the end goes to the end";
}

/// Writes down, item by item, the hand-outs with their ids and the parkings that its container hears.
struct HookLog : UILoopListItemContainer
{
    using Logs = std::map<const QELLoopListViewItem*, std::vector<std::string>>;

    explicit HookLog(Logs& logs, std::vector<int>& ids) : All(logs), Ids(ids) {}

    void OnShow(const Ref<QELLoopListViewItem>& item) override
    {
        All[item.Get()].emplace_back("show");
        Ids.push_back(item->ItemId);
    }
    void OnRecyle(const Ref<QELLoopListViewItem>& item) override { All[item.Get()].emplace_back("recycle"); }

    // One log for the containers of both pools, keyed by item, so the hooks of an item can be read
    // in the order they came.
    Logs& All;
    // The ids of both pools in the order of their hand-outs, which lets the test see whether they
    // rise across the pools.
    std::vector<int>& Ids;
};

TEST_F(LoopListTest, ContainersHearEachHandOutWithANewIdAndAParkingOnceAtTheEndOfTheFrame)
{
    Show();
    HookLog::Logs logs;
    std::vector<int> ids;
    // The last argument makes the containers, so the list's own calls of OnShow and OnRecyle end
    // up in the two logs.
    List->InitListView(100, Rows(), Recycler(), {}, [&] { return New<HookLog>(logs, ids); });
    Step();
    const Ref<QELLoopListViewItem> third = List->GetShownItemByItemIndex(2);
    // Drops the entries of the first layout. The ids are kept, since their order is checked over
    // the whole test.
    logs.clear();

    // Handed out again in the frame of its recycling, it is not parked in between.
    List->RefreshItemByItemIndex(2);
    // The pool gives back the very item that was just recycled, and its log holds one show and no
    // recycle.
    EXPECT_EQ(List->GetShownItemByItemIndex(2), third);
    EXPECT_EQ(logs, (HookLog::Logs{{third.Get(), {"show"}}}));

    // With fewer items, those no longer shown are parked once each, and those shown again are not parked.
    List->SetListItemCount(3);
    // The parking is held back until the end of the frame, so the hooks are complete just after
    // this step.
    Step();
    int parked = 0;
    for (const auto& [item, hooks] : logs) {
        // Compares plain pointers through the projection, because the log is keyed by them.
        const bool isShown = std::ranges::count(List->ShownItems(), item, &Ref<QELLoopListViewItem>::Get) > 0;
        EXPECT_EQ(hooks.back(), isShown ? "show" : "recycle");
        EXPECT_EQ(std::ranges::count(hooks, std::string("recycle")), isShown ? 0 : 1);
        parked += isShown ? 0 : 1;
    }
    EXPECT_GT(parked, 0);
    // What was not parked must be as many as the shown items; a shown item that heard nothing
    // would be absent from the log.
    EXPECT_EQ(logs.size() - parked, List->ShownItems().size());
    // Looks for a neighbour that is not greater than the one before, so a repeated id is caught as
    // well as a falling one.
    EXPECT_EQ(std::ranges::adjacent_find(ids, std::greater_equal<>()), ids.end()) << "ids rise across both pools";
}

TEST_F(LoopListTest, RefreshesFetchAgainAndSizeChangesMoveTheItemsAfter)
{
    Show();
    List->InitListView(100, Rows(), Recycler());
    Step();
    const std::vector<int> shown = ShownIndices();
    int fetches = Fetches;
    // The items go back before they are fetched again, so the ledger stays clean and the source is
    // called once for each index shown.
    List->RefreshAllShownItem();
    EXPECT_EQ(ShownIndices(), shown);
    EXPECT_EQ(Fetches - fetches, static_cast<int>(shown.size()));
    EXPECT_EQ(HandedOutTwice, 0);

    const float contentSize = ContentSize();
    const float after = SpanOf(3).Start;
    List->GetShownItemByItemIndex(2)->CachedRectTransform().SetSize(1, 140);
    // The new height of 140 is set on the item directly, and the list is told afterwards. Item 3
    // and the end of the content then move by 140 - 100 = 40.
    List->OnItemSizeChanged(2);
    EXPECT_FLOAT_EQ(SpanOf(3).Start - after, 40);
    EXPECT_FLOAT_EQ(ContentSize() - contentSize, 40);

    fetches = Fetches;
    List->RefreshItemByItemIndex(4);
    EXPECT_EQ(Fetches - fetches, 1);
    EXPECT_EQ(ShownIndices(), shown);
    List->RefreshItemByItemIndex(500);
    EXPECT_EQ(Fetches - fetches, 1) << "an index that is not shown is not fetched";

    // Where the window's data now end at index 4, the shown items are fetched again from the first.
    NoneFrom = 4;
    // The source has nothing for index 4 now, so the list shows 0 to 3 and drops the items behind
    // them too.
    List->RefreshItemByItemIndex(4);
    EXPECT_THAT(ShownIndices(), ElementsAre(0, 1, 2, 3));
    Step();
    std::set<const Node*> items;
    int children = 0;
    for (int child = 0; child < List->ContainerTrans()->GetNode()->ChildCount(); ++child) {
        items.insert(List->ContainerTrans()->GetNode()->GetChild(child).Get());
        ++children;
    }
    EXPECT_EQ(static_cast<int>(items.size()), children);
    EXPECT_EQ(HandedOutTwice, 0) << "no item is shown twice";

    NoneFrom = 1 << 30;
    // Kept as a plain pointer for comparing identity: an unknown template must leave the item
    // alone, while the right one replaces it.
    const QELLoopListViewItem* const first = List->GetShownItemByItemIndex(0).Get();
    List->OnItemPrefabChanged("Missing");
    EXPECT_EQ(List->GetShownItemByItemIndex(0).Get(), first);
    List->OnItemPrefabChanged("Row");
    EXPECT_NE(List->GetShownItemByItemIndex(0).Get(), first) << "the rows are made anew";
    EXPECT_NEAR(SpanOf(0).Start, 0, 0.01);
    EXPECT_EQ(List->ShownItemCount(), 4) << "after a none the list asks no further until the count is set";
    // The count is already 100, and the present count by itself changes nothing. The third
    // argument makes the list take it up anew and ask beyond the index where it had met a none.
    List->SetListItemCount(100, false, true);
    Step();
    EXPECT_GT(List->ShownItemCount(), 4);
}

TEST_F(LoopListTest, ARefreshFromAPlaceWhoseFirstItemIsNoneKeepsTheContentAndTheView)
{
    for (const bool scrollBar : {false, true}) {
        Show();
        HookLog::Logs logs;
        std::vector<int> ids;
        // Set before the list is initialised. Both settings run through the same steps, because
        // content size and offset must hold either way.
        List->SupportScrollBar = scrollBar;
        List->InitListView(100, Rows(), Recycler(), {}, [&] { return New<HookLog>(logs, ids); });
        Step();
        List->MovePanelToItemIndex(20);
        Step();
        const float contentSize = ContentSize();
        const float offset = List->ScrollOffset();
        // At offset 0 a view that was wrongly reset would look the same as one that was kept.
        ASSERT_GT(offset, 0);
        const int first = List->ShownItemMinIndex();
        // The place of the first shown item, handed back below so that the refresh starts exactly
        // where the view stands.
        const Vector3 pos = List->ShownItems().front()->CachedRectTransform().AnchoredPosition3D();
        logs.clear();

        // Now even the first request of the refresh gets nothing, so no item is left from which
        // the content could be measured.
        NoneFrom = 0;
        List->RefreshAllShownItemWithFirstIndexAndPos(first, pos);
        EXPECT_EQ(List->ShownItemCount(), 0);
        EXPECT_FLOAT_EQ(ContentSize(), contentSize) << "with the scroll bar " << scrollBar;
        EXPECT_FLOAT_EQ(List->ScrollOffset(), offset) << "with the scroll bar " << scrollBar;
        EXPECT_TRUE(logs.empty()) << "the recycled items wait for the end of the frame";
        Step();
        EXPECT_FALSE(logs.empty());
        for (const auto& [item, hooks] : logs) {
            // One parking and no show: the item was neither handed out again nor parked twice.
            EXPECT_EQ(hooks, std::vector<std::string>{"recycle"});
        }
        // The second round needs a full source and an empty scene, so both are restored here.
        NoneFrom = 1 << 30;
        DestroyImmediate(Sample->Parent());
    }
}

// Frozen once it fitted, the list stays so for the rest of its life, whatever its count becomes: the finger moves
// nothing, however many items there are beyond the viewport.
TEST_F(LoopListTest, AFittingListStaysFrozenWhateverItsCountBecomes)
{
    Show();
    // Has to be set before InitListView. Three rows take 330 of the 600, so the list fits and gets
    // frozen.
    List->m_IsSupportScroll = false;
    List->InitListView(3, Rows());
    Step();
    const Ref<QELScrollRect> scrollRect = At<QELScrollRect>("");
    EXPECT_FALSE(scrollRect->scrollable);
    EXPECT_EQ(SpanOf(0).Start, 0);

    // Goes from too many items to a few and back, so that neither growing nor shrinking may thaw
    // the list.
    for (const int count : {40, 2, 50}) {
        List->SetListItemCount(count, false);
        Step();
        EXPECT_FALSE(scrollRect->scrollable) << count << " items";
        const Vector2 centre = test::ScreenCentreOf(Sample);
        // In an unfrozen list this upward swipe would scroll forward, so an offset of 0 shows that
        // the finger was ignored.
        Thumb.Swipe(centre, centre + Vector2(0, 300));
        RunFor(1);
        EXPECT_EQ(List->ScrollOffset(), 0) << count << " items";
        EXPECT_EQ(SpanOf(0).Start, 0) << count << " items";
    }
}

TEST_F(LoopListTest, WindowsSwitchOffIsNotUndoneByTheList)
{
    Show();
    List->m_IsSupportScroll = false;
    const Ref<QELScrollRect> scrollRect = At<QELScrollRect>("");
    // The switch is off before the list starts. With 40 items there is plenty to scroll, and still
    // the list may not turn it on.
    scrollRect->scrollable = false;
    List->InitListView(3, Rows());
    List->SetListItemCount(40);
    Step();
    EXPECT_FALSE(scrollRect->scrollable);
}

TEST_F(LoopListTest, RelayoutInAFrameWithoutTimeKeepsTheDragFinite)
{
    Show();
    List->InitListView(100, Rows());
    Step();
    const Vector2 centre = test::ScreenCentreOf(Sample);
    Thumb.Press(centre);
    // Several small moves, so that the drag is under way before the layout changes.
    for (int step = 0; step < 5; ++step) {
        Thumb.MoveBy({0, 40});
    }
    ASSERT_TRUE(List->IsDraging());
    // With a frame time of 0, a speed computed as distance by time would divide by zero and spoil
    // the offset from then on.
    Step(0);
    ASSERT_EQ(engine::Time::DeltaTime(), 0);
    // Changes an item beneath the finger's drag, which forces a new layout while the list is still
    // held.
    List->GetShownItemByItemIndex(List->ShownItemMinIndex() + 1)->CachedRectTransform().SetSize(1, 150);
    List->OnItemSizeChanged(List->ShownItemMinIndex() + 1);
    EXPECT_EQ(List->GetScrollRect()->Velocity(), Vector2::Zero);

    const float offset = List->ScrollOffset();
    Thumb.MoveBy({0, 40});
    // Two moves of 40 make 80; asking for more than 40 leaves room for what the list takes up at
    // the start.
    Thumb.MoveBy({0, 40});
    EXPECT_TRUE(std::isfinite(List->ScrollOffset()));
    EXPECT_GT(List->ScrollOffset(), offset + 40) << "the drag goes on from the new layout";
    Thumb.Release();
    // After the release the list may glide on with its last speed, so an infinite or undefined one
    // would show up here.
    RunFor(1);
    EXPECT_TRUE(std::isfinite(List->ScrollOffset()));
    EXPECT_TRUE(std::isfinite(List->GetScrollRect()->Velocity().y));
}

TEST_F(LoopListTest, MoveToIndexGlidesThereAndDragsAreReported)
{
    Show();
    List->InitListView(100, Rows());
    Step();
    int arrivals = 0;
    List->MoveToIndex(60, [&] { ++arrivals; }, 110);
    // After two frames the list must be on its way, but not there yet. A jump would already have
    // called the callback.
    StepFrames(2);
    EXPECT_EQ(arrivals, 0) << "it takes frames";
    EXPECT_GT(List->ScrollOffset(), 0);
    RunUntil([&] { return arrivals > 0; }, 20);
    EXPECT_NEAR(SpanOf(60).Start, 110, 0.01) << "the target ends at the offset";

    test::ExpectError("offset");
    // The offset of 700 exceeds the viewport's 600, so it is reported and the item goes to the
    // start edge instead.
    List->MoveToIndex(10, [&] { ++arrivals; }, 700);
    RunUntil([&] { return arrivals > 1; }, 20);
    EXPECT_NEAR(SpanOf(10).Start, 0, 0.01) << "an offset beyond the viewport is dropped";

    std::map<std::string, int> heard;
    List->mOnBeginDragAction = [&] { ++heard["begin"]; };
    List->mOnDragingAction = [&] { ++heard["drag"]; };
    List->mOnDragUpAction = [&] { ++heard["up"]; };
    List->mOnDragDownAction = [&] { ++heard["down"]; };
    List->mOnEndDragAction = [&] { ++heard["end"]; };
    const Vector2 centre = test::ScreenCentreOf(Sample);
    // The six steps give several drag reports, while the direction comes once and the opposite one
    // stays silent.
    Thumb.Swipe(centre, centre + Vector2(0, -300), 6);
    EXPECT_EQ(heard["begin"], 1);
    EXPECT_GE(heard["drag"], 3);
    EXPECT_EQ(heard["down"], 1) << "the direction is told once";
    EXPECT_EQ(heard["up"], 0);
    EXPECT_EQ(heard["end"], 1);
    EXPECT_FALSE(List->IsDraging());
}

/// A horizontal view of 500 wide whose cards are 180 wide with a gap of 20.
constexpr const char* kCards = R"(
template Sample:
  use: ScrollView
  horizontal: true
  vertical: false
  size: [500, 200]
  QELLoopListView:
    Items: {Prefab: ./Viewport/Content/Card, Padding: 20}
    ArrangeType: LeftToRight
    ItemSnapEnable: true
    ViewPortSnapPivot: [0.5, 0.5]
    ItemSnapPivot: [0.5, 0.5]
  /Viewport/Content: {anchor: fill-left}
  /Card: {use: HitArea, size: [180, 200]})";

TEST_F(LoopListTest, TheSnapGlideMovesByTheSmoothingStepsAmountsInEachFrame)
{
    // At rest the second card's middle stands 40 past the viewport's, so the list glides 40 in 0.3 s. In frames of
    // 0.1 s the smoothing step, whose decay is 1 / (1 + x + 0.48 x² + 0.235 x³), takes it to these distances.
    Show(kCards);
    // The same template for any index gives an even pitch of 180 + 20 = 200. The second card then
    // reaches from 200 to 380 with its middle at 290, against the viewport's 250.
    List->InitListView(50, [](QELLoopListView& list, int) { return list.NewListViewItem("Card"); });
    // Lays the cards out without letting time pass, so the offset read next comes from before the
    // glide.
    Step(0);
    const float start = List->ScrollOffset();
    // In the first frame x = 2 * 0.1 / 0.3 = 0.667 and the decay is 0.513. Of the 40, (40 + 26.67)
    // * 0.513 = 34.19 remain, so the list has moved 5.81. Later frames start with the speed gained
    // before.
    for (const float expected : {5.8055f, 15.4454f, 23.8071f}) {
        Step(0.1f);
        EXPECT_NEAR(List->ScrollOffset() - start, expected, 1e-3);
    }
}

TEST_F(LoopListTest, EveryArrangementLinesItemsUpFromItsStartAndEndsAtTheViewportsEnd)
{
    struct Case
    {
        ListItemArrangeType Arrangement;
        const char* Yaml;
        const char* Template;
        float Pitch;
    };
    for (const Case& test : {Case{ListItemArrangeType::TopToBottom, kRows, "Row", kRowPitch},
                             Case{ListItemArrangeType::BottomToTop, kRows, "Row", kRowPitch},
                             Case{ListItemArrangeType::LeftToRight, kCards, "Card", 200},
                             Case{ListItemArrangeType::RightToLeft, kCards, "Card", 200}}) {
        SCOPED_TRACE(EnumName(test.Arrangement));
        Show(test.Yaml);
        // Overrides the arrangement from the template, and has to come before InitListView, which
        // builds the list by it.
        List->ArrangeType = test.Arrangement;
        // Snapping would glide the list away from the offsets that are checked below.
        List->ItemSnapEnable = false;
        LoopListViewInitParam param;
        // With the real pitch as the default size, items not measured yet count exactly, so an
        // offset can be worked out by multiplying.
        param.mItemDefaultWithPaddingSize = test.Pitch;
        List->InitListView(
            50, [&](QELLoopListView& list, int) { return list.NewListViewItem(test.Template); }, {}, param);
        Step();
        const float size = List->ViewPortSize();
        // Checks that neighbours stand one pitch apart and that the items cover the viewport from
        // edge to edge. Spans are counted in the list's own direction, so the same comparisons
        // serve the reversed arrangements.
        const auto expectLinedUp = [&] {
            ASSERT_GT(List->ShownItemCount(), 1);
            for (int i = 1; i < List->ShownItemCount(); ++i) {
                const ListSpan before = List->SpanInViewPort(*List->GetShownItemByIndex(i - 1));
                EXPECT_NEAR(List->SpanInViewPort(*List->GetShownItemByIndex(i)).Start - before.Start, test.Pitch, 0.01);
            }
            EXPECT_LE(List->SpanInViewPort(*List->ShownItems().front()).Start, 0);
            EXPECT_GE(List->SpanInViewPort(*List->ShownItems().back()).End, size);
        };
        EXPECT_EQ(List->ShownItemMinIndex(), 0);
        EXPECT_NEAR(SpanOf(0).Start, 0, 0.01);
        expectLinedUp();

        // For rows this is 20 * 110 + 5 = 2205, for cards 4005. Item 20 has then passed the start
        // edge by 5.
        List->SetScrollOffset(20 * test.Pitch + 5);
        StepFrames(2);
        EXPECT_LE(List->ShownItemMinIndex(), 20);
        EXPECT_GT(List->ShowItemMaxIndex(), 20);
        EXPECT_NEAR(SpanOf(20).Start, -5, 0.01);
        expectLinedUp();

        List->MovePanelToItemIndex(49, 0);
        Step();
        // The last item cannot start at the viewport's start without leaving a gap, so it ends at
        // the viewport's end.
        EXPECT_NEAR(SpanOf(49).End, size, 0.01);
        expectLinedUp();
        // Clears the scene for the next arrangement's Show.
        DestroyImmediate(Sample);
    }
}

TEST_F(LoopListTest, BadSettingsAreReportedAndTheRestWorks)
{
    // The errors are announced before the calls that raise them.
    test::ExpectError("ListView Init Failed! ScrollRect component not found!");
    // A bare node has no ScrollRect, so InitListView gives up and the list stays uninitialised,
    // even after a step.
    const Ref<QELLoopListView> lost = Node::Create("Lost")->AddComponent<QELLoopListView>();
    lost->InitListView(10, Rows());
    Step();
    EXPECT_FALSE(lost->ListViewInited());

    test::ExpectError("has existed!");
    test::ExpectError("A item prefab is null ");
    test::ExpectError("mDistanceForRecycle0 should be bigger than mDistanceForNew0");
    test::ExpectError("LoopListView2.InitListView method can be called only once.");
    Show();
    // Repeats the first template and adds an empty entry, which gives one error each; the valid
    // entries still have to work.
    List->mItemPrefabDataList.push_back(List->mItemPrefabDataList.front());
    List->mItemPrefabDataList.emplace_back();
    LoopListViewInitParam param;
    // Recycling has to start farther out than making new items. Equal distances break that rule
    // and are reported.
    param.mDistanceForRecycle0 = param.mDistanceForNew0;
    List->InitListView(100, Rows(), Recycler(), param);
    Step();
    EXPECT_EQ(List->ShownItemMinIndex(), 0);
    EXPECT_EQ(List->NewListViewItem("Missing"), nullptr);
    EXPECT_EQ(List->GetItemPrefabConfData("Missing"), nullptr);
    List->InitListView(100, Rows());
    // The repeated template is met once in the first call. In the second call the three named
    // entries find their pools already there, which makes 1 + 3 = 4.
    EXPECT_EQ(test::CountErrors("has existed"), 4) << "every template meets its pool";
    EXPECT_EQ(List->ShownItemMinIndex(), 0);
}

TEST_F(LoopListTest, EndlessListSnapsOnACardInBothDirections)
{
    Show(kCards);
    std::vector<int> asked;
    // A count of -1 makes the list endless, so the source is asked for negative indices too and
    // answers them like the others.
    List->InitListView(-1, [&](QELLoopListView& list, int index) {
        asked.push_back(index);
        return list.NewListViewItem("Card");
    });
    std::vector<int> settled;
    List->mOnSnapItemFinished = [&](QELLoopListView&, QELLoopListViewItem& item) { settled.push_back(item.ItemIndex); };
    Step();
    EXPECT_FALSE(List->SupportScrollBar) << "an endless list has no scroll bar";

    // Both snap pivots are 0.5, so a settled card has its middle at half the viewport's width of
    // 500, that is 250.
    const auto middleOf = [this](int itemIndex) {
        const ListSpan span = SpanOf(itemIndex);
        return (span.Start + span.End) / 2;
    };
    const Vector2 centre = test::ScreenCentreOf(Sample);
    // The first swipe pulls the list back before its first card, the other two push it forward.
    // None is a multiple of the pitch of 200, so the list has to glide to reach a card.
    for (const float dx : {330.0f, -170.0f, -410.0f}) {
        settled.clear();
        Thumb.Swipe(centre, centre + Vector2(dx, 0), 10);
        RunFor(3);
        // One report for each swipe: the list settles once and does not announce the same card
        // again while it rests.
        ASSERT_EQ(settled.size(), 1u) << dx;
        EXPECT_NEAR(middleOf(settled[0]), 250, 0.5f) << dx;
        EXPECT_EQ(List->CurSnapNearestItemIndex(), settled[0]);
    }
    EXPECT_LT(*std::ranges::min_element(asked), -1) << "the list reaches back before its first item";

    settled.clear();
    // Aims at the card after the one it rests on, so the list has to move a full pitch without a
    // finger.
    List->SetSnapTargetItemIndex(List->CurSnapNearestItemIndex() + 1);
    RunFor(3);
    ASSERT_EQ(settled.size(), 1u);
    EXPECT_NEAR(middleOf(settled[0]), 250, 0.5f) << "a target set from outside is reached too";
}

} // namespace
} // namespace QEL::UI
