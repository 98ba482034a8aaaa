/*
 * Plays the server's part against the battle manager: room, round and end messages go through
 * MessageMgr, and the tests read the battle that results, its troops and stored actions, and the
 * events fired on the way. The fixture counts three kinds of event. A round is accepted only while
 * a battle runs, so Start() comes before Round(). The actions of accepted rounds gather in the
 * battle, and the history text is written from them.
 */
#include "game/battle/BattleMgr.h"

#include "config/tables/battle.h"
#include "core/events/EventMgr.h"
#include "game/battle/BattleEvents.h"
#include "game/battle/LBattle.h"
#include "game/battle/UIBattleHistory.h"
#include "net/messages/MessageMgr.h"
#include "protocol/messages/battle.h"
#include "script/player/LPlayer.h"
#include "support/base/ExpectedErrors.h"
#include "support/config/BakedTables.h"
#include "support/core/CoreTest.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace Q7::ScriptGame::Battle {
namespace {

using cspb::ActionType;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr int64_t kMe = 1001;
constexpr int64_t kBot = 2002;

// A dst of 0 stands for an action without a target. What the parameters mean depends on the type,
// and there may be fewer of them than the type can use.
Ptr<cspb::BattleAction> Act(ActionType type, int32_t src, int32_t dst, std::vector<int64_t> params = {})
{
    const Ptr<cspb::BattleAction> action = New<cspb::BattleAction>();
    action->actionType = type;
    action->srcPos = src;
    action->dstPos = dst;
    action->paramList = std::move(params);
    return action;
}

// Serves both as a side's troop at the start and as an update within a round, where the owner id
// tells which side it is for.
Ptr<cspb::BattleTroopInfo> Troop(int64_t owner, int64_t hp)
{
    const Ptr<cspb::BattleTroopInfo> troop = New<cspb::BattleTroopInfo>();
    troop->ownerID = owner;
    troop->hp = hp;
    troop->maxHp = 3000;
    return troop;
}

Ptr<cspb::BattlePlayerInfo> Side(int64_t player, int32_t pos, std::vector<int64_t> heroes)
{
    const Ptr<cspb::BattlePlayerInfo> side = New<cspb::BattlePlayerInfo>();
    side->playerID = player;
    side->troopPos = pos;
    side->troop = Troop(player, 3000);
    for (size_t i = 0; i < heroes.size(); ++i) {
        const Ptr<cspb::BattleHeroTroop> hero = New<cspb::BattleHeroTroop>();
        hero->troopCfgID = heroes[i];
        // The second hero of side 1 stands at 1 * 10 + 1 + 1 = 12, the first of side 2 at 21.
        hero->troopPos = pos * 10 + static_cast<int32_t>(i) + 1;
        side->heroList.push_back(hero);
    }
    return side;
}

/// The room's manager of player 1001, told of a battle against 2002 as the server would.
class BattleTest : public test::CoreTest
{
protected:
    void SetUp() override
    {
        CoreTest::SetUp();
        ScriptCore::LPlayer::I().PlayerId = kMe;
        // Cleared before the manager is switched on, since a battle that is still running would
        // make it refuse a new start.
        BattleMgr::I().Battle = nullptr;
        BattleMgr::I().SetActive(true);
        QEL::EventMgr::I().RegisterEvent<TEventStartBattle>("test", [this] { ++Starts; });
        QEL::EventMgr::I().RegisterEvent<TEventWaitStartBattle>("test", [this] { ++Waits; });
        QEL::EventMgr::I().RegisterEvent<TEventBattleRoundNtf>("test", [this] { ++Rounds; });
    }

    void TearDown() override
    {
        BattleMgr::I().SetActive(false);
        BattleMgr::I().Battle = nullptr;
        ScriptCore::LPlayer::I().PlayerId = 0;
        CoreTest::TearDown();
    }

    // Without a defender the room has one player, and no battle is created.
    static void Start(bool withDefender = true)
    {
        const Ptr<cspb::JoinBattleRoomNtf> ntf = New<cspb::JoinBattleRoomNtf>();
        ntf->attacker = Side(kMe, 1, {101, 102, 103});
        if (withDefender) {
            ntf->defender = Side(kBot, 2, {104, 105});
        }
        MessageMgr::HandleMessage(ntf);
    }

    // The actions belong to the given round, but the message announces the one after it: Round(1,
    // ...) takes the battle to round 2. The bot is named as the next owner on each call.
    static void Round(int32_t round, std::vector<Ptr<cspb::BattleAction>> actions,
                      std::vector<Ptr<cspb::BattleTroopInfo>> troops = {})
    {
        const Ptr<cspb::BattleRoundNtf> ntf = New<cspb::BattleRoundNtf>();
        ntf->roundInfo = New<cspb::BattleRoundInfo>();
        ntf->roundInfo->curRound = round;
        ntf->roundInfo->curRoundPlayerID = kMe;
        ntf->roundInfo->actionList = std::move(actions);
        ntf->newRoundOwnerID = kBot;
        ntf->curRound = round + 1;
        ntf->troopList = std::move(troops);
        MessageMgr::HandleMessage(ntf);
    }

    // Refers to the manager's own pointer and so changes with the next start. A test that compares
    // two battles has to copy it first.
    static const Ptr<LBattle>& Battle() { return BattleMgr::I().Battle; }

    test::BakedTables Tables{R"yaml(
table BattleTroop:
  101: {Name: 阿海, Level: 5}
  102: {Name: 珊瑚, Level: 4}
  103: {Name: 老周, Level: 6}
  104: {Name: 小潮, Level: 3}
table BattleAttr:
  1: {Name: 攻击, IsPositive: true}
table BattleBuff:
  1: {Name: 属性加成}
  4: {Name: 格挡, IsPositive: true}
)yaml"};
    // The counts begin at zero in each test, as the test framework creates a new fixture object
    // for each.
    int Starts = 0;
    int Waits = 0;
    int Rounds = 0;
};

TEST_F(BattleTest, TheDamageKindsComeInTheirOrderAndAMissingParameterCountsAsZero)
{
    // The first parameter is the damage and the second its kind: 2, 3 and 5 have a name, 1 has
    // none. The third adds the critical hit, the fourth the block and the fifth the deepened
    // damage, so {500, 3, 1, 0, 2} gives three names in that order. The last rows are cut short on
    // purpose.
    const struct
    {
        std::vector<int64_t> Params;
        std::vector<std::string> Names;
    } cases[] = {
        {{500, 3, 1, 0, 2}, {"额外伤害", "暴击", "伤害加深"}},
        {{500, 2, 0, 1, 0}, {"真实伤害", "格挡"}},
        {{500, 1, 0, 0, 0}, {}},
        {{500, 5}, {"反击伤害"}},
        {{500}, {}},
        {{}, {}},
    };
    for (const auto& [params, names] : cases) {
        EXPECT_EQ(BattleMgr::DamageActionNames(*Act(ActionType::OnDmg, 1, 0, params)), names);
    }
    EXPECT_EQ(BattleMgr::GetAttrName(1), "攻击");
    // Attribute 7 has no row, so its name is made from the id.
    EXPECT_EQ(BattleMgr::GetAttrName(7), "属性7");
}

TEST_F(BattleTest, ARoomWithoutAnOpponentWaitsAndBothSidesStartTheBattleOnce)
{
    Start(false);
    EXPECT_EQ(Waits, 1);
    EXPECT_EQ(Battle(), nullptr);

    Start();
    ASSERT_NE(Battle(), nullptr);
    EXPECT_TRUE(Battle()->IsRunning());
    EXPECT_EQ(Starts, 1);
    // Start() names no owner of the first turn; it falls to the attacker.
    EXPECT_EQ(Battle()->CurRoundPlayerId, kMe);
    EXPECT_TRUE(Battle()->SelfTroop()->IsAttacker);
    // Position 12 is the second hero, config id 102. Position 1 is the side itself and no hero,
    // and the opponent brought two heroes, so hero index 2 is empty; both lookups give null.
    EXPECT_EQ(Battle()->SelfTroop()->GetTroopCfgByPos(12)->Name, "珊瑚");
    EXPECT_EQ(Battle()->SelfTroop()->GetTroopCfgByPos(1), nullptr);
    EXPECT_EQ(Battle()->EnemyTroop()->GetTroopCfgByHeroIndex(2), nullptr);
    // A position of neither side is the enemy's.
    EXPECT_EQ(Battle()->GetTroopByPos(99), Battle()->EnemyTroop());

    const Ptr<LBattle> first = Battle();
    // The error has to be announced before the call that logs it. The refused start leaves the
    // running battle in place and fires no event.
    test::ExpectError("Battle is running!");
    Start();
    EXPECT_EQ(Battle(), first);
    EXPECT_EQ(Starts, 1);
}

TEST_F(BattleTest, ARoundUpdatesTheSidesItNamesAndStoresItsActionsWithATargetEach)
{
    Start();
    Round(1, {Act(ActionType::RoundStart, 1, 0), Act(ActionType::OnDmg, 2, 21, {300})}, {Troop(kBot, 2700)});
    EXPECT_EQ(Rounds, 1);
    EXPECT_EQ(Battle()->EnemyTroop()->HP(), 2700);
    EXPECT_EQ(Battle()->SelfTroop()->HP(), 3000);
    EXPECT_EQ(Battle()->CurRoundPlayerId, kBot);
    EXPECT_EQ(Battle()->RoundNum, 2);
    ASSERT_EQ(Battle()->Actions().size(), 2U);
    // The first action came with target 0 and got its own source position, 1, instead. The second
    // named 21 and keeps it.
    EXPECT_EQ(Battle()->GetAction(0)->Act()->dstPos, 1);
    EXPECT_EQ(Battle()->GetAction(1)->Act()->dstPos, 21);
    // An index past the last action gives null.
    EXPECT_EQ(Battle()->GetAction(2), nullptr);
    // An empty round still moves the turn on.
    Round(2, {}, {});
    EXPECT_EQ(Rounds, 2);
    EXPECT_EQ(Battle()->RoundNum, 3);
    EXPECT_EQ(Battle()->Actions().size(), 2U);
}

TEST_F(BattleTest, SwitchingTheManagerOffEndsABattleSoThatTheNextOneStarts)
{
    Start();
    BattleMgr::I().SetActive(false);
    // The ended battle stays readable in the manager; it no longer runs, and that is what lets the
    // next start through.
    EXPECT_FALSE(Battle()->IsRunning());
    BattleMgr::I().SetActive(true);
    const Ptr<LBattle> first = Battle();
    Start();
    EXPECT_NE(Battle(), first);
    EXPECT_TRUE(Battle()->IsRunning());
    // A round of the ended battle, or of none, is turned away.
    MessageMgr::HandleMessage(New<cspb::BattleEndNtf>());
    test::ExpectError("Battle is not running!");
    Round(1, {Act(ActionType::RoundStart, 1, 0)});
    // The refused round leaves nothing behind, not even its action.
    EXPECT_TRUE(Battle()->Actions().empty());
}

TEST_F(BattleTest, TheHistoryWritesTheRoundsThatArrivedInAscendingOrder)
{
    Start();
    Round(1, {Act(ActionType::RoundStart, 1, 0), Act(ActionType::OnDmg, 2, 0, {300, 1, 0, 0, 0})});
    Round(2, {Act(ActionType::RoundStart, 2, 0)});
    // Source 1 is the player's side, in green, and source 2 the opponent's, in orange. In a damage
    // action the source is the side that is hit, the amount is the first parameter, and kind 1
    // adds no name. A blank line stands before a round start and after each round.
    EXPECT_EQ(UIBattleHistory::HistoryText(*Battle()), "<b><color=#FFFF00>【回合1】</color></b>\n"
                                                       "\n<color=#00FF19>【我方】</color>回合开始\n"
                                                       "<color=#F8792C>【敌方】</color>受到伤害300\n"
                                                       "\n"
                                                       "<b><color=#FFFF00>【回合2】</color></b>\n"
                                                       "\n<color=#F8792C>【敌方】</color>回合开始\n"
                                                       "\n");

    // Round numbers that skip or come back are written by number, once each.
    Round(5, {Act(ActionType::EliminateCard, 11, 0, {2})});
    // Round 3 arrives after round 5 but has to stand before it in the text.
    Round(3, {Act(ActionType::OnAddBuff, 21, 0, {4}), Act(ActionType::AddBuff, 12, 22, {1, 7})});
    const std::string text = UIBattleHistory::HistoryText(*Battle());
    EXPECT_LT(text.find("【回合3】"), text.find("【回合5】"));
    // Position 21 is the opponent's first hero, config id 104, and buff 4 has its name from the
    // table.
    EXPECT_NE(text.find("<color=#F8792C>【敌方小潮】</color>成功添加Buff【格挡】"), std::string::npos);
    // Position 22 holds config id 105, which has no row, so the side is written without a hero's
    // name.
    EXPECT_NE(text.find("<color=#00FF19>【我方珊瑚】</color>给<color=#F8792C>【敌方】</color>"), std::string::npos);
    // For buff 1 the text names the attribute in the second parameter instead of the buff, and
    // attribute 7 falls back to its id.
    EXPECT_NE(text.find("添加Buff【属性7】"), std::string::npos);
    EXPECT_NE(text.find("<color=#00FF19>【我方阿海】</color>消除了2张卡牌"), std::string::npos);
}

} // namespace
} // namespace Q7::ScriptGame::Battle
