/*
 * Confirms leaving a battle: both buttons hide the popup, and only OK goes on to send
 * cspb::BattleQuitReq. The battle's own window is not closed from here.
 */
#include "game/battle/UIBattleExit.h"

#include "net/messages/MessageMgr.h"
#include "protocol/messages/battle.h"
#include "ui/window/WndMgr.h"

namespace Q7::ScriptGame::Battle {

UIBattleExit::UIBattleExit()
{
    m_WndType = WndType::PopUp;
}

void UIBattleExit::OnLoad()
{
    V->OnCloseClick = {this, &UIBattleExit::OnCloseClick};
    V->OnOkClick = {this, &UIBattleExit::OnOkClick};
}

void UIBattleExit::OnCloseClick()
{
    QEL::UI::WndMgr::Hide<UIBattleExit>();
}

void UIBattleExit::OnOkClick()
{
    QEL::UI::WndMgr::Hide<UIBattleExit>();
    MessageMgr::Send(New<cspb::BattleQuitReq>(), false);
}

} // namespace Q7::ScriptGame::Battle
