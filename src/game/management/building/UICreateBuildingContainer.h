#pragma once

#include "game/Fwd.h"
#include "game/kit/redpoint/RedPointUnit.h"
#include "ui/view/UIView.h"
#include "ui/widgets/buttons/QELSwitchButton.h"
#include "ui/widgets/images/QELImage.h"
#include "ui/widgets/text/QELText.h"
#include "ui/window/UIContainer.h"

#include <cstdint>
#include <vector>

namespace QEL {
class ScrollRectFilter;
} // namespace QEL

namespace Q7::ScriptGame {

struct UICreateBuildingContainerView : UIView
{
    UICreateBuildingContainerView() : UIView("CreateBuilding/Prefab/UICreateBuildingContainer") {}

    UIBind<Node> GoContainerRoot{this, ""};
    UIBind<Node> GoCostAsset{this, "Costs/CostAsset", false};
    UIBind<RedPointUnit> GoRedPoint{this, "GoRedPoint"};
    UIBind<QELSwitchButton> SwitchButton{this, ""};
    UIBind<QELImage> BuildingIcon{this, "BuildingIcon"};
    UIBind<QELText> BuildingName{this, "BuildingName"};
    UIBind<QELText> BuildTime{this, "BuildTime"};
    UIBind<QELText> BuildCount{this, "BuildCount"};
    UIBind<QELText> UnlockDesc{this, "UnlockDesc"};
    UIClick OnBuildingContainerClick{this, ""};
};

/// One kind of building in the build menu: its picture, name, build time, price and how many the player has of it, or
/// why it cannot be built yet. A tap on a kind that may be built starts placing one. Main thread only.
class UICreateBuildingContainer final : public UIContainerOf<UICreateBuildingContainerView>
{
public:
    UICreateBuildingContainer(Ref<Node> parent, std::int32_t buildingCfgId);

    /// Loads the panel under its parent and writes what does not change while the menu is open.
    void Init();
    /// Drags that begin on the panel scroll the tab's list.
    void SetScrollRectFilter(const Ref<ScrollRectFilter>& filter);
    /// The switch and the count, as they stand now.
    void Refresh();
    /// Drops the panel's tap and its nodes.
    void Destroy();

    std::int32_t BuildingCfgID() const { return m_BuildingCfgID; }
    const Ref<RedPointUnit>& RedPoint() const { return m_RedPointUnit; }

private:
    void LoadView();
    void SetBuildingInfo();
    void OnClick();

    Ref<Node> m_Parent;
    std::int32_t m_BuildingCfgID = 0;
    std::uint8_t m_CanbuildNum = 0;
    Ref<RedPointUnit> m_RedPointUnit;
    std::vector<Ref<Node>> m_CostCopies;
};

} // namespace Q7::ScriptGame
