/*
 * Keeps item sizes in groups and derives positions lazily. SetItemSize corrects the total at once
 * but only moves the dirty mark back to the changed group; starts are summed again when a position
 * is asked for or Update is called. Groups before the mark are current, and a lookup by position
 * relies on that for the whole list.
 */
#include "ui/lists/ItemPosMgr.h"

#include <algorithm>

namespace QEL::UI {

void ItemPosMgr::SetItemMaxCount(int maxCount)
{
    mItemCount = std::max(maxCount, 0);
    // Rounds up: if a group held 100, 250 items would take three groups, of 100, 100 and 50.
    const int groups = mItemCount / mItemMaxCountPerGroup + (mItemCount % mItemMaxCountPerGroup > 0 ? 1 : 0);
    mItemSizeGroupList.resize(groups, QELItemSizeGroup(mItemDefaultSize));

    mDirtyBeginIndex = 0;
    mTotalSize = 0;
    int remaining = mItemCount;
    for (QELItemSizeGroup& group : mItemSizeGroupList) {
        group.SetItemCount(std::min(remaining, mItemMaxCountPerGroup));
        remaining -= mItemMaxCountPerGroup;
        mTotalSize += group.Size();
    }
}

void ItemPosMgr::SetItemSize(int itemIndex, float size)
{
    if (itemIndex < 0 || itemIndex >= mItemCount) {
        return;
    }
    const int group = itemIndex / mItemMaxCountPerGroup;
    // The group returns the difference between new and old size, so the total needs no new sum.
    const float change = mItemSizeGroupList[group].SetItemSize(itemIndex % mItemMaxCountPerGroup, size);
    if (change != 0) {
        mDirtyBeginIndex = std::min(mDirtyBeginIndex, group);
        mTotalSize += change;
    }
}

float ItemPosMgr::GetItemPos(int itemIndex)
{
    const int group = itemIndex / mItemMaxCountPerGroup;
    // Later groups have no bearing on the answer, and a long list has many.
    UpdateGroupsBefore(group + 1);
    return mItemSizeGroupList.at(group).GetItemStartPos(itemIndex % mItemMaxCountPerGroup);
}

ItemPosMgr::ItemPlace ItemPosMgr::GetItemIndexAndPosAtGivenPos(float pos)
{
    Update(true);
    // The same halving as within a group, so a border of two groups goes the same way as one of two items.
    int low = 0;
    int high = GroupCount() - 1;
    // Both borders count as inside, so the group tried first wins. With groups at 0–100 and
    // 100–200, position 100 goes to the first.
    while (low <= high) {
        const int mid = (low + high) / 2;
        const QELItemSizeGroup& group = mItemSizeGroupList[mid];
        if (group.mGroupStartPos <= pos && pos <= group.mGroupEndPos) {
            const int slot = group.GetItemIndexByPos(pos - group.mGroupStartPos);
            if (slot < 0) {
                return {};
            }
            return {mid * mItemMaxCountPerGroup + slot, group.GetItemStartPos(slot)};
        }
        if (pos > group.mGroupEndPos) {
            low = mid + 1;
        } else {
            high = mid - 1;
        }
    }
    return {};
}

void ItemPosMgr::Update(bool updateAll)
{
    constexpr int kGroupsPerStep = 2;
    // With 5 groups and the mark at 1, one step does groups 1 and 2; the next starts at 3 and
    // finishes. The initial mark, the largest int, takes this branch too, so adding to it cannot
    // overflow.
    const bool toTheEnd = updateAll || mDirtyBeginIndex >= GroupCount() - kGroupsPerStep;
    UpdateGroupsBefore(toTheEnd ? GroupCount() : mDirtyBeginIndex + kGroupsPerStep);
}

void ItemPosMgr::UpdateGroupsBefore(int end)
{
    for (; mDirtyBeginIndex < std::min(end, GroupCount()); ++mDirtyBeginIndex) {
        QELItemSizeGroup& group = mItemSizeGroupList[mDirtyBeginIndex];
        group.UpdateAllItemStartPos();
        // The end of the group before is current, because the mark advances one group at a time.
        group.mGroupStartPos = mDirtyBeginIndex > 0 ? mItemSizeGroupList[mDirtyBeginIndex - 1].mGroupEndPos : 0;
        group.mGroupEndPos = group.mGroupStartPos + group.Size();
    }
}

} // namespace QEL::UI
