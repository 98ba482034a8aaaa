#include "game/workers/WorkerJobModel.h"

#include "core/events/EventMgr.h"
#include "engine/trees/BehaviourTree.h"
#include "game/workers/ConstWorker.h"
#include "game/workers/WorkerActionModel.h"
#include "game/workers/WorkerEvents.h"
#include "game/workers/ai/WorkerAIFactory.h"
#include "game/workers/ai/WorkerCodeAI.h"
#include "game/workers/ai/WorkerJobAI.h"
#include "script/trees/BehaviorTreeMgr.h"
#include "support/game/WorkerTest.h"

#include <gmock/gmock.h>

#include <vector>

namespace Q7::ScriptGame::Worker {
namespace {

using testing::ElementsAre;

constexpr int64_t kWorker = 1;
constexpr int64_t kHouse = 500;
// One key covers both registrations, so a single unregister call removes them together.
constexpr const char* kListener = "WorkerJobModelTest";

// Success after a second, failure after a second, and running on.
constexpr std::string_view kTrees = R"(
BehaviourTree WorkerBuild: {Root: {Wait: 1}}
BehaviourTree WorkerRepair: {Root: {Invert: [{Wait: 1}]}}
BehaviourTree WorkerMeal: {Root: {Wait: 1}}
BehaviourTree WorkerGather: {Root: {Wait: 100}}
BehaviourTree WorkerEnterHouse: {Root: {Wait: 100}}
BehaviourTree WorkerToBoardSleep: {Root: {Wait: 0.1}}
BehaviourTree WorkerExitHouse: {Root: {Invert: [{Wait: 1}]}}
BehaviourTree CommonBuildWorkerInteraction: {Root: {Wait: 100}}
)";

class WorkerJobModelTest : public test::WorkerTest
{
protected:
    WorkerJobModelTest() : WorkerTest({}, kTrees)
    {
        for (const char* tree : {"WorkerBuild", "WorkerRepair", "WorkerMeal", "WorkerGather", "WorkerEnterHouse",
                                 "WorkerToBoardSleep", "WorkerExitHouse", "CommonBuildWorkerInteraction"}) {
            UseTree(tree);
        }
        AddBuilding(kHouse, 111802, 45, 45);
        AddWorker(kWorker);
        QEL::EventMgr& events = QEL::EventMgr::I();
        events.RegisterEvent(kListener,
                             [this](const TEventWorkerJobStateChange& event) { JobChanges.push_back(event.JobState); });
        events.RegisterEvent(kListener, [this](const TEventWorkerJobStepStateChange& event) {
            Steps.push_back(event.JobStepState);
            StepTrace.push_back("step");
        });
    }

    WorkerJobModel& Model() { return Job(kWorker); }
    // Null when the current AI is not run by a tree, as with the code AI used for resting, and
    // also when there is no AI.
    WorkerJobAI* TreeAI() { return dynamic_cast<WorkerJobAI*>(Model().CurrentJobAI().Get()); }
    // Uses TreeAI without a check, so call it only while a job with a tree is running.
    Ptr<engine::BehaviourTree> RunningTree() { return BehaviorTreeMgr::I().GetTree(TreeAI()->TreeId()); }

    void TearDown() override
    {
        // The listeners hold a pointer to this fixture and must be gone before it is destroyed.
        QEL::EventMgr::I().UnregisterEvent(kListener);
        WorkerTest::TearDown();
    }

    std::vector<WorkerJobState> JobChanges;
    std::vector<JobStepState> Steps;
    std::vector<std::string> StepTrace;
};

TEST_F(WorkerJobModelTest, ANewWorkerIsFreeAndAtNoStep)
{
    EXPECT_EQ(Model().JobState(), WorkerJobState::Free);
    // The pair is the step and the entity it is aimed at; zero means no entity.
    EXPECT_EQ(Model().GetJobStepState(), std::make_pair(JobStepState::None, int64_t{0}));
    EXPECT_FALSE(Model().CurrentJobAI());
}

TEST_F(WorkerJobModelTest, ABuildEndsWhenItsTreeSucceedsAndItsTreeIsGivenBack)
{
    Model().JobBuild(kHouse);
    WorkerJobAI* ai = TreeAI();
    ASSERT_NE(ai, nullptr);
    // The id and the tree are kept in the test because the AI leaves the model when the job ends,
    // and both are needed for the checks after that.
    const int64_t treeId = ai->TreeId();
    EXPECT_EQ(ai->Context().at("TargetEntityId").As<int64_t>(), kHouse);
    EXPECT_EQ(ai->Context().at("RepositoryId").As<int64_t>(), kRationCenter);
    const Ptr<engine::BehaviourTree> tree = BehaviorTreeMgr::I().GetTree(treeId);
    RunUntil([&] { return Model().JobState() == WorkerJobState::None; }, 2);
    EXPECT_THAT(JobChanges, ElementsAre(WorkerJobState::Build, WorkerJobState::None));
    // The step is reported once, before the job ends; stopping the finishing tree does not report it again.
    EXPECT_THAT(Steps, ElementsAre(JobStepState::None));
    EXPECT_TRUE(BehaviorTreeMgr::I().IsFinish(treeId));
    EXPECT_FALSE(tree->IsEnabled());
    EXPECT_FALSE(Model().CurrentJobAI());
    // The finished AI goes back to the factory's pool for reuse, so one general AI is waiting
    // there.
    EXPECT_EQ(WorkerAIFactory::I().PooledCount<WorkerJobAIGeneral>(), 1U);
    EXPECT_EQ(Body(kWorker).ActionState(), WorkerActionState::Idle);
}

TEST_F(WorkerJobModelTest, AFailedTreeKeepsItsJobAndIsGivenBackAtOnce)
{
    Model().JobRepair(kHouse);
    const Ptr<engine::BehaviourTree> tree = RunningTree();
    // The repair tree inverts a wait of one second, so it has failed by 1.5 s. Unlike success,
    // failure changes neither the job state nor the current AI; only the tree is given back.
    RunFor(1.5);
    EXPECT_EQ(Model().JobState(), WorkerJobState::Repair);
    EXPECT_THAT(Steps, ElementsAre(JobStepState::None));
    EXPECT_TRUE(BehaviorTreeMgr::I().IsFinish(TreeAI()->TreeId()));
    EXPECT_FALSE(tree->IsEnabled());
    // Giving the AI back then leaves the worker alone.
    Body(kWorker).Relax();
    // Relax serves as a marker here. Freeing a worker whose tree is still running ends in Idle, so
    // a Relax that survives shows that the already finished tree is not stopped a second time.
    Model().Free();
    EXPECT_EQ(Body(kWorker).ActionState(), WorkerActionState::Relax);
}

TEST_F(WorkerJobModelTest, AWorkerAsleepOnTheBoardGetsUpBeforeTheNextJob)
{
    // With zero in place of a house, the worker sleeps on the open board, and the target becomes
    // the ration center.
    Model().JobSleep(0);
    EXPECT_EQ(TreeAI()->TreeName(), ConstWorker::TreeNameWorkerToBoardSleep);
    EXPECT_EQ(TreeAI()->Context().at("TargetEntityId").As<int64_t>(), kRationCenter);
    // The tree lays the worker down and ends; the job lasts.
    Body(kWorker).Sleep();
    RunFor(0.2);
    EXPECT_EQ(Model().JobState(), WorkerJobState::Sleeping);

    // The order is accepted but not yet carried out: the body starts waking up while the job state
    // stays at Sleeping and the exit is marked as pending.
    Model().Rest();
    EXPECT_EQ(Model().JobState(), WorkerJobState::Sleeping);
    EXPECT_TRUE(Model().IsExitPending());
    EXPECT_EQ(Body(kWorker).ActionState(), WorkerActionState::WakeUp);
    // A later order replaces the pending one.
    Model().JobMeal(false, -1, -1, -1);
    // The checks stand 0.1 s before and 0.1 s after the end of the wake-up time, so the new job
    // may begin neither early nor late.
    RunFor(ConstWorker::WakeUpTotalTime - 0.1);
    EXPECT_EQ(Model().JobState(), WorkerJobState::Sleeping);
    RunFor(0.2);
    EXPECT_EQ(Model().JobState(), WorkerJobState::Meal);
    // Rest never appears in the list, because the meal order took its place before the worker was
    // up.
    EXPECT_THAT(JobChanges, ElementsAre(WorkerJobState::Sleeping, WorkerJobState::Meal));
}

TEST_F(WorkerJobModelTest, AHouseIsLeftThroughItsExitTreeOnlyFromInside)
{
    // On the way, over open board: the next job begins in the next frame.
    Model().JobEnterHouse(kHouse);
    RunningTree()->SendEvent(std::string(ConstWorker::TreeEventJobStepStateChange), JobStepState::GoWorking, kHouse);
    EXPECT_EQ(Model().GetJobStepState(), std::make_pair(JobStepState::GoWorking, kHouse));
    Model().JobGather(7);
    // The old AI is dropped at once, but the new job waits for the next frame. In between, the
    // worker has no AI.
    EXPECT_FALSE(Model().CurrentJobAI());
    Step();
    EXPECT_EQ(Model().JobState(), WorkerJobState::Gather);

    // At work inside: the exit tree runs first, and ends the exit even though it fails.
    Model().JobEnterHouse(kHouse);
    // The step alone makes the difference from the case above: Working means inside the house, so
    // the same order now has to go through the exit tree.
    RunningTree()->SendEvent(std::string(ConstWorker::TreeEventJobStepStateChange), JobStepState::Working, kHouse);
    Model().JobGather(7);
    ASSERT_NE(TreeAI(), nullptr);
    EXPECT_EQ(TreeAI()->TreeName(), ConstWorker::TreeNameWorkerExitHouse);
    // The exit tree fails after one second. Halfway through, the old job state still stands, and
    // it gives way to Gather once the tree has ended.
    RunFor(0.5);
    EXPECT_EQ(Model().JobState(), WorkerJobState::EnterHouse);
    RunUntil([&] { return Model().JobState() == WorkerJobState::Gather; }, 1);
}

TEST_F(WorkerJobModelTest, AnExitTreeThatDoesNotLoadEndsTheExit)
{
    Model().JobBuildInteraction(kHouse);
    // The exit tree is not among the trees of this test, so loading it reports two errors. They
    // are announced before Rest, which sets off the load.
    test::ExpectError("asset not exist: Assets/Q7/Res/BehaviorTree/Worker/CommonBuildWorkerInteractionExit.asset");
    test::ExpectError("Fail to load external behavior tree form "
                      "Assets/Q7/Res/BehaviorTree/Worker/CommonBuildWorkerInteractionExit.asset");
    Model().Rest();
    Step();
    EXPECT_EQ(Model().JobState(), WorkerJobState::Rest);
    // Resting is run by code and not by a tree, so the AI is checked by its class.
    EXPECT_NE(dynamic_cast<WorkerCodeAIRest*>(Model().CurrentJobAI().Get()), nullptr);
}

TEST_F(WorkerJobModelTest, FreeingABuilderGivesItsAIBackAtOnce)
{
    Model().JobBuild(kHouse);
    const Ptr<engine::BehaviourTree> tree = RunningTree();
    Model().Free();
    // No frame is stepped before these checks: Free on a builder takes effect within the call,
    // without an exit phase.
    EXPECT_EQ(Model().JobState(), WorkerJobState::Free);
    EXPECT_FALSE(Model().CurrentJobAI());
    EXPECT_FALSE(tree->IsEnabled());
    EXPECT_EQ(Body(kWorker).ActionState(), WorkerActionState::Idle);
}

TEST_F(WorkerJobModelTest, AMealTakesFullnessAwayAndLeavesHeldFoodEaten)
{
    WorkerActionModel& body = Body(kWorker);
    body.AddLifeFlag(WorkerLifeState::Full);
    Model().JobMeal(true, 1, 2, 3);
    // The Full flag is removed when the meal starts, not when it ends.
    EXPECT_EQ(body.LifeState(), WorkerLifeState::None);
    EXPECT_EQ(TreeAI()->Context().at("CanteenSeatIndex").As<int64_t>(), 2);
    EXPECT_TRUE(TreeAI()->Context().at("IsManualTakeFood").As<bool>());
    // The food has to be in hand before the tree succeeds at one second; the end of the meal then
    // sets Full again.
    body.AddEnvFlag(WorkerEnvState::HoldFood);
    RunUntil([&] { return Model().JobState() == WorkerJobState::None; }, 2);
    EXPECT_EQ(body.LifeState(), WorkerLifeState::Full);
}

} // namespace
} // namespace Q7::ScriptGame::Worker
