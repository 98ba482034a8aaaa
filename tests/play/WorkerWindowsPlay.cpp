/*
 * Plays the windows that put workers into buildings and that report on the city's mood and day,
 * comparing what they show with the sandbox city's state. A tapped worker leads to a request that
 * carries the building's whole worker list; once the server has answered, Allotted, WorkerMgr and
 * the open window change, so the tests wait on Allotted before they read the window. Starting
 * conditions are set in OnCityFounded before EnterCity, while OnCity reaches into the city that is
 * already running. The short PlayFor after a window opens or changes lets it settle before it is
 * read or tapped.
 */
#include "actors/actor/QELActor.h"
#include "config/tables/buffs.h"
#include "config/tables/buildings.h"
#include "config/tables/workers.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/text/Text.h"
#include "game/city/building/BuildFreeBubbleSystem.h"
#include "game/city/building/LBuilding.h"
#include "game/city/building/RBuilding.h"
#include "game/city/entity/CityEntityMgr.h"
#include "game/city/menu/BuildingCloverComponent.h"
#include "game/kit/widget/UnifyWidgetMgr.h"
#include "game/management/BuildingModule.h"
#include "game/management/LUnitAllotMgr.h"
#include "game/management/building/UIBuildingHut.h"
#include "game/management/ration/UIPopRationAllot.h"
#include "game/weather/DayNightModule.h"
#include "game/workers/WorkerMgr.h"
#include "game/workers/bubble/WorkerBubbleMgr.h"
#include "game/workers/common/BuildMgrExtend.h"
#include "game/workers/ui/AutoUIPopMgr.h"
#include "game/workers/ui/UIAllotBorderItemContainer.h"
#include "game/workers/ui/UIPopWorkerSelect.h"
#include "game/workers/ui/UIPopWorkerSelectContainer.h"
#include "game/workers/ui/UIPopWorkerSelectLogic.h"
#include "game/workers/ui/UIWorkerAllotContainer.h"
#include "game/workers/ui/UIWorkerAssignComponent.h"
#include "game/workers/ui/UIWorkerGlobalAllot.h"
#include "protocol/messages/city.h"
#include "sandbox/city/City.h"
#include "sandbox/city/rules/Buffs.h"
#include "sandbox/city/rules/Construction.h"
#include "sandbox/city/rules/Day.h"
#include "sandbox/city/rules/Jobs.h"
#include "sandbox/city/rules/Morale.h"
#include "script/widgets/WorkerBorders.h"
#include "support/play/CityPlayTest.h"
#include "ui/lists/QELLoopListViewItem.h"
#include "ui/widgets/images/QELImage.h"
#include "ui/widgets/text/QELText.h"
#include "ui/window/WndMgr.h"

#include <gmock/gmock.h>

namespace test {
namespace {

using Q7::ScriptCore::UIWorkerBorderBuff;
using Q7::ScriptGame::LUnitAllotMgr;
using Q7::ScriptGame::UIPopWorkerSelect;
using Q7::ScriptGame::UnifyWidgetMgr;
using Q7::ScriptGame::City::BuildingCloverComponent;
using Q7::ScriptGame::City::CityEntityMgr;
using Q7::ScriptGame::City::RCityEntity;
using Q7::ScriptGame::Worker::WorkerMgr;

/// The kind of worker whose occupation is the kitchen.
constexpr int32_t kCook = 19320003;

/// The city, whose buildings are opened through their rings, with every allotment request that leaves the client.
class WorkerWindowsPlay : public CityPlayTest
{
protected:
    /// The worker lists of the allotment requests that reached the server.
    std::vector<std::vector<int64_t>> Requests() const
    {
        std::vector<std::vector<int64_t>> lists;
        // Messages of other kinds fail the cast and are skipped. One list is kept per request, in
        // the order of the journal, and an empty list stands for a request that clears a building.
        for (const base::Ptr<cspb::IMessage>& message : Server.Journal()) {
            if (const auto allot = message.As<cspb::WorkerAssignToBuildingReq>()) {
                lists.push_back(allot->workerIDs);
            }
        }
        return lists;
    }

    /// The ids of the server's workers at these places of its list.
    std::vector<int64_t> WorkersAt(std::initializer_list<int> places)
    {
        // Places count from zero and the ids keep the order of the arguments: {3, 4} gives the
        // fourth worker's id, then the fifth's. A place past the end makes at() throw.
        std::vector<int64_t> ids;
        OnCity([&](sandbox::City& city) {
            for (const int place : places) {
                ids.push_back(city.Workers.at(static_cast<size_t>(place)).Id);
            }
        });
        return ids;
    }
};

TEST_F(WorkerWindowsPlay, TheRationCentreAllotsTheBestFreeWorkerAndTheWindowShowsItInItsSlot)
{
    EnterCity();
    TapRing(XCfg::BuildingIDType::CityHall, XCfg::BuildingBtnType::BtnRation);
    PlayUntil([&] { return Player.IsShown("UIRationCenter"); }, 10);
    PlayFor(0.6);
    Player.Tap("UIRationCenter", "AllotBtn");
    PlayUntil([&] { return Player.IsShown("UIPopWorkerSelect"); }, 10);
    PlayFor(0.6);
    Screenshot("worker-select-hall");

    const base::Ptr<UIPopWorkerSelect> window = QEL::UI::WndMgr::Get<UIPopWorkerSelect>();
    // A reference, so the lists read further down are the window's current ones; it must not be
    // used after the window is gone.
    const auto& logic = *window->Logic();
    const int64_t hall = Building(XCfg::BuildingIDType::CityHall)->ID();
    const std::vector<int64_t> before = Allotted(hall);
    // The tap below needs both an empty slot and somebody to put into it.
    ASSERT_LT(static_cast<int>(before.size()), logic.MaxAllotCount());
    ASSERT_FALSE(logic.FreeList().empty());
    // Slots count from zero, so with n workers placed the selected slot n is the first empty one.
    EXPECT_EQ(logic.SlotSelectIndex(), static_cast<int>(before.size()));
    // The free workers stand in a grid: a short last row keeps to the columns above it.
    const auto firstOfRow = [&](int row) {
        return window->V->List->GetShownItemByIndex(row)->GetNode()->GetChild(0)->Position().x;
    };
    // Rows of five, rounded up: 12 free workers give (12 + 4) / 5 = 3 rows, the last holding two.
    const int rows = (static_cast<int>(logic.FreeList().size()) + 4) / 5;
    ASSERT_GE(rows, 2);
    // The last row must be a short one, or comparing its first column with the top row's would
    // prove nothing about short rows.
    EXPECT_NE(logic.FreeList().size() % 5, 0U);
    EXPECT_FLOAT_EQ(firstOfRow(rows - 1), firstOfRow(0));
    // Copied before the tap, because the worker leaves the free list once he is placed. The front
    // of the list is the cell that gets tapped, the first of the first row.
    const int64_t picked = logic.FreeList().front();
    // The best of them for the hall is the cook, whose kind adds one to the cooking speed, and whose frame says so.
    EXPECT_EQ(WorkerMgr::I().GetWorkerCfgId(picked), kCook);
    const auto best =
        window->V->List->GetShownItemByIndex(0)->GetNode()->GetChild(0)->GetComponent<UIWorkerBorderBuff>();
    ASSERT_TRUE(best);
    EXPECT_EQ(best->BuffTxt1->GetText(), "+1");

    Player.Tap(window->V->List->GetShownItemByIndex(0)->GetNode()->GetChild(0));
    std::vector<int64_t> expected = before;
    expected.push_back(picked);
    // The order counts as well: the new worker comes after those who were there.
    PlayUntil([&] { return Allotted(hall) == expected; }, 10);
    // Exactly one request, and it names those already placed together with the new one.
    EXPECT_THAT(Requests(), testing::ElementsAre(expected));
    PlayFor(0.6);
    EXPECT_EQ(logic.AllotSlotList(), expected);
    EXPECT_FALSE(WorkerMgr::I().IsFree(picked));
    EXPECT_EQ(std::ranges::count(logic.FreeList(), picked), 0);
    Screenshot("worker-select-hall-allotted");
}

TEST_F(WorkerWindowsPlay, TheHutsBlockShowsItsBuilderAndItsSelectionTakesHimOffAndPutsAnotherOn)
{
    EnterCity();
    TapRing(XCfg::BuildingIDType::BuildingHut, XCfg::BuildingBtnType::BtnQueue);
    PlayUntil([&] { return Player.IsShown("UIBuildingHut"); }, 10);
    PlayFor(0.6);
    const int64_t hut = Building(XCfg::BuildingIDType::BuildingHut)->ID();
    // The founded city already has its builder in the hut; he is the one who is taken off below.
    const std::vector<int64_t> builders = Allotted(hut);
    ASSERT_EQ(builders.size(), 1U);
    EXPECT_EQ(Player.Text("UIBuildingHut", "AssignComp/Head/LabWorkerNum"), "1/1");
    Screenshot("worker-hut-block");

    Player.Tap("UIBuildingHut", "AssignComp/Head/BtnAssign");
    PlayUntil([&] { return Player.IsShown("UIPopWorkerSelect"); }, 10);
    PlayFor(0.6);
    const base::Ptr<UIPopWorkerSelect> window = QEL::UI::WndMgr::Get<UIPopWorkerSelect>();
    const auto& logic = *window->Logic();
    EXPECT_EQ(logic.AllotSlotList(), builders);
    // An idle hut's builder is not at work: nothing is selected and his corner takes him off.
    EXPECT_EQ(logic.SlotSelectIndex(), -1);
    // The first slot's corner; the hut has no other slot at this level, as the 1/1 above shows.
    Player.Tap(window->V->UIWorkerBorderCircleContainer1->Corner->GetNode());
    PlayUntil([&] { return Allotted(hut).empty(); }, 10);
    PlayFor(0.6);
    // The emptied slot becomes the selected one by itself, so the next tap on a worker fills it.
    EXPECT_EQ(logic.SlotSelectIndex(), 0);
    // Read only after the removal, because that puts the builder back among the free workers and
    // may change who stands first.
    const int64_t next = logic.FreeList().front();
    Player.Tap(window->V->List->GetShownItemByIndex(0)->GetNode()->GetChild(0));
    PlayUntil([&] { return Allotted(hut) == std::vector<int64_t>{next}; }, 10);
    // Two requests in this order: an empty list that clears the hut, then a list with the new
    // worker alone.
    EXPECT_THAT(Requests(), testing::ElementsAre(std::vector<int64_t>{}, std::vector<int64_t>{next}));
    PlayFor(0.6);
    Screenshot("worker-select-hut");
    // Closing the selection leads back to the hut's window, whose count must have followed the
    // change made above it.
    Player.Tap("UIPopWorkerSelect", "titleBg/CloseBtn");
    PlayUntil([&] { return !Player.IsShown("UIPopWorkerSelect"); }, 10);
    EXPECT_EQ(Player.Text("UIBuildingHut", "AssignComp/Head/LabWorkerNum"), "1/1");
}

TEST_F(WorkerWindowsPlay, TheHutsAllotmentPopUpPutsThePickedWorkerBesideTheBuilderWhoStays)
{
    // At its second level the hut has room for its builder and one more.
    OnCityFounded = [](sandbox::City& city) {
        // The result of the search is used unchecked, so the founded city has to contain a hut.
        std::ranges::find(city.Buildings, XCfg::BuildingIDType::BuildingHut, &sandbox::Building::Kind)->Level = 2;
    };
    EnterCity();
    TapRing(XCfg::BuildingIDType::BuildingHut, XCfg::BuildingBtnType::BtnQueue);
    Player.WaitFor("UIBuildingHut");
    PlayFor(0.6);
    const int64_t hut = Building(XCfg::BuildingIDType::BuildingHut)->ID();
    const std::vector<int64_t> builders = Allotted(hut);
    ASSERT_EQ(builders.size(), 1U);

    // Nothing in a queue line's template calls the handler that opens the pop-up: the test calls it in its place.
    const auto lines = QEL::UI::WndMgr::Get<Q7::ScriptGame::UIBuildingHut>()->Items();
    ASSERT_FALSE(lines.empty());
    // A direct call in place of a tap; from here on the pop-up is worked through taps again.
    lines.front()->OnBtnAddClick();
    Player.WaitFor("UIPopRationAllot");
    PlayFor(0.6);
    const auto pop = QEL::UI::WndMgr::Get<Q7::ScriptGame::UIPopRationAllot>();
    using State = Q7::ScriptGame::UIAllotBorderItemContainer::State;
    // Fetches the item anew on each call, so a state is that of the moment; at() throws if the
    // pop-up has fewer slots.
    const auto slot = [&](int index) { return pop->Items().at(static_cast<size_t>(index)); };
    // The colour tag belongs to the widget's text and is compared with it: one worker placed, room
    // for two.
    EXPECT_EQ(Player.Text("UIPopRationAllot", "contentBg/Text"), "<color=#03991c>1</color>/2");
    EXPECT_EQ(slot(0)->WorkerId(), builders.front());
    // One slot of each sort: the builder in slot 0, an open place in slot 1, and slot 2 locked
    // because it lies beyond the room for two.
    ASSERT_EQ(slot(1)->CurrentState(), State::Plus);
    EXPECT_EQ(slot(2)->CurrentState(), State::Lock);

    Player.Tap(slot(1)->V->GoState2);
    PlayFor(0.6);
    const auto& picker = *pop->PopContainer();
    ASSERT_TRUE(picker.IsActive());
    ASSERT_FALSE(picker.WorkerIds().empty());
    // Copied before the tap, since the picker is closed and its list may differ afterwards.
    const int64_t picked = picker.WorkerIds().front();
    EXPECT_EQ(std::ranges::count(picker.WorkerIds(), builders.front()), 0);
    Screenshot("ration-allot-hut-picker");

    // The request sets the hut's whole list: the builder is named again, or he would be taken off.
    Player.Tap(picker.Item(0)->V->QELImageWorkerBorder->GetNode());
    const std::vector<int64_t> expected{builders.front(), picked};
    // Waits for any change and not for the expected list, so a wrong list is reported by the next
    // line with both values instead of running into the time limit.
    PlayUntil([&] { return Allotted(hut) != builders; }, 10);
    EXPECT_EQ(Allotted(hut), expected);
    EXPECT_THAT(Requests(), testing::ElementsAre(expected));
    PlayFor(0.6);
    // The pick closes the picker without another tap, while the pop-up stays open and shows the
    // new count.
    EXPECT_FALSE(picker.IsActive());
    EXPECT_EQ(Player.Text("UIPopRationAllot", "contentBg/Text"), "<color=#03991c>2</color>/2");
    EXPECT_EQ(slot(0)->WorkerId(), builders.front());
    EXPECT_EQ(slot(1)->CurrentState(), State::Normal);
    EXPECT_EQ(slot(1)->WorkerId(), picked);
    Screenshot("ration-allot-hut-two");
}

TEST_F(WorkerWindowsPlay, TheHutsThirdBuilderJoinsWhenTheHallReachesTheSecondLevel)
{
    // A home stands at the second level already: the hall may rise, and the second builder has joined.
    OnCityFounded = [](sandbox::City& city) {
        std::ranges::find(city.Buildings, XCfg::BuildingIDType::Dwelling, &sandbox::Building::Kind)->Level = 2;
    };
    EnterCity();
    // Whether each builder's line in the hut's window is locked.
    const auto lockedLines = [&] {
        // Opens the window through the ring and leaves it open, so the caller has to close it
        // before asking a second time.
        TapRing(XCfg::BuildingIDType::BuildingHut, XCfg::BuildingBtnType::BtnQueue);
        Player.WaitFor("UIBuildingHut");
        PlayFor(0.6);
        std::vector<bool> locked;
        const base::Ref<engine::Node> lines = Player.Find("UIBuildingHut", "Queues");
        for (int i = 0; i < lines->ChildCount(); ++i) {
            // Only the lines on show count; an inactive child would add an entry for a line that
            // the player cannot see.
            if (lines->GetChild(i)->ActiveSelf()) {
                locked.push_back(lines->GetChild(i)->Find("Lock")->ActiveSelf());
            }
        }
        return locked;
    };
    // One entry per line, true for locked: two builders are available and the third is not.
    EXPECT_THAT(lockedLines(), testing::ElementsAre(false, false, true));
    Screenshot("worker-hut-two-builders");
    // The second call goes through the hut's ring again, which needs this window out of the way.
    Player.Tap("UIBuildingHut", "titleBg/CloseBtn");
    PlayUntil([&] { return !Player.IsShown("UIBuildingHut"); }, 10);

    TapRing(XCfg::BuildingIDType::CityHall, XCfg::BuildingBtnType::BtnUpgrade);
    Player.WaitFor("UIBuildingUpgrade");
    PlayFor(0.5);
    Player.Tap("UIBuildingUpgrade", "Bottom/Upgrade");
    const auto hall = [] { return Building(XCfg::BuildingIDType::CityHall).As<Q7::ScriptGame::City::RBuilding>(); };
    PlayUntil(
        [&] {
            // L is tested first because it may be null during the wait. The state must be Normal
            // as well as the level 2, so the test does not go on while the hall is still in
            // another state.
            return hall()->L && hall()->L->State == Q7::ScriptGame::City::CityEntityState::Normal &&
                   hall()->Building()->Level() == 2;
        },
        150);
    PlayFor(1);
    EXPECT_THAT(lockedLines(), testing::ElementsAre(false, false, false));
    Screenshot("worker-hut-three-builders");
}

TEST_F(WorkerWindowsPlay, TheHudOpensTheWorkerSystemWhoseJobsTabFillsEveryBuildingAndTheDaysSchedule)
{
    EnterCity();
    Player.Tap("UIHud", "WorkerBg");
    PlayUntil([&] { return Player.IsShown("UIWorkerGlobalAllot"); }, 10);
    PlayFor(0.6);
    EXPECT_EQ(Player.Text("UIWorkerGlobalAllot", "titleBg/Title"),
              base::Concat("Workers: ", std::to_string(WorkerMgr::I().GetAllWorkerNum())));
    EXPECT_TRUE(Player.IsVisible("UIWorkerGlobalAllot", "SatisfyPage/Mood"));
    Screenshot("worker-system-mood");

    Player.Tap("UIWorkerGlobalAllot", "Tabs/Allot");
    PlayFor(0.6);
    const auto free = [] { return WorkerMgr::I().GetAllFreeWorkerId().size(); };
    // A copy from before the fill, while free() counts anew each time; the wait below compares the
    // two.
    const std::size_t freeBefore = free();
    EXPECT_EQ(Player.Text("UIWorkerGlobalAllot", "Counts/Rest/Num"), std::to_string(freeBefore));
    Screenshot("worker-system-jobs");
    // Laid out by the screenshot's frame: the button's words stand on one line, not squeezed onto two.
    EXPECT_EQ(Player.Find("UIWorkerGlobalAllot", "BtnBg/SurBtn")
                  ->GetComponentInChildren<engine::Text>()
                  ->Generator()
                  .LineCount(),
              1);

    // Nobody of the starting city would give a place to a better worker, so it is applied without the preview.
    Player.Tap("UIWorkerGlobalAllot", "BtnBg/SurBtn");
    // Any drop in the number of free workers shows that the fill has arrived; how many found a
    // place is left open.
    PlayUntil([&] { return free() < freeBefore; }, 10);
    PlayFor(0.6);
    EXPECT_FALSE(Player.IsShown("UIPopAllotPreView"));
    // The tab's figure must follow the change without being opened again.
    EXPECT_EQ(Player.Text("UIWorkerGlobalAllot", "Counts/Rest/Num"), std::to_string(free()));
    Screenshot("worker-system-filled");
    Player.Tap("UIWorkerGlobalAllot", "titleBg/CloseBtn");
    PlayUntil([&] { return !Player.IsShown("UIWorkerGlobalAllot"); }, 10);

    Player.Tap("UIHud", "ScheduleBg");
    PlayUntil([&] { return Player.IsShown("UIWorkerSchedule"); }, 10);
    PlayFor(0.6);
    EXPECT_NE(Player.Text("UIWorkerSchedule", "Part0/TextName"), "");
    Screenshot("worker-schedule");
}

TEST_F(WorkerWindowsPlay, AtNightTheDayPanelShowsTheWholeDayAndTheClockShowsTheNightsIcon)
{
    EnterCity();
    // Moves the server's day on to the sleeping state; the client's own hour follows later and is
    // awaited below.
    OnCity([](sandbox::City& city) { sandbox::day::SkipTo(city, city.Set<XCfg::ScheduleState>().Sleeping()); });
    const auto hour = [] { return Q7::ScriptGame::Weather::DayNightModule::I().DayHour; };
    // Accepts a span from 1 up to, but not including, 3, well away from midnight, so the night's
    // part is surely running when the panel opens.
    PlayUntil([&] { return hour() >= 1 && hour() < 3; }, 120);
    Player.Tap("UIHud", "ScheduleBg");
    Player.WaitFor("UIWorkerSchedule");
    PlayFor(0.6);
    Screenshot("worker-schedule-night");

    // The four parts follow each other round the clock and leave no hour out.
    std::vector<std::pair<std::string, std::string>> parts;
    for (int i = 0; i < 4; ++i) {
        const std::string part = base::Concat("Part", i, "/");
        // Start and end are kept as the panel writes them, so the checks below compare text, not
        // hours.
        parts.emplace_back(Player.Text("UIWorkerSchedule", part + "TextStartTime"),
                           Player.Text("UIWorkerSchedule", part + "TextEndTime"));
    }
    // The two ends and the links between them prove the whole day together: if part 0 ends at
    // 06:00, part 1 has to start at 06:00, and so on until 24:00.
    EXPECT_EQ(parts.front().first, "00:00");
    for (std::size_t i = 1; i < parts.size(); ++i) {
        EXPECT_EQ(parts[i].first, parts[i - 1].second) << i;
    }
    EXPECT_EQ(parts.back().second, "24:00");

    // The clock in the HUD shows the icon of the part that runs.
    const auto sprite = [](const std::string& window, const std::string& path) {
        return WindowDriver::Find(window, path)->GetComponent<QEL::UI::QELImage>()->ValidSprite();
    };
    // Checked first because two missing sprites would be equal too, and the comparison after it
    // would pass on nothing.
    EXPECT_TRUE(sprite("UIHud", "ScheduleIcon"));
    EXPECT_EQ(sprite("UIHud", "ScheduleIcon"), sprite("UIWorkerSchedule", "Part0/Icon"));
}

TEST_F(WorkerWindowsPlay, TheMoodTabShowsTheCitysMoodAndTroublesAndOpensTheDaysChartAndTheRewards)
{
    OnCityFounded = [](sandbox::City& city) {
        // Dissatisfaction counts in hundredths of a percent, and the mood is what remains: 10000 -
        // 2345 = 7655, shown as 76%. The earlier entry of 1200 leaves 8800, the day's best of 88%.
        city.Feelings.Dissatisfaction = 2345;
        city.Feelings.Today = {{city.Now() - 1000, 1200}, {city.Now(), 2345}};
        // Two workers fall sick for an hour given in milliseconds; the window's sick figure must
        // read 2.
        sandbox::jobs::MakeSick(city, 2, 3'600'000);
    };
    EnterCity();
    int64_t homeless = 0;
    OnCity([&](sandbox::City& city) {
        const int64_t beds = sandbox::buffs::Total(city, city.Set<XCfg::BuffProperty>().ResidentialCapacityAdd());
        // Taken from the server's own figures, so the test holds for another starting city. With
        // 12 workers and 10 beds two are homeless; with 8 workers the result is 0 and not -2.
        homeless = std::max<int64_t>(std::ssize(city.Workers) - beds, 0);
    });
    Player.Tap("UIHud", "WorkerBg");
    Player.WaitFor("UIWorkerGlobalAllot");
    PlayFor(0.6);
    EXPECT_EQ(Player.Text("UIWorkerGlobalAllot", "Mood/LabPercent"), "76%");
    EXPECT_EQ(Player.Text("UIWorkerGlobalAllot", "LabDeseaseNum"), "2");
    EXPECT_EQ(Player.Text("UIWorkerGlobalAllot", "LabHomelessNum"), std::to_string(homeless));
    EXPECT_EQ(Player.Text("UIWorkerGlobalAllot", "LabHungerNum"), "0");
    // At 76 % the mood is high, and the bar is filled in that level's own picture, which may come late.
    const auto fill = [this] {
        return Player.Find("UIWorkerGlobalAllot", "Mood/Progress/Track/Fill")
            ->GetComponent<engine::Image>()
            ->GetSprite();
    };
    // The sprite can be null until its picture has arrived, hence the test before its name is
    // read.
    PlayUntil([&] { return fill() && fill()->Name == "mood_high_fill"; }, 10);
    Screenshot("worker-mood-figures");

    // Today's chart marks the best of the day, 88 %, beside the present 76 %.
    Player.Tap("UIWorkerGlobalAllot", "SatisfyPage/InfoBtn");
    Player.WaitFor("UIWorkerDailySatisfy");
    PlayFor(0.6);
    EXPECT_EQ(Player.Text("UIWorkerDailySatisfy", "Chart/LabBest"), "88%");
    EXPECT_THAT(Player.Text("UIWorkerDailySatisfy", "LabBestCurrent"),
                testing::AllOf(testing::HasSubstr("88%"), testing::HasSubstr("76%")));
    Screenshot("worker-mood-today");
    // The chart is closed first, because the reward button belongs to the window beneath it.
    Player.Tap("UIWorkerDailySatisfy", "titleBg/CloseBtn");
    PlayUntil([&] { return !Player.IsShown("UIWorkerDailySatisfy"); }, 10);

    // The rewards mark the level of the day's best.
    Player.Tap("UIWorkerGlobalAllot", "SatisfyPage/RewardBtn");
    Player.WaitFor("UIWorkerSatisfyReward");
    PlayFor(0.6);
    const base::Ref<engine::Node> levels = Player.Find("UIWorkerSatisfyReward", "Levels");
    std::vector<std::string> marked;
    int shown = 0;
    for (int i = 0; i < levels->ChildCount(); ++i) {
        const base::Ref<engine::Node> level = levels->GetChild(i);
        if (!level->ActiveSelf()) {
            continue;
        }
        // Counts the levels on show, lit or not, to be compared with the number of rows in the
        // server's table.
        ++shown;
        if (level->Find("Light")->ActiveSelf()) {
            marked.push_back(level->Find("Text")->GetComponent<QEL::UI::QELText>()->GetText());
        }
    }
    std::string expected;
    int rows = 0;
    OnCity([&](sandbox::City& city) {
        for (const auto& level : city.Rows<XCfg::WorkerSatisfaction>().All()) {
            ++rows;
            // Both bounds are inclusive and in hundredths of a percent. A row from 8000 to 10000
            // would contain 8800 and give the label 80-100%.
            if (level->Left <= 8800 && 8800 <= level->Right) {
                expected = base::Concat(level->Left / 100, "-", level->Right / 100, "%");
            }
        }
    });
    EXPECT_EQ(shown, rows);
    // Exactly one level may be lit, and it must be the one for the day's best mood, not for the
    // present 76%.
    EXPECT_THAT(marked, testing::ElementsAre(expected));
    Screenshot("worker-mood-rewards");
}

TEST_F(WorkerWindowsPlay, TheDaysReportGivesTheRewardThatTheMoodWindowShowedForTheDaysBestMood)
{
    // The day began cheerful, at 80 %, and has sunk to 70 %.
    OnCityFounded = [](sandbox::City& city) {
        // The present value gives 10000 - 3000 = 70%, the earlier entry 80%. The two differ so
        // that a reward taken from the present mood could be told from one taken from the day's
        // best.
        city.Feelings.Dissatisfaction = 3000;
        city.Feelings.Today = {{city.Now() - 2000, 2000}, {city.Now() - 1000, 3000}};
    };
    EnterCity();
    // Counts the active children only, so spare cells that the row keeps hidden are not taken for
    // rewards.
    const auto shownRewards = [](const std::string& window, const std::string& path) {
        const base::Ref<engine::Node> row = WindowDriver::Find(window, path);
        int cells = 0;
        for (int i = 0; i < row->ChildCount(); ++i) {
            cells += row->GetChild(i)->ActiveSelf() ? 1 : 0;
        }
        return cells;
    };
    Player.Tap("UIHud", "WorkerBg");
    Player.WaitFor("UIWorkerGlobalAllot");
    PlayFor(0.6);
    EXPECT_EQ(Player.Text("UIWorkerGlobalAllot", "Mood/LabPercent"), "70%");
    // The cheerful level's reward: three things.
    const int promised = shownRewards("UIWorkerGlobalAllot", "SatisfyPage/Rewards");
    EXPECT_EQ(promised, 3);
    Screenshot("worker-mood-promise");
    // The mood window is closed before the day ends, so that it does not stand in the way of the
    // report.
    Player.Tap("UIWorkerGlobalAllot", "titleBg/CloseBtn");
    PlayUntil([&] { return !Player.IsShown("UIWorkerGlobalAllot"); }, 10);

    OnCity([](sandbox::City& city) { sandbox::morale::CloseDay(city); });
    using Q7::ScriptGame::AutoUIPopMgr;
    // The report's name is its kind, a hyphen and a further part, so only the beginning is
    // compared here and the full name is kept to find the window.
    PlayUntil([&] { return AutoUIPopMgr::I().CurrentName().starts_with("UIWorkerSatisfyReport-"); }, 10);
    const std::string daily = AutoUIPopMgr::I().CurrentName();
    Player.WaitFor(daily);
    // Compared with the number read before the day closed: what was promised must be what is
    // given.
    EXPECT_EQ(shownRewards(daily, "Rewards"), promised);
    Screenshot("worker-mood-kept");
}

TEST_F(WorkerWindowsPlay, TheOneKeyPreviewShowsTheDeckhandLeavingTheHallForTheCookAndConfirmingAppliesIt)
{
    // Places in the server's worker list, counted from zero. Within this test kCook is such a
    // place and hides the constant of the same name above, which is a kind of worker.
    constexpr int kCook = 3;
    constexpr int kDeckhand = 4;
    OnCityFounded = [](sandbox::City& city) {
        sandbox::Worker& deckhand = city.Workers.at(kDeckhand);
        // Workplace and kind of work are set together, so the deckhand enters the city as somebody
        // who already cooks in the hall.
        deckhand.Workplace = sandbox::construction::FindKind(city, XCfg::BuildingIDType::CityHall)->Id;
        deckhand.WorkType = city.Set<XCfg::WorkerWorkType>().Cooking();
    };
    EnterCity();
    const std::vector<int64_t> people = WorkersAt({kCook, kDeckhand});
    const int64_t cook = people[0];
    const int64_t deckhand = people[1];
    const int64_t hall = Building(XCfg::BuildingIDType::CityHall)->ID();
    // The preview depends on this start: with an empty hall there would be nobody to replace.
    ASSERT_EQ(Allotted(hall), std::vector<int64_t>{deckhand});

    Player.Tap("UIHud", "WorkerBg");
    Player.WaitFor("UIWorkerGlobalAllot");
    PlayFor(0.6);
    Player.Tap("UIWorkerGlobalAllot", "Tabs/Allot");
    PlayFor(0.6);
    // The jobs tab counts the server's workers: the builder and the deckhand work, the rest are free.
    int working = 0;
    // Each worker raises exactly one of the two counters, depending on whether the server calls
    // him free.
    int resting = 0;
    OnCity([&](sandbox::City& city) {
        for (const sandbox::Worker& worker : city.Workers) {
            (sandbox::jobs::IsFree(worker) ? resting : working) += 1;
        }
    });
    EXPECT_EQ(working, 2);
    EXPECT_EQ(Player.Text("UIWorkerGlobalAllot", "Counts/Work/Num"), std::to_string(working));
    EXPECT_EQ(Player.Text("UIWorkerGlobalAllot", "Counts/Sick/Num"), "0");
    EXPECT_EQ(Player.Text("UIWorkerGlobalAllot", "Counts/Rest/Num"), std::to_string(resting));

    // The cook matches the hall better than the deckhand who works there.
    Player.Tap("UIWorkerGlobalAllot", "BtnBg/SurBtn");
    // Here the fill would take a place from somebody, so a preview opens and waits for consent;
    // with the starting city's own workers the same button applies the change directly.
    Player.WaitFor("UIPopAllotPreView");
    PlayFor(0.6);
    const auto preview = QEL::UI::WndMgr::Get<Q7::ScriptGame::UIPopAllotPreView>();
    // The hall is the only building that would change, with a single row for the one exchange.
    EXPECT_THAT(preview->Logic()->AllAllotBuildList(), testing::ElementsAre(hall));
    ASSERT_EQ(preview->Items().size(), 1U);
    EXPECT_EQ(preview->Items().front()->Rows().size(), 1U);
    EXPECT_EQ(preview->Items().front()->V->QELTextTitle->GetText(),
              Q7::ScriptGame::Worker::BuildMgrExtend::I().GetBuildName(hall));
    // Showing the preview must not change anything yet: the deckhand is still in the hall.
    EXPECT_EQ(Allotted(hall), std::vector<int64_t>{deckhand});
    Screenshot("worker-one-key-preview");

    Player.Tap("UIPopAllotPreView", "windowRoot/Body/contentBg/SurBtn");
    // The list must hold the cook alone, so he replaces the deckhand instead of joining him.
    PlayUntil([&] { return Allotted(hall) == std::vector<int64_t>{cook}; }, 10);
    PlayFor(0.6);
    EXPECT_FALSE(Player.IsShown("UIPopAllotPreView"));
    EXPECT_TRUE(WorkerMgr::I().IsFree(deckhand));
    Screenshot("worker-one-key-applied");

    // A building of the list opens the selection of its own workers.
    const auto panel = QEL::UI::WndMgr::Get<Q7::ScriptGame::UIWorkerGlobalAllot>()
                           ->Container<Q7::ScriptGame::UIWorkerAllotContainer>();
    const auto& buildings = panel->Logic()->BuildIdList();
    // The panel's items stand in the order of the building list, so the hall's place in the list
    // is also its item's: the third id belongs to the item at index 2.
    const auto entry = std::ranges::find(buildings, hall);
    // Without this check a missing hall would give an index one past the last building.
    ASSERT_NE(entry, buildings.end());
    Player.Tap(panel->Items().at(static_cast<size_t>(entry - buildings.begin()))->V->Root->Find("Head/Btn"));
    Player.WaitFor("UIPopWorkerSelect");
    PlayFor(0.6);
    EXPECT_EQ(QEL::UI::WndMgr::Get<UIPopWorkerSelect>()->Logic()->AllotSlotList(), std::vector<int64_t>{cook});
    Screenshot("worker-select-from-jobs");
}

TEST_F(WorkerWindowsPlay, TheFreeSlotBubbleOverTheHallOpensItsSelection)
{
    EnterCity();
    const int64_t hall = Building(XCfg::BuildingIDType::CityHall)->ID();
    const auto& bubbles = Q7::ScriptGame::BuildingModule::I().FreeBubbleSystem()->BuildBubbleIdMap();
    PlayUntil(
        [&] {
            // The order matters: at() would throw for a building without a bubble, so contains
            // comes first. The bubble must also be the one now chosen for the hall, and its widget
            // must be open, before it can be tapped.
            return bubbles.contains(hall) &&
                   Q7::ScriptGame::Worker::BuildBubbleMgr::I().GetBuildCurBubbleId(hall) == bubbles.at(hall) &&
                   UnifyWidgetMgr::I().IsOpened(bubbles.at(hall));
        },
        30);
    PlayFor(1);
    Screenshot("worker-free-slot-bubble");
    Player.Tap(UnifyWidgetMgr::I().GetBubbleGameObject(bubbles.at(hall))->Find("Root/Bg"));
    Player.WaitFor("UIPopWorkerSelect");
    PlayFor(0.6);
    const auto& logic = *QEL::UI::WndMgr::Get<UIPopWorkerSelect>()->Logic();
    EXPECT_EQ(logic.AllotSlotList(), Allotted(hall));
    // The whole order is compared, not just the members, because the list puts the workers who
    // match this building best first.
    EXPECT_EQ(logic.FreeList(), WorkerMgr::I().GetAllFreeWorkerIdOrderByMatchedBuildId(hall));
    // The first slot is selected, ready for the worker who is tapped next.
    EXPECT_EQ(logic.SlotSelectIndex(), 0);
    Screenshot("worker-select-from-bubble");
}

TEST_F(WorkerWindowsPlay, AfterTwoHoursAwayAndWhenTheDayClosesTheirReportsOpenOneAfterTheOther)
{
    OnCityFounded = [](sandbox::City& city) {
        // Two hours in milliseconds, which the report has to write as 02:00:00.
        city.LastSeenAt = city.Now() - 2 * 3'600'000;
        // No dissatisfaction at all leaves the mood at 100%, which decides the level of the daily
        // report's rewards further down.
        city.Feelings.Dissatisfaction = 0;
    };
    EnterCity();
    using Q7::ScriptGame::AutoUIPopMgr;
    // Gives the window's full name only if the current pop-up is of this kind and already on show,
    // otherwise an empty string. One helper thus serves as the condition to wait for and as the
    // key to the window.
    const auto shownReport = [&](const std::string& kind) {
        const std::string name = AutoUIPopMgr::I().CurrentName();
        return name.starts_with(kind + "-") && Player.IsShown(name) ? name : std::string();
    };
    PlayUntil([&] { return !shownReport("UIWorkerOfflineReport").empty(); }, 10);
    const std::string offline = shownReport("UIWorkerOfflineReport");
    Player.WaitFor(offline);
    EXPECT_EQ(Player.Text(offline, "LabTime"), "02:00:00");
    Screenshot("worker-offline-report");
    // The first report is closed before the server ends the day, so the second one meets no other
    // report in front of it.
    Player.Tap(offline, "SureBtn");
    PlayUntil([&] { return !Player.IsShown(offline); }, 10);

    // The server closes the day: its report shows the rewards of the day's mood, whose level gives three.
    OnCity([](sandbox::City& city) { sandbox::morale::CloseDay(city); });
    PlayUntil([&] { return !shownReport("UIWorkerSatisfyReport").empty(); }, 10);
    const std::string daily = shownReport("UIWorkerSatisfyReport");
    Player.WaitFor(daily);
    const base::Ref<engine::Node> rewards = Player.Find(daily, "Rewards");
    int cells = 0;
    for (int i = 0; i < rewards->ChildCount(); ++i) {
        cells += rewards->GetChild(i)->ActiveSelf() ? 1 : 0;
    }
    EXPECT_EQ(cells, 3);
    Screenshot("worker-daily-report");
    Player.Tap(daily, "SureBtn");
    PlayUntil([&] { return !Player.IsShown(daily); }, 10);
    // Closing it tells the server that it was read.
    EXPECT_TRUE(std::ranges::any_of(Server.Journal(), [](const base::Ptr<cspb::IMessage>& message) {
        // The cast is null for other messages, so a single message of this type anywhere in the
        // journal is enough.
        return static_cast<bool>(message.As<cspb::ReadDailyReportReq>());
    }));
}

} // namespace
} // namespace test
