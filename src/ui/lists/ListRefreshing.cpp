// How a QELLoopListView fetches its shown items again after the window's data changed.
#include "base/log/Log.h"
#include "engine/ui/rect/RectTransform.h"
#include "ui/lists/ItemPool.h"
#include "ui/lists/QELLoopListView.h"

namespace QEL::UI {

namespace {

Vector3 PositionOf(const QELLoopListViewItem& item)
{
    return item.CachedRectTransform().AnchoredPosition3D();
}

} // namespace

void QELLoopListView::RefreshAllShownItem()
{
    RefreshAllShownItemWithFirstIndex(ShownItemMinIndex());
}

void QELLoopListView::RefreshAllShownItemWithFirstIndex(int firstItemIndex)
{
    if (!mItemList.empty()) {
        Refill(firstItemIndex, ShownItemCount(), PositionOf(*mItemList.front()));
        ClearAllTmpRecycledItems();
    }
}

/// Without a first item nothing more happens: the content keeps its size, and with it the view its place, and the
/// recycled items are parked at the end of the frame's update.
void QELLoopListView::RefreshAllShownItemWithFirstIndexAndPos(int firstItemIndex, Vector3 pos)
{
    RecycleAllItems();
    const Ref<Item> item = FetchItem(firstItemIndex);
    if (!item) {
        return;
    }
    Place(*item, Axis().Along(pos.XY()), pos.z);
    mItemList = {item};
    UpdateContentSize();
    UpdateAllShownItemsPos();
    FillAndRecycle();
    ClearAllTmpRecycledItems();
}

void QELLoopListView::RefreshItemByItemIndex(int itemIndex)
{
    const Ref<Item> old = GetShownItemByItemIndex(itemIndex);
    if (!old) {
        return;
    }
    const int firstIndex = ShownItemMinIndex();
    const int count = ShownItemCount();
    const Vector3 firstPos = PositionOf(*mItemList.front());
    const Vector3 pos = PositionOf(*old);

    RecycleItem(old);
    Ref<Item> item;
    Guarded([&] { item = FetchItem(itemIndex); });
    // Without a new item the place is left empty, so that the old one is not recycled a second time.
    mItemList.at(itemIndex - firstIndex) = item;
    if (item) {
        Place(*item, Axis().Along(pos.XY()), pos.z);
        OnItemSizeChanged(itemIndex);
    } else {
        Refill(firstIndex, count, firstPos);
    }
    ClearAllTmpRecycledItems();
}

void QELLoopListView::OnItemSizeChanged(int itemIndex)
{
    if (const Ref<Item> item = GetShownItemByItemIndex(itemIndex)) {
        item->forceRefeshSize();
        RecordSize(*item);
        UpdateContentSize();
        UpdateAllShownItemsPos();
    }
}

void QELLoopListView::OnItemPrefabChanged(std::string_view prefabName)
{
    const ItemPrefabConfData* const entry = GetItemPrefabConfData(prefabName);
    ItemPool* const pool = FindPool(prefabName);
    if (!entry || !pool) {
        return;
    }
    const bool wasShowing = !mItemList.empty();
    const int firstIndex = ShownItemMinIndex();
    const Vector3 firstPos = wasShowing ? PositionOf(*mItemList.front()) : Vector3();

    RecycleAllItems();
    ClearAllTmpRecycledItems();
    pool->DestroyAllItem();
    pool->Init(*entry);
    if (wasShowing) {
        RefreshAllShownItemWithFirstIndexAndPos(firstIndex, firstPos);
    }
}

/// Replaces the shown items by up to `count` new ones, the first of them at `pos`.
void QELLoopListView::Refill(int firstItemIndex, int count, Vector3 pos)
{
    RecycleAllItems();
    for (int i = 0; i < count; ++i) {
        const Ref<Item> item = FetchItem(firstItemIndex + i);
        if (!item) {
            break;
        }
        Place(*item, Axis().Along(pos.XY()), pos.z);
        mItemList.push_back(item);
    }
    UpdateContentSize();
    UpdateAllShownItemsPos();
}

} // namespace QEL::UI
