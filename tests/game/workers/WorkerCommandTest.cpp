/*
 * Checks how orders to workers become commands and jobs, and which order wins when several meet.
 * An order goes to the command manager, which keeps one command per worker and sets that worker's
 * job; the job runs a behaviour tree, here a plain wait. Controllers stand in front of the manager
 * and give orders themselves, from the server's worker state and the city's schedule. They act on
 * construction or on events, so tests set the schedule and worker state first where a restore is
 * meant, and call DeInit on the controller at the end.
 */
#include "game/workers/command/WorkerJobCommandMgr.h"

#include "config/tables/buildings.h"
#include "config/tables/workers.h"
#include "core/events/EventMgr.h"
#include "engine/trees/BehaviourTree.h"
#include "game/city/building/LHouse.h"
#include "game/city/entity/CityEntityMgr.h"
#include "game/city/worker/CityWorkerEvents.h"
#include "game/city/worker/CityWorkerModel.h"
#include "game/city/worker/LCityWorker.h"
#include "game/workers/ConstWorker.h"
#include "game/workers/WorkerActionModel.h"
#include "game/workers/WorkerEvents.h"
#include "game/workers/WorkerJobModel.h"
#include "game/workers/WorkerMgr.h"
#include "game/workers/ai/WorkerJobAI.h"
#include "game/workers/command/WorkerCommandCtrs.h"
#include "protocol/messages/city.h"
#include "script/trees/BehaviorTreeMgr.h"
#include "support/game/WorkerTest.h"

#include <gmock/gmock.h>

namespace Q7::ScriptGame::Worker {
namespace {

constexpr int64_t kWorker = 1;
constexpr int64_t kHut = 600;

// The trees with a wait of 1 let a job or an exit finish by itself within the short RunUntil
// limits. Those with 100 keep running, so a meal or a stay in a house lasts until another order
// ends it.
constexpr std::string_view kTrees = R"(
BehaviourTree WorkerBuild: {Root: {Wait: 1}}
BehaviourTree WorkerMeal: {Root: {Wait: 100}}
BehaviourTree WorkerEnterHouse: {Root: {Wait: 100}}
BehaviourTree WorkerExitHouse: {Root: {Wait: 1}}
BehaviourTree WorkerToBoardSleep: {Root: {Wait: 100}}
BehaviourTree CommonWorkerAction: {Root: {Wait: 1}}
BehaviourTree CommonBuildWorkerInteraction: {Root: {Wait: 100}}
)";

class WorkerCommandTest : public test::WorkerTest
{
protected:
    WorkerCommandTest() : WorkerTest({}, kTrees)
    {
        // CommonBuildWorkerInteraction is not in this list; the explorer test, which needs it,
        // calls UseTree itself.
        for (const char* tree : {"WorkerBuild", "WorkerMeal", "WorkerEnterHouse", "WorkerExitHouse",
                                 "WorkerToBoardSleep", "CommonWorkerAction"}) {
            UseTree(tree);
        }
        AddBuilding(kHut, XCfg::BuildingIDType::BuildingHut, 45, 45);
        AddWorker(kWorker);
    }

    static WorkerJobCommandMgr& Commands() { return WorkerJobCommandMgr::I(); }
    // Returns a copy of the command, which must exist since the optional is dereferenced
    // unchecked. Tests that expect no command ask GetCommandInfo directly.
    static CommandInfo CommandOf(int64_t worker) { return *Commands().GetCommandInfo(worker); }

    /// The server's new state for one worker, as the city's worker model hands it on.
    static void ChangeState(int64_t worker, int32_t specialState, int64_t assigned, int32_t workType,
                            bool fromSchedule = false)
    {
        const auto info = New<cspb::WorkerStateInfo>();
        info->specialState = specialState;
        info->assignedUnitID = assigned;
        info->workType = workType;
        // The city's current schedule state goes along with the worker's, so a test calls
        // SetScheduleState before this. The flag fromSchedule tells a change made by the city's
        // timetable from one that concerns this worker alone.
        WorkerMgr::I().GetWorkerEntity(worker)->OnWorkerStateChange(City::CityWorkerModel::I().GetScheduleState(), info,
                                                                    fromSchedule);
    }

    static const XCfg::ScheduleState& States() { return XCfg::ScheduleState::I(); }
    static const XCfg::WorkerWorkType& Types() { return XCfg::WorkerWorkType::I(); }
};

// Gives the same meal order from two sources; the source that remains shows which order was kept,
// as type and worker are equal.
TEST_F(WorkerCommandTest, AMealOrderedTwiceKeepsTheFirst)
{
    Commands().CommandExecute(CommandType::Meal, kWorker, 0, CommandSource::Server);
    Commands().CommandExecute(CommandType::Meal, kWorker, 0, CommandSource::Player);
    EXPECT_EQ(CommandOf(kWorker).Source, CommandSource::Server);
    EXPECT_EQ(Job(kWorker).JobState(), WorkerJobState::Meal);
}

// Shows that command and job can differ. When the build ends, the manager already holds a Rest
// command, while the job is BackUnload for as long as the worker carries the Transit flag.
TEST_F(WorkerCommandTest, ABuilderThatCarriesGoodsUnloadsBeforeItRests)
{
    Body(kWorker).AddEnvFlag(WorkerEnvState::Transit);
    Commands().CommandExecute(CommandType::Build, kWorker, kHut, CommandSource::Player);
    RunUntil([&] { return CommandOf(kWorker).Type == CommandType::Rest; }, 3);
    EXPECT_EQ(CommandOf(kWorker).Source, CommandSource::Server);
    EXPECT_EQ(Job(kWorker).JobState(), WorkerJobState::BackUnload);
    // Taking the flag off stands for the finished unloading, after which the job moves on to Rest
    // under the same command.
    Body(kWorker).RemoveEnvFlag(WorkerEnvState::Transit);
    RunUntil([&] { return Job(kWorker).JobState() == WorkerJobState::Rest; }, 3);
}

TEST_F(WorkerCommandTest, DeletingAWorkerEndsItsCommandAndABuildingEndsNone)
{
    constexpr int64_t kOther = 2;
    AddWorker(kOther);
    Commands().CommandExecute(CommandType::Meal, kWorker, 0, CommandSource::Server);
    Commands().CommandExecute(CommandType::Meal, kOther, 0, CommandSource::Server);
    City::CityEntityMgr::I().DeleteEntity(kHut, true);
    // The manager hears of deleted entities of other kinds too; the hut's id must not end a
    // worker's command.
    EXPECT_EQ(Commands().CommandCount(), 2U);
    City::CityEntityMgr::I().DeleteEntity(kOther, true);
    EXPECT_FALSE(Commands().GetCommandInfo(kOther));
    EXPECT_TRUE(Commands().GetCommandInfo(kWorker));
}

// Covers the time between leaving a building and starting the next job. Until the exit is over,
// the job still shows the old EnterHouse state, so comparing a new order with it would wrongly
// find a duplicate.
TEST_F(WorkerCommandTest, NoOrderIsADuplicateWhileAnExitIsPending)
{
    Commands().CommandExecute(CommandType::EnterHouse, kWorker, kHut, CommandSource::Server);
    const Ptr<engine::BehaviourTree> tree =
        Q7::ScriptCore::BehaviorTreeMgr::I().GetTree(dynamic_cast<WorkerJobAI&>(*Job(kWorker).CurrentJobAI()).TreeId());
    // Reports that the worker has reached its working step in the hut. From then on a new order
    // has to wait for the way out, which the pending exit below confirms.
    tree->SendEvent(std::string(ConstWorker::TreeEventJobStepStateChange), JobStepState::Working, kHut);
    // Leaving for a meal, then told to stay after all: the second order is no duplicate and wins.
    Commands().CommandExecute(CommandType::Meal, kWorker, 0, CommandSource::Server);
    ASSERT_TRUE(Job(kWorker).IsExitPending());
    Commands().CommandExecute(CommandType::EnterHouse, kWorker, kHut, CommandSource::Player);
    EXPECT_EQ(CommandOf(kWorker).Type, CommandType::EnterHouse);
    // The meal never starts: once the exit is over, the later EnterHouse order is carried out.
    RunUntil([&] { return !Job(kWorker).IsExitPending(); }, 3);
    EXPECT_EQ(Job(kWorker).JobState(), WorkerJobState::EnterHouse);
    // Now it is one.
    Commands().CommandExecute(CommandType::EnterHouse, kWorker, kHut, CommandSource::Server);
    // The server's order has the same type and target, so the player's name on the command proves
    // that it was dropped.
    EXPECT_EQ(CommandOf(kWorker).Source, CommandSource::Player);
}

// Sets both worker states before the controller exists, so that the commands come from its
// construction alone. The source Client marks them as derived here and not as an order from the
// player or the server.
TEST_F(WorkerCommandTest, TheControllerRestoresEveryWorkersCommandButMeals)
{
    constexpr int64_t kBuilder = 2;
    AddWorker(kBuilder, 19320001, kHut, Types().Building());
    SetScheduleState(States().Working());
    ChangeState(kBuilder, 0, kHut, Types().Building());
    ChangeState(kWorker, States().Eating(), 0, 0);
    const Ptr<WorkerJobCommandCtr> controller = New<WorkerJobCommandCtr>();
    EXPECT_EQ(CommandOf(kBuilder).Type, CommandType::EnterHouse);
    EXPECT_EQ(CommandOf(kBuilder).Source, CommandSource::Client);
    EXPECT_EQ(Job(kBuilder).TargetId(), kHut);
    // The eating worker gets no command from this controller, as its special state is a meal.
    EXPECT_FALSE(Commands().GetCommandInfo(kWorker));
    controller->DeInit();
}

TEST_F(WorkerCommandTest, ARestoredSleepOfAGathererGoesToTheBoard)
{
    SetScheduleState(States().Sleeping());
    // The assignment of a gatherer is its site, which is no building.
    ChangeState(kWorker, 0, 77, Types().Gather());
    const Ptr<WorkerJobCommandCtr> controller = New<WorkerJobCommandCtr>();
    EXPECT_EQ(CommandOf(kWorker).Type, CommandType::Sleeping);
    // A target of 0 means that there is no house to sleep in. The site's id 77 must not end up
    // here as if it were a building.
    EXPECT_EQ(Job(kWorker).TargetId(), 0);
    controller->DeInit();
}

TEST_F(WorkerCommandTest, ARestoredExplorerWorksAtTheExploreHut)
{
    constexpr int64_t kExploreHut = 610;
    AddBuilding(kExploreHut, XCfg::BuildingIDType::ExploreHut, 47, 47);
    SetScheduleState(States().Working());
    // The assignment of an explorer is its team, which is no building.
    ChangeState(kWorker, 0, 77, Types().Explore());
    // Has to come before the controller, whose construction already starts the job that runs this
    // tree.
    UseTree("CommonBuildWorkerInteraction");
    const Ptr<WorkerJobCommandCtr> controller = New<WorkerJobCommandCtr>();
    EXPECT_EQ(CommandOf(kWorker).Type, CommandType::BuildInteraction);
    // The target is the city's explore hut, found by its building type, and not the 77 of the
    // assignment.
    EXPECT_EQ(Job(kWorker).TargetId(), kExploreHut);
    controller->DeInit();
}

// Taking a worker over ends its command and frees its job. State changes that arrive meanwhile
// give no order, but the latest state is kept.
TEST_F(WorkerCommandTest, ATakenOverWorkerHearsNothingUntilItIsFreed)
{
    SetScheduleState(States().Working());
    const Ptr<WorkerJobCommandCtr> controller = New<WorkerJobCommandCtr>();
    WorkerMgr::I().TakeOverWorker(kWorker);
    EXPECT_EQ(Job(kWorker).JobState(), WorkerJobState::Free);
    EXPECT_FALSE(Commands().GetCommandInfo(kWorker));
    ChangeState(kWorker, 0, kHut, Types().Building());
    EXPECT_FALSE(Commands().GetCommandInfo(kWorker));
    EXPECT_EQ(Job(kWorker).JobState(), WorkerJobState::Free);
    // Freeing derives a command from the kept state, the assignment to the hut. Its source is
    // Client, whereas the same change on a worker that is not taken over counts as the player's.
    WorkerMgr::I().FreeWorker(kWorker);
    EXPECT_EQ(CommandOf(kWorker).Type, CommandType::EnterHouse);
    EXPECT_EQ(CommandOf(kWorker).Source, CommandSource::Client);
    controller->DeInit();
}

TEST_F(WorkerCommandTest, AStateChangeFollowsTheWorkerAndNamesWhoseOrderItWas)
{
    SetScheduleState(States().Working());
    const Ptr<WorkerJobCommandCtr> controller = New<WorkerJobCommandCtr>();
    const Ptr<WorkerMealCmdCtr> meals = New<WorkerMealCmdCtr>();
    ChangeState(kWorker, 0, kHut, Types().Building());
    EXPECT_EQ(CommandOf(kWorker).Type, CommandType::EnterHouse);
    EXPECT_EQ(CommandOf(kWorker).Source, CommandSource::Player);
    // A meal of the worker's own, outside the city's meal, sends it to rest.
    ChangeState(kWorker, States().Eating(), 0, 0);
    EXPECT_EQ(CommandOf(kWorker).Type, CommandType::Rest);
    // Passing through Idle makes the second Eating a real change of state; this time it comes from
    // the schedule and leads to a meal instead of a rest.
    ChangeState(kWorker, States().Idle(), 0, 0);
    ChangeState(kWorker, States().Eating(), 0, 0, true);
    EXPECT_EQ(CommandOf(kWorker).Type, CommandType::Meal);
    meals->DeInit();
    controller->DeInit();
}

// Workers 1 and 3 have no assignment and worker 2 has one, so the expected order is 1, 3, 2 and
// not the order of ids. There is no dwelling in this test, yet each of them goes to sleep.
TEST_F(WorkerCommandTest, AtBedTimeTheFreeGoFirstAndAllSleepWhereTheyCan)
{
    constexpr int64_t kBusy = 2;
    AddWorker(kBusy, 19320001, kHut, Types().Building());
    constexpr int64_t kFree = 3;
    AddWorker(kFree);
    const Ptr<WorkerSleepCmdCtr> sleep = New<WorkerSleepCmdCtr>();
    std::vector<int64_t> order;
    // Records each worker at the moment its job turns to Sleeping, which gives both the order and,
    // by the size, the number of starts.
    QEL::EventMgr::I().RegisterEvent("WorkerCommandTest", [&](const TEventWorkerJobStateChange& event) {
        if (event.JobState == WorkerJobState::Sleeping) {
            order.push_back(event.WorkerId);
        }
    });
    QEL::EventMgr::I().FireEvent({}, City::Event::TEventCityScheduleStateChange{.ScheduleState = States().Sleeping()});
    EXPECT_THAT(order, testing::ElementsAre(kWorker, kFree, kBusy));
    // A repeated order finds them asleep.
    QEL::EventMgr::I().FireEvent({}, City::Event::TEventCityScheduleStateChange{.ScheduleState = States().Sleeping()});
    EXPECT_EQ(order.size(), 3U);
    // The listener refers to the local vector, so it must be gone before the test returns.
    QEL::EventMgr::I().UnregisterEvent("WorkerCommandTest");
    sleep->DeInit();
}

// With two beds to a house, the serving order is 1, 5, 2, 3, 4. The free workers 1 and 5 fill
// house A, 2 and 3 fill house B, and 4 finds no bed, which leaves it with target 0 but still
// asleep.
TEST_F(WorkerCommandTest, FourOfFiveSleepInTwoHousesAndTheFreeAreServedFirst)
{
    constexpr int64_t kHouseA = 701;
    constexpr int64_t kHouseB = 702;
    AddBuilding(kHouseA, XCfg::BuildingIDType::Dwelling, 44, 44);
    AddBuilding(kHouseB, XCfg::BuildingIDType::Dwelling, 44, 46);
    for (int64_t id = 2; id <= 5; ++id) {
        // Workers 2, 3 and 4 are allotted; 1 and 5 are free.
        AddWorker(id, 19320001, id < 5 ? kHut : 0, id < 5 ? Types().Building() : 0);
    }
    const Ptr<WorkerSleepCmdCtr> sleep = New<WorkerSleepCmdCtr>();
    QEL::EventMgr::I().FireEvent({}, City::Event::TEventCityScheduleStateChange{.ScheduleState = States().Sleeping()});
    EXPECT_EQ(Job(kWorker).TargetId(), kHouseA);
    EXPECT_EQ(Job(5).TargetId(), kHouseA);
    EXPECT_EQ(Job(2).TargetId(), kHouseB);
    EXPECT_EQ(Job(3).TargetId(), kHouseB);
    EXPECT_EQ(Job(4).TargetId(), 0);
    for (int64_t id = 1; id <= 5; ++id) {
        EXPECT_EQ(Job(id).JobState(), WorkerJobState::Sleeping) << id;
    }
    sleep->DeInit();
}

TEST_F(WorkerCommandTest, NobodySleepsInAHouseThatIsStillBeingPlaced)
{
    constexpr int64_t kPlaced = 702;
    constexpr int64_t kHouse = 703;
    const Ptr<City::LHouse> placed = AddBuilding(kPlaced, XCfg::BuildingIDType::Dwelling, 44, 44).As<City::LHouse>();
    // This house has the lower id and would be a natural first choice; its state alone rules it
    // out, so both its beds stay free.
    placed->State = City::CityEntityState::Placing;
    const Ptr<City::LHouse> house = AddBuilding(kHouse, XCfg::BuildingIDType::Dwelling, 44, 47).As<City::LHouse>();
    const Ptr<WorkerSleepCmdCtr> sleep = New<WorkerSleepCmdCtr>();
    sleep->ExeSleepCmd(kWorker);
    EXPECT_EQ(CommandOf(kWorker).Type, CommandType::Sleeping);
    EXPECT_EQ(placed->LeftBed(), 2);
    EXPECT_EQ(house->LeftBed(), 1);
    sleep->DeInit();
}

// Follows the number of free beds of one house with two beds. A bed is taken when the order is
// given, not when the worker arrives, so an order that is dropped or replaced has to give it back.
TEST_F(WorkerCommandTest, ASleepOrderThatIsDroppedOrReplacedKeepsNoBed)
{
    constexpr int64_t kHouse = 701;
    const Ptr<City::LHouse> house = AddBuilding(kHouse, XCfg::BuildingIDType::Dwelling, 44, 44).As<City::LHouse>();
    const Ptr<WorkerSleepCmdCtr> sleep = New<WorkerSleepCmdCtr>();
    sleep->ExeSleepCmd(kWorker);
    sleep->ExeSleepCmd(kWorker);
    // Two orders for the same worker take one bed, from 2 to 1, because the second is dropped.
    EXPECT_EQ(house->LeftBed(), 1);

    // Leaving a building for bed, and sent to a meal before it got there.
    constexpr int64_t kOther = 2;
    AddWorker(kOther);
    Commands().CommandExecute(CommandType::EnterHouse, kOther, kHut, CommandSource::Server);
    Q7::ScriptCore::BehaviorTreeMgr::I()
        .GetTree(dynamic_cast<WorkerJobAI&>(*Job(kOther).CurrentJobAI()).TreeId())
        ->SendEvent(std::string(ConstWorker::TreeEventJobStepStateChange), JobStepState::Working, kHut);
    sleep->ExeSleepCmd(kOther);
    ASSERT_TRUE(Job(kOther).IsExitPending());
    // The second worker is still on its way out of the hut, but its bed is already reserved.
    EXPECT_EQ(house->LeftBed(), 0);
    Commands().CommandExecute(CommandType::Meal, kOther, 0, CommandSource::Server);
    // The meal replaces the waiting sleep order and frees its bed at once, without waiting for the
    // exit.
    EXPECT_EQ(house->LeftBed(), 1);
    RunUntil([&] { return Job(kOther).JobState() == WorkerJobState::Meal; }, 3);
    // The count stays at 1 when the meal really starts, so the bed is not given back a second
    // time.
    EXPECT_EQ(house->LeftBed(), 1);

    // Getting up gives the bed back.
    Commands().CommandExecute(CommandType::Meal, kWorker, 0, CommandSource::Server);
    Step();
    EXPECT_EQ(Job(kWorker).JobState(), WorkerJobState::Meal);
    EXPECT_EQ(house->LeftBed(), 2);
    sleep->DeInit();
}

// Tears the manager down with a command still active, so that there is something to clear, and
// then expects a new order to work without any further setup.
TEST_F(WorkerCommandTest, TheManagerServesAgainAfterItsTearDown)
{
    Commands().CommandExecute(CommandType::Meal, kWorker, 0, CommandSource::Server);
    Commands().DeInit();
    EXPECT_EQ(Commands().CommandCount(), 0U);
    EXPECT_EQ(Commands().PooledControllerCount(), 0U);
    Commands().CommandExecute(CommandType::Build, kWorker, kHut, CommandSource::Player);
    EXPECT_EQ(CommandOf(kWorker).Type, CommandType::Build);
    EXPECT_EQ(Job(kWorker).JobState(), WorkerJobState::Build);
}

} // namespace
} // namespace Q7::ScriptGame::Worker
