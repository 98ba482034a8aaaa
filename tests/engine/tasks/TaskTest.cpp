#include "engine/loop/Time.h"
#include "engine/scene/Node.h"
#include "engine/tasks/Combine.h"
#include "engine/tasks/CompletionSource.h"
#include "engine/tasks/MainThread.h"
#include "engine/tasks/ThreadPool.h"
#include "engine/tasks/Wait.h"
#include "support/base/BlockUntil.h"
#include "support/base/TestChild.h"
#include "support/engine/EngineTest.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

namespace engine {
namespace {

using testing::ElementsAre;
using Trace = std::vector<std::string>;
using Tasks = test::EngineTest;

Task<> Note(Trace* trace, std::string text, Task<> after)
{
    co_await after;
    trace->push_back(text);
}

Task<int> FailNextFrame()
{
    co_await NextFrame();
    throw std::runtime_error("sunk");
}

/// Notes its name and frame once the wait is over, cancelled or not, then does what it was given.
Task<> NoteAfter(Trace* trace, std::string name, Wait wait, std::function<void()> then = {})
{
    try {
        co_await wait;
    } catch (const Cancelled&) {
        name += " cancelled";
    }
    trace->push_back(name + " " + std::to_string(Time::FrameCount()));
    if (then) {
        then();
    }
}

struct Mover : Object
{
    Task<> MoveLater()
    {
        co_await Delay(1);
        Resumed = true;
        Target->SetPosition(Vector3::One);
    }

    Ref<Node> Target;
    bool Resumed = false;
};

TEST_F(Tasks, WaitsEndInOrderAndFollowTheirOwnClock)
{
    Trace trace;
    Time::SetTimeScale(0.5f);
    Note(&trace, "scaled", AsTask(Delay(0.2)));
    Note(&trace, "unscaled", AsTask(DelayUnscaled(0.2)));
    Note(&trace, "end", AsTask(EndOfFrame()));
    Note(&trace, "next", AsTask(NextFrame()));
    Note(&trace, "at once", AsTask(WaitUntil([] { return true; })));

    RunFor(0.2);
    EXPECT_THAT(trace, ElementsAre("at once", "next", "end", "unscaled"));
    RunFor(0.2);
    EXPECT_EQ(trace.back(), "scaled");
    Time::SetTimeScale(1);
}

// Delays, conditions and cancels in one list, with those that continued leaving holes in it: each continues in the
// frame where it is over, in the order in which the waits began, and a cancel reaches a wait behind its canceller in
// the same pass and one before it in the next.
TEST_F(Tasks, WaitsOverInOnePassContinueInTheOrderTheyBegan)
{
    Trace trace;
    Trace expected;
    const int start = Time::FrameCount();
    const auto frames = [](int count) { return count * static_cast<double>(kFrame); };
    const auto at = [&](int frame) { return std::to_string(start + frame); };
    const CancellationSource early;
    const CancellationSource late;
    bool isSet = false;
    NoteAfter(&trace, "next", NextFrame());
    NoteAfter(&trace, "early", Delay(10, early.Token()));
    NoteAfter(&trace, "a", Delay(frames(2)), [&] { isSet = true; });
    NoteAfter(&trace, "b", WaitUntil([&] { return isSet; }));
    NoteAfter(&trace, "c", Delay(frames(3), CancellationSource().Token()), [&] {
        early.Cancel();
        late.Cancel();
    });
    NoteAfter(&trace, "late", Delay(10, late.Token()));
    constexpr int kDelays = 24;
    for (int count = kDelays; count >= 1; --count) {
        NoteAfter(&trace, "d" + std::to_string(count), Delay(frames(count)));
    }
    StepFrames(kDelays);

    expected = {"next " + at(1),
                "d1 " + at(1),
                "a " + at(2),
                "b " + at(2),
                "d2 " + at(2),
                "c " + at(3),
                "late cancelled " + at(3),
                "d3 " + at(3),
                "early cancelled " + at(4),
                "d4 " + at(4)};
    for (int count = 5; count <= kDelays; ++count) {
        expected.push_back("d" + std::to_string(count) + " " + at(count));
    }
    EXPECT_EQ(trace, expected);
    EXPECT_EQ(detail::UnfinishedTaskCount(), 0u);
}

TEST_F(Tasks, AMemberTaskKeepsItsObjectAndSurvivesTheLossOfItsNodes)
{
    Ptr<Mover> owner = New<Mover>();
    const Ref<Mover> mover = owner;
    mover->Target = Node::Create("target");
    const Task<> moving = mover->MoveLater();
    Destroy(mover->Target);
    owner = nullptr;

    RunFor(0.9);
    EXPECT_FALSE(mover->Resumed);
    RunFor(0.1);
    EXPECT_THROW(moving.Result(), NullReference);
    EXPECT_FALSE(mover);
}

TEST_F(Tasks, OnlyAnExceptionThatNobodyReceivesIsLogged)
{
    EXPECT_THROW(Await(FailNextFrame()), std::runtime_error);

    const CancellationSource source;
    AsTask(Delay(5, CancellationSource(source.Token()).Token()));
    source.CancelAfter(1);
    RunFor(1.1);
    EXPECT_EQ(detail::UnfinishedTaskCount(), 0u);

    test::ExpectError("sunk");
    FailNextFrame();
    Step();
    EXPECT_EQ(test::CountErrors(), 1);
}

TEST_F(Tasks, ACompletionSourceResumesInsideTheCallAndCancelsWhenDropped)
{
    Trace trace;
    const CompletionSource<int> source;
    Note(&trace, "first", source.GetTask());
    Note(&trace, "second", source.GetTask());
    EXPECT_TRUE(source.TrySetResult(7));
    EXPECT_THAT(trace, ElementsAre("first", "second"));
    EXPECT_FALSE(source.TrySetResult(8));
    EXPECT_EQ(source.GetTask().Result(), 7);

    const Task<> abandoned = CompletionSource<>().GetTask();
    EXPECT_TRUE(Await(WasCancelled(abandoned)));
}

TEST_F(Tasks, CombinationsEndWithTheRightMember)
{
    const CancellationSource source;
    const Task<> slow = AsTask(Delay(2));
    const Task<std::size_t> any = WhenAny({slow, AsTask(Delay(1))});
    const Task<> all = WhenAll({FailNextFrame(), slow});
    const Task<bool> tooSlow = EndsWithin(slow, 1);
    const Task<bool> inTime = EndsWithin(slow, 3);
    const Task<> abandoned = UntilCancelled(slow, source.Token());

    RunFor(1.5);
    source.Cancel();
    EXPECT_THROW(abandoned.Result(), Cancelled);
    EXPECT_EQ(any.Result(), 1u);
    EXPECT_FALSE(tooSlow.Result());
    EXPECT_FALSE(all.IsCompleted());
    RunFor(0.5);
    EXPECT_THROW(all.Result(), std::runtime_error);
    EXPECT_TRUE(inTime.Result());
}

TEST_F(Tasks, PoolJobsComeBackOnTheMainThreadAndStopAtShutdown)
{
    EXPECT_FALSE(Await(RunOnThreadPool([] { return MainThread::IsCurrent(); })));
    EXPECT_THROW(Await(RunOnThreadPool([] { throw std::runtime_error("leak"); })), std::runtime_error);

    std::vector<int> order;
    Await(RunOnThreadPool([&] {
        for (int i = 0; i < 3; ++i) {
            MainThread::Post([&order, i] { order.push_back(i); });
        }
    }));
    EXPECT_THAT(order, ElementsAre(0, 1, 2));

    RunOnThreadPool([](std::stop_token stop) {
        while (!stop.stop_requested()) {
            std::this_thread::yield();
        }
    });
    FrameLoop::Shutdown();
    EXPECT_EQ(detail::UnfinishedTaskCount(), 0u);
}

// Read by the job of the test below until the pool stops it; it goes with the statics as the process ends.
const std::vector<std::string> kExitWords(256, std::string(48, 'w'));
constexpr const char* kExitVariable = "Q7_POOL_EXIT_CHILD";

// A program that returns from main, or calls exit, with its engine still running: the job must have stopped before
// the statics go. Under the sanitizers a job that reads them later ends the child with a report.
TEST(PoolExit, AJobThatRunsAsTheProcessEndsStopsBeforeTheStaticsGo)
{
    test::TestChild child("PoolExitChild.*", {std::string(kExitVariable) + "=1"}, "exit:");
    ASSERT_TRUE(child.WaitFor("running")) << child.Output;
    EXPECT_EQ(child.Wait(), 0) << child.Output;
}

/// The process of the test above; it does nothing when it runs by itself.
TEST(PoolExitChild, EndsTheProcessWhileAJobRuns)
{
    if (!std::getenv(kExitVariable)) {
        GTEST_SKIP() << "only as the child of PoolExit";
    }
    std::atomic<bool> running = false;
    RunOnThreadPool([&running](const std::stop_token& stop) {
        std::size_t letters = 0;
        while (!stop.stop_requested()) {
            for (const std::string& word : kExitWords) {
                letters += word.size();
            }
            running = true;
        }
        return letters;
    });
    test::BlockUntil([&] { return running.load(); });
    std::printf("exit:running\n");
    std::fflush(stdout);
    std::exit(0);
}

} // namespace
} // namespace engine
