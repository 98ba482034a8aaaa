#include "base/text/Format.h"
#include "config/tables/assets.h"
#include "config/tables/buildings.h"
#include "config/tables/workers.h"
#include "engine/scene/Node.h"
#include "game/kit/widget/UnifyWidgetMgr.h"
#include "game/management/CityCanteenMgr.h"
#include "game/management/CityCanteenPlace.h"
#include "game/workers/WorkerActionModel.h"
#include "game/workers/WorkerJobModel.h"
#include "game/workers/WorkerMgr.h"
#include "game/workers/WorkerModule.h"
#include "game/workers/bubble/WorkerMarchLineSystem.h"
#include "game/workers/bubble/WorkerWorkBubbleSystem.h"
#include "protocol/messages/city.h"
#include "sandbox/city/CityService.h"
#include "sandbox/city/rules/Construction.h"
#include "sandbox/city/rules/Day.h"
#include "sandbox/city/rules/Gathering.h"
#include "support/play/PlayTest.h"

#include <algorithm>
#include <map>
#include <set>

namespace test {
namespace {

using namespace Q7::ScriptGame::Worker;
using Q7::ScriptGame::CityCanteenMgr;
using Q7::ScriptGame::UnifyWidgetMgr;

/// The starting city's workers by their place in its list: the builder at the hut, the two of the tutorial, the cook
/// and four deckhands.
constexpr int kWaterCarrier = 4;
constexpr int kFirstGatherer = 5;
constexpr int kGatherers = 2;

class WorkersPlay : public PlayTest
{
protected:
    void OnCity(const std::function<void(sandbox::City&)>& action)
    {
        Servers.Get<sandbox::CityService>().ForEachCity(action);
    }

    /// Ends the period that runs, so that the next one in that state begins.
    void SkipTo(int (XCfg::ScheduleState::*state)() const)
    {
        OnCity(
            [state](sandbox::City& city) { sandbox::day::SkipTo(city, (city.Set<XCfg::ScheduleState>().*state)()); });
    }

    /// The id of the starting city's worker at that place of its list.
    int64_t WorkerAt(int index)
    {
        int64_t id = 0;
        OnCity([&](sandbox::City& city) { id = city.Workers.at(static_cast<size_t>(index)).Id; });
        return id;
    }

    /// Sends the deckhands out to the first gather group's points, as the group's window does.
    void SendGatherers()
    {
        OnCity([](sandbox::City& city) {
            cspb::StartGatherMoveReq start;
            start.gatherID = city.Groups.at(0).Id;
            for (int i = 0; i < kGatherers; ++i) {
                const auto order = base::New<cspb::StartGatherInfo>();
                order->workerID = city.Workers.at(kFirstGatherer + i).Id;
                order->childID = city.Groups.at(0).Points.at(static_cast<size_t>(i)).Id;
                start.dispatch.push_back(order);
            }
            sandbox::gathering::OnStart(city, start);
        });
    }

    /// Puts the deckhand at the water hut before the player first sees the city.
    void StaffTheWaterHut()
    {
        Servers.Get<sandbox::CityService>().OnFounded = [](sandbox::City& city) {
            sandbox::Worker& carrier = city.Workers.at(kWaterCarrier);
            carrier.Workplace = sandbox::construction::FindKind(city, XCfg::BuildingIDType::WaterHut)->Id;
            carrier.WorkType = city.Set<XCfg::WorkerWorkType>().Water();
        };
    }

    static WorkerJobModel& Job(int64_t worker) { return *WorkerMgr::I().GetWorkerJobModel(worker); }
    static WorkerActionModel& Body(int64_t worker) { return *WorkerMgr::I().GetWorkerActionModel(worker); }
    static bool IsAt(int64_t worker, WorkerJobState job, JobStepState step)
    {
        return Job(worker).JobState() == job && Job(worker).GetJobStepState().first == step;
    }
    static std::vector<int64_t> Everyone() { return WorkerMgr::I().GetAllWorkerId(); }

    /// Plays until `condition` holds, noting meanwhile every action that each worker took up.
    void PlayNoting(const std::function<bool()>& condition, double limit)
    {
        PlayUntil(
            [&] {
                for (const int64_t id : Everyone()) {
                    Seen[id].insert(Body(id).ActionState());
                }
                return condition();
            },
            limit);
    }

    bool HasSeen(int64_t worker, WorkerActionState action) { return Seen[worker].contains(action); }

    /// Every worker's job, step, target and action, for a failure's message.
    static std::string Describe()
    {
        std::string text;
        for (const int64_t id : Everyone()) {
            text += base::Concat(id, ": ", ToString(Job(id).JobState()), " step ",
                                 static_cast<int>(Job(id).GetJobStepState().first), " target ", Job(id).TargetId(), " ",
                                 ToString(Body(id).ActionState()), "\n");
        }
        return text;
    }

    /// Plays until `condition` holds; when it does not in time, fails with the workers' states.
    void PlayUntilWorkers(const std::function<bool()>& condition, double limit)
    {
        try {
            PlayNoting(condition, limit);
        } catch (const std::runtime_error& error) {
            FAIL() << error.what() << "\n" << Describe();
        }
    }

    std::map<int64_t, std::set<WorkerActionState>> Seen;
};

TEST_F(WorkersPlay, InOneDayTheTownWorksEatsSleepsAndGoesBackToWorkInTheMorning)
{
    StaffTheWaterHut();
    Boot();
    PlayUntil([] { return IsInCity(); }, 120);
    SendGatherers();
    const int64_t builder = WorkerAt(0);
    const int64_t carrier = WorkerAt(kWaterCarrier);
    const std::vector<int64_t> gatherers{WorkerAt(kFirstGatherer), WorkerAt(kFirstGatherer + 1)};

    // Work: the builder goes into the hut, the water carrier into the water hut, the gatherers out to sea, and the
    // others stroll about the boards.
    PlayUntilWorkers(
        [&] {
            return IsAt(builder, WorkerJobState::EnterHouse, JobStepState::Working) &&
                   Body(builder).ActionState() == WorkerActionState::InHome &&
                   Job(carrier).JobState() == WorkerJobState::BuildInteraction &&
                   Body(carrier).ActionState() == WorkerActionState::InHome &&
                   std::ranges::all_of(gatherers,
                                       [&](int64_t id) { return HasSeen(id, WorkerActionState::Collection); });
        },
        60);
    EXPECT_GE(std::ranges::count_if(Everyone(), [&](int64_t id) { return HasSeen(id, WorkerActionState::Relax); }), 1);
    Screenshot("day-work");

    // The meal: everyone goes to the canteen, lines up and takes food.
    SkipTo(&XCfg::ScheduleState::Eating);
    Seen.clear();
    PlayUntilWorkers(
        [&] {
            return std::ranges::all_of(Everyone(),
                                       [&](int64_t id) { return HasSeen(id, WorkerActionState::TakeFood); });
        },
        60);
    Screenshot("day-meal");

    // The night: four beds in the two dwellings, the boards for the others.
    SkipTo(&XCfg::ScheduleState::Sleeping);
    const auto inBed = [](int64_t id) {
        return Job(id).JobState() == WorkerJobState::Sleeping && Job(id).TargetId() > 0 &&
               Body(id).ActionState() == WorkerActionState::InHome;
    };
    const auto onTheBoards = [](int64_t id) {
        return Job(id).JobState() == WorkerJobState::Sleeping && Job(id).TargetId() == 0 &&
               Body(id).ActionState() == WorkerActionState::Sleep;
    };
    PlayUntilWorkers(
        [&] { return std::ranges::all_of(Everyone(), [&](int64_t id) { return inBed(id) || onTheBoards(id); }); }, 60);
    EXPECT_EQ(std::ranges::count_if(Everyone(), inBed), 4);
    EXPECT_EQ(std::ranges::count_if(Everyone(), onTheBoards), std::ssize(Everyone()) - 4);
    Screenshot("day-night");
    std::map<int64_t, base::Vector3> beds;
    for (const int64_t id : Everyone()) {
        if (inBed(id)) {
            beds[id] = Body(id).Pos;
        }
    }

    // The morning: the sleepers get up and leave the houses, and the gatherers go back out to sea.
    SkipTo(&XCfg::ScheduleState::Working);
    Seen.clear();
    PlayUntilWorkers(
        [&] {
            return std::ranges::all_of(gatherers, [&](int64_t id) {
                return Job(id).JobState() == WorkerJobState::Gather && HasSeen(id, WorkerActionState::Collection);
            });
        },
        60);
    for (const int64_t id : Everyone()) {
        EXPECT_NE(Job(id).JobState(), WorkerJobState::Sleeping) << id;
    }
    // Out by the door and away from the bed.
    PlayUntilWorkers(
        [&] {
            return std::ranges::all_of(
                beds, [](const auto& bed) { return (Body(bed.first).Pos - bed.second).SqrMagnitude() > 4; });
        },
        60);
    Screenshot("day-morning");
}

TEST_F(WorkersPlay, AGathererDivesSwimsCollectsClimbsBackAndUnloadsWithItsIconAndTrail)
{
    Boot();
    PlayUntil([] { return IsInCity(); }, 120);
    SendGatherers();
    const int64_t gatherer = WorkerAt(kFirstGatherer);
    WorkerModule& workers = WorkerModule::I();
    PlayUntil([&] { return IsAt(gatherer, WorkerJobState::Gather, JobStepState::GoWorking); }, 10);
    PlayNoting([&] { return HasFlags(Body(gatherer).EnvState(), WorkerEnvState::InWater); }, 30);
    EXPECT_TRUE(HasSeen(gatherer, WorkerActionState::Diving));
    EXPECT_NE(workers.WorkBubbleSystem()->BubbleOf(gatherer), 0);
    EXPECT_TRUE(workers.MarchLineSystem()->HasMarchLine(gatherer));
    PlayFor(1);
    Screenshot("gatherer-swims");

    PlayUntil([&] { return Body(gatherer).ActionState() == WorkerActionState::Collection; }, 30);
    EXPECT_EQ(workers.WorkBubbleSystem()->BubbleOf(gatherer), 0);
    Screenshot("gatherer-collects");

    PlayNoting([&] { return Body(gatherer).ActionState() == WorkerActionState::Unload; }, 30);
    EXPECT_TRUE(HasSeen(gatherer, WorkerActionState::Debarkation));
    EXPECT_FALSE(HasFlags(Body(gatherer).EnvState(), WorkerEnvState::InWater));
    Screenshot("gatherer-unloads");
    // And out again.
    PlayUntil([&] { return IsAt(gatherer, WorkerJobState::Gather, JobStepState::GoWorking); }, 30);
}

TEST_F(WorkersPlay, AMealByHandFeedsThreeWorkersInTwoLinesWithOneTapEach)
{
    Servers.Get<sandbox::CityService>().OnFounded = [](sandbox::City& city) {
        city.ServesMealsByHand = true;
        city.Workers.resize(3);
    };
    Boot();
    PlayUntil([] { return IsInCity(); }, 120);
    ASSERT_EQ(Everyone().size(), 3U);
    ASSERT_EQ(CityCanteenMgr::I().CanteenPlace().GetQueueCount(), 2);
    const auto lineOf = [](int64_t id) {
        const auto& place = CityCanteenMgr::I().CanteenPlace();
        for (int queue = 0; queue < place.GetQueueCount(); ++queue) {
            for (int seat = 0; seat < place.GetQueueMaxLen(); ++seat) {
                if ((Body(id).Pos - place.GetCanteenSeatPos(queue, seat)).SqrMagnitude() < 0.01F) {
                    return queue;
                }
            }
        }
        return -1;
    };
    std::set<int> lines;
    SkipTo(&XCfg::ScheduleState::Eating);
    const auto bubbleIsOpen = [] { return UnifyWidgetMgr::I().IsOpened(CityCanteenMgr::I().PutFoodBubbleId()); };
    PlayUntilWorkers(
        [&] {
            for (const int64_t id : Everyone()) {
                lines.insert(lineOf(id));
            }
            return bubbleIsOpen();
        },
        60);
    PlayFor(3);
    Screenshot("meal-by-hand-waits");

    int64_t food = 0;
    OnCity([&](sandbox::City& city) { food = city.AmountOf(XCfg::RssIDType::RssIDFood); });
    for (int tap = 0; tap < 3; ++tap) {
        ASSERT_TRUE(bubbleIsOpen()) << "tap " << tap;
        Player.Tap(UnifyWidgetMgr::I().GetBubbleGameObject(CityCanteenMgr::I().PutFoodBubbleId())->Find("Root/Bg"));
        PlayFor(0.5);
    }
    PlayUntilWorkers(
        [&] {
            for (const int64_t id : Everyone()) {
                lines.insert(lineOf(id));
            }
            return !bubbleIsOpen() && std::ranges::all_of(Everyone(), [&](int64_t id) {
                return HasSeen(id, WorkerActionState::TakeFood);
            });
        },
        60);
    EXPECT_TRUE(lines.contains(0));
    EXPECT_TRUE(lines.contains(1));
    int64_t left = 0;
    int unfed = -1;
    OnCity([&](sandbox::City& city) {
        left = city.AmountOf(XCfg::RssIDType::RssIDFood);
        unfed = city.Cooking.Unfed;
    });
    EXPECT_EQ(unfed, 0);
    EXPECT_LT(left, food);
    Screenshot("meal-by-hand-served");
}

} // namespace
} // namespace test
