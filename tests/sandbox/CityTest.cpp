/*
 * Drives the sandbox's city over the client's protocol and checks the notices it sends, their
 * order, the state it keeps and the file it saves. The fixtures log in first, which founds the
 * city, except the one that leaves the login to its test. A test then sends a request with After,
 * which plays on for the given seconds and returns the names of the notices heard, and reads a
 * copy of the city from State. Where playing up to a situation would take long, it changes the
 * live city through ForEachCity and lets the next ticks react.
 */
#include "protocol/messages/city.h"
#include "base/files/Directory.h"
#include "base/files/File.h"
#include "base/files/Path.h"
#include "base/text/Format.h"
#include "config/tables/assets.h"
#include "config/tables/buildings.h"
#include "config/tables/guide.h"
#include "config/tables/quests.h"
#include "config/tables/traces.h"
#include "config/tables/workers.h"
#include "net/messages/MessageMgr.h"
#include "protocol/messages/asset.h"
#include "protocol/messages/chapter_quest.h"
#include "protocol/messages/common.h"
#include "protocol/messages/login.h"
#include "protocol/messages/mini_game.h"
#include "protocol/messages/player.h"
#include "protocol/messages/queue.h"
#include "sandbox/accounts/AccountService.h"
#include "sandbox/city/CityFile.h"
#include "sandbox/city/CityService.h"
#include "sandbox/city/rules/Day.h"
#include "sandbox/city/rules/Jobs.h"
#include "sandbox/city/rules/Storms.h"
#include "sandbox/time/ServerClock.h"
#include "support/content/SampleChapters.h"
#include "support/engine/BakedContent.h"
#include "support/net/NetTest.h"

#include <algorithm>
#include <filesystem>
#include <set>

namespace sandbox {
namespace {

using namespace test::SampleChapters;

using QEL::MessageMgr;
using testing::ElementsAre;
using Resource = XCfg::RssIDType;

/// Plays the city's protocol by hand, over the real connection.
class SandboxCity : public test::NetTest
{
protected:
    SandboxCity() : NetTest({.ContentFolder = test::WholeContentFolder()})
    {
        // Every notice name that the tests below expect from After belongs to a type listed here.
        Listen<cspb::AssetChangeNtf, cspb::AddCityUnitsNtf, cspb::PlayerQueueNtf, cspb::CreateBuildingFinishNtf,
               cspb::TipNtf, cspb::WorkerEatingStartNtf, cspb::WorkerEatingEndNtf, cspb::RemoveCityUnitsNtf,
               cspb::UpgradeBuildingFinishNtf>();
        MessageMgr::RegisterMsg("queues", [this](const cspb::PlayerQueueNtf& ntf) {
            for (const Ptr<cspb::PlayerQueue>& queue : ntf.queues) {
                // The type is optional in the message, so its absence is written out as "none"
                // instead of failing. A queue in state 1 for building 7 that is typed as an
                // upgrade reads "1 7 Type 2".
                const auto type = queue->ext.find("Type");
                m_Queues.push_back(base::Format("{0} {1} Type {2}", static_cast<int>(queue->state), queue->userID,
                                                type == queue->ext.end() ? "none" : type->second));
            }
        });
        MessageMgr::RegisterMsg(
            "kitchen", [this](const cspb::DistributionCenterInfoNtf& ntf) { CookSpeed = ntf.info->cookSpeed; });
        LogIn();
        Settle();
    }

    // Returns a copy, which does not change as play goes on, so a test can hold one from before an
    // action against one from after it. The sandbox has a single city here; with several, the last
    // one visited would win.
    CityState State()
    {
        CityState state;
        Sandbox.Get<CityService>().ForEachCity([&](const City& city) { state = city; });
        return state;
    }

    // The position stays at the defaults of Coord, so two calls ask for the same building in the
    // same place.
    static cspb::CreateBuildingReq NewCabin()
    {
        cspb::CreateBuildingReq request;
        request.info = New<cspb::CreateBuildingInfo>();
        request.info->buildingCfgID = XCfg::BuildingIDType::Dwelling;
        request.info->pos = New<cspb::Coord>();
        return request;
    }

    /// The kitchen's speed as it was last told.
    std::int64_t CookSpeed = -1;
    /// State, user and "Type" of each queue that arrived.
    std::vector<std::string> m_Queues;
};

TEST_F(SandboxCity, ABuildingIsFinishedBeforeItsQueueIsReleased)
{
    EXPECT_THAT(After(NewCabin()), ElementsAre("AssetChangeNtf", "AddCityUnitsNtf", "PlayerQueueNtf"));
    // The same order again is refused: the tip comes alone, with no change of assets, no new unit
    // and no queue.
    EXPECT_THAT(After(NewCabin()), ElementsAre("TipNtf"));

    cspb::StartBuildReq arrival;
    arrival.buildingID = State().Queues.front().Site;
    // The work starts with the builder's arrival and takes about twenty seconds: nothing but the
    // started queue is heard in the first nineteen, and the finish falls into the next two. The
    // arrival sent again during the work adds no notice of its own, which the exact list would
    // show.
    EXPECT_THAT(After(arrival, 19), ElementsAre("PlayerQueueNtf"));
    EXPECT_THAT(After(arrival, 2), ElementsAre("CreateBuildingFinishNtf", "PlayerQueueNtf"));
    EXPECT_EQ(State().Assets.at(Resource::RssIDWood), 350);
}

TEST_F(SandboxCity, AnUpgradeIsTypedAsSuchInEveryStateAndFinishesBeforeItsQueueIsReleased)
{
    // Kept in a variable because the iterator found below points into it; a temporary from State
    // would be gone by the next line.
    const CityState before = State();
    const auto dwelling = std::ranges::find(before.Buildings, XCfg::BuildingIDType::Dwelling, &Building::Kind);
    ASSERT_NE(dwelling, before.Buildings.end());
    const int64_t id = dwelling->Id;
    // Forgets the queues told at login, so that the exact list further down begins with the
    // upgrade.
    m_Queues.clear();
    cspb::UpgradeBuildingReq upgrade;
    upgrade.buildingID = id;
    upgrade.timeout = 30000;
    EXPECT_THAT(After(upgrade), ElementsAre("AssetChangeNtf", "PlayerQueueNtf"));

    cspb::StartBuildReq arrival;
    arrival.buildingID = id;
    EXPECT_THAT(After(arrival, 19), ElementsAre("PlayerQueueNtf"));
    // A home at the second level brings a second builder, whose queue opens idle.
    EXPECT_THAT(After(arrival, 2), ElementsAre("UpgradeBuildingFinishNtf", "PlayerQueueNtf", "PlayerQueueNtf"));
    const std::string user = std::to_string(id);
    // The queue is taken (1), worked on (2) and released (0), and the last entry is the second
    // builder's new queue. Both idle queues name neither a building nor a type, hence the zeros.
    EXPECT_THAT(m_Queues, ElementsAre("1 " + user + " Type 2", "2 " + user + " Type 2", "0 0 Type 0", "0 0 Type 0"));
    const CityState after = State();
    EXPECT_EQ(std::ranges::find(after.Buildings, id, &Building::Id)->Level, 2);
    EXPECT_THAT(after.Queues,
                testing::ElementsAre(testing::Field(&BuildQueue::Id, 1), testing::Field(&BuildQueue::Id, 2)));
}

TEST_F(SandboxCity, AGathererWhoNeverReportsEmptiesTheGroupAndIsFreed)
{
    const CityState before = State();
    cspb::StartGatherMoveReq request;
    request.gatherID = before.Groups.front().Id;
    request.dispatch = {New<cspb::StartGatherInfo>()};
    // The last point of the first group is gathered by the last worker. Nothing reports his
    // progress afterwards, so the server has to bring the work to its end by its own clock.
    request.dispatch[0]->childID = before.Groups.front().Points.back().Id;
    request.dispatch[0]->workerID = before.Workers.back().Id;

    // Counts the removals only; their place among the other notices is left open.
    EXPECT_THAT(After(request, 155), testing::Contains("RemoveCityUnitsNtf").Times(3));
    EXPECT_EQ(State().Assets.at(Resource::RssIDWood), 850);
    // A workplace of 0 means that the worker is free again.
    EXPECT_EQ(State().Workers.back().Workplace, 0);
    EXPECT_EQ(State().Groups.size(), 1u);
}

TEST_F(SandboxCity, ADayCooksFeedsAndJudges)
{
    // The first building is the kitchen, and the worker allotted to it becomes its cook.
    cspb::WorkerAssignToBuildingReq allot;
    allot.buildingID = State().Buildings.front().Id;
    allot.workerIDs = {State().Workers.back().Id};
    // Without this start at 0, the rise checked after the allotment would prove nothing.
    ASSERT_EQ(CookSpeed, 0);
    After(allot);
    EXPECT_GT(CookSpeed, 0) << "the kitchen tells that it has a cook now";
    cspb::DistributionCenterCookingReq cook;
    cook.cookNum = 2;
    After(cook, 21);
    EXPECT_EQ(State().Assets.at(Resource::RssIDFood), 68);

    // The request is only a carrier for the time that After plays. The 700 seconds reach over a
    // meal, which takes the food from 68 down to 52, 16 units.
    EXPECT_THAT(After(cspb::DistributionCenterInfoReq(), 700),
                testing::IsSupersetOf({"WorkerEatingStartNtf", "WorkerEatingEndNtf"}));
    EXPECT_EQ(State().Assets.at(Resource::RssIDFood), 52);
    EXPECT_EQ(State().Feelings.Comments.size(), 2u);
}

TEST_F(SandboxCity, TheDaysReportSpreadsItsMoodFromTheStartOfTheDayToItsCloseOverAWholeDayOfTheCalendar)
{
    constexpr int64_t kCalendarDay = 86'400'000;
    constexpr int64_t kHour = 3'600'000;
    std::vector<std::vector<int64_t>> reports;
    // Each report opens a list of its own, so the number of lists is also the number of days
    // closed.
    MessageMgr::RegisterMsg("report", [&reports](const cspb::WorkerDailyLastReportNtf& report) {
        std::vector<int64_t>& times = reports.emplace_back();
        for (const Ptr<cspb::DissatisfactionHistory>& sample : report.history) {
            times.push_back(sample->time);
        }
    });
    // Two days of twelve minutes, the city founded in the morning of the first.
    After(cspb::DistributionCenterInfoReq(), 1'450);
    ASSERT_EQ(reports.size(), 2u);
    for (const std::vector<int64_t>& times : reports) {
        ASSERT_GE(times.size(), 3u) << "a sample each minute of the twelve that the day lasts";
        EXPECT_TRUE(std::ranges::is_sorted(times));
        // The night's samples are not piled at the day's end: only the last stands there.
        EXPECT_EQ(std::ranges::count(times, times.back()), 1);
        // The day closes at the end of its calendar day, as the night ends.
        EXPECT_EQ(times.back() % kCalendarDay, 0);
        // The closing sample stands at midnight, which the division already counts to the next
        // day: a day that starts at 5 times kCalendarDay closes at 6 times it, hence the + 1.
        EXPECT_EQ(times.back() / kCalendarDay, times.front() / kCalendarDay + 1);
    }
    // Each day starts in its morning, the first in that in which the city was founded, and a sample a minute, of the
    // twelve that the day lasts, stands two hours after the one before it, through the night.
    for (const std::vector<int64_t>& times : reports) {
        EXPECT_EQ(times.front() % kCalendarDay, 0);
        std::vector<int64_t> hours;
        for (const int64_t time : times) {
            // Twelve minutes stand for 24 hours, so each minute is worth two: a sample taken four
            // minutes into the day gives 8. The division cuts off fractions of an hour, and
            // samples beside the even hours are allowed by the superset.
            hours.push_back((time - times.front()) / kHour);
        }
        EXPECT_THAT(hours, testing::IsSupersetOf({0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24}))
            << testing::PrintToString(hours);
    }
}

TEST_F(SandboxCity, AnAbsenceInTheMiddleOfTheDayLeavesItsMoodWhereItStoodInTheDaysReport)
{
    constexpr int64_t kCalendarDay = 86'400'000;
    std::vector<int64_t> times;
    MessageMgr::RegisterMsg("report", [&times](const cspb::WorkerDailyLastReportNtf& report) {
        for (const Ptr<cspb::DissatisfactionHistory>& sample : report.history) {
            times.push_back(sample->time);
        }
    });
    // Three minutes are played before the absence, which puts the day at its sixth hour.
    After(cspb::DistributionCenterInfoReq(), 180);
    // The player is away for five minutes, in which the day stands still, and logs in again.
    Sandbox.Time().Advance(TimeSpan::FromMinutes(5));
    cspb::LoginReq again;
    again.playerID = kPlayerId;
    // A new login needs a token, which is granted here directly by the account service.
    again.accountToken = Sandbox.Get<sandbox::AccountService>().GrantGameToken(kPlayerId);
    After(again);
    // With the 180 seconds from before, this makes 730 played seconds, just past the 720 after
    // which the day closes and reports.
    After(cspb::DistributionCenterInfoReq(), 550);
    ASSERT_GE(times.size(), 3u);
    EXPECT_TRUE(std::ranges::is_sorted(times));
    EXPECT_EQ(times.front() % kCalendarDay, 0) << "the day still begins in the founding's morning";
    EXPECT_EQ(times.back() % kCalendarDay, 0);
    // The samples between keep their hours in the workers' day, one each two hours, the absence or not.
    std::vector<int64_t> hours;
    for (const int64_t time : times) {
        // Leaves out the midnights at both ends, which were checked above. Eleven samples remain,
        // from hour 2 to hour 22. Had the five minutes away been counted as part of the day, they
        // would have torn a gap of ten hours into this row.
        if (time % kCalendarDay != 0) {
            hours.push_back(time % kCalendarDay / 3'600'000);
        }
    }
    EXPECT_EQ(hours, (std::vector<int64_t>{2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22}));
}

TEST_F(SandboxCity, TheFirstStormIsAnnouncedMinutesAfterTheCityIsFoundedAndItsPreparationEndsTenMinutesOn)
{
    // The preparation's end and the storm's end of each notice.
    std::vector<std::pair<int64_t, int64_t>> notices;
    MessageMgr::RegisterMsg("storm", [&notices](const cspb::MiniGameStormNtf& notice) {
        notices.emplace_back(notice.prepareEndTs, notice.endTs);
    });
    // Read after the fixture's login, so slightly later than the founding itself; the tolerance of
    // ten seconds below takes this up, along with the length of the steps played.
    const int64_t founded = Sandbox.Time().UnixMilliseconds();
    // Stops five seconds short of the storm, and the ten seconds played next carry the clock over
    // it. The delay is in milliseconds, After takes seconds.
    After(cspb::DistributionCenterInfoReq(), static_cast<double>(storms::kFirstStormDelay) / 1000 - 5);
    EXPECT_TRUE(notices.empty());
    PlayFor(10, 1);
    ASSERT_EQ(notices.size(), 1u);
    const auto [prepareEnds, ends] = notices.front();
    EXPECT_NEAR(static_cast<double>(prepareEnds - founded), static_cast<double>(storms::kFirstStormDelay + 600'000),
                10'000);
    EXPECT_EQ(ends - prepareEnds, 30 * 60'000);
    // The cadence is counted from the end of the storm, not from its notice or its start.
    EXPECT_EQ(State().Storm.NextAt, ends + storms::kStormCadence);
}

// The schedule's speed is a developer option for tests: held, the day and the next storm stand however long the clock
// runs, and only what is asked for moves them; run faster, a whole day and the first storm come within seconds.
TEST_F(SandboxCity, AHeldScheduleStandsUntilMovedByHandAndAFastOneBringsTheMorningAndTheStormSooner)
{
    int clocks = 0;
    int storms = 0;
    MessageMgr::RegisterMsg("clock", [&clocks](const cspb::DayNightNtf&) { ++clocks; });
    MessageMgr::RegisterMsg("storm", [&storms](const cspb::MiniGameStormNtf&) { ++storms; });
    CityService& service = Sandbox.Get<CityService>();
    // Stays at -1 if there is no city, which matches none of the states compared with it.
    const auto stateNow = [&] {
        int state = -1;
        service.ForEachCity([&](const City& city) { state = day::ScheduleState(city); });
        return state;
    };
    int eating = 0;
    int working = 0;
    // The numbers of the states come from the city's own tables, so the test does not depend on
    // how they are numbered.
    service.ForEachCity([&](const City& city) {
        eating = city.Set<XCfg::ScheduleState>().Eating();
        working = city.Set<XCfg::ScheduleState>().Working();
    });
    const int64_t period = State().Period;

    service.ScheduleSpeed = 0;
    PlayFor(15 * 60, 5);
    EXPECT_EQ(State().Period, period) << "a quarter of an hour, more than a day, and the period stands";
    EXPECT_EQ(clocks, 0);
    EXPECT_EQ(storms, 0) << "the first storm, due five minutes on, has not come";

    // The skip works even while the schedule is held, and it sends exactly one clock notice. Ten
    // more minutes show that the held schedule does not move on from there.
    service.ForEachCity([&](City& city) { day::SkipTo(city, eating); });
    PlayFor(10 * 60, 5);
    EXPECT_EQ(stateNow(), eating) << "the period skipped to comes and stays";
    EXPECT_EQ(clocks, 1);
    EXPECT_EQ(storms, 0);

    const size_t delegations = State().Delegations.size();
    // At this speed a second is worth a minute of the schedule, so the eight seconds bring eight
    // minutes: past the five until the first storm, and from the meal into the next morning. The
    // steps are short because each 0.1 already moves the schedule by six seconds.
    service.ScheduleSpeed = 60;
    PlayFor(8, 0.1F);
    EXPECT_EQ(stateNow(), working) << "the rest, the night and the next morning came within seconds";
    // One notice came from the skip; the rest, the night and the morning add at least three.
    EXPECT_GE(clocks, 4);
    EXPECT_GT(State().Delegations.size(), delegations) << "the morning posted its delegation";
    EXPECT_EQ(storms, 1) << "the first storm came";
    // The handlers write to locals of this test by reference, so they are taken out before those
    // go.
    MessageMgr::UnregisterMsg("clock");
    MessageMgr::UnregisterMsg("storm");
}

TEST_F(SandboxCity, ASavedCityComesBackAndADamagedOneIsSetAside)
{
    After(NewCabin(), 31);
    const std::string path = Path::Combine(Sandbox.DataFolder(), "city-1001.json");
    const std::optional<CityState> saved = LoadCity(path);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->Assets, State().Assets);
    // The building just ordered is the last in the list, and the saved queue must point to it.
    EXPECT_EQ(saved->Queues.front().Site, State().Buildings.back().Id);
    EXPECT_EQ(saved->Spots.front().Refugees.size(), 1u);

    // Each damage is kept as it was found, beside the ones before it.
    test::ExpectError("is damaged");
    // The first is well-formed JSON with a number where a list belongs; the second breaks off
    // inside a name.
    const std::vector<std::string> damages{R"({"Buildings": 3})", R"({"Buildi)", "\x9c\x9c\x9c", ""};
    for (const std::string& damage : damages) {
        File::WriteText(path, damage);
        // Loading moves the damaged file away, so the next damage is written to a free path and
        // gets a name of its own.
        EXPECT_FALSE(LoadCity(path));
    }
    EXPECT_FALSE(File::Exists(path));
    EXPECT_EQ(File::ReadText(path + ".broken"), damages[0]);
    // The first damage has no number, so the count begins at 2: damages[1] is in ".broken.2" and
    // damages[3] in ".broken.4".
    for (size_t number = 2; number <= damages.size(); ++number) {
        EXPECT_EQ(File::ReadText(Format("{0}.broken.{1}", path, number)), damages[number - 1]);
    }
}

TEST_F(SandboxCity, EveryChangeIsInTheFileBeforeItsAnswerAndASaveThatFailsIsTriedAgainUntilItHolds)
{
    const std::string path = Path::Combine(Sandbox.DataFolder(), "city-1001.json");
    ASSERT_TRUE(LoadCity(path)) << "a city is saved as it is founded";
    After(NewCabin());
    // Compares the file with the whole city straight after the answer, with no further time in
    // which a late save could catch up.
    EXPECT_TRUE(SameCity(*LoadCity(path), State()));

    // The file cannot be replaced while a folder stands in its place, as on a disk that refuses to write.
    File::Delete(path);
    Directory::Create(path);
    test::ExpectError("cannot be saved");
    cspb::StartBuildReq arrival;
    arrival.buildingID = State().Queues.front().Site;
    After(arrival);
    // The city takes the change although it cannot be saved. A start of 0 here would make the last
    // comparison meaningless.
    ASSERT_NE(State().Queues.front().StartedAt, 0);
    // Lets saves fail for a second; once the folder is gone, a single step of half a second must
    // be enough to write the missed change.
    PlayFor(1, 0.5);
    Directory::Delete(path);
    PlayFor(0.5, 0.5);
    EXPECT_EQ(LoadCity(path)->Queues.front().StartedAt, State().Queues.front().StartedAt);
}

/// A sandbox with cities, before anyone has logged in.
// The kept copy of a city is compared with the city at every tick, its workers as their bytes: a change of any one
// field of one worker tells, and so does one more worker.
TEST(KeptCity, AChangeOfAnyFieldOfOneWorkerTells)
{
    CityState city;
    city.Workers.resize(3);
    EXPECT_TRUE(SameCity(city, CityState(city)));
    int fields = 0;
    // Fields hands all members of a worker to the visitor in one call, so the size of the pack is
    // their number, and a field added there is tested without a change here.
    Worker{}.Fields([&](std::string_view, auto&... all) { fields = sizeof...(all); });
    for (int changed = 0; changed < fields; ++changed) {
        CityState other = city;
        int index = 0;
        // The fold visits the fields in order and raises only the one whose index equals changed:
        // with 2, the third. Both branches are cast to void so that the conditional has one type.
        // Each field must support ++, or this does not compile.
        other.Workers[1].Fields(
            [&](std::string_view, auto&... all) { ((index++ == changed ? void(++all) : void()), ...); });
        EXPECT_FALSE(SameCity(city, other)) << "field " << changed;
    }
    CityState more = city;
    more.Workers.emplace_back();
    EXPECT_FALSE(SameCity(city, more));
}

TEST_F(SandboxCity, SickWorkersAreKeptSickAndRecoverAtTheFirstTickAfterTheirTime)
{
    const std::string path = Path::Combine(Sandbox.DataFolder(), "city-1001.json");
    // Makes two workers sick for 1000 milliseconds, straight in the live city and without any
    // message.
    Sandbox.Get<CityService>().ForEachCity([](City& city) { jobs::MakeSick(city, 2, 1000); });
    const auto sick = [](const CityState& city) {
        return std::ranges::count_if(city.Workers, [](const Worker& worker) { return worker.SickUntil != 0; });
    };
    EXPECT_EQ(sick(State()), 2);
    // No time is played since the change, so it must already be in the file by now.
    EXPECT_EQ(sick(*LoadCity(path)), 2);
    PlayFor(0.5);
    EXPECT_EQ(sick(State()), 2);
    // Now one and a half seconds have passed, which is beyond the sickness; at half a second it
    // still held.
    PlayFor(1);
    EXPECT_EQ(sick(State()), 0);
    EXPECT_EQ(sick(*LoadCity(path)), 0);
}

// Leaves the login to the test, which has to place its file before the server looks for the city.
class SandboxCityFile : public test::NetTest
{
protected:
    SandboxCityFile() : NetTest({.ContentFolder = test::WholeContentFolder()}) {}
};

TEST_F(SandboxCityFile, ACityThatIsThereButCannotBeReadRefusesItsPlayerAndIsLeftAsItIs)
{
    // A file whose every read fails, as on a disk that has gone bad.
    const std::string path = Path::Combine(Sandbox.DataFolder(), "city-1001.json");
    // On Linux this file can be opened, but a read from its start fails because nothing is mapped
    // at address 0. The path therefore exists, unlike that of a player who has no city yet.
    std::filesystem::create_symlink("/proc/self/mem", path);
    test::ExpectError("cannot be read");
    std::vector<int> answers;
    MessageMgr::RegisterMsg("test", [&](const cspb::LoginAck& ack) { answers.push_back(ack.errCode); });
    LogIn();
    EXPECT_THAT(answers, ElementsAre(testing::Ne(0)));
    // The link is still in place: the file was neither set aside like a damaged one nor replaced
    // by a newly founded city.
    EXPECT_TRUE(std::filesystem::is_symlink(path));
}

TEST_F(SandboxCity, QuestsCountTheGatheredWoodAndTheBuildingsAndTheChaptersRewardOpensTheNextChapterAndItsFunction)
{
    // Keeps the latest count and state of each quest by its id; a later notice overwrites an
    // earlier one.
    std::map<int32_t, std::pair<int64_t, cspb::QuestState>> quests;
    int32_t chapter = 0;
    std::vector<int32_t> opened;
    MessageMgr::RegisterMsg("quests", [&](const cspb::ChapterQuestNtf& ntf) {
        chapter = ntf.chapterID;
        for (const Ptr<cspb::PlayerQuest>& quest : ntf.quests) {
            quests[quest->cfgID] = {quest->cnt, quest->state};
        }
    });
    // Shares its tag with the handler above, so the one call at the end of the test removes both.
    MessageMgr::RegisterMsg("quests", [&](const cspb::FunctionOpenNtf& ntf) {
        opened.insert(opened.end(), ntf.openedList.begin(), ntf.openedList.end());
    });

    // A gatherer's wood counts, up to the quest's target.
    const CityState before = State();
    cspb::StartGatherMoveReq gather;
    gather.gatherID = before.Groups.front().Id;
    gather.dispatch = {New<cspb::StartGatherInfo>()};
    gather.dispatch[0]->childID = before.Groups.front().Points.back().Id;
    gather.dispatch[0]->workerID = before.Workers.back().Id;
    After(gather, 155);
    EXPECT_EQ(quests[kGatherWood], (std::pair<int64_t, cspb::QuestState>{30, cspb::QuestState::QuestStateNotReward}));

    // The chapter's reward waits for every quest; a quest's reward is drawn once.
    cspb::ChapterQuestDrawChapterRewardReq drawChapter;
    drawChapter.chapterID = 1;
    // Only the wood quest is complete at this point, so the chapter refuses with a tip.
    EXPECT_THAT(After(drawChapter), ElementsAre("TipNtf"));
    cspb::ChapterQuestDrawRewardReq drawQuest;
    drawQuest.questID = kGatherWood;
    const int64_t diamonds = State().Assets.at(Resource::RssIDDiamond);
    After(drawQuest);
    // The second draw must change nothing: the diamonds grow by 10, not by 20.
    After(drawQuest);
    EXPECT_EQ(quests[kGatherWood].second, cspb::QuestState::QuestStateGotReward);
    EXPECT_EQ(State().Assets.at(Resource::RssIDDiamond), diamonds + 10);

    // A storehouse and a home of the second level finish the rest, counted from the buildings that stand.
    int32_t foodBar = 0;
    // Puts the buildings into the live city instead of having them built. The home is searched for
    // only after push_back, which may move the whole list and would make an earlier iterator
    // useless.
    Sandbox.Get<CityService>().ForEachCity([&](City& city) {
        foodBar = city.Rows<XCfg::FunctionOpen>().Get(1)->Typ;
        city.Buildings.push_back({.Id = city.NewId(), .Kind = XCfg::BuildingIDType::Warehouse, .Place = {66, 66}});
        std::ranges::find(city.Buildings, XCfg::BuildingIDType::Dwelling, &Building::Kind)->Level = 2;
    });
    // Gives the server the ticks in which it counts the buildings anew. The storehouse quest
    // counts how many stand, 1, and the home quest the level reached, 2.
    PlayFor(2, 1);
    EXPECT_EQ(quests[kStorehouse], (std::pair<int64_t, cspb::QuestState>{1, cspb::QuestState::QuestStateNotReward}));
    EXPECT_EQ(quests[kRaiseAHome], (std::pair<int64_t, cspb::QuestState>{2, cspb::QuestState::QuestStateNotReward}));

    // The chapter's reward draws what is left, moves on to the next chapter and opens the function that waited.
    EXPECT_THAT(After(drawChapter, 2), testing::Not(testing::Contains("TipNtf")));
    EXPECT_EQ(chapter, kSecondChapter);
    // The wood quest was drawn by hand; the other two were added by the chapter's reward, and none
    // appears twice.
    EXPECT_THAT(State().Journey.DrawnQuests, ElementsAre(kGatherWood, kStorehouse, kRaiseAHome));
    EXPECT_EQ(State().Journey.Chapter, 2);
    EXPECT_THAT(opened, ElementsAre(foodBar));
    MessageMgr::UnregisterMsg("quests");
}

TEST_F(SandboxCity, TheSampleChaptersLeadOneAfterTheOtherToTheLastWhoseRewardEndsTheQuests)
{
    // Each chapter asks for several things, and each thing for what the server counts: a building, a level or a
    // trace that it keeps.
    std::vector<int> chapters;
    std::set<int> traces;
    Sandbox.Get<CityService>().ForEachCity([&](City& city) {
        const auto& names = city.Set<XCfg::TraceName>();
        for (const Ptr<XCfg::ChapterQuest>& quest : city.Rows<XCfg::ChapterQuest>().All()) {
            traces.insert(quest->TraceID);
        }
        for (const int trace : traces) {
            // A quest with a trace outside this list would fail here, so the list has to grow
            // along with what the chapters ask for.
            EXPECT_TRUE(trace == names.TraceBuildingCnt() || trace == names.TraceBuildingMaxLv() ||
                        trace == names.TraceCityGatherWoodVal() || trace == names.TraceCityGatherPlasticVal() ||
                        trace == names.TraceEatingEnd() || trace == names.TraceAdjustFoodRankTimes() ||
                        trace == names.TracePolicyTimes())
                << trace;
        }
    });
    cspb::ChapterQuestDrawChapterRewardReq draw;
    // The chapter is read anew after each reward, and 0 means that none is left. The bound of 20
    // ends the loop if a refused reward leaves the chapter where it was.
    for (int chapter = State().Journey.Chapter; chapter != 0 && chapters.size() < 20;
         chapter = State().Journey.Chapter) {
        chapters.push_back(chapter);
        Sandbox.Get<CityService>().ForEachCity([&](City& city) {
            int quests = 0;
            for (const Ptr<XCfg::ChapterQuest>& quest : city.Rows<XCfg::ChapterQuest>().All()) {
                if (quest->ChapterID == chapter) {
                    // Fills each count up to its target directly, so that the chapter's reward can
                    // be drawn without playing the quests.
                    city.Journey.QuestCounts[quest->Id] = quest->Count;
                    ++quests;
                }
            }
            EXPECT_GE(quests, 3) << chapter;
        });
        draw.chapterID = chapter;
        EXPECT_THAT(After(draw), testing::Not(testing::Contains("TipNtf"))) << chapter;
    }
    EXPECT_THAT(chapters, ElementsAre(1, 2, 3, 4, 5, 6, 7));
    EXPECT_EQ(State().Journey.Chapter, 0);
}

} // namespace
} // namespace sandbox

namespace sandbox {
namespace {

/// The order of the city's notices that the client's canteen and cook house depend on.
class SandboxKitchen : public SandboxCity
{
protected:
    SandboxKitchen()
    {
        // The city already exists, since the base class has logged in. The states are read before
        // the handlers below are registered, because these compare with them.
        Sandbox.Get<CityService>().ForEachCity([&](const City& city) {
            m_Eating = city.Set<XCfg::ScheduleState>().Eating();
            m_Further = city.Set<XCfg::ScheduleState>().FurtherWorking();
        });
        MessageMgr::RegisterMsg("kitchen", [this](const cspb::WorkersStateNtf& ntf) {
            if (ntf.state == m_Eating) {
                Notices.emplace_back("eating");
            }
            // One worker in the further shift is enough: the break keeps it to a single "cook" for
            // each notice, however many work on.
            for (const auto& [id, info] : ntf.workers) {
                if (info->specialState == m_Further) {
                    Notices.emplace_back("cook");
                    break;
                }
            }
        });
        MessageMgr::RegisterMsg("kitchen", [this](const cspb::DistributionCenterCookInfoNtf& ntf) {
            Notices.emplace_back(ntf.lastCookTs > 0 ? "busy" : "idle");
        });
        // The handler takes no argument from which the message could be deduced, so its type is
        // named.
        MessageMgr::RegisterMsg<cspb::WorkerEatingStartNtf>("kitchen", [this] { Notices.emplace_back("meal"); });
    }

    // The handlers hold this fixture's address and write to its members, so they must go before it
    // does.
    ~SandboxKitchen() override { MessageMgr::UnregisterMsg("kitchen"); }

    bool IsWorkTime()
    {
        bool working = false;
        Sandbox.Get<CityService>().ForEachCity([&](const City& city) { working = day::IsWorkTime(city); });
        return working;
    }

    std::vector<std::string> Notices;

private:
    int m_Eating = 0;
    int m_Further = 0;
};

TEST_F(SandboxKitchen, AMealAndACooksShiftAreAnnouncedBeforeTheStatesThatBelongToThem)
{
    cspb::WorkerAssignToBuildingReq allot;
    allot.buildingID = State().Buildings.front().Id;
    allot.workerIDs = {State().Workers.back().Id};
    After(allot);
    // Order the cooking outside a shift, so that the cook starts with the next one.
    for (int minute = 0; minute < 12 && IsWorkTime(); ++minute) {
        PlayFor(60, 1);
    }
    ASSERT_FALSE(IsWorkTime());
    cspb::DistributionCenterCookingReq cook;
    cook.cookNum = 2;
    // Drops what was heard before the order, so that only notices after it decide the sequence.
    Notices.clear();
    // A full day of 720 seconds is sure to hold both the next shift and a meal.
    After(cook, 720);

    const auto first = [&](const std::string& notice) { return std::ranges::find(Notices, notice); };
    ASSERT_NE(first("cook"), Notices.end());
    ASSERT_NE(first("busy"), Notices.end());
    EXPECT_LT(first("busy"), first("cook"));
    ASSERT_NE(first("meal"), Notices.end());
    EXPECT_LT(first("meal"), first("eating"));
}

TEST_F(SandboxCity, ARescuedCastawayJoinsBeforeHisRaftGoesAndAWalkerWhoNeverReportsArrivesAnyway)
{
    const CityState before = State();
    const auto raft = std::ranges::find_if(before.Spots, [](const Spot& spot) { return !spot.Refugees.empty(); });
    ASSERT_NE(raft, before.Spots.end());
    const int64_t castaway = raft->Refugees.front().Id;
    cspb::StartInteractionMoveReq request;
    request.unitID = raft->Id;
    request.workerID = before.Workers.back().Id;
    request.timeout = 30000;
    // All three handlers write to this one list, which keeps the order of notices across their
    // types.
    std::vector<std::string> heard;
    MessageMgr::RegisterMsg("rescue", [&](const cspb::WorkerArriveInteractionNtf&) { heard.emplace_back("arrived"); });
    MessageMgr::RegisterMsg("rescue", [&](const cspb::AddCityUnitsNtf& ntf) {
        for (const Ptr<cspb::CityUnitInfo>& unit : ntf.units) {
            heard.push_back(base::Format("added {0}", unit->unitID == castaway ? "castaway" : "other"));
        }
    });
    MessageMgr::RegisterMsg("rescue", [&](const cspb::RemoveCityUnitsNtf& ntf) {
        for (const int64_t id : ntf.unitIDs) {
            heard.push_back(base::Format("removed {0}", id == raft->Id ? "raft" : "other"));
        }
    });
    // Nobody reports that the worker has arrived. The forty seconds outlast the timeout of 30000
    // milliseconds in the request, so the rescue has to go on without him.
    After(request, 40);
    MessageMgr::UnregisterMsg("rescue");
    EXPECT_THAT(heard, testing::IsSupersetOf({"arrived", "added castaway", "removed raft"}));
    const auto added = std::ranges::find(heard, "added castaway");
    const auto removed = std::ranges::find(heard, "removed raft");
    EXPECT_LT(added - heard.begin(), removed - heard.begin());
    // The castaway keeps his id when he turns from a refugee on the raft into a worker of the
    // city.
    EXPECT_TRUE(std::ranges::count(State().Workers, castaway, &Worker::Id));
}

TEST_F(SandboxCity, TheGmCommandsBringAndSendOffWorkersSetALevelAndMoveTheSchedule)
{
    std::vector<std::string> answers;
    // Stores one entry for each command, its reply or "error", so the list at the end can check
    // all six in the order they were sent.
    MessageMgr::RegisterMsg(
        "gm", [&](const cspb::GMAck& ack) { answers.push_back(ack.errMsg.empty() ? ack.strRet : "error"); });
    const auto gm = [&](std::vector<std::string> words, double seconds = 0) {
        cspb::GMReq request;
        request.args = std::move(words);
        return After(request, seconds);
    };
    const size_t workers = State().Workers.size();
    EXPECT_THAT(gm({"addworker", "2"}), testing::Contains("AddCityUnitsNtf"));
    EXPECT_EQ(State().Workers.size(), workers + 2);
    EXPECT_THAT(gm({"leaveworker", "1"}), testing::Contains("RemoveCityUnitsNtf"));
    EXPECT_EQ(State().Workers.size(), workers + 1);

    const std::string dwelling = std::to_string(XCfg::BuildingIDType::Dwelling);
    const auto levelOfDwelling = [&] {
        const CityState state = State();
        return std::ranges::find(state.Buildings, XCfg::BuildingIDType::Dwelling, &Building::Kind)->Level;
    };
    EXPECT_THAT(gm({"buildlv", dwelling, "2"}), testing::Contains("UpgradeBuildingFinishNtf"));
    EXPECT_EQ(levelOfDwelling(), 2);
    // A level that the building does not have is answered with an error and leaves level 2 in
    // place.
    gm({"buildlv", dwelling, "99"});
    EXPECT_EQ(levelOfDwelling(), 2);

    int sleeping = 0;
    Sandbox.Get<CityService>().ForEachCity(
        [&](const City& city) { sleeping = city.Set<XCfg::ScheduleState>().Sleeping(); });
    // The command takes the state's number as text, and the two seconds give the schedule time to
    // change.
    gm({"changeworkerstate", std::to_string(sleeping)}, 2);
    Sandbox.Get<CityService>().ForEachCity(
        [](const City& city) { EXPECT_EQ(day::ScheduleState(city), city.Set<XCfg::ScheduleState>().Sleeping()); });
    // A word where a number belongs must be refused as well; it gives the last "error" in the
    // list.
    gm({"leaveworker", "many"});
    MessageMgr::UnregisterMsg("gm");
    EXPECT_THAT(answers, ElementsAre("", "1 left", "", "error", "", "error"));
}

} // namespace
} // namespace sandbox
