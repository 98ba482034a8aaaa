/*
 * Brings a list to rest on an item, a little with each Step. Step searches for the nearest item
 * when the offset has changed or a search was requested, then asks CanSnap, picks a target and
 * glides. A target passes from set through moving to finished, and is dropped once CanSnap
 * refuses. The distances live on the items and are only as fresh as the last MeasureItems.
 */
#include "ui/lists/ListSnapper.h"

#include "engine/loop/Time.h"
#include "engine/scene/Node.h"
#include "engine/ui/controls/Scrollbar.h"
#include "engine/ui/scroll/ScrollRect.h"
#include "ui/lists/QELLoopListView.h"
#include "ui/pointer/EventTriggerListener.h"

#include <algorithm>
#include <cmath>

namespace QEL::UI {

void ListSnapper::Init(const std::optional<LoopListViewInitParam>& param)
{
    // Without a param the current tuning stays.
    if (param) {
        mSmoothDumpRate = param->mSmoothDumpRate;
        mSnapFinishThreshold = param->mSnapFinishThreshold;
        mSnapVecThreshold = param->mSnapVecThreshold;
    }
    Clear();
    HookScrollBar();
}

void ListSnapper::HookScrollBar()
{
    const Ref<Scrollbar> bar = mList.GetScrollRect()->GetScrollbar(mList.Axis().Index());
    // The listener doubles as a mark that the bar is hooked, so a second Init adds no further
    // callbacks.
    if (!bar || mScrollBarClickEventListener) {
        return;
    }
    mScrollBarClickEventListener = bar->GetNode()->GetOrAddComponent<EventTriggerListener>();
    // The bar lies inside the scroll view, but is none of its items.
    mScrollBarClickEventListener->findScrollRectFilter = false;
    mScrollBarClickEventListener->SRFilter = nullptr;
    mScrollBarClickEventListener->AddListener(EventTriggerType::Down, &mList, [this] { Clear(); });
    mScrollBarClickEventListener->AddListener(EventTriggerType::Up, &mList, [this] { RequestSearch(); });
}

void ListSnapper::ForceTarget(int itemIndex)
{
    mCurSnapData = {.mSnapStatus = SnapStatus::TargetHasSet, .mSnapTargetIndex = itemIndex, .mIsForceSnapTo = true};
}

void ListSnapper::Step(bool immediate)
{
    if (!mList.ItemSnapEnable || mList.ShownItems().empty()) {
        return;
    }
    // The exchange stores the new offset while comparing the old one, so a resting list is not
    // searched again unless asked.
    const bool hasMoved = std::exchange(mLastSnapCheckPos, mList.ScrollOffset()) != mList.ScrollOffset();
    if (hasMoved || std::exchange(mIsSearchRequested, false)) {
        FindNearestItem();
    }
    // This drops a forced target too: one set during a drag or a fast fling is gone after the next
    // Step.
    if (!CanSnap()) {
        Clear();
        return;
    }
    UpdateTarget();
    if (mCurSnapData.mSnapStatus == SnapStatus::SnapMoving) {
        Glide(immediate);
    }
}

void ListSnapper::MeasureItems()
{
    if (!mList.ItemSnapEnable || mList.ShownItems().empty()) {
        return;
    }
    const ListAxis axis = mList.Axis();
    const float snapPoint = axis.Fraction(mList.mViewPortSnapPivot) * mList.ViewPortSize();
    // Only the first item is measured: a window may scale the others by their distance.
    float start = mList.SpanInViewPort(*mList.ShownItems().front()).Start;
    for (const Ref<QELLoopListViewItem>& item : mList.ShownItems()) {
        const float itemPoint = start + axis.Fraction(mList.mItemSnapPivot) * item->ItemSize();
        // With a view of 400, an item of 100 starting at 120 and both fractions 0.5, the points
        // are 200 and 170, so the distance is 30 times the axis sign.
        item->DistanceWithViewPortSnapCenter = axis.Sign() * (snapPoint - itemPoint);
        start += item->ItemSizeWithPadding();
    }
}

void ListSnapper::FindNearestItem()
{
    MeasureItems();
    // Needs at least one shown item, as the result is dereferenced unchecked. On a tie the earlier
    // item wins.
    const Ref<QELLoopListViewItem> nearest = *std::ranges::min_element(
        mList.ShownItems(), {}, [](const auto& item) { return std::abs(item->DistanceWithViewPortSnapCenter); });
    if (std::exchange(mCurSnapNearestItemIndex, nearest->ItemIndex) != nearest->ItemIndex) {
        mList.mOnSnapNearestChanged(mList, *nearest);
    }
}

/// A fling has to slow down first, and a pull beyond an end to spring back.
bool ListSnapper::CanSnap() const
{
    constexpr float kRestingSpeed = 2;
    constexpr float kEndTolerance = 3;
    const bool isBarHeld = mScrollBarClickEventListener && mScrollBarClickEventListener->IsPressed();
    const float speed = std::abs(mList.Axis().Along(mList.GetScrollRect()->Velocity()));
    if (mList.IsDraging() || isBarHeld || mList.MaxScrollOffset() <= 0 || speed > mSnapVecThreshold) {
        return false;
    }
    const float offset = mList.ScrollOffset();
    // At speed 100 and offset -10 the list must first spring back to -3; at speed 1 it may snap
    // from -10 at once.
    return speed < kRestingSpeed || (offset >= -kEndTolerance && offset <= mList.MaxScrollOffset() + kEndTolerance);
}

void ListSnapper::UpdateTarget()
{
    const SnapStatus status = mCurSnapData.mSnapStatus;
    if (status == SnapStatus::TargetHasSet) {
        StartGlide();
        return;
    }
    const bool isOnNearest =
        status != SnapStatus::NoTargetSet && mCurSnapData.mSnapTargetIndex == mCurSnapNearestItemIndex;
    // While a forced glide runs, its target stands even if another item is nearer. Once finished
    // it loses that protection, and a different nearest item becomes the next target.
    const bool isForcedGlide = status == SnapStatus::SnapMoving && mCurSnapData.mIsForceSnapTo;
    if (!isOnNearest && !isForcedGlide) {
        mCurSnapData = {.mSnapStatus = SnapStatus::TargetHasSet, .mSnapTargetIndex = mCurSnapNearestItemIndex};
        StartGlide();
    }
}

void ListSnapper::StartGlide()
{
    const Ref<QELLoopListViewItem> target = mList.GetShownItemByItemIndex(mCurSnapData.mSnapTargetIndex);
    if (!target) {
        Clear();
        return;
    }
    // The list may have moved or been laid out again since the last search, so the distance is
    // taken anew.
    MeasureItems();
    mCurSnapData.mTargetSnapVal = target->DistanceWithViewPortSnapCenter;
    mCurSnapData.mCurSnapVal = 0;
    mCurSnapData.mSnapStatus = SnapStatus::SnapMoving;
}

void ListSnapper::Glide(bool immediate)
{
    // Otherwise the scroll rect's own velocity would add to the glide.
    mList.GetScrollRect()->StopMovement();
    const float goal = mCurSnapData.mTargetSnapVal;
    const float before = mCurSnapData.mCurSnapVal;
    const float smoothed = SmoothDamp(before, goal, mSmoothDumpVel, mSmoothDumpRate, kInfinity, Time::DeltaTime());
    const bool hasArrived = immediate || std::abs(goal - smoothed) < mSnapFinishThreshold;
    mCurSnapData.mCurSnapVal = hasArrived ? goal : smoothed;

    // Only this step's share is applied, so offset changes made elsewhere during the glide
    // survive. The sign cancels the one in MeasureItems: a distance of 30 times the sign lowers
    // the offset by 30 in total.
    const float offset = mList.ScrollOffset() - mList.Axis().Sign() * (mCurSnapData.mCurSnapVal - before);
    // Near an end the item may stop short of the snap point. Progress is counted regardless, so
    // the glide still finishes.
    mList.SetScrollOffset(Clamp(offset, 0.0f, mList.MaxScrollOffset()));
    if (!hasArrived) {
        return;
    }
    mCurSnapData.mSnapStatus = SnapStatus::SnapMoveFinish;
    // A glide that was cut short has passed items that no search has seen.
    FindNearestItem();
    if (const Ref<QELLoopListViewItem> settled = mList.GetShownItemByItemIndex(mCurSnapNearestItemIndex)) {
        mList.mOnSnapItemFinished(mList, *settled);
    }
}

} // namespace QEL::UI
