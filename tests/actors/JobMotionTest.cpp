/*
 * Plays curve and function motions on nodes through the shared JobMotion, steps the game time and
 * compares the poses. A target made by MakeMotionTarget carries its node, a delay in milliseconds
 * and four parameters; it waits after PlayCurve or PlayFunc until the next update puts it in the
 * set of its curve or function. Expected times therefore count from that first step, not from the
 * call. An update schedules jobs that may still run when it returns, and the next update completes
 * them before it schedules its own.
 */
#include "actors/motion/JobMotion.h"

#include "core/module/ModuleMgr.h"
#include "engine/scene/Destroy.h"
#include "net/time/GameTime.h"
#include "support/base/BlockUntil.h"
#include "support/core/CoreTest.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace Q7::ScriptCore {
namespace {

/// A motion function that raises its targets by one unit a run, but only once its gate is open.
struct HeldRise
{
    // Atomic, because a job thread runs Run while the test thread reads Entered and sets Open.
    // They are static since a motion function is a plain function pointer and can carry no state
    // of its own.
    static inline std::atomic<bool> Entered{false};
    static inline std::atomic<bool> Open{false};

    static void Run(int count, const MotionData*, MotionFrame* frame)
    {
        Entered = true;
        // Bounded, so that an update that waited for its own jobs fails the test instead of hanging it.
        const auto deadline = std::chrono::steady_clock::now() + test::kHangLimit;
        while (!Open && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::yield();
        }
        for (int i = 0; i < count; ++i) {
            frame[i].Pos.y += 1;
            frame[i].Dirty = true;
        }
    }
};

class JobMotionTest : public test::CoreTest
{
protected:
    JobMotionTest()
    {
        // A test that ran before in this process, as `--gtest_repeat` runs them, left the held job open.
        HeldRise::Entered = false;
        HeldRise::Open = false;
        QEL::ModuleMgr::I().Register(QEL::GameTime::I());
        QEL::ModuleMgr::I().Register(JobMotion::I());
    }

    /// Rises by one unit over `length` seconds.
    static Ptr<AnimationClipCurves> Rise(float length)
    {
        const Ptr<AnimationClipCurves> curves = New<AnimationClipCurves>();
        curves->Length = length;
        curves->Curves[CurveProperty::LocalPosY] = base::Curve::Linear(0, 0, length, 1);
        return curves;
    }

    Ref<Node> MakeNode(const std::string& name) { return Node::Create(name); }
    JobMotion& motion = JobMotion::I();
};

TEST_F(JobMotionTest, ACurveTargetWaitsForItsDelayThenFollowsTheCurveToItsEnd)
{
    const Ptr<AnimationClipCurves> rise = Rise(0.5f);
    const Ref<Node> late = MakeNode("late");
    const Ref<Node> early = MakeNode("early");
    // A start away from zero shows that the curve's value is added to the start pose: the end is 5
    // + 1 = 6.
    late->SetLocalPosition({0, 5, 0});
    motion.PlayCurve({MakeMotionTarget(late, 200, {}), MakeMotionTarget(early, 0, {})}, rise);
    Step(0.1f); // joins its set now, moves from the next update on
    Step(0.1f);
    EXPECT_FLOAT_EQ(late->LocalPosition().y, 5);
    // 0.1 s after joining, the 0.5 s rise stands at 0.1 / 0.5 = 0.2, while the other target is
    // still inside its 200 ms delay.
    EXPECT_NEAR(early->LocalPosition().y, 0.2f, 0.02f);

    RunFor(0.2, 0.1f);
    // 0.3 s after joining, less the delay of 0.2 s, leaves 0.1 s on the curve: 5 + 0.2.
    EXPECT_NEAR(late->LocalPosition().y, 5.2f, 0.02f);
    RunFor(1, 0.1f);
    EXPECT_FLOAT_EQ(late->LocalPosition().y, 6);
    EXPECT_FLOAT_EQ(early->LocalPosition().y, 1);
    EXPECT_EQ(motion.Curves().TargetCount(rise), 0);
}

TEST_F(JobMotionTest, ATargetStoppedBeforeTheNextUpdateNeverMoves)
{
    const Ptr<AnimationClipCurves> rise = Rise(0.5f);
    const Ref<Node> kept = MakeNode("kept");
    const Ref<Node> stopped = MakeNode("stopped");
    motion.PlayCurve(MakeMotionTarget(kept, 0, {}), rise);
    Step();
    motion.PlayCurve(MakeMotionTarget(stopped, 0, {}), rise);
    // No update has run since the play, so this target is still waiting to join; the stop has to
    // reach waiting targets as well as those in a set.
    motion.StopCurve(stopped, rise);
    motion.StopCurve(kept, rise);
    RunFor(1);
    EXPECT_FLOAT_EQ(stopped->LocalPosition().y, 0);
    // This one had joined and may have moved a little before its stop; a full run would have taken
    // it to 1.
    EXPECT_LT(kept->LocalPosition().y, 0.2f);
}

TEST_F(JobMotionTest, ACurveTooShortForTwoSamplesHoldsItsLastValue)
{
    for (const float length : {0.0f, 0.01f}) {
        const Ptr<AnimationClipCurves> flat = New<AnimationClipCurves>();
        flat->Length = length;
        flat->Curves[CurveProperty::LocalPosX] = base::Curve::Constant(0, 1, 3);
        ASSERT_EQ(motion.BlobCurves(flat).at(0).SampleCount(), 1);
        // The time asked for lies beyond both lengths, and a single sample has no neighbour to
        // blend with, so it answers for every time.
        EXPECT_FLOAT_EQ(motion.BlobCurves(flat)[0].Evaluate(0.5f), 3);

        const Ref<Node> node = MakeNode("flat");
        motion.PlayCurve(MakeMotionTarget(node, 0, {}), flat);
        StepFrames(3);
        EXPECT_FLOAT_EQ(node->LocalPosition().x, 3) << length;
    }
}

TEST_F(JobMotionTest, ATargetStillMovingAfterALongPauseReachesItsLastPose)
{
    const Ptr<AnimationClipCurves> rise = Rise(1);
    const Ref<Node> node = MakeNode("paused");
    motion.PlayCurve(MakeMotionTarget(node, 0, {}), rise);
    Step();
    Step();
    // One step jumps far past the end of the 1 s clip. The target must still be given its last
    // pose before it is dropped, or it would stay near y = 0.
    Step(40);
    EXPECT_FLOAT_EQ(node->LocalPosition().y, 1);
    Step();
    // The finished target is gone after one more update, and its emptied set after another.
    EXPECT_EQ(motion.Curves().TargetCount(rise), 0);
    Step();
    EXPECT_EQ(motion.Curves().SetCount(), 0);
}

TEST_F(JobMotionTest, BuoyancyBobsByItsAmplitudeAndItsSetGoesThirtySecondsAfterTheLastTarget)
{
    const Ref<Node> buoy = MakeNode("buoy");
    buoy->SetLocalPosition({0, 2, 0});
    // The second parameter is the amplitude: one second in, the height is 2 + 0.2 * sin(1), about
    // 2.168.
    motion.PlayFunc(MakeMotionTarget(buoy, 0, {1, 0.2f, 0, 0}), MotionFunction::Buoyancy);
    Step(0.5f);
    RunFor(1, 0.5f);
    // One second after it joined its set.
    EXPECT_NEAR(buoy->LocalPosition().y, 2 + 0.2f * std::sin(1.0f), 1e-4f);

    motion.StopFunc(buoy, MotionFunction::Buoyancy);
    // 29 s after the stop the empty set is still kept; the next 3 s carry it past the 30 s limit.
    RunFor(29, 0.5f);
    EXPECT_EQ(motion.Functions().SetCount(), 1);
    RunFor(3, 0.5f);
    EXPECT_EQ(motion.Functions().SetCount(), 0);
}

TEST_F(JobMotionTest, ManyTargetsInBatchesFollowTheCurvesFromTheirOwnPosesAndDelays)
{
    // A rise of one unit and a quarter turn about y over a second.
    const Ptr<AnimationClipCurves> turn = Rise(1);
    turn->Curves[CurveProperty::LocalEulerY] = base::Curve::Linear(0, 0, 1, 90);
    constexpr int kCount = 20;
    std::vector<Ref<Node>> nodes;
    std::vector<MotionTarget> targets;
    for (int i = 0; i < kCount; ++i) {
        nodes.push_back(MakeNode("n" + std::to_string(i)));
        nodes.back()->SetLocalPosition({static_cast<float>(i), static_cast<float>(i % 3), 0});
        nodes.back()->SetLocalRotation(Quaternion::Euler(0, 10.0f * static_cast<float>(i), 0));
        // Built after the node's pose is set, because the target's StartPos and StartRot are what
        // expectPoses measures from. Target 4, for example, starts at x = 4, y = 1, turned by 40
        // degrees, and waits 120 ms.
        targets.push_back(MakeMotionTarget(nodes.back(), 30 * i, {}));
    }
    motion.PlayCurve(targets, turn);
    Step(0.1f);
    // Read after the step in which the targets join, so elapsed times count from there.
    const std::int64_t start = QEL::GameTime::I().Time();
    // Two from inside the arrays and the very last one, so removal is tried with and without later
    // entries to move.
    const std::vector<int> stopped{3, 10, 19};

    const auto expectPoses = [&](std::int64_t now, const std::vector<int>& which) {
        for (const int i : which) {
            const MotionData& data = targets[static_cast<std::size_t>(i)].Data;
            const std::int64_t elapsed = now - start - data.Delay;
            // Progress is 0 until the delay is over and stays at 1 after the end. About 400 ms in,
            // target 3 has a delay of 90 ms and stands at 0.31, target 10 at 0.1, and target 19,
            // with 570 ms, has not begun.
            const float t = elapsed < 1 ? 0 : std::min(1.0f, static_cast<float>(elapsed) / 1000);
            const Node& node = *nodes[static_cast<std::size_t>(i)];
            EXPECT_NEAR(node.LocalPosition().y, data.StartPos.y + t, 1e-4f) << i << " at " << elapsed;
            EXPECT_FLOAT_EQ(node.LocalPosition().x, data.StartPos.x) << i;
            // Compared by angle, since a quaternion and its negative are the same rotation though
            // their components differ.
            EXPECT_LT(Quaternion::Angle(node.LocalRotation(), data.StartRot * Quaternion::Euler(0, 90 * t, 0)), 0.05f)
                << i << " at " << elapsed;
        }
    };
    std::vector<int> moving;
    for (int i = 0; i < kCount; ++i) {
        if (std::ranges::find(stopped, i) == stopped.end()) {
            moving.push_back(i);
        }
    }
    for (int frame = 0; frame < 4; ++frame) {
        Step(0.1f);
    }
    const std::int64_t stopTime = QEL::GameTime::I().Time();
    expectPoses(stopTime, stopped);
    // Stopped ones go out of the middle of the arrays; the rest must still line up with their own data.
    for (const int i : stopped) {
        motion.StopCurve(nodes[static_cast<std::size_t>(i)], turn);
    }
    // With the four frames before, this makes 2 s. The last moving target, 18, needs 540 ms of
    // delay plus 1 s, so the loop covers every end.
    for (int frame = 0; frame < 16; ++frame) {
        Step(0.1f);
        expectPoses(QEL::GameTime::I().Time(), moving);
    }
    // Checked against the old stop time: the stopped nodes must have kept the pose they had then.
    expectPoses(stopTime, stopped);
    // Independent of the targets' own data: node 1 started at y = 1 and rose by one.
    EXPECT_FLOAT_EQ(nodes[1]->LocalPosition().y, 2);
    Step();
    EXPECT_EQ(motion.Curves().TargetCount(turn), 0);
}

TEST_F(JobMotionTest, TheJobsOfAnUpdateRunAfterItAndTheNextUpdateCompletesThem)
{
    const Ref<Node> node = MakeNode("held");
    motion.PlayFunc(MakeMotionTarget(node, 0, {}), &HeldRise::Run);
    Step();
    // The update has returned while its function job still waits on another thread.
    test::BlockUntil([] { return HeldRise::Entered.load(); });
    // Taken before the next update, so that it names the first update's job and not the one
    // scheduled after it.
    const engine::JobHandle handle = motion.Functions().Handle(&HeldRise::Run);
    EXPECT_FALSE(handle.IsCompleted());

    // Has to come before the step, which waits for the held job. The gate stays open, so later
    // jobs pass straight through.
    HeldRise::Open = true;
    Step();
    EXPECT_TRUE(handle.IsCompleted());
    // Each update's jobs move it once: the first update's, completed by the second, then the second's.
    EXPECT_FLOAT_EQ(node->LocalPosition().y, 2);
    Step();
    EXPECT_FLOAT_EQ(node->LocalPosition().y, 3);
}

TEST_F(JobMotionTest, ATargetDestroyedWhileItsJobsRunIsPassedOverAndStaysUntilItEndsOrIsStopped)
{
    const Ref<Node> first = MakeNode("first");
    // Stands between two living targets, so an entry skipped wrongly would shift or stop the
    // motion of its neighbours.
    const Ref<Node> doomed = MakeNode("doomed");
    const Ref<Node> last = MakeNode("last");
    motion.PlayFunc(MakeMotionTarget(first, 0, {1, 0.5f, 0, 0}), MotionFunction::Buoyancy);
    motion.PlayFunc(MakeMotionTarget(doomed, 0, {1, 0.5f, 0, 0}), MotionFunction::Buoyancy);
    motion.PlayFunc(MakeMotionTarget(last, 0, {1, 0.5f, 0, 0}), MotionFunction::Buoyancy);
    const Ptr<AnimationClipCurves> rise = Rise(0.5f);
    const Ref<Node> climber = MakeNode("climber");
    const Ref<Node> fallen = MakeNode("fallen");
    motion.PlayCurve({MakeMotionTarget(climber, 0, {}), MakeMotionTarget(fallen, 0, {})}, rise);
    Step(0.1f);
    Step(0.1f);
    // Their jobs are scheduled and not yet completed.
    engine::DestroyImmediate(doomed);
    engine::DestroyImmediate(fallen);

    RunFor(1, 0.1f);
    // 0.1 s from the second step and 1 s from the run make 1.1 s since joining.
    EXPECT_NEAR(first->LocalPosition().y, 0.5f * std::sin(1.1f), 1e-3f);
    EXPECT_NEAR(last->LocalPosition().y, 0.5f * std::sin(1.1f), 1e-3f);
    EXPECT_FLOAT_EQ(climber->LocalPosition().y, 1);
    // Buoyancy has no end, so the destroyed node's target still counts. The curve's destroyed
    // target went when its 0.5 s were over.
    EXPECT_EQ(motion.Functions().TargetCount(MotionFunction::Buoyancy), 3);
    EXPECT_EQ(motion.Curves().TargetCount(rise), 0);

    // The destroyed node still serves as the key to its target, which leaves the set with the next
    // update.
    motion.StopFunc(doomed, MotionFunction::Buoyancy);
    Step();
    EXPECT_EQ(motion.Functions().TargetCount(MotionFunction::Buoyancy), 2);
}

} // namespace
} // namespace Q7::ScriptCore
