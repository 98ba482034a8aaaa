/*
 * Plays a city from founding through work, meals, nights, upgrades, decrees, cooking and favours,
 * and checks what its workers and windows show. A test may first shape the city in OnCityFounded,
 * then calls Boot() and waits for IsInCity(). From there it works from two sides: OnCity reads and
 * changes the sandbox server's city, while Player taps the client's windows and the client's
 * managers tell what the workers do. Waits poll a condition up to a time limit, and those that go
 * through PlayNoting also write the workers' actions into Seen, so that a passing action can be
 * checked afterwards.
 */
#include "actors/actor/QELActor.h"
#include "base/text/Format.h"
#include "config/tables/assets.h"
#include "config/tables/buildings.h"
#include "config/tables/traces.h"
#include "config/tables/workers.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/rect/RectTransform.h"
#include "game/city/entity/CityEntityMgr.h"
#include "game/city/entity/LCityEntity.h"
#include "game/kit/widget/UnifyWidgetMgr.h"
#include "game/management/CityCanteenMgr.h"
#include "game/management/CityCanteenPlace.h"
#include "game/management/decree/PolicyItem.h"
#include "game/management/decree/UICityPolicy.h"
#include "game/management/msgboard/MsgBoardItems.h"
#include "game/management/msgboard/MsgBoardMgr.h"
#include "game/management/msgboard/UIMsgBoard.h"
#include "game/workers/WorkerActionModel.h"
#include "game/workers/WorkerJobModel.h"
#include "game/workers/WorkerMgr.h"
#include "game/workers/WorkerModule.h"
#include "game/workers/bubble/WorkerMarchLineSystem.h"
#include "game/workers/bubble/WorkerWorkBubbleSystem.h"
#include "game/workers/queue/PlayerQueueMgr.h"
#include "game/workers/queue/WorkerQueueJobMgr.h"
#include "net/events/NetEventMgr.h"
#include "protocol/messages/city.h"
#include "sandbox/city/CityService.h"
#include "sandbox/city/Wire.h"
#include "sandbox/city/rules/Construction.h"
#include "sandbox/city/rules/Day.h"
#include "sandbox/city/rules/Gathering.h"
#include "sandbox/game/GameHost.h"
#include "sandbox/game/Session.h"
#include "support/engine/Finger.h"
#include "support/play/CityPlayTest.h"
#include "support/ui/WindowDriver.h"
#include "ui/lists/QELLoopListView.h"
#include "ui/window/WndMgr.h"

#include <algorithm>
#include <limits>
#include <map>
#include <set>

namespace test {
namespace {

using namespace Q7::ScriptGame::Worker;
using Q7::ScriptGame::CityCanteenMgr;
using Q7::ScriptGame::UnifyWidgetMgr;

/// The starting city's workers by their place in its list: the builder at the hut, the two of the tutorial, the cook
/// and four deckhands.
constexpr int kCook = 3;
// Places count from zero: the builder is 0, the tutorial's two are 1 and 2, and the deckhands are
// 4 to 7. The first deckhand is the one that carries water.
constexpr int kWaterCarrier = 4;
constexpr int kFirstGatherer = 5;
// Serves as the number of workers from kFirstGatherer on, so places 5 and 6, and also as the
// number of points used in the gather group, which therefore needs at least two.
constexpr int kGatherers = 2;

// Shared fixture for the worker tests. Its waiting helpers fill Seen, which HasSeen and Describe
// then read, so a test that moves on to a new period clears it when older actions must not count.
class WorkersPlay : public CityPlayTest
{
protected:
    /// Ends the period that runs, so that the next one in that state begins.
    void SkipTo(int (XCfg::ScheduleState::*state)() const)
    {
        // The state is passed as a getter of the config table, such as
        // &XCfg::ScheduleState::Eating, and is called on the set that the running city uses, so no
        // id is fixed here.
        OnCity(
            [state](sandbox::City& city) { sandbox::day::SkipTo(city, (city.Set<XCfg::ScheduleState>().*state)()); });
    }

    /// The id of the starting city's worker at that place of its list.
    int64_t WorkerAt(int index)
    {
        int64_t id = 0;
        // The lambda writes into a local that is returned right after, so OnCity has to have run
        // it by the time it returns. An index past the end throws from at().
        OnCity([&](sandbox::City& city) { id = city.Workers.at(static_cast<size_t>(index)).Id; });
        return id;
    }

    /// Sends the deckhands out to the first gather group's points, as the group's window does.
    void SendGatherers()
    {
        // Hands the request straight to the server's handler, without a window or a tap. Worker 5
        // gets the group's first point and worker 6 the second, so the two don't share a point.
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
        // Sets the hook and does nothing else, so it has to be called before Boot(). It also takes
        // the hook's place: a test that needs further changes to the new city must make them in
        // the same function.
        OnCityFounded = [](sandbox::City& city) {
            sandbox::Worker& carrier = city.Workers.at(kWaterCarrier);
            // The lookup's result is used without a check, so the city must have been founded with
            // a water hut.
            carrier.Workplace = sandbox::construction::FindKind(city, XCfg::BuildingIDType::WaterHut)->Id;
            carrier.WorkType = city.Set<XCfg::WorkerWorkType>().Water();
        };
    }

    // Job and Body look the model up anew at each call and dereference it unchecked, so the id
    // must be one that WorkerMgr has models for. Use them after the city is on show.
    static WorkerJobModel& Job(int64_t worker) { return *WorkerMgr::I().GetWorkerJobModel(worker); }
    static WorkerActionModel& Body(int64_t worker) { return *WorkerMgr::I().GetWorkerActionModel(worker); }
    static bool IsAt(int64_t worker, WorkerJobState job, JobStepState step)
    {
        return Job(worker).JobState() == job && Job(worker).GetJobStepState().first == step;
    }
    // Returns the list by value. Passing the call straight to an algorithm that returns an
    // iterator therefore gives nothing usable; keep the list in a local for that.
    static std::vector<int64_t> Everyone() { return WorkerMgr::I().GetAllWorkerId(); }

    /// Plays until `condition` holds, noting meanwhile every action that each worker took up.
    void PlayNoting(const std::function<bool()>& condition, double limit)
    {
        PlayUntil(
            [&] {
                for (const int64_t id : Everyone()) {
                    // Noted before the condition is asked, so that a condition built on HasSeen
                    // counts the action of this very poll. An action that begins and ends between
                    // two polls is not noted.
                    Seen[id].insert(Body(id).ActionState());
                }
                return condition();
            },
            limit);
    }

    // Tells whether the worker took the action up at some polled moment since Seen was last
    // cleared, not whether it does so now. Asking about an unknown worker adds an empty set for
    // it.
    bool HasSeen(int64_t worker, WorkerActionState action) { return Seen[worker].contains(action); }

    /// Every worker's job, step, target and action, for a failure's message.
    std::string Describe()
    {
        std::string text;
        for (const int64_t id : Everyone()) {
            text += base::Concat(id, ": ", ToString(Job(id).JobState()), " step ",
                                 static_cast<int>(Job(id).GetJobStepState().first), " target ", Job(id).TargetId(), " ",
                                 ToString(Body(id).ActionState()), ", seen");
            for (const WorkerActionState action : Seen[id]) {
                text += base::Concat(" ", ToString(action));
            }
            text += "\n";
        }
        return text;
    }

    /// Plays until `condition` holds; when it does not in time, fails with the workers' states.
    void PlayUntilWorkers(const std::function<bool()>& condition, double limit)
    {
        // A wait that runs out of time arrives here as a runtime_error and becomes a test failure
        // with the workers' states, which tell who was stuck and at what.
        try {
            PlayNoting(condition, limit);
        } catch (const std::runtime_error& error) {
            // FAIL() returns from this helper, not from the test that called it, and it can be
            // used here because the helper returns void.
            FAIL() << error.what() << "\n" << Describe();
        }
    }

    // Actions noted by worker id. It keeps growing over successive waits until a test clears it.
    std::map<int64_t, std::set<WorkerActionState>> Seen;
};

// Adds to the worker fixture what the tests around the city hall's windows and the city's stores
// need.
class DecreesPlay : public WorkersPlay
{
protected:
    // The result may be empty while the hall isn't in the client yet, which is why the tests wait
    // for both Hall() and its scene object before they tap it.
    static base::Ptr<Q7::ScriptGame::City::RCityEntity> Hall()
    {
        return Q7::ScriptGame::City::CityEntityMgr::I().OneRCityBuilding(XCfg::BuildingIDType::CityHall);
    }

    /// Publishes a decree from the hall's list of decrees.
    void Publish(int32_t decree, const std::string& screenshot)
    {
        TapRing(XCfg::BuildingIDType::CityHall, XCfg::BuildingBtnType::BtnPolicy);
        Player.WaitFor("UICityPolicy");
        PlayFor(0.5);
        const auto list = QEL::UI::WndMgr::Get<Q7::ScriptGame::UICityPolicy>();
        const auto& items = list->GetComponent<QEL::UI::QELLoopListView>("List")->ShownItems();
        // Looks among the items that the list shows at the moment, and by decree id rather than by
        // position. The cast gives null for an item of another kind, hence the check before
        // PolicyId().
        const auto item = std::ranges::find_if(items, [&](const auto& shown) {
            const auto policy = shown->LoopListItemContainer.template As<Q7::ScriptGame::PolicyItem>();
            return policy && policy->PolicyId() == decree;
        });
        // Guards the dereference in the next step. It leaves this helper alone, so the calling
        // test goes on and then finds the cost not charged.
        ASSERT_NE(item, items.end());
        Player.Tap((*item)->LoopListItemContainer.template As<Q7::ScriptGame::PolicyItem>()->V->GoButton);
        Player.WaitFor("UIPolicyPublish");
        PlayFor(0.5);
        Screenshot(screenshot);
        Player.Tap("UIPolicyPublish", "OkButton");
        // Waits for both windows to go, so that a following Publish starts from the hall's ring
        // again and opens a new list.
        PlayUntil([this] { return !Player.IsShown("UIPolicyPublish") && !Player.IsShown("UICityPolicy"); }, 10);
    }

    // Reads the amount from the server's city and not from a label, so it shows what was really
    // charged or paid out.
    int64_t Owned(int64_t asset)
    {
        int64_t amount = 0;
        OnCity([&](sandbox::City& city) { amount = city.AmountOf(asset); });
        return amount;
    }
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
    // others stroll about the boards, where one of them sooner or later stops to rest.
    PlayUntilWorkers(
        [&] {
            // The builder and the carrier must be indoors at the same moment. Collecting and
            // resting pass by and need not coincide, so those are asked of Seen instead of the
            // present state.
            return IsAt(builder, WorkerJobState::EnterHouse, JobStepState::Working) &&
                   Body(builder).ActionState() == WorkerActionState::InHome &&
                   Job(carrier).JobState() == WorkerJobState::BuildInteraction &&
                   Body(carrier).ActionState() == WorkerActionState::InHome &&
                   std::ranges::all_of(gatherers,
                                       [&](int64_t id) { return HasSeen(id, WorkerActionState::Collection); }) &&
                   std::ranges::any_of(Everyone(), [&](int64_t id) { return HasSeen(id, WorkerActionState::Relax); });
        },
        60);
    Screenshot("day-work");

    // The meal: everyone goes to the canteen, lines up and takes food.
    SkipTo(&XCfg::ScheduleState::Eating);
    // Cleared after the skip, so that the check rests on what the workers do from the meal on.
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
    // While a worker sleeps, its target is the id of the house it sleeps in, and 0 stands for a
    // place on the boards. The action is checked too, because the job is already Sleeping while
    // the worker still walks there.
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
    // With the eight starting workers this leaves four on the boards. std::ssize gives a signed
    // size, which matches the signed count on the other side.
    EXPECT_EQ(std::ranges::count_if(Everyone(), onTheBoards), std::ssize(Everyone()) - 4);
    Screenshot("day-night");
    // Positions are kept while the sleepers still lie in bed; the morning's check measures from
    // them how far each has come.
    std::map<int64_t, base::Vector3> beds;
    for (const int64_t id : Everyone()) {
        if (inBed(id)) {
            beds[id] = Body(id).Pos;
        }
    }

    // The morning: the sleepers get up and leave the houses, and the gatherers go back out to sea.
    SkipTo(&XCfg::ScheduleState::Working);
    // The gatherers may have been noted as collecting before they left for the meal, and that must
    // not pass for the morning's return to sea.
    Seen.clear();
    PlayUntilWorkers(
        [&] {
            // No second SendGatherers() is needed: the order given on the first day is expected to
            // stand through the meal and the night.
            return std::ranges::all_of(gatherers, [&](int64_t id) {
                return Job(id).JobState() == WorkerJobState::Gather && HasSeen(id, WorkerActionState::Collection);
            });
        },
        60);
    for (const int64_t id : Everyone()) {
        EXPECT_NE(Job(id).JobState(), WorkerJobState::Sleeping) << id;
    }
    // Out by the door, which stands two cells from the bed; whether a sleeper then strolls on or waits there is
    // left to chance.
    PlayUntilWorkers(
        [&] {
            // The comparison is with a squared length, so more than 3 means farther than about
            // 1.73 units. A distance of 2 gives 4 and passes, one of 1.5 gives 2.25 and does not.
            return std::ranges::all_of(beds, [](const auto& bed) {
                return Body(bed.first).ActionState() != WorkerActionState::InHome &&
                       (Body(bed.first).Pos - bed.second).SqrMagnitude() > 3;
            });
        },
        60);
    Screenshot("day-morning");
    // Every animation that the day's states played had an act set of its own.
    EXPECT_EQ(Log.Count("Failed to create ActSet"), 0);
}

// A server may take a house away at any time, with whoever sleeps in it: they wake on the boards where it stood.
TEST_F(WorkersPlay, SleepersWhoseHouseGoesInTheNightGetUpWhereItStoodInTheMorning)
{
    Boot();
    PlayUntil([] { return IsInCity(); }, 120);
    SkipTo(&XCfg::ScheduleState::Sleeping);
    const auto inBed = [](int64_t id) {
        return Job(id).JobState() == WorkerJobState::Sleeping && Job(id).TargetId() > 0 &&
               Body(id).ActionState() == WorkerActionState::InHome;
    };
    // Waits until the four beds are taken, so that the house picked next is certain to have a
    // sleeper in it.
    PlayUntilWorkers([&] { return std::ranges::count_if(Everyone(), inBed) == 4; }, 60);
    const std::vector<int64_t> everyone = Everyone();
    // Searches the stored list because find_if over the temporary from Everyone() would return
    // std::ranges::dangling, which can't be dereferenced.
    const int64_t house = Job(*std::ranges::find_if(everyone, inBed)).TargetId();
    std::vector<int64_t> homeless;
    // The house's sleepers have to be collected before it is removed, since they are recognised by
    // a target that names it.
    for (const int64_t id : everyone) {
        if (inBed(id) && Job(id).TargetId() == house) {
            homeless.push_back(id);
        }
    }
    OnCity([house](sandbox::City& city) {
        // Erasing the building changes the server's list alone; the message sent after it is what
        // makes the client drop the house.
        std::erase_if(city.Buildings, [house](const auto& building) { return building.Id == house; });
        sandbox::wire::SendRemoved(city, {house});
    });
    PlayFor(1);
    // Makes sure that the client has really lost the house. Without this the morning below would
    // merely be the ordinary one.
    ASSERT_FALSE(Q7::ScriptGame::City::CityEntityMgr::I().OneLCityEntity<Q7::ScriptGame::City::LCityEntity>(house));

    SkipTo(&XCfg::ScheduleState::Working);
    PlayUntilWorkers(
        [&] {
            // Two separate conditions: the job must have moved on from Sleeping, and those whose
            // house is gone must no longer be in the indoor action, which a change of job alone
            // would not prove.
            return std::ranges::none_of(Everyone(),
                                        [](int64_t id) { return Job(id).JobState() == WorkerJobState::Sleeping; }) &&
                   std::ranges::none_of(homeless,
                                        [](int64_t id) { return Body(id).ActionState() == WorkerActionState::InHome; });
        },
        60);
}

TEST_F(WorkersPlay, AGathererDivesSwimsCollectsClimbsBackAndUnloadsWithItsIconAndTrail)
{
    Boot();
    PlayUntil([] { return IsInCity(); }, 120);
    SendGatherers();
    const int64_t gatherer = WorkerAt(kFirstGatherer);
    WorkerModule& workers = WorkerModule::I();
    PlayUntil([&] { return IsAt(gatherer, WorkerJobState::Gather, JobStepState::GoWorking); }, 10);
    // Uses PlayNoting because the dive comes before the swim and may be over when the water flag
    // is seen; the check for Diving below reads it from Seen.
    PlayNoting([&] { return HasFlags(Body(gatherer).EnvState(), WorkerEnvState::InWater); }, 30);
    EXPECT_TRUE(HasSeen(gatherer, WorkerActionState::Diving));
    // A bubble id of 0 means that the worker has none. The icon and the trail are expected on the
    // way out, and the icon is gone once collecting begins.
    EXPECT_NE(workers.WorkBubbleSystem()->BubbleOf(gatherer), 0);
    EXPECT_TRUE(workers.MarchLineSystem()->HasMarchLine(gatherer));
    PlayFor(1);
    Screenshot("gatherer-swims");

    PlayUntil([&] { return Body(gatherer).ActionState() == WorkerActionState::Collection; }, 30);
    EXPECT_EQ(workers.WorkBubbleSystem()->BubbleOf(gatherer), 0);
    Screenshot("gatherer-collects");

    // Climbing out lies between collecting and unloading, so it is noted on the way and checked
    // after the worker already unloads.
    PlayNoting([&] { return Body(gatherer).ActionState() == WorkerActionState::Unload; }, 30);
    EXPECT_TRUE(HasSeen(gatherer, WorkerActionState::Debarkation));
    EXPECT_FALSE(HasFlags(Body(gatherer).EnvState(), WorkerEnvState::InWater));
    Screenshot("gatherer-unloads");
    // And out again.
    PlayUntil([&] { return IsAt(gatherer, WorkerJobState::Gather, JobStepState::GoWorking); }, 30);
}

TEST_F(WorkersPlay, AMealByHandFeedsThreeWorkersInTwoLinesWithOneTapEach)
{
    OnCityFounded = [](sandbox::City& city) {
        city.ServesMealsByHand = true;
        // Keeps the first three workers, the builder and the tutorial's two. The constants for the
        // cook, the water carrier and the gatherers point past the end of the list in this test.
        city.Workers.resize(3);
    };
    Boot();
    PlayUntil([] { return IsInCity(); }, 120);
    ASSERT_EQ(Everyone().size(), 3U);
    ASSERT_EQ(CityCanteenMgr::I().CanteenPlace().GetQueueCount(), 2);
    // Gives the number of the line whose seat the worker stands on, or -1 when it stands on none.
    // The limit is a squared distance, so 0.01 means within 0.1 units of the seat.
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
    // The store is read after the workers have lined up and before the first tap, so the later
    // comparison covers the hand-served food.
    OnCity([&](sandbox::City& city) { food = city.AmountOf(XCfg::RssIDType::RssIDFood); });
    for (int tap = 0; tap < 3; ++tap) {
        // The bubble must still be open before each of the three taps, which shows that one tap
        // does not feed the whole line. After the third it is expected to close.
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
    // Starts at -1, so that the expected 0 can come from the server's count alone.
    int unfed = -1;
    OnCity([&](sandbox::City& city) {
        left = city.AmountOf(XCfg::RssIDType::RssIDFood);
        unfed = city.Cooking.Unfed;
    });
    EXPECT_EQ(unfed, 0);
    EXPECT_LT(left, food);
    Screenshot("meal-by-hand-served");
}

TEST_F(WorkersPlay, ABuilderFetchesGoodsAndKnocksUntilTheUpgradeStandsAlsoAcrossALogIn)
{
    Boot();
    PlayUntil([] { return IsInCity(); }, 120);
    PlayUntilWorkers([&] { return Body(WorkerAt(0)).ActionState() == WorkerActionState::InHome; }, 30);

    int64_t dwelling = 0;
    OnCity([&](sandbox::City& city) {
        // Finds the first dwelling by comparing each building's Kind. The upgrade is then handed
        // to the server's handler directly, without going through the building's window.
        dwelling = std::ranges::find(city.Buildings, XCfg::BuildingIDType::Dwelling, &sandbox::Building::Kind)->Id;
        cspb::UpgradeBuildingReq upgrade;
        upgrade.buildingID = dwelling;
        sandbox::construction::OnUpgrade(city, upgrade);
    });
    using Q7::ScriptGame::City::CityEntityMgr;
    using Q7::ScriptGame::City::CityEntityState;
    using Q7::ScriptGame::Queue::PlayerQueueMgr;
    using Q7::ScriptGame::Worker::WorkerQueueJobMgr;
    // The hut sends out a worker of its own for the queue, dressed as the one allotted to it.
    const auto queueWorker = [] {
        // Gives 0 while no queue runs, and otherwise the worker of the first queue. That is enough
        // here because the test starts a single upgrade.
        const auto& queues = PlayerQueueMgr::I().Queues();
        return queues.empty() ? 0 : WorkerQueueJobMgr::I().WorkerOfQueue(queues.begin()->first);
    };
    PlayUntil([&] { return queueWorker() != 0; }, 10);
    const int64_t builder = queueWorker();
    const auto stateOf = [&] { return CityEntityMgr::I().OneLCityEntity(dwelling)->GetCurrentState(); };
    std::set<CityEntityState> stages;
    // Besides answering, it notes the dwelling's state at each poll. The preparing stage is over
    // by the time the knocking starts, so it can be checked only from these notes.
    const auto knocks = [&] {
        stages.insert(stateOf());
        return Job(builder).JobState() == WorkerJobState::Build &&
               (Body(builder).ActionState() == WorkerActionState::Knock ||
                Body(builder).ActionState() == WorkerActionState::KnockStand);
    };
    PlayUntilWorkers(
        [&] {
            // The queue's worker is noted by its own id, so that the checks for Loading and Unload
            // don't depend on whether Everyone() lists it.
            Seen[builder].insert(Body(builder).ActionState());
            return knocks();
        },
        60);
    EXPECT_TRUE(HasSeen(builder, WorkerActionState::Loading));
    EXPECT_TRUE(HasSeen(builder, WorkerActionState::Unload));
    EXPECT_EQ(stateOf(), CityEntityState::Upgrading);
    EXPECT_TRUE(stages.contains(CityEntityState::UpgradePreparing));
    Screenshot("builder-knocks");

    // The connection drops in the middle of the work; after the log-in the builder knocks on.
    Server.ForEachSession([](sandbox::Session& session) { session.Close(); });
    // The client has to notice the loss first. Otherwise the next wait could be met at once by the
    // old log-in, and the test would not cover the new one.
    PlayUntil([] { return !QEL::NetEventMgr::I().IsLoginSuccess(); }, 30);
    PlayUntil([] { return QEL::NetEventMgr::I().IsLoginSuccess() && IsInCity(); }, 60);
    // The queue's worker is asked for again instead of using the id from before the drop, since
    // the client may have set up its workers anew.
    PlayUntilWorkers([&] { return queueWorker() != 0 && Job(queueWorker()).JobState() == WorkerJobState::Build; }, 30);

    PlayUntilWorkers([&] { return stateOf() == CityEntityState::Normal; }, 60);
    int level = 0;
    // The level is read from the server, while the wait before it follows the client's entity, so
    // both sides must agree that the upgrade is finished.
    OnCity([&](sandbox::City& city) { level = sandbox::FindById(city.Buildings, dwelling)->Level; });
    EXPECT_EQ(level, 2);
    // And back into the hut.
    PlayUntil([&] { return queueWorker() == 0; }, 10);
    // With the queue gone, the worker is looked up among the idle ones; 0 stands for an empty list
    // and stops the test at the assertion.
    const int64_t back =
        WorkerQueueJobMgr::I().IdleWorkers().empty() ? 0 : WorkerQueueJobMgr::I().IdleWorkers().begin()->first;
    ASSERT_NE(back, 0);
    PlayUntilWorkers(
        [&] {
            return Job(back).JobState() == WorkerJobState::EnterHouse &&
                   Body(back).ActionState() == WorkerActionState::InHome;
        },
        60);
    Screenshot("builder-back");
}

TEST_F(DecreesPlay, TwoDecreesInTurnEachChargeTheirOwnCost)
{
    Boot();
    PlayUntil([] { return IsInCity(); }, 120);
    // The ring is opened by tapping the hall, so its object must be in the scene first.
    PlayUntil([] { return Hall() && Hall()->SceneObject(); }, 30);
    PlayFor(2);
    using Asset = XCfg::RssIDType;
    const int64_t water = Owned(Asset::RssIDWater);
    const int64_t plastic = Owned(Asset::RssIDPlastic);

    // A toast costs 10 water.
    Publish(2, "decree-toast");
    EXPECT_EQ(Owned(Asset::RssIDWater), water - 10);
    EXPECT_EQ(Owned(Asset::RssIDPlastic), plastic);

    // The sick bay, published next from a window opened anew, costs 5 water and 5 plastic, and nothing of the toast.
    Publish(4, "decree-care");
    // Both amounts are measured from the start: 10 for the toast and 5 for the sick bay make 15
    // water. Had the toast been charged a second time, 25 would be gone.
    EXPECT_EQ(Owned(Asset::RssIDWater), water - 15);
    EXPECT_EQ(Owned(Asset::RssIDPlastic), plastic - 5);
    PlayFor(1);
    Screenshot("decrees-published");
}

TEST_F(DecreesPlay, AnAllottedCookCooksTwoBatchesAndAgainFromTheReopenedWindow)
{
    OnCityFounded = [](sandbox::City& city) {
        // The allotment has to be in place before Boot(), so the cook has the hall as its
        // workplace when the player first sees the city.
        sandbox::Worker& cook = city.Workers.at(kCook);
        cook.Workplace = sandbox::construction::FindKind(city, XCfg::BuildingIDType::CityHall)->Id;
        cook.WorkType = city.Set<XCfg::WorkerWorkType>().Cooking();
    };
    Boot();
    PlayUntil([] { return IsInCity(); }, 120);
    PlayUntil([] { return Hall() && Hall()->SceneObject(); }, 30);
    PlayFor(2);
    const int64_t cook = WorkerAt(kCook);
    using Asset = XCfg::RssIDType;
    // Goes through both windows as a player does, one tap on "+" for each batch, and returns after
    // both have closed, so a second call starts with a reopened window.
    const auto cookBatches = [&](int batches, const std::string& screenshot) {
        TapRing(XCfg::BuildingIDType::CityHall, XCfg::BuildingBtnType::BtnRation);
        Player.WaitFor("UIRationCenter");
        PlayFor(0.5);
        Player.Tap("UIRationCenter", "windowRoot/Body/contentBg/content/ThreeItem/LastItem/SurBtn");
        Player.WaitFor("UIPopCook");
        PlayFor(0.5);
        for (int batch = 0; batch < batches; ++batch) {
            Player.Tap("UIPopCook", "FoodSlider/BtnAdd");
        }
        Screenshot(screenshot);
        Player.Tap("UIPopCook", "BtnOK");
        PlayUntil([this] { return !Player.IsShown("UIPopCook"); }, 10);
        Player.Tap("UIRationCenter", "windowRoot/Body/titleBg/CloseBtn");
        PlayUntil([this] { return !Player.IsShown("UIRationCenter"); }, 10);
    };

    const int64_t meat = Owned(Asset::RssIDMeat);
    const int64_t food = Owned(Asset::RssIDFood);
    cookBatches(2, "cook-two-batches");
    // A batch takes 2 meat and gives 4 food. Two batches cost 4 meat, charged when the order is
    // placed, and the 8 food come later as the cook works.
    EXPECT_EQ(Owned(Asset::RssIDMeat), meat - 4);
    // The cook goes into the hall and cooks there while the pots are full.
    PlayUntilWorkers([&] { return Body(cook).ActionState() == WorkerActionState::InHome; }, 60);
    Screenshot("cook-cooks");
    PlayUntilWorkers([&] { return Owned(Asset::RssIDFood) == food + 8; }, 60);

    cookBatches(1, "cook-again");
    // Counted from the first amounts: 4 and 2 make 6 meat, 8 and 4 make 12 food. If the reopened
    // window still held the earlier two batches, one tap would order three and the sum would be
    // higher.
    EXPECT_EQ(Owned(Asset::RssIDMeat), meat - 6);
    PlayUntilWorkers([&] { return Owned(Asset::RssIDFood) == food + 12; }, 60);
}

/// The node's rectangle on the screen.
base::Rect ScreenRectOf(const base::Ref<engine::Node>& node)
{
    // A node under a canvas is projected with that canvas's event camera, and a node without one
    // with the main camera. If there is no camera, the corners are taken as screen points already.
    const engine::Canvas* const canvas = engine::Canvas::Above(*node);
    const base::Ref<engine::Camera> camera = canvas ? canvas->EventCamera() : engine::Camera::Main();
    // The bounds start inside out, so the first corner replaces both. It has to be lowest() for
    // the upper one, because min() of a float is a small positive number and would beat negative
    // coordinates.
    base::Vector2 low(std::numeric_limits<float>::max(), std::numeric_limits<float>::max());
    base::Vector2 high(std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest());
    // Taking the extremes makes the result independent of the corners' order. Corners (10, 5),
    // (10, 25), (50, 25) and (50, 5) give low (10, 5) and high (50, 25).
    for (const base::Vector3& corner : engine::RectTransform::Of(*node)->WorldCorners()) {
        const base::Vector2 point = (camera ? camera->WorldToScreenPoint(corner) : corner).XY();
        low = base::Vector2::Min(low, point);
        high = base::Vector2::Max(high, point);
    }
    return base::Rect::MinMaxRect(low.x, low.y, high.x, high.y);
}

TEST_F(DecreesPlay, AtSupperTheCookWindowSendsTheRequestAndItsEstimateIsTheTimeThatTwoCooksTake)
{
    OnCityFounded = [](sandbox::City& city) {
        // Allots the cook and the first deckhand to the hall, so that the estimate and the real
        // cooking both reckon with two cooks.
        for (const int index : {kCook, kWaterCarrier}) {
            sandbox::Worker& cook = city.Workers.at(index);
            cook.Workplace = sandbox::construction::FindKind(city, XCfg::BuildingIDType::CityHall)->Id;
            cook.WorkType = city.Set<XCfg::WorkerWorkType>().Cooking();
        }
    };
    Boot();
    PlayUntil([] { return IsInCity(); }, 120);
    PlayUntil([] { return Hall() && Hall()->SceneObject(); }, 30);
    // The supper must already run when the window is opened, because the test is about ordering
    // outside working hours.
    SkipTo(&XCfg::ScheduleState::Eating);
    PlayFor(2);
    using Asset = XCfg::RssIDType;
    const int64_t meat = Owned(Asset::RssIDMeat);
    const int64_t food = Owned(Asset::RssIDFood);
    TapRing(XCfg::BuildingIDType::CityHall, XCfg::BuildingBtnType::BtnRation);
    Player.WaitFor("UIRationCenter");
    PlayFor(0.5);
    Player.Tap("UIRationCenter", "windowRoot/Body/contentBg/content/ThreeItem/LastItem/SurBtn");
    Player.WaitFor("UIPopCook");
    PlayFor(0.5);

    // The first "+" shows the amount between the buttons without moving them.
    const auto button = [](const char* name) { return ScreenCentreOf(WindowDriver::Find("UIPopCook", name)); };
    // Both centres are taken before the first tap and compared exactly after each of the three, so
    // a shift at a later tap fails as well.
    const base::Vector2 minus = button("FoodSlider/BtnSub");
    const base::Vector2 plus = button("FoodSlider/BtnAdd");
    for (int batch = 0; batch < 3; ++batch) {
        Player.Tap("UIPopCook", "FoodSlider/BtnAdd");
        PlayFor(0.5);
        EXPECT_EQ(button("FoodSlider/BtnSub"), minus);
        EXPECT_EQ(button("FoodSlider/BtnAdd"), plus);
    }
    EXPECT_EQ(Player.Text("UIPopCook", "FoodSlider/Tip/TipText"), "12");
    // Two cooks cook two batches an interval: three batches take two intervals.
    EXPECT_EQ(Player.Text("UIPopCook", "BtnOK/BtnOkText2"), "00:00:20");

    // The amount's slider lies on the bar, in the part of it that the food in store leaves.
    const base::Rect bar = ScreenRectOf(WindowDriver::Find("UIPopCook", "Bar/Progress"));
    const base::Rect stored = ScreenRectOf(WindowDriver::Find("UIPopCook", "Bar/Progress/Track/Fill"));
    const base::Rect track = ScreenRectOf(WindowDriver::Find("UIPopCook", "Bar/Slider/Track"));
    EXPECT_GE(track.y, bar.y);
    EXPECT_LE(track.YMax(), bar.YMax());
    EXPECT_NEAR(track.Center().y, bar.Center().y, 1);
    // The slider begins where the stored food's fill ends, with 8 pixels of play; the vertical
    // centres may differ by 1.
    EXPECT_NEAR(track.x, stored.XMax(), 8);
    EXPECT_LE(track.XMax(), bar.XMax());
    Screenshot("cook-at-supper");

    Player.Tap("UIPopCook", "BtnOK");
    PlayUntil([this] { return !Player.IsShown("UIPopCook"); }, 10);
    // The meat for three batches, 2 each, is gone although it is still supper, so payment does not
    // wait for the cooking.
    EXPECT_EQ(Owned(Asset::RssIDMeat), meat - 6) << "the request went out and was paid for";

    // The kitchen waits for the work: then the food comes when the estimate said.
    SkipTo(&XCfg::ScheduleState::Working);
    int64_t started = 0;
    PlayUntilWorkers(
        [&] {
            // The next batch's time stays 0 until the kitchen begins. The first poll that finds it
            // set takes the server's time as the start, and before that started remains 0 and the
            // wait goes on.
            OnCity([&](sandbox::City& city) { started = city.Cooking.NextBatchAt != 0 ? city.Now() : 0; });
            return started != 0;
        },
        30);
    PlayUntilWorkers([&] { return Owned(Asset::RssIDFood) >= food + 12; }, 60);
    int64_t done = 0;
    OnCity([&](sandbox::City& city) { done = city.Now(); });
    // The server's clock counts milliseconds here: 20'000 are the 20 seconds that the window
    // promised. The second of tolerance takes in the delay with which polling notices the start
    // and the end.
    EXPECT_NEAR(static_cast<double>(done - started), 20'000, 1'000);
}

TEST_F(DecreesPlay, AFavourIsAcceptedAndItsRewardCollectedAtTheMailbox)
{
    Boot();
    PlayUntil([] { return IsInCity(); }, 120);
    using Q7::ScriptGame::MsgBoard::MsgBoardMgr;
    // Gives an empty reference while the bubble is closed, so it can serve both as a condition to
    // wait for and as the object to tap.
    const auto mailboxBubble = [] {
        return UnifyWidgetMgr::I().IsOpened(MsgBoardMgr::I().BubbleId())
                   ? UnifyWidgetMgr::I().GetBubbleGameObject(MsgBoardMgr::I().BubbleId())
                   : base::Ref<engine::Node>();
    };
    // Favours wait: the mailbox's bubble opens their list.
    PlayUntil([&] { return static_cast<bool>(mailboxBubble()); }, 30);
    PlayFor(1);
    // The treasure's bubble covers the upper right of it.
    const auto tapMailboxBubble = [&] {
        Player.Thumb.Tap(ScreenCentreOf(mailboxBubble()->Find("Root/Bg")) + base::Vector2(-15, -10));
    };
    tapMailboxBubble();
    Player.WaitFor("UIMsgBoard");
    PlayFor(0.5);
    // Finds the item by the favour's config id and gives an empty pointer when it is not shown. It
    // fetches the window and its items anew, so callers get the present item after the list has
    // changed.
    const auto favourOf = [](int32_t kind) {
        const auto list = QEL::UI::WndMgr::Get<Q7::ScriptGame::UIMsgBoard>()->GetComponent<QEL::UI::QELLoopListView>(
            "DelegationPage/List");
        for (const auto& item : list->ShownItems()) {
            const auto favour = item->LoopListItemContainer.As<Q7::ScriptGame::WorkerDelegateItem>();
            if (favour && favour->Delegation() && favour->Delegation()->cfgID == kind) {
                return favour;
            }
        }
        return base::Ptr<Q7::ScriptGame::WorkerDelegateItem>();
    };
    // The favour of 20 wood fished out of the sea.
    constexpr int32_t kWoodFavour = 1;
    ASSERT_TRUE(favourOf(kWoodFavour));
    EXPECT_EQ(favourOf(kWoodFavour)->V->HandleBtnText->GetText(), "Accept");
    Screenshot("favours");
    Player.Tap(favourOf(kWoodFavour)->V->GoHandleBtn);
    Player.WaitFor("MsgDelegationDetail");
    Player.Tap("MsgDelegationDetail", "windowRoot/Body/contentBg/Btns/AcceptBtn");
    // The button's text changes from "Accept" to "Go" once the favour is taken. The item is
    // checked for null first, as it may be missing for a moment while the list is refreshed.
    PlayUntil([&] { return favourOf(kWoodFavour) && favourOf(kWoodFavour)->V->HandleBtnText->GetText() == "Go"; }, 10);
    PlayFor(0.5);
    Screenshot("favour-accepted");
    Player.Tap("UIMsgBoard", "windowRoot/Body/titleBg/CloseBtn");
    PlayUntil([this] { return !Player.IsShown("UIMsgBoard"); }, 10);

    // The gatherers bring in the wood; the server counts it as it comes.
    using Asset = XCfg::RssIDType;
    const int64_t iron = Owned(Asset::RssIDIron);
    // Adds the favour's full 20 wood to the server's trace count directly; no gatherer is sent out
    // in this test.
    OnCity([](sandbox::City& city) { city.Count(city.Set<XCfg::TraceName>().TraceCityGatherWoodVal(), 20); });
    const auto rewardWaits = [] {
        // The bubble's type is a set of flags, so the reward's bit is tested by itself. Comparing
        // for equality would fail when another kind of notice waits at the same time.
        const auto flags = static_cast<int>(MsgBoardMgr::I().CurrentBubbleType());
        return (flags & static_cast<int>(Q7::ScriptGame::MsgBoard::MsgBubbleType::GetRewardWorkerDelegation)) != 0;
    };
    PlayUntil(rewardWaits, 10);
    PlayFor(1);
    Screenshot("favour-done");
    tapMailboxBubble();
    // With a reward waiting, the same tap that opened the list before now collects it. The 10 iron
    // are measured from the amount read before the wood was counted.
    PlayUntil([&] { return Owned(Asset::RssIDIron) == iron + 10; }, 10);
    int favours = 0;
    OnCity([&](sandbox::City& city) { favours = static_cast<int>(city.Delegations.size()); });
    EXPECT_EQ(favours, 1);
    PlayFor(1);
    Screenshot("favour-collected");
}

} // namespace
} // namespace test
