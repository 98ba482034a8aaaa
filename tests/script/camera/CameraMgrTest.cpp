/*
 * Drives the camera manager through its modes frame by frame and checks the geometry helpers
 * beside it. A SwitchStart call begins a mode, then OnFinishedAction and OnFinishedSwitch attach
 * to that running mode what happens at its end, so they have to follow the start. Focus moves
 * advance only as frames are stepped, which is why positions are read after Step or RunFor.
 * Several tests change the shared configuration or end the manager and start it again.
 */
#include "script/camera/CameraMgr.h"
#include "core/module/ModuleMgr.h"
#include "core/quality/GameQuality.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderPipeline.h"
#include "engine/rig/CameraBrain.h"
#include "engine/rig/Impulse.h"
#include "engine/rig/VirtualCamera.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "script/camera/CameraConfig.h"
#include "script/camera/CameraGeometry.h"
#include "script/camera/CameraMode.h"
#include "script/camera/ShakeScheme.h"
#include "support/script/CameraTest.h"

#include <gmock/gmock.h>

#include <cmath>

namespace Q7::ScriptCore {
namespace {

using testing::FloatNear;

class CameraMgrTest : public test::CameraTest
{
protected:
    void SetUp() override
    {
        // The base fixture has to be set up before a frame can be stepped; that first frame lets
        // the camera settle before a test reads it.
        CameraTest::SetUp();
        Step();
    }

    /// Steps frames of a thirtieth of a second.
    void RunFor(float seconds)
    {
        // Only whole frames are stepped, so the simulated time reaches the requested seconds and
        // may pass them by up to about a frame.
        for (float t = 0; t < seconds; t += kFrame) {
            Step(kFrame);
        }
    }
};

TEST_F(CameraMgrTest, EnteringTheCityGlidesToTheDefaultPointAndChainsTheCityMode)
{
    const CameraModifyInfo start = Mgr.GetCameraInfo();
    EXPECT_EQ(start.Position, Config->Scene->SceneStarting.Position);

    Mgr.SwitchStartFocusOnSceneDefault(true);
    Mgr.OnFinishedSwitch(CameraModeType::CityMap);
    EXPECT_EQ(Mgr.CurrentModeType(), CameraModeType::FocusOn);
    // The extra tenth of a second carries the run past the end of the glide, so the chained switch
    // has happened.
    RunFor(Config->Scene->SceneStartingTime + 0.1f);

    EXPECT_EQ(Mgr.CurrentModeType(), CameraModeType::CityMap);
    const Vector3 lookAt = Mgr.GetLookAtPos(0);
    EXPECT_THAT(lookAt.x, FloatNear(60, 0.05f));
    EXPECT_THAT(lookAt.z, FloatNear(60, 0.05f));
    EXPECT_THAT(Mgr.CameraPosition().y, FloatNear(Config->Scene->DefaultHeight, 0.05f));
    // The pitch is not free: it follows from the height through the configured curve.
    EXPECT_THAT(Mgr.CameraEulerAngles().x, FloatNear(Mgr.GetPitchByHeight(Config->Scene->DefaultHeight), 0.05f));
}

TEST_F(CameraMgrTest, ACallbackOfAFocusThatEndsByItselfMayChainTheNextFocus)
{
    bool chained = false;
    Mgr.SwitchStartFocusOnByHeight(0.2f, 50);
    // This callback runs while the first focus is ending. The focus it starts must survive that
    // ending, and the hooks set inside belong to the second focus.
    Mgr.OnFinishedAction([&] {
        Mgr.SwitchStartFocusOnByPos({70, 0, 70}, 0.2f);
        Mgr.OnFinishedAction([&] { chained = true; });
        Mgr.OnFinishedSwitch(CameraModeType::CityMap);
    });
    // The first focus ends at about 0.2 seconds and the second at about 0.4, so at 0.3 the mode is
    // still FocusOn although CityMap is already queued.
    RunFor(0.3f);
    EXPECT_EQ(Mgr.CurrentModeType(), CameraModeType::FocusOn);
    RunFor(0.3f);

    EXPECT_TRUE(chained);
    EXPECT_EQ(Mgr.CurrentModeType(), CameraModeType::CityMap);
    EXPECT_THAT(Mgr.GetLookAtPos(0).x, FloatNear(70, 0.05f));
}

TEST_F(CameraMgrTest, ASwitchEndsTheRunningFocusAndWinsOverWhatItsCallbacksStart)
{
    int finished = 0;
    Mgr.SwitchStartFocusOnByHeight(5, 50);
    Mgr.OnFinishedAction([&] { ++finished; });
    Mgr.OnFinishedSwitch(CameraModeType::Frozen);
    // Interrupts a focus of five seconds at once. Its action runs within this call, before any
    // frame, and its queued switch to Frozen must not override the requested CityMap.
    Mgr.SwitchStart(CameraModeType::CityMap);

    EXPECT_EQ(finished, 1);
    EXPECT_EQ(Mgr.CurrentModeType(), CameraModeType::CityMap);
    // More frames must not run the action of the ended focus a second time.
    RunFor(0.5f);
    EXPECT_EQ(finished, 1);
}

TEST_F(CameraMgrTest, AFocusEndsEvenWhenTheSpeedCurveStopsShortOfItsEnd)
{
    // The curve stops at 0.5, so progress taken from it alone would never reach the target.
    Config->Common.SpeedCurve = Curve::Linear(0, 0, 1, 0.5f);
    bool ended = false;
    Mgr.SwitchStartFocusOnByHeight(0.4f, 40);
    Mgr.OnFinishedAction([&] { ended = true; });
    // The nominal 0.4 seconds are over here, yet the focus is still under way. It has to end
    // within the next half second, at the full height of 40.
    RunFor(0.5f);
    EXPECT_FALSE(ended);
    RunFor(0.5f);
    EXPECT_TRUE(ended);
    EXPECT_THAT(Mgr.CameraPosition().y, FloatNear(40, 0.05f));
}

TEST_F(CameraMgrTest, AFrozenCameraHoldsForItsTimeOrUntilTheNextSwitch)
{
    bool ended = false;
    const Vector3 before = Mgr.CameraPosition();
    Mgr.SwitchStartFrozenForTime(2);
    Mgr.OnFinishedAction([&] { ended = true; });
    RunFor(1.9f);
    EXPECT_FALSE(ended);
    // Brings the total to about 2.1 seconds, just beyond the two that were asked for.
    RunFor(0.2f);
    EXPECT_TRUE(ended);
    EXPECT_EQ(Mgr.CameraPosition(), before);

    ended = false;
    // Started without a time, Frozen has no end of its own, so its action stays pending until
    // another switch.
    Mgr.SwitchStart(CameraModeType::Frozen);
    Mgr.OnFinishedAction([&] { ended = true; });
    RunFor(5);
    EXPECT_FALSE(ended);
}

TEST_F(CameraMgrTest, AnUnknownModeIsAnErrorAndLeavesTheCurrentOne)
{
    Mgr.SwitchStart(CameraModeType::CityMap);
    // DeInit drops the mode objects but keeps the current mode type, which lets the lookup of
    // Frozen fail while CityMap stays reported.
    Mgr.DeInit();
    // The expected error has to be announced before the switch that logs it.
    test::ExpectError("相机操作模式 Frozen, 没有找到对象实例.");
    Mgr.SwitchStart(CameraModeType::Frozen);
    EXPECT_EQ(Mgr.CurrentModeType(), CameraModeType::CityMap);
    Mgr.Init();
}

TEST_F(CameraMgrTest, InitAfterARestartKeepsTheOneCameraRootAndItsImpulseSource)
{
    // Two full rounds, because a root or impulse source left over from an earlier round would show
    // up as a second component below.
    ModuleMgr::I().UnRegister(Mgr);
    ModuleMgr::I().Register(Mgr);
    ModuleMgr::I().UnRegister(Mgr);
    ModuleMgr::I().Register(Mgr);

    EXPECT_EQ(SceneManager::FindComponents<CameraBrain>(true).size(), 1U);
    EXPECT_EQ(SceneManager::FindComponents<ImpulseSource>(true).size(), 1U);
    // A duration of zero reaches its target within a single step, which proves the restarted
    // camera still obeys.
    Mgr.SwitchStartFocusOnByHeight(0, 45);
    Step();
    EXPECT_THAT(Mgr.CameraPosition().y, FloatNear(45, 0.01f));
}

TEST_F(CameraMgrTest, AfterItsEndTheCameraMovesNothingUntilItStartsAgain)
{
    // A log-out ends the camera before the city's windows close, and a gather window let go of then asks it to rise.
    Mgr.DeInit();
    EXPECT_FALSE(Mgr.IsCameraValid());
    // These calls arrive between DeInit and Init and must do nothing; the check after Init shows
    // they left no broken state behind.
    Mgr.SwitchStartFocusOnByHeight(-1, -1);
    Mgr.SwitchStartFocusOnSceneDefault(true);
    Mgr.SwitchStartFocusOnByPos({1, 0, 1}, -1);
    Mgr.Init();
    ASSERT_TRUE(Mgr.IsCameraValid());
    Mgr.SwitchStartFocusOnByHeight(0, 45);
    Step();
    EXPECT_THAT(Mgr.CameraPosition().y, FloatNear(45, 0.01f));
}

TEST_F(CameraMgrTest, WithoutASceneTheCameraIsParked)
{
    Mgr.SetSceneCamera(nullptr);
    EXPECT_FALSE(Mgr.IsCameraValid());
    // Without a scene camera the info falls back to zero, while CameraPosition still returns the
    // last place and DoModifyCamera leaves it alone.
    EXPECT_EQ(Mgr.GetCameraInfo().Position, Vector3::Zero);
    const Vector3 before = Mgr.CameraPosition();
    Mgr.DoModifyCamera({{1, 2, 3}, {45, 0, 0}, 30});
    EXPECT_EQ(Mgr.CameraPosition(), before);
}

TEST_F(CameraMgrTest, TheSceneSetsTheShadowDistanceByTheCameraHeight)
{
    engine::RenderPipeline::SetShadowDistance(0);
    // With no curve the scene must not touch the distance, so the 0 set above remains.
    Config->Scene->Height2ShadowCurve.reset();
    Mgr.DoModifyCamera({{60, 55, 0}, {45, 0, 0}, 35});
    EXPECT_EQ(engine::RenderPipeline::ShadowDistance(), 0);

    // The line runs from 40 at height 20 to 140 at height 120, which adds 20 to the height: 70
    // gives 90 and 30 gives 50.
    Config->Scene->Height2ShadowCurve = Curve::Linear(20, 40, 120, 140);
    Mgr.DoModifyCamera({{60, 70, 0}, {45, 0, 0}, 35});
    EXPECT_THAT(engine::RenderPipeline::ShadowDistance(), FloatNear(90, 0.01f));
    Mgr.DoModifyCamera({{60, 30, 0}, {45, 0, 0}, 35});
    EXPECT_THAT(engine::RenderPipeline::ShadowDistance(), FloatNear(50, 0.01f));
    Config->Scene->Height2ShadowCurve.reset();
    // The shadow distance is global to the pipeline, so it is put back for later tests.
    engine::RenderPipeline::SetShadowDistance(0);
}

TEST_F(CameraMgrTest, PlacingTheCameraNeedsAHeightAndAPitchThatLooksDown)
{
    // A height of zero leaves no distance to look down from, so the result is empty.
    EXPECT_FALSE(Mgr.CalcFocusPositionByHeight(0, {}, {60, 0, 60}));
    const auto placed = Mgr.CalcFocusPositionByHeight(55, {0, 90, 0}, {60, 0, 60});
    ASSERT_TRUE(placed);
    EXPECT_THAT(placed->Position.y, FloatNear(55, 0.001f));
    // At a yaw of 90 the camera looks along +x, so it stands to the west of the point.
    EXPECT_LT(placed->Position.x, 60);
    EXPECT_THAT(placed->Position.z, FloatNear(60, 0.001f));

    // A pitch of 0 at all heights looks along the horizon and never meets the ground, so no
    // position can bring the point into view.
    Config->Scene->PitchCurve = Curve::Constant(0, 200, 0);
    EXPECT_FALSE(Mgr.CalcFocusPositionByHeight(55, {}, {60, 0, 60}));
}

TEST_F(CameraMgrTest, TheOffsetOfAFocusWithACoveredScreenMovesTheTargetTowardsTheCamera)
{
    Mgr.DoModifyCamera({{60, 55, 0}, {Mgr.GetPitchByHeight(55), 0, 0}, 35});
    // Passing the full screen height gives no offset, and the look-at point lands on the target
    // itself.
    Mgr.SwitchStartFocusOnByPosWithScreen({60, 0, 60}, static_cast<float>(GameQuality::ScreenHeight()), 0, 55);
    Step();
    EXPECT_THAT(Mgr.GetLookAtPos(0).z, FloatNear(60, 0.05f));

    Mgr.SwitchStartFocusOnByPosWithScreen({60, 0, 60}, CameraMgr::kDefault, 0, 55);
    Step();
    // The camera looks along +z, so a smaller z means the point moved towards it.
    EXPECT_LT(Mgr.GetLookAtPos(0).z, 59);
}

TEST(CameraGeometryTest, AViewportPointNearAnEdgeGivesThatEdgeAndTheSidesWin)
{
    struct Case
    {
        Vector2 Point;
        std::optional<Vector3> Edge;
    };
    // With a margin of 0.15 an edge counts below 0.15 or above 0.85. The last two points are near
    // two edges at once, and there left or right is given instead of bottom or top.
    const Case cases[] = {
        {{0.5f, 0.5f}, std::nullopt},       {{0.1f, 0.5f}, Vector3(-1, 0, 0)}, {{0.9f, 0.5f}, Vector3(1, 0, 0)},
        {{0.5f, 0.1f}, Vector3(0, 0, -1)},  {{0.5f, 0.95f}, Vector3(0, 0, 1)}, {{0.05f, 0.05f}, Vector3(-1, 0, 0)},
        {{0.95f, 0.95f}, Vector3(1, 0, 0)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CameraGeometry::CheckViewportCloseToViewEdge(c.Point, 0.15f), c.Edge)
            << c.Point.x << ", " << c.Point.y;
    }
}

TEST(CameraGeometryTest, TheBoundaryCorrectionBringsTheLookAtPointAndTheHeightBackIntoRange)
{
    const RangeBound range{{0, 100}, {20, 80}, {0, 100}};
    // At a pitch of 45 the view meets the ground as far ahead as the camera is high, so this one
    // looks at x 50, z 50 and needs no correction.
    const CameraModifyInfo inside{{50, 50, 0}, {45, 0, 0}, 35};
    EXPECT_EQ(CameraGeometry::CalcBoundaryCorrection(range, inside), Vector3::Zero);

    // The look-at point is x 120, z 90 and the height 90. x goes back by 20 to 100, the height by
    // 10 to 80, and z is already in range.
    const CameraModifyInfo outside{{120, 90, 0}, {45, 0, 0}, 35};
    const auto correction = CameraGeometry::CalcBoundaryCorrection(range, outside);
    ASSERT_TRUE(correction);
    EXPECT_THAT(correction->x, FloatNear(-20, 0.001f));
    EXPECT_THAT(correction->y, FloatNear(-10, 0.001f));
    EXPECT_THAT(correction->z, FloatNear(0, 0.001f));

    // A level view has no look-at point, so the result is empty, which differs from the zero
    // correction of a camera within range.
    EXPECT_FALSE(CameraGeometry::CalcBoundaryCorrection(range, {{0, 50, 0}, {0, 0, 0}, 35}));
}

TEST_F(CameraMgrTest, AShakeGivesTheActiveCameraOneListenerAndOffsetsTheOutput)
{
    const Ptr<ShakeScheme> scheme = New<ShakeScheme>();
    Mgr.LaunchShake(1, *scheme, 2);
    Mgr.LaunchShake(*scheme, 1);
    // Two shakes through both overloads must share one listener; a second would apply the impulse
    // twice.
    EXPECT_EQ(SceneManager::FindComponents<ImpulseListener>(true).size(), 1U);
    EXPECT_EQ(CameraMgr::ConvertShakeShapeToImpulseShape(CurveShape::Custom), ImpulseShape::Custom);
    EXPECT_EQ(CameraMgr::ConvertShakeShapeToImpulseShape(CurveShape::Rumble), ImpulseShape::Rumble);

    const Vector3 still = Mgr.CameraPosition();
    Step(0.1f);
    // The shake shows only on the node of the bound camera. CameraPosition stays unshaken, so
    // logic that reads it does not drift with the effect.
    EXPECT_NE(Mgr.BindCamera()->GetNode()->Position(), still);
    EXPECT_EQ(Mgr.CameraPosition(), still);
}

} // namespace
} // namespace Q7::ScriptCore
