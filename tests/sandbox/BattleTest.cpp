/*
 * Plays the card battle against the sandbox's bot through the client's messages and checks the
 * notices that come back. The fixture's handlers append join, round and end notices to separate
 * lists, so a test tells by a list's length whether something has happened and by an index which
 * notice answered its move. One test plays until the battle's end, the other quits, first while
 * waiting and then in a running battle.
 */
#include "sandbox/battle/BattleService.h"

#include "net/messages/MessageMgr.h"
#include "protocol/messages/battle.h"
#include "support/engine/BakedContent.h"
#include "support/net/NetTest.h"

#include <set>

namespace sandbox {
namespace {

using QEL::MessageMgr;

/// The card-battle room of the sandbox, played by hand over the real connection.
class SandboxBattle : public test::NetTest
{
protected:
    SandboxBattle() : NetTest({.ContentFolder = test::WholeContentFolder()})
    {
        MessageMgr::RegisterMsg("test", [this](const Ptr<cspb::JoinBattleRoomNtf>& ntf) { Joins.push_back(ntf); });
        MessageMgr::RegisterMsg("test", [this](const Ptr<cspb::BattleRoundNtf>& ntf) { Rounds.push_back(ntf); });
        MessageMgr::RegisterMsg("test", [this](const Ptr<cspb::BattleEndNtf>& ntf) { Ends.push_back(ntf); });
        LogIn();
        Settle();
    }

    // Room 0 opens a room in which the player waits; the bot's id as the room starts a battle with
    // it at once.
    void Join(int64_t room)
    {
        cspb::JoinBattleRoomReq request;
        request.roomID = room;
        request.troopList = {101, 102, 103};
        MessageMgr::Send(request);
        Settle();
    }

    /// A hand of six whose groups run up to their last card, which every card of the group names.
    static void ExpectAWellFormedHand(const cspb::BattleTroopInfo& troop, std::set<int32_t>& cardsSeen)
    {
        ASSERT_EQ(troop.cardList.size(), 6U);
        // The start of the current group. With the indices 2 2 2 3 5 5, cards 0 to 2 are compared
        // with card 0; card 2 names itself, so first moves to 3, then to 4 after the lone card 3.
        // It moves only after the comparison, and the 6 it ends on is never used as an index.
        int32_t first = 0;
        for (int32_t i = 0; i < 6; ++i) {
            const auto& card = *troop.cardList[static_cast<size_t>(i)];
            EXPECT_GE(card.groupStarIndex, i);
            EXPECT_LT(card.groupStarIndex, 6);
            EXPECT_EQ(card.groupStarIndex, troop.cardList[static_cast<size_t>(first)]->groupStarIndex) << i;
            if (card.groupStarIndex == i) {
                first = i + 1;
            }
            EXPECT_GE(card.heroIndex, 0);
            EXPECT_LT(card.heroIndex, 3);
            cardsSeen.insert(card.carPos);
        }
    }

    std::vector<Ptr<cspb::JoinBattleRoomNtf>> Joins;
    std::vector<Ptr<cspb::BattleRoundNtf>> Rounds;
    std::vector<Ptr<cspb::BattleEndNtf>> Ends;
};

TEST_F(SandboxBattle, TheBotJoinsAnOpenRoomAndEveryRoundDealsAWellFormedHandUntilTheBotHasNoPointsLeft)
{
    Join(0);
    ASSERT_EQ(Joins.size(), 1U);
    EXPECT_EQ(Joins.front()->defender, nullptr);
    PlayFor(BattleService::JoinDelayMs / 1000.0 + 1, 0.5f);
    ASSERT_EQ(Joins.size(), 2U);
    const auto& start = *Joins.back();
    ASSERT_NE(start.defender, nullptr);
    EXPECT_EQ(start.defender->playerID, BattleService::BotId);
    // The set drops duplicates, so its size of 8 proves that two leaders and twice three heroes
    // all stand apart.
    std::set<int32_t> positions{start.attacker->troopPos, start.defender->troopPos};
    for (const auto& side : {start.attacker, start.defender}) {
        ASSERT_EQ(side->heroList.size(), 3U);
        for (const auto& hero : side->heroList) {
            positions.insert(hero->troopPos);
        }
    }
    EXPECT_EQ(positions.size(), 8U);
    EXPECT_FALSE(positions.contains(0));

    std::set<int32_t> cards;
    ExpectAWellFormedHand(*start.attacker->troop, cards);
    Ptr<cspb::BattleTroopInfo> mine = start.attacker->troop;
    for (int turn = 0; turn < 20 && Ends.empty(); ++turn) {
        // Taken before the card is sent: Rounds[before] is then the first round that answers it,
        // whatever follows in the same Settle. With two rounds heard so far, the next must be
        // number 3.
        const size_t before = Rounds.size();
        cspb::BattleRoundStartReq play;
        play.cardPos = mine->cardList.at(static_cast<size_t>(turn % 6))->carPos;
        MessageMgr::Send(play);
        Settle();
        ASSERT_GT(Rounds.size(), before);
        const auto& round = *Rounds[before];
        EXPECT_EQ(round.roundInfo->curRound, static_cast<int32_t>(before) + 1);
        EXPECT_EQ(round.roundInfo->curRoundPlayerID, start.attacker->playerID);
        for (const auto& action : round.roundInfo->actionList) {
            if (action->actionType == cspb::ActionType::OnDmg) {
                EXPECT_EQ(action->paramList.size(), 5U);
            }
        }
        // The last round holds the newest hand, from which the next card must be picked.
        for (const auto& troop : Rounds.back()->troopList) {
            if (troop->ownerID == start.attacker->playerID) {
                mine = troop;
            }
        }
        ExpectAWellFormedHand(*mine, cards);
    }
    ASSERT_EQ(Ends.size(), 1U);
    EXPECT_EQ(Ends.front()->winnerID, start.attacker->playerID);
    // Every card that came into the hand is named by a position of its own.
    EXPECT_GT(cards.size(), 12U);
}

TEST_F(SandboxBattle, AQuitEndsARunningBattleForTheBotAndClosesAWaitingRoomQuietly)
{
    Join(0);
    MessageMgr::Send(cspb::BattleQuitReq());
    Settle();
    // Plays past the bot's delay, when a second join notice would have come had the room stayed
    // open.
    PlayFor(BattleService::JoinDelayMs / 1000.0 + 1, 0.5f);
    EXPECT_EQ(Joins.size(), 1U);
    EXPECT_TRUE(Ends.empty());

    Join(BattleService::BotId);
    ASSERT_EQ(Joins.size(), 2U);
    MessageMgr::Send(cspb::BattleQuitReq());
    Settle();
    ASSERT_EQ(Ends.size(), 1U);
    EXPECT_EQ(Ends.front()->winnerID, BattleService::BotId);
}

} // namespace
} // namespace sandbox
