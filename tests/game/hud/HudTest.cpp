/*
 * Runs the city HUD under test: SetUp bakes the content, starts the managers and hands them a
 * first set of assets, after which a test opens the HUD and drives it. Changes go in as server
 * notifications through MessageMgr::HandleMessage, as cover windows that claim a screen band, or
 * as hooks and clock fields set directly; results are read from panel state and label texts after
 * stepping frames. The managers are singletons and the food hooks are static, so what one test
 * leaves there would reach the next unless TearDown clears it. Order matters throughout: some
 * values have to be set before the HUD opens, and others only show after a further frame.
 */
#include "config/tables/assets.h"
#include "config/tables/constants.h"
#include "config/tables/guide.h"
#include "core/events/EventMgr.h"
#include "core/localization/LocalizationMgr.h"
#include "engine/scene/Node.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/rect/RectTransform.h"
#include "game/RegisterTypes.h"
#include "game/guide/unlock/FunctionOpenMgr.h"
#include "game/hud/HudMgr.h"
#include "game/hud/UICountdown.h"
#include "game/hud/UIHud.h"
#include "game/hud/UIHudAvatarContainer.h"
#include "game/hud/UIHudBottomContainer.h"
#include "game/hud/UIHudExplorationContainer.h"
#include "game/hud/UIHudPowerContainer.h"
#include "game/hud/UIHudRssContainer.h"
#include "game/hud/UIHudScheduleContainer.h"
#include "game/hud/locator/LocatorKeepOut.h"
#include "game/kit/assets/PlayerAssetMgr.h"
#include "game/kit/components/UIFlipDigits.h"
#include "game/kit/redpoint/RedPointMgr.h"
#include "game/management/inventory/UIRssInventory.h"
#include "game/management/msgboard/MsgBoardMgr.h"
#include "game/management/msgboard/MsgBoardTypes.h"
#include "game/weather/DayNightModule.h"
#include "net/messages/MessageMgr.h"
#include "net/time/GameTime.h"
#include "protocol/messages/asset.h"
#include "protocol/messages/player.h"
#include "protocol/messages/player_info.h"
#include "script/player/LPlayer.h"
#include "script/settings/DisplayKeyID.h"
#include "support/game/CityHud.h"
#include "support/ui/ViewChecks.h"
#include "support/ui/WindowTest.h"
#include "tablebaker/TableStep.h"
#include "ui/pointer/EventTriggerListener.h"
#include "ui/widgets/text/QELText.h"
#include "ui/window/WndMgr.h"

#include <functional>
#include <string>
#include <vector>

namespace Q7::ScriptGame {
namespace {

using UI::ScreenArea;
using XCfg::RssIDType;

// Content baked for these tests alone. The two covers differ in the band their area claims, which
// is what makes the HUD hide panels. DaysCounter joins two FlipDigit pieces, one for tens and one
// for ones. The ten sprites of a digit are all the same picture, so a test can tell that digits
// turn but not which number they show.
constexpr const char* kContent = R"(
template CoverTop: {use: Window, title: Stores, area: [Top], /Msg: {use: Label, text: "Wood for the hut"}}
template CoverBottom: {use: Window, title: Board, area: [Bottom], /Msg: {use: Label, text: "Notes"}}
sprite flip_digit: {size: [40, 30], fill: $wood_dark}
piece FlipDigit:
  size: [30, 40]
  UIFlipDigits:
    TopDigitsImg: Top
    BottomDigitsImg: Bottom
    TopDigitsSprites: [flip_digit, flip_digit, flip_digit, flip_digit, flip_digit, flip_digit, flip_digit, flip_digit, flip_digit, flip_digit]
    BottomDigitsSprites: [flip_digit, flip_digit, flip_digit, flip_digit, flip_digit, flip_digit, flip_digit, flip_digit, flip_digit, flip_digit]
    FlipGO: Leaf
    TopRoot: TopRoot
    BottomRoot: BottomRoot
  /Top: {size: [30, 20], QELImage: {}}
  /Bottom: {size: [30, 20], QELImage: {}}
  /BottomRoot: {size: [30, 40]}
  /TopRoot: {size: [30, 40]}
  /Leaf: {active: false, size: [30, 20], UIFlipAnim: {DigitsImg: Digit, Backgournd: Card}, /Card: {QELImage: {}}, /Digit: {QELImage: {}}}
template DaysCounter:
  size: [60, 40]
  UIFlipDigitsComp: {FlipDigits: Ones, FlipTenDigits: Tens}
  /Tens: {use: FlipDigit}
  /Ones: {use: FlipDigit}
)";

// The band it covers comes from the template named by assetPath, so that name must match the one
// in kContent. Tests look at the bands right after Open, with no Step of their own in between, and
// therefore ask for a synchronous load.
struct UICoverTop : UIWnd
{
    UICoverTop()
    {
        assetPath = "CoverTop";
        SyncLoad = true;
    }
};

struct UICoverBottom : UIWnd
{
    UICoverBottom()
    {
        assetPath = "CoverBottom";
        SyncLoad = true;
    }
};

// The value is the new total, not a difference: sending 850 for wood when 1200 is known makes the
// bar read 850.
Ptr<cspb::Asset> Amount(std::int64_t id, std::int64_t val)
{
    Ptr<cspb::Asset> asset = New<cspb::Asset>();
    asset->ID = id;
    asset->val = val;
    return asset;
}

/// The HUD over the city, with food, wood and diamonds known.
class Hud : public test::WindowTest
{
protected:
    // Called before each test. The managers are initialised before the notification is handled and
    // no HUD is open yet, so a HUD opened later starts from 400 food, 1200 wood and 35 diamonds.
    void SetUp() override
    {
        RegisterTypes();
        StartUi(kContent, Folders(), [](baker::Baker& baker) { baker.AddStep(std::make_unique<baker::TableStep>()); });
        PlayerAssetMgr::I().Init();
        LPlayer::I().Init();
        RedPointMgr::I().Init();
        HudMgr::I().Init();
        Ptr<cspb::OnlineAssetNtf> ntf = New<cspb::OnlineAssetNtf>();
        ntf->assets = {Amount(RssIDType::RssIDFood, 400), Amount(RssIDType::RssIDWood, 1200),
                       Amount(RssIDType::RssIDDiamond, 35)};
        MessageMgr::HandleMessage(ntf);
    }

    /// The real content that the HUD is baked with.
    virtual std::vector<std::string> Folders() const
    {
        // SetUp calls this on the finished fixture, not from a constructor, so an override in a
        // derived fixture decides what gets baked.
        return {"hud",     "kit",    "config", "management", "storm", "exploration", "fishing",
                "weather", "battle", "engine", "gather",     "story", "unlock",      "quest"};
    }

    void TearDown() override
    {
        // The hooks are static and outlive the test, and one of them captures a local variable by
        // reference. Left in place, it would be called after that variable is gone.
        UIHudRssContainer::FoodStorageCapacity = {};
        UIHudRssContainer::FoodRemainDays = {};
        // Only one test initialises this manager, but it is shut down after each of them. The rest
        // goes down in the reverse of the order in SetUp, with the window base last.
        FunctionOpen::FunctionOpenMgr::I().DeInit();
        HudMgr::I().DeInit();
        RedPointMgr::I().DeInit();
        LPlayer::I().DeInit();
        PlayerAssetMgr::I().DeInit();
        WindowTest::TearDown();
    }

    Ptr<UIHud> OpenHud() { return test::OpenCityHud(*this); }

    /// A frame in which the game's clock moves on too.
    void NextFrame(float seconds = kFrame)
    {
        // The clock moves before the frame runs, so whatever the step updates already reads the
        // new time.
        GameTime::I().Update(seconds);
        Step(seconds);
    }

    // Takes the same road as a change from the server. Assets that are not in the list are not
    // mentioned to the client at all.
    static void Change(std::vector<Ptr<cspb::Asset>> totals)
    {
        Ptr<cspb::AssetChangeNtf> ntf = New<cspb::AssetChangeNtf>();
        ntf->assets = std::move(totals);
        MessageMgr::HandleMessage(ntf);
    }

    // A panel counts as shown only if it is active itself and no parent node is switched off. An
    // empty list passes here and in Hidden as well, so check the number of panels before relying
    // on either.
    static bool Shown(const std::vector<Ptr<UIContainer>>& panels)
    {
        return std::ranges::all_of(panels, [](const Ptr<UIContainer>& panel) {
            return panel->IsActive() && panel->Root()->ActiveInHierarchy();
        });
    }

    static bool Hidden(const std::vector<Ptr<UIContainer>>& panels)
    {
        return std::ranges::none_of(panels, [](const Ptr<UIContainer>& panel) { return panel->IsActive(); });
    }

    /// The panel of that kind, in whichever band it stands.
    template <class T>
    static Ptr<T> Panel(const Ptr<UIHud>& hud)
    {
        // Returns the first match from top to bottom and null if no band holds such a panel, so
        // callers assert the result before using it.
        for (const ScreenArea band : {ScreenArea::Top, ScreenArea::Middle, ScreenArea::Bottom}) {
            for (const Ptr<UIContainer>& panel : hud->HudNodes(band)) {
                if (const Ptr<T> found = panel.As<T>()) {
                    return found;
                }
            }
        }
        return nullptr;
    }

    // Gives the label's text with its thousands separator, such as "1,200". For the bare number
    // that the bar is at, use Shown(rssId) on the container.
    static std::string Count(const Ptr<UIHud>& hud, std::int64_t rssId)
    {
        return hud->RssContainer()->CountNode(rssId)->GetComponent<QELText>()->GetText();
    }
};

/// What the edge arrows keep clear of, walked anew over every shown window of the HUD's order.
std::vector<Rect> WalkedKeepOut()
{
    std::vector<Rect> areas;
    for (const Ptr<UI::UIWnd>& window : UI::WndMgr::CurUIList()) {
        // Skips empty entries and windows without a node, then keeps what is rendered in the HUD's
        // sorting order. The result is compared element by element with LocatorKeepOut::Areas(),
        // so the order of the walk counts too.
        if (window && window->gameObject && window->IsRenderShown() &&
            window->GetSortOrder() == UI::ESortingOrder::HUD) {
            LocatorKeepOut::AddAreas(*window->gameObject, areas);
        }
    }
    return areas;
}

// What names the change in a failure message; Make applies it to the root node of the open HUD.
struct HudChange
{
    const char* What;
    std::function<void(Node& hud)> Make;
};

// The areas are kept from one look to the next: each change of the HUD must show in the very next look.
TEST_F(Hud, WhatTheEdgeArrowsKeepClearOfFollowsEveryChangeOfTheHudAtOnce)
{
    const Ptr<UIHud> hud = OpenHud();
    Node& root = *hud->gameObject;
    const auto at = [&root](const char* path) {
        const Ref<Node> node = root.Find(std::string("windowRoot/Body/") + path);
        EXPECT_TRUE(node) << path;
        return node;
    };
    // The changes pile up, as none is undone. Their order matters: the wood icon is found under
    // RssWood only until the second entry moves it under RssFood, and the later ones work on the
    // HUD as the earlier ones left it.
    const std::vector<HudChange> changes = {
        {"a button moved",
         [&](Node&) { at("RssNode/UIHudRssContainer/Chips/RssWood/Icon")->SetLocalPosition({30, 0, 0}); }},
        {"re-parented",
         [&](Node&) {
             at("RssNode/UIHudRssContainer/Chips/RssWood/Icon")
                 ->SetParent(at("RssNode/UIHudRssContainer/Chips/RssFood"), false);
         }},
        {"hidden", [&](Node&) { at("WorkerNode/UIHudWorkerContainer/Column/WorkerBg")->SetActive(false); }},
        {"re-laid out",
         [&](Node&) { RectTransform::Of(*at("RssNode/UIHudRssContainer/Chips/RssFood"))->SetSizeDelta({400, 300}); }},
        {"a text emptied",
         [&](Node&) {
             at("RssNode/UIHudRssContainer/Chips/RssWood/WoodCount")->GetComponent<UI::QELText>()->SetText("");
         }},
        {"faded out by its canvas group",
         [&](Node&) { at("ScheduleNode")->GetOrAddComponent<CanvasGroup>()->SetAlpha(0); }},
        {"a part that takes taps from now on", [&](Node&) { at("")->AddComponent<QEL::EventTriggerListener>(); }},
        {"the whole window moved", [](Node& window) { window.Parent()->SetLocalPosition({0, 50, 0}); }},
    };
    // This first look fills the kept areas. Without it the first change would have nothing
    // outdated to expose.
    EXPECT_EQ(LocatorKeepOut::Areas(), WalkedKeepOut());
    for (const HudChange& change : changes) {
        const std::vector<Rect> before = WalkedKeepOut();
        change.Make(root);
        // Guards the test itself: if a change left the areas as they were, the comparison below
        // would pass even with areas that were never refreshed.
        EXPECT_NE(WalkedKeepOut(), before) << change.What << " changes the areas";
        EXPECT_EQ(LocatorKeepOut::Areas(), WalkedKeepOut()) << change.What;
        // The second look comes after a frame, to catch areas that move only once the frame's own
        // updates have run.
        Step();
        EXPECT_EQ(LocatorKeepOut::Areas(), WalkedKeepOut()) << change.What << ", a frame later";
    }
}

TEST_F(Hud, ItsViewsMatchTheirTemplates)
{
    // Comparing with an empty list, instead of checking for emptiness, prints the faults found
    // when this fails.
    EXPECT_EQ(test::FindViewFaults(), std::vector<std::string>{});
}

TEST_F(Hud, WindowsHideThePanelsOfTheBandsTheyCoverUntilTheyClose)
{
    const Ptr<UIHud> hud = OpenHud();
    // The lists are taken once and used to the end, so the very panels that were hidden have to
    // come back.
    const auto top = hud->HudNodes(ScreenArea::Top);
    const auto bottom = hud->HudNodes(ScreenArea::Bottom);
    // The indexes below and the checks on whole lists both depend on these sizes, hence the
    // assertions that stop the test.
    ASSERT_EQ(top.size(), 5U);
    ASSERT_EQ(bottom.size(), 2U);
    EXPECT_TRUE(top[0].As<UIHudAvatarContainer>() && top[1].As<UIHudScheduleContainer>() &&
                top[2].As<UIHudExplorationContainer>() && top[3].As<UIHudPowerContainer>() &&
                top[4].As<UIHudRssContainer>())
        << "the top band switches its panels from the avatar to the resource bar";
    EXPECT_TRUE(Shown(top));
    EXPECT_TRUE(Shown(bottom));

    Open<UICoverTop>();
    EXPECT_TRUE(Hidden(top));
    EXPECT_FALSE(Player.IsVisible("UIHud", "windowRoot/Body/TopBg")) << "the band's backdrop goes with its panels";
    EXPECT_TRUE(Shown(bottom));
    Open<UICoverBottom>();
    EXPECT_TRUE(Hidden(bottom));
    // The covered bands add up as bits, so closing one window frees its own band and leaves the
    // other one covered.
    EXPECT_EQ(HudMgr::I().ScreenArea(), ScreenArea::Top | ScreenArea::Bottom);

    // Opening a cover is checked straight away, but closing one is given a frame before its band
    // must be back.
    WndMgr::Hide<UICoverTop>();
    Step();
    EXPECT_TRUE(Shown(top));
    EXPECT_TRUE(Player.IsVisible("UIHud", "windowRoot/Body/TopBg"));
    EXPECT_TRUE(Hidden(bottom));
    WndMgr::Hide<UICoverBottom>();
    Step();
    EXPECT_TRUE(Shown(bottom));
    EXPECT_EQ(HudMgr::I().ScreenArea(), ScreenArea::None);

    // While a building is placed only the top band stays.
    HudMgr::I().SetHudState(ScreenArea::Middle | ScreenArea::Bottom);
    // SetHudState takes the bands to hide, not the ones to keep: Middle and Bottom leave the top
    // alone, and None brings the bottom back. Both calls are checked without a frame in between.
    EXPECT_TRUE(Shown(top));
    EXPECT_TRUE(Hidden(bottom));
    HudMgr::I().SetHudState(ScreenArea::None);
    EXPECT_TRUE(Shown(bottom));
}

TEST_F(Hud, TheFoodAndTheWoodBarOpenTheStores)
{
    // The food bar is a function of its own, which stays locked until it opens.
    FunctionOpen::FunctionOpenMgr::I().Init();
    const Ptr<cspb::FunctionOpenNtf> functions = New<cspb::FunctionOpenNtf>();
    functions->isAllData = true;
    // Only the food bar's function is opened, and it is opened before the HUD is, so the bar is
    // unlocked from the start.
    functions->openedList = {XCfg::FunctionOpenType::I().HudFood()};
    MessageMgr::HandleMessage(functions);
    OpenHud();
    for (const char* bar : {"RssFood/RssProgress/Background", "RssWood/RssProgress/Background"}) {
        Player.Tap("UIHud", bar);
        Player.WaitFor("UIRssInventory");
        // The window must be gone before the next bar is tapped, or the second WaitFor could be
        // met by the window that the first tap opened.
        WndMgr::Hide<UIRssInventory>();
        StepFrames(2);
        EXPECT_FALSE(Player.IsShown("UIRssInventory"));
    }
}

TEST_F(Hud, WoodSpentUnderACoverShowsAsSoonAsTheBandIsFree)
{
    const Ptr<UIHud> hud = OpenHud();
    EXPECT_EQ(Count(hud, RssIDType::RssIDWood), "1,200");
    Open<UICoverTop>();
    Change({Amount(RssIDType::RssIDWood, 850)});
    // A full second is twice the time a count needs. After the close, a single Step must therefore
    // show the final 850 and not a number on its way there.
    RunFor(1);
    WndMgr::Hide<UICoverTop>();
    Step();
    EXPECT_EQ(Count(hud, RssIDType::RssIDWood), "850");
    EXPECT_FALSE(hud->RssContainer()->IsChanging());

    // A panel that was hidden redraws on its return: here the power that changed meanwhile.
    Open<UICoverTop>();
    Ptr<cspb::PowerNtf> power = New<cspb::PowerNtf>();
    power->power = 4321;
    MessageMgr::HandleMessage(power);
    WndMgr::Hide<UICoverTop>();
    Step();
    EXPECT_EQ(Player.Text("UIHud", "PlayerPower"), "4321");
}

TEST_F(Hud, AChangeRunsTheCountsToTheirNewAmountsInHalfASecond)
{
    const Ptr<UIHud> hud = OpenHud();
    const Ptr<UIHudRssContainer> rss = hud->RssContainer();
    // The HUD steps the bar every frame as well; the test takes the frames in its own hand.
    hud->UpdateEnable = false;
    // One amount rises and one falls, so the run is checked in both directions: food from 400 to
    // 500, diamonds from 35 to 25.
    Change({Amount(RssIDType::RssIDFood, 500), Amount(RssIDType::RssIDDiamond, 25)});
    std::vector<std::int64_t> food;
    for (int frame = 0; frame < 10; ++frame) {
        rss->UpdatePlayerAssetByTime(0.05f);
        food.push_back(rss->Shown(RssIDType::RssIDFood));
    }
    // One step of 0.05 s is a tenth of the half second, and a tenth of the 100 added is 10, so 400
    // becomes 410.
    EXPECT_EQ(food.front(), 410);
    // Ten steps of 0.05f come to half a second only up to rounding, so the count may still be just
    // short of its end. The range allows for that, and the eleventh step below must land exactly.
    EXPECT_GE(food.back(), 495);
    EXPECT_LE(food.back(), 500);
    EXPECT_TRUE(std::ranges::is_sorted(food));
    EXPECT_LE(rss->Shown(RssIDType::RssIDDiamond), 26);
    rss->UpdatePlayerAssetByTime(0.05f);
    EXPECT_EQ(rss->Shown(RssIDType::RssIDFood), 500);
    EXPECT_EQ(rss->Shown(RssIDType::RssIDDiamond), 25);
    EXPECT_EQ(Count(hud, RssIDType::RssIDFood), "500");
    EXPECT_FALSE(rss->IsChanging());
}

TEST_F(Hud, TheFoodStoreShowsItsShareAndAnEmptyStoreIsNoFault)
{
    using namespace DisplayKeyID;
    // The share is not capped, so 150 of 100 gives 1.5. With no capacity there is nothing to
    // divide by: an empty store gives 0 and any food gives 1. The icons change somewhere between
    // 0.3 and 0.45 and again between 0.45 and 0.61.
    const std::vector<std::tuple<std::int64_t, std::int64_t, float, int>> cases{
        {0, 0, 0.0f, FoodStorageStatusShortage},   {30, 100, 0.3f, FoodStorageStatusShortage},
        {45, 100, 0.45f, FoodStorageStatusNormal}, {61, 100, 0.61f, FoodStorageStatusFull},
        {150, 100, 1.5f, FoodStorageStatusFull},   {5, 0, 1.0f, FoodStorageStatusFull},
    };
    for (const auto& [food, capacity, ratio, icon] : cases) {
        SCOPED_TRACE(testing::Message() << food << " of " << capacity);
        EXPECT_FLOAT_EQ(UIHudRssContainer::FoodRatio(food, capacity), ratio);
        // Uses the ratio from the table, not the one just computed, so a wrong ratio does not also
        // show up as a wrong icon.
        EXPECT_EQ(UIHudRssContainer::FoodStatusKey(ratio), icon);
    }

    // Food and capacity are both zero before the HUD opens, so its first drawing already meets the
    // case of 0 of 0 and must set the bar to 0.
    UIHudRssContainer::FoodStorageCapacity = [] { return std::optional<std::int64_t>(0); };
    Change({Amount(RssIDType::RssIDFood, 0)});
    const Ptr<UIHud> hud = OpenHud();
    EXPECT_EQ(hud->RssContainer()->V->FoodProgress->Value(), 0.0f);
}

TEST_F(Hud, TheFoodAlertGoesOnlyIfTheDaysStayAboveTheThresholdOnceTheDigitsStop)
{
    int days = 1;
    // Captures by reference, so assigning to days below changes what the HUD reads the next time
    // it asks.
    UIHudRssContainer::FoodRemainDays = [&days] { return days; };
    const Ptr<UIHud> hud = OpenHud();
    const Ptr<UIHudRssContainer> rss = hud->RssContainer();
    const Ref<Node> counter = ResourceMgr::LoadGameObject("Assets/Q7/Res/UI/DaysCounter.prefab");
    // The counter has to hang under GoRemainDays before the alert is set up, as its digits are
    // what UpdateFoodAlert sets turning later.
    counter->SetParent(rss->V->GoRemainDays, false);
    Step();
    rss->InitFoodAlert();
    // The values 1, 2 and 9 are chosen around this configured threshold. With another one the
    // steps below would no longer test what they say.
    ASSERT_EQ(XCfg::ConstCity::I().FoodRemainShowDays(), 2);
    EXPECT_TRUE(rss->V->GoFoodAlert->ActiveSelf());

    // The days rise past the threshold of 2 and the digits turn; before they stop, the days drop again.
    days = 9;
    rss->UpdateFoodAlert();
    const Ref<UIFlipDigitsComp> flip = counter->GetComponent<UIFlipDigitsComp>();
    // Without turning digits the wait below would end at once and the drop to 2 would prove
    // nothing.
    ASSERT_TRUE(flip->IsFliping());
    // UpdateFoodAlert is deliberately not called again, so the days must be read anew when the
    // digits stop. Since 2 is not above the threshold of 2, the alert stays.
    days = 2;
    RunUntil([&] { return !flip->IsFliping(); });
    Step();
    EXPECT_TRUE(rss->V->GoFoodAlert->ActiveSelf());

    days = 9;
    rss->UpdateFoodAlert();
    RunUntil([&] { return !flip->IsFliping(); });
    // The alert gets one more frame after the digits have stopped to make its decision.
    Step();
    EXPECT_FALSE(rss->V->GoFoodAlert->ActiveSelf());
    days = 1;
    rss->UpdateFoodAlert();
    // Only the way out waits for the digits. When the days fall to 1 the alert is back in the same
    // call.
    EXPECT_TRUE(rss->V->GoFoodAlert->ActiveSelf());
}

TEST_F(Hud, TheClockDrawsEachNewGameMinute)
{
    Weather::DayNightModule& clock = Weather::DayNightModule::I();
    // The hour and the minutes are separate fields that the test keeps in step: 7.5 hours and 30.2
    // minutes both mean half past seven.
    clock.DayHour = 7.5f;
    clock.Minutes = 30.2f;
    const Ptr<UIHud> hud = OpenHud();
    // Opening the HUD in the middle of a minute writes no time yet. The label is filled when the
    // whole minute changes, here from 30 to 31, and the hour 7.5 is cut to "07".
    EXPECT_EQ(Player.Text("UIHud", "CurTime"), "");
    clock.Minutes = 31.0f;
    Step();
    EXPECT_EQ(Player.Text("UIHud", "CurTime"), "07:31");
}

TEST_F(Hud, ALogOutForgetsTheWindowTheCoveredBandsAndTheHiddenStormWarning)
{
    OpenHud();
    Open<UICoverTop>();
    HudMgr::I().HideHudStormCyclone();
    // Makes sure there is something to forget: without a covered band the checks for None below
    // would hold anyway.
    ASSERT_EQ(HudMgr::I().ScreenArea(), ScreenArea::Top);

    // At a log-out the windows end without hiding.
    HudMgr::I().DeInit();
    // The cover ends here without the hiding that would normally free its band, so HudMgr has to
    // drop the band in its own DeInit.
    WndMgr::DeInit();
    EXPECT_FALSE(HudMgr::I().Hud());
    EXPECT_EQ(HudMgr::I().ScreenArea(), ScreenArea::None);
    EXPECT_FALSE(HudMgr::I().StormCycloneHidden());
    // Without a HUD there is no wood node, and the position falls back to zero. Once a HUD is open
    // again, the last line expects a real one.
    EXPECT_EQ(HudMgr::I().GetWoodNodePos(), Vector3::Zero);

    WndMgr::Init();
    HudMgr::I().Init();
    const Ptr<UIHud> hud = OpenHud();
    // Covering only the bottom tells old state from new: a top band remembered from before the
    // log-out would keep the top panels hidden.
    Open<UICoverBottom>();
    EXPECT_TRUE(Shown(hud->HudNodes(ScreenArea::Top)));
    EXPECT_TRUE(Hidden(hud->HudNodes(ScreenArea::Bottom)));
    EXPECT_NE(HudMgr::I().GetWoodNodePos(), Vector3::Zero);
}

TEST_F(Hud, ACountdownShowsEachSecondThenTheStartAndClosesOnceTheTimeHasPassed)
{
    // Game time is in milliseconds, so this is 3.5 s ahead. The label starts at 3, and the extra
    // half second keeps the first reading away from the change to 2.
    const std::int64_t end = GameTime::I().Time() + 3500;
    const Task<> countdown = UICountdown::Countdown(end, "The storm is coming");
    Step();
    ASSERT_TRUE(Player.IsShown("UICountdown"));
    EXPECT_EQ(Player.Text("UICountdown", "LabDesc"), "The storm is coming");
    std::vector<std::string> shown;
    bool started = false;
    // The time limit ends the loop even if the countdown never completes, so that the checks below
    // fail instead of the test hanging.
    while (!countdown.IsCompleted() && GameTime::I().Time() < end + 1000) {
        const Ptr<UICountdown> window = WndMgr::Get<UICountdown>();
        if (window && window->V->GoStartNode->ActiveSelf()) {
            started = true;
            // The start sign may take the place of the number only within the last second.
            EXPECT_GE(GameTime::I().Time(), end - 1000);
        } else {
            const std::string text = Player.Text("UICountdown", "LabCountdown");
            // Frames are 50 ms long, so one number is read many times. Only a text that differs
            // from the last one is kept, which leaves the sequence itself.
            if (shown.empty() || shown.back() != text) {
                shown.push_back(text);
            }
        }
        NextFrame(0.05f);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"3", "2", "1"}));
    EXPECT_TRUE(started);
    EXPECT_TRUE(countdown.IsCompleted());
    // The countdown may finish up to 200 ms late, which leaves room for a few frames of 50 ms. The
    // window is then given one more frame to disappear.
    EXPECT_LT(GameTime::I().Time(), end + 200);
    NextFrame();
    EXPECT_FALSE(Player.IsShown("UICountdown"));

    // A time that has passed ends at once.
    const Task<> late = UICountdown::Countdown(GameTime::I().Time() - 10, "Late");
    NextFrame();
    NextFrame();
    EXPECT_TRUE(late.IsCompleted());
}

/// With the workers' names and sayings.
class HudWithWorkers : public Hud
{
protected:
    std::vector<std::string> Folders() const override
    {
        std::vector<std::string> folders = Hud::Folders();
        folders.emplace_back("design");
        return folders;
    }
};

TEST_F(HudWithWorkers, TheBottomBarSaysTheFirstThreeCommentsAndSkipsOneWithoutItsRows)
{
    const Ptr<UIHud> hud = OpenHud();
    const auto bar = hud->Container<UIHudBottomContainer>();
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->V->ChatContent->GetText(), "");

    const auto comments = New<MsgBoard::WorkCommentMsgData>();
    // The second has no comment row, the fifth is past the three looked at.
    for (const auto& [name, comment] : std::vector<std::pair<int, int>>{{1, 1}, {2, 999}, {3, 2}, {4, 3}, {5, 4}}) {
        // Only the two configuration ids are set; the bar has to look up the texts behind them.
        MsgBoard::CommentMsgContentInfo& info = comments->WorkerCommentMsgList.emplace_back();
        info.CommentCfgId = comment;
        info.workerInfo.WorkerNameCfgId = name;
    }
    // Setting the data alone does not reach the bar; it redraws on the refresh event fired next.
    MsgBoard::MsgBoardMgr::I().workCommentMsgData = comments;
    EventMgr::I().FireEvent(&MsgBoard::MsgBoardMgr::I(), MsgBoard::TEventMsgBoardRefresh{});
    // The three comments looked at are counted before any is dropped, so the skipped second is not
    // made up for by the fourth: workers 1 and 3 remain. The expected texts come from
    // LocalizationMgr, so the test does not depend on their wording. A full-width colon parts name
    // from comment, and each entry ends with a line break, the last one too.
    EXPECT_EQ(bar->V->ChatContent->GetText(),
              "<color=#FFC056>" + LocalizationMgr::Get("LC_WORKER_NAME_1") + "</color>\uFF1A<color=#D2D0C6>" +
                  LocalizationMgr::Get("LC_COMMENT_FED") + "</color>\n<color=#FFC056>" +
                  LocalizationMgr::Get("LC_WORKER_NAME_3") + "</color>\uFF1A<color=#D2D0C6>" +
                  LocalizationMgr::Get("LC_COMMENT_HUNGRY") + "</color>\n");

    // Null data must empty the text, not leave the old comments standing. It also takes this
    // test's comments out of the shared manager.
    MsgBoard::MsgBoardMgr::I().workCommentMsgData = nullptr;
    EventMgr::I().FireEvent(&MsgBoard::MsgBoardMgr::I(), MsgBoard::TEventMsgBoardRefresh{});
    EXPECT_EQ(bar->V->ChatContent->GetText(), "");
}

TEST_F(Hud, ReadsAtAGlance)
{
    // The clock writes only when the whole minute changes, so the minutes are set to 14.5 before
    // opening and to 15.5 afterwards; otherwise the picture would show no time.
    Weather::DayNightModule::I().DayHour = 9;
    Weather::DayNightModule::I().Minutes = 14.5f;
    // With the 400 food from SetUp this fills the store to 0.4.
    UIHudRssContainer::FoodStorageCapacity = [] { return std::optional<std::int64_t>(1000); };
    const Ptr<UIHud> hud = OpenHud();
    Weather::DayNightModule::I().Minutes = 15.5f;
    Ptr<cspb::PowerNtf> power = New<cspb::PowerNtf>();
    power->power = 12850;
    MessageMgr::HandleMessage(power);
    RunFor(0.3);
    Screenshot("hud");
    // The clock moved on to the next whole minute; the power is the server's.
    const Ptr<UIHudScheduleContainer> clock = Panel<UIHudScheduleContainer>(hud);
    const Ptr<UIHudPowerContainer> shownPower = Panel<UIHudPowerContainer>(hud);
    ASSERT_TRUE(clock && shownPower);
    EXPECT_EQ(clock->V->CurTime->GetText(), "09:15");
    // Power is written without a thousands separator, unlike the counts in the resource bar.
    EXPECT_EQ(shownPower->V->PlayerPower->GetText(), "12850");
    EXPECT_TRUE(clock->Root()->ActiveInHierarchy() && shownPower->Root()->ActiveInHierarchy());
}

} // namespace
} // namespace Q7::ScriptGame
