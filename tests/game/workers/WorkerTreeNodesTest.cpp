/*
 * Runs worker behaviour-tree nodes on a manual clock and checks how they end, where the worker
 * stands afterwards and which events went out. The fixture puts a worker and a house into the
 * city, bakes the small trees below and listens to action and talk events. A test takes an enabled
 * tree from Tree(), may set more variables, and lets Run() tick it frame by frame while Now
 * advances and stamps the recorded states. The managers are singletons shared between tests, so a
 * handler, config or module that a test swaps is put back. A second fixture bakes the content's
 * own trees and checks the first job step they report.
 */
#include "base/text/Format.h"
#include "config/tables/buildings.h"
#include "core/events/EventMgr.h"
#include "core/module/ModuleMgr.h"
#include "core/singleton/SingletonConfig.h"
#include "engine/trees/BehaviourTree.h"
#include "engine/trees/TreeAsset.h"
#include "game/RegisterTypes.h"
#include "game/city/entity/CityEntityMgr.h"
#include "game/city/path/CityBlockPathMgr.h"
#include "game/city/path/PathFindingAStarPlus.h"
#include "game/management/BuildWorkerInteractionMgr.h"
#include "game/management/BuildingInteractionConfig.h"
#include "game/workers/WorkerActionModel.h"
#include "game/workers/WorkerEvents.h"
#include "game/workers/bt/WorkerAction.h"
#include "game/workers/common/BuildMgrExtend.h"
#include "game/workers/common/WorkerPathFindExtend.h"
#include "net/messages/MessageMgr.h"
#include "protocol/messages/city.h"
#include "script/RegisterTypes.h"
#include "support/assets/AssetsTest.h"
#include "support/game/WorkerTest.h"
#include "tablebaker/TableStep.h"

#include <gmock/gmock.h>

#include <set>

namespace Q7::ScriptGame::Worker {
namespace {

using base::Vector3;
using engine::BehaviourTree;
using engine::TaskStatus;

// The row is the house's: type 111802 at level 1, the level that the constructor sets. Its build
// time of 10 s puts half time at 5 s, which the builder test below relies on.
constexpr const char* kTables = R"yaml(
table BuildingLevel:
  columns: [BuildingID, Level, BuildTime]
  rows:
    - [111802, 1, 10s]
)yaml";

// Tree() finds these by name. A {Variable: X} entry reads the tree's variable, so one baked tree
// serves different workers and targets. InfoIndex counts from 0: the 1 in Enter and Leave picks
// Info2, the route that SetRecord() fills. Silent has no TalkContents, which is the case that the
// talk test ends with.
constexpr const char* kTrees = R"yaml(
BehaviourTree Move:
  Variables: {WorkerId: 0, TargetEntityId: 0}
  Root: {WorkerMove: {WorkerId: {Variable: WorkerId}, TargetEntityId: {Variable: TargetEntityId}, ActionNodeType: ToEntity}}
BehaviourTree OneBlock:
  Variables: {WorkerId: 0, TargetEntityId: 0}
  Root:
    WorkerMove: {WorkerId: {Variable: WorkerId}, TargetEntityId: {Variable: TargetEntityId}, ActionNodeType: RunOneBlockToBuild}
BehaviourTree MoveAlong:
  Variables: {WorkerId: 0, To: [0, 0, 0], Flash: false}
  Root: {WorkerMoveAlong: {WorkerId: {Variable: WorkerId}, MoveTargetPos: {Variable: To}, CostMapType: Soft}}
BehaviourTree FlashAlong:
  Variables: {WorkerId: 0, To: [0, 0, 0]}
  Root: {WorkerMoveAlong: {WorkerId: {Variable: WorkerId}, MoveTargetPos: {Variable: To}, IsFlash: true}}
BehaviourTree Build:
  Variables: {WorkerId: 0, TargetBuildId: 0}
  Root: {WorkerBuild: {WorkerId: {Variable: WorkerId}, TargetBuildId: {Variable: TargetBuildId}}}
BehaviourTree Enter:
  Variables: {WorkerId: 0, TargetEntityId: 0}
  Root:
    WorkerBuildInteraction: {WorkerId: {Variable: WorkerId}, TargetEntityId: {Variable: TargetEntityId}, InfoIndex: 1}
BehaviourTree Leave:
  Variables: {WorkerId: 0, TargetEntityId: 0}
  Root:
    WorkerBuildInteraction:
      {WorkerId: {Variable: WorkerId}, TargetEntityId: {Variable: TargetEntityId}, InfoIndex: 1, ExitInteraction: true}
BehaviourTree Requests:
  Variables: {WorkerId: 0, TargetEntityId: 0}
  Root:
    Sequence:
      - WorkerRequest: {WorkerId: {Variable: WorkerId}, TargetEntityId: {Variable: TargetEntityId}, ActionNodeType: RequestBuildBuild}
      - WorkerRequest: {WorkerId: {Variable: WorkerId}, TargetEntityId: {Variable: TargetEntityId}, ActionNodeType: ClientRequestArriveBuild}
      - WorkerJobStepEvent: {WorkerId: {Variable: WorkerId}, TargetId: {Variable: TargetEntityId}, JobStepState: Working}
BehaviourTree Talk:
  Root: {WorkerBubbleDialogAction: {WorkerCount: 2, DialogDurationMs: 1000, TalkContents: [LC_HELLO]}}
BehaviourTree Silent:
  Root: {WorkerBubbleDialogAction: {WorkerCount: 2}}
)yaml";

constexpr std::int64_t kWorker = 1;
constexpr std::int64_t kHouse = 20;

class WorkerTreeNodesTest : public test::WorkerTest
{
public:
    // The base bakes the tables and trees before the body runs. The house needs its building
    // property with level 1, or there is no level to match with the row of kTables.
    WorkerTreeNodesTest() : WorkerTest(kTables, kTrees)
    {
        AddWorker(kWorker);
        const Ptr<City::LCityEntity> house = AddBuilding(kHouse, XCfg::BuildingIDType::Dwelling, 45, 50);
        house->UnitInfo->property->building = New<cspb::CityBuildingProp>();
        house->UnitInfo->property->building->level = 1;
        // The handlers capture this, so they must not outlive the fixture; TearDown unregisters
        // them by the same key.
        EventMgr::I().RegisterEvent(kListener, [this](const TEventWorkerActionStateChange& event) {
            States.emplace_back(Now, event.ActionState);
        });
        EventMgr::I().RegisterEvent(kListener, [this](const TEventWorkerTalk& event) { Talks.push_back(event); });
    }

protected:
    // The interaction config is cleared here even when a test fails halfway, so a record set by
    // one test cannot reach the next. The base is torn down last, after the listeners are gone.
    void TearDown() override
    {
        EventMgr::I().UnregisterEvent(kListener);
        SingletonConfig<BuildingInteractionConfig>::Set(nullptr);
        WorkerTest::TearDown();
    }

    // Makes a fresh tree from the baked asset and enables it, but does not tick it. All three
    // variables are set whichever the tree uses, so one helper serves move, build and request
    // trees. A test that needs another variable, such as To, sets it between this call and the
    // first tick.
    Ptr<BehaviourTree> Tree(const std::string& name, std::int64_t target = 0)
    {
        const Ptr<BehaviourTree> tree = New<BehaviourTree>(*test::BakedContent::Load<engine::TreeAsset>(name));
        tree->SetVariable("WorkerId", kWorker);
        tree->SetVariable("TargetEntityId", target);
        tree->SetVariable("TargetBuildId", target);
        tree->Enable();
        return tree;
    }

    /// Ticks the tree once a frame until it ends, or for `seconds`.
    TaskStatus Run(const Ptr<BehaviourTree>& tree, double seconds = 30)
    {
        using Q7::ScriptGame::PathFindingAStarPlus;
        // Two things end the loop: the tree is no longer enabled because its root finished, or the
        // time is up. In the second case the status returned is still Running, which some tests
        // expect.
        for (double passed = 0; passed < seconds && tree->IsEnabled(); passed += kFrame) {
            tree->Tick();
            // Paths are searched on other threads: wait for those asked so far, so that a busy machine does not leave
            // the worker standing while the manual clock runs on.
            PumpUntil([asked = PathFindingAStarPlus::SearchesAsked()] {
                return PathFindingAStarPlus::AreSearchesBack(asked);
            });
            Step();
            // Now advances after the tick and the step, so states raised within a frame carry the
            // time at which that frame began. It is not reset between runs: a test that measures a
            // duration must subtract its own start.
            Now += kFrame;
        }
        return tree->Status();
    }

    /// A record whose second route goes in from the door and vanishes.
    static void SetRecord()
    {
        const Ptr<BuildingInteractionConfig> config = New<BuildingInteractionConfig>();
        BuildingInteractionInfo info;
        info.BuildTypeId = XCfg::BuildingIDType::Dwelling;
        // Points are relative to the building, listed from the outside in. Entering ends at the
        // last one, (0.5, 0, 0.5), and leaving walks them backwards to the first, (-2.5, 0, 0.5).
        info.Info2.RelativePoints = {{-2.5F, 0, 0.5F}, {-1.5F, 0, 0.5F}, {0.5F, 0, 0.5F}};
        info.Info2.WorkerActionState = static_cast<std::int32_t>(WorkerActionState::InHome);
        config->InfoList = {info};
        SingletonConfig<BuildingInteractionConfig>::Set(config);
    }

    const std::string kListener = "WorkerTreeNodesTest";
    double Now = 0;
    std::vector<std::pair<double, WorkerActionState>> States;
    std::vector<TEventWorkerTalk> Talks;
};

TEST_F(WorkerTreeNodesTest, AMoveThatFoundNoWayFailsAndTheSameNodeStartedAgainCanSucceed)
{
    // No entity has the id 404, so there is no target to find a way to.
    const Ptr<BehaviourTree> tree = Tree("Move", 404);
    EXPECT_EQ(Run(tree), TaskStatus::Failure);

    // The same tree object is enabled again, not a new one: a failure left over in the node from
    // the first run would show here.
    tree->SetVariable("TargetEntityId", kHouse);
    tree->Enable();
    EXPECT_EQ(Run(tree), TaskStatus::Success);
    // The expected cell is asked for from where the worker ended. If the movable cell around the
    // house for that position is the position itself, the worker has arrived and has nothing
    // further to walk.
    EXPECT_EQ(WorkerPathFindExtend::CellOf(Body(kWorker).Pos),
              City::CityBlockPathMgr::I().GetMovablePosArountCenter(
                  WorkerPathFindExtend::CellOf(Body(kWorker).Pos),
                  City::CityEntityMgr::I().OneLCityEntity(kHouse)->PlaceInfo));
}

TEST_F(WorkerTreeNodesTest, OneBlockTowardsABuildingTakesOneStepOrTheShorterWayAsItIs)
{
    Body(kWorker).FlashTo({40.5F, 0, 50.5F}, Vector3(), true);
    const std::optional<WorkerPath> way = Await(WorkerPathFindExtend::I().FindPathToEntity(Body(kWorker).Pos, kHouse));
    // With more than two points, the point at index 1 is not the end of the way, so stopping there
    // can be told apart from walking the whole way.
    ASSERT_TRUE(way && way->size() > 2);
    EXPECT_EQ(Run(Tree("OneBlock", kHouse)), TaskStatus::Success);
    EXPECT_EQ(Body(kWorker).Pos, (*way)[1]);

    // Beside the building already: the way is empty or short, and the node still ends well.
    const Vector3 beside = WorkerPathFindExtend::CellCentre(City::CityBlockPathMgr::I().GetMovablePosArountCenter(
        {44, 50}, City::CityEntityMgr::I().OneLCityEntity(kHouse)->PlaceInfo));
    Body(kWorker).FlashTo(beside, Vector3(), true);
    EXPECT_EQ(Run(Tree("OneBlock", kHouse)), TaskStatus::Success);
    EXPECT_EQ(Body(kWorker).Pos, beside);
}

TEST_F(WorkerTreeNodesTest, AMoveAlongFailsWithoutAWayAndAFlashArrivesAtOnce)
{
    // Ticked once by hand instead of through Run(), since the point is that a flash has arrived
    // within its first tick.
    const Ptr<BehaviourTree> flash = Tree("FlashAlong");
    flash->SetVariable("To", Vector3(44.5F, 0, 44.5F));
    flash->Tick();
    EXPECT_EQ(flash->Status(), TaskStatus::Success);
    EXPECT_EQ(Body(kWorker).Pos, Vector3(44.5F, 0, 44.5F));

    // The walk starts where the flash ended, so it covers 3 units along x, from 44.5 to 47.5.
    const Ptr<BehaviourTree> walk = Tree("MoveAlong");
    walk->SetVariable("To", Vector3(47.5F, 0, 44.5F));
    EXPECT_EQ(Run(walk), TaskStatus::Success);
    EXPECT_EQ(Body(kWorker).Pos, Vector3(47.5F, 0, 44.5F));

    // Without path data the search fails: the node fails, whatever state the worker is in.
    Body(kWorker).Idle();
    // The path manager is taken out to make the search fail, and registered again at the end. The
    // checks in between are EXPECT, which do not leave the test, so the registration is reached
    // even if one of them fails.
    ModuleMgr::I().UnRegister(City::CityBlockPathMgr::I());
    test::ExpectError("FindPath Failed!");
    walk->SetVariable("To", Vector3(41.5F, 0, 44.5F));
    walk->Enable();
    EXPECT_EQ(Run(walk), TaskStatus::Failure);
    EXPECT_EQ(Body(kWorker).Pos, Vector3(47.5F, 0, 44.5F));
    ModuleMgr::I().Register(City::CityBlockPathMgr::I());
}

// A routine keeps its worker's model from frame to frame: it still follows the worker that the tree names now, and
// fails in the frame after that worker has gone.
TEST_F(WorkerTreeNodesTest, AMoveAlongWatchesTheWorkerThatTheTreeNamesNowUntilThatWorkerGoes)
{
    constexpr std::int64_t kOther = 2;
    AddWorker(kOther);
    // Puts the worker 7 units from the goal and runs for just half a second, so the tree comes
    // back in mid-walk: still Running, with the worker in Move. Callers then tick it by hand to
    // see what a single frame does.
    const auto walking = [this](std::int64_t worker) {
        Body(worker).FlashTo({40.5F, 0, 44.5F}, Vector3(), true);
        const Ptr<BehaviourTree> walk = Tree("MoveAlong");
        walk->SetVariable("WorkerId", worker);
        walk->SetVariable("To", Vector3(47.5F, 0, 44.5F));
        EXPECT_EQ(Run(walk, 0.5), TaskStatus::Running);
        EXPECT_EQ(Body(worker).ActionState(), WorkerActionState::Move);
        return walk;
    };

    // Named another worker in mid-walk, one whose action has ended, the node ends at once; the first walks on.
    const Ptr<BehaviourTree> walk = walking(kWorker);
    Body(kOther).StopAction();
    walk->SetVariable("WorkerId", kOther);
    walk->Tick();
    EXPECT_EQ(walk->Status(), TaskStatus::Success);
    // The node let go of the first worker without stopping it.
    EXPECT_EQ(Body(kWorker).ActionState(), WorkerActionState::Move);

    // The worker that it watches goes: the next frame fails the node.
    const Ptr<BehaviourTree> gone = walking(kOther);
    // The tree still names the deleted worker, so a model kept from an earlier frame must not be
    // taken for a living one.
    City::CityEntityMgr::I().DeleteEntity(kOther, true);
    gone->Tick();
    EXPECT_EQ(gone->Status(), TaskStatus::Failure);
}

TEST_F(WorkerTreeNodesTest, ABuilderKnocksCrouchingUntilHalfTheBuildTimeThenStandingAndRunsBetweenKnocks)
{
    const Ptr<BehaviourTree> tree = Tree("Build", kHouse);
    // 12 s goes past the 10 s build time, so knocks from both halves are recorded, and the node is
    // still running at the end.
    EXPECT_EQ(Run(tree, 12), TaskStatus::Running);
    std::vector<std::pair<double, WorkerActionState>> knocks;
    // Walks through the recorded states, collecting knocks and remembering the last state other
    // than None. None is passed over, so Knock, None, Knock still counts as two crouching knocks
    // with no run between them and clears ranBetween.
    bool ranBetween = true;
    WorkerActionState last = WorkerActionState::None;
    for (const auto& [time, state] : States) {
        if (state == WorkerActionState::Knock || state == WorkerActionState::KnockStand) {
            ranBetween &= knocks.empty() || last != WorkerActionState::Knock;
            knocks.emplace_back(time, state);
        }
        if (state != WorkerActionState::None) {
            last = state;
        }
    }
    // ASSERT, not EXPECT: front() below needs an element, and the gap check needs pairs to
    // compare.
    ASSERT_GE(knocks.size(), 3U);
    EXPECT_EQ(knocks.front().second, WorkerActionState::Knock);
    for (const auto& [time, state] : knocks) {
        // Half of the 10 s build time is 5 s: a knock that starts at 4.9 s must crouch, one at 5.1
        // s must stand.
        EXPECT_EQ(state, time < 5 ? WorkerActionState::Knock : WorkerActionState::KnockStand) << time;
    }
    for (size_t i = 1; i < knocks.size(); ++i) {
        // Times are sums of frame lengths in floating point, so a gap of exactly 3 s may come out
        // a hair short; the 1e-6 allows for that.
        EXPECT_GE(knocks[i].first - knocks[i - 1].first, 3.0 - 1e-6);
    }
    EXPECT_TRUE(ranBetween);
    // The run is cut off at a fixed time, which may fall between two knocks. The worker is then
    // either inside the build area or on its way to the next spot.
    EXPECT_TRUE(BuildMgrExtend::I().BuildAreaContainsPos(kHouse, Body(kWorker).Pos) ||
                Body(kWorker).ActionState() == WorkerActionState::Move);
}

TEST_F(WorkerTreeNodesTest, AnInteractionRouteIsWalkedInAndOutAndFailsWithoutARecord)
{
    // An empty config, not a null one: the lookup itself runs, finds no record for the house's
    // type, logs the error and fails the node before the worker moves.
    SingletonConfig<BuildingInteractionConfig>::Set(New<BuildingInteractionConfig>());
    test::ExpectError("buildTypeId::111802 not exist.");
    const Vector3 before = Body(kWorker).Pos;
    EXPECT_EQ(Run(Tree("Enter", kHouse)), TaskStatus::Failure);
    EXPECT_EQ(Body(kWorker).Pos, before);

    SetRecord();
    BuildMgrExtend& builds = BuildMgrExtend::I();
    EXPECT_EQ(Run(Tree("Enter", kHouse)), TaskStatus::Success);
    EXPECT_EQ(Body(kWorker).Pos, builds.GetBuildRelativeWorldPos(kHouse, {0.5F, 0, 0.5F}));
    EXPECT_EQ(Body(kWorker).ActionState(), WorkerActionState::InHome);

    // Takes the worker out of InHome first, so it is not in the state of a finished entry when the
    // way out begins.
    Body(kWorker).Idle();
    EXPECT_EQ(Run(Tree("Leave", kHouse)), TaskStatus::Success);
    EXPECT_EQ(Body(kWorker).Pos, builds.GetBuildRelativeWorldPos(kHouse, {-2.5F, 0, 0.5F}));
    EXPECT_NE(Body(kWorker).ActionState(), WorkerActionState::InHome);
}

TEST_F(WorkerTreeNodesTest, RequestsGoOutAndTheJobStepReachesTheTreesHolder)
{
    std::vector<std::string> sent;
    // The handler is static and refers to the local list, so it has to be cleared before this test
    // returns. It records StartBuildReq and ignores other messages.
    MessageMgr::LogMessageHandler = [&sent](const cspb::IMessage& message, std::string_view /*name*/) {
        if (const auto* start = dynamic_cast<const cspb::StartBuildReq*>(&message)) {
            sent.push_back(Format("StartBuildReq {0}", start->buildingID));
        }
        return false;
    };
    const Ptr<BehaviourTree> tree = Tree("Requests", kHouse);
    std::vector<std::pair<JobStepState, std::int64_t>> steps;
    // Registered on the tree itself and before the first tick, since the step is reported while
    // Run() is ticking.
    tree->RegisterEvent<JobStepState>("JobStepStateChange",
                                      {[&steps](JobStepState step, std::int64_t id) { steps.emplace_back(step, id); }});
    EXPECT_EQ(Run(tree), TaskStatus::Success);
    MessageMgr::LogMessageHandler = {};
    EXPECT_THAT(sent, testing::ElementsAre("StartBuildReq 20"));
    // The arrival request is checked through its effect instead of a message: the worker holds
    // index 0 at the house. The place is given back at the end because the manager is shared with
    // later tests.
    EXPECT_EQ(BuildWorkerInteractionMgr::I().GetWorkerIndex(kHouse, kWorker), 0);
    EXPECT_THAT(steps, testing::ElementsAre(std::pair(JobStepState::Working, kHouse)));
    BuildWorkerInteractionMgr::I().RequestLeaveBuild(kHouse, kWorker);
}

TEST_F(WorkerTreeNodesTest, ATalkPicksDistinctWorkersEachTimeItStartsAndLastsItsTime)
{
    // Five workers for a talk of two leave a real choice, so picking the same one twice would be
    // possible without a check for it.
    for (std::int64_t id = 2; id <= 5; ++id) {
        AddWorker(id);
    }
    const Ptr<BehaviourTree> tree = Tree("Talk");
    for (int round = 0; round < 2; ++round) {
        const double start = Now;
        EXPECT_EQ(Run(tree), TaskStatus::Success);
        // 1000 ms is 1 s, but the tree can end only on a whole frame, hence the margin.
        EXPECT_NEAR(Now - start, 1.0, 0.05);
        // Tree() has enabled the tree for the first round; it is enabled again only for the
        // second, to show that a restarted node picks and talks anew.
        if (round == 0) {
            tree->Enable();
        }
    }
    ASSERT_EQ(Talks.size(), 2U);
    for (const TEventWorkerTalk& talk : Talks) {
        // A set drops duplicates, so a size of 2 proves that the two speakers differ.
        EXPECT_EQ(std::set<std::int64_t>(talk.Workers.begin(), talk.Workers.end()).size(), 2U);
        EXPECT_THAT(talk.Contents, testing::ElementsAre("LC_HELLO"));
        EXPECT_EQ(talk.DurationMs, 1000);
    }

    test::ExpectError("气泡对话节点未配置说话内容，请检查行为树");
    // Without contents the node logs the error but still succeeds, so the tree around it goes on.
    // No talk event is sent and the count stays at 2.
    const Ptr<BehaviourTree> silent = Tree("Silent");
    silent->Tick();
    EXPECT_EQ(silent->Status(), TaskStatus::Success);
    EXPECT_EQ(Talks.size(), 2U);
}

} // namespace
} // namespace Q7::ScriptGame::Worker

namespace Q7::ScriptGame::Worker {
namespace {

class WorkerTreeContentTest : public test::AssetsTest
{};

TEST_F(WorkerTreeContentTest, EveryJobTreeOfTheContentLoadsAndReportsItsFirstStep)
{
    // The node types are registered before the trees are baked and loaded, since a tree names its
    // nodes by type.
    Q7::ScriptCore::RegisterTypes();
    Q7::ScriptGame::RegisterTypes();
    Bake("", {"workers", "design", "config"},
         [](baker::Baker& baker) { baker.AddStep(std::make_unique<baker::TableStep>()); });
    // Maps a tree to the step it must report in its first tick. None means that this tick reports
    // no step at all, not that a step called None is sent.
    const std::map<std::string, JobStepState> trees{{"WorkerBuild", JobStepState::GoWorking},
                                                    {"WorkerGather", JobStepState::GoWorking},
                                                    {"WorkerMeal", JobStepState::GoWorking},
                                                    {"WorkerEnterHouse", JobStepState::GoWorking},
                                                    {"WorkerExitHouse", JobStepState::None},
                                                    {"WorkerToBoardSleep", JobStepState::GoWorking},
                                                    {"CommonBuildWorkerInteraction", JobStepState::GoWorking},
                                                    {"CommonBuildWorkerInteractionExit", JobStepState::None},
                                                    {"CommonWorkerAction", JobStepState::None},
                                                    {"WorkerRescue", JobStepState::GoWorking},
                                                    {"WorkerRepair", JobStepState::GoWorking}};
    for (const auto& [name, first] : trees) {
        const Ptr<engine::TreeAsset> asset =
            R::Load<engine::TreeAsset>("Assets/Q7/Res/BehaviorTree/Worker/" + name + ".asset");
        ASSERT_TRUE(asset) << name;
        const Ptr<BehaviourTree> tree = New<BehaviourTree>(*asset);
        std::vector<JobStepState> steps;
        tree->RegisterEvent<JobStepState>(
            "JobStepStateChange", {[&steps](JobStepState step, std::int64_t /*id*/) { steps.push_back(step); }});
        // These ids belong to no entity, so nodes may complain that something does "not exist",
        // which is allowed below. Only the step reported in the first tick matters here, not how
        // the tree ends.
        tree->SetVariable("WorkerId", 404);
        tree->SetVariable("TargetEntityId", 405);
        tree->Enable();
        test::AllowError("not exist");
        tree->Tick();
        if (first == JobStepState::None) {
            EXPECT_TRUE(steps.empty()) << name;
        } else {
            ASSERT_FALSE(steps.empty()) << name;
            EXPECT_EQ(steps.front(), first) << name;
        }
        // The handler refers to steps, which is destroyed before tree at the end of the round, so
        // the tree is stopped while the list still exists.
        tree->Disable();
    }
}

} // namespace
} // namespace Q7::ScriptGame::Worker
