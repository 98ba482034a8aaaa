/*
 * Plays the server's worker reports into a city's HUD and checks the windows, charts and requests
 * that follow. A report message goes through MessageMgr into the queue of AutoUIPopMgr, which
 * waits for the city and its HUD, opens one window at a time and moves on when that window closes.
 * Daily reports go before offline ones, whatever their order of arrival. The remaining cases check
 * the numbers and geometry of the mood chart and the worker schedule. The managers are singletons,
 * so the fixture starts them for a case and ends them in reverse order.
 */
#include "config/store/ConfigUtil.h"
#include "config/tables/constants.h"
#include "config/tables/workers.h"
#include "core/events/EventMgr.h"
#include "core/localization/LocalizationMgr.h"
#include "core/module/ModuleMgr.h"
#include "engine/scene/Node.h"
#include "engine/ui/rect/RectTransform.h"
#include "game/RegisterTypes.h"
#include "game/city/worker/CityWorkerEvents.h"
#include "game/city/worker/CityWorkerModel.h"
#include "game/hud/HudMgr.h"
#include "game/hud/UIHud.h"
#include "game/kit/assets/PlayerAssetMgr.h"
#include "game/kit/redpoint/RedPointMgr.h"
#include "game/weather/DayNightModule.h"
#include "game/workers/ui/AutoUIPopMgr.h"
#include "game/workers/ui/ImgLine.h"
#include "game/workers/ui/UISatisfactionRecord.h"
#include "game/workers/ui/UIWorkerOfflineReport.h"
#include "game/workers/ui/UIWorkerSatisfyReport.h"
#include "game/workers/ui/UIWorkerSchedule.h"
#include "net/messages/MessageMgr.h"
#include "protocol/RegisterTypes.h"
#include "protocol/messages/city.h"
#include "script/player/LPlayer.h"
#include "support/base/ExpectedErrors.h"
#include "support/ui/WindowTest.h"
#include "tablebaker/TableStep.h"
#include "ui/window/WndMgr.h"

#include <gmock/gmock.h>

namespace Q7::ScriptGame {
namespace {

using testing::ElementsAre;

/// A window whose template does not exist, so that it never opens.
struct MissingView : UIView
{
    MissingView() : UIView("Worker/Prefab/NoSuchReport") {}
};
class UIMissingReport final : public UIWndOf<MissingView>
{};

/// The HUD of a city, with the reports that the server sends and the requests that the client sends back.
class WorkerReports : public test::WindowTest
{
protected:
    void SetUp() override
    {
        RegisterTypes();
        cspb::RegisterTypes();
        // The table step bakes the config tables as well, which the cases need for constants such
        // as OfflineMinTime and for the texts of the windows.
        StartUi("", {"hud", "kit", "config", "design", "management"},
                [](baker::Baker& baker) { baker.AddStep(std::make_unique<baker::TableStep>()); });
        // Set before the language is chosen, so that the hook is in place when the English texts
        // are asked for.
        LocalizationMgr::I18NLoadHook = [](const std::string& name) { return Cfg::ConfigUtil::LoadLanguage(name); };
        LocalizationMgr::Configure({});
        LocalizationMgr::SetCurrentLanguage("en");
        // Closing a report sends a request with no server behind it, and the error this logs must
        // not fail the case.
        test::AllowError("MessageSendFailed");
        // Keeps the names of messages that end in Req, in the order they are sent, and passes over
        // the rest. The handler holds a pointer to this fixture.
        MessageMgr::LogMessageHandler = [this](const cspb::IMessage& message, std::string_view /*name*/) {
            if (std::string name(message.Type().Name); name.ends_with("Req")) {
                Sent.push_back(name);
            }
            return false;
        };
        PlayerAssetMgr::I().Init();
        LPlayer::I().Init();
        RedPointMgr::I().Init();
        City::CityWorkerModel::I().Init(XCfg::ScheduleState::I().Idle(), nullptr);
        HudMgr::I().Init();
        ModuleMgr::I().Register(AutoUIPopMgr::I());
    }

    void TearDown() override
    {
        // Ends the managers in the reverse of the order in which SetUp started them.
        ModuleMgr::I().UnRegister(AutoUIPopMgr::I());
        HudMgr::I().DeInit();
        City::CityWorkerModel::I().DeInit();
        RedPointMgr::I().DeInit();
        LPlayer::I().DeInit();
        PlayerAssetMgr::I().DeInit();
        // The handler and the load hook are static and would outlast the case; the handler would
        // then point to a fixture that is gone.
        MessageMgr::LogMessageHandler = {};
        LocalizationMgr::I18NLoadHook = {};
        WindowTest::TearDown();
    }

    // Reports the scene to both managers by hand, then waits until the HUD is there and has
    // finished loading, because the queue opens nothing before that.
    void LoadCity()
    {
        HudMgr::I().OnSceneLoaded("Q7_City_01");
        AutoUIPopMgr::I().OnSceneLoaded("Q7_City_01");
        PumpUntil([] { return HudMgr::I().Hud()->IsLoaded() && !HudMgr::I().Hud()->IsLoading(); });
    }

    /// Runs the queue until a window of its opens, and gives its instance name.
    std::string NextShown()
    {
        // The queue may name its current window before that window is on the screen, so both
        // conditions are needed.
        PumpUntil([this] {
            const std::string name = AutoUIPopMgr::I().CurrentName();
            return !name.empty() && Player.IsShown(name);
        });
        RunFor(0.3);
        return AutoUIPopMgr::I().CurrentName();
    }

    // Sends a daily report whose history holds pairs of a time in milliseconds and a
    // dissatisfaction out of 10000. A value of 2000 is therefore a mood of 80%. The reward is the
    // same in each report.
    static void DailyReport(std::vector<std::pair<std::int64_t, std::int32_t>> history)
    {
        const Ptr<cspb::WorkerDailyLastReportNtf> ntf = New<cspb::WorkerDailyLastReportNtf>();
        for (const auto& [time, val] : history) {
            const auto& record = ntf->history.emplace_back(New<cspb::DissatisfactionHistory>());
            record->time = time;
            record->val = val;
        }
        const auto& reward = ntf->rewards.emplace_back(New<cspb::IDVal>());
        reward->id = 11140001;
        reward->val = 30;
        MessageMgr::HandleMessage(ntf);
    }

    // Sends an offline report with one asset entry for each amount. Amounts may be negative or
    // zero, and the entries share one asset id.
    static void OfflineReport(std::int64_t settleTime, std::vector<std::int64_t> amounts = {})
    {
        const Ptr<cspb::WorkerOfflineSettleNtf> ntf = New<cspb::WorkerOfflineSettleNtf>();
        ntf->settleTime = static_cast<std::int32_t>(settleTime);
        // Two sick workers and no recovered ones: this decides which of the worker rows the window
        // shows.
        ntf->diseaseCnt = 2;
        for (const std::int64_t amount : amounts) {
            const auto& asset = ntf->assets.emplace_back(New<cspb::IDVal>());
            asset->id = 11140001;
            asset->val = amount;
        }
        MessageMgr::HandleMessage(ntf);
    }

    // The requests recorded by the handler in SetUp, oldest first.
    std::vector<std::string> Sent;
};

TEST_F(WorkerReports, ReportsWaitForTheHudThenOpenOneAtATimeDailyOnesFirst)
{
    // The limit itself is long enough: least - 1 is dropped and least is queued. With the two
    // daily reports that makes three waiting.
    const std::int64_t least = XCfg::ConstCity::I().OfflineMinTime();
    // The milliseconds of a day times a whole number of days, which is midnight in UTC.
    const std::int64_t day = 86'400'000 * 20000LL;
    OfflineReport(least - 1);
    OfflineReport(least, {-30, 30, 0});
    // The later record comes first in the message. The lower value is the better one: 10000 - 2000
    // = 8000, shown as 80%.
    DailyReport({{day + 60'000, 2000}, {day, 5000}});
    DailyReport({});
    RunFor(0.5);
    // The offline report below the least time never queues; nothing opens before the city and its HUD.
    EXPECT_EQ(AutoUIPopMgr::I().Poppers().size(), 3U);
    EXPECT_TRUE(AutoUIPopMgr::I().CurrentName().empty());

    LoadCity();
    const std::string first = NextShown();
    EXPECT_THAT(first, testing::StartsWith("UIWorkerSatisfyReport-"));
    const Ptr<UIWorkerSatisfyReport> report = WndMgr::Get<UIWorkerSatisfyReport>(first);
    const auto& record = report->Record()->View();
    EXPECT_EQ(record->LabBest->GetText(), "80%");
    EXPECT_EQ(record->LabBestCurrent->GetText(), "Best mood of the day: <color=#45FD71>80%</color>");
    EXPECT_TRUE(record->RecordComp->BestLine->GetNode()->ActiveSelf());
    Screenshot("worker-daily-report-window");

    // Another window closing does not move the queue on.
    WndMgr::Show<UIHud>("SomeOtherWindow");
    RunFor(0.3);
    WndMgr::Hide("SomeOtherWindow");
    RunFor(0.3);
    EXPECT_EQ(AutoUIPopMgr::I().CurrentName(), first);

    // Closing a daily report by its button tells the server that it was read and lets the next one
    // open.
    Player.Tap(first, "SureBtn");
    const std::string second = NextShown();
    EXPECT_NE(second, first);
    EXPECT_THAT(second, testing::StartsWith("UIWorkerSatisfyReport-"));
    EXPECT_THAT(Sent, ElementsAre("ReadDailyReportReq"));
    // An empty day marks nothing.
    const auto& empty = WndMgr::Get<UIWorkerSatisfyReport>(second)->Record()->View();
    EXPECT_EQ(empty->LabBest->GetText(), "");
    EXPECT_FALSE(empty->RecordComp->BestLine->GetNode()->ActiveSelf());

    // The close button counts as reading too, so a second request goes out. Closing the offline
    // report later sends none, and the count stays at two.
    Player.Tap(second, "titleBg/CloseBtn");
    const std::string third = NextShown();
    EXPECT_THAT(third, testing::StartsWith("UIWorkerOfflineReport-"));
    EXPECT_EQ(Sent.size(), 2U);
    // The report was sent with exactly the least time, so this text holds as long as that constant
    // is 300 seconds.
    EXPECT_EQ(Player.Text(third, "LabTime"), "00:05:00");
    EXPECT_TRUE(Player.IsVisible(third, "Workers/Sick"));
    EXPECT_FALSE(Player.IsVisible(third, "Workers/Recover"));
    EXPECT_FALSE(Player.IsVisible(third, "Workers/LabWorkerEmpty"));
    Screenshot("worker-offline-report-window");
    Player.Tap(third, "SureBtn");
    RunFor(0.5);
    EXPECT_TRUE(AutoUIPopMgr::I().Poppers().empty());
    EXPECT_EQ(Sent.size(), 2U);
}

TEST_F(WorkerReports, AReportWhoseWindowCannotOpenIsDroppedAndTheNextOneFollows)
{
    test::AllowError("NoSuchReport");
    LoadCity();
    // Ranked as a daily report, but its window has no template.
    AutoUIPopMgr::I().Append({"UIWorkerSatisfyReport", []() -> Ptr<UIWnd> { return New<UIMissingReport>(); }}, {});
    // A report that can open waits behind the broken one; it would never appear if the queue stuck
    // on the failure.
    OfflineReport(XCfg::ConstCity::I().OfflineMinTime());
    const std::string shown = NextShown();
    EXPECT_THAT(shown, testing::StartsWith("UIWorkerOfflineReport-"));
    // The dropped report has left the list, while the one on the screen stays in it until its
    // window closes.
    EXPECT_EQ(AutoUIPopMgr::I().Poppers().size(), 1U);
}

TEST_F(WorkerReports, ALogOutForgetsWhatWaits)
{
    DailyReport({});
    // Ends and starts the manager directly, so it stays registered in ModuleMgr for TearDown to
    // unregister.
    AutoUIPopMgr::I().DeInit();
    AutoUIPopMgr::I().Init();
    // With the city and the HUD ready, a report that was still waiting would open now.
    LoadCity();
    RunFor(0.5);
    EXPECT_TRUE(AutoUIPopMgr::I().CurrentName().empty());
    EXPECT_TRUE(AutoUIPopMgr::I().Poppers().empty());
}

TEST_F(WorkerReports, ChartPointsStartAtTheDayAndTheFirstOfEqualBestsIsMarked)
{
    const std::int64_t day = 86'400'000 * 20000LL;
    std::vector<Ptr<cspb::DissatisfactionHistory>> history;
    for (const auto& [time, val] : std::vector<std::pair<std::int64_t, std::int32_t>>{
             {day + 86'400'000, 3000}, {day - 60'000, 0}, {day, 1234}, {day + 43'200'000, 12000}}) {
        const auto& record = history.emplace_back(New<cspb::DissatisfactionHistory>());
        record->time = time;
        record->val = val;
    }
    std::int32_t best = 0;
    // The x is the share of the day that has passed, 43,200,000 / 86,400,000 = 0.5, and a record
    // exactly at the day's end still counts, at 1. The y is 1 - val / 10000, so 1234 gives 0.8766,
    // while 12000 is held at 0 and does not become -0.2. The best value comes back through the
    // last argument, out of 10000.
    const std::vector<Vector2> points = UISatisfactionRecord::GenRecordPointData(history, day, best);
    // The records are sorted in place; the one before the day start is left out.
    EXPECT_EQ(history.front()->time, day - 60'000);
    // The record left out has a dissatisfaction of 0. Had it counted, the best would have been
    // 10000 and not 8766.
    ASSERT_EQ(points.size(), 3U);
    EXPECT_FLOAT_EQ(points[0].x, 0);
    EXPECT_FLOAT_EQ(points[0].y, 0.8766F);
    EXPECT_FLOAT_EQ(points[1].x, 0.5F);
    EXPECT_FLOAT_EQ(points[1].y, 0);
    EXPECT_FLOAT_EQ(points[2].x, 1);
    EXPECT_EQ(best, 8766);

    EXPECT_EQ(UIWorkerOfflineReport::AssetNumText(-30), "<color=#FF6F3D>-30</color>");
    EXPECT_EQ(UIWorkerOfflineReport::AssetNumText(30), "<color=#3DFF78>+30</color>");
    // Zero is written like a gain, with a plus sign and the same colour.
    EXPECT_EQ(UIWorkerOfflineReport::AssetNumText(0), "<color=#3DFF78>+0</color>");
}

/// The middle of a laid-out node, in the world.
Vector3 CentreOf(const Ref<engine::Node>& node)
{
    const engine::RectTransform::Corners corners = engine::RectTransform::Of(*node)->WorldCorners();
    // Corners 0 and 2 lie opposite each other, so their mean is the middle even when the node is
    // turned.
    return (corners[0] + corners[2]) / 2;
}

TEST_F(WorkerReports, TheChartsSegmentsRunThroughTheMiddlesOfTheirPoints)
{
    const std::int64_t day = 86'400'000 * 20000LL;
    // The records stand at 0, 1/3 and 2/3 of the day with heights 0.9, 0.4 and 0.7, so one segment
    // falls and the next one rises.
    DailyReport({{day, 1000}, {day + 28'800'000, 6000}, {day + 57'600'000, 3000}});
    LoadCity();
    const Ptr<UIWorkerSatisfyReport> report = WndMgr::Get<UIWorkerSatisfyReport>(NextShown());
    ASSERT_TRUE(report);
    RunFor(0.2);
    std::vector<Vector3> points;
    std::vector<Ref<engine::Node>> segments;
    for (const Ptr<engine::Node>& child : report->Record()->View()->RecordComp->GetNode()->Children()) {
        // Children that are switched off are not part of the drawn chart and would spoil the
        // counts.
        if (!child->ActiveSelf()) {
            continue;
        }
        // Segments are known by their component and points by their name; other children, such as
        // labels, are passed over. Both lists keep the order of the children, so segment i should
        // join points i and i + 1.
        if (const Ref<ImgLine> line = child->GetComponent<ImgLine>()) {
            segments.push_back(line->Img_line->GetNode());
        } else if (child->Name.starts_with("Point")) {
            points.push_back(CentreOf(child));
        }
    }
    ASSERT_EQ(points.size(), 3U);
    ASSERT_EQ(segments.size(), 2U);
    for (std::size_t i = 0; i < segments.size(); ++i) {
        // The corners run from bottom left over top left and top right to bottom right, and they
        // turn with the line. The middle of the first two is therefore its start, and the middle
        // of the last two its end, at whatever angle it is drawn.
        const engine::RectTransform::Corners corners = engine::RectTransform::Of(*segments[i])->WorldCorners();
        const Vector3 start = (corners[0] + corners[1]) / 2;
        const Vector3 end = (corners[2] + corners[3]) / 2;
        EXPECT_NEAR(start.x, points[i].x, 1) << i;
        EXPECT_NEAR(start.y, points[i].y, 1) << i;
        EXPECT_NEAR(end.x, points[i + 1].x, 1) << i;
        EXPECT_NEAR(end.y, points[i + 1].y, 1) << i;
    }
    Screenshot("worker-daily-report-chart");
}

TEST_F(WorkerReports, TheBestValuesLabelStaysOnTheChartWhereverItsPointStands)
{
    const std::int64_t day = 86'400'000 * 20000LL;
    // This report only serves to open a window with a chart that is laid out; the loop then
    // refreshes that chart directly with its own records.
    DailyReport({{day, 3000}});
    LoadCity();
    const Ptr<UIWorkerSatisfyReport> report = WndMgr::Get<UIWorkerSatisfyReport>(NextShown());
    ASSERT_TRUE(report);
    const Ptr<UISatisfactionRecord>& record = report->Record();
    // One record to be marked as the best, and the text expected for it: 10000 - Val as a
    // percentage, so 600 gives 94%.
    struct Case
    {
        std::int64_t Time;
        std::int32_t Val;
        const char* Label;
    };
    // The best of the day in its middle, at its start at the bottom, at its end at the top, and at its end.
    for (const Case& c : std::vector<Case>{{day + 43'200'000, 5000, "50%"},
                                           {day, 10000, "0%"},
                                           {day + 86'400'000, 0, "100%"},
                                           {day + 86'400'000, 600, "94%"}}) {
        std::vector<Ptr<cspb::DissatisfactionHistory>> history;
        // The two fixed records have a mood of 0%, so the case's own record is the best. With a
        // Val of 10000 all three are equal, and the first, at the start of the day, is the one
        // marked.
        for (const auto& [time, val] : std::vector<std::pair<std::int64_t, std::int32_t>>{
                 {day, 10000}, {day + 21'600'000, 10000}, {c.Time, c.Val}}) {
            const auto& entry = history.emplace_back(New<cspb::DissatisfactionHistory>());
            entry->time = time;
            entry->val = val;
        }
        record->Refresh(history, day, true);
        // The label is measured after a few frames, when its new text and place have been laid
        // out.
        RunFor(0.1);
        ASSERT_EQ(record->View()->LabBest->GetText(), c.Label);
        const engine::RectTransform::Corners label =
            engine::RectTransform::Of(*record->View()->LabBest->GetNode())->WorldCorners();
        const engine::RectTransform::Corners chart =
            engine::RectTransform::Of(*record->View()->RecordComp->GetNode())->WorldCorners();
        // Corner 0 is the lower left and corner 2 the upper right, so these four checks keep the
        // label inside the chart on each side. The 0.01 allows for rounding.
        EXPECT_GE(label[0].x, chart[0].x - 0.01F) << c.Label;
        EXPECT_GE(label[0].y, chart[0].y - 0.01F) << c.Label;
        EXPECT_LE(label[2].x, chart[2].x + 0.01F) << c.Label;
        EXPECT_LE(label[2].y, chart[2].y + 0.01F) << c.Label;
        // Noon is half of the day and a Val of 5000 half of the height, so this point is the exact
        // middle of the chart, with room for the label to its right and above.
        if (c.Time == day + 43'200'000) {
            // Where it fits, it stands beside its point as before.
            const Vector3 point =
                chart[0] + Vector3(0.5F * (chart[2].x - chart[0].x), 0.5F * (chart[2].y - chart[0].y), 0);
            EXPECT_GT(label[0].x, point.x);
            EXPECT_GT(label[0].y, point.y);
        }
    }
    Screenshot("worker-daily-report-best-at-the-end");
}

TEST_F(WorkerReports, ALineJoinsItsPointsAtTheirAngle)
{
    // The line is put together by hand from a root and an image node, with no window or template,
    // so its image has to be assigned before Draw is called.
    const Ref<engine::Node> root = engine::Node::Create("Line");
    const Ref<ImgLine> line = root->AddComponent<ImgLine>();
    const Ref<engine::Node> image = engine::Node::Create("Img");
    image->SetParent(root);
    line->Img_line = image->AddComponent<engine::RectTransform>();
    struct Case
    {
        Vector3 To;
        // The length rounded to a whole number, with a half going to the even side: 2.5 gives 2,
        // and the 9.899 of (7, -7) gives 10.
        float Width;
        // Degrees counterclockwise from the x axis, kept from 0 up to 360, so straight down is 270
        // and not -90. Two points in one place give 90.
        float Angle;
        // Tells whether the line goes down (1), up (-1) or stays level (0) on its way to the end.
        float Dir;
    };
    for (const Case& c : std::vector<Case>{{{10, 0, 0}, 10, 0, 0},
                                           {{-10, 0, 0}, 10, 180, 0},
                                           {{0, -10, 0}, 10, 270, 1},
                                           {{0, 10, 0}, 10, 90, -1},
                                           {{7, -7, 0}, 10, 315, 1},
                                           {{2.5F, 0, 0}, 2, 0, 0},
                                           {{0, 0, 0}, 0, 90, 0}}) {
        line->Draw(Vector3::Zero, c.To);
        EXPECT_NEAR(line->Angle, c.Angle, 1e-3) << c.To.x << "," << c.To.y;
        EXPECT_EQ(line->Dir, c.Dir) << c.To.x << "," << c.To.y;
        EXPECT_EQ(line->Img_line->SizeDelta().x, c.Width) << c.To.x << "," << c.To.y;
    }
    // The root belongs to no window that would clear it away, so the case destroys it, and the
    // image goes with it as its child.
    engine::DestroyImmediate(root);
}

TEST_F(WorkerReports, TheScheduleShowsThePartOfTheClockAndTheThreeAfterItRoundTheDay)
{
    // The sample day: sleep to 6:00, work to 18:00, eat to 20:00, rest to 24:00; the four parts show it whole.
    Weather::DayNightModule::I().DayHour = 13.5F;
    // The clock is set before the window opens, because the window chooses its first part by the
    // hour it finds.
    const Ptr<UIWorkerSchedule> window = Open<UIWorkerSchedule>();
    EXPECT_EQ(Player.Text("UIWorkerSchedule", "Part0/TextName"), LocalizationMgr::Get("LC_PERIOD_WORK"));
    EXPECT_EQ(Player.Text("UIWorkerSchedule", "Part0/TextStartTime"), "06:00");
    EXPECT_EQ(Player.Text("UIWorkerSchedule", "Part0/TextEndTime"), "18:00");
    // Work, meal and rest fill the parts 0 to 2, so part 3 is the sleep of the following day. The
    // rest ends at 24:00, and the sleep begins at the same moment, written as 00:00.
    EXPECT_EQ(Player.Text("UIWorkerSchedule", "Part3/TextStartTime"), "00:00");
    EXPECT_EQ(Player.Text("UIWorkerSchedule", "Part3/TextEndTime"), "06:00");
    const Ref<QELSlider> bar = window->V->SliderProgressBar;
    // The bar counts in minutes of the day: 6:00 is 360, 18:00 is 1080, and half past one in the
    // afternoon is 13.5 * 60 = 810.
    EXPECT_FLOAT_EQ(bar->MinValue(), 360);
    EXPECT_FLOAT_EQ(bar->MaxValue(), 1080);
    EXPECT_FLOAT_EQ(bar->Value(), 810);
    Screenshot("worker-schedule-window");

    // At a part's end the next one is current; the bar follows the clock every second.
    Weather::DayNightModule::I().DayHour = 18;
    // The case changes the clock by hand, so it also has to send the event that tells the window
    // to choose its parts again.
    EventMgr::I().FireEvent(nullptr, City::Event::TEventCityScheduleStateChange{});
    EXPECT_EQ(Player.Text("UIWorkerSchedule", "Part0/TextStartTime"), "18:00");
    // The row is now meal, rest, sleep and work, so the last part is the next day's work.
    EXPECT_EQ(Player.Text("UIWorkerSchedule", "Part3/TextStartTime"), "06:00");
    Weather::DayNightModule::I().DayHour = 19;
    // No event is sent this time: 1.2 s is enough for one of the updates that come each second,
    // and 19 * 60 = 1140.
    RunFor(1.2);
    EXPECT_FLOAT_EQ(bar->Value(), 1140);
}

} // namespace
} // namespace Q7::ScriptGame
