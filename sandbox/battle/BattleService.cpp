/*
 * Plays a card battle between a player and a bot, with one room per player in `m_Rooms`. Joining
 * deals both hands and starts the battle at once, or leaves it to `Tick` to start after a delay.
 * Each round request then plays the player's group and the bot's reply, until one side has no
 * points left or the player quits. A hand is a row of groups in which each card holds the index of
 * its group's last card; `GroupOf` relies on that, and `WithoutGroup` and `Deal` restore it after
 * each change. A round or attribute request without a running battle gets no answer.
 */
#include "sandbox/battle/BattleService.h"

#include "base/log/Log.h"
#include "base/text/Format.h"
#include "config/store/RowOrNone.h"
#include "config/tables/battle.h"
#include "protocol/messages/battle.h"
#include "sandbox/Sandbox.h"
#include "sandbox/game/GameHost.h"
#include "sandbox/game/Session.h"
#include "sandbox/time/ServerClock.h"

#include <algorithm>
#include <set>

namespace sandbox {
namespace {

// The size of a troop, and also the range of a card's hero index. Each side lists as many hero
// positions, so those lists have to grow with it.
constexpr size_t kHeroes = 3;
// A hand keeps this size through the battle, because each round deals as many cards as it took.
constexpr size_t kHandSize = 6;
// Grows with the group: one card does 300, two do 600 and three do 900.
constexpr int64_t kDamagePerCard = 300;
/// The bot hits as hard whatever it plays, so that a player who plays on wins.
constexpr int64_t kBotDamage = 200;
// The places of the two troops. Their heroes stand at 11 to 13 and at 21 to 23.
constexpr int32_t kPlayerPos = 1;
constexpr int32_t kBotPos = 2;
/// The sizes of the groups that a fresh hand is dealt in, round after round.
constexpr int kGroupPattern[] = {2, 1, 3, 1, 2, 2};

// One step of a round as the client replays it. Callers here pass 0 as `dst` when the step has no
// separate target.
Ptr<cspb::BattleAction> Action(cspb::ActionType type, int32_t src, int32_t dst, std::vector<int64_t> params = {})
{
    const Ptr<cspb::BattleAction> action = New<cspb::BattleAction>();
    action->actionType = type;
    action->srcPos = src;
    action->dstPos = dst;
    action->paramList = std::move(params);
    return action;
}

// A snapshot of one side for the client. It is built anew for each message, so it has to be made
// after the points and the hand have changed.
Ptr<cspb::BattleTroopInfo> TroopInfo(const BattleService::Side& side, Cfg::Database& tables)
{
    const Ptr<cspb::BattleTroopInfo> troop = New<cspb::BattleTroopInfo>();
    troop->ownerID = side.PlayerId;
    troop->hp = side.Hp;
    troop->maxHp = BattleService::MaxHp;
    for (size_t i = 0; i < side.Heroes.size(); ++i) {
        auto& rows = tables.Rows<XCfg::BattleTroop>();
        // A hero without a row or without skills is left out, so the skill list can be shorter
        // than the hero list and its places need not match.
        const Ptr<XCfg::BattleTroop> hero = Cfg::RowOrNone(rows, side.Heroes[i]);
        if (!hero || hero->Skills.empty()) {
            continue;
        }
        const Ptr<cspb::BattleSkillInfo> skill = New<cspb::BattleSkillInfo>();
        skill->skillCfgID = hero->Skills.front();
        // `Eliminated` gets its full length in `OnRound`, so a hero beyond its end counts as 0.
        skill->eliminateAccNum = i < side.Eliminated.size() ? side.Eliminated[i] : 0;
        skill->maxEliminateAccNum = 10;
        troop->skillList.push_back(skill);
    }
    for (const BattleService::Card& card : side.Hand) {
        const Ptr<cspb::BattleCardInfo> info = New<cspb::BattleCardInfo>();
        info->heroIndex = card.HeroIndex;
        info->groupStarIndex = card.GroupStarIndex;
        info->isBlessed = card.IsBlessed;
        info->carPos = card.CarPos;
        troop->cardList.push_back(info);
    }
    // Nothing is stored for the buff: it follows from the points at this moment, and is gone from
    // the next snapshot once the side is back at half or more.
    if (side.Hp < BattleService::MaxHp / 2) {
        // A side that has lost half its points digs in: one stack of the first buff kind.
        const Ptr<cspb::BattleBuff> buff = New<cspb::BattleBuff>();
        buff->buffCfgID = 1;
        buff->roundNum = 2;
        buff->overlayNum = 1;
        troop->buffList.push_back(buff);
    }
    return troop;
}

// Pairs heroes and positions by index, so a side needs at least as many positions as heroes.
Ptr<cspb::BattlePlayerInfo> PlayerInfo(const BattleService::Side& side, Cfg::Database& tables)
{
    const Ptr<cspb::BattlePlayerInfo> info = New<cspb::BattlePlayerInfo>();
    info->playerID = side.PlayerId;
    info->troopPos = side.TroopPos;
    info->troop = TroopInfo(side, tables);
    for (size_t i = 0; i < side.Heroes.size(); ++i) {
        const Ptr<cspb::BattleHeroTroop> hero = New<cspb::BattleHeroTroop>();
        hero->troopCfgID = side.Heroes[i];
        hero->troopPos = side.HeroPositions[i];
        info->heroList.push_back(hero);
    }
    return info;
}

/// The group of the card at `index`: from the first card that shares its last index to that last one.
std::pair<size_t, size_t> GroupOf(const std::vector<BattleService::Card>& hand, size_t index)
{
    // The end is known from the card itself, so only the start is searched for. With last indices
    // 1,1,2,5,5,5 the card at 4 gives the group 3 to 5. Two neighbouring groups of one hero stay
    // apart, as their last indices differ. `index` must lie within the hand.
    const int32_t last = hand[index].GroupStarIndex;
    size_t first = index;
    while (first > 0 && hand[first - 1].GroupStarIndex == last) {
        --first;
    }
    return {first, static_cast<size_t>(last)};
}

/// Takes the group out. The indices stand for the shorter hand, to which `Deal` then adds new cards at the front.
std::vector<BattleService::Card> WithoutGroup(const std::vector<BattleService::Card>& hand, size_t first, size_t last)
{
    // Cards behind the gap move forward by the size of the group, and so do their last indices.
    // Taking the single card at 2 out of 1,1,2,5,5,5 leaves 1,1,4,4,4.
    const auto size = static_cast<int32_t>(last - first + 1);
    std::vector<BattleService::Card> kept;
    for (size_t i = 0; i < hand.size(); ++i) {
        if (i >= first && i <= last) {
            continue;
        }
        BattleService::Card card = hand[i];
        if (i > last) {
            card.GroupStarIndex -= size;
        }
        kept.push_back(card);
    }
    return kept;
}

} // namespace

// The handlers and the tick keep a pointer to this service, so it has to live as long as the game
// host may call them.
BattleService::BattleService(Sandbox& sandbox)
    : m_Sandbox(sandbox), m_Tables(Cfg::FolderSource(sandbox.Options().ContentFolder))
{
    GameHost& game = sandbox.Game();
    game.On<cspb::BattleRoomListReq>(this, &BattleService::OnRoomList);
    game.On<cspb::JoinBattleRoomReq>(this, &BattleService::OnJoin);
    game.On<cspb::BattleRoundStartReq>(this, &BattleService::OnRound);
    game.On<cspb::BattleDetailAttrReq>(this, &BattleService::OnAttributes);
    game.On<cspb::BattleQuitReq>(this, &BattleService::OnQuit);
    game.OnTick([this] { Tick(); });
}

// Null when the player has no room. A room that is found may still be waiting or already over, so
// callers check `IsRunning` as well.
const BattleService::Room* BattleService::RoomOf(int64_t playerId) const
{
    const auto found = m_Rooms.find(playerId);
    return found == m_Rooms.end() ? nullptr : &found->second;
}

// Reaches a player by id, for code that has no session at hand, such as a start from `Tick`.
void BattleService::Send(int64_t playerId, const cspb::IMessage& message) const
{
    m_Sandbox.Game().SendTo(playerId, message);
}

// The bot's room is offered to everyone and comes first, followed by the player's own if there is
// one.
void BattleService::OnRoomList(Session& session, const cspb::BattleRoomListReq& /*request*/)
{
    cspb::BattleRoomListNtf rooms;
    const Ptr<cspb::BattleRoomInfo> bot = New<cspb::BattleRoomInfo>();
    bot->ownerID = BotId;
    rooms.roomList.push_back(bot);
    if (const Room* own = RoomOf(session.PlayerId)) {
        const Ptr<cspb::BattleRoomInfo> room = New<cspb::BattleRoomInfo>();
        room->ownerID = session.PlayerId;
        // 0 while the bot is still to come, and again when the battle is over but the room
        // remains.
        room->challengerID = own->IsRunning ? BotId : 0;
        rooms.roomList.push_back(room);
    }
    session.Send(rooms);
}

void BattleService::OnJoin(Session& session, const cspb::JoinBattleRoomReq& request)
{
    auto& troops = m_Tables.Rows<XCfg::BattleTroop>();
    // The set drops repeated heroes: a troop of 5,5,7 has three entries but only two distinct
    // ones, and is refused.
    const std::set<int64_t> distinct(request.troopList.begin(), request.troopList.end());
    const bool known = std::ranges::all_of(request.troopList, [&](int64_t id) { return troops.Contains(id); });
    if (request.troopList.size() != kHeroes || distinct.size() != kHeroes || !known ||
        (request.roomID != 0 && request.roomID != BotId)) {
        LogWarning(
            Format("[Sandbox] Player {0} may not join room {1} with those heroes", session.PlayerId, request.roomID));
        return;
    }
    // A new room replaces whatever the player left behind, a session ago or now.
    Room& room = m_Rooms[session.PlayerId] = Room();
    room.Player = {.PlayerId = session.PlayerId,
                   .TroopPos = kPlayerPos,
                   .Heroes = request.troopList,
                   .HeroPositions = {11, 12, 13}};
    // The bot takes the first heroes of the table. The loop visits the remaining rows too, but the
    // size check keeps them out.
    std::vector<int64_t> botHeroes;
    troops.Foreach([&](const Ptr<XCfg::BattleTroop>& row) {
        if (botHeroes.size() < kHeroes) {
            botHeroes.push_back(row->Id);
        }
    });
    room.Bot = {.PlayerId = BotId, .TroopPos = kBotPos, .Heroes = botHeroes, .HeroPositions = {21, 22, 23}};
    // The bot's seed of 1 starts its groups one step further in the pattern, so the two hands
    // differ. Both draw card numbers from the room's one counter, so no number occurs twice in a
    // room.
    Deal(room, room.Player.Hand, kHandSize, 0);
    Deal(room, room.Bot.Hand, kHandSize, 1);
    // Room 0 is the player's own: the client is shown its troop with no defender, and the battle
    // begins when the bot arrives. The bot's room starts at once.
    if (request.roomID == 0) {
        room.BotJoinsAt = m_Sandbox.Time().UnixMilliseconds() + JoinDelayMs;
        cspb::JoinBattleRoomNtf waiting;
        waiting.attacker = PlayerInfo(room.Player, m_Tables);
        session.Send(waiting);
        return;
    }
    Start(room);
}

void BattleService::Tick()
{
    const int64_t now = m_Sandbox.Time().UnixMilliseconds();
    for (auto& [playerId, room] : m_Rooms) {
        // 0 means that no bot is awaited. `Start` sets it back to 0, so a room is started once, at
        // the first tick at or after its time.
        if (room.BotJoinsAt != 0 && now >= room.BotJoinsAt) {
            Start(room);
        }
    }
}

// Used by both ways into a battle. This message has a defender, unlike the one sent while waiting.
void BattleService::Start(Room& room)
{
    room.BotJoinsAt = 0;
    room.IsRunning = true;
    cspb::JoinBattleRoomNtf start;
    start.attacker = PlayerInfo(room.Player, m_Tables);
    start.defender = PlayerInfo(room.Bot, m_Tables);
    Send(room.Player.PlayerId, start);
}

// Puts `count` new cards at the front of the hand, in groups. The round and the seed alone decide
// the groups and heroes, so the same battle is dealt the same way again.
void BattleService::Deal(Room& room, std::vector<Card>& hand, size_t count, int32_t seed)
{
    std::vector<Card> dealt;
    size_t pattern = static_cast<size_t>(room.Round + seed);
    while (dealt.size() < count) {
        // The last group is cut to what is still needed, so exactly `count` cards are dealt.
        const size_t size = std::min<size_t>(static_cast<size_t>(kGroupPattern[pattern++ % std::size(kGroupPattern)]),
                                             count - dealt.size());
        const auto last = static_cast<int32_t>(dealt.size() + size - 1);
        // The pattern index has already moved on here. For round 0, seed 0 and six cards the
        // groups are 2, 1 and 3 long, with last indices 1, 2 and 5 and heroes 1, 2 and 0.
        const auto hero = static_cast<int32_t>((pattern + static_cast<size_t>(seed)) % kHeroes);
        for (size_t i = 0; i < size; ++i) {
            // Only a group of three has a blessed card, its first.
            dealt.push_back({.HeroIndex = hero,
                             .GroupStarIndex = last,
                             .IsBlessed = size == 3 && i == 0,
                             .CarPos = room.NextCard++});
        }
    }
    // The old cards move back by `count`, so their last indices must follow: 1,1,4,4,4 becomes
    // 2,2,5,5,5 when one card is added. This comes before the insertion, or the new cards would be
    // shifted as well.
    for (Card& card : hand) {
        card.GroupStarIndex += static_cast<int32_t>(count);
    }
    hand.insert(hand.begin(), dealt.begin(), dealt.end());
}

// One request settles two rounds, the player's and then the bot's, with a message for each. The
// round number therefore rises by two unless the player's blow ends the battle.
void BattleService::OnRound(Session& session, const cspb::BattleRoundStartReq& request)
{
    const auto found = m_Rooms.find(session.PlayerId);
    if (found == m_Rooms.end() || !found->second.IsRunning) {
        return;
    }
    Room& room = found->second;
    std::vector<Card>& hand = room.Player.Hand;
    // The client names a card by its number, which stays the same, and not by its place in the
    // hand, which shifts with each deal. A card that is no longer held is ignored.
    const auto played = std::ranges::find_if(hand, [&](const Card& card) { return card.CarPos == request.cardPos; });
    if (played == hand.end()) {
        return;
    }
    // The player's round: the group goes, its hero casts, and the bot takes the damage.
    const auto [first, last] = GroupOf(hand, static_cast<size_t>(played - hand.begin()));
    const auto size = static_cast<int64_t>(last - first + 1);
    // Read before the hand is replaced below, since that makes `played` invalid.
    const int32_t heroIndex = played->HeroIndex;
    const int32_t heroPos = room.Player.HeroPositions.at(static_cast<size_t>(heroIndex));
    const int64_t damage = kDamagePerCard * size;
    // Only a mark for the client; the damage is not raised by it.
    const bool isCritical = size >= 3;
    // Stops at 0, which the test for the end of the battle relies on.
    room.Bot.Hp = std::max<int64_t>(room.Bot.Hp - damage, 0);
    // Adds zeros the first time and leaves the counts alone after that.
    room.Player.Eliminated.resize(kHeroes);
    room.Player.Eliminated[static_cast<size_t>(heroIndex)] += static_cast<int32_t>(size);
    hand = WithoutGroup(hand, first, last);
    Deal(room, hand, static_cast<size_t>(size), 0);
    auto& troops = m_Tables.Rows<XCfg::BattleTroop>();
    const int64_t heroId = room.Player.Heroes.at(static_cast<size_t>(heroIndex));
    // 0 goes to the client when the hero has no row or no skills; the damage is the same.
    const int64_t skill =
        troops.Contains(heroId) && !troops.Get(heroId)->Skills.empty() ? troops.Get(heroId)->Skills.front() : 0;

    cspb::BattleRoundNtf mine;
    mine.roundInfo = New<cspb::BattleRoundInfo>();
    mine.roundInfo->curRound = room.Round;
    mine.roundInfo->curRoundPlayerID = room.Player.PlayerId;
    mine.roundInfo->actionList = {
        Action(cspb::ActionType::RoundStart, kPlayerPos, 0),
        Action(cspb::ActionType::EliminateCard, heroPos, 0, {size}),
        Action(cspb::ActionType::CastSkill, heroPos, 0, {skill}),
        Action(cspb::ActionType::CreateDmg, heroPos, kBotPos),
        Action(cspb::ActionType::OnDmg, kBotPos, 0, {damage, 1, isCritical ? 1 : 0, 0, 0}),
    };
    mine.newRoundOwnerID = BotId;
    mine.troopList = {TroopInfo(room.Player, m_Tables), TroopInfo(room.Bot, m_Tables)};
    // The message tells both numbers: `roundInfo` has the round just played, and this is the one
    // that follows.
    mine.curRound = ++room.Round;
    session.Send(mine);
    // A beaten bot does not strike back. The room stays, no longer running, until the player joins
    // anew or quits.
    if (room.Bot.Hp == 0) {
        room.IsRunning = false;
        cspb::BattleEndNtf end;
        end.winnerID = room.Player.PlayerId;
        session.Send(end);
        return;
    }

    // The bot's round: it plays its first group, and heals a little when it is down to less than half.
    std::vector<Card>& botHand = room.Bot.Hand;
    // The hand is refilled after each round, so there is a first card to take.
    const auto [botFirst, botLast] = GroupOf(botHand, 0);
    const auto botSize = static_cast<int64_t>(botLast - botFirst + 1);
    // Taken from the old hand, before the played group leaves it.
    const int32_t botHeroPos = room.Bot.HeroPositions.at(static_cast<size_t>(botHand.front().HeroIndex));
    const int64_t botDamage = kBotDamage;
    room.Player.Hp = std::max<int64_t>(room.Player.Hp - botDamage, 0);
    botHand = WithoutGroup(botHand, botFirst, botLast);
    Deal(room, botHand, static_cast<size_t>(botSize), 1);
    cspb::BattleRoundNtf theirs;
    theirs.roundInfo = New<cspb::BattleRoundInfo>();
    theirs.roundInfo->curRound = room.Round;
    theirs.roundInfo->curRoundPlayerID = BotId;
    theirs.roundInfo->actionList = {
        Action(cspb::ActionType::RoundStart, kBotPos, 0),
        Action(cspb::ActionType::EliminateCard, botHeroPos, 0, {botSize}),
        Action(cspb::ActionType::CreateDmg, botHeroPos, kPlayerPos),
        Action(cspb::ActionType::OnDmg, kPlayerPos, 0, {botDamage, 3, 0, botSize > 1 ? 1 : 0, 0}),
    };
    // Tested after the player's blow and applied before the snapshot below, so the client sees the
    // healed points. Against a single card the bot loses 300 and regains 100, so it still falls by
    // 200.
    if (room.Bot.Hp < MaxHp / 2) {
        room.Bot.Hp += 100;
        theirs.roundInfo->actionList.push_back(Action(cspb::ActionType::OnRecover, kBotPos, 0, {100}));
        theirs.roundInfo->actionList.push_back(Action(cspb::ActionType::OnAddBuff, kBotPos, 0, {4}));
    }
    theirs.newRoundOwnerID = room.Player.PlayerId;
    theirs.troopList = {TroopInfo(room.Player, m_Tables), TroopInfo(room.Bot, m_Tables)};
    theirs.curRound = ++room.Round;
    session.Send(theirs);
    // Sent after the round itself, so the client can show the last blow before the result.
    if (room.Player.Hp == 0) {
        room.IsRunning = false;
        cspb::BattleEndNtf end;
        end.winnerID = BotId;
        session.Send(end);
    }
}

// Gives both sides the same fixed values for types 1 and 2; only type 3, the points left, changes
// during the battle.
void BattleService::OnAttributes(Session& session, const cspb::BattleDetailAttrReq& /*request*/)
{
    const Room* room = RoomOf(session.PlayerId);
    if (!room || !room->IsRunning) {
        return;
    }
    cspb::BattleDetailAttrNtf details;
    for (const Side* side : {&room->Player, &room->Bot}) {
        const Ptr<cspb::BattleTroopAttrDetail> detail = New<cspb::BattleTroopAttrDetail>();
        detail->pos = side->TroopPos;
        for (const auto& [type, value] : {std::pair<int32_t, int64_t>{1, 120}, {2, 80}, {3, side->Hp}}) {
            const Ptr<cspb::BattleAttr> attr = New<cspb::BattleAttr>();
            attr->attrType = type;
            attr->attrVal = value;
            detail->attrList.push_back(attr);
        }
        details.troopList.push_back(detail);
    }
    session.Send(details);
}

void BattleService::OnQuit(Session& session, const cspb::BattleQuitReq& /*request*/)
{
    const auto found = m_Rooms.find(session.PlayerId);
    if (found == m_Rooms.end()) {
        return;
    }
    // Kept before the room is erased, as `found` is invalid afterwards.
    const bool wasRunning = found->second.IsRunning;
    m_Rooms.erase(found);
    // Leaving a running battle counts as a win for the bot. Leaving a waiting room sends nothing,
    // and the bot no longer comes, because `Tick` finds no room to start.
    if (wasRunning) {
        cspb::BattleEndNtf end;
        end.winnerID = BotId;
        session.Send(end);
    }
}

} // namespace sandbox
