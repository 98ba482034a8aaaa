/*
 * Checks the fishing game's rules on the game's own singletons, with small configs in place of a
 * played round. A test puts a config or a table row in place, adds a bare shark where one is
 * needed, and then drives the modules by calling Update or by running the engine's clock. The
 * results are read from what the modules leave behind: transforms, draw calls, property blocks and
 * states. Since the modules are shared by the tests, TearDown puts back what a test may have
 * changed.
 */
#include "game/fishing/FishingGameMgr.h"

#include "actors/actor/QELActor.h"
#include "config/tables/fishing.h"
#include "core/singleton/SingletonConfig.h"
#include "engine/render/DebugDraw.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderScene.h"
#include "engine/scene/Node.h"
#include "game/fishing/FishingGameBehaviorModule.h"
#include "game/fishing/FishingGameConfig.h"
#include "game/fishing/FishingGameEntityModule.h"
#include "game/fishing/FishingGameGizmos.h"
#include "game/fishing/FishingGameSMModule.h"
#include "game/fishing/FishingGameUtils.h"
#include "game/fishing/FishingShark.h"
#include "game/fishing/SharkBehaviors.h"
#include "support/config/BakedTables.h"
#include "support/core/CoreTest.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Q7::ScriptGame::FishingGame {
namespace {

// The shark in the pool of the table row below, and the key under which the tests count kills.
constexpr int32_t kShark = 20040001;

/// The fishing game's rules that need no scene: its tasks, its clock and what entering does without a row.
class FishingGameTest : public test::CoreTest
{
protected:
    // The modules outlive a single test. A kill count, a shark or a running state left here would
    // change the result of the next test.
    void TearDown() override
    {
        FishingGameEntityModule::I().FishingCount.clear();
        FishingGameEntityModule::I().RShark = nullptr;
        FishingGameBehaviorModule::I().DeInit();
        FishingGameMgr::I().GameState = FishingGameState::None;
        engine::DebugDraw::SetEnabled(false);
        QEL::SingletonConfig<FishingGameConfig>::Set(nullptr);
        FishingGameMgr::I().GameCfg = nullptr;
        CoreTest::TearDown();
    }

    /// A shark whose model has loaded: a node with one renderer, at `at` facing `forward`.
    static Ptr<RFishingEntityShark> LoadedShark(Vector3 at, Vector3 forward)
    {
        const Ptr<RFishingEntityShark> shark = New<RFishingEntityShark>();
        shark->Actor = New<Q7::ScriptCore::QELActor>(1, "Shark");
        const Ref<Node> model = Node::Create("Model");
        model->AddComponent<engine::MeshRenderer>();
        // The model is loaded before the shark is placed and turned, because the heading is set on
        // the node that SharkNode() returns.
        shark->Actor->LoadWithSceneObject(model);
        shark->Actor->SetPosition(at);
        shark->SharkNode()->SetForward(forward);
        // The behaviour module's Update is not handed a shark, so the shark has to be registered
        // here for the module to move it.
        FishingGameEntityModule::I().RShark = shark;
        return shark;
    }

    static std::vector<XCfg::ForkFishTaskArg> Tasks(std::vector<std::pair<int32_t, int32_t>> tasks)
    {
        std::vector<XCfg::ForkFishTaskArg> args;
        for (const auto& [type, num] : tasks) {
            args.push_back({.TaskType = type, .Num = num});
        }
        return args;
    }

    // The one game row of these tests: 1500 milliseconds of time, three hit points and a pool with
    // a single kind of shark.
    test::BakedTables Tables{R"yaml(
table ForkFishGame:
  20050001: {GameTime: 1500, Hp: 3, Pool: [[20040001, 1]]}
)yaml"};
};

// An empty task list is won at once, and a kill task needs at least its number of kills. The food
// task and the unknown type 99 do not hold the win back, but a kill task beside type 99 still
// counts.
TEST_F(FishingGameTest, AGameIsWonWhenEveryKnownTaskHolds)
{
    const int32_t kill = XCfg::ForkFishTaskType::I().KillSharkTask();
    const int32_t food = XCfg::ForkFishTaskType::I().FoodTask();
    const struct
    {
        std::vector<std::pair<int32_t, int32_t>> Tasks;
        int32_t Kills;
        bool IsWon;
    } cases[] = {
        {{}, 0, true},           {{{kill, 1}}, 0, false}, {{{kill, 1}}, 1, true},           {{{kill, 2}}, 1, false},
        {{{food, 50}}, 0, true}, {{{99, 1}}, 0, true},    {{{99, 1}, {kill, 1}}, 0, false},
    };
    for (const auto& [tasks, kills, isWon] : cases) {
        // Writes the count anew for each case, so the kills of one case do not add to the next.
        FishingGameEntityModule::I().FishingCount[kShark] = kills;
        EXPECT_EQ(FishingGameUtils::CheckTaskComplete(Tasks(tasks)), isWon) << kills << " kills";
    }
}

TEST_F(FishingGameTest, TheClockCountsWholeSecondsOfTheGamesTime)
{
    FishingGameMgr& game = FishingGameMgr::I();
    // Sets the row directly instead of entering the game, so no scene has to load and the clock
    // has not started to run down.
    game.GameCfg = XCfg::ForkFishGame::I().Get(20050001);
    // One and a half seconds give a whole one.
    EXPECT_FLOAT_EQ(game.RemainTime(), 1);
    EXPECT_EQ(game.RaftMaxHP(), 3);
    EXPECT_FALSE(game.CheckTimeOut());
}

TEST_F(FishingGameTest, AGameWithoutItsRowIsNotEnteredAndLeavesNothingBehind)
{
    FishingGameMgr& game = FishingGameMgr::I();
    bool called = false;
    // The table holds 20050001 alone, so neither 7 nor 99 finds a row and entering has to give up
    // early.
    const Task<bool> entering = game.EnterGame(7, 99, [&](bool) { called = true; });
    // The task must be finished without a frame being stepped, and its result may be read only
    // once it is.
    ASSERT_TRUE(entering.IsCompleted());
    EXPECT_FALSE(entering.Result());
    EXPECT_EQ(game.GameState, FishingGameState::None);
    EXPECT_EQ(game.GameID, 0);
    EXPECT_EQ(game.UnitId(), 0);
    EXPECT_TRUE(game.GameScene.empty());
    // The callback belongs to a game that was entered; the caller learns of the failure from the
    // task's result.
    EXPECT_FALSE(called);
}

TEST_F(FishingGameTest, TheDebugSectorReachesItsDistancesStraightAheadOfTheCameraOnTheGround)
{
    const Ref<FishingGameGizmos> gizmos = Node::Create("Gizmos")->AddComponent<FishingGameGizmos>();
    // The camera looks slightly down, but distances are measured along its heading flattened onto
    // the ground. From z = -10, the distances 10 and 40 end at z = 0 and z = 30, and the camera's
    // height of 6 drops out.
    gizmos->SetCorners({10, 6, -10}, {0, -0.3f, 1}, {.AngleWithCam = 60, .MinDistToCam = 10, .MaxDistToCam = 40});
    // At 60 degrees an edge is twice as long as the distance straight ahead.
    const auto expectNear = [](Vector3 actual, Vector3 expected, const char* corner) {
        EXPECT_LT(Vector3::Distance(actual, expected), 1e-3f) << corner << " " << actual.ToString();
    };
    // Half the far side is 40 times the tangent of 60 degrees, about 69.3, so this corner lies at
    // x = 79.3. The corners called left are on the side of greater x.
    expectNear(gizmos->m_TopLeft, {10 + 40 * std::sqrt(3.0f), 0, 30}, "top left");
    expectNear(gizmos->m_TopRight, {10 - 40 * std::sqrt(3.0f), 0, 30}, "top right");
    expectNear(gizmos->m_BottomRight, {10 - 10 * std::sqrt(3.0f), 0, 0}, "bottom right");
    expectNear(gizmos->m_BottomLeft, {10 + 10 * std::sqrt(3.0f), 0, 0}, "bottom left");
}

TEST_F(FishingGameTest, TheDebugLinesShowTheSectorInRedAndTheMissRingsAroundTheSharkInBlue)
{
    const Ptr<FishingGameConfig> config = New<FishingGameConfig>();
    config->ThrowSpearCfg.MissInnerRadius = 6;
    config->ThrowSpearCfg.MissOuterRadius = 15;
    QEL::SingletonConfig<FishingGameConfig>::Set(config);
    const Ref<FishingGameGizmos> gizmos = Node::Create("Gizmos")->AddComponent<FishingGameGizmos>();
    gizmos->SetCorners({0, 6, 0}, {0, 0, 1}, {.AngleWithCam = 45, .MinDistToCam = 10, .MaxDistToCam = 40});
    // A reference to the live list, so its size is read again after each Update. No frame is
    // stepped in between, and the new draws follow the old ones from index before.
    const auto& draws = engine::RenderScene::I().InstancedDraws();
    const size_t before = draws.size();
    gizmos->Update();
    EXPECT_EQ(draws.size(), before) << "nothing while the debug lines are off";

    const Ptr<RFishingEntityShark> shark = New<RFishingEntityShark>();
    shark->Actor = New<Q7::ScriptCore::QELActor>(1, "Shark");
    shark->Actor->LoadWithSceneObject(Node::Create("Model"));
    shark->Actor->SetPosition({3, 0, 25});
    FishingGameEntityModule::I().RShark = shark;
    engine::DebugDraw::SetEnabled(true);
    gizmos->Update();
    // Four bars for the sides of the sector and two rings around the shark.
    ASSERT_EQ(draws.size(), before + 6);
    // Each bar is a box stretched along its z, from one corner to the next and back to the first.
    const Vector3 corners[] = {gizmos->m_TopLeft, gizmos->m_TopRight, gizmos->m_BottomRight, gizmos->m_BottomLeft};
    for (size_t i = 0; i < 4; ++i) {
        const engine::InstancedDraw& line = draws[before + i];
        ASSERT_EQ(line.Transforms.size(), 1u);
        // The box is one unit long before its transform, so its ends at z = -0.5 and 0.5 must land
        // on two neighbouring corners. For the last bar, i = 3, the index wraps to 0 and closes
        // the outline.
        EXPECT_LT(Vector3::Distance(line.Transforms[0].MultiplyPoint({0, 0, -0.5f}), corners[i]), 1e-3f) << i;
        EXPECT_LT(Vector3::Distance(line.Transforms[0].MultiplyPoint({0, 0, 0.5f}), corners[(i + 1) % 4]), 1e-3f) << i;
        EXPECT_EQ(line.Block.GetColor("_Color"), Color::Red) << i;
    }
    // The inner ring is drawn before the outer one, with the two miss radii from the config.
    for (const auto& [index, radius] : {std::pair(before + 4, 6.0f), {before + 5, 15.0f}}) {
        const engine::InstancedDraw& ring = draws[index];
        EXPECT_EQ(ring.Block.GetColor("_Color"), Color::Blue);
        // A ring is made of three circles drawn in one call. The distance is measured in space, so
        // the check holds for a circle in any plane around the shark.
        ASSERT_EQ(ring.Transforms.size(), 3u * engine::DebugDraw::kCircleSegments);
        for (const Matrix4x4& bar : ring.Transforms) {
            ASSERT_NEAR(Vector3::Distance(bar.MultiplyPoint({0, 0, 0.5f}), {3, 0, 25}), radius, 1e-3f);
        }
    }
}

TEST_F(FishingGameTest, ASharkOutOfItsSectorTurnsBackAlwaysTheSameWayUntilItIsInsideAgain)
{
    const Ptr<FishingGameConfig> config = New<FishingGameConfig>();
    // The sector reaches 30 degrees to either side and from 10 to 40 away, so the shark placed at
    // 45 starts outside it.
    config->RangeBound = {.AngleWithCam = 30, .MinDistToCam = 10, .MaxDistToCam = 40};
    config->CommonCfg.InitPos = {0, 0, 25};
    // With a chance of 1 for swimming and 0 for turning, a random choice would pick the swim. A
    // turn can therefore come only from the rule that brings the shark back.
    config->MoveBehaviorCfg = {.Probability = 1, .Speed = 4, .Time = 0.5f};
    config->TurnBehaviorCfg = {.Probability = 0, .TurnSpeed = 30, .MoveSpeed = 4, .Time = 0.5f};
    QEL::SingletonConfig<FishingGameConfig>::Set(config);
    FishingGameMgr::I().GameState = FishingGameState::Play;
    FishingGameBehaviorModule& behaviors = FishingGameBehaviorModule::I();
    behaviors.Init();
    // Beyond the far edge, heading west: back towards the start is a quarter turn to the left, but the shark turns
    // to the right, the long way round.
    const Ptr<RFishingEntityShark> shark = LoadedShark({0, 0, 45}, Vector3::Left);
    const Ref<Node> node = shark->SharkNode();
    behaviors.Update(kFrame);
    ASSERT_TRUE(behaviors.CurBehavior().As<SharkBehaviorTurn>()) << "the turn back replaces the swim";
    // The test's own version of the sector, measured flat on the ground from the origin, so it
    // does not rely on the module's check.
    const auto inside = [&] {
        const Vector3 at = node->Position();
        const float distance = std::sqrt(at.x * at.x + at.z * at.z);
        return distance >= 10 && distance <= 40 && Vector3::Angle({at.x, 0, at.z}, Vector3::Forward) <= 30;
    };
    Vector3 heading = node->Forward();
    float turned = 0;
    // The limit ends the loop if the shark never gets back, and the check after the loop then
    // fails.
    for (int frame = 0; frame < 2000 && !inside(); ++frame) {
        behaviors.Update(kFrame);
        const Vector3 next = node->Forward();
        // The cross product points up for a turn to the right: forward crossed with right gives
        // +y. The small tolerance lets frames without a turn pass despite rounding.
        EXPECT_GE(Vector3::Cross(heading, next).y, -1e-5f) << "frame " << frame;
        // Adds up the small angles between frames, since a single angle between the first and last
        // heading could not exceed 180. The short way is 90 degrees and the long way 270.
        turned += Vector3::Angle(heading, next);
        heading = next;
    }
    EXPECT_TRUE(inside());
    EXPECT_GT(turned, 180) << "more than the short way would have taken";
}

TEST_F(FishingGameTest, AStartedGlitterBlendsFromBlackToItsColourOverItsTimeAndStartsOverFromBlack)
{
    const Ptr<FishingGameConfig> config = New<FishingGameConfig>();
    // The glitter lasts one second, so the time passed is also the share of the blend.
    config->GlitterCfg = {.GlitterTime = 1, .GlitterColor = {1, 0.5f, 0, 0.5f}};
    QEL::SingletonConfig<FishingGameConfig>::Set(config);
    const Ptr<RFishingEntityShark> shark = LoadedShark({0, 0, 20}, Vector3::Forward);
    const Ref<engine::MeshRenderer> renderer = shark->SharkNode()->GetComponentInChildren<engine::MeshRenderer>();
    ASSERT_TRUE(renderer);
    // Reads the colour from the renderer's property block at each call, so the same helper serves
    // after each update.
    const auto colour = [&] { return renderer->GetPropertyBlock().GetColor("_AttackedColor"); };
    shark->StartGlitter();
    shark->Update(0.25f);
    // A quarter of the way from opaque black: red is 0.25, green 0.5 * 0.25 = 0.125, and alpha
    // falls from 1 towards 0.5, giving 0.875.
    EXPECT_EQ(colour(), Color(0.25f, 0.125f, 0, 0.875f));
    shark->Update(0.5f);
    EXPECT_EQ(colour(), Color(0.75f, 0.375f, 0, 0.625f));
    // Starting again resets the time that had reached 0.75, so the next 0.1 seconds give a tenth
    // of the colour and not 0.85 of it.
    shark->StartGlitter();
    shark->Update(0.1f);
    EXPECT_EQ(colour(), Color(0.1f, 0.05f, 0, 0.95f)) << "over again from black";
    shark->Update(2);
    // The step of 2 goes beyond the end, and the colour of the last blend is kept instead of
    // jumping to the full glitter colour.
    EXPECT_EQ(colour(), Color(0.1f, 0.05f, 0, 0.95f)) << "at its end the last colour stays";
}

TEST_F(FishingGameTest, OnlyAnAttackThatEndedInAThrowHoldsTheNextBackForTheCoolDown)
{
    const Ptr<FishingGameConfig> config = New<FishingGameConfig>();
    // A press must last half a second to end in a throw, and the next attack then waits two
    // seconds.
    config->ThrowSpearCfg.AccPowerTime = 0.5f;
    config->ThrowSpearCfg.AttackCD = 2;
    QEL::SingletonConfig<FishingGameConfig>::Set(config);
    FishingGameSMModule& player = FishingGameSMModule::I();
    player.Init();
    // The clock is the engine's since its start, which the cool-down counts from until the first throw.
    RunFor(2.1);
    ASSERT_TRUE(player.ToAttackState());
    EXPECT_FALSE(player.ToAttackState()) << "already attacking";
    // Less than the half second of gathering power, so going back to idle ends the attack without
    // a throw.
    RunFor(0.2);
    player.ToIdleState();
    EXPECT_TRUE(player.ToAttackState()) << "a short press throws nothing and holds nothing back";
    // The attack begun just above now passes the half second, so going back to idle counts as a
    // throw and starts the cool-down.
    RunFor(0.6);
    EXPECT_TRUE(player.CanStartQte());
    player.ToIdleState();
    EXPECT_TRUE(player.IsAttackToIdle());
    EXPECT_FALSE(player.ToAttackState()) << "right after the throw";
    // Stays just short of the two seconds; the 0.3 seconds that follow bring the wait to 2.1 and
    // open the next attack.
    RunFor(1.8);
    EXPECT_FALSE(player.ToAttackState()) << "within the cool-down";
    RunFor(0.3);
    EXPECT_TRUE(player.ToAttackState());
}

} // namespace
} // namespace Q7::ScriptGame::FishingGame
