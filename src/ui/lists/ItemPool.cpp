/*
 * Supplies list items by reuse before cloning. GetItem takes from the temporary list, then from
 * the parked one, and clones the template when both are empty. A recycled item waits in the
 * temporary list until ClearTmpRecycledItem moves it on through Park, which tells its container
 * and switches it off. Init must come first, since cloning reads the stored entry.
 */
#include "ui/lists/ItemPool.h"

#include "base/log/Log.h"
#include "engine/scene/Instantiate.h"
#include "engine/ui/rect/RectTransform.h"
#include "ui/lists/QELLoopListView.h"
#include "ui/view/UILoopListItemContainer.h"

namespace QEL::UI {

ItemPool::ItemPool(QELLoopListView& list, ItemContainerFactory makeContainer)
    : mList(list), mMakeContainer(std::move(makeContainer))
{}

void ItemPool::Init(const ItemPrefabConfData& entry)
{
    mEntry = entry;
    mPrefabName = entry.mItemPrefab->Name;
    // The root of a template asset is not on screen, and others clone it too.
    if (entry.mItemPrefab->Parent() || entry.mItemPrefab->GetScene()) {
        entry.mItemPrefab->SetActive(false);
    }
    for (int i = 0; i < entry.mInitCreateCount; ++i) {
        // A clone made in advance goes through Park too, so its container gets OnRecyle before its
        // first OnShow.
        Park(CreateItem());
    }
}

Ref<QELLoopListViewItem> ItemPool::GetItem()
{
    Ref<QELLoopListViewItem> item;
    if (auto& spare = mTmpPooledItemList.empty() ? mPooledItemList : mTmpPooledItemList; !spare.empty()) {
        item = spare.back();
        spare.pop_back();
        item->GetNode()->SetActive(true);
    } else {
        item = CreateItem();
    }
    item->Padding = mEntry.mPadding;
    // A reused item gets a new id as well, and has it before OnShow runs.
    item->ItemId = ++mCurItemIdCount;
    if (item->LoopListItemContainer) {
        item->LoopListItemContainer->OnShow(item);
    }
    return item;
}

void ItemPool::ClearTmpRecycledItem()
{
    // The exchange empties the member first, so a container that recycles an item from OnRecyle
    // does not disturb this walk.
    for (const Ref<QELLoopListViewItem>& item : std::exchange(mTmpPooledItemList, {})) {
        Park(item);
    }
}

void ItemPool::DestroyAllItem()
{
    ClearTmpRecycledItem();
    // The item's own destroy hook tells its container: telling it here as well would run its clean-up twice.
    for (const Ref<QELLoopListViewItem>& item : std::exchange(mPooledItemList, {})) {
        DestroyImmediate(item->GetNode());
    }
}

Ref<QELLoopListViewItem> ItemPool::CreateItem()
{
    const Ref<Node> node = Instantiate(mEntry.mItemPrefab, mList.ContainerTrans()->GetNode());
    Ref<QELLoopListViewItem> item = node->GetOrAddComponent<QELLoopListViewItem>();
    item->ParentListView = &mList;
    item->ItemPrefabName = mPrefabName;
    item->StartPosOffset = mEntry.mStartPosOffset;
    mList.Axis().AnchorAtStart(item->CachedRectTransform());
    item->ResetPose();
    node->SetActive(true);

    // The factory may return null, for an item without a container. Binding happens once per
    // clone, OnShow at each hand-out.
    item->LoopListItemContainer = mMakeContainer();
    if (item->LoopListItemContainer) {
        item->LoopListItemContainer->BindWiget(node, &mList, item);
    }
    return item;
}

void ItemPool::Park(const Ref<QELLoopListViewItem>& item)
{
    if (item->LoopListItemContainer) {
        // Guarded, so that a container that throws does not keep its item from being switched off
        // and parked.
        Guarded([&] { item->LoopListItemContainer->OnRecyle(item); });
    }
    item->GetNode()->SetActive(false);
    mPooledItemList.push_back(item);
}

} // namespace QEL::UI
