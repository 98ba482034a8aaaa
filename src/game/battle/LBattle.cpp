/*
 * Holds the state of one battle as the server reports it. Each `LBattleTroop` wraps the latest
 * snapshot of its side and keeps the hero list it was built with, which maps board positions to
 * configuration rows. `LBattle` pairs the two sides, starts once both are present, and collects
 * the actions of all rounds in one growing list that readers walk by index. Nothing here computes
 * damage or turns.
 */
#include "game/battle/LBattle.h"

#include "config/store/RowOrNone.h"
#include "config/tables/battle.h"
#include "core/events/EventMgr.h"
#include "game/battle/BattleEvents.h"
#include "protocol/messages/battle.h"
#include "script/player/LPlayer.h"

namespace Q7::ScriptGame::Battle {
namespace {

// The getters return references, so a side without a snapshot needs lists that outlive the call.
const std::vector<Ptr<cspb::BattleBuff>> kNoBuffs;
const std::vector<Ptr<cspb::BattleCardInfo>> kNoCards;
const std::vector<Ptr<cspb::BattleSkillInfo>> kNoSkills;

} // namespace

LBattleTroop::LBattleTroop(const cspb::BattlePlayerInfo& playerInfo, bool isAttacker)
    : IsSelf(playerInfo.playerID == ScriptCore::LPlayer::I().PlayerId),
      IsAttacker(isAttacker),
      TroopPos(playerInfo.troopPos),
      m_BattleTroop(playerInfo.troop),
      m_HeroTroops(playerInfo.heroList)
{}

void LBattleTroop::UpdateTroop(const Ptr<cspb::BattleTroopInfo>& troop)
{
    // The whole snapshot is replaced, not merged. A list reference taken earlier from `Buffs` or
    // `Cards` belongs to the old one and should be fetched again.
    m_BattleTroop = troop;
}

int64_t LBattleTroop::PlayerId() const
{
    return m_BattleTroop ? m_BattleTroop->ownerID : 0;
}

int64_t LBattleTroop::HP() const
{
    return m_BattleTroop ? m_BattleTroop->hp : 0;
}

int64_t LBattleTroop::MaxHP() const
{
    return m_BattleTroop ? m_BattleTroop->maxHp : 0;
}

const std::vector<Ptr<cspb::BattleBuff>>& LBattleTroop::Buffs() const
{
    return m_BattleTroop ? m_BattleTroop->buffList : kNoBuffs;
}

const std::vector<Ptr<cspb::BattleCardInfo>>& LBattleTroop::Cards() const
{
    return m_BattleTroop ? m_BattleTroop->cardList : kNoCards;
}

const std::vector<Ptr<cspb::BattleSkillInfo>>& LBattleTroop::SkillInfos() const
{
    return m_BattleTroop ? m_BattleTroop->skillList : kNoSkills;
}

bool LBattleTroop::PosIsMyTroop(int32_t pos) const
{
    if (pos == TroopPos) {
        return true;
    }
    // A side owns its own position and those of its heroes.
    return std::ranges::any_of(m_HeroTroops, [pos](const auto& hero) { return hero && hero->troopPos == pos; });
}

Ptr<XCfg::BattleTroop> LBattleTroop::GetTroopCfgByPos(int32_t pos) const
{
    for (const Ptr<cspb::BattleHeroTroop>& hero : m_HeroTroops) {
        if (hero && hero->troopPos == pos) {
            return Cfg::RowOrNone<XCfg::BattleTroop>(hero->troopCfgID);
        }
    }
    return nullptr;
}

Ptr<XCfg::BattleTroop> LBattleTroop::GetTroopCfgByHeroIndex(int32_t index) const
{
    // The negative test comes first, since the cast would turn -1 into a huge index.
    if (index < 0 || static_cast<size_t>(index) >= m_HeroTroops.size() || !m_HeroTroops[static_cast<size_t>(index)]) {
        return nullptr;
    }
    return Cfg::RowOrNone<XCfg::BattleTroop>(m_HeroTroops[static_cast<size_t>(index)]->troopCfgID);
}

LBattleAction::LBattleAction(const Ptr<cspb::BattleAction>& action, int32_t roundNum)
    : m_Action(action), m_RoundNum(roundNum)
{
    // Position 0 means no target was given: source 3 with target 0 becomes 3 to 3. The change is
    // made in the message object itself, so other holders of it see it too.
    if (m_Action && m_Action->dstPos == 0) {
        m_Action->dstPos = m_Action->srcPos;
    }
}

int64_t LBattleAction::Param(size_t index) const
{
    return m_Action && index < m_Action->paramList.size() ? m_Action->paramList[index] : 0;
}

void LBattle::AddTroop(const Ptr<LBattleTroop>& troop)
{
    if (troop->IsSelf) {
        m_SelfTroop = troop;
        // The side just added is known, so only the other one decides. The first call leaves the
        // battle waiting, the second starts it and fires the event.
        m_IsRunning = m_EnemyTroop != nullptr;
    } else {
        m_EnemyTroop = troop;
        m_IsRunning = m_SelfTroop != nullptr;
    }
    if (m_IsRunning) {
        QEL::EventMgr::I().FireEvent(this, TEventStartBattle{});
    }
}

void LBattle::AddRoundActions(int32_t roundNum, const std::vector<Ptr<cspb::BattleAction>>& actions)
{
    for (const Ptr<cspb::BattleAction>& action : actions) {
        // Null entries are dropped here, so a stored action always has a message behind it.
        if (action) {
            m_Actions.push_back(New<LBattleAction>(action, roundNum));
        }
    }
}

Ptr<LBattleTroop> LBattle::GetTroopByPos(int32_t pos) const
{
    // A position that the self side does not own counts as the enemy's, even an unknown one. The
    // result is null while there is no enemy side.
    return m_SelfTroop && m_SelfTroop->PosIsMyTroop(pos) ? m_SelfTroop : m_EnemyTroop;
}

std::string LBattle::GetHistroyRoleStr(int32_t pos) const
{
    if (m_SelfTroop && pos == m_SelfTroop->TroopPos) {
        return "<color=#00FF19>【我方】</color>";
    }
    if (m_EnemyTroop && pos == m_EnemyTroop->TroopPos) {
        return "<color=#F8792C>【敌方】</color>";
    }
    // Any other position is a hero's, and the hero's name joins the label. If no row is found, the
    // label shows the side alone.
    const Ptr<LBattleTroop> side = GetTroopByPos(pos);
    const Ptr<XCfg::BattleTroop> hero = side ? side->GetTroopCfgByPos(pos) : nullptr;
    const bool isSelf = side && side->IsSelf;
    return std::string(isSelf ? "<color=#00FF19>【我方" : "<color=#F8792C>【敌方") + (hero ? hero->Name : "") +
           "】</color>";
}

Ptr<LBattleAction> LBattle::GetAction(size_t index) const
{
    // Null past the end lets a reader keep asking at the same index until a later round brings
    // more actions.
    return index < m_Actions.size() ? m_Actions[index] : nullptr;
}

} // namespace Q7::ScriptGame::Battle
