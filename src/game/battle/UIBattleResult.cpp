/*
 * Tells the player whether the battle was won, then leads either to the history or out of the
 * battle screen.
 */
#include "game/battle/UIBattleResult.h"

#include "game/battle/UIBattle.h"
#include "game/battle/UIBattleHistory.h"
#include "protocol/messages/battle.h"
#include "script/player/LPlayer.h"
#include "ui/window/WndMgr.h"

namespace Q7::ScriptGame::Battle {

UIBattleResult::UIBattleResult()
{
    m_WndType = WndType::PopUp;
}

void UIBattleResult::OnLoad()
{
    V->OnClickExit = {this, &UIBattleResult::OnClickExit};
    V->OnClickHistory = {this, &UIBattleResult::OnClickHistory};
}

void UIBattleResult::OnRefresh()
{
    const Ptr<UIBattleResultData> data = GetData();
    // The checks run left to right, so a null is never dereferenced; missing data or a missing Ntf
    // shows the defeat text.
    const bool isWin = data && data->Ntf && data->Ntf->winnerID == ScriptCore::LPlayer::I().PlayerId;
    V->TxtResult->SetText(isWin ? "战斗胜利" : "战斗失败");
}

void UIBattleResult::OnClickHistory()
{
    QEL::UI::WndMgr::Hide<UIBattleResult>();
    // UIBattle stays open here; UIBattleHistory hides it on closing.
    QEL::UI::WndMgr::Show<UIBattleHistory>();
}

void UIBattleResult::OnClickExit()
{
    QEL::UI::WndMgr::Hide<UIBattleResult>();
    QEL::UI::WndMgr::Hide<UIBattle>();
}

} // namespace Q7::ScriptGame::Battle
