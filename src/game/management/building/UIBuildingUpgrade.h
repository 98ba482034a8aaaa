/*
 * Binds the nodes of the upgrade window's template and declares the window that fills them. The
 * opener passes a building in the data struct; the window keeps it and reads level, state and
 * queue through it at each step instead of storing them. What it does store besides is the list of
 * cloned lines and a pending close.
 */
#pragma once

#include "game/Fwd.h"
#include "ui/view/UIView.h"
#include "ui/widgets/controls/QELSlider.h"
#include "ui/widgets/text/QELText.h"
#include "ui/window/UIWnd.h"

#include <vector>

namespace XCfg {
struct BuildingLevel;
} // namespace XCfg

namespace Q7::ScriptGame {
namespace City {
class RBuilding;
namespace Event {
struct TEventLCityBuildingUpdate;
} // namespace Event
} // namespace City

struct UIBuildingUpgradeData : UIData
{
    // May be null: the window then draws no title, effects or costs, and its upgrade buttons do
    // nothing.
    Ref<City::RBuilding> Building;
};

struct UIBuildingUpgradeView : UIView
{
    UIBuildingUpgradeView() : UIView("BuildingUpgrade/UIBuildingUpgrade") {}

    UIBind<QELText> Title{this, "titleBg/Title"};
    // A template, cloned once per effect of the level.
    UIBind<Node> GoEffectItem{this, "Effects/EffectItem", false};
    UIBind<Node> GoRequirement{this, "Requirement"};
    UIBind<Node> GoAdequacy{this, "Requirement/Items/Adequacy", false};
    // Cloned for each cost the player can't cover and also for each unmet condition; GoAdequacy
    // serves covered costs only.
    UIBind<Node> GoDeficiency{this, "Requirement/Items/Deficiency", false};
    // Also carries the build time, in its child "Text2".
    UIBind<Node> GoUpgrade{this, "Bottom/Upgrade"};
    UIBind<Node> GoUpgradeNow{this, "Bottom/UpgradeNow"};
    UIBind<Node> GoSpeedup{this, "Bottom/Speedup"};
    UIBind<Node> GoUpgrading{this, "Upgrading"};
    UIBind<QELSlider> UpgradeProgress{this, "Upgrading/UpgradeProgress"};
    UIBind<QELText> RemainingTime{this, "Upgrading/RemainingTime"};
    UIBind<QELText> LabDiamondNum{this, "Bottom/UpgradeNow/LabDiamondNum"};
    // Shares its path with GoUpgradeNow: one node is both shown or hidden and pressed, so the two
    // paths must change together. The same holds for the upgrade and speed-up buttons.
    UIClick OnUpgradeNowClick{this, "Bottom/UpgradeNow"};
    UIClick OnUpgradeClick{this, "Bottom/Upgrade"};
    UIClick OnSpeedupClick{this, "Bottom/Speedup"};
    UIClick OnCloseBtnClick{this, "titleBg/CloseBtn"};
    UIClick OnInfoBtnClick{this, "titleBg/BtnInfo"};
};

/// A building's next level: what it adds, what it still needs, what it costs and how long it takes; or, while the
/// building is being upgraded, the time left and the price of finishing now. Each opening loads it anew. Main thread
/// only.
class UIBuildingUpgrade final : public UIWndOf<UIBuildingUpgradeView, UIBuildingUpgradeData>
{
public:
    UIBuildingUpgrade();

    // Null until the opening data arrives, and after that if the data held no building.
    const Ref<City::RBuilding>& Building() const { return m_Building; }

protected:
    void OnSetInitData() override;
    void OnLoad() override;
    void OnRefresh() override;
    void OnRegisterEvents() override;
    void OnShown() override;
    void OnHidden() override;
    void Update(float deltaTime) override;

private:
    Ptr<XCfg::BuildingLevel> TargetLevel() const;
    void ShowDiamondPrice();
    void RefreshEffects();
    void RefreshStatePanels();
    void RefreshConditions(const Ptr<XCfg::BuildingLevel>& target);
    void RefreshCosts(const Ptr<XCfg::BuildingLevel>& target);
    void RefreshRemainingTime();
    Ref<Node> AddCopy(const Ref<Node>& itemTemplate);
    void ClearCopies();
    void Upgrade();
    void UpgradeNow();
    void OpenDetails();
    void OnBuildingUpdate(const City::Event::TEventLCityBuildingUpdate& event);

    Ref<City::RBuilding> m_Building;
    // Set by an update event of this building; the next Update clears it and closes the window.
    bool m_NeedHide = false;
    // Holds clones only, never the templates, since ClearCopies destroys what is in it.
    std::vector<Ref<Node>> m_Copies;
};

} // namespace Q7::ScriptGame
