#include "ui/lists/ItemPosMgr.h"

#include <algorithm>

namespace QEL::UI {

void ItemPosMgr::SetItemMaxCount(int maxCount)
{
    mItemCount = std::max(maxCount, 0);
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
    const auto group = std::ranges::lower_bound(mItemSizeGroupList, pos, {}, &QELItemSizeGroup::mGroupEndPos);
    const int slot = group != mItemSizeGroupList.end() ? group->GetItemIndexByPos(pos - group->mGroupStartPos) : -1;
    if (slot < 0) {
        return {};
    }
    const auto groupIndex = static_cast<int>(group - mItemSizeGroupList.begin());
    return {groupIndex * mItemMaxCountPerGroup + slot, group->GetItemStartPos(slot)};
}

void ItemPosMgr::Update(bool updateAll)
{
    constexpr int kGroupsPerStep = 2;
    UpdateGroupsBefore(updateAll ? GroupCount() : mDirtyBeginIndex + kGroupsPerStep);
}

void ItemPosMgr::UpdateGroupsBefore(int end)
{
    for (; mDirtyBeginIndex < std::min(end, GroupCount()); ++mDirtyBeginIndex) {
        QELItemSizeGroup& group = mItemSizeGroupList[mDirtyBeginIndex];
        group.UpdateAllItemStartPos();
        group.mGroupStartPos = mDirtyBeginIndex > 0 ? mItemSizeGroupList[mDirtyBeginIndex - 1].mGroupEndPos : 0;
        group.mGroupEndPos = group.mGroupStartPos + group.Size();
    }
}

} // namespace QEL::UI
