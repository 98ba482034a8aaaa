/*
 * Drives the animation state machine with a small hand-built figure and checks its transitions,
 * triggers, events, blends and frame ranges. The fixture's Frame moves the engine time on and then
 * updates the machine, while Listen notes the events that it fires. Without blending, a parameter
 * set between two frames only chooses the next state and the following update makes the switch, so
 * the tests set, step and then look. The later tests hand over renderers and material infos as
 * well, and then the machine follows the clock and writes the clip's window to the property
 * blocks.
 */
#include "actors/animation/CustomAnimationStateMachine.h"
#include "engine/loop/Time.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Node.h"
#include "support/engine/EngineTest.h"

#include <map>
#include <string>
#include <vector>

namespace Q7::ScriptCore {
namespace {

// Frames are numbered from 0, so a clip of 11 frames ends on frame 10.
AnimationInfo Clip(std::string name, float length, int frames, bool loop)
{
    AnimationInfo clip;
    clip.clipName = std::move(name);
    clip.lengthInSeconds = length;
    clip.totalFrames = frames;
    clip.loop = loop;
    return clip;
}

// The exit time keeps its default here; a transition that waits for the end of its clip sets it
// afterwards, as Figure does for the way back from Wave.
AnimationTransitionInfo To(std::string from, std::string to, std::vector<AnimationTransitionConditionInfo> conditions,
                           float duration = 0)
{
    AnimationTransitionInfo transition;
    transition.fromStateName = std::move(from);
    transition.toStateName = std::move(to);
    transition.conditions = std::move(conditions);
    transition.transitionDuration = duration;
    return transition;
}

AnimationParameterInfo Parameter(std::string name, AnimationParameterType type)
{
    AnimationParameterInfo parameter;
    // The hash has to be taken first, because the move below leaves name in an unspecified state.
    parameter.nameHash = NameHash(name).Value;
    parameter.name = std::move(name);
    parameter.type = type;
    return parameter;
}

// The conditions hold their mode as a number and not as the enum, hence the casts.
constexpr int kGreater = static_cast<int>(TransitionConditionMode::Greater);
constexpr int kLess = static_cast<int>(TransitionConditionMode::Less);
constexpr int kIf = static_cast<int>(TransitionConditionMode::If);

/// Idle (1 s, 31 frames) and Run (0.5 s, 16 frames) loop and follow Speed; the trigger Wave starts a one-shot Wave
/// (1 s, 11 frames), which returns to Idle at its end. Run's event "step" lies at 0, "skillhit" at 0.25 s.
Ptr<BakedAnimationData> Figure(bool blending = false)
{
    const auto data = New<BakedAnimationData>();
    data->useAnimationBlending = blending;
    data->animationInfo = {Clip("idle", 1, 31, true), Clip("run", 0.5f, 16, true), Clip("wave", 1, 11, false)};
    data->parameterInfo = {Parameter("Speed", AnimationParameterType::Float),
                           Parameter("Wave", AnimationParameterType::Trigger)};
    // The number after the name is the index of the state's clip in animationInfo, so the order of
    // the clips above matters.
    AnimationStateInfo idle{"Idle", 0};
    idle.transitions = {To("Idle", "Run", {{kGreater, "Speed", 0.5f}}, 0.2f), To("Idle", "Wave", {{kIf, "Wave", 0}})};
    AnimationStateInfo run{"Run", 1};
    run.transitions = {To("Run", "Idle", {{kLess, "Speed", 0.5f}}, 0.2f), To("Run", "Wave", {{kIf, "Wave", 0}})};
    // An event holds its name, a string, a float, an int and its time within the clip in seconds.
    run.events = {{"step", "left", 0.5f, 1, 0}, {"skillhit", "", 0, 7, 0.25f}};
    AnimationStateInfo wave{"Wave", 2};
    // With no condition and an exit time of 1, a share of the clip's length, this way opens when
    // the wave has run through once.
    AnimationTransitionInfo back = To("Wave", "Idle", {});
    back.hasExitTime = true;
    back.exitTime = 1;
    wave.transitions = {back};
    data->animationStateInfo = {idle, run, wave};
    return data;
}

class StateMachineTest : public test::EngineTest
{
protected:
    void Listen(CustomAnimationStateMachine& machine)
    {
        // The string callback keeps the events in the order in which they arrive, and the int
        // callback only counts them by name: Heard serves checks of order, Fired checks of number.
        machine.RegisterAnimationEventCallback(
            [this](const std::string& name, const std::string& value) { Heard.push_back(name + ":" + value); },
            [this](const std::string& name, int) { ++Fired[name]; }, nullptr);
    }
    /// One frame of the machine.
    void Frame(CustomAnimationStateMachine& machine, float seconds = kFrame)
    {
        // Time has to move first: Update is given no seconds, so the machine takes the step from
        // the engine's clock.
        Step(seconds);
        machine.Update(GlobalAnimationBlendingState::Off);
    }
    static std::string Current(const CustomAnimationStateMachine& machine)
    {
        return machine.currentState()->animStateInfo().stateName;
    }

    std::map<std::string, int> Fired;
    std::vector<std::string> Heard;
};

TEST_F(StateMachineTest, AParameterChangeSwitchesAtTheStartOfTheNextFrame)
{
    CustomAnimationStateMachine machine(Figure());
    Frame(machine, 0.3f);
    // Setting the value checks Idle's transitions at once, so Run is already the next state, while
    // the current one stays until the update.
    machine.SetFloat("Speed", 1);
    EXPECT_EQ(Current(machine), "Idle");
    EXPECT_EQ(machine.nextState()->animStateInfo().stateName, "Run");

    Frame(machine, 0.1f);
    EXPECT_EQ(Current(machine), "Run");
    // Run begins with this frame and is moved on by its 0.1 s; nothing of the 0.3 s spent in Idle
    // is carried over.
    EXPECT_NEAR(machine.currentState()->currentTime(), 0.1f, 1e-5);

    machine.SetFloat("Speed", 0.2f);
    Frame(machine);
    EXPECT_EQ(Current(machine), "Idle");
    EXPECT_TRUE(machine.IsPlayingAnimation("Idle"));
}

TEST_F(StateMachineTest, ATriggerIsUsedUpOnlyByTheTransitionThatFires)
{
    CustomAnimationStateMachine machine(Figure());
    machine.SetTrigger("Wave");
    // GetBool does not report a trigger even while it is set, as the switch in the next frame
    // shows. Its value has to be read through GetActiveParameter.
    EXPECT_FALSE(machine.GetBool("Wave"));
    Frame(machine);
    ASSERT_EQ(Current(machine), "Wave");

    // Wave has no conditional way out: the trigger stays set until a state that uses it fires.
    machine.SetTrigger("Wave");
    EXPECT_EQ(machine.GetActiveParameter("Wave")->defaultBool, true);
    // 60 frames of 0.02 s make 1.2 s. Wave runs out after 1 s, so Idle is then only about 0.2 s
    // into its own lap of 1 s, and its end is still to come.
    for (int frame = 0; frame < 60; ++frame) {
        Frame(machine);
    }
    EXPECT_EQ(Current(machine), "Idle");
    EXPECT_TRUE(machine.GetActiveParameter("Wave")->defaultBool) << "Idle looks for transitions at its end only";
    // Another 1.2 s take Idle past the end of its lap, where the waiting trigger fires and is used
    // up. The Wave that starts there is not yet over when the loop ends.
    for (int frame = 0; frame < 60; ++frame) {
        Frame(machine);
    }
    EXPECT_EQ(Current(machine), "Wave");
    EXPECT_FALSE(machine.GetActiveParameter("Wave")->defaultBool);
}

TEST_F(StateMachineTest, AOneShotClipFollowsItsFreeTransitionAndALoopNever)
{
    CustomAnimationStateMachine machine(Figure());
    machine.Play("Wave");
    Frame(machine);
    // At 0.02 s a frame, the clip's 1 s takes 50 frames: the one above and these 49. The frame
    // after them still shows the last picture, and the next one follows the free transition.
    for (int frame = 0; frame < 49; ++frame) {
        Frame(machine);
        ASSERT_EQ(Current(machine), "Wave") << frame;
    }
    Frame(machine);
    EXPECT_EQ(machine.currentState()->currentFrame(), 10) << "held at its last frame";
    Frame(machine);
    EXPECT_EQ(Current(machine), "Idle");

    // Idle loops and has only conditional transitions, of which none is met, so 4 s, or four laps,
    // must not move it.
    for (int frame = 0; frame < 200; ++frame) {
        Frame(machine);
    }
    EXPECT_EQ(Current(machine), "Idle");
}

TEST_F(StateMachineTest, ALoopingStateFiresEachEventOncePerCycle)
{
    CustomAnimationStateMachine machine(Figure());
    Listen(machine);
    machine.SetFloat("Speed", 1);
    for (int frame = 0; frame < 100; ++frame) { // 2 s: four laps of 0.5 s.
        Frame(machine);
    }
    EXPECT_EQ(Fired["skillhit"], 4);
    // This event lies at 0, where the end of one lap meets the start of the next, so it is the one
    // that a wrong wrap would count twice or lose.
    EXPECT_EQ(Fired["step"], 4);
    EXPECT_EQ(Heard.front(), "step:left");
}

TEST_F(StateMachineTest, ManyEventsEachFireOncePerCycle)
{
    // The fired flags of up to 64 events lie in one word, more in a list.
    for (const int count : {64, 70}) {
        const Ptr<BakedAnimationData> data = Figure();
        std::vector<AnimationEventInfo>& events = data->animationStateInfo[1].events;
        events.clear();
        for (int i = 0; i < count; ++i) {
            // The times run from 0 to just under 0.45 s, within Run's 0.5 s. With 64 events they
            // lie about 0.007 s apart, so a frame of 0.02 s passes about three at once, and none
            // of them may be dropped.
            events.push_back({"e" + std::to_string(i), "", 0, 1, 0.45f * static_cast<float>(i) / count});
        }
        CustomAnimationStateMachine machine(data);
        // Both rounds share the fixture's counters; without this, e0 to e63 would stand at 8 after
        // the second one.
        Fired.clear();
        Listen(machine);
        machine.SetFloat("Speed", 1);
        for (int frame = 0; frame < 100; ++frame) {
            Frame(machine);
        }
        for (int i = 0; i < count; ++i) {
            EXPECT_EQ(Fired["e" + std::to_string(i)], 4) << "event " << i << " of " << count;
        }
    }
}

TEST_F(StateMachineTest, AParameterWhoseBakeGaveNoTypeTakesNoValueAndMeetsNoCondition)
{
    const Ptr<BakedAnimationData> data = Figure();
    // The new entry has the same name and hash as the one it replaces, so the parameter can still
    // be found and only its type is lacking.
    AnimationParameterInfo untyped;
    untyped.name = "Speed";
    untyped.nameHash = NameHash("Speed").Value;
    data->parameterInfo[0] = untyped;
    CustomAnimationStateMachine machine(data);
    machine.SetFloat("Speed", 1);
    Frame(machine);
    EXPECT_EQ(machine.GetFloat("Speed"), 0);
    EXPECT_EQ(Current(machine), "Idle");
}

TEST_F(StateMachineTest, SetFloatWithinAMillionthChangesNothing)
{
    CustomAnimationStateMachine machine(Figure());
    // The high value brings the machine into Run first, so the 0.4 after it is a real change of
    // the parameter.
    machine.SetFloat("Speed", 1000);
    Frame(machine);
    machine.SetFloat("Speed", 0.4f);
    machine.SetFloat("Speed", 0.4f + 1e-8f);
    EXPECT_FLOAT_EQ(machine.GetFloat("Speed"), 0.4f);
    // Writing to a name that does not exist is passed over, and reading it gives 0, as does
    // reading a float as an integer.
    machine.SetFloat("Missing", 1);
    EXPECT_EQ(machine.GetFloat("Missing"), 0);
    EXPECT_EQ(machine.GetInteger("Speed"), 0) << "of another type";
}

TEST_F(StateMachineTest, AnUnknownStateIsAnErrorAndChangesNothing)
{
    // Play reports the unknown name as an error instead of throwing, and the machine goes on with
    // the state it has.
    test::ExpectError("animation state Fly not found!");
    CustomAnimationStateMachine machine(Figure());
    machine.Play("Fly", 0, 0);
    Frame(machine);
    EXPECT_EQ(Current(machine), "Idle");
}

TEST_F(StateMachineTest, FramesStayWithinTheClipWhateverTheTimes)
{
    struct Case
    {
        const char* Name;
        AnimationInfo Clip;
        float StartShare;
        float Speed;
    };
    const std::vector<Case> cases = {
        {"an offset beyond the end", Clip("c", 1, 11, false), 3, 1},
        {"a negative speed", Clip("c", 1, 11, true), 0, -2},
        {"one frame", Clip("c", 1, 1, true), 0.5f, 1},
        {"no length", Clip("c", 0, 11, true), 0.5f, 1},
        {"no frames", Clip("c", 1, 0, false), 0.5f, 1},
    };
    for (const Case& each : cases) {
        const auto data = New<BakedAnimationData>();
        data->animationInfo = {each.Clip};
        // The only state has no transitions, so it cannot be left and each check below is about
        // the clip of this case.
        data->animationStateInfo = {{"S", 0}};
        CustomAnimationStateMachine machine(data);
        machine.setSpeed(each.Speed);
        machine.Play("S", each.StartShare, 0);
        for (int frame = 0; frame < 30; ++frame) {
            // 30 steps of 0.07 s make 2.1 s, more than two lengths of a 1 s clip, so ends and
            // wraps are passed; at a speed of -2 the clip runs back by 4.2 s.
            Frame(machine, 0.07f);
            const int current = machine.currentState()->currentFrame();
            ASSERT_GE(current, 0) << each.Name;
            // Without frames the upper bound would be -1; the max makes it 0, so that frame 0 is
            // the one allowed value.
            ASSERT_LE(current, std::max(each.Clip.totalFrames - 1, 0)) << each.Name;
        }
    }
}

TEST_F(StateMachineTest, ABlendWaitsForItsEndBeforeTheNextRequest)
{
    CustomAnimationStateMachine machine(Figure(true));
    Frame(machine);
    machine.SetFloat("Speed", 1); // Idle to Run over 0.2 s of Idle's length.
    EXPECT_TRUE(machine.IsInTransitionDuration());
    machine.Play("Wave", 0, 0.3f);
    Frame(machine, 0.1f);
    EXPECT_EQ(Current(machine), "Idle");
    // 0.1 s is a third of the 0.3 s that the request brought; of the 0.2 s with which the blend
    // began it would be a half.
    EXPECT_NEAR(machine.normalizedDurationRatio(), 1.0f / 3, 1e-4) << "the blend took the waiting request's length";

    // 0.1 s and 0.25 s exceed the 0.3 s of the blend, so the ratio is held at 1. The state itself
    // changes in the frame after, and only then does the waiting Wave become the next one.
    Frame(machine, 0.25f);
    EXPECT_FLOAT_EQ(machine.normalizedDurationRatio(), 1);
    Frame(machine);
    EXPECT_EQ(Current(machine), "Run");
    EXPECT_EQ(machine.nextState()->animStateInfo().stateName, "Wave");
    // Wave has 11 frames, so its frame within the blend may not go beyond 10.
    EXPECT_LE(machine.nextStateFrameInTransitionDuration(), 10);
}

TEST_F(StateMachineTest, ARequestDuringABlendCanSwitchAtOnce)
{
    CustomAnimationStateMachine machine(Figure(true));
    machine.setInterruptionType(InterruptionType::PlayNextAnimationImmediatly);
    Frame(machine);
    // Run is asked to start half-way, which is 0.25 s into its clip of 0.5 s, and to be blended in
    // over 0.4 s.
    machine.Play("Run", 0.5f, 0.4f);
    Frame(machine, 0.1f);
    machine.Play("Wave", 0, 0.25f);
    // With this interruption type no frame is needed: Play itself makes the switch and drops the
    // blend, which has run for 0.1 s of its 0.4 s.
    EXPECT_EQ(Current(machine), "Wave");
    EXPECT_FALSE(machine.IsInTransitionDuration());
    // The duration of the request plus the start of the blend that it broke off.
    EXPECT_NEAR(machine.currentState()->currentTime(), 0.25f + 0.25f, 1e-5);
}

TEST_F(StateMachineTest, GlobalBlendingOverridesTheData)
{
    CustomAnimationStateMachine machine(Figure(true));
    EXPECT_TRUE(machine.Update(GlobalAnimationBlendingState::Off) || machine.enableAnimationBlendingNow());
    // Update returns whether blending was switched by the call: true when the override turns it
    // off, false when the same override comes again, and true when it is lifted and the data's own
    // setting counts once more.
    EXPECT_TRUE(machine.Update(GlobalAnimationBlendingState::DisableAnimationBlending));
    EXPECT_FALSE(machine.enableAnimationBlendingNow());
    EXPECT_FALSE(machine.Update(GlobalAnimationBlendingState::DisableAnimationBlending));
    EXPECT_TRUE(machine.Update(GlobalAnimationBlendingState::Off));
    EXPECT_TRUE(machine.enableAnimationBlendingNow());
}

// ---- The clock-driven kind

class ClockStateMachineTest : public StateMachineTest
{
protected:
    std::vector<Ref<engine::Renderer>> Renderers()
    {
        const Ref<engine::Node> node = engine::Node::Create("Figure");
        return {node->AddComponent<engine::MeshRenderer>()};
    }
    static Ptr<BakedAnimationData> WithMaterials(Ptr<BakedAnimationData> data)
    {
        // One entry for each clip, in the order of the clips. The second vector comes back as
        // _BoundRange, the next number as the sample offset, which for Wave, clip 2, is 0.25 * 2 =
        // 0.5, and the last as w of the window.
        for (std::size_t clip = 0; clip < data->animationInfo.size(); ++clip) {
            data->materialInfos.push_back(
                {"Body", Vector3(-1, -1, -1), Vector3(2, 2, 2), 0.25f * static_cast<float>(clip), 0.25f});
        }
        return data;
    }
};

TEST_F(ClockStateMachineTest, EventsFireOncePerCycleWhateverFramesTheClockShows)
{
    // Run lasts 0.5 s; steps of 0.13 s land in the last half frame of some laps and not of others.
    const auto data = WithMaterials(Figure());
    CustomAnimationStateMachine machine(data, Renderers());
    Listen(machine);
    machine.SetFloat("Speed", 1);
    for (int frame = 0; frame < 100; ++frame) { // 13 s: 26 laps.
        Frame(machine, 0.13f);
    }
    // The 13 s end right on the edge of a lap, where one event more or less is possible, hence the
    // tolerance of 1. Neither event may get ahead of the other, though, so the two counts must be
    // equal.
    EXPECT_NEAR(Fired["step"], 26, 1);
    EXPECT_NEAR(Fired["skillhit"], 26, 1);
    EXPECT_EQ(Fired["step"], Fired["skillhit"]);
}

TEST_F(ClockStateMachineTest, AChangeOfStateWritesTheClipsWindowToTheRenderers)
{
    const auto data = WithMaterials(Figure());
    const std::vector<Ref<engine::Renderer>> renderers = Renderers();
    CustomAnimationStateMachine machine(data, renderers);
    Frame(machine, 0.5f);
    machine.Play("Wave", 0.5f);
    Frame(machine);

    const auto& block = renderers.front()->GetPropertyBlock();
    const Vector4 window = block.GetVector("_AnimationData");
    const auto now = static_cast<float>(engine::Time::ScaledTime());
    // The window opens at the moment when the clip would have shown its first frame: half of a 1 s
    // clip is already over, so that lies 0.5 s before now.
    EXPECT_NEAR(window.x, now - 0.5f, 1e-4) << "started half-way";
    EXPECT_NEAR(window.y, window.x + 1 - 0.01f, 1e-4) << "a one-shot clip closes just before its end";
    EXPECT_FLOAT_EQ(window.w, 0.25f);
    EXPECT_FLOAT_EQ(block.GetFloat("_AnimSampleOffset"), 0.5f);
    EXPECT_EQ(block.GetVector("_BoundRange"), Vector4(2, 2, 2, 0));

    // Half a second of the clip is left, which is 25 frames of 0.02 s, so 40 are enough to reach
    // its end and return.
    for (int frame = 0; frame < 40; ++frame) {
        Frame(machine);
    }
    EXPECT_EQ(Current(machine), "Idle") << "the one-shot clip ended by the clock";
}

TEST_F(ClockStateMachineTest, WithoutRenderersTheClockStandsAtTheStart)
{
    CustomAnimationStateMachine machine(WithMaterials(Figure()), {});
    machine.Play("Wave", 0);
    // 100 frames make 2 s, twice the length of Wave, yet the clip stays on frame 0 and so never
    // comes to the end that would lead back to Idle.
    for (int frame = 0; frame < 100; ++frame) {
        Frame(machine);
    }
    EXPECT_EQ(Current(machine), "Wave");
    EXPECT_EQ(machine.currentState()->currentFrame(), 0);
}

TEST(MaterialInfos, TheKthEntryOfARendererBelongsToClipK)
{
    // The entries go clip by clip, with one for each renderer: for two renderers, clip 1 has the
    // indices 2 and 3. The result points into this list, which must therefore outlive it.
    const std::vector<MaterialInfo> flat = {{"Body"}, {"Hat"}, {"Body"}, {"Hat"}, {"Body"}, {"Hat"}};
    const auto second = CustomAnimationStateMachine::CreateMaterialInfos(flat, 1);
    ASSERT_EQ(second.size(), 2U);
    EXPECT_EQ(second[0], &flat[2]);
    EXPECT_EQ(second[1], &flat[3]);
}

} // namespace
} // namespace Q7::ScriptCore
