#pragma once

#include "game/Fwd.h"

#include <cstdint>
#include <string>
#include <vector>

namespace cspb {
class BattleAction;
class BattleBuff;
class BattleCardInfo;
class BattleHeroTroop;
class BattlePlayerInfo;
class BattleSkillInfo;
class BattleTroopInfo;
} // namespace cspb

namespace XCfg {
struct BattleTroop;
}

namespace Q7::ScriptGame::Battle {

/// One side of a battle: its state as the server last sent it, and its three heroes with their board positions.
/// Main thread only.
class LBattleTroop final : public Object
{
public:
    LBattleTroop(const cspb::BattlePlayerInfo& playerInfo, bool isAttacker);

    void UpdateTroop(const Ptr<cspb::BattleTroopInfo>& troop);
    /// The row of the first hero at that position; none for the side's own position or an unknown one.
    Ptr<XCfg::BattleTroop> GetTroopCfgByPos(int32_t pos) const;
    /// None for an index outside the heroes or a missing row.
    Ptr<XCfg::BattleTroop> GetTroopCfgByHeroIndex(int32_t index) const;
    bool PosIsMyTroop(int32_t pos) const;

    int64_t PlayerId() const;
    int64_t HP() const;
    int64_t MaxHP() const;
    const std::vector<Ptr<cspb::BattleBuff>>& Buffs() const;
    const std::vector<Ptr<cspb::BattleCardInfo>>& Cards() const;
    const std::vector<Ptr<cspb::BattleSkillInfo>>& SkillInfos() const;

    bool IsSelf = false;
    bool IsAttacker = false;
    int32_t TroopPos = 0;

private:
    Ptr<cspb::BattleTroopInfo> m_BattleTroop;
    std::vector<Ptr<cspb::BattleHeroTroop>> m_HeroTroops;
};

/// One action of one round. A missing target stands for the source.
class LBattleAction final : public Object
{
public:
    LBattleAction(const Ptr<cspb::BattleAction>& action, int32_t roundNum);

    const Ptr<cspb::BattleAction>& Act() const { return m_Action; }
    int32_t RoundNum() const { return m_RoundNum; }
    /// A parameter that the server left out counts as 0.
    int64_t Param(size_t index) const;

private:
    Ptr<cspb::BattleAction> m_Action;
    int32_t m_RoundNum = 0;
};

/// The mirror of one battle: both sides, whose turn it is, and every action received so far. The server decides
/// everything. Main thread only.
class LBattle final : public Object
{
public:
    /// Starts the battle once both sides are there.
    void AddTroop(const Ptr<LBattleTroop>& troop);
    void AddRoundActions(int32_t roundNum, const std::vector<Ptr<cspb::BattleAction>>& actions);
    /// The self side if it owns the position, else the enemy side.
    Ptr<LBattleTroop> GetTroopByPos(int32_t pos) const;
    /// The coloured name of a position for the history and the attribute list.
    std::string GetHistroyRoleStr(int32_t pos) const;
    Ptr<LBattleAction> GetAction(size_t index) const;
    void Finish() { m_IsRunning = false; }

    bool IsRunning() const { return m_IsRunning; }
    int32_t RoundNum = 1;
    int64_t CurRoundPlayerId = 0;
    const Ptr<LBattleTroop>& SelfTroop() const { return m_SelfTroop; }
    const Ptr<LBattleTroop>& EnemyTroop() const { return m_EnemyTroop; }
    const std::vector<Ptr<LBattleAction>>& Actions() const { return m_Actions; }

private:
    bool m_IsRunning = false;
    Ptr<LBattleTroop> m_SelfTroop;
    Ptr<LBattleTroop> m_EnemyTroop;
    std::vector<Ptr<LBattleAction>> m_Actions;
};

} // namespace Q7::ScriptGame::Battle
