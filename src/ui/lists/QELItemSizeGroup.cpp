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

// A position on the border of two items belongs to whichever of them the halving meets first, which is what a list
// scrolled to such a border takes for its first item.
int QELItemSizeGroup::GetItemIndexByPos(float pos) const
{
    int low = 0;
    int high = mItemCount - 1;
    while (low <= high) {
        const int mid = (low + high) / 2;
        const float start = mItemStartPosArray[mid];
        if (start <= pos && pos <= start + mItemSizeArray[mid]) {
            return mid;
        }
        if (pos > start + mItemSizeArray[mid]) {
            low = mid + 1;
        } else {
            high = mid - 1;
        }
    }
    return -1;
}

void QELItemSizeGroup::RecalcGroupSize()
{
    mGroupSize = std::accumulate(mItemSizeArray.begin(), mItemSizeArray.begin() + mItemCount, 0.0f);
}

} // namespace QEL::UI
