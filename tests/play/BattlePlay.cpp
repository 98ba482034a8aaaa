/*
 * Plays the card battle through its windows as a player would, with taps and swipes, while the
 * sandbox answers as the server and as the opponent. The way leads from the troop editor with
 * three heroes through the room list to the battle, its result and its history. Checks compare
 * three sources: the windows on the screen, the client's battle held by BattleMgr, and the
 * messages that the server received. The helpers build on each other in that order: heroes are
 * picked before rooms are asked for, and a room is joined before a card is played.
 */
#include "game/battle/BattleMgr.h"

#include "boot/app/Boot.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Node.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/rect/RectTransform.h"
#include "game/battle/BattleItems.h"
#include "game/battle/HeroItems.h"
#include "game/battle/LBattle.h"
#include "game/battle/UIBattle.h"
#include "game/battle/UIEditTroop.h"
#include "game/workers/ui/AutoUIPopMgr.h"
#include "protocol/messages/battle.h"
#include "sandbox/battle/BattleService.h"
#include "sandbox/city/City.h"
#include "sandbox/city/rules/Morale.h"
#include "sandbox/game/Session.h"
#include "script/player/LPlayer.h"
#include "support/play/CityPlayTest.h"
#include "ui/widgets/text/QELText.h"
#include "ui/window/WndMgr.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace test {
namespace {

using Q7::ScriptGame::Battle::BattleMgr;
using Q7::ScriptGame::Battle::UIBattle;
using Q7::ScriptGame::Battle::UIEditTroop;

/// The card-battle room against the sandbox's bot, from the troop editor to the result.
class BattlePlay : public CityPlayTest
{
protected:
    static base::Ptr<UIEditTroop> Editor() { return QEL::UI::WndMgr::Get<UIEditTroop>(); }
    static base::Ptr<UIBattle> Screen() { return QEL::UI::WndMgr::Get<UIBattle>(); }

    // True when a tap on a card can count: the battle exists and runs, the round is the player's,
    // and the window is up with no card animation playing. The null check comes first because
    // there may be no battle yet.
    static bool IsMyTurn()
    {
        const auto& battle = BattleMgr::I().Battle;
        return battle && battle->IsRunning() && battle->CurRoundPlayerId == Q7::ScriptCore::LPlayer::I().PlayerId &&
               WindowDriver::IsShown("UIBattle") && !Screen()->IsPlayCardAnim();
    }

    /// Nothing else of the game opens the editor yet: it is opened as the GM panel's button does.
    void OpenTheEditorAndPickThreeHeroes()
    {
        QEL::UI::WndMgr::Show<UIEditTroop>();
        Player.WaitFor("UIEditTroop");
        PlayFor(0.5);
        for (int i = 0; i < 3; ++i) {
            // A chosen hero leaves the list, so the front item is a different hero each time and
            // three taps pick three of them.
            Player.Tap(Editor()->HeroItems().front()->View()->GoImgHero);
            // Gives the list some frames to drop the chosen hero before the front is read again.
            PlayFor(0.3);
        }
    }

    // Needs the editor open with three heroes chosen: with fewer the button sends no request, and
    // the wait for the list would run out.
    void AskForTheRooms()
    {
        Player.Tap("UIEditTroop", "BtnStart");
        Player.WaitFor("UIRoomList");
        PlayFor(0.5);
    }

    /// Taps the first card of the hand and plays until the bot has answered, or the battle is over.
    void PlayACard()
    {
        PlayUntil([] { return IsMyTurn() || !BattleMgr::I().Battle->IsRunning(); }, 20);
        // The wait above also ends when the battle does, and then there is no card to play.
        if (!BattleMgr::I().Battle->IsRunning()) {
            return;
        }
        // Taken before the tap, so that the wait below ends on an action which this card brought
        // about: with 6 stored, it ends at 7 or more.
        const size_t stored = BattleMgr::I().Battle->Actions().size();
        Player.Tap(Screen()->CardItems().front()->V()->Root);
        PlayUntil([&] { return BattleMgr::I().Battle->Actions().size() > stored; }, 10);
    }

    /// The room of the list at that place; the hidden row that they are made from does not count.
    static base::Ref<engine::Node> Room(int index)
    {
        const base::Ref<engine::Node> rooms = WindowDriver::Find("UIRoomList", "Rooms");
        for (int i = 0; i < rooms->ChildCount(); ++i) {
            const base::Ref<engine::Node> room = rooms->GetChild(i);
            // The index is counted down for active rows alone, because the second half is skipped
            // for a hidden one. With a hidden row, A and B, Room(1) passes over the hidden row,
            // takes the index to 0 at A and returns B.
            if (room->ActiveSelf() && index-- == 0) {
                return room;
            }
        }
        throw std::runtime_error("the room list is shorter");
    }

    // Needs the editor open with three heroes chosen, and leaves the battle running with its
    // window shown. The battle is asked about once the window is up, when it surely exists.
    void JoinTheBot()
    {
        AskForTheRooms();
        Player.Tap(Room(0)->Find("BtnJoin"));
        PlayUntil([] { return WindowDriver::IsShown("UIBattle") && BattleMgr::I().Battle->IsRunning(); }, 10);
        PlayFor(1);
    }

    // Read from the battle's data, not from what the window draws.
    int64_t EnemyHp() const { return BattleMgr::I().Battle->EnemyTroop()->HP(); }

    /// A card's level stands inside the card, clear of the sliced edge where its corners round off, and its words fit
    /// the label.
    static void ExpectTheLevelWithinTheCard(const Q7::ScriptGame::Battle::UIHeroInfoView& view)
    {
        const base::Ref<engine::Node> card = view.GoImgHero;
        const base::Ref<engine::Node> level = view.TxtLevel->GetNode();
        const base::Rect cardRect = ScreenRectOf(card);
        const base::Rect levelRect = ScreenRectOf(level);
        const base::Ptr<engine::Sprite>& sprite = card->GetComponent<engine::Image>()->GetSprite();
        // A failure here leaves this helper but not the test that called it. Without a border
        // there would be no edge to keep clear of.
        ASSERT_TRUE(sprite && sprite->HasBorder());
        // The border is in the card's local units and the rectangles are in screen pixels. A card
        // 200 units wide that is drawn 100 pixels wide gives 0.5, so a border of 20 units covers
        // 10 pixels.
        const float scale = cardRect.width / card->GetComponent<engine::RectTransform>()->LocalRect().width;
        const base::Vector4 edge = sprite->Border * scale;
        // Half a pixel for the rounding of the screen's corners.
        constexpr float kSlack = 0.5F;
        // The border's x and y shrink the lower ends and its z and w the upper ends of the card's
        // rectangle.
        const base::Rect inside =
            base::Rect::MinMaxRect(cardRect.x + edge.x - kSlack, cardRect.y + edge.y - kSlack,
                                   cardRect.XMax() - edge.z + kSlack, cardRect.YMax() - edge.w + kSlack);
        const std::string text = view.TxtLevel->GetText();
        // An empty label would fit anywhere and make the checks below say nothing.
        EXPECT_FALSE(text.empty());
        EXPECT_GE(levelRect.x, inside.x) << text;
        EXPECT_GE(levelRect.y, inside.y) << text;
        EXPECT_LE(levelRect.XMax(), inside.XMax()) << text;
        EXPECT_LE(levelRect.YMax(), inside.YMax()) << text;
        // The preferred size is in local units, so it is compared with the label's local rectangle
        // and not with the one on the screen.
        const base::Rect levelLocal = level->GetComponent<engine::RectTransform>()->LocalRect();
        EXPECT_LE(view.TxtLevel->PreferredWidth(), levelLocal.width) << text;
        EXPECT_LE(view.TxtLevel->PreferredHeight(), levelLocal.height) << text;
    }
};

TEST_F(BattlePlay, ThreeHeroesOpenARoomTheBotJoinsAndTheCardsAreFoughtToTheResultAndItsHistory)
{
    EnterCity();
    // Opened without the helper, since the start button has to be tried before any hero is chosen.
    QEL::UI::WndMgr::Show<UIEditTroop>();
    Player.WaitFor("UIEditTroop");
    PlayFor(0.5);
    // Without three heroes there is nothing to ask for.
    Player.Tap("UIEditTroop", "BtnStart");
    PlayFor(0.5);
    EXPECT_TRUE(Server.Received<cspb::BattleRoomListReq>().empty());
    const size_t heroes = Editor()->HeroItems().size();
    for (int i = 0; i < 3; ++i) {
        Player.Tap(Editor()->HeroItems().front()->View()->GoImgHero);
        PlayFor(0.3);
    }
    // Each chosen hero leaves the list for its slot.
    EXPECT_EQ(Editor()->HeroItems().size(), heroes - 3);
    for (const auto& item : Editor()->HeroItems()) {
        ExpectTheLevelWithinTheCard(*item->View());
    }
    // The heroes left stand in the middle of their list, as the chosen ones do above them.
    const base::Rect list = ScreenRectOf(WindowDriver::Find("UIEditTroop", "HeroList/Viewport"));
    // Both begin at the opposite edge, so the first card replaces them. Cards from 120 to 680 in a
    // list from 100 to 700 leave 20 on either side, which counts as centred; 2 pixels of
    // difference are allowed.
    float left = list.XMax();
    float right = list.x;
    for (const auto& item : Editor()->HeroItems()) {
        const base::Rect card = ScreenRectOf(item->View()->GoImgHero);
        left = std::min(left, card.x);
        right = std::max(right, card.XMax());
    }
    EXPECT_NEAR(left - list.x, list.XMax() - right, 2);
    Screenshot("battle-edit-troop");

    AskForTheRooms();
    EXPECT_EQ(Room(0)->Find("TxtRoom")->GetComponent<QEL::UI::QELText>()->GetText(), "player9000001");
    Screenshot("battle-room-list");
    Player.Tap("UIRoomList", "BtnCreate");
    Player.WaitFor("UIRoomWait");
    const auto create = Server.Received<cspb::JoinBattleRoomReq>();
    ASSERT_EQ(create.size(), 1U);
    // Creating a room uses the same message as joining one, with 0 in place of a room's id.
    EXPECT_EQ(create.front()->roomID, 0);
    EXPECT_EQ(create.front()->troopList.size(), 3U);
    Screenshot("battle-room-wait");

    // The bot joins; the editor gives way to the battle.
    PlayUntil([] { return WindowDriver::IsShown("UIBattle"); }, 10);
    PlayFor(1);
    EXPECT_FALSE(WindowDriver::IsShown("UIRoomWait"));
    EXPECT_FALSE(WindowDriver::IsShown("UIEditTroop"));
    EXPECT_EQ(EnemyHp(), sandbox::BattleService::MaxHp);
    Screenshot("battle-start");

    PlayACard();
    PlayFor(1.2);
    EXPECT_LT(EnemyHp(), sandbox::BattleService::MaxHp);
    // The window plays the stored actions back one after another; an index above 0 shows that it
    // has begun.
    EXPECT_GT(Screen()->ActionIndex(), 0U);
    EXPECT_EQ(Server.Received<cspb::BattleRoundStartReq>().size(), 1U);
    Screenshot("battle-playback");

    // The attributes come from the server, one title and its rows per side.
    Player.Tap("UIBattle", "BtnAttr");
    Player.WaitFor("UIAttrList");
    PlayFor(0.5);
    const base::Ref<engine::Node> rows = WindowDriver::Find("UIAttrList", "Content");
    std::vector<std::string> names;
    for (int i = 0; i < rows->ChildCount(); ++i) {
        // Skips hidden rows, so that just the rows a player can see are compared, in their order.
        if (rows->GetChild(i)->ActiveSelf()) {
            names.push_back(rows->GetChild(i)->Find("TxtName")->GetComponent<QEL::UI::QELText>()->GetText());
        }
    }
    EXPECT_EQ(names, (std::vector<std::string>{"<color=#00FF19>【我方】</color>", "Attack", "Defence", "Health",
                                               "<color=#F8792C>【敌方】</color>", "Attack", "Defence", "Health"}));
    Screenshot("battle-attributes");
    Player.Tap("UIAttrList", "BtnClose");
    PlayFor(0.5);

    // The limit of 20 rounds keeps a battle that does not end from holding the test here; the wait
    // for the result then fails instead.
    for (int round = 0; round < 20 && BattleMgr::I().Battle->IsRunning(); ++round) {
        PlayACard();
    }
    Player.WaitFor("UIBattleResult");
    PlayFor(0.5);
    const auto end = Server.Received<cspb::BattleEndNtf>();
    EXPECT_EQ(Player.Text("UIBattleResult", "TxtResult"), "战斗胜利");
    Screenshot("battle-result");

    Player.Tap("UIBattleResult", "BtnHistory");
    Player.WaitFor("UIBattleHistory");
    PlayFor(0.5);
    const std::string history = Player.Text("UIBattleHistory", "TxtActions");
    // Searching backwards from position 0 can match nowhere but at the start, so 0 means that the
    // history begins with this title.
    EXPECT_EQ(history.rfind("<b><color=#FFFF00>【回合1】</color></b>\n\n", 0), 0U) << history;
    EXPECT_NE(history.find("消除了"), std::string::npos);
    Screenshot("battle-history");
    // The log begins at the top of its view, below both sides, as tall as its lines, and a swipe scrolls it there.
    const base::Ref<engine::Node> log = Player.Find("UIBattleHistory", "TxtActions");
    const base::Rect view = ScreenRectOf(Player.Find("UIBattleHistory", "Actions/Viewport"));
    EXPECT_FALSE(view.Overlaps(ScreenRectOf(Player.Find("UIBattleHistory", "TroopInfo2"))));
    // Measured before the swipe, as the mark against which the scrolling is judged further down.
    const base::Rect opened = ScreenRectOf(log);
    EXPECT_NEAR(opened.YMax(), view.YMax(), 2);
    const float scale = opened.width / log->GetComponent<engine::RectTransform>()->LocalRect().width;
    // The preferred height is in local units and is scaled to pixels first; the added pixel allows
    // for rounding.
    EXPECT_GE(opened.height + 1, log->GetComponent<QEL::UI::QELText>()->PreferredHeight() * scale);
    // An ASSERT, because a log that fits its view has nothing to scroll and the swipe would prove
    // nothing.
    ASSERT_GT(opened.height, view.height) << "a whole battle's history is longer than its view";
    // Screen y grows upwards, so this drags the log up by half a view. In a view 400 high the
    // swipe covers 200, and the log must have moved by more than 100.
    Player.Thumb.Swipe(view.Center(), view.Center() + base::Vector2(0, view.height / 2), 10);
    PlayFor(0.5);
    EXPECT_GT(ScreenRectOf(log).y, opened.y + view.height / 4) << "the swipe scrolled the log";
    Screenshot("battle-history-scrolled");
    // After the end, closing the history leaves the room.
    Player.Tap("UIBattleHistory", "BtnClose");
    PlayUntil([] { return !WindowDriver::IsShown("UIBattle") && !WindowDriver::IsShown("UIBattleHistory"); }, 5);
}

TEST_F(BattlePlay, TheLinksKeepClearOfTheCountersAndTheBotsRoundDimsTheHand)
{
    EnterCity();
    OpenTheEditorAndPickThreeHeroes();
    JoinTheBot();
    PlayUntil([] { return IsMyTurn(); }, 20);
    PlayFor(0.5);

    // The links above and below the hand's groups touch neither the skills' counters nor the cards.
    std::vector<base::Rect> taken;
    for (int i = 1; i <= 3; ++i) {
        // The three counters and the cards of the hand are gathered in one list, against which
        // each visible link is tested.
        taken.push_back(ScreenRectOf(Player.Find("UIBattle", base::Format("Txt_SkillTotalErase{0}", i))));
    }
    for (const auto& card : Screen()->CardItems()) {
        taken.push_back(ScreenRectOf(card->V()->Root));
    }
    int links = 0;
    for (const base::Ptr<engine::Node>& link : Player.Find("UIBattle", "Links")->Children()) {
        if (!link->ActiveSelf()) {
            continue;
        }
        ++links;
        for (const base::Rect& other : taken) {
            EXPECT_FALSE(ScreenRectOf(link).Overlaps(other)) << link->Name;
        }
    }
    // With no visible link the loop above would pass without having compared anything.
    EXPECT_GT(links, 0);

    // The layer that covers the hand in the bot's round darkens its cards too. The sandbox's bot answers at once, so
    // its round is shown as the round's notice would show it.
    const base::Vector2 middle = ScreenCentreOf(Screen()->CardItems().front()->V()->Root);
    // Takes a new picture at each call and adds up the three colour channels of one pixel on the
    // first card, so the same spot is read before and after the overlay.
    const auto brightness = [&] {
        const base::Color32 pixel =
            Pictures.Take()->GetPixel(static_cast<int>(middle.x), static_cast<int>(middle.y) + 36);
        return pixel.r + pixel.g + pixel.b;
    };
    const int bright = brightness();
    WindowDriver::Find("UIBattle", "Overlay")->SetActive(true);
    // The overlay has to be drawn in a frame before the next picture can show it.
    PlayFrame();
    Screenshot("battle-bots-round");
    // The pixel must lose more than a quarter of its brightness: from 600 it has to fall below
    // 450.
    EXPECT_LT(brightness(), bright * 3 / 4);
}

TEST_F(BattlePlay, TheRoomListClosesByItsCrossOrATapBesideItAndTheEditorAsksAgain)
{
    EnterCity();
    OpenTheEditorAndPickThreeHeroes();
    AskForTheRooms();
    Screenshot("battle-room-list-cross");
    // The panel itself keeps the list open.
    Player.Tap("UIRoomList", "Title");
    // Leaves time for a closing to happen, so that a list still shown means the tap did not close
    // it.
    PlayFor(0.5);
    EXPECT_TRUE(WindowDriver::IsShown("UIRoomList"));

    Player.Tap("UIRoomList", "BtnClose");
    PlayUntil([] { return !WindowDriver::IsShown("UIRoomList"); }, 5);
    EXPECT_TRUE(WindowDriver::IsShown("UIEditTroop"));

    AskForTheRooms();
    // The second asking sends a request of its own instead of showing the first list again.
    EXPECT_EQ(Server.Received<cspb::BattleRoomListReq>().size(), 2U);
    const base::Rect panel = ScreenRectOf(WindowDriver::Find("UIRoomList", "Panel"));
    // Halfway between the screen's corner and the panel's: for a panel that begins at 200, 100
    // this is 100, 50, which lies outside it.
    Player.Thumb.Tap(base::Vector2(panel.x / 2, panel.y / 2));
    PlayUntil([] { return !WindowDriver::IsShown("UIRoomList"); }, 5);
    EXPECT_TRUE(WindowDriver::IsShown("UIEditTroop"));
    EXPECT_TRUE(Server.Received<cspb::JoinBattleRoomReq>().empty());
}

TEST_F(BattlePlay, ALongPressShowsAHerosDetailWhoseValuesSayWhatTheyAreAndWhoseCrossClosesIt)
{
    EnterCity();
    QEL::UI::WndMgr::Show<UIEditTroop>();
    Player.WaitFor("UIEditTroop");
    PlayFor(0.5);
    // Held down for a second and then released, because a short tap would choose the hero instead
    // of showing its detail.
    Player.Thumb.Press(ScreenCentreOf(Editor()->HeroItems().front()->View()->GoImgHero));
    PlayFor(1);
    Player.Thumb.Release();
    Player.WaitFor("UIHeroDetail");
    PlayFor(0.5);
    Screenshot("battle-hero-detail");
    EXPECT_EQ(Player.Text("UIHeroDetail", "TxtLevel"), "5");
    const std::vector<std::string> parts = {"LevelTitle",    "TxtLevel",     "ProfessionTitle",
                                            "TxtProfession", "SoldierTitle", "TxtSoldier",
                                            "Stars",         "TxtName",      "BtnClose"};
    for (size_t i = 0; i < parts.size(); ++i) {
        // Starting at i + 1 compares each pair once and no part with itself: 36 pairs for the nine
        // parts.
        for (size_t j = i + 1; j < parts.size(); ++j) {
            EXPECT_FALSE(ScreenRectOf(WindowDriver::Find("UIHeroDetail", parts[i]))
                             .Overlaps(ScreenRectOf(WindowDriver::Find("UIHeroDetail", parts[j]))))
                << parts[i] << " and " << parts[j];
        }
    }
    Player.Tap("UIHeroDetail", "BtnClose");
    PlayUntil([] { return !WindowDriver::IsShown("UIHeroDetail"); }, 5);
    EXPECT_TRUE(WindowDriver::IsShown("UIEditTroop"));
    // The hero was looked at, not chosen.
    EXPECT_EQ(Editor()->HeroItems().size(), 6U);
}

TEST_F(BattlePlay, AQuitInTheMiddleEndsTheBattleLostAndTheNextOneStarts)
{
    EnterCity();
    OpenTheEditorAndPickThreeHeroes();
    JoinTheBot();
    PlayACard();
    PlayFor(1);

    Player.Tap("UIBattle", "BtnExit");
    Player.WaitFor("UIBattleExit");
    Player.Tap("UIBattleExit", "BtnOk");
    Player.WaitFor("UIBattleResult");
    EXPECT_EQ(Player.Text("UIBattleResult", "TxtResult"), "战斗失败");
    // The ended battle stays in BattleMgr, so it can still be asked and must say that it no longer
    // runs.
    EXPECT_FALSE(BattleMgr::I().Battle->IsRunning());
    Player.Tap("UIBattleResult", "BtnExit");
    PlayUntil([] { return !WindowDriver::IsShown("UIBattle"); }, 5);

    // Holding the first battle keeps it alive, so the second cannot be given the same address and
    // the comparison below is a true one.
    const base::Ptr<Q7::ScriptGame::Battle::LBattle> first = BattleMgr::I().Battle;
    OpenTheEditorAndPickThreeHeroes();
    JoinTheBot();
    EXPECT_NE(BattleMgr::I().Battle, first);
    EXPECT_TRUE(BattleMgr::I().Battle->IsRunning());
    EXPECT_TRUE(BattleMgr::I().Battle->Actions().empty());
}

TEST_F(BattlePlay, TheDaysReportWaitsForTheEndOfTheBattleAndShowsInTheCity)
{
    using Q7::ScriptGame::AutoUIPopMgr;
    EnterCity();
    OpenTheEditorAndPickThreeHeroes();
    JoinTheBot();
    // Closes the day in the server's city while the battle is on, which makes the report come at a
    // moment when it must not show.
    OnCity([](sandbox::City& city) { sandbox::morale::CloseDay(city); });
    PlayUntil([] { return !AutoUIPopMgr::I().Poppers().empty(); }, 10);
    // The report is queued by now; two more seconds give it the chance to show wrongly before the
    // checks.
    PlayFor(2);
    EXPECT_TRUE(AutoUIPopMgr::I().CurrentName().empty());
    EXPECT_FALSE(WindowDriver::IsShown(AutoUIPopMgr::I().Poppers().front().UIName));
    Screenshot("battle-no-report");

    Player.Tap("UIBattle", "BtnExit");
    Player.WaitFor("UIBattleExit");
    Player.Tap("UIBattleExit", "BtnOk");
    Player.WaitFor("UIBattleResult");
    PlayFor(1);
    EXPECT_TRUE(AutoUIPopMgr::I().CurrentName().empty()) << "the result still stands over the city";
    Player.Tap("UIBattleResult", "BtnExit");
    PlayUntil([] { return !WindowDriver::IsShown("UIBattle"); }, 5);
    // The window's name goes on after this prefix, so the full name is taken from the manager once
    // the report is current.
    PlayUntil([] { return AutoUIPopMgr::I().CurrentName().starts_with("UIWorkerSatisfyReport-"); }, 10);
    Player.WaitFor(AutoUIPopMgr::I().CurrentName());
    Screenshot("battle-over-report");
}

TEST_F(BattlePlay, ALogOutDuringABattleLeavesNothingRunningAndTheNextBattleStarts)
{
    EnterCity();
    OpenTheEditorAndPickThreeHeroes();
    JoinTheBot();
    // Restarts without leaving the battle first, so the log-out itself has to end it.
    Q7::ScriptCore::Boot::I()->Restart();
    PlayUntil([&] { return IsInCity() && Player.IsShown("UIHud"); }, 120);
    EXPECT_FALSE(BattleMgr::I().Battle->IsRunning());
    PlayFor(2);

    OpenTheEditorAndPickThreeHeroes();
    JoinTheBot();
    // This line in the log would mean that the first battle still counted as running when the
    // second was started.
    EXPECT_EQ(Log.Count("Battle is running!"), 0);
}

} // namespace
} // namespace test
