#pragma once

#include "base/math/Color.h"
#include "config/tables/common.h"
#include "game/Fwd.h"
#include "game/kit/helpers/PointingPopup.h"
#include "ui/lists/QELLoopListView.h"
#include "ui/view/UIView.h"
#include "ui/window/UIContainer.h"

#include <vector>

namespace engine {
class RectTransform;
} // namespace engine

namespace Q7::ScriptGame {

struct CostPopupView : UIView
{
    CostPopupView() : UIView("Choice/Prefab/CostPopup") {}

    UIBind<Node> GoCostPopupRoot{this, "Box"};
    UIBind<Node> GoAnchor{this, "Arrow"};
    UIBind<QELLoopListView> LoopListView{this, "Box/Costs"};
};

/// A box that pops up beside a tapped element and lists what an action costs: each asset with what the player owns
/// against what is needed. The same element again, or a tap on the popup's layer, closes it. Main thread only.
class CostPopup final : public UIContainerOf<CostPopupView>
{
public:
    /// Shows the costs of a delivery beside `targetTran`, or hides the popup if it is shown for that element.
    void ShowCostPopup(int deliverCfgId, const Ref<engine::RectTransform>& targetTran);
    /// Sizes the box for that many rows.
    void SetPopUpSize(int itemCount);
    /// Places the box above the target, or below it near the top of the screen; returns where its arrow points.
    Vector3 SetPopupPos(const Ref<engine::RectTransform>& targetTran, bool& isTopOfItem);
    void SetAnchorPos(bool isTopOfItem, Vector3 anchorWorldPos);
    Ref<QELLoopListViewItem> OnCostPopItemCreate(QELLoopListView& listView, int index);

    bool IsShown() const { return V && V->Root->ActiveSelf(); }
    const Ref<engine::RectTransform>& ShownFor() const { return m_parentRect; }

protected:
    void OnLoad(const Ptr<UIData>& data) override;

private:
    void Hide();
    static PointingPopupLayout Layout();

    std::vector<XCfg::AssetCost> m_costList;
    static constexpr int m_PlayerAssetSatisfyDisplayKey = 1511000266;
    static constexpr int m_PlayerAssetUnSatisfyDisplayKey = 1511000267;
    Ref<engine::RectTransform> m_rootRect;
    Ref<engine::RectTransform> m_popUpRect;
    Ref<engine::RectTransform> m_canvasRectTransform;
    static constexpr float m_anchorHeight = 15;
    static constexpr float m_anchorOffset_Top = -4;
    static constexpr float m_anchorOffset_Bottom = -13;
    static constexpr float m_const_offset = 20;
    static constexpr float m_anchor_Width = 30;
    Color m_color1;
    Color m_color2;
    static constexpr float m_itemHeight = 80;
    static constexpr float m_itemPadding = 2;
    Ref<engine::RectTransform> m_parentRect;
};

} // namespace Q7::ScriptGame
