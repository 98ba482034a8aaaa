/*
 * Checks the body of a single worker: how it follows a path, enters and leaves water, carries
 * loads, eats and changes pose. Calls on the model change its action, surroundings and life
 * states, and the frames run by the fixture move it along and end timed actions. The surroundings
 * are flags that decide the speed, so the tests read both together. A listener records each change
 * of action, which shows the order of steps as well as the final state.
 */
#include "game/workers/WorkerActionModel.h"

#include "core/events/EventMgr.h"
#include "game/city/block/CityBlockMgr.h"
#include "game/workers/ConstWorker.h"
#include "game/workers/WorkerEvents.h"
#include "support/game/WorkerTest.h"

#include <gmock/gmock.h>

#include <vector>

namespace Q7::ScriptGame::Worker {
namespace {

using base::Vector3;
using testing::ElementsAre;

constexpr int64_t kWorker = 1;
constexpr const char* kListener = "WorkerActionModelTest";

class WorkerActionModelTest : public test::WorkerTest
{
protected:
    // The listener is registered before the worker is added, because adding it already raises a
    // change to None that the first test expects. Events of other workers are ignored.
    WorkerActionModelTest()
    {
        QEL::EventMgr::I().RegisterEvent(kListener, [this](const TEventWorkerActionStateChange& event) {
            if (event.WorkerId == kWorker) {
                Changes.push_back(event.ActionState);
            }
        });
        AddWorker(kWorker);
    }

    WorkerActionModel& Model() { return Body(kWorker); }

    void TearDown() override
    {
        // The listener captures the fixture, so it must be gone before the fixture is.
        QEL::EventMgr::I().UnregisterEvent(kListener);
        WorkerTest::TearDown();
    }

    // Actions in the order they were announced, including the None from the worker's creation
    // unless a test clears it.
    std::vector<WorkerActionState> Changes;
};

TEST_F(WorkerActionModelTest, ANewWorkerStandsOnTheRationCentreAndRunsAtGroundSpeed)
{
    EXPECT_EQ(Model().Pos, Vector3(50.5F, 0, 50.5F));
    EXPECT_EQ(Model().ActionState(), WorkerActionState::None);
    EXPECT_THAT(Changes, ElementsAre(WorkerActionState::None));
    EXPECT_EQ(Model().MoveSpeed(), ConstWorker::MoveSpeedOnGround);
    EXPECT_EQ(Model().EnvState(), WorkerEnvState::None);
}

// The path has two legs of one unit each. The worker still walks after 3.9 s and must be done
// within another half second, so its pace is about half a unit a second.
TEST_F(WorkerActionModelTest, AWalkReachesEachPointExactlyAndEndsInTheFrameAfterTheLast)
{
    const WorkerActionModel::Path path{{50.5F, 0, 50.5F}, {50.5F, 0, 51.5F}, {51.5F, 0, 51.5F}};
    ASSERT_TRUE(Model().WalkTo(&path, Vector3::Zero));
    EXPECT_EQ(Model().ActionState(), WorkerActionState::Move);
    EXPECT_EQ(Model().MoveSpeed(), ConstWorker::MoveSpeedOnGroundWalk);
    // The goal is the last point of the path; the second argument of WalkTo is not used for it
    // here.
    EXPECT_EQ(Model().TargetPos, path.back());
    RunFor(3.9);
    EXPECT_EQ(Model().ActionState(), WorkerActionState::Move);
    RunUntil([&] { return Model().ActionState() == WorkerActionState::None; }, 0.5);
    // Compares exactly: the worker is set onto the point and does not stop a fraction before or
    // beyond it.
    EXPECT_EQ(Model().Pos, path.back());
}

// Both calls return false, but they differ. Null leaves the worker relaxing, while an empty path
// ends the action and takes the second argument as the target.
TEST_F(WorkerActionModelTest, ANullPathChangesNothingAndAnEmptyOneStopsTheWorker)
{
    Model().Relax();
    EXPECT_FALSE(Model().RunTo(nullptr, Vector3::One));
    EXPECT_EQ(Model().ActionState(), WorkerActionState::Relax);
    const WorkerActionModel::Path empty;
    EXPECT_FALSE(Model().RunTo(&empty, Vector3::One));
    EXPECT_EQ(Model().ActionState(), WorkerActionState::None);
    EXPECT_EQ(Model().TargetPos, Vector3::One);
}

TEST_F(WorkerActionModelTest, AWayThroughTheWaterDivesSwimsAndClimbsOut)
{
    // From the deck's edge over two water cells and back onto the deck.
    const WorkerActionModel::Path path{
        {40.5F, 0, 50.5F}, {39.5F, 0, 50.5F}, {38.5F, 0, 50.5F}, {40.5F, 0, 50.5F}, {41.5F, 0, 50.5F}};
    // The worker starts on the first point, so the first real leg is the step from the deck into
    // the water at x = 39.5.
    Model().FlashTo(path.front(), Vector3::Zero, true);
    Model().RunTo(&path, Vector3::Zero);
    RunUntil([&] { return Model().ActionState() == WorkerActionState::Diving; }, 1);
    // After the dive the action is Move again, as on land; the InWater flag and the speed tell
    // swimming from running.
    RunUntil([&] { return Model().ActionState() == WorkerActionState::Move; }, 2);
    EXPECT_TRUE(HasFlags(Model().EnvState(), WorkerEnvState::InWater));
    EXPECT_EQ(Model().MoveSpeed(), ConstWorker::MoveSpeedInWater);
    RunUntil([&] { return Model().ActionState() == WorkerActionState::Debarkation; }, 3);
    // Climbing out takes about 3 s: still going on after 2.9, over at most 0.2 later. Only then
    // are the flag and the speed checked for dry ground.
    RunFor(2.9);
    EXPECT_EQ(Model().ActionState(), WorkerActionState::Debarkation);
    RunUntil([&] { return Model().ActionState() == WorkerActionState::Move; }, 0.2);
    EXPECT_FALSE(HasFlags(Model().EnvState(), WorkerEnvState::InWater));
    EXPECT_EQ(Model().MoveSpeed(), ConstWorker::MoveSpeedOnGround);
    RunUntil([&] { return Model().ActionState() == WorkerActionState::None; }, 3);
    EXPECT_EQ(Model().Pos, path.back());
}

TEST_F(WorkerActionModelTest, TheSpeedFollowsTheSurroundings)
{
    struct Case
    {
        WorkerEnvState Env;
        float Speed;
    };
    // The last two cases settle which flag wins: water beats a load, and so does walking.
    for (const Case& c :
         {Case{WorkerEnvState::Transit, ConstWorker::MoveSpeedOnGroundTransit},
          Case{WorkerEnvState::InStormGame, ConstWorker::StormGameMoveSpeedOnGround},
          Case{WorkerEnvState::InWater | WorkerEnvState::Transit, ConstWorker::MoveSpeedInWater},
          Case{WorkerEnvState::OnWalking | WorkerEnvState::Transit, ConstWorker::MoveSpeedOnGroundWalk}}) {
        // Takes the complete set of flags, so the InWater of the third case is gone by the fourth
        // and the walking speed can show.
        Model().EnvStateMachine().ChangeState(c.Env);
        EXPECT_EQ(Model().MoveSpeed(), c.Speed) << static_cast<int>(c.Env);
    }
}

TEST_F(WorkerActionModelTest, TimedActionsEndInNoneAndChangeTheLoad)
{
    Model().Loading();
    // Looks shortly before and shortly after the set time, so an action that ends too early or too
    // late fails.
    RunFor(ConstWorker::LoadTimeSetting - 0.1);
    EXPECT_EQ(Model().ActionState(), WorkerActionState::Loading);
    RunFor(0.2);
    EXPECT_EQ(Model().ActionState(), WorkerActionState::None);
    EXPECT_TRUE(HasFlags(Model().EnvState(), WorkerEnvState::Transit));

    // With false, unloading takes its time like loading. The call with true further down drops the
    // load at once and leaves no action running.
    Model().Unload(false);
    RunFor(ConstWorker::UnloadTimeSetting + 0.1);
    EXPECT_EQ(Model().ActionState(), WorkerActionState::None);
    EXPECT_FALSE(HasFlags(Model().EnvState(), WorkerEnvState::Transit));

    Model().Collect();
    // Collecting sets the load immediately, while loading is checked after its time has run out.
    EXPECT_TRUE(HasFlags(Model().EnvState(), WorkerEnvState::Transit));
    Model().Unload(true);
    EXPECT_FALSE(HasFlags(Model().EnvState(), WorkerEnvState::Transit));
    EXPECT_EQ(Model().ActionState(), WorkerActionState::None);
}

TEST_F(WorkerActionModelTest, OnlyHeldFoodMakesTheWorkerFull)
{
    Model().Eat();
    // Nothing is held yet, so eating has no effect on the life state.
    EXPECT_EQ(Model().LifeState(), WorkerLifeState::None);
    Model().TakeFood();
    RunFor(ConstWorker::CanteenPutFoodTimeSetting + 0.1);
    EXPECT_TRUE(HasFlags(Model().EnvState(), WorkerEnvState::HoldFood));
    // Eating uses up the food: the worker becomes full and the flag for held food goes away in the
    // same call.
    Model().Eat();
    EXPECT_EQ(Model().LifeState(), WorkerLifeState::Full);
    EXPECT_FALSE(HasFlags(Model().EnvState(), WorkerEnvState::HoldFood));
    Model().Shit();
    EXPECT_EQ(Model().LifeState(), WorkerLifeState::None);
}

TEST_F(WorkerActionModelTest, IdleFromAMoveStopsFirstAndARepeatChangesNothing)
{
    const WorkerActionModel::Path path{{50.5F, 0, 50.5F}, {50.5F, 0, 55.5F}};
    Model().RunTo(&path, Vector3::Zero);
    // Drops the None from the worker's creation and the Move from RunTo, so that just the two Idle
    // calls are recorded.
    Changes.clear();
    Model().Idle();
    Model().Idle();
    // The first Idle gives two changes, the stop and then the pose; the second finds the worker
    // idle and announces nothing.
    EXPECT_THAT(Changes, ElementsAre(WorkerActionState::None, WorkerActionState::Idle));
}

TEST_F(WorkerActionModelTest, PlacingOnWaterSetsTheSwimSpeed)
{
    // A cell far from the deck. Being placed there sets the flag and the speed directly, without a
    // path or a dive.
    Model().FlashTo({10.5F, 0, 10.5F}, Vector3::Zero, true);
    EXPECT_TRUE(HasFlags(Model().EnvState(), WorkerEnvState::InWater));
    EXPECT_EQ(Model().MoveSpeed(), ConstWorker::MoveSpeedInWater);
}

} // namespace
} // namespace Q7::ScriptGame::Worker
