/*
 * Drives rewards from the server message to the icons that land on the HUD counters. The fixture
 * starts the player, HUD and reward singletons over baked sample tables, then feeds messages in
 * through the message handler or calls the reward and icon managers directly. A box of rewards
 * opens a panel that reveals them one by one; once that has finished, a tap hands them to the icon
 * manager, which plays one flight window for each reward. The tests share these singletons and the
 * icon configuration, so the fixture has to take both down again after each test.
 */
#include "config/tables/assets.h"
#include "core/singleton/SingletonConfig.h"
#include "engine/loop/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"
#include "engine/ui/scroll/ScrollRect.h"
#include "game/RegisterTypes.h"
#include "game/hud/HudMgr.h"
#include "game/hud/UIHud.h"
#include "game/hud/reward/FlyIconConfig.h"
#include "game/hud/reward/FlyIconMgr.h"
#include "game/hud/reward/RewardAnimCtrl.h"
#include "game/hud/reward/RewardMgr.h"
#include "game/hud/reward/UIFlyIcon.h"
#include "game/hud/reward/UIReward.h"
#include "game/kit/assets/PlayerAssetMgr.h"
#include "game/kit/helpers/UIItemComponent.h"
#include "game/kit/redpoint/RedPointMgr.h"
#include "net/messages/MessageMgr.h"
#include "protocol/messages/common.h"
#include "protocol/messages/player.h"
#include "script/player/LPlayer.h"
#include "support/core/CoreTest.h"
#include "support/game/CityHud.h"
#include "support/ui/ViewChecks.h"
#include "support/ui/WindowTest.h"
#include "tablebaker/TableStep.h"
#include "ui/UIHelper.h"
#include "ui/root/UICamera.h"
#include "ui/widgets/images/QELImage.h"

namespace Q7::ScriptGame {
namespace {

using FlyIcon::FlyIconConfig;
using FlyIcon::FlyIconMgr;
using FlyIcon::UIFlyIcon;
using Reward::RewardMgr;
using Reward::UIReward;
using XCfg::RssIDType;

// An item rather than a resource, which gives the tests a reward that flies to the bottom of the
// screen instead of to a counter on the resource bar.
constexpr std::int64_t kAxle = XCfg::ItemIDType::PaddleWheel1;

// Builds one entry of a reward message from an id and an amount, the form that both the
// notification and the icon manager's calculations take.
Ptr<cspb::IDVal> Asset(std::int64_t id, std::int64_t val)
{
    Ptr<cspb::IDVal> asset = New<cspb::IDVal>();
    asset->id = id;
    asset->val = val;
    return asset;
}

// Projects a position in the UI's world through the UI camera and drops the depth, so that a HUD
// counter can be compared in pixels with the icon positions a flight reports.
Vector2 OnScreen(Vector3 uiWorld)
{
    const Vector3 screen = UI::UICamera::Instance()->WorldToScreenPoint(uiWorld);
    return {screen.x, screen.y};
}

/// Rewards over the HUD, with the sample tables.
class Rewards : public test::WindowTest
{
protected:
    // Types and texts are registered before the UI starts, and the HUD opens last, when the
    // managers have been initialised.
    void SetUp() override
    {
        RegisterTypes();
        test::SetTexts({{"LC_MENU_reward_title", "Rewards"}, {"LC_MENU_reward_desc", "Tap anywhere to collect"}});
        StartUi("",
                {"hud", "kit", "design", "config", "management", "storm", "exploration", "fishing", "weather", "battle",
                 "engine", "gather", "story", "unlock", "quest"},
                [](baker::Baker& baker) { baker.AddStep(std::make_unique<baker::TableStep>()); });
        PlayerAssetMgr::I().Init();
        LPlayer::I().Init();
        RedPointMgr::I().Init();
        HudMgr::I().Init();
        FlyIconMgr::I().Init();
        RewardMgr::I().Init();
        test::OpenCityHud(*this);
    }

    // The managers go down in the reverse of the order in which they came up. The icon
    // configuration is cleared first, so that one set by a test does not carry over into the next.
    void TearDown() override
    {
        SingletonConfig<FlyIconConfig>::Set(nullptr);
        RewardMgr::I().DeInit();
        FlyIconMgr::I().DeInit();
        HudMgr::I().DeInit();
        RedPointMgr::I().DeInit();
        LPlayer::I().DeInit();
        PlayerAssetMgr::I().DeInit();
        WindowTest::TearDown();
    }

    // Hands the message straight to the handler, so the rewards take the path of a server
    // notification without a connection. The list is moved into the message.
    static void Notify(std::vector<Ptr<cspb::IDVal>> rewards, cspb::RewardShowType showType)
    {
        Ptr<cspb::RewardsNtf> ntf = New<cspb::RewardsNtf>();
        ntf->rewards = std::move(rewards);
        ntf->showType = showType;
        MessageMgr::HandleMessage(ntf);
    }

    // Counts the windows that are playing and not the size of the list, because finished windows
    // stay in the list to be used again.
    static int Flying()
    {
        return static_cast<int>(std::ranges::count_if(FlyIconMgr::I().FlyIcons(),
                                                      [](const Ptr<UIFlyIcon>& window) { return window->IsPlaying; }));
    }

    static bool Revealed(const Ptr<UIReward>& panel) { return panel->AnimCtrl()->IsFinish(); }

    // A point close to the corner where screen coordinates begin, on the dimmed area around the
    // panel.
    void TapOutsideThePanel() { Player.Thumb.Tap(Vector2(60, 60)); }
};

TEST_F(Rewards, TheirViewsMatchTheirTemplates)
{
    EXPECT_EQ(test::FindViewFaults(), std::vector<std::string>{});
}

TEST_F(Rewards, ABoxRevealsTheRewardsAndATapSendsThemToTheirCountersAndCloses)
{
    Notify({Asset(RssIDType::RssIDWood, 50)}, cspb::RewardShowType::RewardShowTypeFly);
    Step();
    // The fly type opens no panel; only the box type below does.
    EXPECT_FALSE(Player.IsShown("UIReward"));

    Notify({Asset(RssIDType::RssIDWood, 50), Asset(RssIDType::RssIDFood, 20), Asset(kAxle, 2)},
           cspb::RewardShowType::RewardShowTypeBox);
    Step();
    ASSERT_TRUE(Player.IsShown("UIReward"));
    const Ptr<UIReward> panel = WndMgr::Get<UIReward>();
    ASSERT_EQ(panel->Items().size(), 3U);
    // The panel keeps the order of the message, so the third entry is the item.
    EXPECT_EQ(panel->Items()[2]->GetChild(0)->GetComponent<UIItemComponent>()->CurItemCfgId(), kAxle);

    // A tap during the reveal does nothing.
    TapOutsideThePanel();
    // After the reveal, a tap closes the panel within the 0.35 s that the steps below add up to.
    // Still being open after 0.4 s therefore means that this tap was ignored, not that it is slow
    // to act.
    RunFor(0.4);
    EXPECT_TRUE(Player.IsShown("UIReward"));
    EXPECT_EQ(Flying(), 0);

    RunUntil([&] { return Revealed(panel); }, 5);
    Screenshot("rewards");
    TapOutsideThePanel();
    RunFor(0.1);
    // The flights start between 0.1 s and 0.2 s after the tap, while the panel is still closing,
    // and the panel is gone by 0.35 s.
    EXPECT_EQ(Flying(), 0);
    RunFor(0.1);
    EXPECT_EQ(Flying(), 3);
    RunFor(0.15);
    EXPECT_FALSE(Player.IsShown("UIReward"));

    // Each lands on its counter: wood and food on the resource bar, the item at the bottom of the screen.
    const auto& windows = FlyIconMgr::I().FlyIcons();
    std::vector<Vector2> ends;
    // The three flights started together, so waiting for the first to reach its end stage is
    // enough to read all of them. The second condition stops the wait if that window has already
    // finished.
    RunUntil([&] { return windows[0]->CurrentStage() == UIFlyIcon::Stage::End || !windows[0]->IsPlaying; }, 5);
    // Takes the last icon of a flight. A flight without icons gives a point off the screen, which
    // fails the distance checks instead of reading from an empty list.
    const auto last = [](const Ptr<UIFlyIcon>& window) {
        const std::vector<Vector3> icons = window->IconScreenPositions();
        return icons.empty() ? Vector2(-1, -1) : Vector2(icons.back().x, icons.back().y);
    };
    // The windows follow the order of the rewards: wood, food, item. Icons may be up to 30 pixels
    // off, since the moment of reading falls on a frame and not exactly on the landing.
    EXPECT_LT((last(windows[0]) - OnScreen(HudMgr::I().GetWoodNodePos())).Magnitude(), 30);
    EXPECT_LT((last(windows[1]) - OnScreen(HudMgr::I().GetFoodNodePos())).Magnitude(), 30);
    EXPECT_LT((last(windows[2]) - OnScreen(HudMgr::I().GetScreenBottomCenter())).Magnitude(), 30);
    RunFor(0.1);
    EXPECT_EQ(Flying(), 0);
}

TEST_F(Rewards, ATapAnywhereCollectsAndTheLineThatSaysSoIsPlain)
{
    // A reward, the title, the line at the bottom, the middle of the panel and the dimmed screen around it.
    for (const std::string place : {"reward", "LabTitle", "LabDesc", "Frame", "outside"}) {
        SCOPED_TRACE(place);
        Notify({Asset(RssIDType::RssIDWood, 50), Asset(RssIDType::RssIDFood, 20)},
               cspb::RewardShowType::RewardShowTypeBox);
        // The panel is fetched right after the message with no frame in between, and again in
        // every round, as the round before has closed it.
        const Ptr<UIReward> panel = WndMgr::Get<UIReward>();
        ASSERT_TRUE(panel);
        RunUntil([&] { return Revealed(panel); }, 5);
        EXPECT_EQ(Player.Text("UIReward", "LabDesc"), "Tap anywhere to collect");
        // The reward is taken from the panel's item list, while the other places inside the panel
        // are nodes found by name.
        if (place == "reward") {
            Player.Thumb.Tap(panel->Items().at(0));
        } else if (place == "outside") {
            TapOutsideThePanel();
        } else {
            Player.Thumb.Tap(test::WindowDriver::Find("UIReward", place));
        }
        RunFor(0.4);
        EXPECT_FALSE(Player.IsShown("UIReward"));
        // Lets the flights of this round finish, so that the next one begins with none in the air.
        RunUntil([] { return Flying() == 0; }, 5);
    }
}

TEST_F(Rewards, ADragOverALongListScrollsItAndCollectsNothing)
{
    std::vector<Ptr<cspb::IDVal>> many;
    // Twenty rewards overflow the three rows that fit without scrolling, so the list has somewhere
    // to go.
    for (int index = 0; index < 20; ++index) {
        many.push_back(Asset(RssIDType::RssIDWood, index + 1));
    }
    RewardMgr::ShowRewards(many);
    const Ptr<UIReward> panel = WndMgr::Get<UIReward>();
    ASSERT_TRUE(panel);
    RunUntil([&] { return Revealed(panel); }, 5);
    const Ref<engine::ScrollRect> list = panel->AnimCtrl()->UiScroll;
    // Axis 1 is the vertical one; 0 is the last row, where the reveal ends.
    const float before = list->NormalizedPosition(1);
    const Vector2 middle = test::ScreenCentreOf(test::WindowDriver::Find("UIReward", "Rewards"));
    // The reveal leaves the list at its last row, so the finger pulls it back towards the first.
    Player.Thumb.Swipe(middle, middle - Vector2(0, 200), 8);
    // Longer than a tap needs to close the panel, so a drag mistaken for a tap would show up in
    // the checks below.
    RunFor(0.5);
    EXPECT_NE(list->NormalizedPosition(1), before);
    EXPECT_TRUE(Player.IsShown("UIReward"));
    EXPECT_EQ(Flying(), 0);
}

TEST_F(Rewards, RewardsThatArriveWhileATapClosesThePanelStayShownAndTheTappedOnesFly)
{
    Notify({Asset(RssIDType::RssIDWood, 50)}, cspb::RewardShowType::RewardShowTypeBox);
    const Ptr<UIReward> panel = WndMgr::Get<UIReward>();
    RunUntil([&] { return panel && Revealed(panel); }, 5);
    TapOutsideThePanel();
    // No frame runs between the tap and this message, so the new rewards reach a panel that has
    // begun to close.
    Notify({Asset(RssIDType::RssIDDiamond, 5), Asset(RssIDType::RssIDFood, 8)},
           cspb::RewardShowType::RewardShowTypeBox);
    // Runs past the 0.35 s in which the close would have ended, to prove that the new rewards
    // called it off.
    RunFor(0.5);

    EXPECT_TRUE(Player.IsShown("UIReward"));
    EXPECT_TRUE(panel->IsShowing());
    // The new rewards replace the old one: two entries, not three.
    EXPECT_EQ(panel->Rewards().size(), 2U);
    // Only the tapped wood has a flight. The diamonds and the food wait in the panel for a tap of
    // their own.
    ASSERT_EQ(FlyIconMgr::I().FlyIcons().size(), 1U);
    EXPECT_EQ(FlyIconMgr::I().FlyIcons()[0]->ExplosionPositions().size(), 6U) << "the 50 wood of the tap";
}

TEST_F(Rewards, TheConfigurationDecidesHowManyIconsAnAmountShows)
{
    Ptr<FlyIconConfig> config = New<FlyIconConfig>();
    config->RssInHud = {RssIDType::RssIDWood};
    // The singleton and the test hold the same object, so the scales assigned further down take
    // effect without setting it again.
    SingletonConfig<FlyIconConfig>::Set(config);
    const auto count = [](std::int64_t id, std::int64_t val) { return FlyIconMgr::GetRssShowCount(*Asset(id, val)); };
    // Without any scales the amount itself is the count.
    EXPECT_EQ(count(RssIDType::RssIDWood, 1000), 1000);

    // Each interval is a lower bound, an upper bound and the icon count for amounts between them.
    // So 99 falls into 0 to 100 and shows 3, while 1000 falls into 100 to 10000 and shows 8.
    config->RssNumScales = {{RssIDType::RssIDWood, {{0, 100, 3}, {100, 10000, 8}}}, {RssIDType::RssIDFood, {}}};
    EXPECT_EQ(count(RssIDType::RssIDWood, 1000), 8);
    EXPECT_EQ(count(RssIDType::RssIDWood, 99), 3);
    EXPECT_EQ(count(RssIDType::RssIDWood, 20000), 8) << "past every interval: the last one";
    EXPECT_EQ(count(RssIDType::RssIDFood, 70), 70) << "no intervals";
    EXPECT_EQ(count(RssIDType::RssIDIron, 70), 70) << "no entry";

    // At most forty icons fly, and a flight of none still runs its course.
    FlyIconMgr::I().ShowFromUI(RssIDType::RssIDIron, 1000, Vector3::Zero);
    // The first flight is still playing, so this one gets a window of its own.
    FlyIconMgr::I().ShowFromUI(RssIDType::RssIDIron, 0, Vector3::Zero);
    Step();
    ASSERT_EQ(FlyIconMgr::I().FlyIcons().size(), 2U);
    EXPECT_EQ(FlyIconMgr::I().FlyIcons()[0]->IconScreenPositions().size(), 40U);
    EXPECT_EQ(FlyIconMgr::I().FlyIcons()[1]->IconScreenPositions().size(), 0U);
    EXPECT_TRUE(FlyIconMgr::I().FlyIcons()[1]->IsPlaying);
    // Covers a whole flight from spread to landing, so both windows must be idle by now.
    RunFor(2.2);
    EXPECT_EQ(Flying(), 0);
}

TEST_F(Rewards, EachAssetFliesToWhereTheHudCountsIt)
{
    Ptr<FlyIconConfig> config = New<FlyIconConfig>();
    config->RssInHud = {RssIDType::RssIDWood};
    SingletonConfig<FlyIconConfig>::Set(config);
    const HudMgr& hud = HudMgr::I();
    // If wood and food shared a position, the cases below could not tell one counter from the
    // other.
    ASSERT_NE(hud.GetWoodNodePos(), hud.GetFoodNodePos());
    // Food and diamonds reach their own counters although the configuration lists only wood. Iron
    // and the item fall back to the bottom centre, and the last id gets the zero vector.
    const std::vector<std::pair<std::int64_t, Vector3>> cases{
        {RssIDType::RssIDFood, hud.GetFoodNodePos()}, {RssIDType::RssIDDiamond, hud.GetDiamondNodePos()},
        {RssIDType::RssIDWood, hud.GetWoodNodePos()}, {RssIDType::RssIDIron, hud.GetScreenBottomCenter()},
        {kAxle, hud.GetScreenBottomCenter()},         {11160001, Vector3::Zero},
    };
    for (const auto& [id, end] : cases) {
        SCOPED_TRACE(id);
        EXPECT_EQ(FlyIconMgr::GetEndPos(*Asset(id, 1)), end);
    }
}

TEST_F(Rewards, FlightsSpreadPauseAndFlyAndTheirWindowsAreUsedAgain)
{
    Ptr<FlyIconConfig> config = New<FlyIconConfig>();
    SingletonConfig<FlyIconConfig>::Set(config);
    const Vector3 start(300, 900, 0);
    const Vector3 end(600, 1700, 0);
    for (int flight = 0; flight < 3; ++flight) {
        // No frame runs between the calls and no flight has ended, so each call needs a new
        // window.
        FlyIconMgr::I().ShowFromUI(XCfg::Rss::I().Get(RssIDType::RssIDWood)->Displaykey, start, end, 5);
    }
    ASSERT_EQ(FlyIconMgr::I().FlyIcons().size(), 3U);
    const Ptr<UIFlyIcon> first = FlyIconMgr::I().FlyIcons()[0];
    for (const Vector3& point : first->ExplosionPositions()) {
        // The extra 0.01 allows for rounding at the rim of the circle.
        EXPECT_LE((point - start).Magnitude(), config->ExplosionRadius + 0.01f);
    }

    // The checks sample one flight on its way: waiting at 0.55 s, flying at 1.05 s and finished at
    // 2.15 s.
    RunFor(0.55);
    EXPECT_EQ(first->CurrentStage(), UIFlyIcon::Stage::Delay);
    const std::vector<Vector3> spread = first->IconScreenPositions();
    for (std::size_t icon = 0; icon < spread.size(); ++icon) {
        // During the pause the icons rest on their spread points. Depth is left out, because only
        // the place on the screen matters.
        EXPECT_LT((Vector2(spread[icon].x, spread[icon].y) -
                   Vector2(first->ExplosionPositions()[icon].x, first->ExplosionPositions()[icon].y))
                      .Magnitude(),
                  8);
    }
    RunFor(0.5);
    EXPECT_EQ(first->CurrentStage(), UIFlyIcon::Stage::Fly);
    RunFor(1.1);
    EXPECT_FALSE(first->IsPlaying);
    const auto picture = [](const Ref<Node>& icon) {
        return UIHelper::GetComponent<QELImage>(icon, "Icon")->GetSprite();
    };
    const Ptr<Sprite> wood = picture(first->RssIcons().at(0));
    // The comparison with the food picture below would prove nothing if there were no wood
    // picture.
    ASSERT_TRUE(wood);

    // All three windows are idle by now, so the fourth flight takes the first of them and the list
    // does not grow.
    FlyIconMgr::I().ShowFromUI(XCfg::Rss::I().Get(RssIDType::RssIDFood)->Displaykey, start, end, 2);
    EXPECT_EQ(FlyIconMgr::I().FlyIcons().size(), 3U);
    EXPECT_TRUE(first->IsPlaying);
    EXPECT_EQ(first->RssIcons().size(), 5U) << "the icons are kept for the next flights";
    // Two icons fly while five nodes exist: the spare ones stay with the window but are not
    // reported.
    EXPECT_EQ(first->IconScreenPositions().size(), 2U);
    // The icons that fly again show the food from the first frame on, and never the wood of the last flight.
    for (std::size_t icon = 0; icon < 2; ++icon) {
        EXPECT_TRUE(picture(first->RssIcons()[icon]));
        EXPECT_NE(picture(first->RssIcons()[icon]), wood);
    }
}

TEST_F(Rewards, MoreRewardsThanThreeRowsRevealFasterAndScrollToTheLastRow)
{
    std::vector<double> durations;
    // Fifteen rewards just fill three rows of five; the sixteenth starts a fourth row and with it
    // the faster reveal. No tap closes the panel between the two rounds.
    for (const int count : {15, 16}) {
        std::vector<Ptr<cspb::IDVal>> many;
        for (int index = 0; index < count; ++index) {
            many.push_back(Asset(RssIDType::RssIDWood, index + 1));
        }
        RewardMgr::ShowRewards(many);
        const Ptr<UIReward> panel = WndMgr::Get<UIReward>();
        ASSERT_TRUE(panel);
        const Ref<Reward::RewardAnimCtrl> reveal = panel->AnimCtrl();
        // The clock starts at the first shown reward, which keeps the opening of the panel out of
        // the measurement.
        RunUntil([&] { return reveal->CurrentShowIndex() == 1; }, 2);
        const double begun = engine::Time::ScaledTime();
        RunUntil([&] { return reveal->CurrentShowIndex() == count; }, 5);
        durations.push_back(engine::Time::ScaledTime() - begun);
        RunUntil([&] { return Revealed(panel); }, 5);
        if (count == 16) {
            // Zero is the bottom of the list, so the last row is in view.
            EXPECT_FLOAT_EQ(reveal->UiScroll->NormalizedPosition(1), 0.0f);
        }
    }
    // A step lasts to the first frame after its time.
    EXPECT_NEAR(durations[0], 14 * 0.1, 0.3);
    // Fifteen steps of 0.05 s make 0.75 s, against 1.4 s for the fourteen slower ones. The
    // tolerances leave the two ranges apart, 0.55 to 0.95 s and 1.1 to 1.7 s, so the longer list
    // has to be the quicker one.
    EXPECT_NEAR(durations[1], 15 * 0.05, 0.2);
}

} // namespace
} // namespace Q7::ScriptGame
