#pragma once

#include "base/object/Ptr.h"

#include <cstdint>

namespace cspb {
class BattleCardInfo;
class BattleEndNtf;
class BattleRoomListNtf;
class BattleRoundNtf;
} // namespace cspb

namespace XCfg {
struct BattleTroop;
}

namespace Q7::ScriptGame::Battle {

/// The rooms that the server lists.
struct TEventBattleRoomListNtf
{
    base::Ptr<cspb::BattleRoomListNtf> Ntf;
};

/// The player's own room is open and waits for an opponent.
struct TEventWaitStartBattle
{};

/// Both sides are known; the sender is the battle.
struct TEventStartBattle
{};

/// A round's state has been stored.
struct TEventBattleRoundNtf
{
    base::Ptr<cspb::BattleRoundNtf> Ntf;
};

struct TEventBattleEndNtf
{
    base::Ptr<cspb::BattleEndNtf> Ntf;
};

/// The player asked for a room of their own.
struct TEventBattleCreateRoom
{};

/// The player asked to join the room of that owner.
struct TEventBattleJoinRoom
{
    int64_t RoomId = 0;
};

/// A hero of the list was tapped, or long-pressed.
struct TEventHeroData
{
    bool IsLongPress = false;
    base::Ptr<XCfg::BattleTroop> Troop;
};

/// A chosen hero was tapped.
struct TEventSelectedHeroData
{
    base::Ptr<XCfg::BattleTroop> Troop;
};

/// A card of the hand was tapped.
struct TEventCardFight
{
    base::Ptr<cspb::BattleCardInfo> Card;
};

} // namespace Q7::ScriptGame::Battle
