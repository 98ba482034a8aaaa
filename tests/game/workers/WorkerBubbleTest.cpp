/*
 * Checks which bubble of a worker or building is shown, where it stands and when it goes, with
 * fake widgets in place of real UI. The fixture starts the widget manager and adds one worker and
 * one hut; the tests then open bubbles through the two bubble managers and read back the shown id
 * and the widget's position. Several tests also move, command or delete the worker, so that
 * bubbles, path marks and march lines have to follow events. All of this state sits in singletons,
 * so tests undo what they add, and listeners must exist before the event they should hear.
 */
#include "config/tables/buildings.h"
#include "config/tables/city.h"
#include "core/events/EventMgr.h"
#include "core/singleton/SingletonConfig.h"
#include "engine/scene/Node.h"
#include "engine/trees/BehaviourTree.h"
#include "engine/trees/TreeAsset.h"
#include "game/city/entity/CityEntityMgr.h"
#include "game/city/path/CityBlockPathMgr.h"
#include "game/city/traffic/CityTrafficMgr.h"
#include "game/kit/widget/UnifyBubbles.h"
#include "game/kit/widget/UnifyWidgetMgr.h"
#include "game/kit/widget/UnifyWidgetRoot.h"
#include "game/kit/widget/WidgetRgsConf.h"
#include "game/management/BuildingInteractionConfig.h"
#include "game/workers/WorkerActionModel.h"
#include "game/workers/WorkerEvents.h"
#include "game/workers/bubble/WorkerBubbleMgr.h"
#include "game/workers/bubble/WorkerMarchLineSystem.h"
#include "game/workers/bubble/WorkerWorkBubbleSystem.h"
#include "game/workers/command/WorkerJobCommandMgr.h"
#include "game/workers/common/BuildMgrExtend.h"
#include "game/workers/common/WorkerPathFindExtend.h"
#include "game/workers/common/WorkerPathOptimizeSystem.h"
#include "support/engine/BakedContent.h"
#include "support/game/FakeWidget.h"
#include "support/game/WorkerTest.h"
#include "ui/window/UIWnd.h"

#include <gmock/gmock.h>

namespace Q7::ScriptGame::Worker {
namespace {

using base::Vector3;

constexpr const char* kTables = R"yaml(
table WorkerBubble:
  2000000: {Displaykey: 1520021}
)yaml";

// WorkerBuild does nothing but wait, which keeps a build job running while a test reports its
// steps by hand. ShowBubbles leaves IsHide out and relies on the task's default, which shows.
constexpr std::string_view kTrees = R"(
BehaviourTree WorkerBuild: {Root: {Wait: 100}}
BehaviourTree HideBubbles: {Root: {SwitchWorkerBubble: {FilterType: AllWorkers, IsHide: true}}}
BehaviourTree ShowBubbles: {Root: {SwitchWorkerBubble: {FilterType: AllWorkers}}}
)";

using test::FakeWidget;
using test::MakeFakeWidget;

constexpr std::int64_t kWorker = 1;
constexpr std::int64_t kHut = 600;

class WorkerBubbleTest : public test::WorkerTest
{
protected:
    // Runs the setup in a fixed order: the prefab is registered and the widget manager is up
    // before any worker exists that could open a bubble.
    WorkerBubbleTest() : WorkerTest(kTables, kTrees)
    {
        UseTree("WorkerBuild");
        test::AllowError("ui_widgets_roots");
        Resources->Add(UIWnd::GetUIPrefabPath("FakeBubble"), New<engine::Node>("FakeBubble"));
        StartWidgets();
        AddWorker(kWorker);
        AddBuilding(kHut, XCfg::BuildingIDType::BuildingHut, 45, 45);
    }

    // Closes the worker's bubbles while the widget manager still runs, since their widgets belong
    // to it, and leaves the base class for last. Bubbles of other workers are not covered, so a
    // test that opens some closes them itself.
    void TearDown() override
    {
        WorkerBubbleMgr::I().CloseAllWorkerBubbles(kWorker);
        UnifyWidgetMgr::I().DeInit();
        WorkerTest::TearDown();
    }

    // Kept apart from the constructor because the log-out test has to start the widgets a second
    // time after a DeInit. Both widget types are built by MakeFakeWidget, so icon bubbles work
    // here without their real view.
    static void StartWidgets()
    {
        UnifyWidgetMgr::I().Init();
        UnifyWidgetMgr::I().RegisterType<FakeWidget>(&MakeFakeWidget, "", true);
        UnifyWidgetMgr::I().RegisterType<UnifyIconBubble>(&MakeFakeWidget, std::string(WidgetRgsConf::StyleWorker),
                                                          true);
        UnifyWidgetMgr::I().CutCategory(WidgetCategory::City);
    }

    // Opens a bubble for the fixture's worker and returns its id, which is the handle for closing
    // it and for finding its widget.
    static std::int64_t Open(int priority)
    {
        return WorkerBubbleMgr::I().OpenWorkerBubble<FakeWidget>(kWorker, priority);
    }
    // Gives 0 when the worker has no bubble.
    static std::int64_t Shown() { return WorkerBubbleMgr::I().GetWorkerCurBubbleId(kWorker); }
    // The bubble must still be open, as its game object is dereferenced without a check.
    static Vector3 PosOf(std::int64_t bubble) { return UnifyWidgetMgr::I().GetBubbleGameObject(bubble)->Position(); }
};

// Follows the worker's list through its changes. After priorities 5, 1 and 3 it is a, b, c,
// because neither newcomer reaches the head's 5 and so nothing is sorted. Closing a therefore
// brings up b with priority 1, although c has 3.
TEST_F(WorkerBubbleTest, OnlyTheHeadOfTheListShowsAndALowerBubbleIsNotSortedIn)
{
    const std::int64_t a = Open(5);
    const std::int64_t b = Open(1);
    const std::int64_t c = Open(3);
    EXPECT_EQ(Shown(), a);
    // A bubble that waits behind the head stays open and is parked at the hide position.
    EXPECT_EQ(PosOf(b), WorkerBubbleMgr::m_HidePos);
    WorkerBubbleMgr::I().CloseWorkerBubble(kWorker, a);
    EXPECT_EQ(Shown(), b);
    EXPECT_EQ(PosOf(b), Body(kWorker).Pos + Vector3(0, WorkerBubbleMgr::m_GroundOffsetY, 0));
    EXPECT_EQ(PosOf(c), WorkerBubbleMgr::m_HidePos);

    // A bubble of equal or higher priority sorts the list and shows at once.
    const std::int64_t d = Open(3);
    // The newcomer d has 3 against the head's 1, so the list is sorted to c, d, b. Of the two with
    // priority 3 the one opened earlier stays in front, which is why c shows and not d.
    EXPECT_EQ(Shown(), c);
    EXPECT_THAT(*WorkerBubbleMgr::I().GetWorkerBubbles(kWorker), testing::ElementsAre(c, d, b));
    // A worker without bubbles has no list at all, so callers must be ready for null.
    EXPECT_EQ(WorkerBubbleMgr::I().GetWorkerBubbles(404), nullptr);
    // Buildings keep their bubbles in a manager of their own, which the worker's bubbles leave
    // untouched.
    EXPECT_EQ(BuildBubbleMgr::I().GetBuildCurBubbleId(kHut), 0);
}

// Hides and shows the bubbles of two workers through behaviour trees, with two bubbles on the
// first worker and one on the second.
TEST_F(WorkerBubbleTest, ATreeHidesEveryBubbleOfTheFilteredWorkersAndShowsTheSameAgain)
{
    AddWorker(2);
    const std::vector<std::int64_t> bubbles = {Open(5), Open(1),
                                               WorkerBubbleMgr::I().OpenWorkerBubble<FakeWidget>(2, 1)};
    const auto shown = [&] {
        std::vector<bool> states;
        for (const std::int64_t bubble : bubbles) {
            states.push_back(UnifyWidgetMgr::I().Driver()->IsShown(UnifyWidgetMgr::I().GetBubbleGameObject(bubble)));
        }
        return states;
    };
    const std::vector<bool> before = shown();
    // The second bubble waits behind the first, yet it counts as shown here: the driver's flag is
    // separate from parking at the hide position. Hiding by tree changes this flag.
    ASSERT_EQ(before, std::vector<bool>(3, true));
    const auto run = [](const char* name) {
        // A new tree is built from the baked asset for each run, and one tick has to be enough for
        // it to succeed.
        const Ptr<engine::BehaviourTree> tree =
            New<engine::BehaviourTree>(*test::BakedContent::Load<engine::TreeAsset>(name));
        tree->Enable();
        tree->Tick();
        EXPECT_EQ(tree->Status(), engine::TaskStatus::Success) << name;
    };
    run("HideBubbles");
    EXPECT_EQ(shown(), std::vector<bool>(3, false));
    run("ShowBubbles");
    EXPECT_EQ(shown(), before);
    // TearDown closes the bubbles of the fixture's worker alone, so those of worker 2 are closed
    // here.
    WorkerBubbleMgr::I().CloseAllWorkerBubbles(2);
}

// Opens priorities 5, 1 and 3 on the hut and closes them one by one: the shown bubble goes from a
// to c and then to 0, since b is already gone when a closes.
TEST_F(WorkerBubbleTest, ABuildingShowsItsFirstBubbleAndClosingTheShownOneShowsTheNext)
{
    SingletonConfig<BuildingInteractionConfig>::Set(New<BuildingInteractionConfig>());
    BuildBubbleMgr& builds = BuildBubbleMgr::I();
    const std::int64_t a = builds.OpenBuildBubble<FakeWidget>(kHut, 5);
    const std::int64_t b = builds.OpenBuildBubble<FakeWidget>(kHut, 1);
    const std::int64_t c = builds.OpenBuildBubble<FakeWidget>(kHut, 3);
    EXPECT_EQ(builds.GetBuildCurBubbleId(kHut), a);

    // A hidden bubble goes without a change of the shown one.
    builds.CloseBuildBubble(kHut, b);
    EXPECT_EQ(builds.GetBuildCurBubbleId(kHut), a);
    EXPECT_EQ(PosOf(c), BuildBubbleMgr::m_HidePos);

    builds.CloseBuildBubble(kHut, a);
    EXPECT_EQ(builds.GetBuildCurBubbleId(kHut), c);
    // The next bubble must be moved from the hide position to the building's mount point when it
    // becomes the shown one.
    EXPECT_EQ(PosOf(c), BuildMgrExtend::I().GetBuildBubbleMountPoint(kHut));
    builds.CloseBuildBubble(kHut, c);
    EXPECT_EQ(builds.GetBuildCurBubbleId(kHut), 0);
}

// Sends the worker into the water and back, and measures the bubble's height at every frame. The
// offset over the worker has to glide between its land and water values instead of jumping.
TEST_F(WorkerBubbleTest, ADivingWorkersBubbleSinksAStepAtATimeAndRisesAgainWhenItClimbsOut)
{
    Open(1);
    Body(kWorker).FlashTo({41.5F, 0, 50.5F}, Vector3(), true);
    // Measured against the body, so that the worker's own rise and fall does not count as movement
    // of the bubble.
    const auto height = [] { return WorkerBubbleMgr::I().GetWorkerBubblePos(kWorker).y - Body(kWorker).Pos.y; };
    EXPECT_FLOAT_EQ(height(), 2.0F);
    // Into the water and back onto the deck.
    const WorkerPath out{Body(kWorker).Pos, {35.5F, 0, 50.5F}, {41.5F, 0, 50.5F}};
    Body(kWorker).RunTo(&out, Vector3());
    float last = height();
    float lowest = last;
    bool dived = false;
    bool climbed = false;
    // Ends when the worker's action is over; the 2000 frames are a bound that keeps a stuck worker
    // from hanging the test.
    for (int frame = 0; frame < 2000 && Body(kWorker).ActionState() != WorkerActionState::None; ++frame) {
        Step();
        // Diving and Debarkation are passing states, so they are collected over the whole run and
        // checked afterwards.
        dived |= Body(kWorker).ActionState() == WorkerActionState::Diving;
        climbed |= Body(kWorker).ActionState() == WorkerActionState::Debarkation;
        const float now = height();
        // The offset may change by at most OffSetUndueSpeed in a step, with a small margin for
        // float rounding.
        EXPECT_LE(std::abs(now - last), WorkerBubbleMgr::OffSetUndueSpeed + 1e-5F);
        lowest = std::min(lowest, now);
        last = now;
    }
    EXPECT_TRUE(dived);
    EXPECT_TRUE(climbed);
    EXPECT_LT(lowest, 2.0F);
    // The offset may approach the water value but must not go below it; the test does not ask that
    // it gets all the way there.
    EXPECT_GE(lowest, WorkerBubbleMgr::m_WaterOffsetY);
}

TEST_F(WorkerBubbleTest, AWorkerThatLeavesTheCityTakesItsBubblesAndItsMarkWithIt)
{
    // Must exist before the worker runs, because it places its mark in response to the run.
    const Ptr<WorkerPathOptimizeSystem> marks = New<WorkerPathOptimizeSystem>();
    const std::int64_t a = Open(5);
    const std::int64_t b = Open(1);
    const WorkerPath way{Body(kWorker).Pos, {44.5F, 0, 50.5F}};
    Body(kWorker).RunTo(&way, Vector3());
    ASSERT_NE(marks->MarkOf(kWorker), nullptr);
    // Copied, because MarkOf gives null once the worker is gone and the cell is still needed to
    // test its label.
    const base::Vector2Int mark = *marks->MarkOf(kWorker);
    // Adding a label that the cell already carries returns false, which serves here as proof that
    // the cell is taken. After the deletion the same call returns true.
    EXPECT_FALSE(City::CityBlockPathMgr::I().AddPathGridLabel(mark, City::PathGridLabel::WorkerPlace));

    City::CityEntityMgr::I().DeleteEntity(kWorker, false);
    EXPECT_FALSE(UnifyWidgetMgr::I().IsOpened(a));
    EXPECT_FALSE(UnifyWidgetMgr::I().IsOpened(b));
    EXPECT_EQ(Shown(), 0);
    EXPECT_EQ(marks->MarkOf(kWorker), nullptr);
    EXPECT_TRUE(City::CityBlockPathMgr::I().AddPathGridLabel(mark, City::PathGridLabel::WorkerPlace));
    // The successful check above has itself put a label on the cell, so it is taken off again.
    City::CityBlockPathMgr::I().RemovePathGridLabel(mark, City::PathGridLabel::WorkerPlace);
    marks->DeInit();
}

TEST_F(WorkerBubbleTest, ALogOutForgetsEveryBubbleSoThatTheNextLogInsShowAndLeaveWithTheirWorkers)
{
    // A hint of high priority is still open when the log-out comes.
    Open(10);
    // The log-out takes the widgets with the city, and the next log-in's module creation drops every listener.
    UnifyWidgetMgr::I().DeInit();
    WorkerBubbleMgr::I().DeInit();
    BuildBubbleMgr::I().DeInit();
    // The listeners are dropped here, so WorkerBubbleMgr has to be initialised after this line. In
    // the other order it would miss the worker's deletion below and leave the job bubble open.
    EventMgr::I().Init();
    StartWidgets();
    WorkerBubbleMgr::I().Init();

    // The priority of 1 is below the 10 of the bubble from before the log-out. If the old list had
    // survived, that bubble would still be its head and this one would wait behind it.
    const std::int64_t job = Open(1);
    EXPECT_EQ(Shown(), job);
    EXPECT_THAT(*WorkerBubbleMgr::I().GetWorkerBubbles(kWorker), testing::ElementsAre(job));
    EXPECT_EQ(PosOf(job), Body(kWorker).Pos + Vector3(0, WorkerBubbleMgr::m_GroundOffsetY, 0));
    City::CityEntityMgr::I().DeleteEntity(kWorker, false);
    EXPECT_FALSE(UnifyWidgetMgr::I().IsOpened(job));
    EXPECT_EQ(Shown(), 0);
}

TEST_F(WorkerBubbleTest, TwoWorkersMarkOneCellOnlyOnceAndAWorkerHoldsOneMark)
{
    const Ptr<WorkerPathOptimizeSystem> marks = New<WorkerPathOptimizeSystem>();
    AddWorker(2);
    // Both paths end at (44.5, 50.5), which lies in cell (44, 50), so the two workers compete for
    // the same cell.
    const WorkerPath first{Body(kWorker).Pos, {44.5F, 0, 50.5F}};
    const WorkerPath second{Body(2).Pos, {44.5F, 0, 50.5F}};
    Body(kWorker).RunTo(&first, Vector3());
    Body(2).RunTo(&second, Vector3());
    ASSERT_NE(marks->MarkOf(kWorker), nullptr);
    // The cell went to the worker that ran first; the second still runs but holds no mark.
    EXPECT_EQ(marks->MarkOf(2), nullptr);
    const WorkerPath again{Body(kWorker).Pos, {46.5F, 0, 48.5F}};
    Body(kWorker).RunTo(&again, Vector3());
    // The new goal (46.5, 48.5) gives cell (46, 48), and taking it releases the worker's earlier
    // cell.
    EXPECT_EQ(*marks->MarkOf(kWorker), base::Vector2Int(46, 48));
    // The old cell is free again.
    EXPECT_TRUE(City::CityBlockPathMgr::I().AddPathGridLabel({44, 50}, City::PathGridLabel::WorkerPlace));
    // The label on (44, 50) came from the check above and the one on (46, 48) from the worker's
    // run; both are cleared by hand.
    City::CityBlockPathMgr::I().RemovePathGridLabel({44, 50}, City::PathGridLabel::WorkerPlace);
    City::CityBlockPathMgr::I().RemovePathGridLabel({46, 48}, City::PathGridLabel::WorkerPlace);
    marks->DeInit();
}

// Reports job steps by hand for a build command and checks the icon and the march line together.
// Both depend on the step and on who gave the command, so the command has to be in place before
// the event is fired.
TEST_F(WorkerBubbleTest, AJobThePlayerGaveShowsItsIconAndItsTrailUntilTheStepChanges)
{
    const Ptr<WorkerWorkBubbleSystem> icons = New<WorkerWorkBubbleSystem>();
    const Ptr<WorkerMarchLineSystem> lines = New<WorkerMarchLineSystem>();
    WorkerJobCommandMgr::I().CommandExecute(CommandType::Build, kWorker, kHut, CommandSource::Player);
    EventMgr::I().FireEvent({}, TEventWorkerJobStepStateChange{
                                    .WorkerId = kWorker, .JobStepState = JobStepState::GoWorking, .TargetId = kHut});
    const std::int64_t icon = icons->BubbleOf(kWorker);
    EXPECT_NE(icon, 0);
    EXPECT_EQ(Shown(), icon);
    EXPECT_TRUE(lines->HasMarchLine(kWorker));

    EventMgr::I().FireEvent({}, TEventWorkerJobStepStateChange{
                                    .WorkerId = kWorker, .JobStepState = JobStepState::Working, .TargetId = kHut});
    EXPECT_FALSE(UnifyWidgetMgr::I().IsOpened(icon));
    EXPECT_FALSE(lines->HasMarchLine(kWorker));

    // A job that the server gave shows neither.
    EventMgr::I().FireEvent({}, TEventWorkerJobStepStateChange{
                                    .WorkerId = kWorker, .JobStepState = JobStepState::GoWorking, .TargetId = kHut});
    // Worker, job and building stay the same and the source alone changes, so the missing icon and
    // line can be put down to the source.
    WorkerJobCommandMgr::I().CommandExecute(CommandType::Build, kWorker, kHut, CommandSource::Server);
    EventMgr::I().FireEvent({}, TEventWorkerJobStepStateChange{
                                    .WorkerId = kWorker, .JobStepState = JobStepState::GoWorking, .TargetId = kHut});
    EXPECT_EQ(icons->BubbleOf(kWorker), 0);
    EXPECT_FALSE(lines->HasMarchLine(kWorker));

    lines->OpenMarchLine(kWorker, -1);
    // A second call for the same worker, after which a single DeInit still has to leave no line
    // behind.
    lines->OpenMarchLine(kWorker, 2);
    lines->DeInit();
    EXPECT_FALSE(lines->HasMarchLine(kWorker));
    icons->DeInit();
}

} // namespace
} // namespace Q7::ScriptGame::Worker
