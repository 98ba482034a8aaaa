/*
 * Opens the battle window over a battle started by a room message, and checks the links between
 * the cards of a group and the pace at which a round is played back. The message goes through
 * MessageMgr to the battle manager, whose current battle the window reads. The playback tests pass
 * the elapsed time straight to the window, so the waits don't depend on real frames.
 */
#include "game/battle/UIBattle.h"

#include "engine/scene/Node.h"
#include "game/RegisterTypes.h"
#include "game/battle/BattleItems.h"
#include "game/battle/BattleMgr.h"
#include "game/battle/LBattle.h"
#include "net/messages/MessageMgr.h"
#include "protocol/messages/battle.h"
#include "script/RegisterTypes.h"
#include "script/player/LPlayer.h"
#include "support/ui/WindowTest.h"
#include "tablebaker/TableStep.h"

#include <gtest/gtest.h>

namespace Q7::ScriptGame::Battle {
namespace {

using cspb::ActionType;

constexpr int64_t kMe = 1001;

// Builds one side of the room message: a troop at full health, one card for each entry of groups
// and three heroes.
Ptr<cspb::BattlePlayerInfo> Side(int64_t player, int32_t pos, const std::vector<int32_t>& groups)
{
    const Ptr<cspb::BattlePlayerInfo> side = New<cspb::BattlePlayerInfo>();
    side->playerID = player;
    side->troopPos = pos;
    side->troop = New<cspb::BattleTroopInfo>();
    side->troop->ownerID = player;
    side->troop->hp = 3000;
    side->troop->maxHp = 3000;
    for (size_t i = 0; i < groups.size(); ++i) {
        const Ptr<cspb::BattleCardInfo> card = New<cspb::BattleCardInfo>();
        // The three heroes take the cards in turn: cards 0 to 5 get the hero indices 0, 1, 2, 0,
        // 1, 2.
        card->heroIndex = static_cast<int32_t>(i % 3);
        card->groupStarIndex = groups[i];
        card->carPos = static_cast<int32_t>(i) + 100;
        side->troop->cardList.push_back(card);
    }
    for (int32_t i = 0; i < 3; ++i) {
        const Ptr<cspb::BattleHeroTroop> hero = New<cspb::BattleHeroTroop>();
        hero->troopCfgID = 101 + i;
        // Derived from the side's position: side 1 has its heroes at 11 to 13, side 2 at 21 to 23.
        hero->troopPos = pos * 10 + i + 1;
        side->heroList.push_back(hero);
    }
    return side;
}

/// The battle screen over a battle that the tests tell the manager of.
class BattleScreen : public test::WindowTest
{
protected:
    void SetUp() override
    {
        ScriptCore::RegisterTypes();
        RegisterTypes();
        StartUi("", {"battle", "kit", "engine", "config", "hud", "script"},
                [](baker::Baker& baker) { baker.AddStep(std::make_unique<baker::TableStep>()); });
        // Has to equal the attacker's id in OpenWithHand, so that side 1 counts as the player's
        // own and its cards as the hand.
        ScriptCore::LPlayer::I().PlayerId = kMe;
        BattleMgr::I().SetActive(true);
    }

    void TearDown() override
    {
        // The manager and the player are singletons, so what this test left in them is cleared.
        // The manager is switched off before its battle is dropped.
        BattleMgr::I().SetActive(false);
        BattleMgr::I().Battle = nullptr;
        ScriptCore::LPlayer::I().PlayerId = 0;
        WindowTest::TearDown();
    }

    // Only the player's groups vary; the opponent has six cards of six groups. The message is
    // handled before the window opens, so the battle is already there for it.
    Ptr<UIBattle> OpenWithHand(const std::vector<int32_t>& groups)
    {
        const Ptr<cspb::JoinBattleRoomNtf> start = New<cspb::JoinBattleRoomNtf>();
        start->attacker = Side(kMe, 1, groups);
        start->defender = Side(2002, 2, {0, 1, 2, 3, 4, 5});
        MessageMgr::HandleMessage(start);
        return Open<UIBattle>();
    }

    // A slot without a link node and one whose link is switched off both give false. The slot must
    // be one of the card items shown.
    static bool HasLink(const Ptr<UIBattle>& screen, size_t slot)
    {
        const Ref<Node>& link = screen->CardItems().at(slot)->LinkTop();
        return link && link->ActiveSelf();
    }
};

TEST_F(BattleScreen, EachGroupOfTheHandIsLinkedFromItsFirstCard)
{
    // Three groups, of three cards, two cards and one. Links are expected on slots 0 and 3 only:
    // the single card in slot 5 has nothing to be linked to.
    const Ptr<UIBattle> screen = OpenWithHand({2, 2, 2, 4, 4, 5});
    const std::vector<bool> linked{HasLink(screen, 0), HasLink(screen, 1), HasLink(screen, 2),
                                   HasLink(screen, 3), HasLink(screen, 4), HasLink(screen, 5)};
    EXPECT_EQ(linked, (std::vector<bool>{true, false, false, true, false, false}));
    // The link starts where its first card stands.
    EXPECT_FLOAT_EQ(screen->CardItems()[3]->LinkTop()->Position().x, screen->CardItems()[3]->V()->Root->Position().x);
    // A hand of more than six shows six.
    BattleMgr::I().Battle->SelfTroop()->UpdateTroop(Side(kMe, 1, {0, 1, 2, 3, 4, 5, 6, 7})->troop);
    // The troop was changed directly and not by a message, so the window has to be refreshed by
    // hand.
    screen->RefreshOnRoundNtf(nullptr);
    EXPECT_EQ(screen->CardItems().size(), 6U);
}

TEST_F(BattleScreen, ThePlaybackSkipsOneActionAFrameAndShowsThePanelsHalfASecondApart)
{
    const Ptr<UIBattle> screen = OpenWithHand({0, 1, 2, 3, 4, 5});
    BattleMgr::I().Battle->AddRoundActions(1, {});
    const auto act = [](ActionType type, int32_t src) {
        const Ptr<cspb::BattleAction> action = New<cspb::BattleAction>();
        action->actionType = type;
        action->srcPos = src;
        action->paramList = {300, 1, 0, 0, 0};
        return action;
    };
    BattleMgr::I().Battle->AddRoundActions(1, {act(ActionType::RoundStart, 1), act(ActionType::CastSkill, 11),
                                               act(ActionType::OnDmg, 2), act(ActionType::OnDmg, 1),
                                               act(ActionType::OnRecover, 2)});
    screen->TryRefreshBattleInfo(0.5f);
    EXPECT_EQ(screen->ActionIndex(), 1U);
    // The index counts the actions passed. Round start and skill cast show no panel, so two calls
    // of 0.01 are enough to reach the first damage, whose panel then starts the wait.
    screen->TryRefreshBattleInfo(0.01f);
    EXPECT_EQ(screen->ActionIndex(), 2U);
    screen->TryRefreshBattleInfo(0.01f);
    EXPECT_EQ(screen->ActionIndex(), 3U);
    // A panel action holds the next one back for half a second.
    screen->TryRefreshBattleInfo(0.3f);
    EXPECT_EQ(screen->ActionIndex(), 3U);
    // Together with the 0.3 before it this makes the half second: the wait adds up over calls.
    screen->TryRefreshBattleInfo(0.2f);
    EXPECT_EQ(screen->ActionIndex(), 4U);
    screen->TryRefreshBattleInfo(0.5f);
    EXPECT_EQ(screen->ActionIndex(), 5U);
    // All five actions are played, so the index stays at their number however much time is passed
    // in.
    screen->TryRefreshBattleInfo(5);
    EXPECT_EQ(screen->ActionIndex(), 5U);
    // Shown again, the playback starts over on the clock that ran on meanwhile: the first action comes at once.
    screen->Refresh();
    EXPECT_EQ(screen->ActionIndex(), 0U);
    screen->TryRefreshBattleInfo(0.01f);
    EXPECT_EQ(screen->ActionIndex(), 1U);
}

} // namespace
} // namespace Q7::ScriptGame::Battle
