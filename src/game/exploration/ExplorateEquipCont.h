#pragma once

#include "base/containers/OrderedMap.h"
#include "game/Fwd.h"
#include "ui/view/UIView.h"
#include "ui/widgets/images/QELImage.h"
#include "ui/widgets/text/QELText.h"
#include "ui/window/UIContainer.h"

#include <array>
#include <cstdint>

namespace cspb {
class PaddleWheelsNtf;
}

namespace Q7::ScriptGame {
struct TEventPlayerAssetChange;
}

namespace Q7::ScriptGame::Exploration {

struct ExplorateEquipContView : UIView
{
    ExplorateEquipContView() : UIView("Exploration/Prefab/ExplorateEquipCont") {}

    UIBind<Node> GoRoot{this, "Strip"};
    UIBind<QELImage> ExplorateProgress{this, "bg/ExplorateProgress"};
    UIBind<QELText> ProgressText{this, "bg/ProgressText"};
    UIBind<QELImage> Equip1{this, "EquipRoot/Equip1/Icon"};
    UIBind<QELImage> Equip2{this, "EquipRoot/Equip2/Icon"};
    UIBind<QELImage> Equip3{this, "EquipRoot/Equip3/Icon"};
    UIBind<Node> Check1{this, "EquipRoot/Equip1/Check"};
    UIBind<Node> Check2{this, "EquipRoot/Equip2/Check"};
    UIBind<Node> Check3{this, "EquipRoot/Equip3/Check"};
    UIBind<Node> Mask1{this, "EquipRoot/Equip1/Mask"};
    UIBind<Node> Mask2{this, "EquipRoot/Equip2/Mask"};
    UIBind<Node> Mask3{this, "EquipRoot/Equip3/Mask"};
    UIClick OnEquip1Click{this, "EquipRoot/Equip1"};
    UIClick OnEquip2Click{this, "EquipRoot/Equip2"};
    UIClick OnEquip3Click{this, "EquipRoot/Equip3"};
    UIClick OnExplorateProgress_0Click{this, "bg/ExplorateProgress"};
};

/// The exploration HUD's strip of the paddle wheel's three upgrades: which part each needs, which the player can
/// already afford, and how many of the three that makes. Main thread only.
class ExplorateEquipCont final : public UIContainerOf<ExplorateEquipContView>
{
public:
    static constexpr int kUpgrades = 3;

    void SetEquip();
    void RefreshExplorationTech() { SetEquip(); }

protected:
    void OnLoad(const Ptr<UIData>& data) override;
    void OnRefresh(const Ptr<UIData>& data) override;
    void OnRegisterEvents() override;
    void OnHidden() override;
    void OnDestroyed() override;

private:
    /// Fills the upgrade at `index` for the wheel's level `index + levelOffset`; true when the player can pay it.
    bool SetPaddleEquipInfo(int index, int levelOffset);
    void OnPaddleWheelsNtf(const cspb::PaddleWheelsNtf& ntf);
    void OnAssetChange(const TEventPlayerAssetChange& event);
    void OnEquipClick(int index);
    void OnExplorateProgressClick();
    void StopListening();

    std::array<Ref<QELImage>, kUpgrades> m_EquipIcons;
    std::array<Ref<Node>, kUpgrades> m_CheckImgs;
    std::array<Ref<Node>, kUpgrades> m_EquipMasks;
    OrderedMap<int64_t, int> m_PaddleWheelIDToLevel;
    bool m_IsHiddenHere = false;
    int m_Affordable = 0;
};

} // namespace Q7::ScriptGame::Exploration
