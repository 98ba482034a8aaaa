#pragma once

#include "core/module/SingletonModule.h"
#include "engine/tasks/Task.h"
#include "game/Fwd.h"

#include <cstdint>
#include <string>
#include <vector>

namespace cspb {
class BattleAction;
class BattleDetailAttrNtf;
class BattleEndNtf;
class BattleRoomListNtf;
class BattleRoundNtf;
class JoinBattleRoomNtf;
} // namespace cspb

namespace Q7::ScriptGame::Battle {

class LBattle;

/// The card-battle room: the one owner of the battle's state, which it keeps from the server's notifications and
/// hands to the windows through the room's events. Main thread only.
class BattleMgr final : public QEL::SingletonActivableModule<BattleMgr>
{
public:
    /// The names under which the module configuration calls for `RegisterModuleBattle`.
    static constexpr const char* RegisterTypeName = "Q7.ScriptBattle.Module.ModuleRegister";
    static constexpr const char* RegisterMethodName = "RegisterModuleBattle";

    /// On: listens to the room's notifications. Off, as at a log-out: stops, and a battle under way ends.
    void SetActive(bool isActive) override;

    /// The current battle, or the last one; none before the first.
    Ptr<LBattle> Battle;

    static std::string GetAttrName(int32_t attrId);
    /// The kinds of an `OnDmg` action, in the order that the screens show them.
    static std::vector<std::string> DamageActionNames(const cspb::BattleAction& action);

private:
    void OnBattleRoomListNtf(const Ptr<cspb::BattleRoomListNtf>& ntf);
    void OnJoinBattleRoomNtf(const Ptr<cspb::JoinBattleRoomNtf>& ntf);
    void OnBattleRoundNtf(const Ptr<cspb::BattleRoundNtf>& ntf);
    void OnBattleEndNtf(const Ptr<cspb::BattleEndNtf>& ntf);
    void OnBattleDetailAttrNtf(const Ptr<cspb::BattleDetailAttrNtf>& ntf);
};

namespace ModuleRegister {
/// Lets the module configuration call for the room's registration. Once, at start-up.
void Install();
/// Registers the battle manager, active, and ends a frame later with true.
Task<bool> RegisterModuleBattle();
} // namespace ModuleRegister

} // namespace Q7::ScriptGame::Battle
