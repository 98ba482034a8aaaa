/*
 * Keeps the client's copy of a card battle in step with the server. While active, the manager
 * receives the room's notifications, brings `Battle` up to date and then fires an event that
 * carries the message, so listeners read state that is already current. A join message with both
 * sides creates the `LBattle`, round messages feed it, and an end message or deactivation finishes
 * it without dropping it. The file also turns attribute ids and damage parameters into display
 * names, and adds the manager to the module system.
 */
#include "game/battle/BattleMgr.h"

#include "base/text/Format.h"
#include "config/tables/battle.h"
#include "core/events/EventMgr.h"
#include "core/log/D.h"
#include "core/module/ModuleMgr.h"
#include "engine/tasks/Wait.h"
#include "game/battle/BattleEvents.h"
#include "game/battle/LBattle.h"
#include "game/battle/UIAttrList.h"
#include "net/messages/MessageMgr.h"
#include "protocol/messages/battle.h"
#include "ui/window/WndMgr.h"

namespace Q7::ScriptGame::Battle {
namespace {

// Servers may send shorter parameter lists than the code reads, so an index past the end gives 0,
// which the callers here take as "not set".
int64_t ParamOf(const cspb::BattleAction& action, size_t index)
{
    return index < action.paramList.size() ? action.paramList[index] : 0;
}

} // namespace

void BattleMgr::SetActive(bool isActive)
{
    m_IsActive = isActive;
    if (!isActive) {
        MessageMgr::UnregisterMsg(this);
        // A battle that outlived its session would turn every later start away.
        if (Battle) {
            // Finish only clears the running flag. `Battle` itself stays, so its sides and actions
            // can still be read.
            Battle->Finish();
        }
        return;
    }
    MessageMgr::RegisterMsg(this, &BattleMgr::OnBattleRoomListNtf);
    MessageMgr::RegisterMsg(this, &BattleMgr::OnJoinBattleRoomNtf);
    MessageMgr::RegisterMsg(this, &BattleMgr::OnBattleRoundNtf);
    MessageMgr::RegisterMsg(this, &BattleMgr::OnBattleEndNtf);
    MessageMgr::RegisterMsg(this, &BattleMgr::OnBattleDetailAttrNtf);
}

void BattleMgr::OnBattleRoomListNtf(const Ptr<cspb::BattleRoomListNtf>& ntf)
{
    QEL::EventMgr::I().FireEvent(this, TEventBattleRoomListNtf{.Ntf = ntf});
}

void BattleMgr::OnJoinBattleRoomNtf(const Ptr<cspb::JoinBattleRoomNtf>& ntf)
{
    // A second join must not replace a battle under way; a finished one is simply overwritten
    // below.
    if (Battle && Battle->IsRunning()) {
        D::Error("Battle is running!");
        return;
    }
    // With no defender yet the room is still waiting, so only the waiting event goes out and
    // `Battle` is left as it was.
    if (!ntf->defender) {
        QEL::EventMgr::I().FireEvent(this, TEventWaitStartBattle{});
        return;
    }
    if (!ntf->attacker) {
        D::Error("A battle without an attacker cannot start");
        return;
    }
    Battle = New<LBattle>();
    // The order matters: the second AddTroop fires the start event at once, so `Battle` and the
    // player whose turn it is must be set before it.
    Battle->CurRoundPlayerId = ntf->attacker->playerID;
    Battle->AddTroop(New<LBattleTroop>(*ntf->attacker, true));
    Battle->AddTroop(New<LBattleTroop>(*ntf->defender, false));
}

void BattleMgr::OnBattleRoundNtf(const Ptr<cspb::BattleRoundNtf>& ntf)
{
    if (!Battle || !Battle->IsRunning()) {
        D::Error("Battle is not running!");
        return;
    }
    Battle->CurRoundPlayerId = ntf->newRoundOwnerID;
    Battle->RoundNum = ntf->curRound;
    // A running battle has both sides, because AddTroop sets the flag only then; that is why
    // neither side is tested for null here.
    const Ptr<LBattleTroop>& self = Battle->SelfTroop();
    for (const Ptr<cspb::BattleTroopInfo>& troop : ntf->troopList) {
        if (!troop) {
            continue;
        }
        if (troop->ownerID == self->PlayerId()) {
            self->UpdateTroop(troop);
        } else {
            Battle->EnemyTroop()->UpdateTroop(troop);
        }
    }
    if (ntf->roundInfo) {
        // The actions are filed under the round number of their own round info, not under
        // `curRound` of the message.
        Battle->AddRoundActions(ntf->roundInfo->curRound, ntf->roundInfo->actionList);
    }
    QEL::EventMgr::I().FireEvent(this, TEventBattleRoundNtf{.Ntf = ntf});
}

void BattleMgr::OnBattleEndNtf(const Ptr<cspb::BattleEndNtf>& ntf)
{
    if (Battle) {
        // Finished before the event, so that listeners already see a battle that no longer runs.
        // The event goes out even when there is no battle.
        Battle->Finish();
    }
    QEL::EventMgr::I().FireEvent(this, TEventBattleEndNtf{.Ntf = ntf});
}

void BattleMgr::OnBattleDetailAttrNtf(const Ptr<cspb::BattleDetailAttrNtf>& ntf)
{
    const Ptr<UIAttrListData> data = New<UIAttrListData>();
    data->Ntf = ntf;
    QEL::UI::WndMgr::Show<UIAttrList>(data);
}

std::string BattleMgr::GetAttrName(int32_t attrId)
{
    XCfg::BattleAttr::Container& rows = XCfg::BattleAttr::I();
    // An id without a row still gets a readable label: 7 becomes "属性7".
    return rows.Contains(attrId) ? rows.Get(attrId)->Name : Format("属性{0}", attrId);
}

std::vector<std::string> BattleMgr::DamageActionNames(const cspb::BattleAction& action)
{
    std::vector<std::string> names;
    // Parameter 1 picks at most one kind, and parameters 2 to 4 each add a mark when above 0. With
    // the list {100, 4, 1, 0, 1} the result is "燃烧伤害", "暴击", "伤害加深"; an empty list gives no names.
    switch (static_cast<int32_t>(ParamOf(action, 1))) {
    case 2:
        names.emplace_back("真实伤害");
        break;
    case 3:
        names.emplace_back("额外伤害");
        break;
    case 4:
        names.emplace_back("燃烧伤害");
        break;
    case 5:
        names.emplace_back("反击伤害");
        break;
    default:
        break;
    }
    if (ParamOf(action, 2) > 0) {
        names.emplace_back("暴击");
    }
    if (ParamOf(action, 3) > 0) {
        names.emplace_back("格挡");
    }
    if (ParamOf(action, 4) > 0) {
        names.emplace_back("伤害加深");
    }
    return names;
}

namespace ModuleRegister {

void Install()
{
    QEL::ModuleMgr::I().AddRegistrar(BattleMgr::RegisterTypeName, BattleMgr::RegisterMethodName, &RegisterModuleBattle);
}

Task<bool> RegisterModuleBattle()
{
    QEL::ModuleMgr::I().Register(BattleMgr::I(), true);
    co_await engine::NextFrame();
    co_return true;
}

} // namespace ModuleRegister

} // namespace Q7::ScriptGame::Battle
