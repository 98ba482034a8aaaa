#include "ui/lists/QELItemSizeGroup.h"

#include <algorithm>
#include <numeric>
#include <utility>

namespace QEL::UI {

QELItemSizeGroup::QELItemSizeGroup(float itemDefaultSize)
    : mDirtyBeginIndex(itemDefaultSize != 0 ? 0 : kCapacity), mGroupSize(itemDefaultSize * kCapacity)
{
    mItemSizeArray.fill(itemDefaultSize);
}

float QELItemSizeGroup::SetItemSize(int slot, float size)
{
    const float change = size - std::exchange(mItemSizeArray.at(slot), size);
    if (change != 0) {
        mDirtyBeginIndex = std::min(mDirtyBeginIndex, slot);
        mGroupSize += change;
    }
    return change;
}

void QELItemSizeGroup::SetItemCount(int count)
{
    if (std::exchange(mItemCount, count) != count) {
        RecalcGroupSize();
    }
}

void QELItemSizeGroup::UpdateAllItemStartPos()
{
    if (!IsDirty()) {
        return;
    }
    for (int slot = std::max(mDirtyBeginIndex, 1); slot < mItemCount; ++slot) {
        mItemStartPosArray[slot] = mItemStartPosArray[slot - 1] + mItemSizeArray[slot - 1];
    }
    mDirtyBeginIndex = mItemCount;
}

int QELItemSizeGroup::GetItemIndexByPos(float pos) const
{
    const auto first = mItemStartPosArray.begin();
    const int slot = static_cast<int>(std::upper_bound(first, first + mItemCount, pos) - first) - 1;
    return slot >= 0 && pos <= mItemStartPosArray[slot] + mItemSizeArray[slot] ? slot : -1;
}

void QELItemSizeGroup::RecalcGroupSize()
{
    mGroupSize = std::accumulate(mItemSizeArray.begin(), mItemSizeArray.begin() + mItemCount, 0.0f);
}

} // namespace QEL::UI
