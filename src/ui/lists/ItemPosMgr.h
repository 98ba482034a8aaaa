#pragma once

#include "ui/lists/QELItemSizeGroup.h"

#include <limits>
#include <vector>

namespace QEL::UI {

/// Knows how long a whole list is and where any item starts, without visiting every item. An item that was never
/// measured counts with a default size. Sizes include the padding.
class ItemPosMgr
{
public:
    struct ItemPlace
    {
        int Index = 0;
        float Pos = 0;
    };

    explicit ItemPosMgr(float itemDefaultSize = 20) : mItemDefaultSize(itemDefaultSize) {}

    /// Items that stay keep their sizes.
    void SetItemMaxCount(int maxCount);
    /// Ignores an index outside the list.
    void SetItemSize(int itemIndex, float size);
    float TotalSize() const { return mTotalSize; }

    float GetItemPos(int itemIndex);
    /// The item that covers a position, and its start. Outside the list, the first item.
    ItemPlace GetItemIndexAndPosAtGivenPos(float pos);

    /// Brings all starts up to date, or those of the next two groups, which spreads the work over frames.
    void Update(bool updateAll);

private:
    static constexpr int mItemMaxCountPerGroup = QELItemSizeGroup::kCapacity;

    int GroupCount() const { return static_cast<int>(mItemSizeGroupList.size()); }
    void UpdateGroupsBefore(int end);

    std::vector<QELItemSizeGroup> mItemSizeGroupList;
    int mItemCount = 0;
    /// The first group whose starts are out of date.
    int mDirtyBeginIndex = std::numeric_limits<int>::max();
    float mTotalSize = 0;
    float mItemDefaultSize;
};

} // namespace QEL::UI
