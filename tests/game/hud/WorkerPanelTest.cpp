/*
 * Checks the HUD's worker panel: the counter of hungry workers, the tips window that opens from
 * it, and the line announcing a change of schedule. Hunger counts arrive as server messages and
 * schedule changes as events, and the tests read the result from the panel's nodes. The panel
 * belongs to the HUD, so it can be fetched only after the HUD has opened. The tips window is
 * judged by its size and by where it stands on the screen.
 */
#include "config/tables/constants.h"
#include "config/tables/workers.h"
#include "core/events/EventMgr.h"
#include "engine/host/Screen.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "engine/ui/rect/RectTransform.h"
#include "game/RegisterTypes.h"
#include "game/city/worker/CityWorkerEvents.h"
#include "game/hud/HudMgr.h"
#include "game/hud/UIHud.h"
#include "game/hud/UIHudWorkerContainer.h"
#include "game/hud/UIWorkerStatusTips.h"
#include "game/kit/assets/PlayerAssetMgr.h"
#include "game/kit/redpoint/RedPointMgr.h"
#include "game/management/CityCanteenMgr.h"
#include "net/messages/MessageMgr.h"
#include "protocol/messages/city.h"
#include "script/player/LPlayer.h"
#include "support/core/CoreTest.h"
#include "support/game/CityHud.h"
#include "support/ui/WindowTest.h"
#include "tablebaker/TableStep.h"
#include "ui/root/UICamera.h"

namespace Q7::ScriptGame {
namespace {

/// The HUD over a city without a hall or workers, whose canteen hears the server's hunger count.
class WorkerPanel : public test::WindowTest
{
protected:
    void SetUp() override
    {
        RegisterTypes();
        test::SetTexts({{"LC_PERIOD_WORK_TIP", "All hands to work!"},
                        {"LC_PERIOD_MEAL_TIP", "Dinner is served."},
                        {"LC_MENU_hunger_status_desc", "{0} workers are hungry."}});
        StartUi("", {"hud", "kit", "config", "design", "management"},
                [](baker::Baker& baker) { baker.AddStep(std::make_unique<baker::TableStep>()); });
        PlayerAssetMgr::I().Init();
        LPlayer::I().Init();
        RedPointMgr::I().Init();
        HudMgr::I().Init();
        // The canteen manager starts before the HUD opens, so that it can take in the hunger
        // messages the tests send.
        CityCanteenMgr::I().Init(nullptr);
        test::OpenCityHud(*this);
        // The HUD owns the panel as one of its containers; the cast gives the tests access to its
        // view.
        Panel = HudMgr::I().Hud()->ContainerData<UIHudWorkerContainer>().Ctrl.As<UIHudWorkerContainer>();
    }

    void TearDown() override
    {
        // Lets go of the panel before the HUD that owns it is taken down. The managers then stop
        // in the reverse of their starting order.
        Panel = nullptr;
        CityCanteenMgr::I().DeInit();
        HudMgr::I().DeInit();
        RedPointMgr::I().DeInit();
        LPlayer::I().DeInit();
        PlayerAssetMgr::I().DeInit();
        WindowTest::TearDown();
    }

    // Plays the server's message with the given number of hungry workers and leaves its other
    // counts at their defaults.
    static void Hungry(int count)
    {
        Ptr<cspb::WorkerAbnormalInfoNtf> ntf = New<cspb::WorkerAbnormalInfoNtf>();
        ntf->hungryCnt = count;
        MessageMgr::HandleMessage(ntf);
    }

    // Fires the event of a schedule change directly, so no city clock has to reach the hour.
    static void Schedule(int state)
    {
        EventMgr::I().FireEvent(nullptr, City::Event::TEventCityScheduleStateChange{.ScheduleState = state});
    }

    Ptr<UIHudWorkerContainer> Panel;
};

TEST_F(WorkerPanel, ACounterShowsOnlyWhileItIsAboveZeroAndItsTipsSayHowMany)
{
    ASSERT_TRUE(Panel);
    // Before any message has come the count is zero and the counter is hidden.
    EXPECT_FALSE(Panel->V->HungryNode->ActiveSelf());
    Hungry(3);
    EXPECT_TRUE(Panel->V->HungryNode->ActiveSelf());
    EXPECT_EQ(Panel->V->HungryCount->GetText(), "3");
    RunFor(0.2);
    Screenshot("hud-workers");

    // One line of tips is the smallest frame, and opening it again gives it again.
    for (int opening = 0; opening < 2; ++opening) {
        Player.Tap("UIHud", "WorkerStatus/Hungry/Icon");
        RunFor(0.2);
        const Ptr<UIWorkerStatusTips> tips = WndMgr::Get<UIWorkerStatusTips>();
        ASSERT_TRUE(tips);
        EXPECT_EQ(tips->AbnormalInfoCount(), 1);
        EXPECT_FLOAT_EQ(tips->V->GoWindowRoot->GetComponent<RectTransform>()->Size().y, 194);
        EXPECT_EQ(Player.Text("UIWorkerStatusTips", "HungryTips/Text"), "3 workers are hungry.");
        // Only hunger was reported, so the line for the sick stays out of the frame.
        EXPECT_FALSE(tips->V->GoSickTips->ActiveSelf());
        // The line stands in the middle of its frame, not at its top over an empty band.
        EXPECT_NEAR(test::ScreenCentreOf(tips->V->GoHungryTips).y, test::ScreenCentreOf(tips->V->GoWindowRoot).y, 1);
        Screenshot("hud-worker-tips");
        // The button of the line also closes the window, which lets the next round open it from
        // the counter.
        Player.Tap("UIWorkerStatusTips", "HungryTips/Goto");
        RunFor(0.2);
        EXPECT_FALSE(Player.IsShown("UIWorkerStatusTips"));
    }

    // No line at all keeps the middle height.
    Hungry(0);
    EXPECT_FALSE(Panel->V->HungryNode->ActiveSelf());
    // Opened directly, since the counter that normally opens it is hidden at zero.
    WndMgr::Show<UIWorkerStatusTips>();
    RunFor(0.2);
    EXPECT_EQ(WndMgr::Get<UIWorkerStatusTips>()->AbnormalInfoCount(), 0);
    // With one line the frame is 194 high; with none it is 294, the taller of the two.
    EXPECT_FLOAT_EQ(WndMgr::Get<UIWorkerStatusTips>()->V->GoWindowRoot->GetComponent<RectTransform>()->Size().y, 294);
}

TEST_F(WorkerPanel, TheTipsStandAboveTheCountersOnScreensOfEverySize)
{
    Hungry(3);
    // The half-size screen checks that the placement does not rely on one world unit being one
    // pixel.
    for (const int width : {Screen::kDesignWidth, Screen::kDesignWidth / 2}) {
        SCOPED_TRACE(width);
        // Keeps the proportions of the design. Multiplying before dividing matters, as these are
        // whole numbers and the ratio alone would be rounded down.
        Screen::SetSize(width, width * Screen::kDesignHeight / Screen::kDesignWidth);
        // Gives the layout time to follow the new size before anything is tapped or measured.
        RunFor(0.2);
        Player.Tap("UIHud", "WorkerStatus/Hungry/Icon");
        RunFor(0.2);
        const Ref<Camera> camera = UI::UICamera::Instance();
        // Turns the corners of a node into pixels, so that they can be compared with each other
        // and with the width of the screen. Corner 0 is the bottom left, 1 the top left and 2 the
        // top right.
        const auto onScreen = [&](const Ref<Node>& node) {
            RectTransform::Corners corners = node->GetComponent<RectTransform>()->WorldCorners();
            for (Vector3& corner : corners) {
                corner = camera->WorldToScreenPoint(corner);
            }
            return corners;
        };
        const auto card = onScreen(WndMgr::Get<UIWorkerStatusTips>()->V->GoWindowRoot);
        const auto counters = onScreen(Panel->V->GoWorkerStatus);
        EXPECT_GE(card[0].x, counters[0].x);
        EXPECT_LE(card[2].x, static_cast<float>(Screen::Width())) << "the card fits on the screen";
        // The bottom of the card against the top of the counters, with one pixel allowed for
        // rounding.
        EXPECT_GE(card[0].y, counters[1].y - 1) << "the card stands above the counters";
        const auto plate = onScreen(Panel->V->WorkerCount->GetNode()->Parent());
        // Either is enough: the card begins to the right of the plate or above it.
        EXPECT_TRUE(card[0].x >= plate[2].x || card[0].y >= plate[1].y) << "the card leaves the workers' count free";
        Screenshot("hud-worker-tips-" + std::to_string(width));
        // Closes the card so that the next round opens and places it anew on the other screen
        // size.
        WndMgr::Hide<UIWorkerStatusTips>();
        RunFor(0.2);
    }
}

TEST_F(WorkerPanel, AScheduleChangeShowsItsTipUntilTheShowTimeAfterTheLastChange)
{
    // The table holds milliseconds, while the test's clock runs in seconds.
    const double shown = static_cast<double>(XCfg::ConstCity::I().WorkerScheduleTipShowTime()) / 1000;
    // The first tip must still be up when the second change comes after about 1 s, and the wait of
    // the show time less 0.3 s must not shrink to nothing.
    ASSERT_GT(shown, 1.5);
    Schedule(XCfg::ScheduleState::I().Working());
    Step();
    EXPECT_TRUE(Panel->V->GoSchedulerSwitch->ActiveSelf());
    EXPECT_EQ(Panel->V->SchedulerSwitchTxt->GetText(), "All hands to work!");
    RunFor(1);
    Schedule(XCfg::ScheduleState::I().Eating());
    EXPECT_EQ(Panel->V->SchedulerSwitchTxt->GetText(), "Dinner is served.");
    RunFor(shown - 0.3);
    // This is about 0.7 s past the time at which the first tip alone would have gone. With a show
    // time of 3 s it is 3.7 s after the first change but only 2.7 s after the second, so the
    // second must have started the time again.
    EXPECT_TRUE(Panel->V->GoSchedulerSwitch->ActiveSelf());
    RunFor(0.5);
    // Now 0.2 s past the show time counted from the second change.
    EXPECT_FALSE(Panel->V->GoSchedulerSwitch->ActiveSelf());
}

} // namespace
} // namespace Q7::ScriptGame
