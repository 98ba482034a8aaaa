#pragma once

#include <array>

namespace QEL::UI {

/// The sizes of a hundred neighbouring items, each with its padding, and where they start.
class QELItemSizeGroup
{
public:
    static constexpr int kCapacity = 100;

    explicit QELItemSizeGroup(float itemDefaultSize);

    /// Returns by how much the group grew.
    float SetItemSize(int slot, float size);
    void SetItemCount(int count);

    float Size() const { return mGroupSize; }
    /// Whether some start is out of date.
    bool IsDirty() const { return mDirtyBeginIndex < mItemCount; }
    void UpdateAllItemStartPos();

    /// Within the whole list. The starts must be up to date.
    float GetItemStartPos(int slot) const { return mGroupStartPos + mItemStartPosArray.at(slot); }
    /// The slot that covers a position counted from the group's start, or -1.
    int GetItemIndexByPos(float pos) const;

    /// The group's range in the list, which its manager keeps.
    float mGroupStartPos = 0;
    float mGroupEndPos = 0;

private:
    void RecalcGroupSize();

    std::array<float, kCapacity> mItemSizeArray{};
    std::array<float, kCapacity> mItemStartPosArray{};
    int mItemCount = kCapacity;
    int mDirtyBeginIndex;
    float mGroupSize;
};

} // namespace QEL::UI
