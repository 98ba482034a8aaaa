/*
 * Checks the life of a behaviour tree under its manager: started by path, ticked, reported through
 * a callback, then forgotten. Start returns a positive id, or 0 if the asset is missing, and the
 * id stays unfinished until the callback has returned. A tree ends by itself in a tick, by Stop or
 * by DeInit, and its callback runs in each case. The callbacks may call back into the manager, so
 * the order of reporting, aborting and removing is what these tests pin down.
 */
#include "script/trees/BehaviorTreeMgr.h"
#include "engine/trees/BehaviourTree.h"
#include "support/script/ScriptTest.h"

#include <gmock/gmock.h>

#include <vector>

namespace Q7::ScriptCore {
namespace {

class BehaviorTreeMgrTest : public test::ScriptTest
{
protected:
    // Quick ends in its first tick, Slow outlasts a test, and Idle reads its waiting time from a
    // variable that the caller can replace.
    void SetUp() override
    {
        StartScript(R"(
folder: Assets/Q7/Res/BehaviorTree
BehaviourTree Quick: {Root: {Wait: 0}}
BehaviourTree Slow: {Root: {Wait: 10}}
BehaviourTree Worker/Idle: {Variables: {Rest: 0}, Root: {Wait: {Seconds: {Variable: Rest}}}}
)");
    }

    void TearDown() override
    {
        // A tree that still runs gets its callback here, after the test body's locals are gone. A
        // callback that captures such locals must therefore have been reported before the test
        // ends.
        Mgr.DeInit();
        ScriptTest::TearDown();
    }

    static constexpr const char* kQuick = "Assets/Q7/Res/BehaviorTree/Quick.asset";
    static constexpr const char* kSlow = "Assets/Q7/Res/BehaviorTree/Slow.asset";
    BehaviorTreeMgr& Mgr = BehaviorTreeMgr::I();
};

TEST_F(BehaviorTreeMgrTest, ATreeThatEndsInItsFirstTickIsReportedInThatTick)
{
    int reports = 0;
    // The callback reads the very id that this call initialises. That works because Start does not
    // run the callback itself; it comes with the tick.
    const std::int64_t id = Mgr.Start(kQuick, {}, [&](const Ptr<BehaviourTree>& tree) {
        ++reports;
        // The tree still counts as running inside its own callback and is marked finished after
        // it.
        EXPECT_FALSE(Mgr.IsFinish(id));
        EXPECT_EQ(tree->Status(), TaskStatus::Success);
    });
    EXPECT_GT(id, 0);
    EXPECT_FALSE(Mgr.IsFinish(id));
    Mgr.Tick();
    EXPECT_EQ(reports, 1);
    EXPECT_TRUE(Mgr.IsFinish(id));
    EXPECT_EQ(Mgr.GetTree(id), nullptr);
}

// The short name is looked up in the Worker folder below the tree folder. The value passed in
// replaces the asset's own: Rest is 2 and not 0.
TEST_F(BehaviorTreeMgrTest, AWorkerTreeLiesInTheWorkerFolderAndTakesItsVariables)
{
    const std::int64_t id = Mgr.WorkerTreeStart("Idle", {{"Rest", TreeValue(2.0)}});
    ASSERT_GT(id, 0);
    EXPECT_EQ(Mgr.GetTree(id)->GetVariable("Rest").As<double>(), 2.0);

    test::ExpectError("asset not exist: Assets/Q7/Res/BehaviorTree/Missing.asset");
    test::ExpectError("Fail to load external behavior tree form Assets/Q7/Res/BehaviorTree/Missing.asset");
    EXPECT_EQ(Mgr.Start("Assets/Q7/Res/BehaviorTree/Missing.asset"), 0);
}

// The callback comes before the abort, so it sees the tree still enabled and can take it over.
// Stopping the same id from within the callback does nothing, which keeps it from calling itself
// without end.
TEST_F(BehaviorTreeMgrTest, StopReportsFirstThenAbortsUnlessTheOwnerTookTheTreeBack)
{
    bool enabledInCallback = false;
    const std::int64_t plain = Mgr.Start(kSlow, {}, [&](const Ptr<BehaviourTree>& tree) {
        enabledInCallback = tree->IsEnabled();
        Mgr.Stop(plain); // its callback runs already: nothing
    });
    // Fetched before the stop, since the manager no longer finds the tree afterwards.
    const Ptr<BehaviourTree> plainTree = Mgr.GetTree(plain);
    Mgr.Stop(plain);
    EXPECT_TRUE(enabledInCallback);
    EXPECT_FALSE(plainTree->IsEnabled());
    EXPECT_TRUE(Mgr.IsFinish(plain));

    // The owner releases the tree in the callback and runs it again for itself: the stop leaves it running.
    const std::int64_t reused = Mgr.Start(kSlow, {}, [&](const Ptr<BehaviourTree>& tree) {
        Mgr.ReleaseTree(tree);
        tree->Enable();
    });
    const Ptr<BehaviourTree> reusedTree = Mgr.GetTree(reused);
    Mgr.Stop(reused);
    EXPECT_TRUE(reusedTree->IsEnabled());
    // An id that has finished and one that was never given out are both ignored.
    Mgr.Stop(reused);
    Mgr.Stop(12345);
}

// The first callback stops a tree that the same tick has yet to finish and starts another. The
// stopped one must be heard once, not twice, and the new one must wait for the second tick.
TEST_F(BehaviorTreeMgrTest, CallbacksMayStartAndStopTreesWhileTheTickRuns)
{
    std::vector<std::string> heard;
    std::int64_t second = 0;
    std::int64_t started = 0;
    const std::int64_t first = Mgr.Start(kQuick, {}, [&](const Ptr<BehaviourTree>&) {
        heard.emplace_back("first");
        Mgr.Stop(second);
        started = Mgr.Start(kQuick, {}, [&](const Ptr<BehaviourTree>&) { heard.emplace_back("started"); });
    });
    second = Mgr.Start(kQuick, {}, [&](const Ptr<BehaviourTree>&) { heard.emplace_back("second"); });
    const std::int64_t slow = Mgr.Start(kSlow);

    Mgr.Tick();
    EXPECT_THAT(heard, testing::ElementsAre("first", "second"));
    EXPECT_TRUE(Mgr.IsFinish(first));
    EXPECT_TRUE(Mgr.IsFinish(second));
    EXPECT_FALSE(Mgr.IsFinish(started));
    EXPECT_FALSE(Mgr.IsFinish(slow));

    Mgr.Tick();
    EXPECT_THAT(heard, testing::ElementsAre("first", "second", "started"));
}

TEST_F(BehaviorTreeMgrTest, DeInitStopsEveryTreeAndTheManagerStartsAfresh)
{
    int stopped = 0;
    for (int i = 0; i < 3; ++i) {
        Mgr.Start(kSlow, {}, [&](const Ptr<BehaviourTree>& tree) {
            ++stopped;
            EXPECT_TRUE(tree->IsEnabled());
        });
    }
    // Init keeps the trees that were started before it, as the count of three after DeInit shows.
    Mgr.Init();
    Mgr.DeInit();
    EXPECT_EQ(stopped, 3);

    Mgr.Init();
    bool reported = false;
    Mgr.Start(kQuick, {}, [&](const Ptr<BehaviourTree>&) { reported = true; });
    // After Init the frame ticks the manager, so no call to Tick is needed.
    Step();
    EXPECT_TRUE(reported);
}

} // namespace
} // namespace Q7::ScriptCore
