/*
 * Plays a short baked cutscene through a Director and checks which clips start, pause and stop,
 * and in what order. Mark clips create behaviours that write into g_Trace, and Trace steps the
 * engine, then hands the text over and empties it, so an expectation sees only what happened since
 * the last one. The same timeline also moves Wendy, switches Torch and holds a camera shot, which
 * lets the tests compare those with the director's clock.
 */
#include "engine/animation/Animator.h"
#include "engine/reflect/Reflect.h"
#include "engine/rig/CameraBrain.h"
#include "engine/rig/VirtualCamera.h"
#include "engine/scene/Node.h"
#include "engine/timeline/BuiltInTracks.h"
#include "engine/timeline/Director.h"
#include "support/engine/ContentTest.h"

namespace engine {
namespace {

std::string g_Trace;

struct MarkBehaviour : ClipBehaviour
{
    std::string Name;
    bool Pauses = false;

    void OnPlay(const ClipContext&) override { g_Trace += "+" + Name + " "; }
    void OnPause(const ClipContext&) override { g_Trace += "-" + Name + " "; }
    void OnGraphStop(const ClipContext&) override { g_Trace += "~" + Name + " "; }

    // The exchange clears the flag on the first frame, so a mark pauses its director once and a
    // resumed timeline can run past it.
    void PrepareFrame(const ClipContext& context) override
    {
        if (std::exchange(Pauses, false)) {
            context.Owner->Pause();
        }
    }
};

struct Mark : TimelineClip
{
    std::string Name;
    bool Pauses = false;

    Ptr<ClipBehaviour> CreateBehaviour(Director&) const override
    {
        // The behaviour uses up its own copy of the flag, so the clip keeps its value for the next
        // behaviour made from it.
        const Ptr<MarkBehaviour> behaviour = New<MarkBehaviour>();
        behaviour->Name = Name;
        behaviour->Pauses = Pauses;
        return behaviour;
    }
};

class TimelineTest : public test::ContentTest
{
protected:
    void SetUp() override
    {
        // The last test's director stopped its graph when its scene went at that test's end.
        g_Trace.clear();
        Reflect<Mark, TimelineClip>("Mark").Field("Name", &Mark::Name).Field("Pauses", &Mark::Pauses);
        Bake(R"(
Timeline Story:
  Tracks:
    - Track:
        - Mark: {Name: a, Start: 1, Duration: 0.1}
        - Mark: {Name: end, Start: 2, Duration: 0.5, Pauses: true}
        - Mark: {Name: b, Start: 3}
        - Mark: {Name: c, Start: 5}
    - TransformTrack: {Binding: Wendy, Curves: {Property: Position, Keys: [[0, 0], [8, 8, 0, 0]]}}
    - ActivationTrack: {Binding: Torch, Clips: {Clip: {Start: 4, Duration: 4}}}
    - Track: {Binding: Wendy, Clips: {AnimatorStateClip: {State: Wave, Start: 1}}}
    - VirtualCameraTrack: {Clips: {CameraShot: {Camera: Shot, Start: 1, Duration: 3}}}
template Cutscene:
  Director: Story
  /Workers:
    /Wendy: {Animator: {Controller: {States: [Idle, Wave]}}}
  /Torch:
  /Shot: {VirtualCamera: {Priority: 0}}
)");
        m_Root = Spawn("Cutscene");
        m_Director = m_Root->GetComponent<Director>();
    }

    std::string Trace(float seconds)
    {
        Step(seconds);
        return std::exchange(g_Trace, {});
    }

    float WendyX() const { return m_Root->Find("Workers/Wendy")->Position().x; }

    Ref<Node> m_Root;
    Ref<Director> m_Director;
};

TEST_F(TimelineTest, ALongFrameSkipsNoClipAndStopsWhereAMarkPauses)
{
    EXPECT_EQ(Trace(0), "");
    // The frame spans all of a, from 1 to 1.1, and still plays and pauses it. It then ends at 2,
    // where end pauses the director, and not at 100.
    EXPECT_EQ(Trace(100), "+a -a +end -end ");
    EXPECT_EQ(m_Director->CurrentTime(), 2);
    EXPECT_EQ(Trace(1), "");
    // The curve leads from 0 at 0 s to 8 at 8 s, so x equals the time, here 2. Torch's clip starts
    // at 4 and has not been reached.
    EXPECT_EQ(WendyX(), 2);
    EXPECT_FALSE(m_Root->Find("Torch")->ActiveSelf());
    EXPECT_TRUE(m_Root->GetComponentInChildren<Animator>()->CurrentState().IsName("Wave"));

    m_Director->Play();
    // The pause traced end as paused, so resuming plays it again. Its flag is spent, and the next
    // frame runs on to the timeline's end.
    EXPECT_EQ(Trace(0), "+end ");
    EXPECT_EQ(Trace(100), "-end +b -b +c -c ");
    EXPECT_FALSE(m_Director->IsPlaying());
    EXPECT_EQ(WendyX(), 8);
    EXPECT_TRUE(m_Root->Find("Torch")->ActiveSelf());
}

TEST_F(TimelineTest, SettingTheTimeJumpsAndDestructionPausesBeforeItStops)
{
    m_Director->PlayOnAwake = false;
    EXPECT_EQ(Trace(1) + Trace(1), "");
    EXPECT_TRUE(m_Root->Find("Torch")->ActiveSelf());

    // 3.5 lies inside b, so only b starts; a and end are jumped over without a trace.
    m_Director->SetTime(3.5);
    m_Director->Play();
    EXPECT_EQ(Trace(0.1f), "+b ");
    m_Director->SetTime(5);
    EXPECT_EQ(Trace(0.1f), "-b +c ");
    Destroy(m_Root);
    // The clip still playing is paused first. The graph's stop then reaches all four marks in clip
    // order, even a and end, which never played.
    EXPECT_EQ(Trace(0), "-c ~a ~end ~b ~c ");
}

TEST_F(TimelineTest, AShotHoldsTheBrainThroughAPauseUntilTheDirectorDies)
{
    const Ref<VirtualCamera> city = Node::Create("City")->AddComponent<VirtualCamera>();
    const Ref<CameraBrain> brain = Node::Create("Brain")->AddComponent<CameraBrain>();
    m_Director->SetBinding(m_Director->Timeline->FindTrack<VirtualCameraTrack>(), brain);
    Step();
    EXPECT_TRUE(brain->ActiveCamera() == city);
    RunFor(3);
    // The pause at 2 falls inside the shot, which lasts from 1 to 4, so the brain still holds it
    // after three seconds.
    EXPECT_EQ(brain->ActiveCamera()->GetNode()->Name, "Shot");
    DestroyImmediate(m_Director);
    EXPECT_TRUE(brain->ActiveCamera() == city);
}

} // namespace
} // namespace engine
