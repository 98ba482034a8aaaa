/*
 * Exercises the ration centre's main window and its cooking and menu pop-ups against answers that
 * the test sends in the server's place. User actions end up as short texts in Sent, and Answer
 * delivers the state that the windows then show; between the two the windows are expected to
 * change nothing by themselves. The set-up gives one city hall and a known store of food and meat,
 * from which the expected numbers can be worked out by hand.
 */
#include "ManagementWindowTest.h"

#include "base/text/Format.h"
#include "config/tables/assets.h"
#include "config/tables/buildings.h"
#include "config/tables/workers.h"
#include "core/time/TimeUtil.h"
#include "engine/host/Screen.h"
#include "engine/scene/Node.h"
#include "engine/ui/controls/Slider.h"
#include "game/RegisterTypes.h"
#include "game/city/operate/CityEntityOperates.h"
#include "game/kit/assets/PlayerAssetMgr.h"
#include "game/management/LRationCenterMgr.h"
#include "game/management/LUnitAllotMgr.h"
#include "game/management/ration/UIPopCook.h"
#include "game/management/ration/UIPopCookLogic.h"
#include "game/management/ration/UIPopMenuSelect.h"
#include "game/management/ration/UIRationCenter.h"
#include "game/management/ration/UIRationCenterLogic.h"
#include "net/messages/MessageMgr.h"
#include "protocol/RegisterTypes.h"
#include "protocol/messages/asset.h"
#include "protocol/messages/city.h"
#include "support/game/OwnedAssets.h"
#include "support/ui/ViewChecks.h"
#include "support/ui/WindowTest.h"
#include "tablebaker/TableStep.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace Q7::ScriptGame {
namespace {

using testing::ElementsAre;

// Used both for the building in the city and for the cooks assigned to it; the two have to agree
// for the cooks to be counted.
constexpr std::int64_t kHallId = 5;

/// The ration centre's windows over the sample tables, with a city hall and food and meat in store.
class RationWindows : public ManagementWindowTest
{
protected:
    void SetUp() override
    {
        // The size is set before the interface starts, so that the windows are laid out for this
        // upright screen from the beginning.
        Screen::SetSize(443, 960);
        ManagementWindowTest::SetUp();
        // The sample hall of level 2 takes two cooks; a batch takes 10 s and 2 meat and makes 4 portions.
        City.Add(kHallId, XCfg::BuildingIDType::CityHall, 2);
        SetAssets(900, 14);
        LUnitAllotMgr::I().Init(nullptr);
        LRationCenterMgr::I().Init(nullptr, nullptr);
        // Takes the place of the handler that the common set-up installed, so it has to come after
        // it. It records amounts and switches as well as the kind of request, and drops requests
        // it does not list. The common teardown clears it.
        MessageMgr::LogMessageHandler = [this](const cspb::IMessage& message, std::string_view /*name*/) {
            if (const auto* cook = dynamic_cast<const cspb::DistributionCenterCookingReq*>(&message)) {
                Sent.push_back(Format("cook {0} {1}", cook->cookNum, cook->isAuto));
            } else if (const auto* adjust = dynamic_cast<const cspb::DistributionCenterAdjustReq*>(&message)) {
                Sent.push_back(Format("menu {0}", adjust->adjustCfgID));
            } else if (const auto* automatic = dynamic_cast<const cspb::DistributionCenterSetAutoCookReq*>(&message)) {
                Sent.push_back(Format("auto {0}", automatic->isAuto));
            } else if (dynamic_cast<const cspb::DistributionCenterInfoReq*>(&message) != nullptr) {
                Sent.emplace_back("info");
            }
            return false;
        };
    }

    void TearDown() override
    {
        // The managers stop before the common teardown takes away the interface and the assets.
        LRationCenterMgr::I().DeInit();
        LUnitAllotMgr::I().DeInit();
        ManagementWindowTest::TearDown();
    }

    static void SetAssets(std::int64_t food, std::int64_t meat)
    {
        test::OwnAssets({{XCfg::RssIDType::RssIDFood, food}, {XCfg::RssIDType::RssIDMeat, meat}});
    }

    /// The server's answer: 30 of 100 cooking, ending in 5.5 s.
    static void Answer(std::int32_t menu = 2, std::int64_t cooking = 30, bool isAuto = false)
    {
        Ptr<cspb::DistributionCenterInfoNtf> ntf = New<cspb::DistributionCenterInfoNtf>();
        ntf->info = New<cspb::DistributionCenterInfo>();
        ntf->info->liveDay = 7;
        ntf->info->cookMaxFoodNum = cooking;
        // The end is set relative to the present time in milliseconds, so each call starts a fresh
        // countdown of 5.5 s.
        ntf->info->cookEndTs = TimeUtil::GetUtcTime() + 5500;
        ntf->info->cookSpeed = 4;
        ntf->info->adjustCfgID = menu;
        ntf->info->maxFoodNum = 100;
        ntf->info->isAutoCooking = isAuto;
        MessageMgr::HandleMessage(ntf);
    }

    std::string TextOf(const std::string& window, const std::string& path) { return Player.Text(window, path); }
};

TEST_F(RationWindows, TheirViewsMatchTheirTemplates)
{
    EXPECT_THAT(test::FindViewFaults(), testing::IsEmpty());
}

TEST_F(RationWindows, TheMainWindowShowsTheCentreOnceTheServerAnswersAndCountsTheCookingDown)
{
    Ptr<cspb::WorkerAssignedNtf> cooks = New<cspb::WorkerAssignedNtf>();
    const Ptr<cspb::WorkerAssignedInfo> info = New<cspb::WorkerAssignedInfo>();
    info->unitID = kHallId;
    info->workType = XCfg::WorkerWorkType::I().Cooking();
    info->workerIDs = {11};
    cooks->info = {info};
    // Starts the manager again, this time with one cook at the hall, in place of the empty start
    // in the set-up. It comes before the opening, so that the window finds the cook there.
    LUnitAllotMgr::I().Init(cooks);

    const Ptr<UIRationCenter> window = Open<UIRationCenter>();
    // Opening asks the server for the state; the numbers checked below arrive with Answer.
    EXPECT_THAT(Sent, ElementsAre("info"));
    Answer();
    RunFor(0.2);
    EXPECT_EQ(TextOf("UIRationCenter", "DayDes"), "Days the food lasts: 7");
    // The 1 is the cook assigned above, and the 2 is what the hall of level 2 allows.
    EXPECT_EQ(TextOf("UIRationCenter", "WorkerNumTxt"), "<color=#8de92a>1</color>/2");
    // The food in store, 900, is shown as it is, even though it exceeds the maximum of 100 from
    // the answer.
    EXPECT_EQ(TextOf("UIRationCenter", "ProgressTxt"), "900/100");
    // One cook and two places: the second slot is free, the third to fifth are locked.
    EXPECT_FALSE(window->V->GoLock0->ActiveSelf());
    EXPECT_FALSE(window->V->GoLock1->ActiveSelf());
    EXPECT_TRUE(window->V->GoLock2->ActiveSelf());
    EXPECT_TRUE(window->V->GoLock4->ActiveSelf());
    EXPECT_FLOAT_EQ(window->V->SliderSlider1->Value(), 30);

    RunFor(1);
    // Of the 5.5 s about 1.2 s have passed, and the remaining 4.3 s are shown as five seconds.
    EXPECT_EQ(TextOf("UIRationCenter", "LastItemTxtDown"), "Cooking: 00:00:05");
    Screenshot("ration-centre-window");
    // At the end the text goes, and stays gone: the countdown stops instead of counting up again.
    RunFor(5.1);
    // The runs add up to 6.3 s, past the end at 5.5 s.
    EXPECT_EQ(TextOf("UIRationCenter", "LastItemTxtDown"), "");
    EXPECT_FALSE(window->Logic()->IsCountingDown());
    RunFor(3);
    EXPECT_EQ(TextOf("UIRationCenter", "LastItemTxtDown"), "");
}

TEST_F(RationWindows, TheHallsRationButtonOpensTheMainWindow)
{
    const Ptr<City::CityEntityOptRation> ration = New<City::CityEntityOptRation>();
    EXPECT_TRUE(ration->Start({}));
    // The window loads over several frames. It is asked for first, since until it exists there is
    // nothing whose loading could be checked.
    PumpUntil([] { return WndMgr::Get<UIRationCenter>() && !WndMgr::Get<UIRationCenter>()->IsLoading(); });
    EXPECT_TRUE(Player.IsShown("UIRationCenter"));
    EXPECT_THAT(Sent, ElementsAre("info"));
}

TEST_F(RationWindows, AHiddenMainWindowHearsNoMoreAndStopsItsCountdown)
{
    const Ptr<UIRationCenter> window = Open<UIRationCenter>();
    Answer();
    RunFor(1.2);
    // Makes sure that the countdown was running, as the check after closing would otherwise prove
    // nothing. Closing happens about 1.7 s into the 5.5 s, so the countdown cannot have ended by
    // itself.
    ASSERT_TRUE(window->Logic()->IsCountingDown());
    Player.Tap("UIRationCenter", "windowRoot/Body/titleBg/CloseBtn");
    RunFor(0.5);
    EXPECT_FALSE(Player.IsShown("UIRationCenter"));
    EXPECT_FALSE(window->Logic()->IsCountingDown());
    const std::string shown = window->V->QELTextDayDes->GetText();
    Ptr<cspb::DistributionCenterInfoNtf> later = New<cspb::DistributionCenterInfoNtf>();
    later->info = New<cspb::DistributionCenterInfo>();
    // Differs from the 7 days shown so far, so a window that still listened would change its text.
    later->info->liveDay = 1;
    MessageMgr::HandleMessage(later);
    RunFor(2);
    EXPECT_EQ(window->V->QELTextDayDes->GetText(), shown);
}

TEST_F(RationWindows, TheCookPopUpCooksWholeBatchesWithinTheMaterialsAndWorksAgainWhenReopened)
{
    Answer();
    // The second round finds the same 14 meat, because the request is only recorded and no server
    // takes the materials away.
    for (int opening = 0; opening < 2; ++opening) {
        const Ptr<UIPopCook> pop = Open<UIPopCook>();
        RunFor(0.2);
        // 14 meat makes 7 batches of 4 portions; the store has room for 70 more.
        EXPECT_EQ(pop->Logic()->MatCookMaxFoodNum(), 28);
        // The earlier choice of 24 must not survive the closing.
        EXPECT_EQ(pop->Logic()->SelectedFoodNum(), 0) << opening;
        // One step is a whole batch: 4 portions for 2 meat in 10 s, which the texts below show.
        Player.Tap("UIPopCook", "FoodSlider/BtnAdd");
        EXPECT_EQ(pop->Logic()->SelectedFoodNum(), 4) << opening;
        EXPECT_EQ(TextOf("UIPopCook", "Rss/Rss1Text"), "2/14");
        EXPECT_EQ(TextOf("UIPopCook", "BtnOK/BtnOkText2"), "00:00:10");
        // The limit is the smaller of what the meat allows, 7 batches or 28 portions, and the room
        // of 100 - 30 = 70.
        Player.Tap("UIPopCook", "BtnMaxValue");
        EXPECT_EQ(pop->Logic()->SelectedFoodNum(), 28);
        Player.Tap("UIPopCook", "FoodSlider/BtnSub");
        EXPECT_EQ(pop->Logic()->SelectedFoodNum(), 24);
        if (opening == 0) {
            Screenshot("ration-cook-window");
        }
        Player.Tap("UIPopCook", "BtnOK");
        RunFor(0.5);
        EXPECT_FALSE(Player.IsShown("UIPopCook"));
    }
    // The request counts batches, not portions: 24 portions at 4 each are 6. One entry for each
    // opening also shows that reopening does not double the button's reaction.
    EXPECT_THAT(Sent, ElementsAre("cook 6 False", "cook 6 False"));
}

TEST_F(RationWindows, TheCookPopUpsToggleWaitsForTheServer)
{
    Answer();
    const Ptr<UIPopCook> pop = Open<UIPopCook>();
    RunFor(0.2);
    Player.Tap("UIPopCook", "AutoCooking");
    // The tap only sends the wish; the toggle stays off until the answer below reports the new
    // state.
    EXPECT_FALSE(pop->V->QELToggleAutoCooking->IsOn());
    EXPECT_THAT(Sent, ElementsAre("auto True"));
    Answer(2, 30, true);
    EXPECT_TRUE(pop->V->QELToggleAutoCooking->IsOn());
}

TEST_F(RationWindows, TheMenuChoiceShowsWhatEachMenuDoesToTheDays)
{
    Answer(2);
    const Ptr<UIPopMenuSelect> pop = Open<UIPopMenuSelect>();
    RunFor(0.2);
    ASSERT_EQ(pop->Items().size(), 3U);
    EXPECT_EQ(TextOf("UIPopMenuSelect", "DayText"), "Days the food lasts: 7");
    Screenshot("ration-menu");

    // The current menu does nothing, nor does a locked one; another sends the choice and changes nothing yet.
    const auto choose = [&](std::size_t index) { Player.Tap(pop->Items()[index]->V->GoBtnChoose); };
    // Indexes start at 0 and menus at 1, so menu 2, the current one, stands at index 1 and has no
    // button to choose it.
    EXPECT_FALSE(pop->Items()[1]->V->GoBtnChoose->ActiveSelf());
    EXPECT_TRUE(pop->Items()[2]->V->GoLock->ActiveSelf());
    // Sends menu 1 and leaves the check mark where it was; the mark moves with the answer.
    choose(0);
    EXPECT_THAT(Sent, ElementsAre("menu 1"));

    // The answer makes the list anew: the same three items in menu order.
    Answer(1);
    ASSERT_EQ(pop->Items().size(), 3U);
    // None of the earlier items is left over in the pool beside the three in the list.
    EXPECT_EQ(pop->PooledCount(), 0U);
    EXPECT_TRUE(pop->Items()[0]->V->GoChecked->ActiveSelf());
}

} // namespace
} // namespace Q7::ScriptGame
