/*
 * Checks the easing curves on their own, then runs tweens on a node by stepping the engine's clock
 * and reading the node back. The steps are chosen to stop partway or to overshoot an end, so the
 * expected values follow from the elapsed share of a tween. Lifetime is covered too: a tween can
 * be killed, or go with its target.
 */
#include "engine/loop/Time.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "support/engine/EngineTest.h"

namespace engine {
namespace {

class TweenTest : public test::EngineTest
{
protected:
    Ref<Node> m_Node = Node::Create("Card");
};

TEST(Ease, EveryEaseRunsFromZeroToOneWithoutAJump)
{
    // The loop stops short of Ease::Step. Since last begins at 0, the first round also checks the
    // start, and from there a thousandth of the way may move the value by no more than 0.03.
    for (int ease = 0; ease < static_cast<int>(Ease::Step); ++ease) {
        float last = 0;
        for (int i = 0; i <= 1000; ++i) {
            const float value = ApplyEase(static_cast<Ease>(ease), static_cast<float>(i) / 1000);
            ASSERT_NEAR(value, last, 0.03f) << "ease " << ease << " at " << i;
            last = value;
        }
        EXPECT_EQ(last, 1);
    }
    EXPECT_GT(ApplyEase(Ease::OutBack, 0.6f), 1);
}

TEST_F(TweenTest, EasesToItsEndAndIsIdleInItsCompletion)
{
    // An empty optional does not equal false, so the last expectation also fails if the completion
    // never ran.
    std::optional<bool> tweeningAtEnd;
    Tweens::LocalMove(m_Node, {8, 0, 0}, 1)->OnComplete([&] { tweeningAtEnd = Tweens::IsTweening(m_Node); });
    Step(0.5f);
    // Halfway through, the default ease has covered three quarters of the way: 8 * (1 - 0.5 * 0.5)
    // = 6.
    EXPECT_EQ(m_Node->LocalPosition(), Vector3(6, 0, 0));
    EXPECT_TRUE(Tweens::IsTweening(m_Node));
    Step(0.7f);
    EXPECT_EQ(m_Node->LocalPosition(), Vector3(8, 0, 0));
    EXPECT_EQ(tweeningAtEnd, false);
}

TEST_F(TweenTest, ARelativeTurnGoesAllTheWayAndAnAbsoluteOneTheShortestWay)
{
    const Ref<Node> other = Node::Create("Other");
    Tweens::LocalRotate(m_Node, {0, 0, -360}, 1)->SetRelative()->SetEase(Ease::Linear);
    Tweens::LocalRotate(other, {0, 0, 320}, 1)->SetEase(Ease::Linear);
    Step(0.25f);
    // A quarter of -360 is -90, which reads back as 270. The short way from 0 to 320 is -40, and a
    // quarter of that is -10, which reads back as 350.
    EXPECT_EQ(m_Node->LocalEulerAngles(), Vector3(0, 0, 270));
    EXPECT_EQ(other->LocalEulerAngles(), Vector3(0, 0, 350));
}

TEST_F(TweenTest, OnlyUnscaledTweensRunWhileTimeStands)
{
    const Ref<CanvasGroup> group = m_Node->AddComponent<CanvasGroup>();
    Time::SetTimeScale(0);
    Tweens::Fade(m_Node, 0, 1)->SetUnscaledTime();
    Tweens::Scale(m_Node, Vector3::Zero, 1);
    Step(1);
    EXPECT_EQ(group->Alpha(), 0);
    EXPECT_EQ(m_Node->LocalScale(), Vector3::One);
}

TEST_F(TweenTest, ALongFrameRunsEveryStepOfASequenceInOrder)
{
    float heightAtCallback = 0;
    Tweens::Sequence()
        ->Append(Tweens::LocalMove(m_Node, {0, 10, 0}, 0.2f))
        ->Join(Tweens::Scale(m_Node, Vector3::One * 2, 0.1f))
        ->AppendInterval(0.8f)
        ->AppendCallback([&] { heightAtCallback = m_Node->LocalPosition().y; })
        ->Append(Tweens::LocalMove(m_Node, {0, 20, 0}, 1)->SetEase(Ease::Linear));
    // Move and scale start together, and the interval ends at 0.2 + 0.8 = 1 second, when the
    // callback runs. The half second left takes the last move from 10 to 15, so it starts from
    // where the node is by then.
    Step(1.5f);
    EXPECT_EQ(heightAtCallback, 10);
    EXPECT_EQ(m_Node->LocalScale(), Vector3::One * 2);
    EXPECT_EQ(m_Node->LocalPosition(), Vector3(0, 15, 0));

    Tweens::Kill(m_Node);
    EXPECT_FALSE(Tweens::IsTweening(m_Node));
    Step(1);
    EXPECT_EQ(m_Node->LocalPosition(), Vector3(0, 15, 0));
}

TEST_F(TweenTest, ATweenDiesWithItsTargetAndDoesNotComplete)
{
    const Ref<Tween> tween = Tweens::Move(m_Node, Vector3::One, 1)->OnComplete([] { ADD_FAILURE(); });
    const Ref<Tween> sequence =
        Tweens::Sequence()->Append(Tweens::Scale(m_Node, Vector3::Zero, 1))->AppendCallback([] { ADD_FAILURE(); });
    Step();
    DestroyImmediate(m_Node);
    // Two seconds are longer than either tween, so a completion that survived the node would run
    // here.
    Step(2);
    EXPECT_FALSE(tween);
    EXPECT_FALSE(sequence);
}

} // namespace
} // namespace engine
