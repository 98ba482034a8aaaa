#include "game/exploration/ExplorationPackageCont.h"

#include "base/text/Format.h"
#include "core/localization/LocalizationMgr.h"
#include "engine/scene/Instantiate.h"
#include "engine/ui/rect/RectTransform.h"
#include "game/kit/helpers/UIItemComponent.h"

namespace Q7::ScriptGame::Exploration {

void ExplorationPackageCont::OnLoad(const Ptr<UIData>& /*data*/)
{
    V->OnMaskClick = {this, &ExplorationPackageCont::OnMaskClick};
    V->GoRoot->SetActive(false);
}

void ExplorationPackageCont::OnDestroyed()
{
    m_Rows.clear();
    V = nullptr;
}

bool ExplorationPackageCont::IsShown() const
{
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
    m_packageItemList = std::move(list);
    FillRows();
    if (isForExplorationTeam) {
        V->ZADTextTitle->SetText(QEL::LocalizationMgr::Get("LC_EXPLORE_exploration_knapsack_title"));
        SetTeamPackagePos(parentTran);
    } else {
        V->ZADTextTitle->SetText(QEL::LocalizationMgr::Get("LC_EXPLORE_exploration_reward_title"));
        SetRewardPos(parentTran);
    }
}

void ExplorationPackageCont::FillRows()
{
    const size_t rows = (m_packageItemList.size() + m_ItemCountPerRow - 1) / m_ItemCountPerRow;
    for (size_t index = 0; index < std::max(rows, m_Rows.size()); ++index) {
        if (index >= m_Rows.size()) {
            const Ref<Node> row = engine::Instantiate(V->GoItemRow, V->GoItemRow->Parent());
            row->Name = "ItemRow";
            m_Rows.push_back(row);
        }
        const Ref<Node>& row = m_Rows[index];
        row->SetActive(index < rows);
        if (index >= rows) {
            continue;
        }
        for (int k = 1; k <= m_ItemCountPerRow; ++k) {
            const Ref<Node> cell = row->Find(Format("C_Item{0}", k));
            const size_t entry = index * m_ItemCountPerRow + static_cast<size_t>(k - 1);
            if (!cell) {
                continue;
            }
            cell->SetActive(entry < m_packageItemList.size());
            if (entry < m_packageItemList.size()) {
                if (const Ref<UIItemComponent> item = cell->GetComponent<UIItemComponent>()) {
                    item->SetItem(m_packageItemList[entry].RewardId, m_packageItemList[entry].RewardNum);
                }
            }
        }
    }
}

void ExplorationPackageCont::SetTeamPackagePos(const Ref<RectTransform>& target)
{
    V->RightAnchorImg->SetActive(true);
    V->GoAnchor->SetActive(false);
    const Ref<Node>& popup = V->GoPackageRoot;
    popup->SetLocalPosition(Vector3::Zero);
    const Ref<RectTransform> popupRect = popup->GetComponent<RectTransform>();
    if (!target || !popupRect || !popup->Parent()) {
        return;
    }
    // The pop-up's right edge stands 18 units left of the row, its top 80 above the row's middle.
    const Vector3 v = popup->Parent()->InverseTransformPoint(target->GetNode()->Position());
    const Vector2 size = popupRect->Size();
    const Vector2 targetSize = target->Size();
    popup->SetLocalPosition({v.x - target->Pivot().x * targetSize.x - size.x / 2 - 18,
                             v.y + (0.5F - target->Pivot().y) * targetSize.y - size.y / 2 + 80, 0});
}

void ExplorationPackageCont::SetRewardPos(const Ref<RectTransform>& parent)
{
    V->RightAnchorImg->SetActive(false);
    V->GoAnchor->SetActive(true);
    const Ref<Node>& popup = V->GoPackageRoot;
    const Ref<RectTransform> popupRect = popup->GetComponent<RectTransform>();
    if (!parent || !popupRect || !popup->Parent()) {
        return;
    }
    // Above the item, centred on it, with the arrow pointing down at it.
    const Vector3 v = popup->Parent()->InverseTransformPoint(parent->GetNode()->Position());
    const float top = v.y + (1 - parent->Pivot().y) * parent->Size().y;
    popup->SetLocalPosition({v.x, top + 15 + popupRect->Size().y / 2, 0});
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
