// Setting up, looking up, geometry and drags. ListFilling.cpp, ListLayout.cpp and ListRefreshing.cpp have the rest.
#include "ui/lists/QELLoopListView.h"

#include "base/log/Log.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Node.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/rect/RectTransform.h"
#include "engine/ui/scroll/ScrollRect.h"
#include "ui/lists/ItemPool.h"
#include "ui/lists/ItemPosMgr.h"
#include "ui/lists/ListMoveAnimation.h"
#include "ui/lists/ListSnapper.h"

#include <algorithm>

namespace QEL::UI {

namespace {

/// How much must be hidden on a side for the list to count as movable that way.
constexpr float kMovableMargin = 10;

/// Goes up by local poses and not through the world, where a window that pops up from scale 0 has no extent.
Vector3 ToAncestorSpace(const Node& node, Vector3 point, const Node& ancestor)
{
    // Each step turns the point from a node's space into its parent's, so the loop ends in the
    // ancestor's own space.
    for (const Node* step = &node; step != &ancestor; step = step->ParentPointer()) {
        // The walk has passed the root, so the ancestor is not above the node. The point is in
        // world space by now, and the ancestor converts it from there.
        if (!step) {
            return ancestor.InverseTransformPoint(point);
        }
        // Scale comes first, then rotation, then the offset. With scale 0.5, no rotation and
        // position (10, 0, 0), the point (4, 0, 0) becomes (12, 0, 0).
        point = step->LocalPosition() + step->LocalRotation() * Vector3::Scale(point, step->LocalScale());
    }
    return point;
}

} // namespace

void QELLoopListView::RegisterType()
{
    Reflect<ItemPrefabConfData>("ItemPrefabConfData")
        .Field("Prefab", &ItemPrefabConfData::mItemPrefab)
        .Field("Padding", &ItemPrefabConfData::mPadding)
        .Field("InitCreateCount", &ItemPrefabConfData::mInitCreateCount)
        .Field("StartPosOffset", &ItemPrefabConfData::mStartPosOffset)
        .Field("ContainerTypeName", &ItemPrefabConfData::mLoopListItemContainerTypeName);
    Reflect<QELLoopListView, Component>("QELLoopListView")
        .Field("Items", &QELLoopListView::mItemPrefabDataList)
        .Field("ArrangeType", &QELLoopListView::ArrangeType)
        .Field("SupportScrollBar", &QELLoopListView::SupportScrollBar)
        .Field("ItemSnapEnable", &QELLoopListView::ItemSnapEnable)
        .Field("ViewPortSnapPivot", &QELLoopListView::mViewPortSnapPivot)
        .Field("ItemSnapPivot", &QELLoopListView::mItemSnapPivot)
        .Field("IsSupportScroll", &QELLoopListView::m_IsSupportScroll);
}

QELLoopListView::QELLoopListView()
    : mItemPosMgr(std::make_unique<ItemPosMgr>(0)),
      mSnapper(std::make_unique<ListSnapper>(*this)),
      mAnimation(New<ListMoveAnimation>(this))
{}

// Defined here because the header only forward declares the pool, the position manager and the
// snapper, and `unique_ptr` needs the complete types to delete them.
QELLoopListView::~QELLoopListView() = default;

// The order matters: the checks read the adopted scroll rect, and the pools must exist before the
// item source first asks `NewListViewItem` for an item.
void QELLoopListView::InitListView(int itemTotalCount, ItemSource onGetItemByIndex, ItemAction onRecycleItem,
                                   std::optional<LoopListViewInitParam> initParam,
                                   ItemContainerFactory loopListItemContainerType)
{
    const Ref<ScrollRect> scrollRect = GetNode()->GetComponent<ScrollRect>();
    if (!scrollRect) {
        LogError("ListView Init Failed! ScrollRect component not found!");
        return;
    }
    // The viewport of a window that has just loaded has no size until its layout has run.
    Canvas::ForceUpdateAll();
    AdoptScrollRect(scrollRect);

    mInitParam = initParam;
    mOnGetItemByIndex = std::move(onGetItemByIndex);
    mOnRecycleItem = std::move(onRecycleItem);
    mLoopListItemContainerType = std::move(loopListItemContainerType);
    ReportBadSettings();

    *mItemPosMgr = ItemPosMgr(initParam.value_or(LoopListViewInitParam()).mItemDefaultWithPaddingSize);
    mItemPosMgr->SetItemMaxCount(SupportScrollBar ? mItemTotalCount : 0);
    mSnapper->Init(initParam);
    InitItemPools();

    if (std::exchange(mListViewInited, true)) {
        LogError("LoopListView2.InitListView method can be called only once.");
    }
    ResetListView();
    SetListItemCount(itemTotalCount);
}

// Lets the rect scroll along the list only, and puts the viewport's pivot and the content's anchor
// at the start, from where offsets and spans are counted.
void QELLoopListView::AdoptScrollRect(const Ref<ScrollRect>& scrollRect)
{
    mScrollRect = scrollRect;
    mContainerTrans = scrollRect->Content;
    mViewPortRectTransform = &scrollRect->ViewRect();
    scrollRect->Vertical = IsVertList();
    scrollRect->Horizontal = !IsVertList();
    Axis().PivotAtStart(*mViewPortRectTransform);
    Axis().AnchorAtStart(*mContainerTrans);
}

// Only logs; the settings stay in force. Without a gap between the two distances, an item near the
// limit could be fetched and recycled in turn, so an equal pair such as 300 and 300 is reported
// too.
void QELLoopListView::ReportBadSettings() const
{
    if (mInitParam && mInitParam->mDistanceForRecycle0 <= mInitParam->mDistanceForNew0) {
        LogError("mDistanceForRecycle0 should be bigger than mDistanceForNew0");
    }
    if (mInitParam && mInitParam->mDistanceForRecycle1 <= mInitParam->mDistanceForNew1) {
        LogError("mDistanceForRecycle1 should be bigger than mDistanceForNew1");
    }
    // In this mode the scroll rect resizes the viewport as the bar comes and goes, while the list
    // measures against the viewport's size.
    constexpr ScrollbarVisibility kResizing = ScrollbarVisibility::AutoHideAndExpandViewport;
    if (mScrollRect->GetScrollbar(0) && mScrollRect->HorizontalScrollbarVisibility == kResizing) {
        LogError("ScrollRect.horizontalScrollbarVisibility cannot be set to AutoHideAndExpandViewport");
    }
    if (mScrollRect->GetScrollbar(1) && mScrollRect->VerticalScrollbarVisibility == kResizing) {
        LogError("ScrollRect.verticalScrollbarVisibility cannot be set to AutoHideAndExpandViewport");
    }
}

// Makes one pool for each usable entry and skips the others with a log line. Of two entries with
// the same name the first wins, because `FindPool` sees the pools made so far.
void QELLoopListView::InitItemPools()
{
    for (const ItemPrefabConfData& entry : mItemPrefabDataList) {
        if (!entry.mItemPrefab) {
            LogError("A item prefab is null ");
        } else if (const std::string& name = entry.mItemPrefab->Name; FindPool(name)) {
            LogError("A item prefab with name " + name + " has existed!");
        } else if (!RectTransform::Of(*entry.mItemPrefab)) {
            LogError("RectTransform component is not found in the prefab " + name);
        } else {
            mItemPoolList.push_back(std::make_unique<ItemPool>(*this, mLoopListItemContainerType));
            mItemPoolList.back()->Init(entry);
        }
    }
}

// The pointer stays good while `mItemPoolList` grows, because the vector holds the pools by
// `unique_ptr` and moves only those.
ItemPool* QELLoopListView::FindPool(std::string_view prefabName) const
{
    const auto pool = std::ranges::find(mItemPoolList, prefabName, &ItemPool::PrefabName);
    return pool != mItemPoolList.end() ? pool->get() : nullptr;
}

Ref<QELLoopListViewItem> QELLoopListView::NewListViewItem(std::string_view itemPrefabName)
{
    ItemPool* const pool = FindPool(itemPrefabName);
    if (!pool) {
        return nullptr;
    }
    Ref<Item> item = pool->GetItem();
    if (item->GetNode()->Parent() != mContainerTrans->GetNode()) {
        item->GetNode()->SetParent(mContainerTrans->GetNode(), false);
    }
    item->ResetPose();
    return item;
}

std::vector<Ref<Node>> QELLoopListView::GetItemPrefabs() const
{
    std::vector<Ref<Node>> prefabs;
    prefabs.reserve(mItemPrefabDataList.size());
    for (const ItemPrefabConfData& entry : mItemPrefabDataList) {
        prefabs.push_back(entry.mItemPrefab);
    }
    return prefabs;
}

// The result points into `mItemPrefabDataList` and dangles once that vector reallocates. Null
// entries are logged and passed over, so they do not hide a later match.
ItemPrefabConfData* QELLoopListView::GetItemPrefabConfData(std::string_view prefabName)
{
    for (ItemPrefabConfData& entry : mItemPrefabDataList) {
        if (!entry.mItemPrefab) {
            LogError("A item prefab is null ");
        } else if (entry.mItemPrefab->Name == prefabName) {
            return &entry;
        }
    }
    return nullptr;
}

// Idle until `InitListView` has run, as the rects are null before. The content's position is
// stored last, so that it takes in the moves of the steps before it.
void QELLoopListView::Update()
{
    if (!mListViewInited) {
        return;
    }
    RestoreDragVelocity();
    mItemPosMgr->Update(false);
    mSnapper->Step(false);
    FillAndRecycle();
    ClearAllTmpRecycledItems();
    mLastFrameContainerPos = mContainerTrans->AnchoredPosition();
}

int QELLoopListView::ShownItemMinIndex() const
{
    return mItemList.empty() ? -1 : mItemList.front()->ItemIndex;
}

int QELLoopListView::ShowItemMaxIndex() const
{
    return mItemList.empty() ? -1 : mItemList.back()->ItemIndex;
}

// Subtracts the first shown index, which works because the shown indices have no gaps: with 5 to 9
// shown, item 7 is at place 2. While nothing is shown, an index of -1 passes the range test, and
// `GetShownItemByIndex` then answers null.
Ref<QELLoopListViewItem> QELLoopListView::GetShownItemByItemIndex(int itemIndex) const
{
    const bool isShown = itemIndex >= ShownItemMinIndex() && itemIndex <= ShowItemMaxIndex();
    return isShown ? GetShownItemByIndex(itemIndex - ShownItemMinIndex()) : nullptr;
}

Ref<QELLoopListViewItem> QELLoopListView::GetShownItemByIndex(int index) const
{
    return index >= 0 && index < ShownItemCount() ? mItemList[index] : nullptr;
}

int QELLoopListView::GetIndexInShownItemList(const Ref<Item>& item) const
{
    const auto found = std::ranges::find(mItemList, item);
    return found != mItemList.end() ? static_cast<int>(found - mItemList.begin()) : -1;
}

// Walks the shown items in order and returns the first whose upper or right side reaches the edge.
// In a horizontal list with the content at -250, no offset, and items of 100 starting at 0, 100
// and 200 with their pivots on the left, the reaches are -150, -50 and 50, so the third is the
// answer for the near edge.
int QELLoopListView::GetNearestShownItemIndex(bool isMin, float offset) const
{
    const int axis = Axis().Index();
    float edge = isMin || mItemList.empty() ? 0 : ViewPortSize();
    for (const Ref<Item>& item : mItemList) {
        edge -= isMin ? 0 : item->Padding;
        const RectTransform& rect = item->CachedRectTransform();
        const float reach = mContainerTrans->AnchoredPosition()[axis] + rect.AnchoredPosition()[axis] + offset +
                            rect.LocalRect().Max()[axis];
        if (IsVertList() ? reach + item->Padding > edge : reach >= edge) {
            return item->ItemIndex;
        }
    }
    return -1;
}

void QELLoopListView::DoActionForEachShownItem(const Action<Item&>& action)
{
    // Works on a copy, since the action may refresh or recycle items and so change `mItemList`
    // during the loop. Items added meanwhile are not visited.
    for (const Ref<Item>& item : std::vector(mItemList)) {
        if (item) {
            action(*item);
        }
    }
}

void QELLoopListView::RefreshAllItemData(const Action<Item&, int>& fill)
{
    DoActionForEachShownItem([&fill](Item& item) { fill(item, item.ItemIndex); });
}

void QELLoopListView::MoveToIndex(int index, Action<> callback, float offset, float smoothTime)
{
    mAnimation->Play(index, std::move(callback), offset, smoothTime);
}

void QELLoopListView::ResetListView(bool resetPos)
{
    if (!mScrollRect) {
        return;
    }
    if (resetPos) {
        mContainerTrans->SetAnchoredPosition3D({});
    }
    ForceSnapUpdateCheck();
}

bool QELLoopListView::IsRolling() const
{
    return mScrollRect && mScrollRect->Velocity() != Vector2::Zero;
}

bool QELLoopListView::EnableLeftMove() const
{
    return mContainerTrans->AnchoredPosition().x < -kMovableMargin;
}

// With a viewport of 400 and content of 1000 the limit is -590. At -580, 20 units are hidden on
// the right and the answer is true; at -595 only 5 are, and it is false.
bool QELLoopListView::EnableRightMove() const
{
    return mContainerTrans->AnchoredPosition().x > ViewPortWidth() - mContainerTrans->Size().x + kMovableMargin;
}

int QELLoopListView::CurSnapNearestItemIndex() const
{
    return mSnapper->NearestItemIndex();
}

void QELLoopListView::SetSnapTargetItemIndex(int itemIndex)
{
    mSnapper->ForceTarget(itemIndex);
}

void QELLoopListView::FinishSnapImmediately()
{
    mSnapper->Step(true);
}

void QELLoopListView::ClearSnapData()
{
    mSnapper->Clear();
}

void QELLoopListView::ForceSnapUpdateCheck()
{
    mSnapper->RequestSearch();
}

void QELLoopListView::UpdateAllShownItemSnapData()
{
    mSnapper->MeasureItems();
}

float QELLoopListView::ViewPortSize() const
{
    return mViewPortRectTransform->Size()[Axis().Index()];
}

float QELLoopListView::ViewPortWidth() const
{
    return mViewPortRectTransform->Size().x;
}

float QELLoopListView::ViewPortHeight() const
{
    return mViewPortRectTransform->Size().y;
}

// The content moves against the list's direction as it scrolls, hence the minus: -250 along the
// axis is an offset of 250.
float QELLoopListView::ScrollOffset() const
{
    return -Axis().Along(mContainerTrans->AnchoredPosition());
}

// Takes any value without clamping it. The position across the list is kept: `1 - Index()` turns
// axis 0 into 1 and 1 into 0.
void QELLoopListView::SetScrollOffset(float offset)
{
    const ListAxis axis = Axis();
    mContainerTrans->SetAnchoredPosition(axis.Point(-offset, mContainerTrans->AnchoredPosition()[1 - axis.Index()]));
}

float QELLoopListView::MaxScrollOffset() const
{
    return mContainerTrans->Size()[Axis().Index()] - ViewPortSize();
}

Vector3 QELLoopListView::GetItemCornerPosInViewPort(const Item& item, ItemCornerEnum corner) const
{
    // The enum's values are indices into `LocalCorners`, so the two orders must stay the same.
    const Vector3 local = item.CachedRectTransform().LocalCorners().at(static_cast<std::size_t>(corner));
    return ToAncestorSpace(*item.GetNode(), local, *mViewPortRectTransform->GetNode());
}

ListSpan QELLoopListView::SpanInViewPort(const Item& item) const
{
    // The viewport's pivot lies on its start edge.
    return Axis().Span(GetItemCornerPosInViewPort(item, ItemCornerEnum::LeftBottom).XY(),
                       GetItemCornerPosInViewPort(item, ItemCornerEnum::RightTop).XY());
}

void QELLoopListView::OnBeginDrag(PointerData& data)
{
    if (data.Button != PointerButton::Left) {
        return;
    }
    mPointerEventData = data;
    mDragStartY = data.Position.y;
    // A snap still under way would pull the content against the finger.
    ClearSnapData();
    mOnBeginDragAction();
}

void QELLoopListView::OnDrag(PointerData& data)
{
    if (data.Button != PointerButton::Left || !IsDraging()) {
        return;
    }
    mPointerEventData = data;
    mOnDragingAction();
    // With a start at 200, a move at 200 reports nothing and keeps the start, 205 runs the up
    // action, and a later 190 reports nothing more.
    if (mDragStartY && data.Position.y != *mDragStartY) {
        const bool isUpwards = data.Position.y > *mDragStartY;
        mDragStartY.reset();
        (isUpwards ? mOnDragUpAction : mOnDragDownAction)();
    }
}

void QELLoopListView::OnEndDrag(PointerData& data)
{
    if (data.Button != PointerButton::Left) {
        return;
    }
    // Cleared first, so that `IsDraging` is already false for the listeners.
    mPointerEventData.reset();
    mOnEndDragAction();
    // `OnBeginDrag` dropped the snap data, so a new search is needed even if the content has come
    // to rest.
    ForceSnapUpdateCheck();
}

void QELLoopListView::OnDisable()
{
    // A window that closes under the finger never hears the end of the drag.
    mPointerEventData.reset();
}

} // namespace QEL::UI
