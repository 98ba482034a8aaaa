/*
 * Bakes clips, an animator controller and two templates from text, spawns a template, advances
 * time by fixed steps and checks the child node Arm that the curves drive. Clip events call
 * methods on a log component beside the player, so the collected text shows which events fired and
 * in what order.
 */
#include "engine/animation/Animator.h"
#include "engine/animation/ClipPlayer.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Node.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "support/engine/ContentTest.h"

namespace engine {
namespace {

// Its methods append without separators, so "a3z" means Say with a, Hit with 3, then Say with z.
struct EventLog : Component
{
    std::string Heard;

    void Say(const std::string& text) { Heard += text; }
    void Hit(int count) { Heard += std::to_string(count); }
};

class AnimationTest : public test::ContentTest
{
protected:
    void SetUp() override
    {
        // Registers the component under the name the templates use, and its methods under the
        // names the clip events call.
        Reflect<EventLog, Component>("EventLog").Method("Say", &EventLog::Say).Method("Hit", &EventLog::Hit);
        Bake(R"(
AnimationClip Rise:
  Curves: {Path: Arm, Property: Position, Keys: [[0, 0], [1, 0, 10, 0]]}
  Events: [[0, Say, a], [0.5, Hit, 3], [1, Say, z]]
AnimationClip Walk:
  Wrap: Loop
  Curves: {Path: Arm, Property: Scale, Keys: [[0, 3], [1, 3]]}
  Events: [[0.25, Say, l], [1, Say, r]]
template Panel:
  CanvasGroup:
  EventLog:
  ClipPlayer: {Clips: [Rise, Walk, {Name: Vanish, Curves: [{Property: Alpha, Keys: [[0, 1], [1, 0]]}, {Path: Arm, Property: Active, Keys: [[0, 1], [1, 0]]}]}]}
  /Arm:
AnimatorController Figure:
  Parameters: [[Speed, Float], [Wave, Trigger]]
  States:
    - {Name: Idle, Transitions: {To: Walk, Conditions: [[Speed, Greater, 0.5]], Duration: 0}}
    - {Name: Walk, Clip: Walk}
    - {Name: Wave, Clip: Rise, Transitions: {To: Idle, ExitTime: 1, Duration: 0}}
  AnyStateTransitions: {To: Wave, Conditions: Wave, Duration: 0}
template Worker:
  EventLog:
  Animator: Figure
  /Arm:
)");
    }

    // Must run before Heard, which reads the log through m_Root.
    template <class T>
    Ref<T> SpawnWith(std::string_view name)
    {
        m_Root = Spawn(name);
        m_Arm = m_Root->Find("Arm");
        return m_Root->GetComponent<T>();
    }

    // Empties the log as it reads it, so each check sees only the events since the last one.
    std::string Heard() const { return std::exchange(m_Root->GetComponent<EventLog>()->Heard, {}); }

    Ref<Node> m_Root;
    Ref<Node> m_Arm;
};

TEST_F(AnimationTest, AClipEndsOnItsLastKeyAndALongFrameSkipsNoEvent)
{
    const Ref<ClipPlayer> player = SpawnWith<ClipPlayer>("Panel");
    EXPECT_FALSE(player->Play("Unknown"));
    player->Play("Rise");
    Step(0.25f);
    // A quarter of the way from 0 to 10 in one second.
    EXPECT_EQ(m_Arm->LocalPosition(), Vector3(0, 2.5f, 0));
    Step(5);
    EXPECT_EQ(m_Arm->LocalPosition(), Vector3(0, 10, 0));
    EXPECT_FALSE(player->IsPlaying("Rise"));
    EXPECT_EQ(Heard(), "a3z");

    player->Play("Walk");
    Step(1);
    // Walk lasts one second, with events at 0.25 and 1. The first step gives "lr"; this one runs
    // from 1 to 2.5 and passes 1.25, 2 and 2.25, adding "lrl".
    Step(1.5f);
    EXPECT_EQ(Heard(), "lrlrl");
}

TEST_F(AnimationTest, AClipRunsBackwardsFromAGivenPlace)
{
    const Ref<ClipPlayer> player = SpawnWith<ClipPlayer>("Panel");
    player->GetState("Rise")->SetNormalizedTime(1);
    // Play keeps the time set above, so the clip runs from its end to 0 and fires its events in
    // reverse.
    player->GetState("Rise")->Speed = -1;
    player->Play("Rise");
    EXPECT_EQ(m_Arm->LocalPosition(), Vector3(0, 10, 0));
    Step(2);
    EXPECT_EQ(m_Arm->LocalPosition(), Vector3::Zero);
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_EQ(Heard(), "z3a");
}

TEST_F(AnimationTest, ACrossFadeReturnsWhatTheOldClipDroveToRest)
{
    const Ref<ClipPlayer> player = SpawnWith<ClipPlayer>("Panel");
    player->Play("Walk");
    player->CrossFade("Vanish", 1);
    Step(0.5f);
    // Walk holds the scale at 3 and Vanish does not drive it, so halfway through the fade it lies
    // midway between 3 and the rest value 1.
    EXPECT_EQ(m_Arm->LocalScale(), Vector3::One * 2);
    EXPECT_TRUE(m_Arm->ActiveSelf());
    Step(0.5f);
    EXPECT_EQ(m_Arm->LocalScale(), Vector3::One);
    EXPECT_EQ(m_Root->GetComponent<CanvasGroup>()->Alpha(), 0);
    EXPECT_FALSE(m_Arm->ActiveSelf());
}

TEST_F(AnimationTest, ParametersAndExitTimesDriveTheStates)
{
    const Ref<Animator> animator = SpawnWith<Animator>("Worker");
    animator->SetTrigger("Wave");
    // One step carries Rise past its exit time of 1, yet Wave is still current at 1.25; the
    // transition to Idle is seen only after further frames.
    Step(1.25f);
    EXPECT_TRUE(animator->CurrentState().IsName("Wave"));
    EXPECT_EQ(animator->CurrentState().NormalizedTime, 1.25f);
    EXPECT_EQ(Heard(), "a3z");
    StepFrames(2);
    EXPECT_TRUE(animator->CurrentState().IsName("Idle"));
    EXPECT_EQ(m_Arm->LocalPosition(), Vector3::Zero);

    animator->SetFloat("Speed", 1);
    Step();
    EXPECT_TRUE(animator->CurrentState().IsName("Walk"));
    // Deactivating the node puts the animator back in its first state.
    m_Root->SetActive(false);
    EXPECT_TRUE(animator->CurrentState().IsName("Idle"));
}

TEST_F(AnimationTest, ACrossFadeIsTheNextStateAtOnceAndFollowsTheSpeed)
{
    const Ref<Animator> animator = SpawnWith<Animator>("Worker");
    EXPECT_FALSE(animator->HasState("Swim"));
    animator->Speed = 2;
    // At speed 2 the fade of 0.5 takes 0.25 seconds, so after 0.125 the scale is halfway from 1 to
    // 3.
    animator->CrossFade(NameHash("Walk").Value, 0.5f);
    EXPECT_TRUE(animator->NextState().IsName("Walk"));
    Step(0.125f);
    EXPECT_EQ(m_Arm->LocalScale(), Vector3::One * 2);
    Step(0.125f);
    EXPECT_FALSE(animator->IsInTransition());
    // Playing the state that is already current does not restart it: 0.25 seconds at speed 2 leave
    // it at 0.5.
    animator->Play("Walk");
    EXPECT_EQ(animator->CurrentState().NormalizedTime, 0.5f);
}

} // namespace
} // namespace engine
