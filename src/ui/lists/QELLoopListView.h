#pragma once

#include "engine/ui/events/EventHandlers.h"
#include "engine/ui/events/PointerData.h"
#include "ui/lists/ListAxis.h"
#include "ui/lists/ListSettings.h"
#include "ui/lists/QELLoopListViewItem.h"
#include "ui/pointer/IDragTarget.h"

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace engine {
class ScrollRect;
} // namespace engine

namespace QEL::UI {

class ItemPool;
class ItemPosMgr;
class ListMoveAnimation;
class ListSnapper;

enum class ItemCornerEnum
{
    LeftBottom = 0,
    LeftTop = 1,
    RightTop = 2,
    RightBottom = 3,
};

/// Shows a list of any length in the scroll rect of its node, while only the items near the viewport exist.
/// A negative count makes it endless in both directions. See docs/lists.md. Main thread only.
///
///     list->InitListView(count, {this, [this](QELLoopListView& list, int index) {
///         const Ref<QELLoopListViewItem> row = list.NewListViewItem("Row");
///         Fill(*row, index);
///         return row;
///     }});
class QELLoopListView : public Component,
                        public IBeginDragHandler,
                        public IEndDragHandler,
                        public IDragHandler,
                        public IDragTarget
{
public:
    using Item = QELLoopListViewItem;
    /// Answers with an item from `NewListViewItem`, filled for the index, or with none where the list ends.
    using ItemSource = Callback<Ref<Item>(QELLoopListView&, int)>;
    using ItemAction = Action<QELLoopListView&, Item&>;

    static void RegisterType();

    QELLoopListView();
    ~QELLoopListView() override;

    // ---- Setting up

    /// Call it once. `onRecycleItem` hears of every item, of any template, before it can be handed out again.
    /// Without `initParam`, items are made up to one viewport beyond its edges and recycled at one and a half.
    void InitListView(int itemTotalCount, ItemSource onGetItemByIndex, ItemAction onRecycleItem = {},
                      std::optional<LoopListViewInitParam> initParam = {},
                      ItemContainerFactory loopListItemContainerType = {});
    bool ListViewInited() const { return mListViewInited; }

    /// Does nothing for the present count, unless forced. Without `resetPos`, items that stay are not fetched again.
    void SetListItemCount(int itemCount, bool resetPos = true, bool forceUpdate = false);
    int ItemTotalCount() const { return mItemTotalCount; }

    /// An item of that template, or none for an unknown name. For the item source.
    Ref<Item> NewListViewItem(std::string_view itemPrefabName);

    std::vector<Ref<Node>> GetItemPrefabs() const;
    ItemPrefabConfData* GetItemPrefabConfData(std::string_view prefabName);
    /// Replaces all items of a template after its entry or its node was edited.
    void OnItemPrefabChanged(std::string_view prefabName);
    /// Where a horizontal list puts the item that is drawn first, so that decorations can stay behind it.
    void SetItemStartSiblingIndex(int index) { mItemStartSiblingIndex = index; }

    // ---- The shown items: those that exist now, in or near the viewport

    /// By rising index, without gaps.
    const std::vector<Ref<Item>>& ShownItems() const { return mItemList; }
    int ShownItemCount() const { return static_cast<int>(mItemList.size()); }
    /// Both are -1 while nothing is shown.
    int ShownItemMinIndex() const;
    int ShowItemMaxIndex() const;
    Ref<Item> GetShownItemByItemIndex(int itemIndex) const;
    /// By the place among the shown items.
    Ref<Item> GetShownItemByIndex(int index) const;
    Ref<Item> GetShownItemByIndexWithoutCheck(int index) const { return mItemList.at(index); }
    int GetIndexInShownItemList(const Ref<Item>& item) const;
    /// The first item beyond the viewport's near or far edge, or -1.
    int GetNearestShownItemIndex(bool isMin = true, float offset = 0) const;
    void DoActionForEachShownItem(const Action<Item&>& action);
    /// Lets the window fill the shown items again in place. The second form also passes each item's index.
    void RefreshAllItemData(const Action<Item&>& fill) { DoActionForEachShownItem(fill); }
    void RefreshAllItemData(const Action<Item&, int>& fill);

    // ---- Fetching items again

    void RefreshAllShownItem();
    void RefreshAllShownItemWithFirstIndex(int firstItemIndex);
    void RefreshAllShownItemWithFirstIndexAndPos(int firstItemIndex, Vector3 pos);
    void RefreshItemByItemIndex(int itemIndex);
    /// Measures a shown item again, and moves those after it.
    void OnItemSizeChanged(int itemIndex);
    /// Fetches and recycles until the shown items match the distances. It runs by itself in every frame.
    void UpdateListView(float distanceForRecycle0, float distanceForRecycle1, float distanceForNew0,
                        float distanceForNew1);

    // ---- Moving

    /// Jumps so that the item starts `offset` inside the viewport, as far as the list's ends allow.
    void MovePanelToItemIndex(int itemIndex, float offset = 0);
    /// Scrolls to the same place over some frames, then calls back.
    void MoveToIndex(int index, Action<> callback = {}, float offset = 0, float smoothTime = 1);
    void MoveToIndex(int index, float offset) { MoveToIndex(index, {}, offset); }
    void ResetListView(bool resetPos = true);

    bool IsDraging() const { return mPointerEventData.has_value(); }
    bool IsRolling() const;
    /// Whether a list that runs to the right hides something on that side.
    bool EnableLeftMove() const;
    bool EnableRightMove() const;

    // ---- Snapping

    /// The item nearest to the snap point, or -1 before the first search.
    int CurSnapNearestItemIndex() const;
    /// Glides to a shown item, though another is nearer.
    void SetSnapTargetItemIndex(int itemIndex);
    void FinishSnapImmediately();
    void ClearSnapData();
    /// Looks for the nearest item once more, even if the list does not move.
    void ForceSnapUpdateCheck();
    /// Brings every shown item's `DistanceWithViewPortSnapCenter` up to date.
    void UpdateAllShownItemSnapData();

    // ---- Geometry, from `InitListView` on

    ListAxis Axis() const { return ListAxis(ArrangeType); }
    bool IsVertList() const { return Axis().IsVertical(); }
    const Ref<ScrollRect>& GetScrollRect() const { return mScrollRect; }
    const Ref<RectTransform>& ContainerTrans() const { return mContainerTrans; }
    /// Along the list.
    float ViewPortSize() const;
    float ViewPortWidth() const;
    float ViewPortHeight() const;
    /// How far the content is scrolled from its start. It leaves [0, `MaxScrollOffset`] while pulled beyond an end.
    float ScrollOffset() const;
    void SetScrollOffset(float offset);
    /// Not positive while the content fits.
    float MaxScrollOffset() const;
    Vector3 GetItemCornerPosInViewPort(const Item& item, ItemCornerEnum corner = ItemCornerEnum::LeftBottom) const;
    /// Counted from the viewport's start edge.
    ListSpan SpanInViewPort(const Item& item) const;

    void OnBeginDrag(PointerData& data) override;
    void OnEndDrag(PointerData& data) override;
    void OnDrag(PointerData& data) override;
    void OnItemBeginDrag(PointerData& data) override { OnBeginDrag(data); }
    void OnItemDrag(PointerData& data) override { OnDrag(data); }
    void OnItemEndDrag(PointerData& data) override { OnEndDrag(data); }

    std::vector<ItemPrefabConfData> mItemPrefabDataList;
    /// Set it before `InitListView`.
    ListItemArrangeType ArrangeType = ListItemArrangeType::TopToBottom;
    /// Makes the content as long as the whole list, not just the shown items. An endless list switches it off.
    bool SupportScrollBar = true;
    /// Off, a `QELScrollRect` is frozen once the content fits into the viewport after a jump, and stays so.
    bool m_IsSupportScroll = true;

    bool ItemSnapEnable = false;
    /// The points of the viewport and of an item that snapping brings together, as fractions from the bottom left.
    Vector2 mViewPortSnapPivot;
    Vector2 mItemSnapPivot;
    ItemAction mOnSnapItemFinished;
    ItemAction mOnSnapNearestChanged;

    Action<> mOnBeginDragAction;
    Action<> mOnDragingAction;
    Action<> mOnEndDragAction;
    /// One of these two runs once in a drag, at its first vertical movement.
    Action<> mOnDragUpAction;
    Action<> mOnDragDownAction;

protected:
    void OnDisable() override;

private:
    struct FillDistances;

    void Update() override;

    void AdoptScrollRect(const Ref<ScrollRect>& scrollRect);
    void ReportBadSettings() const;
    void InitItemPools();
    ItemPool* FindPool(std::string_view prefabName) const;

    // ListFilling.cpp
    void FillAndRecycle();
    bool RunFillPass(const FillDistances& distances);
    bool ShowItemAtScrollOffset();
    bool RecycleOutlier(const FillDistances& distances);
    bool ExtendAtEnd();
    bool ExtendAtStart();
    Ref<Item> FetchItem(int itemIndex);
    void RecordSize(const Item& item);
    void OrderSibling(const Item& item, bool isAtStart) const;
    void RecycleItem(const Ref<Item>& item);
    void RecycleAllItems();
    void ClearAllTmpRecycledItems();

    // ListLayout.cpp
    ListSpan SpanInContent(const Item& item) const;
    void Place(const Item& item, float start, float depth = 0) const;
    void UpdateAllShownItemsPos();
    void CarryDragOver();
    void RestoreDragVelocity();
    float GetContentPanelSize() const;
    void UpdateContentSize();
    void CheckIfNeedUpdataItemPos();
    void AdjustPanelPos();
    void ReturnToStart();
    void Freeze();

    // ListRefreshing.cpp
    void Refill(int firstItemIndex, int count, Vector3 pos);

    bool mListViewInited = false;
    int mItemTotalCount = 0;
    ItemSource mOnGetItemByIndex;
    ItemAction mOnRecycleItem;
    std::optional<LoopListViewInitParam> mInitParam;
    ItemContainerFactory mLoopListItemContainerType;
    int mItemStartSiblingIndex = -1;

    Ref<ScrollRect> mScrollRect;
    Ref<RectTransform> mContainerTrans;
    Ref<RectTransform> mViewPortRectTransform;

    std::vector<Ref<Item>> mItemList;
    std::vector<std::unique_ptr<ItemPool>> mItemPoolList;
    std::unique_ptr<ItemPosMgr> mItemPosMgr;
    std::unique_ptr<ListSnapper> mSnapper;
    Ptr<ListMoveAnimation> mAnimation;

    /// The range of indices that is known to exist, and whether to ask beyond it once more.
    int mCurReadyMinItemIndex = 0;
    int mCurReadyMaxItemIndex = 0;
    bool mNeedCheckNextMinItem = true;
    bool mNeedCheckNextMaxItem = true;
    int mListUpdateCheckFrameCount = 0;
    /// The highest item measured so far. Its padding is no part of the content.
    int mLastItemIndex = 0;
    float mLastItemPadding = 0;

    /// The finger, during a drag.
    std::optional<PointerData> mPointerEventData;
    /// The finger's y at the start of the drag, until its direction has been reported.
    std::optional<float> mDragStartY;
    Vector2 mLastFrameContainerPos;
    /// The content's speed at the last relayout.
    Vector2 mAdjustedVec;
    bool mNeedAdjustVec = false;
};

} // namespace QEL::UI
