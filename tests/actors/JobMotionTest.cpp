#include "actors/motion/JobMotion.h"

#include "core/module/ModuleMgr.h"
#include "net/time/GameTime.h"
#include "support/core/CoreTest.h"

namespace Q7::ScriptCore {
namespace {

class JobMotionTest : public test::CoreTest
{
protected:
    JobMotionTest()
    {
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
    late->SetLocalPosition({0, 5, 0});
    motion.PlayCurve({MakeMotionTarget(late, 200, {}), MakeMotionTarget(early, 0, {})}, rise);
    Step(0.1f); // joins its set now, moves from the next update on
    Step(0.1f);
    EXPECT_FLOAT_EQ(late->LocalPosition().y, 5);
    EXPECT_NEAR(early->LocalPosition().y, 0.2f, 0.02f);

    RunFor(0.2, 0.1f);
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
    motion.StopCurve(stopped, rise);
    motion.StopCurve(kept, rise);
    RunFor(1);
    EXPECT_FLOAT_EQ(stopped->LocalPosition().y, 0);
    EXPECT_LT(kept->LocalPosition().y, 0.2f);
}

TEST_F(JobMotionTest, ACurveTooShortForTwoSamplesHoldsItsLastValue)
{
    for (const float length : {0.0f, 0.01f}) {
        const Ptr<AnimationClipCurves> flat = New<AnimationClipCurves>();
        flat->Length = length;
        flat->Curves[CurveProperty::LocalPosX] = base::Curve::Constant(0, 1, 3);
        ASSERT_EQ(motion.BlobCurves(flat).at(0).SampleCount(), 1);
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
    Step(40);
    EXPECT_FLOAT_EQ(node->LocalPosition().y, 1);
    Step();
    EXPECT_EQ(motion.Curves().TargetCount(rise), 0);
    Step();
    EXPECT_EQ(motion.Curves().SetCount(), 0);
}

TEST_F(JobMotionTest, BuoyancyBobsByItsAmplitudeAndItsSetGoesThirtySecondsAfterTheLastTarget)
{
    const Ref<Node> buoy = MakeNode("buoy");
    buoy->SetLocalPosition({0, 2, 0});
    motion.PlayFunc(MakeMotionTarget(buoy, 0, {1, 0.2f, 0, 0}), MotionFunction::Buoyancy);
    Step(0.5f);
    RunFor(1, 0.5f);
    // One second after it joined its set.
    EXPECT_NEAR(buoy->LocalPosition().y, 2 + 0.2f * std::sin(1.0f), 1e-4f);

    motion.StopFunc(buoy, MotionFunction::Buoyancy);
    RunFor(29, 0.5f);
    EXPECT_EQ(motion.Functions().SetCount(), 1);
    RunFor(3, 0.5f);
    EXPECT_EQ(motion.Functions().SetCount(), 0);
}

} // namespace
} // namespace Q7::ScriptCore
