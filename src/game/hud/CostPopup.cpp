#include "game/hud/CostPopup.h"

#include "config/tables/assets.h"
#include "config/tables/story.h"
#include "core/log/D.h"
#include "core/text/NumberFormat.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/rect/RectTransform.h"
#include "game/kit/assets/PlayerAssetMgr.h"
#include "game/kit/config/ConfigUtil.h"
#include "protocol/messages/asset.h"
#include "script/tips/FloatTips.h"
#include "ui/UIHelper.h"
#include "ui/root/UICamera.h"
#include "ui/utility/RectTransformExtensions.h"
#include "ui/widgets/images/QELImage.h"
#include "ui/widgets/text/QELText.h"

namespace Q7::ScriptGame {
namespace {

Ref<RectTransform> RectOf(const Ref<Node>& node)
{
    return node ? node->GetComponent<RectTransform>() : nullptr;
}

} // namespace

void CostPopup::OnLoad(const Ptr<UIData>& /*data*/)
{
    V->Root->SetActive(false);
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
    m_parentRect = nullptr;
}

void CostPopup::ShowCostPopup(int deliverCfgId, const Ref<RectTransform>& targetTran)
{
    if (!V) {
        return;
    }
    if (targetTran == m_parentRect) {
        Hide();
        return;
    }
    const Ptr<XCfg::Delivery> row = XCfg::Delivery::I().Get(deliverCfgId);
    if (!row) {
        D::I().Warning("CostPopup: no delivery {0}", deliverCfgId);
        Hide();
        return;
    }
    m_parentRect = targetTran;
    V->Root->SetActive(true);
    m_costList = row->Cost;
    const int count = static_cast<int>(m_costList.size());
    V->LoopListView->SetListItemCount(count, true, true);
    SetPopUpSize(count);
    bool isTopOfItem = true;
    const Vector3 anchor = SetPopupPos(targetTran, isTopOfItem);
    SetAnchorPos(isTopOfItem, anchor);
}

void CostPopup::SetPopUpSize(int itemCount)
{
    if (m_popUpRect) {
        UI::RectTransformExtensions::SetHeight(*m_popUpRect,
                                               (m_itemHeight + m_itemPadding) * static_cast<float>(itemCount) + 120);
    }
}

Vector3 CostPopup::SetPopupPos(const Ref<RectTransform>& targetTran, bool& isTopOfItem)
{
    isTopOfItem = true;
    const Ref<Camera> camera = UI::UICamera::Instance();
    if (!targetTran || !camera || !m_rootRect || !m_popUpRect) {
        return Vector3::Zero;
    }
    const auto toRoot = [&](Vector2 screen) {
        return m_rootRect->ScreenToLocal(screen, camera.Get()).value_or(screen);
    };
    const Vector3 targetScreen = camera->WorldToScreenPoint(targetTran->GetNode()->Position());
    const Vector2 target = toRoot(Vector2(targetScreen.x, targetScreen.y));
    const Vector2 lowerLeft = toRoot(Vector2::Zero);
    const Vector2 upperRight =
        toRoot(Vector2(static_cast<float>(camera->PixelWidth()), static_cast<float>(camera->PixelHeight())));
    const Vector2 box = m_popUpRect->Size();
    const Vector2 size = targetTran->Size();
    const Vector2 pivot = targetTran->Pivot();

    const float cx = pivot.x == 0 ? target.x + size.x / 2 : pivot.x == 1 ? target.x - size.x / 2 : target.x;
    const float left = cx - box.x / 2;
    float x = cx;
    if (left < lowerLeft.x) {
        x = cx + (lowerLeft.x - left + m_const_offset);
    }
    const float right = x + box.x / 2;
    if (right > upperRight.x) {
        x -= right - upperRight.x + m_const_offset;
    }
    // A box that spans the middle of the layer with room to spare stands in the middle.
    if (right - m_anchor_Width > 0 && left + m_anchor_Width < 0) {
        x = 0;
    }

    const float top = pivot.y == 0.5f ? target.y + size.y / 2 : pivot.y == 0 ? target.y + size.y : target.y;
    const float arrowY = top + m_anchorHeight;
    float y = top + m_anchorHeight + box.y / 2;
    if (y + box.y / 2 > upperRight.y) {
        isTopOfItem = false;
        const float bottom = pivot.y == 0.5f ? target.y - size.y / 2 : pivot.y == 1 ? target.y - size.y : target.y;
        y = bottom - m_anchorHeight - box.y / 2;
    }
    m_popUpRect->SetAnchoredPosition(Vector2(x, y));
    return m_rootRect->GetNode()->TransformPoint(Vector3(cx, arrowY, 0));
}

void CostPopup::SetAnchorPos(bool isTopOfItem, Vector3 anchorWorldPos)
{
    const Ref<RectTransform> arrow = RectOf(V->GoAnchor);
    if (!arrow) {
        return;
    }
    const float edge = isTopOfItem ? 0.0f : 1.0f;
    arrow->SetAnchors(Vector2(0.5f, edge), Vector2(0.5f, edge));
    arrow->SetPivot(Vector2(0.5f, 1 - edge));
    arrow->GetNode()->SetPosition(anchorWorldPos);
    arrow->SetAnchoredPosition(
        Vector2(arrow->AnchoredPosition().x, isTopOfItem ? m_anchorOffset_Bottom : m_anchorOffset_Top));
    arrow->GetNode()->SetLocalScale(isTopOfItem ? Vector3(-1, -1, 1) : Vector3::One);
    if (const Ref<QELImage> image = arrow->GetNode()->GetComponent<QELImage>()) {
        image->SetNativeSize();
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
    const std::int64_t owned = holding ? holding->val : 0;
    const auto [config, type] = ConfigUtil::GetAssetConfig(cost.Id);

    if (const Ref<QELImage> background = row->GetComponent<QELImage>()) {
        background->SetColor(index % 2 == 1 ? m_color2 : m_color1);
    }
    if (config) {
        UIHelper::SetImage(UIHelper::GetComponent<QELImage>(row, "Image"), config->Displaykey);
    }
    UIHelper::SetText(row, "Num",
                      QEL::Common::FormatNumberThousands(owned) + "/" + QEL::Common::FormatNumberThousands(cost.Val));

    const Ref<Node> goTo = UIHelper::GetChild(row, "GoToBtn");
    const Ref<QELImage> satisfy = UIHelper::GetComponent<QELImage>(row, "IsSatisfy");
    const bool enough = owned >= cost.Val;
    UIHelper::SetImage(satisfy, enough ? m_PlayerAssetSatisfyDisplayKey : m_PlayerAssetUnSatisfyDisplayKey);
    if (goTo) {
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
