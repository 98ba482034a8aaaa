/*
 * Checks how the state of a build queue drives a worker that exists on the client alone. A queue
 * notification makes WorkerQueueJobMgr create a worker over the next frames, copied from a builder
 * allotted to the hut, and send it to the building site. When the queue falls idle the worker goes
 * home and waits for another queue until it is deleted. The managers are singletons that keep
 * state between calls, so a case allots its builders first, then notifies, then steps frames
 * before it looks at the result.
 */
#include "config/tables/buildings.h"
#include "config/tables/workers.h"
#include "core/module/ModuleMgr.h"
#include "core/singleton/SingletonConfig.h"
#include "game/city/entity/CityEntityMgr.h"
#include "game/city/worker/LCityWorker.h"
#include "game/management/BuildingInteractionConfig.h"
#include "game/management/LUnitAllotMgr.h"
#include "game/workers/WorkerActionModel.h"
#include "game/workers/WorkerJobModel.h"
#include "game/workers/WorkerMgr.h"
#include "game/workers/common/BuildMgrExtend.h"
#include "game/workers/queue/PlayerQueueMgr.h"
#include "game/workers/queue/WorkerQueueJobMgr.h"
#include "net/messages/MessageMgr.h"
#include "protocol/messages/city.h"
#include "protocol/messages/queue.h"
#include "script/trees/BehaviorTreeMgr.h"
#include "support/game/BuildQueues.h"
#include "support/game/WorkerTest.h"

#include <gmock/gmock.h>

namespace Q7::ScriptGame::Worker {
namespace {

using base::Vector3;

// The ids of the two buildings, of the first queue and of the one worker the city lists. Cases use
// kQueue + 1 where they need a queue that has had no worker yet.
constexpr std::int64_t kHut = 600;
constexpr std::int64_t kSite = 601;
constexpr std::int64_t kQueue = 70;
constexpr std::int64_t kBuilder = 1;

// The display key of the worker image has to match the model that the constructor adds, or the
// worker's image would point to a model the test does not have.
constexpr const char* kTables = R"yaml(
table Queue:
  1: {Typ: QueueType.Build}
  2: {Typ: QueueType.Build}
table WorkerImage:
  1: {ModleDisplaykey: 1524900}
table BuildingLevel:
  columns: [BuildingID, Level]
  rows:
    - [111803, 1]
)yaml";

// Building and entering the house wait 100 s, longer than a case lets them run, so a worker that
// has begun either one is still in it when the case looks. Leaving the house takes 0.1 s, short
// enough to be over after the 0.5 s that the first case runs.
constexpr std::string_view kTrees = R"(
BehaviourTree WorkerBuild: {Root: {Wait: 100}}
BehaviourTree WorkerEnterHouse: {Root: {Wait: 100}}
BehaviourTree WorkerExitHouse: {Root: {Wait: 0.1}}
)";

class WorkerQueueJobTest : public test::WorkerTest
{
protected:
    WorkerQueueJobTest() : WorkerTest(kTables, kTrees)
    {
        for (const char* tree : {"WorkerBuild", "WorkerEnterHouse", "WorkerExitHouse"}) {
            UseTree(tree);
        }
        const Ptr<City::LCityEntity> hut = AddBuilding(kHut, XCfg::BuildingIDType::BuildingHut, 45, 45);
        hut->UnitInfo->property->building = New<cspb::CityBuildingProp>();
        hut->UnitInfo->property->building->level = 1;
        AddBuilding(kSite, XCfg::BuildingIDType::Dwelling, 55, 45);
        AddWorker(kBuilder);
        AddModel(1524900, "Figure");
        const Ptr<BuildingInteractionConfig> config = New<BuildingInteractionConfig>();
        BuildingInteractionInfo info;
        info.BuildTypeId = XCfg::BuildingIDType::BuildingHut;
        // The second route runs along x from -1.5 to 0.5, relative to the hut. Its last point is
        // the birthplace that a later case compares with.
        info.Info2.RelativePoints = {{-1.5F, 0, 0.5F}, {0.5F, 0, 0.5F}};
        config->InfoList = {info};
        SingletonConfig<BuildingInteractionConfig>::Set(config);
        ModuleMgr::I().Register(Queue::PlayerQueueMgr::I());
        ModuleMgr::I().Register(WorkerQueueJobMgr::I());
        // Until a scene is reported the job manager leaves queues unhandled, so without this call
        // no case would get a worker.
        Jobs().OnSceneLoaded("Q7_City_01");
    }

    void TearDown() override
    {
        // The allotment and the interaction config live in singletons and would otherwise reach
        // into the next test.
        LUnitAllotMgr::I().DeInit();
        SingletonConfig<BuildingInteractionConfig>::Set(nullptr);
        WorkerTest::TearDown();
    }

    // Replaces the hut's whole allotment. The old one is dropped before the new message is read,
    // so a case can call this again, and an empty list leaves the hut with no builders.
    static void Allot(std::vector<std::int64_t> workers)
    {
        const Ptr<cspb::WorkerAssignedNtf> ntf = New<cspb::WorkerAssignedNtf>();
        const Ptr<cspb::WorkerAssignedInfo> allot = New<cspb::WorkerAssignedInfo>();
        allot->unitID = kHut;
        allot->workType = XCfg::WorkerWorkType::I().Building();
        allot->workerIDs = std::move(workers);
        ntf->info = {allot};
        LUnitAllotMgr::I().DeInit();
        LUnitAllotMgr::I().Init(ntf);
    }

    // Sends the state of a single queue. The user is the building the queue works on, and 0 goes
    // with an idle queue.
    static void Notify(std::int64_t id, cspb::PlayerQueueState state, std::int64_t user)
    {
        test::NotifyQueues({test::BuildQueue(id, 1, state, user)});
    }

    static WorkerQueueJobMgr& Jobs() { return WorkerQueueJobMgr::I(); }
};

TEST_F(WorkerQueueJobTest, ABuildQueueInUseGetsAClientWorkerBornInTheHutWhoBuildsAndGoesBack)
{
    Allot({kBuilder});
    Notify(kQueue, cspb::PlayerQueueState::Preparing, kSite);
    Notify(kQueue, cspb::PlayerQueueState::Preparing, kSite);
    StepFrames(3);
    const std::int64_t worker = Jobs().WorkerOfQueue(kQueue);
    ASSERT_NE(worker, 0);
    const Ptr<City::LCityWorker> entity = WorkerMgr::I().GetWorkerEntity(worker);
    ASSERT_TRUE(entity);
    EXPECT_TRUE(entity->IsClientUnit());
    // The configuration comes from the allotted builder, which is what gives the new worker its
    // looks.
    EXPECT_EQ(entity->CfgID(), WorkerMgr::I().GetWorkerCfgId(kBuilder));
    // One worker for the two notifications, and it is none of the city's listed workers.
    EXPECT_EQ(WorkerMgr::I().GetAllWorkerNum(), 1);
    // It leaves the hut first.
    RunFor(0.5);
    // The 0.1 s of leaving the house are over by now, and the 100 s of building have just begun.
    EXPECT_EQ(Job(worker).JobState(), WorkerJobState::Build);

    Notify(kQueue, cspb::PlayerQueueState::Idle, 0);
    StepFrames(3);
    EXPECT_EQ(Jobs().WorkerOfQueue(kQueue), 0);
    EXPECT_TRUE(Jobs().IdleWorkers().contains(worker));
    // The way home may still be waiting for the current job to end, so a pending change counts as
    // well as one that has happened.
    EXPECT_EQ(Job(worker).PendingJobState() == WorkerJobState::EnterHouse ||
                  Job(worker).JobState() == WorkerJobState::EnterHouse,
              true);

    // Another queue within 30 s takes the same worker; after more than 30 s idle it is deleted.
    Notify(kQueue + 1, cspb::PlayerQueueState::Working, kSite);
    StepFrames(2);
    EXPECT_EQ(Jobs().WorkerOfQueue(kQueue + 1), worker);
    Notify(kQueue + 1, cspb::PlayerQueueState::Idle, 0);
    StepFrames(2);
    // After 29 s idle the worker is still there; the 2 s that follow bring it to 31 s, past the
    // limit of 30 s.
    RunFor(29);
    EXPECT_TRUE(WorkerMgr::I().GetWorkerEntity(worker));
    RunFor(2);
    EXPECT_FALSE(WorkerMgr::I().GetWorkerEntity(worker));
    EXPECT_TRUE(Jobs().IdleWorkers().empty());
}

TEST_F(WorkerQueueJobTest, AQueueThatFallsIdleBeforeItsNewWorkerIsReadyGetsNoBuildCommand)
{
    Allot({kBuilder});
    Notify(kQueue, cspb::PlayerQueueState::Preparing, kSite);
    // One frame gives the queue its worker but not yet the build command. The idle state sent next
    // falls into that gap, and the three frames after it would let a late command show itself.
    Step();
    const std::int64_t worker = Jobs().WorkerOfQueue(kQueue);
    ASSERT_NE(worker, 0);
    Notify(kQueue, cspb::PlayerQueueState::Idle, 0);
    StepFrames(3);
    EXPECT_NE(Job(worker).JobState(), WorkerJobState::Build);
    EXPECT_TRUE(Jobs().IdleWorkers().contains(worker));
}

TEST_F(WorkerQueueJobTest, OnlyAWorkerOfTheHutLendsItsLooksAndWithoutAHutTheRunEnds)
{
    // The city's other workers are no builders to copy.
    test::ExpectError("No worker to copy for the worker of queue 70");
    // The builder exists in the city but is not allotted to the hut yet, so there is nobody to
    // copy.
    Notify(kQueue, cspb::PlayerQueueState::Preparing, kSite);
    StepFrames(2);
    EXPECT_EQ(Jobs().WorkerOfQueue(kQueue), 0);
    // The one entity is kBuilder: the failed attempt has left no half-made worker behind.
    EXPECT_EQ(City::CityEntityMgr::I().AllLCityWorker().size(), 1U);

    Allot({kBuilder});
    // The same notification works this time, so a failed attempt does not block the queue for
    // good.
    Notify(kQueue, cspb::PlayerQueueState::Preparing, kSite);
    StepFrames(2);
    const std::int64_t worker = Jobs().WorkerOfQueue(kQueue);
    ASSERT_NE(worker, 0);
    EXPECT_EQ(WorkerMgr::I().GetWorkerCfgId(worker), WorkerMgr::I().GetWorkerCfgId(kBuilder));

    // Born at the end of the hut's second route, facing back along it.
    EXPECT_EQ(Body(worker).Pos, BuildMgrExtend::I().GetBuildRelativeWorldPos(kHut, {0.5F, 0, 0.5F}));

    // The allotment still names the hut, but its entity is gone. A new queue id is needed, because
    // queue 70 already has its worker and would not ask for another.
    City::CityEntityMgr::I().DeleteEntity(kHut, true);
    test::ExpectError("No build hut for the worker of queue 71");
    Notify(kQueue + 1, cspb::PlayerQueueState::Preparing, kSite);
    StepFrames(2);
    EXPECT_EQ(Jobs().WorkerOfQueue(kQueue + 1), 0);
}

TEST_F(WorkerQueueJobTest, AHutWithoutASecondRouteLeavesTheNewWorkerWhereItWasBornAndNoWorkerMeansNoCopy)
{
    // Replaces the config from the constructor with an empty one, so the hut has no routes at all.
    SingletonConfig<BuildingInteractionConfig>::Set(New<BuildingInteractionConfig>());
    Allot({kBuilder});
    Notify(kQueue, cspb::PlayerQueueState::Preparing, kSite);
    StepFrames(2);
    const std::int64_t worker = Jobs().WorkerOfQueue(kQueue);
    ASSERT_NE(worker, 0);
    // The expected position is asked for after the worker was placed, so this check relies on the
    // call giving the same answer both times.
    EXPECT_EQ(Body(worker).Pos, BuildMgrExtend::I().GetRationCenterRandomEmptyPos());

    // Now neither the builder's entity nor an allotment is left. The worker made for queue 70 is
    // no source for a copy either.
    City::CityEntityMgr::I().DeleteEntity(kBuilder, false);
    Allot({});
    test::ExpectError("No worker to copy for the worker of queue 71");
    Notify(kQueue + 1, cspb::PlayerQueueState::Preparing, kSite);
    StepFrames(2);
    EXPECT_EQ(Jobs().WorkerOfQueue(kQueue + 1), 0);
}

TEST_F(WorkerQueueJobTest, ALogOutForgetsTheBusyWorkersSoThatTheNextLogInStartsAfresh)
{
    Allot({kBuilder});
    Notify(kQueue, cspb::PlayerQueueState::Working, kSite);
    StepFrames(2);
    const std::int64_t first = Jobs().WorkerOfQueue(kQueue);
    ASSERT_NE(first, 0);

    // Unregistering plays the log out: the manager must drop its record of which worker serves
    // which queue.
    ModuleMgr::I().UnRegister(WorkerQueueJobMgr::I());
    EXPECT_EQ(Jobs().WorkerOfQueue(kQueue), 0);
    // The case removes the old worker's entity itself, so the next log in starts in a city without
    // it.
    City::CityEntityMgr::I().DeleteEntity(first, false);
    ModuleMgr::I().Register(WorkerQueueJobMgr::I());
    // A manager registered anew waits for a scene again, so the load has to be reported a second
    // time.
    Jobs().OnSceneLoaded("Q7_City_01");
    Notify(kQueue, cspb::PlayerQueueState::Working, kSite);
    StepFrames(2);
    const std::int64_t second = Jobs().WorkerOfQueue(kQueue);
    ASSERT_NE(second, 0);
    EXPECT_NE(second, first);
    EXPECT_EQ(Job(second).JobState(), WorkerJobState::Build);
}

TEST_F(WorkerQueueJobTest, QueuesThatArriveBeforeTheSceneAreHandledOnceItHasLoaded)
{
    // Leaving and registering again undoes the scene load that the constructor reported.
    ModuleMgr::I().UnRegister(WorkerQueueJobMgr::I());
    ModuleMgr::I().Register(WorkerQueueJobMgr::I());
    Allot({kBuilder});
    Notify(kQueue, cspb::PlayerQueueState::Working, kSite);
    StepFrames(3);
    EXPECT_EQ(Jobs().WorkerOfQueue(kQueue), 0);
    // No notification follows the load, so the worker can come only from the queue state that
    // arrived earlier.
    Jobs().OnSceneLoaded("Q7_City_01");
    StepFrames(2);
    EXPECT_NE(Jobs().WorkerOfQueue(kQueue), 0);
}

} // namespace
} // namespace Q7::ScriptGame::Worker
