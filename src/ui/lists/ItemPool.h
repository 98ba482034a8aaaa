#pragma once

#include "ui/lists/ListSettings.h"

#include <string>
#include <vector>

namespace QEL::UI {

class QELLoopListView;
class QELLoopListViewItem;

/// Clones, hands out and parks the items of one template of a list.
///
/// A recycled item stays active until `ClearTmpRecycledItem`, and is the first to be handed out again. So an item that
/// leaves at one end and enters at the other within a frame is never switched off and on. Main thread only.
class ItemPool
{
public:
    ItemPool(QELLoopListView& list, ItemContainerFactory makeContainer);

    /// Hides the template, and parks as many clones of it as the entry asks for.
    void Init(const ItemPrefabConfData& entry);
    const std::string& PrefabName() const { return mPrefabName; }

    Ref<QELLoopListViewItem> GetItem();
    void RecycleItem(const Ref<QELLoopListViewItem>& item) { mTmpPooledItemList.push_back(item); }
    /// Parks what was recycled and not handed out again.
    void ClearTmpRecycledItem();
    /// Destroys the items that are not shown.
    void DestroyAllItem();

private:
    Ref<QELLoopListViewItem> CreateItem();
    void Park(const Ref<QELLoopListViewItem>& item);

    /// Counts the hand-outs of all pools.
    static inline int mCurItemIdCount = 0;

    QELLoopListView& mList;
    ItemContainerFactory mMakeContainer;
    ItemPrefabConfData mEntry;
    std::string mPrefabName;
    std::vector<Ref<QELLoopListViewItem>> mTmpPooledItemList;
    std::vector<Ref<QELLoopListViewItem>> mPooledItemList;
};

} // namespace QEL::UI
