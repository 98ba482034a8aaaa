/*
 * Draws a list of reward items four to a row and stands the pop-up next to the node it was opened
 * from. ShowRewardPopUp switches the nodes on, takes over the list, sizes the scroll view and
 * picks one of two layouts; the scroll view reads m_packageItemList back through OnGetItemByIndex.
 * OnMaskClick empties that list and hides the pop-up again. V is dropped on destruction, so the
 * public methods that use it test it first, while the private placing methods rely on the test in
 * ShowRewardPopUp.
 */
#include "game/exploration/ExplorationPackageCont.h"

#include "base/text/Format.h"
#include "core/localization/LocalizationMgr.h"
#include "engine/ui/rect/RectTransform.h"
#include "game/kit/helpers/PointingPopup.h"
#include "game/kit/helpers/UIItemComponent.h"
#include "ui/lists/QELLoopListViewItem.h"

namespace Q7::ScriptGame::Exploration {

namespace {

/// The reward pop-up goes below its item once its centre would pass the screen's top.
constexpr PointingPopupLayout kRewardLayout{.FlipOnCentre = true};

} // namespace

void ExplorationPackageCont::OnLoad(const Ptr<UIData>& /*data*/)
{
    V->GoRoot->SetActive(false);
    // The list view starts with no rows; ShowRewardPopUp sets the real count.
    V->LoopListScrollView->InitListView(0, {this, &ExplorationPackageCont::OnGetItemByIndex});
    // A tap on the mask closes the pop-up, and so does the start of a drag on it.
    for (const EventTriggerType trigger : {EventTriggerType::Click, EventTriggerType::BeginDrag}) {
        AddListener(trigger, V->GoMask, PointerHandler(this, [this] { OnMaskClick(); }));
    }
}

void ExplorationPackageCont::OnDestroyed()
{
    V = nullptr;
}

bool ExplorationPackageCont::IsShown() const
{
    // OnMaskClick both switches off the root and scales the package to zero; either one alone
    // counts as not shown.
    return V && V->GoRoot->ActiveSelf() && V->GoPackageRoot->LocalScale() != Vector3::Zero;
}

void ExplorationPackageCont::ShowRewardPopUp(std::vector<PackageItemInfo> list, const Ref<RectTransform>& parentTran,
                                             bool isForExplorationTeam)
{
    if (!V) {
        return;
    }
    V->GoRoot->SetActive(true);
    V->GoPackageRoot->SetLocalScale(Vector3::One);
    // The list must be in place before the row count is set, because OnGetItemByIndex fills the
    // rows from it.
    m_packageItemList = std::move(list);
    // Rounds up so that a part-filled row counts: 5 items give (5 + 3) / 4 = 2 rows, an empty list
    // 3 / 4 = 0.
    const auto rows = static_cast<int>((m_packageItemList.size() + m_ItemCountPerRow - 1) / m_ItemCountPerRow);
    V->LoopListScrollView->SetListItemCount(rows, true, true);
    if (isForExplorationTeam) {
        V->ZADTextTitle->SetText(QEL::LocalizationMgr::Get("LC_EXPLORE_exploration_knapsack_title"));
        SetTeamPackagePos(parentTran);
    } else {
        V->ZADTextTitle->SetText(QEL::LocalizationMgr::Get("LC_EXPLORE_exploration_reward_title"));
        SetRewardPos(parentTran);
    }
}

Ref<QELLoopListViewItem> ExplorationPackageCont::OnGetItemByIndex(QELLoopListView& listView, int index)
{
    if (index < 0) {
        return nullptr;
    }
    const Ref<QELLoopListViewItem> row = listView.NewListViewItem("ItemRow");
    if (!row) {
        return nullptr;
    }
    for (int k = 1; k <= m_ItemCountPerRow; ++k) {
        const Ref<Node> cell = row->GetNode()->Find(Format("C_Item{0}", k));
        if (!cell) {
            continue;
        }
        // Cells are named from 1, entries count from 0: row 1, cell 2 is entry 1 * 4 + 1 = 5. With
        // 6 items that is the last one, and cells 3 and 4 of the row are switched off.
        const size_t entry = static_cast<size_t>(index) * m_ItemCountPerRow + static_cast<size_t>(k - 1);
        cell->SetActive(entry < m_packageItemList.size());
        if (entry < m_packageItemList.size()) {
            if (const Ref<UIItemComponent> item = cell->GetComponent<UIItemComponent>()) {
                item->SetItem(m_packageItemList[entry].RewardId, m_packageItemList[entry].RewardNum);
            }
        }
    }
    return row;
}

void ExplorationPackageCont::SetTeamPackagePos(const Ref<RectTransform>& target)
{
    V->RightAnchorImg->SetActive(true);
    V->GoAnchor->SetActive(false);
    const Ref<Node>& popup = V->GoPackageRoot;
    popup->SetLocalPosition(Vector3::Zero);
    const Ref<RectTransform> popupRect = popup->GetComponent<RectTransform>();
    // Without a target or a parent the pop-up stays at the local origin set just above.
    if (!target || !popupRect || !popup->Parent()) {
        return;
    }
    // The pop-up's right edge stands 18 units left of the row, its top 80 above the row's middle.
    const Vector3 v = popup->Parent()->InverseTransformPoint(target->GetNode()->Position());
    const Vector2 size = popupRect->Size();
    const Vector2 targetSize = target->Size();
    // With centred pivots, a row of 200 by 100 at the origin and a pop-up of 300 by 400, x is -100
    // - 150 - 18 = -268 and y is -200 + 80 = -120, so the right edge lies at -118 and the top at
    // 80.
    popup->SetLocalPosition({v.x - target->Pivot().x * targetSize.x - size.x / 2 - 18,
                             v.y + (0.5F - target->Pivot().y) * targetSize.y - size.y / 2 + 80, 0});
}

void ExplorationPackageCont::SetRewardPos(const Ref<RectTransform>& parent)
{
    V->RightAnchorImg->SetActive(false);
    V->GoAnchor->SetActive(true);
    bool isTopOfItem = true;
    // The placing decides the side, and the arrow needs that answer, so SetAnchorPos has to come
    // second.
    const Vector3 point = SetPopupPos(parent, isTopOfItem);
    SetAnchorPos(isTopOfItem, point);
}

Vector3 ExplorationPackageCont::SetPopupPos(const Ref<RectTransform>& targetTran, bool& isTopOfItem)
{
    isTopOfItem = true;
    const Ref<RectTransform> layer = V->GoRoot->GetComponent<RectTransform>();
    const Ref<RectTransform> popup = V->GoPackageRoot->GetComponent<RectTransform>();
    if (!targetTran || !layer || !popup) {
        return Vector3::Zero;
    }
    return PlacePointingPopup(*layer, *popup, *targetTran, kRewardLayout, isTopOfItem);
}

void ExplorationPackageCont::SetAnchorPos(bool isTopOfItem, Vector3 anchorWorldPos)
{
    if (const Ref<RectTransform> arrow = V->GoAnchor->GetComponent<RectTransform>()) {
        PlacePopupArrow(*arrow, isTopOfItem, anchorWorldPos, kRewardLayout);
    }
}

void ExplorationPackageCont::OnMaskClick()
{
    if (!V) {
        return;
    }
    if (!m_packageItemList.empty()) {
        ExplorationMgr::I().ReleasePackageRewards(m_packageItemList);
    }
    V->GoPackageRoot->SetLocalScale(Vector3::Zero);
    V->GoRoot->SetActive(false);
    m_packageItemList.clear();
}

} // namespace Q7::ScriptGame::Exploration
