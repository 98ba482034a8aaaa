#pragma once

#include "config/store/Database.h"
#include "sandbox/Service.h"

#include <cstdint>
#include <map>
#include <vector>

namespace cspb {
class BattleDetailAttrReq;
class IMessage;
class BattleQuitReq;
class BattleRoomListReq;
class BattleRoundStartReq;
class JoinBattleRoomReq;
} // namespace cspb

namespace sandbox {

class Session;

/// The card-battle room with one opponent, a bot, whose room is always open and who joins a room of the player's a
/// little after it opens. The rules are simple: a played group deals damage by its size, the bot answers at once
/// with its own first group, and the side whose hit points run out loses.
class BattleService final : public Service
{
public:
    static constexpr int64_t BotId = 9000001;
    static constexpr int64_t MaxHp = 3000;
    /// How long the bot waits before it joins a room of the player's.
    static constexpr int64_t JoinDelayMs = 3000;

    explicit BattleService(Sandbox& sandbox);

    struct Card
    {
        int32_t HeroIndex = 0;
        int32_t GroupStarIndex = 0;
        bool IsBlessed = false;
        int32_t CarPos = 0;
    };

    struct Side
    {
        int64_t PlayerId = 0;
        int32_t TroopPos = 0;
        std::vector<int64_t> Heroes;
        std::vector<int32_t> HeroPositions;
        int64_t Hp = MaxHp;
        std::vector<Card> Hand;
        std::vector<int32_t> Eliminated;
    };

    struct Room
    {
        /// 0 while nobody waits; else when the bot joins.
        int64_t BotJoinsAt = 0;
        bool IsRunning = false;
        int32_t Round = 1;
        int32_t NextCard = 1;
        Side Player;
        Side Bot;
    };

    /// The room of a player, if one is open or a battle runs.
    const Room* RoomOf(int64_t playerId) const;

private:
    void OnRoomList(Session& session, const cspb::BattleRoomListReq& request);
    void OnJoin(Session& session, const cspb::JoinBattleRoomReq& request);
    void OnRound(Session& session, const cspb::BattleRoundStartReq& request);
    void OnAttributes(Session& session, const cspb::BattleDetailAttrReq& request);
    void OnQuit(Session& session, const cspb::BattleQuitReq& request);
    void Tick();

    void Start(Room& room);
    void Deal(Room& room, std::vector<Card>& hand, size_t count, int32_t seed);
    void Send(int64_t playerId, const cspb::IMessage& message) const;

    Sandbox& m_Sandbox;
    Cfg::Database m_Tables;
    std::map<int64_t, Room> m_Rooms;
};

} // namespace sandbox
