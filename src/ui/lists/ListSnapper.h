#pragma once

#include "ui/lists/ListSettings.h"

#include <optional>

namespace QEL {
class EventTriggerListener;
} // namespace QEL

namespace QEL::UI {

class QELLoopListView;

enum class SnapStatus
{
    NoTargetSet = 0,
    TargetHasSet = 1,
    SnapMoving = 2,
    SnapMoveFinish = 3,
};

/// Once its list has slowed down, glides it until the item nearest to the snap point sits exactly on it.
/// Main thread only.
class ListSnapper
{
public:
    explicit ListSnapper(QELLoopListView& list) : mList(list) {}

    void Init(const std::optional<LoopListViewInitParam>& param);
    /// One frame of searching and gliding. With `immediate`, a glide goes all the way.
    void Step(bool immediate);

    int NearestItemIndex() const { return mCurSnapNearestItemIndex; }
    void ForceTarget(int itemIndex);
    void Clear() { mCurSnapData = {}; }
    void RequestSearch() { mIsSearchRequested = true; }
    /// Tells each shown item how far it is from the snap point.
    void MeasureItems();

private:
    struct SnapData
    {
        SnapStatus mSnapStatus = SnapStatus::NoTargetSet;
        int mSnapTargetIndex = 0;
        /// How far the content has to move along its axis, and how much of that it has moved.
        float mTargetSnapVal = 0;
        float mCurSnapVal = 0;
        /// The target came from outside, so a nearer item does not take its place.
        bool mIsForceSnapTo = false;
    };

    void HookScrollBar();
    void FindNearestItem();
    bool CanSnap() const;
    void UpdateTarget();
    void StartGlide();
    void Glide(bool immediate);

    QELLoopListView& mList;
    float mSmoothDumpRate = 0.3f;
    float mSnapFinishThreshold = 0.1f;
    float mSnapVecThreshold = 145;
    Ref<EventTriggerListener> mScrollBarClickEventListener;

    SnapData mCurSnapData;
    float mSmoothDumpVel = 0;
    int mCurSnapNearestItemIndex = -1;
    float mLastSnapCheckPos = 0;
    bool mIsSearchRequested = true;
};

} // namespace QEL::UI
