// Which items of a QELLoopListView exist: its count, jumps, and the loop that fetches and recycles.
#include "base/log/Log.h"
#include "base/text/Format.h"
#include "engine/scene/Node.h"
#include "engine/ui/rect/RectTransform.h"
#include "engine/ui/scroll/ScrollRect.h"
#include "ui/lists/ItemPool.h"
#include "ui/lists/ItemPosMgr.h"
#include "ui/lists/QELLoopListView.h"

#include <algorithm>

namespace QEL::UI {

// How far beyond the view's edges items are kept and fetched. An item is recycled once it lies
// wholly farther out than the recycle distance; a neighbour is fetched while the outermost item
// reaches less far than the new distance.
struct QELLoopListView::FillDistances
{
    float RecycleAtStart = 0;
    float RecycleAtEnd = 0;
    float NewAtStart = 0;
    float NewAtEnd = 0;
};

void QELLoopListView::SetListItemCount(int itemCount, bool resetPos, bool forceUpdate)
{
    if (itemCount == mItemTotalCount && !forceUpdate) {
        return;
    }
    ClearSnapData();
    mItemTotalCount = itemCount;
    // A negative count means that the end is not known, so there is no total length for a scroll
    // bar to show.
    SupportScrollBar = SupportScrollBar && itemCount >= 0;
    mItemPosMgr->SetItemMaxCount(SupportScrollBar ? itemCount : 0);
    // Lets both ends ask the window again, even if it had no further item under the old count.
    mNeedCheckNextMinItem = itemCount != 0;
    mNeedCheckNextMaxItem = itemCount != 0;

    if (itemCount == 0) {
        mCurReadyMinItemIndex = 0;
        mCurReadyMaxItemIndex = 0;
        RecycleAllItems();
        ClearAllTmpRecycledItems();
        UpdateContentSize();
        return;
    }

    mCurReadyMaxItemIndex = std::min(mCurReadyMaxItemIndex, itemCount - 1);
    // The padding of an item that is gone must not shorten the content; that of the new last item replaces it.
    mLastItemIndex = std::min(mLastItemIndex, itemCount - 1);
    ForceSnapUpdateCheck();
    // The view stays where it is only if what it shows still exists. With ShowItemMaxIndex() at
    // 11, a new count of 12 keeps the place, while a count of 8 jumps to item 7.
    if (resetPos || mItemList.empty()) {
        MovePanelToItemIndex(0);
    } else if (ShowItemMaxIndex() < itemCount) {
        UpdateContentSize();
        UpdateAllShownItemsPos();
    } else {
        MovePanelToItemIndex(itemCount - 1);
    }
}

void QELLoopListView::MovePanelToItemIndex(int itemIndex, float offset)
{
    mScrollRect->StopMovement();
    ClearSnapData();
    if (itemIndex < 0 || mItemTotalCount == 0) {
        return;
    }
    const float viewSize = ViewPortSize();
    // The item is put where the view already is. At a scroll offset of 1000 in a view of 400, an
    // offset of 50 gives 1050, and one of 900 is cut to 400 and gives 1400.
    const float start = std::max(ScrollOffset(), 0.0f) + std::min(offset, viewSize);

    // Recycled before the fetch, so that the pools can hand the same items out again while they
    // are still active.
    RecycleAllItems();
    if (const Ref<Item> item = FetchItem(mItemTotalCount > 0 ? std::min(itemIndex, mItemTotalCount - 1) : itemIndex)) {
        Place(*item, start);
        mItemList = {item};
        UpdateContentSize();
        constexpr float kRecycleMargin = 100;
        // Recycling starts 100 farther out than fetching, which keeps the two from working against
        // each other.
        UpdateListView(viewSize + kRecycleMargin, viewSize + kRecycleMargin, viewSize, viewSize);
        AdjustPanelPos();
    }
    // Comes after the refill, so that only the items it did not reuse are switched off.
    ClearAllTmpRecycledItems();
}

void QELLoopListView::FillAndRecycle()
{
    if (mInitParam) {
        UpdateListView(mInitParam->mDistanceForRecycle0, mInitParam->mDistanceForRecycle1, mInitParam->mDistanceForNew0,
                       mInitParam->mDistanceForNew1);
        return;
    }
    const float forNew = ViewPortSize();
    // In a view of 400, items are fetched up to 400 beyond each edge and recycled from 600 on. The
    // gap keeps small movements back and forth from recycling and fetching the same item.
    const float forRecycle = 1.5f * forNew;
    UpdateListView(forRecycle, forRecycle, forNew, forNew);
}

void QELLoopListView::UpdateListView(float distanceForRecycle0, float distanceForRecycle1, float distanceForNew0,
                                     float distanceForNew1)
{
    constexpr int kPassLimit = 9999;
    const FillDistances distances{distanceForRecycle0, distanceForRecycle1, distanceForNew0, distanceForNew1};
    // Starts a new run. Items fetched from here on carry this number, by which RecycleOutlier
    // spares them.
    ++mListUpdateCheckFrameCount;
    // Each pass measures afresh after a single change. The limit stops a run that would not
    // settle, such as when an endless list is given items of no length.
    for (int pass = 1; pass < kPassLimit; ++pass) {
        if (!RunFillPass(distances)) {
            return;
        }
    }
    LogError(Format(IsVertList() ? "UpdateListView Vertical while loop {0} times! something is wrong!"
                                 : "UpdateListView  Horizontal while loop {0} times! something is wrong!",
                    kPassLimit));
}

/// Makes at most one change, and tells whether it did. Recycling comes first: after a long jump that empties the list,
/// which then starts again at the new place and not by walking there.
bool QELLoopListView::RunFillPass(const FillDistances& distances)
{
    if (mItemTotalCount == 0) {
        RecycleAllItems();
        return false;
    }
    if (mItemList.empty()) {
        return ShowItemAtScrollOffset();
    }
    if (RecycleOutlier(distances)) {
        return true;
    }
    // Counts how far the last item reaches past the view. In a view of 400 with a distance of 400,
    // an end at 700 is 300 beyond and asks for another item; an end at 800 does not.
    if (SpanInViewPort(*mItemList.back()).End - ViewPortSize() < distances.NewAtEnd && ExtendAtEnd()) {
        return true;
    }
    // Checked for emptiness again, since ExtendAtEnd calls the window, which may have changed the
    // list.
    return !mItemList.empty() && -SpanInViewPort(*mItemList.front()).Start < distances.NewAtStart && ExtendAtStart();
}

bool QELLoopListView::ShowItemAtScrollOffset()
{
    // Pulled before the start, the list counts as being at its start. Without a scroll bar no
    // sizes are recorded to search in, so item 0 is placed at the offset itself.
    const float offset = std::max(ScrollOffset(), 0.0f);
    // Pulled beyond the end, the list must not take that for its start.
    const ItemPosMgr::ItemPlace place =
        SupportScrollBar ? mItemPosMgr->GetItemIndexAndPosAtGivenPos(std::min(offset, GetContentPanelSize()))
                         : ItemPosMgr::ItemPlace{0, offset};
    const Ref<Item> item = FetchItem(place.Index);
    if (!item) {
        return false;
    }
    mItemList = {item};
    Place(*item, place.Pos);
    OrderSibling(*item, true);
    UpdateContentSize();
    return true;
}

bool QELLoopListView::RecycleOutlier(const FillDistances& distances)
{
    // What this run fetched stays, or distances that contradict each other would keep it going.
    const auto isOld = [this](const Item& item) {
        return item.ItemCreatedCheckFrameCount != mListUpdateCheckFrameCount;
    };
    const Ref<Item> first = mItemList.front();
    const Ref<Item> last = mItemList.back();
    // The negated end is the gap between the item and the view's start: an end at -650 is recycled
    // at a distance of 600, one at -550 is not.
    if (isOld(*first) && -SpanInViewPort(*first).End > distances.RecycleAtStart) {
        // Taken out of the list before the recycle callback runs, so that the callback does not
        // find it there. The local reference keeps it alive.
        mItemList.erase(mItemList.begin());
        RecycleItem(first);
    } else if (isOld(*last) && SpanInViewPort(*last).Start - ViewPortSize() > distances.RecycleAtEnd) {
        mItemList.pop_back();
        RecycleItem(last);
    } else {
        return false;
    }
    if (!SupportScrollBar) {
        UpdateContentSize();
        CheckIfNeedUpdataItemPos();
    }
    return true;
}

bool QELLoopListView::ExtendAtEnd()
{
    const Ref<Item> last = mItemList.back();
    const int lastIndex = last->ItemIndex;
    // Items beyond the highest index known so far make it worth asking for the next one again.
    if (lastIndex > mCurReadyMaxItemIndex) {
        mCurReadyMaxItemIndex = lastIndex;
        mNeedCheckNextMaxItem = true;
    }
    // The window has already said that nothing follows this item, so it is not asked on each
    // update.
    if (lastIndex == mCurReadyMaxItemIndex && !mNeedCheckNextMaxItem) {
        return false;
    }

    const Ref<Item> item = FetchItem(lastIndex + 1);
    if (!item) {
        mNeedCheckNextMaxItem = false;
        if (ArrangeType != ListItemArrangeType::BottomToTop) {
            // Pins the limit to the last item, so that the test above holds on the next pass.
            mCurReadyMaxItemIndex = lastIndex;
        }
        CheckIfNeedUpdataItemPos();
        return false;
    }
    mItemList.push_back(item);
    // The gap comes from the item before: if that ends at 150 with a padding of 10, the new one
    // starts at 160.
    Place(*item, SpanInContent(*last).End + last->Padding);
    OrderSibling(*item, false);
    UpdateContentSize();
    CheckIfNeedUpdataItemPos();
    mCurReadyMaxItemIndex = std::max(mCurReadyMaxItemIndex, lastIndex + 1);
    return true;
}

bool QELLoopListView::ExtendAtStart()
{
    const Ref<Item> first = mItemList.front();
    const int firstIndex = first->ItemIndex;
    if (firstIndex < mCurReadyMinItemIndex) {
        mCurReadyMinItemIndex = firstIndex;
        mNeedCheckNextMinItem = true;
    }
    if (firstIndex == mCurReadyMinItemIndex && !mNeedCheckNextMinItem) {
        return false;
    }

    const Ref<Item> item = FetchItem(firstIndex - 1);
    if (!item) {
        mNeedCheckNextMinItem = false;
        if (ArrangeType != ListItemArrangeType::BottomToTop) {
            mCurReadyMinItemIndex = firstIndex;
        }
        return false;
    }
    mItemList.insert(mItemList.begin(), item);
    // Here the gap is the new item's own padding. Before an item at 160, one of length 50 with
    // padding 10 starts at 100 and ends at 150.
    Place(*item, SpanInContent(*first).Start - item->ItemSizeWithPadding());
    OrderSibling(*item, true);
    UpdateContentSize();
    CheckIfNeedUpdataItemPos();
    mCurReadyMinItemIndex = std::min(mCurReadyMinItemIndex, firstIndex - 1);
    return true;
}

/// Asks the window for an item, and measures it.
Ref<QELLoopListViewItem> QELLoopListView::FetchItem(int itemIndex)
{
    // Without a scroll bar, indices below 0 are valid and the list can grow before its first item.
    // The upper bound applies only to a known count.
    if ((itemIndex < 0 && SupportScrollBar) || (mItemTotalCount > 0 && itemIndex >= mItemTotalCount)) {
        return nullptr;
    }
    Ref<Item> item = mOnGetItemByIndex(*this, itemIndex);
    if (item) {
        // Set before RecordSize, which files the size under this index.
        item->ItemIndex = itemIndex;
        item->ItemCreatedCheckFrameCount = mListUpdateCheckFrameCount;
        RecordSize(*item);
    }
    return item;
}

void QELLoopListView::RecordSize(const Item& item)
{
    if (!SupportScrollBar) {
        return;
    }
    mItemPosMgr->SetItemSize(item.ItemIndex, item.ItemSizeWithPadding());
    // Equality counts too, so that fetching the last item again refreshes its padding.
    if (item.ItemIndex >= mLastItemIndex) {
        mLastItemIndex = item.ItemIndex;
        mLastItemPadding = item.Padding;
    }
}

/// A horizontal list draws its items from left to right.
void QELLoopListView::OrderSibling(const Item& item, bool isAtStart) const
{
    if (IsVertList()) {
        return;
    }
    // The start of a left-to-right list and the end of a right-to-left one are both on the left,
    // and so go first among the siblings; the other two cases go last.
    if (isAtStart == (ArrangeType == ListItemArrangeType::LeftToRight)) {
        item.GetNode()->SetSiblingIndex(std::max(mItemStartSiblingIndex, 0));
    } else {
        item.GetNode()->SetAsLastSibling();
    }
}

void QELLoopListView::RecycleItem(const Ref<Item>& item)
{
    // A null item, or one whose template has no pool, is passed over without a callback.
    if (ItemPool* const pool = item ? FindPool(item->ItemPrefabName) : nullptr) {
        // If the callback throws, the item still goes back to its pool.
        Guarded([&] { mOnRecycleItem(*this, *item); });
        pool->RecycleItem(item);
    }
}

void QELLoopListView::RecycleAllItems()
{
    // The list is already empty when the callbacks run, so they cannot upset the walk.
    for (const Ref<Item>& item : std::exchange(mItemList, {})) {
        RecycleItem(item);
    }
}

void QELLoopListView::ClearAllTmpRecycledItems()
{
    for (const std::unique_ptr<ItemPool>& pool : mItemPoolList) {
        pool->ClearTmpRecycledItem();
    }
}

} // namespace QEL::UI
