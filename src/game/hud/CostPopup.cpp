/*
 * Shows the costs of a delivery in a popup that points at the UI element it was opened from.
 * ShowCostPopup stores the cost list, fills the list view, sizes the popup by item count, then
 * places popup and arrow. The list view calls back into OnCostPopItemCreate, which reads
 * m_costList and compares each cost with what the player owns. m_parentRect remembers the current
 * target and is empty while the popup is hidden.
 */
#include "game/hud/CostPopup.h"

#include "config/tables/assets.h"
#include "config/tables/story.h"
#include "core/log/D.h"
#include "core/text/NumberFormat.h"
#include "engine/scene/Node.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/rect/RectTransform.h"
#include "game/kit/assets/PlayerAssetMgr.h"
#include "game/kit/config/ConfigUtil.h"
#include "game/kit/helpers/PointingPopup.h"
#include "protocol/messages/asset.h"
#include "script/tips/FloatTips.h"
#include "ui/UIHelper.h"
#include "ui/utility/RectTransformExtensions.h"
#include "ui/widgets/images/QELImage.h"
#include "ui/widgets/text/QELText.h"

namespace Q7::ScriptGame {
namespace {

// Passes a missing node on as a missing rect, so callers test only the result.
Ref<RectTransform> RectOf(const Ref<Node>& node)
{
    return node ? node->GetComponent<RectTransform>() : nullptr;
}

} // namespace

void CostPopup::OnLoad(const Ptr<UIData>& /*data*/)
{
    V->Root->SetActive(false);
    // A click on the root closes the popup, the same as asking for the current target again.
    AddListener(EventTriggerType::Click, V->Root, PointerHandler(this, [this] { Hide(); }));
    m_rootRect = RectOf(V->Root);
    m_popUpRect = RectOf(V->GoCostPopupRoot);
    const Ref<Canvas> canvas = V->Root->GetComponentInParent<Canvas>(true);
    m_canvasRectTransform = canvas ? RectOf(canvas->GetNode()) : m_rootRect;
    V->LoopListView->InitListView(0, {this, &CostPopup::OnCostPopItemCreate});
    m_color1 = Color::FromHtml("#e6e8eb").value_or(Color::White);
    m_color2 = Color::FromHtml("#d6dade").value_or(Color::White);
}

void CostPopup::Hide()
{
    V->Root->SetActive(false);
    // Forgetting the target lets the next request for the same element open the popup instead of
    // toggling it shut.
    m_parentRect = nullptr;
}

void CostPopup::ShowCostPopup(int deliverCfgId, const Ref<RectTransform>& targetTran)
{
    if (!V) {
        return;
    }
    // Asking again for the current target closes the popup. A null target while it is hidden also
    // matches the cleared m_parentRect and ends here.
    if (targetTran == m_parentRect) {
        Hide();
        return;
    }
    const Ptr<XCfg::Delivery> row = XCfg::Delivery::I().Get(deliverCfgId);
    if (!row) {
        D::I().Warning("CostPopup: no delivery {0}", deliverCfgId);
        // Hides whatever an earlier target left on screen, so old costs do not stay up for an
        // unknown delivery.
        Hide();
        return;
    }
    m_parentRect = targetTran;
    V->Root->SetActive(true);
    // The list must be in place before SetListItemCount, because the item callback checks its
    // index against m_costList.
    m_costList = row->Cost;
    const int count = static_cast<int>(m_costList.size());
    V->LoopListView->SetListItemCount(count, true, true);
    // The height is set before placement, which works from the popup's rect. Placement then
    // decides isTopOfItem, and the arrow needs that along with the returned anchor.
    SetPopUpSize(count);
    bool isTopOfItem = true;
    const Vector3 anchor = SetPopupPos(targetTran, isTopOfItem);
    SetAnchorPos(isTopOfItem, anchor);
}

void CostPopup::SetPopUpSize(int itemCount)
{
    if (m_popUpRect) {
        // The height grows by one item plus padding per cost, over a fixed 120. Three costs give 3
        // * (m_itemHeight + m_itemPadding) + 120, and an empty list leaves 120.
        UI::RectTransformExtensions::SetHeight(*m_popUpRect,
                                               (m_itemHeight + m_itemPadding) * static_cast<float>(itemCount) + 120);
    }
}

// Both the popup and its arrow are placed from this one layout, so their gaps and offsets agree.
PointingPopupLayout CostPopup::Layout()
{
    return {.ArrowGap = m_anchorHeight,
            .EdgeMargin = m_const_offset,
            .CentreSlack = m_anchor_Width,
            .ArrowOffsetAbove = m_anchorOffset_Bottom,
            .ArrowOffsetBelow = m_anchorOffset_Top};
}

Vector3 CostPopup::SetPopupPos(const Ref<RectTransform>& targetTran, bool& isTopOfItem)
{
    // Set before the early return so that the caller has a defined side even when a rect is
    // missing.
    isTopOfItem = true;
    if (!targetTran || !m_rootRect || !m_popUpRect) {
        return Vector3::Zero;
    }
    return PlacePointingPopup(*m_rootRect, *m_popUpRect, *targetTran, Layout(), isTopOfItem);
}

void CostPopup::SetAnchorPos(bool isTopOfItem, Vector3 anchorWorldPos)
{
    if (const Ref<RectTransform> arrow = RectOf(V->GoAnchor)) {
        PlacePopupArrow(*arrow, isTopOfItem, anchorWorldPos, Layout());
    }
}

Ref<QELLoopListViewItem> CostPopup::OnCostPopItemCreate(QELLoopListView& listView, int index)
{
    if (index < 0 || index >= static_cast<int>(m_costList.size())) {
        return nullptr;
    }
    const XCfg::AssetCost& cost = m_costList[static_cast<std::size_t>(index)];
    const Ref<QELLoopListViewItem> item = listView.NewListViewItem("CostItem");
    if (!item) {
        return nullptr;
    }
    const Ref<Node> row = item->GetNode();
    const Ptr<cspb::Asset> holding = PlayerAssetMgr::I().GetPlayerAsset(cost.Id);
    // An asset the player has no record of counts as 0 owned.
    const std::int64_t owned = holding ? holding->val : 0;
    const auto [config, type] = ConfigUtil::GetAssetConfig(cost.Id);

    if (const Ref<QELImage> background = row->GetComponent<QELImage>()) {
        // Rows alternate: index 0 takes m_color1, index 1 m_color2, index 2 m_color1 again.
        background->SetColor(index % 2 == 1 ? m_color2 : m_color1);
    }
    if (config) {
        UIHelper::SetImage(UIHelper::GetComponent<QELImage>(row, "Image"), config->Displaykey);
    }
    UIHelper::SetText(row, "Num",
                      QEL::Common::FormatNumberThousands(owned) + "/" + QEL::Common::FormatNumberThousands(cost.Val));

    const Ref<Node> goTo = UIHelper::GetChild(row, "GoToBtn");
    const Ref<QELImage> satisfy = UIHelper::GetComponent<QELImage>(row, "IsSatisfy");
    // Owning exactly the cost is enough: 5 owned against 5 needed is satisfied, 4 is not.
    const bool enough = owned >= cost.Val;
    UIHelper::SetImage(satisfy, enough ? m_PlayerAssetSatisfyDisplayKey : m_PlayerAssetUnSatisfyDisplayKey);
    if (goTo) {
        // The button is hidden by scaling it to zero, not by deactivating it. Both cases write the
        // scale, so a row filled again for another cost does not keep the earlier state.
        goTo->SetLocalScale(enough ? Vector3::Zero : Vector3::One);
        if (!enough) {
            // No system yet tells where an asset can be had.
            AddListener(EventTriggerType::Click, goTo,
                        PointerHandler(this,
                                       [] {
                                           FloatTips::I().FloatMsg("等待道具获取系统", FloatTips::TipsType::Normal,
                                                                   FloatTips::kDefaultDisplayKey);
                                       }),
                        true);
        }
    }
    return item;
}

} // namespace Q7::ScriptGame
