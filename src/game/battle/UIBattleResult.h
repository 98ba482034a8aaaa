#pragma once

#include "game/Fwd.h"
#include "ui/view/UIView.h"
#include "ui/widgets/text/QELText.h"
#include "ui/window/UIWnd.h"

namespace cspb {
class BattleEndNtf;
}

namespace Q7::ScriptGame::Battle {

struct UIBattleResultData : UIData
{
    Ptr<cspb::BattleEndNtf> Ntf;
};

struct UIBattleResultView : UIView
{
    UIBattleResultView() : UIView("Battle/ui_battle_result") {}

    UIBind<QELText> TxtResult{this, "Panel/TxtResult"};
    UIClick OnClickExit{this, "Panel/BtnExit"};
    UIClick OnClickHistory{this, "Panel/BtnHistory"};
};

/// Won or lost, when the battle ends; from here the history, or out of the room. Main thread only.
class UIBattleResult final : public UIWndOf<UIBattleResultView, UIBattleResultData>
{
public:
    UIBattleResult();

protected:
    void OnLoad() override;
    void OnRefresh() override;

private:
    void OnClickHistory();
    void OnClickExit();
};

} // namespace Q7::ScriptGame::Battle
