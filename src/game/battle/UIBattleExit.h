#pragma once

#include "game/Fwd.h"
#include "ui/view/UIView.h"
#include "ui/window/UIWnd.h"

namespace Q7::ScriptGame::Battle {

struct UIBattleExitView : UIView
{
    UIBattleExitView() : UIView("Battle/ui_battle_exit") {}

    UIClick OnCloseClick{this, "Panel/BtnClose"};
    UIClick OnOkClick{this, "Panel/BtnOk"};
};

/// Asks before the player leaves a running battle; the server then ends it. Main thread only.
class UIBattleExit final : public UIWndOf<UIBattleExitView>
{
public:
    UIBattleExit();

protected:
    void OnLoad() override;

private:
    void OnCloseClick();
    void OnOkClick();
};

} // namespace Q7::ScriptGame::Battle
