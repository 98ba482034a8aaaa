/*
 * Checks how a worker in the model becomes a figure on the screen. The first cases call static
 * functions of WorkerRController that choose an animation and work out a turn, with no city
 * needed. The others join a worker, a scene node, a WorkerRender and a controller, change the
 * worker through its body, and look at the node. While the controller is on, the figure takes over
 * the worker's position, direction and visibility; while it is off, changes to the worker leave
 * the node alone. A change of action reaches the figure at once, but movement needs a frame.
 */
#include "game/workers/render/WorkerRender.h"
#include "base/math/Quaternion.h"
#include "engine/scene/Node.h"
#include "game/workers/WorkerActionModel.h"
#include "game/workers/common/WorkerPathFindExtend.h"
#include "game/workers/render/WorkerRController.h"
#include "support/game/WorkerTest.h"

#include <gtest/gtest.h>

namespace Q7::ScriptGame::Worker {
namespace {

using base::Quaternion;
using base::Vector3;

constexpr std::int64_t kWorker = 1;
constexpr std::int64_t kOther = 2;

TEST(WorkerAnimationTest, EachStateHasItsAnimationAndTheSurroundingsChooseHowToMove)
{
    using S = WorkerActionState;
    using E = WorkerEnvState;
    // The rows with two surroundings fix which one wins: water comes before walking, and walking
    // before transport. With none of them a moving worker runs.
    const struct
    {
        S State;
        E Env;
        std::string_view Animation;
    } cases[] = {
        {S::Idle, E::None, "idle"},
        {S::Idle, E::InWater, "float"},
        {S::Move, E::InWater | E::OnWalking, "swim"},
        {S::Move, E::OnWalking | E::Transit, "walk"},
        {S::Move, E::Transit, "transport"},
        {S::Move, E::None, "run"},
        {S::Loading, E::None, "get"},
        {S::Unload, E::None, "place"},
        {S::Knock, E::None, "knock"},
        {S::KnockStand, E::None, "standknock"},
        {S::Collection, E::None, "collect"},
        {S::Rescue, E::None, "collect"},
        {S::Diving, E::None, "dive"},
        {S::Debarkation, E::None, "up"},
        {S::OutOfHome, E::None, "born"},
        {S::TakeFood, E::None, "getfood"},
        {S::Sleep, E::None, "falldown"},
        {S::WakeUp, E::None, "getup"},
        {S::None, E::None, ""},
        {S::InHome, E::None, ""},
        {S::Cooking, E::None, ""},
    };
    for (const auto& one : cases) {
        // The state's number is printed on failure, since the name alone would not tell which row
        // went wrong.
        EXPECT_EQ(WorkerRController::AnimationOf(one.State, one.Env), one.Animation) << static_cast<int>(one.State);
    }
    // Relaxing has three possible animations and the choice may differ between calls. Twenty calls
    // check that the answer stays within the set, not that all three turn up.
    for (int i = 0; i < 20; ++i) {
        const std::string_view relax = WorkerRController::AnimationOf(S::Relax, E::None);
        EXPECT_TRUE(relax == "idle" || relax == "standby01" || relax == "standby02") << relax;
    }
}

TEST(WorkerAnimationTest, AFigureTurnsAtMostTwoHundredSeventyDegreesASecondAndIgnoresTinySteps)
{
    const Quaternion north = Quaternion::Identity;
    // The target lies 5 to the east and 3 up. Height does not count, so the figure turns a level
    // 90 degrees and does not tilt.
    const Quaternion east = WorkerRController::LookRotationTo({0, 0, 0}, {5, 3, 0}, north);
    EXPECT_NEAR(Quaternion::Angle(north, east), 90, 0.01);
    // Less than 0.01 across the ground: the current rotation.
    EXPECT_EQ(WorkerRController::LookRotationTo({0, 0, 0}, {0.005F, 4, 0.005F}, east), east);
    // A tenth of a second turns 27 degrees of the 90; a second gets there.
    EXPECT_NEAR(Quaternion::Angle(north, WorkerRController::TurnTowards(north, east, 0.1F)), 27, 0.05);
    // A full second would allow 270 degrees, but the turn ends at the target's 90 and does not run
    // past it.
    EXPECT_NEAR(Quaternion::Angle(east, WorkerRController::TurnTowards(north, east, 1)), 0, 0.05);
    // A figure that already faces its target gets the same rotation back exactly, so it does not
    // drift while standing.
    EXPECT_EQ(WorkerRController::TurnTowards(east, east, 0.1F), east);
}

class WorkerRenderTest : public test::WorkerTest
{
protected:
    WorkerRenderTest()
    {
        // The worker has to exist before the controller is made for its id, and the render needs
        // its node first.
        AddWorker(kWorker);
        Figure = New<engine::Node>("Figure");
        Render = New<WorkerRender>(Figure.Get(), nullptr);
        Controller = New<WorkerRController>(Render, kWorker);
    }

    void TearDown() override
    {
        // The controller listens to the worker and drives the render, so it ends first, then the
        // render, and the city last.
        Controller->DeInit();
        Render->DeInit();
        WorkerTest::TearDown();
    }

    // The fixture keeps its own hold on the node, so a case can look at it even when the
    // controller is off.
    Ptr<engine::Node> Figure;
    Ptr<WorkerRender> Render;
    Ptr<WorkerRController> Controller;
};

TEST_F(WorkerRenderTest, TheFigureFollowsTheModelHidesAtHomeAndFacesWhereItGoes)
{
    // The worker is already at home before the controller is switched on, so switching on must
    // pick up the present state and not wait for the next change.
    Body(kWorker).InHome();
    Controller->SetActive(true);
    EXPECT_FALSE(Figure->ActiveSelf());
    Body(kWorker).Idle();
    EXPECT_TRUE(Figure->ActiveSelf());

    // The body gets a pointer to this path, so the path has to live until the run is over.
    const WorkerPath way{Body(kWorker).Pos, Body(kWorker).Pos + Vector3(4, 0, 0)};
    Body(kWorker).RunTo(&way, Vector3());
    // The action falls back to None on arrival, with 10 s as the limit. The extra step lets the
    // figure take over the last position.
    RunUntil([] { return Body(kWorker).ActionState() == WorkerActionState::None; }, 10);
    Step();
    EXPECT_EQ(Figure->Position(), Body(kWorker).Pos);
    // The way leads along x, so the figure has to face that way. It turns gradually, hence the
    // tolerance of one degree.
    EXPECT_NEAR(Quaternion::Angle(Figure->Rotation(), Quaternion::LookRotation({1, 0, 0})), 0, 1);

    // Switched off, it no longer follows.
    Controller->SetActive(false);
    EXPECT_FALSE(Figure->ActiveSelf());
    // The body jumps 3 along z at once, and two frames would be enough for a controller that is on
    // to follow.
    Body(kWorker).FlashTo(Body(kWorker).Pos + Vector3(0, 0, 3), Vector3(), true);
    StepFrames(2);
    EXPECT_NE(Figure->Position(), Body(kWorker).Pos);
}

TEST_F(WorkerRenderTest, AStandingFigureStaysOnItsPointWhicheverNodeMovesItOrTheNodesAboveIt)
{
    const struct
    {
        const char* What;
        // A plain function pointer, so the lambdas capture nothing and get all three nodes as
        // arguments, whichever one they change.
        void (*Move)(engine::Node& figure, engine::Node& board, engine::Node& raft);
    } cases[] = {
        {"the board moves",
         [](engine::Node&, engine::Node& board, engine::Node&) { board.SetLocalPosition({1, 0.5F, -2}); }},
        {"the board turns",
         [](engine::Node&, engine::Node& board, engine::Node&) { board.SetLocalEulerAngles({0, 30, 5}); }},
        {"the raft under the board grows",
         [](engine::Node&, engine::Node&, engine::Node& raft) { raft.SetLocalScale({2, 2, 2}); }},
        {"the figure is moved",
         [](engine::Node& figure, engine::Node&, engine::Node&) { figure.SetLocalPosition({7, 7, 7}); }},
        {"the figure goes to the raft as it stood in the board",
         [](engine::Node& figure, engine::Node&, engine::Node& raft) { figure.SetParent(&raft, false); }},
    };
    Body(kWorker).Idle();
    Controller->SetActive(true);
    for (const auto& one : cases) {
        // New parents for each round, so that the scale or turn of one case does not carry over
        // into the next.
        const Ptr<engine::Node> raft = New<engine::Node>("Raft");
        const Ptr<engine::Node> board = New<engine::Node>("Board");
        board->SetParent(raft.Get());
        // Away from the origin, the figure's local and world positions differ. Writing the
        // worker's world position as a local one would miss by (-3, 0, 4) and fail at the first
        // check.
        raft->SetLocalPosition({-3, 0, 4});
        Figure->SetParent(board.Get());
        StepFrames(2);
        ASSERT_LT(Vector3::Distance(Figure->Position(), Body(kWorker).Pos), 1e-4F) << one.What;

        one.Move(*Figure, *board, *raft);
        // The worker has not moved, yet a single frame must put the figure back on its point.
        Step();
        EXPECT_LT(Vector3::Distance(Figure->Position(), Body(kWorker).Pos), 1e-4F) << one.What;
        // The figure outlives this round's raft and board, so it leaves them before they go out of
        // scope.
        Figure->SetParent(nullptr);
    }
}

TEST_F(WorkerRenderTest, AChangeOfActionReachesItsOwnWorkersFigureOnlyWhileItIsOn)
{
    AddWorker(kOther);
    const Ptr<engine::Node> otherFigure = New<engine::Node>("Other");
    const Ptr<WorkerRender> otherRender = New<WorkerRender>(otherFigure.Get(), nullptr);
    const Ptr<WorkerRController> other = New<WorkerRController>(otherRender, kOther);
    Body(kWorker).Idle();
    Body(kOther).Idle();
    Controller->SetActive(true);
    other->SetActive(true);
    ASSERT_TRUE(Figure->ActiveSelf());
    ASSERT_TRUE(otherFigure->ActiveSelf());

    // Both controllers are on, so a change sent to the wrong worker's figure would show here.
    Body(kOther).InHome();
    EXPECT_TRUE(Figure->ActiveSelf());
    EXPECT_FALSE(otherFigure->ActiveSelf());
    Body(kWorker).InHome();
    EXPECT_FALSE(Figure->ActiveSelf());

    // Switched off, the other hears nothing; switched on again, it hears as before.
    other->SetActive(false);
    Body(kOther).Idle();
    EXPECT_FALSE(otherFigure->ActiveSelf());
    Body(kWorker).Idle();
    EXPECT_TRUE(Figure->ActiveSelf());
    other->SetActive(true);
    // Switching on already takes over the present state. Going home and coming back again proves
    // that later changes are heard too.
    Body(kOther).InHome();
    EXPECT_FALSE(otherFigure->ActiveSelf());
    Body(kOther).Idle();
    EXPECT_TRUE(otherFigure->ActiveSelf());

    // The fixture ends just its own pair, so the second controller and render are ended here, in
    // the same order.
    other->DeInit();
    otherRender->DeInit();
    Body(kOther).InHome();
    EXPECT_TRUE(otherFigure->ActiveSelf()) << "a controller that ended hears nothing";
}

} // namespace
} // namespace Q7::ScriptGame::Worker
