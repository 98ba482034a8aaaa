/*
 * Checks the queues that spread map work over frames under a time budget. Actions are put into
 * named queues; each Update takes steps from the queues in the order they were added until the
 * budget is spent, and what is left waits for the next frame. A step is an action's own work or
 * one of its children. The time is faked: a shared clock moves one millisecond for each step of
 * Work, so the number of steps in a frame is exact. A shared log of names shows the order in which
 * the steps ran.
 */
#include "map/layers/FrameAction.h"
#include "map/core/Map.h"
#include "map/loading/StopWatchWrapper.h"
#include "map/module/MapModule.h"
#include "support/base/ExpectedErrors.h"
#include "support/core/CoreTest.h"

#include <gmock/gmock.h>

#include <chrono>
#include <stdexcept>

namespace QEL::Map {
namespace {

using std::chrono::milliseconds;
using testing::ElementsAre;

/// The budgets' clock, which only the test's actions move.
std::chrono::steady_clock::duration& Clock()
{
    // One static value is shared by the stop watch and the actions. It outlives a test, so
    // MakeManager sets it back to zero.
    static std::chrono::steady_clock::duration clock{};
    return clock;
}

/// Work that notes each step in a shared log and spends a millisecond of the budgets' clock.
class Work final : public FrameAction
{
public:
    // The log is held by reference and must outlive the action, also while the action is waiting
    // in a queue.
    Work(std::vector<std::string>& log, std::string name, int32_t id,
         FrameActionType type = FrameActionType::AddTileObject)
        : Log(log), Name(std::move(name)), Id(id), Type(type)
    {}

    int64_t key() const override { return MakeKeyHelper(Id, Type); }
    FrameActionType type() const override { return Type; }
    bool keepAlive() const override { return KeepAlive; }
    bool isEnabled() const override { return Enabled; }

    std::vector<std::string>& Log;
    std::string Name;
    int32_t Id;
    FrameActionType Type;
    bool KeepAlive = false;
    bool Enabled = true;
    bool Throws = false;
    /// Children that the first step of the work adds.
    std::vector<Ptr<FrameAction>> Later;
    // Destroyed counts how often the action was let go, which should come to one at most; Finished
    // counts the calls of OnFinish.
    int Destroyed = 0;
    int Finished = 0;

protected:
    void DoImpl() override
    {
        // Name and time are noted before the throw, so a failing step still shows in the log and
        // still costs budget.
        Log.push_back(Name);
        Clock() += milliseconds(1);
        if (Throws) {
            throw std::runtime_error("the work failed");
        }
        AddChildActions(Later);
        // Emptied so that a second run of the same work does not add the same children again.
        Later.clear();
    }
    void OnFinish() override { ++Finished; }
    void OnDestroyImpl() override { ++Destroyed; }
};

class FrameActions : public test::CoreTest
{
public:
    /// A manager that reads the budget of 3 ms when it is made.
    static std::unique_ptr<FrameActionManager> MakeManager()
    {
        // Clock and setting must be in place before the manager exists, as it takes its budget
        // over when it is made. This is static because it runs as a member initialiser, before the
        // fixture is complete.
        Clock() = {};
        StopWatchWrapper::testClock = [] { return Clock(); };
        MapModule::settings().frameActionMaxExecuteTime = 3;
        return std::make_unique<FrameActionManager>();
    }

    void TearDown() override
    {
        // The test clock and the settings are global, and without this reset they would reach into
        // later tests.
        StopWatchWrapper::testClock = nullptr;
        MapModule::settings() = {};
        CoreTest::TearDown();
    }

    Ptr<Work> Make(std::string name, int32_t id, FrameActionType type = FrameActionType::AddTileObject)
    {
        return New<Work>(Steps, std::move(name), id, type);
    }

    // Declared before the manager and so destroyed after it, because queued work refers to this
    // log.
    std::vector<std::string> Steps;
    std::unique_ptr<FrameActionManager> TheManager = MakeManager();
    FrameActionManager& Manager = *TheManager;
};

TEST_F(FrameActions, AFrameRunsStepsUntilItsBudgetIsSpentAndTheRestWaits)
{
    // The setting is in milliseconds and the manager counts in seconds: 3 becomes 0.003.
    EXPECT_DOUBLE_EQ(Manager.oneFrameMaxExecuteTime(), 0.003);
    const int tiles = Manager.AddQueue("front tile queue");
    const int updates = Manager.AddQueue("update tile object queue");
    // A known name gives back the existing queue, so independent callers can share one.
    EXPECT_EQ(Manager.AddQueue("front tile queue"), tiles);
    for (int i = 0; i < 4; ++i) {
        Manager.AddAction(tiles, Make("tile" + std::to_string(i), i), false);
    }
    Manager.AddAction(updates, Make("update", 9), false);
    // The last argument puts the action at the head of the queue, so it runs before the tiles
    // added earlier.
    Manager.AddAction(tiles, Make("first", 7), true);

    // Three steps of a millisecond spend the budget; the second queue waits even though it holds work.
    Manager.Update();
    EXPECT_THAT(Steps, ElementsAre("first", "tile0", "tile1"));
    EXPECT_EQ(Manager.executedActionCount(), 3);
    EXPECT_GE(Manager.thisFrameElapsedSeconds(), 0.003);
    Manager.Update();
    // The second frame has 3 ms again, enough for the two tiles left over and then the first
    // action of the second queue.
    EXPECT_THAT(Steps, ElementsAre("first", "tile0", "tile1", "tile2", "tile3", "update"));
    EXPECT_TRUE(Manager.queue(tiles).empty());
    EXPECT_TRUE(Manager.queue(updates).empty());
    EXPECT_EQ(Manager.currentTimeStamp(), 2);
}

TEST_F(FrameActions, ABudgetOfNothingRunsOneStepAFrame)
{
    Manager.SetOneFrameMaxExecuteTime(0);
    const int first = Manager.AddQueue("a");
    const int second = Manager.AddQueue("b");
    // The later queue gets its turn here because the earlier one is empty. Once both actions of
    // the first queue are in, one runs per frame, and the fourth Update finds nothing to do.
    Manager.AddAction(second, Make("b", 1), false);
    Manager.Update();
    Manager.AddAction(first, Make("a", 2), false);
    Manager.AddAction(first, Make("a2", 3), false);
    Manager.Update();
    Manager.Update();
    Manager.Update();
    EXPECT_THAT(Steps, ElementsAre("b", "a", "a2"));
}

TEST_F(FrameActions, ChildrenRunOneStepAtATimeAfterTheirParent)
{
    const int queue = Manager.AddQueue("terrain tile queue");
    // With no budget each frame takes a single step, so counting frames counts steps.
    Manager.SetOneFrameMaxExecuteTime(0);

    const Ptr<Work> parent = Make("parent", 1);
    parent->AddChildAction(Make("child0", 10));
    parent->AddChildAction(Make("child1", 11));
    Manager.AddAction(queue, parent, false);
    // A parent that adds its children in its own work takes one more step for each.
    const Ptr<Work> adding = Make("adding", 2);
    adding->Later = {Make("late0", 20), Make("late1", 21)};
    Manager.AddAction(queue, adding, false);

    for (int frame = 0; frame < 3; ++frame) {
        // The parent keeps its place in the queue until its last child has run, so "adding" cannot
        // slip in between the children.
        EXPECT_TRUE(Manager.queue(queue).Contains(parent->key()));
        Manager.Update();
    }
    EXPECT_THAT(Steps, ElementsAre("parent", "child0", "child1"));
    EXPECT_EQ(parent->Destroyed, 1);
    // Being let go also resets the position among the children and drops them.
    EXPECT_EQ(parent->nextExecutingChildActionIndex, -1);
    EXPECT_TRUE(parent->childActions.empty());

    for (int frame = 0; frame < 3; ++frame) {
        Manager.Update();
    }
    EXPECT_THAT(Steps, ElementsAre("parent", "child0", "child1", "adding", "late0", "late1"));
    EXPECT_TRUE(Manager.queue(queue).empty());
}

TEST_F(FrameActions, ADisabledActionFinishesWithoutItsChildren)
{
    const Ptr<Work> parent = Make("parent", 1);
    parent->AddChildAction(Make("child", 2));
    // Do returns true once nothing is left to run. Here the parent's own work is done but a child
    // remains, so it returns false and the action counts as running.
    EXPECT_FALSE(parent->Do());
    EXPECT_TRUE(parent->IsRunning());
    parent->Enabled = false;
    // A disabled action reports itself finished at once, so its remaining child never reaches the
    // log.
    EXPECT_TRUE(FrameActionManager::DoAction(*parent));
    EXPECT_THAT(Steps, ElementsAre("parent"));
}

TEST_F(FrameActions, AKeptAliveActionRunsOnceAFrameAtTheTail)
{
    const int queue = Manager.AddQueue("q");
    // One second is far more than these steps of 1 ms can spend, so what ends a frame here is the
    // rule of one run a frame, not the budget.
    Manager.SetOneFrameMaxExecuteTime(1);
    const Ptr<Work> alive = Make("alive", 1);
    alive->KeepAlive = true;
    Manager.AddAction(queue, alive, false);
    Manager.AddAction(queue, Make("once", 2), false);
    Manager.Update();
    Manager.Update();
    // In the first frame "alive" goes back to the tail behind "once" but is not run again; its
    // second run belongs to the second frame.
    EXPECT_THAT(Steps, ElementsAre("alive", "once", "alive"));
    EXPECT_EQ(Manager.queue(queue).size(), 1u);

    // One that has children starts a new round of them each frame.
    const Ptr<Work> cycle = Make("cycle", 3);
    cycle->KeepAlive = true;
    cycle->AddChildAction(Make("child", 4));
    Manager.AddAction(queue, cycle, true);
    Steps.clear();
    Manager.Update();
    Manager.Update();
    // "cycle" was put at the head. Both actions return to the tail in the order they ran, so the
    // second frame repeats the first.
    EXPECT_THAT(Steps, ElementsAre("cycle", "child", "alive", "cycle", "child", "alive"));
    // Two rounds have run by now, yet OnFinish has been counted once.
    EXPECT_EQ(cycle->Finished, 1);

    EXPECT_TRUE(Manager.RemoveAction(queue, alive->key()));
    // The first removal took the action out of the queue, so its key finds nothing now and it is
    // not destroyed a second time.
    EXPECT_FALSE(Manager.RemoveAction(queue, alive->key()));
    EXPECT_EQ(alive->Destroyed, 1);
    EXPECT_EQ(Manager.queue(queue).size(), 1u);
}

TEST_F(FrameActions, RemovalByTypeSparesWorkUnderWayAndByKeyFindsTheLaterOfTwo)
{
    const int queue = Manager.AddQueue("q");
    Manager.SetOneFrameMaxExecuteTime(0);
    const Ptr<Work> running = Make("running", 1, FrameActionType::ShowFrontTile);
    running->AddChildAction(Make("child", 2));
    running->AddChildAction(Make("child", 3));
    Manager.AddAction(queue, running, false);
    Manager.Update();
    // The first frame ran the parent's own work and this one its first child, so one child is left
    // and the action is under way.
    Manager.Update();
    ASSERT_TRUE(running->IsRunning());
    const Ptr<Work> waiting = Make("waiting", 4, FrameActionType::ShowFrontTile);
    const Ptr<Work> other = Make("other", 5, FrameActionType::HideFrontTile);
    Manager.AddAction(queue, waiting, false);
    Manager.AddAction(queue, other, false);
    // Removes "waiting", spares "running" although it has the same type, and leaves "other"
    // because its type differs.
    EXPECT_TRUE(Manager.RemoveActionsOfType(queue, FrameActionType::ShowFrontTile));
    EXPECT_FALSE(Manager.RemoveActionsOfType(queue, FrameActionType::ShowFrontTile2));
    EXPECT_EQ(waiting->Destroyed, 1);
    EXPECT_EQ(running->Destroyed, 0);
    EXPECT_EQ(Manager.queue(queue).size(), 2u);

    // Two of one key stay queued; the key reaches only the later.
    const Ptr<Work> older = Make("older", 6);
    const Ptr<Work> newer = Make("newer", 6);
    Manager.AddAction(queue, older, false);
    Manager.AddAction(queue, newer, false);
    EXPECT_TRUE(Manager.RemoveAction(queue, older->key()));
    EXPECT_EQ(newer->Destroyed, 1);
    EXPECT_EQ(older->Destroyed, 0);
    // The key went with the newer action. The older one can no longer be removed by it, though it
    // is still queued and runs below.
    EXPECT_FALSE(Manager.RemoveAction(queue, older->key()));
    Manager.SetOneFrameMaxExecuteTime(1);
    Manager.Update();
    EXPECT_THAT(Steps, ElementsAre("running", "child", "child", "other", "older"));
    EXPECT_EQ(older->Destroyed, 1);
}

/// Work that takes itself out of its queue while it runs.
class SelfRemoving final : public FrameAction
{
public:
    SelfRemoving(FrameActionManager& manager, int queue) : Manager(manager), Queue(queue) {}

    // A fixed key will do, as no more than one of these is queued at a time.
    int64_t key() const override { return 42; }
    FrameActionType type() const override { return FrameActionType::SetObjectActive; }

    FrameActionManager& Manager;
    int Queue;
    int Destroyed = 0;

protected:
    // The manager is changed from inside its own step. The action must be let go exactly once, not
    // again when the step returns.
    void DoImpl() override { Manager.RemoveAction(Queue, key()); }
    void OnDestroyImpl() override { ++Destroyed; }
};

TEST_F(FrameActions, WorkThatFailsOrRemovesItselfIsLetGoAndTheQueuesGoOn)
{
    const int first = Manager.AddQueue("first");
    const int second = Manager.AddQueue("second");
    Manager.SetOneFrameMaxExecuteTime(1);
    const Ptr<Work> failing = Make("failing", 1);
    failing->Throws = true;
    const Ptr<Work> failingAlive = Make("failing alive", 2);
    failingAlive->Throws = true;
    failingAlive->KeepAlive = true;
    const Ptr<SelfRemoving> removing = New<SelfRemoving>(Manager, first);
    Manager.AddAction(first, failing, false);
    Manager.AddAction(first, failingAlive, false);
    Manager.AddAction(first, removing, false);
    Manager.AddAction(first, Make("after", 3), false);
    Manager.AddAction(second, Make("later queue", 4), false);

    // Announced before the update, because the exceptions are caught and logged as errors instead
    // of reaching the test.
    test::ExpectError("the work failed");
    Manager.Update();
    EXPECT_THAT(Steps, ElementsAre("failing", "failing alive", "after", "later queue"));
    // One error for each of the two failing actions; neither stops the actions behind it or the
    // second queue.
    EXPECT_EQ(test::CountErrors("the work failed"), 2);
    EXPECT_EQ(failing->Destroyed, 1);
    EXPECT_EQ(removing->Destroyed, 1);
    // A failing action that is kept alive goes on running, once a frame.
    EXPECT_EQ(Manager.queue(first).size(), 1u);
    EXPECT_EQ(failingAlive->Destroyed, 0);
    Manager.Update();
    EXPECT_THAT(Steps, ElementsAre("failing", "failing alive", "after", "later queue", "failing alive"));
}

TEST_F(FrameActions, TheMapRunsItsQueuesInItsLateUpdate)
{
    // The map makes its own manager, which reads the 3 ms that the fixture has already put into
    // the settings.
    const Ptr<Map> map = New<Map>("actions", nullptr);
    EXPECT_DOUBLE_EQ(map->frameActionManager().oneFrameMaxExecuteTime(), 0.003);
    const int queue = map->AddFrameActionQueue("terrain tile queue");
    EXPECT_EQ(map->AddFrameActionQueue("terrain tile queue"), queue);
    const Ptr<Work> kept = Make("kept", 1, FrameActionType::SetObjectActive);
    kept->KeepAlive = true;
    map->AddFrameAction(queue, kept, false);
    map->AddFrameAction(queue, Make("gone", 2, FrameActionType::SetObjectActive), false);
    // The key is built from id and type alone, so work can be taken back without a pointer to it.
    EXPECT_TRUE(map->RemoveFrameAction(queue, Work::MakeKeyHelper(2, FrameActionType::SetObjectActive)));
    map->LateUpdate();
    map->LateUpdate();
    EXPECT_THAT(Steps, ElementsAre("kept", "kept"));
    // Being kept alive is no protection from removal by type. Between frames the action merely
    // waits at the tail and is not under way.
    EXPECT_TRUE(map->RemoveFrameActionsOfType(queue, FrameActionType::SetObjectActive));
    map->LateUpdate();
    EXPECT_EQ(Steps.size(), 2u);
}

} // namespace
} // namespace QEL::Map
