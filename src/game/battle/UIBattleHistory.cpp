/*
 * Builds the battle's written history and shows it with both sides' troops. OnRefresh takes the
 * battle from BattleMgr, hands each troop to its panel and sets the text from HistoryText. That
 * groups the actions by round and has ActionToHistory turn each one into a line, with parameters
 * read through ParamOf. The text is made anew on each refresh, so no part of it is cached.
 */
#include "game/battle/UIBattleHistory.h"

#include "base/text/Format.h"
#include "base/text/Strings.h"
#include "config/store/RowOrNone.h"
#include "config/tables/battle.h"
#include "engine/scene/Node.h"
#include "game/battle/BattleMgr.h"
#include "game/battle/LBattle.h"
#include "game/battle/UIBattle.h"
#include "protocol/messages/battle.h"
#include "ui/window/WndMgr.h"

#include <map>

namespace Q7::ScriptGame::Battle {
namespace {

// A list that is too short reads as 0 instead of running past its end: index 1 of {7} gives 0. A
// missing parameter and a real 0 therefore look the same to the callers.
int64_t ParamOf(const std::vector<int64_t>& params, size_t index)
{
    return index < params.size() ? params[index] : 0;
}

} // namespace

void UITroopInfoItem::SetTroop(const Ptr<LBattleTroop>& troop)
{
    m_Troop = troop;
    Refresh();
}

void UITroopInfoItem::Refresh()
{
    // Without a troop the texts stay as they are, since everything below reads m_Troop.
    if (!m_Troop) {
        return;
    }
    m_View->TxtName->SetText(Format("player{0}", m_Troop->PlayerId()));
    const std::vector<Ref<QELText>> heroes{m_View->TxtHero1, m_View->TxtHero2, m_View->TxtHero3};
    const std::vector<Ref<QELText>> soldiers{m_View->TxtSoldier1, m_View->TxtSoldier2, m_View->TxtSoldier3};
    for (size_t k = 0; k < heroes.size(); ++k) {
        // Hero indexes start at 0 while the view's names start at 1, so k = 0 fills TxtHero1 and
        // TxtSoldier1. A null row leaves only the level suffix and an empty soldier count.
        const Ptr<XCfg::BattleTroop> row = m_Troop->GetTroopCfgByHeroIndex(static_cast<int32_t>(k));
        heroes[k]->SetText(row ? Format("{0}{1}级", row->Name, row->Level) : "级");
        soldiers[k]->SetText(row ? Format("{0}", row->SoldierNum) : "");
    }
}

UIBattleHistory::UIBattleHistory()
{
    m_WndType = WndType::PopUp;
}

void UIBattleHistory::OnLoad()
{
    V->OnCloseClick = {this, &UIBattleHistory::OnCloseClick};
    // Made once here and reused: OnRefresh calls both items without a null check, so it must run
    // after OnLoad.
    m_TroopInfoItem1 = New<UITroopInfoItem>(BindView<UITroopInfoView>(V->GoTroopInfo1));
    m_TroopInfoItem2 = New<UITroopInfoItem>(BindView<UITroopInfoView>(V->GoTroopInfo2));
}

void UIBattleHistory::OnRefresh()
{
    const Ptr<LBattle>& battle = BattleMgr::I().Battle;
    // HistoryText takes the battle by reference, so a null one has to be caught before it is
    // dereferenced below.
    if (!battle) {
        V->TxtActions->SetText("");
        return;
    }
    m_TroopInfoItem1->SetTroop(battle->SelfTroop());
    m_TroopInfoItem2->SetTroop(battle->EnemyTroop());
    V->TxtActions->SetText(HistoryText(*battle));
}

std::string UIBattleHistory::HistoryText(const LBattle& battle)
{
    // The rounds that arrived, whatever their numbers, each in the order of its actions.
    std::map<int32_t, std::vector<Ptr<LBattleAction>>> rounds;
    for (const Ptr<LBattleAction>& action : battle.Actions()) {
        // The first action of a round creates its list, and the map keeps its keys sorted: actions
        // of rounds 2, 1, 2 come out as round 1, then both of round 2 in their stored order.
        rounds[action->RoundNum()].push_back(action);
    }
    std::string text;
    for (const auto& [round, actions] : rounds) {
        text += Format("<b><color=#FFFF00>【回合{0}】</color></b>\n", round);
        for (const Ptr<LBattleAction>& action : actions) {
            if (action->Act()->actionType == cspb::ActionType::RoundStart) {
                text += "\n";
            }
            // An action type that ActionToHistory does not know returns an empty string, and so
            // still adds an empty line.
            text += ActionToHistory(battle, *action->Act()) + "\n";
        }
        text += "\n";
    }
    return text;
}

std::string UIBattleHistory::GetBuffName(const std::vector<int64_t>& paramList)
{
    const auto id = static_cast<int32_t>(ParamOf(paramList, 0));
    const Ptr<XCfg::BattleBuff> buff = Cfg::RowOrNone<XCfg::BattleBuff>(id);
    if (!buff) {
        return "";
    }
    // For this one buff the row's own name is not used; the second parameter picks the attribute
    // whose name is shown.
    if (buff->Id == XCfg::BattleBuffType::I().AttrAdd()) {
        return BattleMgr::GetAttrName(static_cast<int32_t>(ParamOf(paramList, 1)));
    }
    return buff->Name;
}

std::string UIBattleHistory::ActionToHistory(const LBattle& battle, const cspb::BattleAction& act)
{
    const std::string source = battle.GetHistroyRoleStr(act.srcPos);
    const std::string target = battle.GetHistroyRoleStr(act.dstPos);
    // What the first parameter means depends on the action type: a skill id for CastSkill, an
    // amount for OnDmg, a number of cards for EliminateCard.
    const int64_t first = ParamOf(act.paramList, 0);
    switch (act.actionType) {
    case cspb::ActionType::CreateDmg:
        return source + "对" + target + "发起伤害";
    case cspb::ActionType::OnDmg: {
        const std::vector<std::string> kinds = BattleMgr::DamageActionNames(act);
        return kinds.empty() ? Format("{0}受到伤害{1}", source, first)
                             : Format("{0}受到伤害{1}，伤害类型：{2}", source, first, base::Join(",", kinds));
    }
    case cspb::ActionType::AddBuff:
        return source + "给" + target + "添加Buff【" + GetBuffName(act.paramList) + "】";
    case cspb::ActionType::OnAddBuff:
        return source + "成功添加Buff【" + GetBuffName(act.paramList) + "】";
    case cspb::ActionType::OnRemoveBuff:
        return source + "移除Buff【" + GetBuffName(act.paramList) + "】";
    case cspb::ActionType::CastSkill: {
        XCfg::BattleSkill::Container& skills = XCfg::BattleSkill::I();
        // The id is checked before Get, so an unknown skill still yields a line, with nothing
        // between the brackets.
        return source + "释放技能【" + (skills.Contains(first) ? skills.Get(first)->Name : "") + "】";
    }
    case cspb::ActionType::OnRecover:
        return Format("{0}恢复血量{1}", source, first);
    case cspb::ActionType::CheatCard:
        return Format("{0}替换了卡牌，数量{1}", source, first);
    case cspb::ActionType::OnBlessBuff:
        // Parameters {2, 3} read as a match of 2 replaced by a match of 3.
        return Format("{0}祝福Buff生效，将{1}消替换成{2}消", source, first, ParamOf(act.paramList, 1));
    case cspb::ActionType::EliminateCard:
        return Format("{0}消除了{1}张卡牌", source, first);
    case cspb::ActionType::RoundStart:
        return source + "回合开始";
    default:
        return "";
    }
}

void UIBattleHistory::OnCloseClick()
{
    QEL::UI::WndMgr::Hide<UIBattleHistory>();
    const Ptr<LBattle>& battle = BattleMgr::I().Battle;
    // During a running battle, closing returns to the battle screen. Once the battle is over or
    // gone, that screen is hidden too, because UIBattleResult has already hidden itself when it
    // opens the history.
    if (!battle || !battle->IsRunning()) {
        QEL::UI::WndMgr::Hide<UIBattle>();
    }
}

void UIBattleHistory::OnDestroyed()
{
    m_TroopInfoItem1 = nullptr;
    m_TroopInfoItem2 = nullptr;
}

} // namespace Q7::ScriptGame::Battle
