/*
 * Plays baked figures on a small stage and judges them by the pixels they cover, the events they
 * fire, the pose of their hand and the state their animator reports. A test spawns a figure
 * through the fixture, sets its parameters, advances frames and compares what it sees before and
 * after. Several tests repeat this for figures with different players, which must behave alike.
 * Hands are posed only while a figure is in view, so tests that read them draw once first.
 */
#include "actors/animation/AnimatorWrapper.h"
#include "actors/animation/CustomAnimationState.h"
#include "actors/animation/CustomAnimationStateMachine.h"
#include "actors/animation/CustomAnimatorBase.h"
#include "engine/host/Screen.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Node.h"
#include "support/actors/BakedFigures.h"
#include "support/engine/PixelTest.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace Q7::ScriptCore {
namespace {

/// Seen from the front right, against black: 80 pixels to a unit, the feet 16 pixels above the bottom.
constexpr const char* kStage = R"(
template Stage:
  /Camera: {pos: [4.33, 0.8, 2.5], rot: [0, -120, 0], Camera: {Orthographic: true, OrthographicSize: 1}}
  /Sun: {use: Daylight, rot: [40, -150, 0]}
baked MascotClockWhole: {Model: MascotModel, Controller: MascotMoves, Player: Clock, Bones: ArmR/Hand}
)";

/// A little above the ankles.
constexpr int kShins = 36;

class BakedFigureTest : public test::PixelTest
{
protected:
    BakedFigureTest() : m_Figures(kStage)
    {
        // The camera shows one unit above and one below its centre, so 160 rows make 80 pixels to
        // a unit. The centre is at height 0.8, which puts the ground at row 16. The rows and pixel
        // margins in the tests hold for this size only.
        engine::Screen::SetSize(160, 160);
        test::BakedContent::Instantiate("Stage");
    }

    Ref<AnimatorWrapper> Spawn(std::string_view name)
    {
        const Ref<engine::Node> figure = test::BakedContent::Instantiate(name);
        const Ref<AnimatorWrapper> wrapper = figure->GetComponent<AnimatorWrapper>();
        // An event adds its value, or 1 if the value is 0. The sum thus shows both how often an
        // event fired and whether its value arrived.
        wrapper->RegisterAnimationEventCallback(
            nullptr, [this](const std::string& event, int value) { Fired[event] += value != 0 ? value : 1; }, nullptr);
        return wrapper;
    }

    /// How many pixels of a row the figure covers.
    int Width(const Ptr<engine::Texture2D>& picture, int y) const
    {
        int covered = 0;
        for (int x = 0; x < picture->Width(); ++x) {
            const Color32 pixel = picture->GetPixel(x, y);
            // The three channels together must exceed 30 of 765, so that nearly black pixels count
            // as background.
            covered += pixel.r + pixel.g + pixel.b > 30 ? 1 : 0;
        }
        return covered;
    }

    /// From the leftmost to the rightmost pixel that the figure covers in a row.
    int Span(const Ptr<engine::Texture2D>& picture, int y) const
    {
        // Both start outside the picture, so the first covered pixel sets them both.
        int left = picture->Width();
        int right = -1;
        for (int x = 0; x < picture->Width(); ++x) {
            const Color32 pixel = picture->GetPixel(x, y);
            if (pixel.r + pixel.g + pixel.b > 30) {
                left = std::min(left, x);
                right = x;
            }
        }
        // Gaps count here, unlike in Width: two legs that cover only pixels 50 and 70 have a span
        // of 21 but a width of 2. An empty row gives -1 - 160 + 1, which is raised to 0.
        return std::max(right - left + 1, 0);
    }

    /// The highest row that the figure reaches.
    int Top(const Ptr<engine::Texture2D>& picture) const
    {
        // Rows count from the bottom, so the search starts at the last one. A picture without a
        // figure gives -1.
        for (int y = picture->Height() - 1; y >= 0; --y) {
            if (Width(picture, y) > 0) {
                return y;
            }
        }
        return -1;
    }

    std::map<std::string, int> Fired;

private:
    test::BakedFigures m_Figures;
};

TEST_F(BakedFigureTest, AFigureRunsWhileItsSpeedIsUpAndIdlesAgain)
{
    const Ref<AnimatorWrapper> mascot = Spawn("Mascot");
    RunFor(0.5);
    const auto idle = Pictures.Save("mascot-idle");
    // The span is measured rather than the width, because legs that swing apart cover hardly more
    // pixels but leave a wider gap.
    const int legsAtRest = Span(idle, kShins);
    EXPECT_GT(legsAtRest, 10) << "the legs are in the picture";

    mascot->SetFloat("Speed", 1);
    RunFor(0.5 + 0.25); // Two strides and the blend, to a moment of wide steps.
    EXPECT_TRUE(mascot->IsPlayingAnimation("Run"));
    const auto running = Pictures.Save("mascot-run");
    EXPECT_GT(Span(running, kShins), legsAtRest + 10) << "the legs swing apart";

    mascot->SetFloat("Speed", 0);
    RunFor(1);
    EXPECT_TRUE(mascot->IsPlayingAnimation("Idle"));
    // One pixel is allowed, as the idle may be at another moment of its clip than in the first
    // picture.
    EXPECT_LE(Span(Pictures.Save("mascot-idle-again"), kShins), legsAtRest + 1);
}

TEST_F(BakedFigureTest, ATriggerBlendsIntoTheWaveAndBack)
{
    const Ref<AnimatorWrapper> mascot = Spawn("Mascot");
    RunFor(0.3);
    const auto idle = Pictures.Take();
    // Just below the crown, where only the head is in the picture while the figure idles.
    const int crown = Top(idle) - 6;
    const int headWidth = Width(idle, crown);

    mascot->SetTrigger("Wave");
    // Two short steps, a tenth of a second together, stop inside the blend. A longer advance could
    // finish it, and the blend value would no longer lie strictly between 0 and 1.
    Step(0.05f);
    Step(0.05f);
    const auto* player = dynamic_cast<CustomAnimatorBase*>(mascot->Animator());
    ASSERT_NE(player, nullptr);
    EXPECT_TRUE(player->IsInTransition(0));
    const auto& block = mascot->GetNode()->Find("Body")->GetComponent<engine::MeshRenderer>()->GetPropertyBlock();
    EXPECT_GT(block.GetFloat("_BlendParams"), 0);
    EXPECT_LT(block.GetFloat("_BlendParams"), 1);

    RunFor(0.3);
    EXPECT_TRUE(mascot->IsPlayingAnimation("Wave"));
    EXPECT_GT(Width(Pictures.Save("mascot-wave"), crown), headWidth + 5) << "the arm is raised beside the head";

    // Nothing is set here: the wave has to run out and lead back to the idle by itself.
    RunFor(1.5);
    EXPECT_TRUE(mascot->IsPlayingAnimation("Idle"));
    // Checked only after the whole wave, so an event that fired again during the blend back would
    // be counted too.
    EXPECT_EQ(Fired["AudioEvent"], 1);
}

TEST_F(BakedFigureTest, EveryPlayerFiresTheStrideEventsOncePerCycle)
{
    for (const char* name : {"Mascot", "MascotVertices", "MascotClock"}) {
        // The three figures share this map, so the counts of the one before must go first.
        Fired.clear();
        const Ref<AnimatorWrapper> mascot = Spawn(name);
        mascot->SetFloat("Speed", 1);
        Step(0.01f);
        // 4 s of strides of 0.5 s, in frames that fall anywhere in them.
        RunFor(4, 0.033f);
        // This event carries a 7 and Spawn adds up the values: eight strides make 56, and 56 / 7
        // is 8. One stride more or less is allowed, since the run may begin and end in the middle
        // of one.
        EXPECT_NEAR(Fired["skillhit"] / 7, 8, 1) << name;
        EXPECT_NEAR(Fired["step"], 8, 1) << name;
        // A figure left alive would go on adding its events to the counts of the next.
        engine::Destroy(mascot->GetNode());
    }
}

TEST_F(BakedFigureTest, TheHandIsPosedOnTheCpu)
{
    for (const char* name : {"Mascot", "MascotVertices", "MascotClock"}) {
        const Ref<AnimatorWrapper> mascot = Spawn(name);
        const Ref<engine::Node> hand = mascot->GetNode()->Find("Hand");
        ASSERT_TRUE(hand) << name;
        Draw(); // Bones move only while the figure is in view.
        mascot->SetFloat("Speed", 1);
        RunFor(0.1);
        const Vector3 swung = hand->LocalPosition();
        // A quarter of a second is half a stride of 0.5 s, which brings the hand to the other side
        // of its swing. After a whole stride it would be back where it was, and the distance would
        // show nothing.
        RunFor(0.25);
        EXPECT_GT(Vector3::Distance(hand->LocalPosition(), swung), 0.1f) << name;
        engine::Destroy(mascot->GetNode());
        Step();
    }
}

TEST_F(BakedFigureTest, AClockDrivenHandWithoutBlendingTakesEachFramesPoseAndHoldsItUntilTheNext)
{
    // Baked at 30 frames a second and stepped at 60, each frame of a clip shows for two of the game's.
    const Ref<AnimatorWrapper> mascot = Spawn("MascotClockWhole");
    const Ref<engine::Node> hand = mascot->GetNode()->Find("Hand");
    ASSERT_TRUE(hand);
    auto* const animator = dynamic_cast<CustomAnimatorBase*>(mascot->Animator());
    ASSERT_NE(animator, nullptr);
    Draw(); // Bones move only while the figure is in view.
    std::map<std::string, int> frames;
    std::map<std::pair<std::string, int>, Vector3> poses;
    std::pair<std::string, int> shown;
    Vector3 before = hand->LocalPosition();
    int changes = 0;
    int moves = 0;
    // Whenever a state shows a frame, its hand stands where it stood when that state showed that frame before.
    const auto look = [&] {
        const CustomAnimationState* state = animator->StateMachine()->currentState();
        // A failed assertion in here leaves only this look, not the whole test.
        ASSERT_NE(state, nullptr);
        const std::pair<std::string, int> now{animator->GetCurrentStateName(), state->currentFrame()};
        frames[now.first] = state->animInfo().totalFrames;
        const Vector3 pose = hand->LocalPosition();
        // A pair of state and frame that is already known keeps its first pose, and the hand is
        // compared with that. A new pair is compared with the pose just stored, which holds
        // trivially.
        const auto [known, isNew] = poses.emplace(now, pose);
        EXPECT_LT(Vector3::Distance(known->second, pose), 1e-4f) << now.first << ", frame " << now.second;
        // State and frame are compared together, so going from frame 5 of the idle to frame 5 of
        // the run is a change too.
        if (now != shown) {
            ++changes;
            // Counted apart from the changes, because two neighbouring frames may hold the hand in
            // the same place.
            moves += Vector3::Distance(before, pose) > 1e-4f ? 1 : 0;
        } else {
            EXPECT_LT(Vector3::Distance(before, pose), 1e-4f) << now.first << ", frame " << now.second;
        }
        shown = now;
        before = pose;
    };
    // It idles, runs, idles and runs again, so that frames of one state follow frames of the other.
    for (int step = 0; step < 240; ++step) {
        // The speed switches once a second: 0 at step 0, 1 at step 60, 0 at step 120 and 1 at step
        // 180.
        if (step % 60 == 0) {
            mascot->SetFloat("Speed", step % 120 == 0 ? 0 : 1);
        }
        Step(1.0f / 60);
        look();
    }
    // At two steps to a frame, 240 steps show about 120 frames, so 60 leaves ample room.
    EXPECT_GT(changes, 60);
    EXPECT_GT(moves, changes / 2) << "the hand took few of the frames that the clips showed";
    // Each run starts on the frame that the idle before it showed.
    ASSERT_GT(frames["Idle"], 12);
    ASSERT_GT(frames["Run"], 12);
    for (int frame = 1; frame < 12; ++frame) {
        // Frame 3 of the run comes right after frame 3 of the idle. A hand that was posed anew
        // only when the frame number changed would keep the idle's pose here, and the look would
        // catch it.
        for (const std::string name : {"Idle", "Run"}) {
            // Aims 0.3 into the frame. A step of 1/60 s is half a baked frame, so even if it moves
            // the clip on, frame 5 goes from 5.3 to 5.8 and is still frame 5. The last one asked
            // for, 11.3, stays inside the clip because both have more than 12 frames.
            animator->Play(NameHash(name), 0, (static_cast<float>(frame) + 0.3f) / static_cast<float>(frames[name]));
            Step(1.0f / 60);
            look();
            ASSERT_EQ(shown, std::make_pair(name, frame));
        }
    }
}

TEST_F(BakedFigureTest, TheClockDrivenFigureMovesWithoutValuesPerFrame)
{
    const Ref<AnimatorWrapper> mascot = Spawn("MascotClock");
    mascot->SetFloat("Speed", 1);
    RunFor(0.5);
    const auto& block = mascot->GetNode()->Find("Body")->GetComponent<engine::MeshRenderer>()->GetPropertyBlock();
    // Read after half a second, when the change from idle to run lies behind, so the comparison
    // below covers steady running only.
    const Vector4 window = block.GetVector("_AnimationData");
    const auto first = Pictures.Save("mascot-clock-a");
    // About a quarter of a 0.5 s stride, enough for the legs to stand clearly further apart or
    // closer together.
    Step(0.12f);
    const auto second = Pictures.Save("mascot-clock-b");
    EXPECT_EQ(block.GetVector("_AnimationData"), window);
    EXPECT_NE(Span(first, kShins), Span(second, kShins)) << "the legs moved with the clock alone";
}

} // namespace
} // namespace Q7::ScriptCore

namespace Q7::ScriptCore {
namespace {

/// What a worker's states play.
const char* const kWorkerAnimations[] = {
    "idle",  "float",      "standby01", "standby02", "swim", "walk", "transport", "run",      "get",   "place",
    "knock", "standknock", "collect",   "dive",      "up",   "born", "getfood",   "falldown", "getup", "seekhelp"};

TEST_F(BakedFigureTest, TheWorkerHasEveryAnimationOfItsStatesAndEachOneMovesIt)
{
    const Ref<AnimatorWrapper> worker = Spawn("Worker");
    Draw();
    std::string previous;
    for (const char* animation : kWorkerAnimations) {
        ASSERT_TRUE(worker->HasState(0, NameHash(animation))) << animation;
        // A blend time of 0 makes the switch complete at once, so a single step is enough before
        // the state is checked.
        worker->CrossFade(NameHash(animation), 0);
        Step();
        EXPECT_TRUE(worker->IsPlayingAnimation(animation)) << animation;
        const auto start = Pictures.Take();
        RunFor(0.35);
        const auto later = Pictures.Save(std::string("worker-") + animation);
        // All bytes of both pictures are compared, so one differing pixel already counts as
        // motion.
        EXPECT_NE(std::vector(start->Bytes().begin(), start->Bytes().end()),
                  std::vector(later->Bytes().begin(), later->Bytes().end()))
            << animation << " shows no motion";
    }
}

TEST_F(BakedFigureTest, AHeldFigureIsThePlainRootsOnlyChild)
{
    const Ref<engine::Node> held = test::BakedContent::Instantiate("WorkerFigure");
    // The wrapper sits on the child, so code that holds such a figure has to look below the root
    // for it.
    EXPECT_FALSE(held->GetComponent<AnimatorWrapper>());
    ASSERT_EQ(held->ChildCount(), 1);
    const Ref<engine::Node> figure = held->GetChild(0);
    EXPECT_EQ(figure->Name, "Figure");
    const Ref<AnimatorWrapper> wrapper = figure->GetComponent<AnimatorWrapper>();
    ASSERT_TRUE(wrapper);
    for (const char* animation : kWorkerAnimations) {
        EXPECT_TRUE(wrapper->HasState(0, NameHash(animation))) << animation;
    }
    EXPECT_TRUE(figure->Find("Hand"));
}

} // namespace
} // namespace Q7::ScriptCore

namespace Q7::ScriptCore {
namespace {

/// Notes in its update how far the watched figure's clip has come.
struct Watcher : engine::Component
{
    // Runs in the same update pass that steps the figures, so the value depends on whether the
    // watched figure had its turn before this component.
    void Update() override { Seen.push_back(Watched->GetCurrentNormalizedTime()); }

    // Must be set before the first step, as Update uses it without a check.
    Ref<AnimatorWrapper> Watched;
    std::vector<float> Seen;
};

TEST_F(BakedFigureTest, AFigureStepsWhereItsWrapperStandsInTheFramesOrder)
{
    // The order of creation is what the test relies on: one watcher is made before the figure and
    // one after it.
    const Ref<Watcher> early = engine::Node::Create("Early")->AddComponent<Watcher>();
    const Ref<AnimatorWrapper> mascot = Spawn("Mascot");
    const Ref<Watcher> late = engine::Node::Create("Late")->AddComponent<Watcher>();
    early->Watched = late->Watched = mascot;
    for (int frame = 0; frame < 6; ++frame) {
        Step();
    }
    ASSERT_EQ(early->Seen.size(), 6U);
    ASSERT_EQ(late->Seen.size(), 6U);
    // Starts at 1 because each entry is compared with the one before: early's entry 3 must equal
    // late's entry 2. Exact equality is right, since both read the same value with no step of the
    // figure between.
    for (std::size_t frame = 1; frame < 6; ++frame) {
        EXPECT_EQ(early->Seen[frame], late->Seen[frame - 1]) << "what came before saw the frame before, at " << frame;
        EXPECT_GT(late->Seen[frame], early->Seen[frame]) << "what comes after sees this frame's step, at " << frame;
    }
}

TEST_F(BakedFigureTest, TheGlobalBlendingStateSwitchesTheKeywordOfEveryBakedModel)
{
    const Ref<AnimatorWrapper> mascot = Spawn("Mascot");
    const Ref<engine::MeshRenderer> body = mascot->GetNode()->Find("Body")->GetComponent<engine::MeshRenderer>();
    Step();
    // Asserted before the global state is touched, so leaving the test here cannot carry a changed
    // state into others.
    ASSERT_TRUE(body->SharedMaterial()->IsKeywordEnabled("ENABLE_SKIN_ANIM_BLENDING"));

    AnimatorWrapper::SetGlobalAnimationBlendingState(GlobalAnimationBlendingState::DisableAnimationBlending);
    // The setting is taken up in the next step, so each change is followed by one before the
    // material is read.
    Step();
    EXPECT_FALSE(body->SharedMaterial()->IsKeywordEnabled("ENABLE_SKIN_ANIM_BLENDING"));
    EXPECT_FALSE(mascot->Implementation().EnableAnimationBlending());
    mascot->SetFloat("Speed", 1);
    Step();
    EXPECT_FALSE(mascot->Implementation().IsInTransition(0)) << "the change is immediate";

    // Off ends the override and does not turn blending off, which is why the keyword returns. It
    // also puts back the static state that later tests share.
    AnimatorWrapper::SetGlobalAnimationBlendingState(GlobalAnimationBlendingState::Off);
    Step();
    EXPECT_TRUE(body->SharedMaterial()->IsKeywordEnabled("ENABLE_SKIN_ANIM_BLENDING"));
}

} // namespace
} // namespace Q7::ScriptCore
