#pragma once

#include "game/Fwd.h"
#include "ui/view/UIView.h"
#include "ui/widgets/text/QELText.h"
#include "ui/window/UIWnd.h"

#include <cstdint>
#include <string>
#include <vector>

namespace cspb {
class BattleAction;
}

namespace Q7::ScriptGame::Battle {

class LBattle;
class LBattleTroop;

struct UITroopInfoView : UIView
{
    UITroopInfoView() : UIView("Battle/TroopInfo") {}

    UIBind<QELText> TxtName{this, "TxtName"};
    UIBind<QELText> TxtHero1{this, "Hero1/TxtHero"};
    UIBind<QELText> TxtHero2{this, "Hero2/TxtHero"};
    UIBind<QELText> TxtHero3{this, "Hero3/TxtHero"};
    UIBind<QELText> TxtSoldier1{this, "Hero1/TxtSoldier"};
    UIBind<QELText> TxtSoldier2{this, "Hero2/TxtSoldier"};
    UIBind<QELText> TxtSoldier3{this, "Hero3/TxtSoldier"};
};

/// A side's owner and heroes in the history.
class UITroopInfoItem final : public Object
{
public:
    explicit UITroopInfoItem(const Ptr<UITroopInfoView>& view) : m_View(view) {}

    void SetTroop(const Ptr<LBattleTroop>& troop);
    void Refresh();

private:
    Ptr<UITroopInfoView> m_View;
    Ptr<LBattleTroop> m_Troop;
};

struct UIBattleHistoryView : UIView
{
    UIBattleHistoryView() : UIView("Battle/ui_battle_history") {}

    UIBind<Node> GoTroopInfo1{this, "Panel/TroopInfo1"};
    UIBind<Node> GoTroopInfo2{this, "Panel/TroopInfo2"};
    UIBind<QELText> TxtActions{this, "Panel/Actions/Viewport/Content/TxtActions"};
    UIClick OnCloseClick{this, "Panel/BtnClose"};
};

/// The whole written history of the battle, round by round, from its stored actions. Main thread only.
class UIBattleHistory final : public UIWndOf<UIBattleHistoryView>
{
public:
    UIBattleHistory();

    /// The text of the history; the rounds that are present, in ascending order.
    static std::string HistoryText(const LBattle& battle);
    static std::string ActionToHistory(const LBattle& battle, const cspb::BattleAction& act);
    static std::string GetBuffName(const std::vector<int64_t>& paramList);

protected:
    void OnLoad() override;
    void OnRefresh() override;
    void OnDestroyed() override;

private:
    void OnCloseClick();

    Ptr<UITroopInfoItem> m_TroopInfoItem1;
    Ptr<UITroopInfoItem> m_TroopInfoItem2;
};

} // namespace Q7::ScriptGame::Battle
