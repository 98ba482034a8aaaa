/*
 * Checks that scheduled jobs handle each index once, respect their dependencies and finish before
 * a node's pose is read. Jobs are plain functions that get a context pointer and a range, so
 * Tally, Chain and Gate each pair static job functions with the data these work on. A Gate job
 * placed at the head of a chain holds back what depends on it, which lets a test look at the
 * waiting state for certain before it sets Open.
 */
#include "engine/jobs/JobSystem.h"
#include "engine/scene/Destroy.h"
#include "engine/scene/Node.h"
#include "support/base/BlockUntil.h"
#include "support/engine/EngineTest.h"

#include <atomic>
#include <thread>
#include <vector>

namespace engine {
namespace {

using JobSystemTest = test::EngineTest;

/// Counts, for each index, how often it was handled, and the threads that handled any.
struct Tally
{
    explicit Tally(int length) : Visits(static_cast<std::size_t>(length)) {}

    // Handles the indices from first up to, but not including, first + count. The context is a
    // bare pointer, so the Tally has to outlive its job. Several workers may be in here at once,
    // hence the atomic counters.
    static void Count(void* context, int first, int count)
    {
        auto& tally = *static_cast<Tally*>(context);
        for (int i = first; i < first + count; ++i) {
            ++tally.Visits[static_cast<std::size_t>(i)];
        }
        if (std::this_thread::get_id() != tally.Main) {
            tally.OffMain = true;
        }
    }

    std::vector<std::atomic<int>> Visits;
    // Taken from the thread that constructs the Tally, which therefore has to be the main one.
    std::thread::id Main = std::this_thread::get_id();
    std::atomic<bool> OffMain{false};
};

/// Doubles what the first job wrote; runs only after it, so it reads every index written.
struct Chain
{
    std::vector<int> First;
    std::vector<int> Second;

    static void Write(void* context, int first, int count)
    {
        auto& chain = *static_cast<Chain*>(context);
        for (int i = first; i < first + count; ++i) {
            // Writes i + 1, never 0, so that an index read too early gives 0 and shows in the
            // doubled result.
            chain.First[static_cast<std::size_t>(i)] = i + 1;
        }
    }
    static void Double(void* context, int first, int count)
    {
        auto& chain = *static_cast<Chain*>(context);
        for (int i = first; i < first + count; ++i) {
            chain.Second[static_cast<std::size_t>(i)] = chain.First[static_cast<std::size_t>(i)] * 2;
        }
    }
};

/// Holds its job until it is opened.
struct Gate
{
    static void Wait(void* context, int, int)
    {
        auto& gate = *static_cast<Gate*>(context);
        gate.Entered = true;
        // Occupies its worker until Open is set; a test that forgets to open the gate never gets
        // the job back.
        while (!gate.Open) {
            std::this_thread::yield();
        }
    }

    std::atomic<bool> Entered{false};
    std::atomic<bool> Open{false};
};

TEST_F(JobSystemTest, EveryIndexIsHandledOnceOnTheWorkersWithoutAnyoneWaiting)
{
    // The pairs cover lengths that the batch does not divide, a batch larger than the whole and no
    // indices at all. With length 0 the function may not run on a worker even for an empty range,
    // or OffMain would be set.
    for (const auto& [length, batch] : {std::pair{1000, 3}, {7, 3}, {5, 100}, {0, 3}}) {
        Tally tally(length);
        const JobHandle handle = Jobs::ScheduleParallelFor(&Tally::Count, &tally, length, batch);
        JobHandle::ScheduleBatchedJobs();
        // Nothing but the workers runs it: the handle is not completed here.
        test::BlockUntil([&] { return handle.IsCompleted(); });
        for (const std::atomic<int>& visits : tally.Visits) {
            EXPECT_EQ(visits, 1) << length << " by " << batch;
        }
        EXPECT_EQ(tally.OffMain, length > 0);
    }
    EXPECT_GE(Jobs::WorkerCount(), 1);
}

TEST_F(JobSystemTest, AJobRunsOnlyAfterTheOneItDependsOn)
{
    constexpr int kLength = 3000;
    Chain chain{std::vector<int>(kLength), std::vector<int>(kLength)};
    Gate gate;
    const JobHandle held = Jobs::ScheduleParallelFor(&Gate::Wait, &gate, 1, 1);
    // The batches of 7 and 5 do not line up: indices 5 to 9 of the second job need the first job's
    // batches 0 to 6 and 7 to 13. Only waiting for the whole first job is enough.
    const JobHandle first = Jobs::ScheduleParallelFor(&Chain::Write, &chain, kLength, 7, held);
    JobHandle second = Jobs::ScheduleParallelFor(&Chain::Double, &chain, kLength, 5, first);
    JobHandle::ScheduleBatchedJobs();
    // Once the gate's job is running, the two jobs behind it are held by their dependency and not
    // merely by a late start.
    test::BlockUntil([&] { return gate.Entered.load(); });
    EXPECT_FALSE(first.IsCompleted());
    EXPECT_FALSE(second.IsCompleted());

    gate.Open = true;
    second.Complete();
    EXPECT_TRUE(second.IsCompleted());
    EXPECT_TRUE(first.IsCompleted());
    for (int i = 0; i < kLength; ++i) {
        ASSERT_EQ(chain.Second[static_cast<std::size_t>(i)], 2 * (i + 1)) << i;
    }
    // A handle stays completed after its job's record serves later jobs.
    const JobHandle later = Jobs::ScheduleParallelFor(&Chain::Write, &chain, kLength, 7);
    EXPECT_TRUE(first.IsCompleted());
    // The job writes into the local chain, so it has to end before the test returns.
    JobHandle(later).Complete();
}

TEST_F(JobSystemTest, ALookAtANodeWaitsForTheTransformJobsAndTheDestroyedAreLeftOut)
{
    std::vector<Ref<Node>> nodes;
    for (int i = 0; i < 40; ++i) {
        nodes.push_back(Node::Create("n" + std::to_string(i)));
    }
    DestroyImmediate(nodes[5]);
    // Sets the height to the index in the list. The destroyed node 5 is passed over without
    // closing the gap, so node 39 still gets 39 and not 38.
    const auto raise = [](void*, int index, Node& node) { node.SetLocalPosition({0, static_cast<float>(index), 0}); };
    Gate gate;
    const JobHandle held = Jobs::ScheduleParallelFor(&Gate::Wait, &gate, 1, 1);
    const JobHandle moved = Jobs::ScheduleTransforms(raise, nullptr, nodes, held);
    JobHandle::ScheduleBatchedJobs();
    test::BlockUntil([&] { return gate.Entered.load(); });
    EXPECT_FALSE(moved.IsCompleted());

    // The main thread asks for a pose while the move waits, and the gate opens only then: the question waits for
    // the move to end.
    std::atomic<bool> asking{false};
    // Another thread has to open the gate, because the main thread is about to block on the pose
    // and could not do it itself.
    std::jthread opener([&] {
        test::BlockUntil([&] { return asking.load(); });
        gate.Open = true;
    });
    asking = true;
    EXPECT_FLOAT_EQ(nodes[39]->LocalPosition().y, 39);
    EXPECT_TRUE(moved.IsCompleted());
    for (int i = 0; i < 40; ++i) {
        if (i != 5) {
            EXPECT_FLOAT_EQ(nodes[static_cast<std::size_t>(i)]->Position().y, static_cast<float>(i));
        }
    }
}

} // namespace
} // namespace engine
