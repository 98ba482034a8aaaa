#pragma once

#include "game/Fwd.h"
#include "game/kit/redpoint/RedPointUnit.h"
#include "ui/pointer/ScrollRectFilter.h"
#include "ui/view/UIView.h"
#include "ui/widgets/buttons/QELSwitchButton.h"
#include "ui/widgets/buttons/QELSwitchButtonGroup.h"
#include "ui/window/UIWnd.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Q7::ScriptGame {

class UICreateBuildingContainer;

struct UICreateBuildingView : UIView
{
    UICreateBuildingView() : UIView("CreateBuilding/Prefab/UICreateBuilding") {}

    UIBind<Node> EconomyNode{this, "Economy/Viewport/Content"};
    UIBind<Node> MilitaryNode{this, "Military/Viewport/Content"};
    UIBind<Node> DecorationNode{this, "Decoration/Viewport/Content"};
    UIBind<ScrollRectFilter> EconomyScrollRectFilter{this, "Economy"};
    UIBind<ScrollRectFilter> MilitaryScrollRectFilter{this, "Military"};
    UIBind<ScrollRectFilter> DecorationScrollRectFilter{this, "Decoration"};
    UIBind<QELSwitchButtonGroup> SwitchButtonGroup{this, "SwitchButtonGroup"};
    UIBind<QELSwitchButton> EconomySwitchButton{this, "SwitchButtonGroup/EconomySwitchButton"};
    UIBind<QELSwitchButton> MilitarySwitchButton{this, "SwitchButtonGroup/MilitarySwitchButton"};
    UIBind<QELSwitchButton> DecorationSwitchButton{this, "SwitchButtonGroup/DecorationSwitchButton"};
    UIBind<RedPointUnit> EconomicsRedPoint{this, "EconomySwitchButton/EconomicsRedPoint"};
    UIBind<RedPointUnit> MilitaryRedPoint{this, "MilitarySwitchButton/MilitaryRedPoint"};
    UIBind<RedPointUnit> DecorationRedPoint{this, "DecorationSwitchButton/DecorationRedPoint"};
    UIClick OnBtnModifyClick{this, "Panel/BtnModify"};
    UIClick OnCloseClick{this, "titleBg/CloseBtn"};
};

/// The build menu: every kind of building that can ever be built, under the tabs economy, military and decoration,
/// those that may be built now first. A tap on one starts placing it in the city. The panels are made when the menu
/// loads; each opening refreshes them. Main thread only.
class UICreateBuilding final : public UIWndOf<UICreateBuildingView>
{
public:
    UICreateBuilding();

    /// Scrolls the open tab to the panel of that kind of building; none when the tab has no such panel.
    Ref<RectTransform> TryGetFocusListItemById(const std::string& listPath, int targetCfgId) override;

    const std::vector<Ptr<UICreateBuildingContainer>>& EconomyBuildings() const { return m_EconomyBuildings; }
    const std::vector<Ptr<UICreateBuildingContainer>>& MilitaryBuildings() const { return m_MilitaryBuildings; }
    const std::vector<Ptr<UICreateBuildingContainer>>& DecorationBuildings() const { return m_DecorationBuildings; }
    const Ref<QELSwitchButton>& CurrentSwitch() const { return m_curSwitchBtn; }

protected:
    void OnLoad() override;
    void OnRefresh() override;
    void OnDestroyed() override;

private:
    void CreateItems();
    void SetUpTabs();
    void OnSwitchChanged(const Ref<QELSwitchButton>& button, bool isOn);
    std::vector<Ptr<UICreateBuildingContainer>>* CurrentList();
    Ref<ScrollRectFilter> CurrentFilter() const;

    std::vector<Ptr<UICreateBuildingContainer>> m_EconomyBuildings;
    std::vector<Ptr<UICreateBuildingContainer>> m_MilitaryBuildings;
    std::vector<Ptr<UICreateBuildingContainer>> m_DecorationBuildings;
    Ref<RedPointUnit> m_EconomicsRedPoint;
    Ref<RedPointUnit> m_MilitaryRedPoint;
    Ref<RedPointUnit> m_DecorationRedPoint;
    Ref<QELSwitchButton> m_curSwitchBtn;
};

} // namespace Q7::ScriptGame
