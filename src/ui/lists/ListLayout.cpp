// Where the shown items of a QELLoopListView lie, and how long its content is.
#include "engine/loop/Time.h"
#include "engine/scene/Node.h"
#include "engine/ui/layout/LinearLayout.h"
#include "engine/ui/rect/RectTransform.h"
#include "ui/lists/ItemPosMgr.h"
#include "ui/lists/QELLoopListView.h"
#include "ui/widgets/controls/QELScrollRect.h"

#include <algorithm>

namespace QEL::UI {

ListSpan QELLoopListView::SpanInContent(const Item& item) const
{
    const float start = Axis().Along(item.CachedRectTransform().AnchoredPosition());
    return {start, start + item.ItemSize()};
}

void QELLoopListView::Place(const Item& item, float start, float depth) const
{
    const Vector2 position = Axis().Point(start, item.StartPosOffset);
    item.CachedRectTransform().SetAnchoredPosition3D({position.x, position.y, depth});
}

/// Lines the shown items up where they belong in the content, and moves the content so that nothing moves on screen.
void QELLoopListView::UpdateAllShownItemsPos()
{
    if (mItemList.empty()) {
        return;
    }
    if (mContainerTrans->GetNode()->GetComponent<LinearLayout>()) {
        for (const Ref<Item>& item : mItemList) {
            item->GetNode()->SetAsLastSibling();
        }
        mContainerTrans->SetAnchoredPosition({});
        return;
    }

    const float deltaTime = Time::DeltaTime();
    const Vector2 travelled = mContainerTrans->AnchoredPosition() - mLastFrameContainerPos;
    mAdjustedVec = deltaTime > 0 ? travelled / deltaTime : Vector2::Zero;

    float start = SupportScrollBar ? mItemPosMgr->GetItemPos(ShownItemMinIndex()) : 0;
    const float shift = start - SpanInContent(*mItemList.front()).Start;
    for (const Ref<Item>& item : mItemList) {
        Place(*item, start);
        start += item->ItemSizeWithPadding();
    }
    SetScrollOffset(ScrollOffset() + shift);
    // The shift is no movement, so a second relayout in this frame must not measure it as one.
    mLastFrameContainerPos -= Axis().Point(shift);
    CarryDragOver();
}

/// Lets a drag go on from the content's new place, at its old speed.
void QELLoopListView::CarryDragOver()
{
    if (!mPointerEventData) {
        return;
    }
    mScrollRect->OnBeginDrag(*mPointerEventData);
    mScrollRect->Rebuild(RebuildPhase::PostLayout);
    mScrollRect->SetVelocity(mAdjustedVec);
    mNeedAdjustVec = true;
}

void QELLoopListView::RestoreDragVelocity()
{
    const int axis = Axis().Index();
    if (std::exchange(mNeedAdjustVec, false) && mScrollRect->Velocity()[axis] * mAdjustedVec[axis] > 0) {
        mScrollRect->SetVelocity(mAdjustedVec);
    }
}

float QELLoopListView::GetContentPanelSize() const
{
    if (SupportScrollBar) {
        const float total = mItemPosMgr->TotalSize();
        return total > 0 ? std::max(total - mLastItemPadding, 0.0f) : 0;
    }
    float size = 0;
    for (const Ref<Item>& item : mItemList) {
        size += item == mItemList.back() ? item->ItemSize() : item->ItemSizeWithPadding();
    }
    return size;
}

void QELLoopListView::UpdateContentSize()
{
    const int axis = Axis().Index();
    const float size = GetContentPanelSize();
    if (mContainerTrans->Size()[axis] != size) {
        mContainerTrans->SetSize(axis, size);
    }
}

/// Sizes are guesses until an item has been shown, so the items may reach an end before or after the content does.
void QELLoopListView::CheckIfNeedUpdataItemPos()
{
    if (mItemList.empty()) {
        return;
    }
    const float roomBefore = SpanInContent(*mItemList.front()).Start;
    const float roomAfter = GetContentPanelSize() - SpanInContent(*mItemList.back()).End;
    const bool missesStart = ShownItemMinIndex() == mCurReadyMinItemIndex ? roomBefore != 0 : roomBefore < 0;
    const bool missesEnd = ShowItemMaxIndex() == mCurReadyMaxItemIndex ? roomAfter != 0 : roomAfter < 0;
    if (missesStart || missesEnd) {
        UpdateAllShownItemsPos();
    }
}

/// Closes the gap that a jump may have left at either end of the viewport.
void QELLoopListView::AdjustPanelPos()
{
    if (mItemList.empty()) {
        return;
    }
    UpdateAllShownItemsPos();
    const Item& first = *mItemList.front();
    if (ViewPortSize() >= GetContentPanelSize()) {
        ReturnToStart();
        if (!m_IsSupportScroll) {
            Freeze();
        }
    } else if (SpanInViewPort(first).Start > 0) {
        ReturnToStart();
    } else if (const float gap = ViewPortSize() - SpanInViewPort(*mItemList.back()).End; gap > 0) {
        Place(first, SpanInContent(first).Start + gap);
        UpdateAllShownItemsPos();
    }
}

void QELLoopListView::ReturnToStart()
{
    SetScrollOffset(0);
    Place(*mItemList.front(), 0);
    UpdateAllShownItemsPos();
}

void QELLoopListView::Freeze()
{
    // For the rest of the list's life, whatever its count becomes: the list never switches its scroll rect on.
    if (const Ref<QELScrollRect> scrollRect = mScrollRect.As<QELScrollRect>()) {
        scrollRect->scrollable = false;
    }
}

} // namespace QEL::UI
