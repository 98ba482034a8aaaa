/*
 * Drives the CityMap camera mode with simulated fingers and checks where the camera ends up. The
 * fixture places the camera over a ground point, then starts the mode, and hands its fingers a
 * function that steps one frame, so a test can read the manager straight after a move. One finger
 * drags the ground, two pinch or twist, and the results are compared through the manager's
 * position, angles and look-at point.
 */
#include "core/module/ModuleMgr.h"
#include "script/camera/CameraConfig.h"
#include "script/camera/CameraGeometry.h"
#include "script/camera/CameraHelper.h"
#include "script/camera/CameraMgr.h"
#include "support/engine/Finger.h"
#include "support/script/CameraTest.h"

#include <gmock/gmock.h>

#include <cmath>

namespace Q7::ScriptCore {
namespace {

using testing::FloatNear;

class TouchCameraModesTest : public test::CameraTest
{
protected:
    void SetUp() override
    {
        CameraTest::SetUp();
        LookAt({60, 0, 60}, 55);
        Mgr.SwitchStart(CameraModeType::CityMap);
    }

    /// Puts the camera over a ground point, pitched as the scene says for that height.
    void LookAt(Vector3 point, float height, float pitch = -1)
    {
        // A negative pitch stands for "use the pitch computed for this height", so a caller can't
        // ask for a pitch below zero. The ASSERT leaves only this helper when no position is
        // found; the calling test goes on with the camera where it was.
        const auto placed = Mgr.CalcFocusPositionByHeight(height, {}, point);
        ASSERT_TRUE(placed);
        Mgr.DoModifyCamera({placed->Position, {pitch < 0 ? placed->Pitch : pitch, 0, 0}, 35});
        Step(kFrame);
    }

    test::Finger One{[this] { Step(kFrame); }, 0};
    test::Finger Two{[this] { Step(kFrame); }, 1};
};

TEST_F(TouchCameraModesTest, ADragKeepsTheGroundUnderTheFinger)
{
    One.Press({443, 900});
    const auto grabbed = CameraHelper::GroundPoint({443, 900});
    ASSERT_TRUE(grabbed);
    for (int i = 1; i <= 5; ++i) {
        One.MoveTo({443 - 20.0f * i, 900 - 40.0f * i});
    }
    // The last move, with i = 5, ends at 443 - 100 = 343 and 900 - 200 = 700, so this asks what
    // lies under the finger now.
    const auto under = CameraHelper::GroundPoint({343, 700});
    ASSERT_TRUE(under);
    EXPECT_THAT(under->x, FloatNear(grabbed->x, 0.05f));
    EXPECT_THAT(under->z, FloatNear(grabbed->z, 0.05f));
    EXPECT_THAT(Mgr.CameraPosition().y, FloatNear(55, 0.001f));
    One.Release();
}

TEST_F(TouchCameraModesTest, AFingerWhoseViewMissesTheGroundLeavesTheCameraAlone)
{
    // Nearly level, the top of the screen shows the sky.
    LookAt({60, 0, 60}, 55, 8);
    // Taken after LookAt, which moves the camera itself.
    const Vector3 before = Mgr.CameraPosition();
    One.Press({443, 1900});
    One.MoveTo({443, 1700});
    One.MoveTo({300, 1500});
    const Vector3 after = Mgr.CameraPosition();
    EXPECT_TRUE(std::isfinite(after.x) && std::isfinite(after.y) && std::isfinite(after.z));
    EXPECT_EQ(after, before);
}

TEST_F(TouchCameraModesTest, PushedPastItsRangeTheCameraResistsAndGlidesBackOnceReleased)
{
    // Starts 4 units short of the range's end at x = 120, so the 720 pixel drag runs well past it.
    LookAt({116, 0, 60}, 55);
    One.Press({800, 900});
    for (int i = 1; i <= 12; ++i) {
        One.MoveTo({800 - 60.0f * i, 900});
    }
    const float pushed = Mgr.GetLookAtPos(0).x;
    const Vector2 visible = Mgr.GetViewportXZPlaneSize();
    EXPECT_GT(pushed, 120.5f);
    // The overshoot is limited to a share of the shorter side of the visible ground, so the limit
    // changes with the view.
    EXPECT_LE(pushed, 120 + Config->Common.OverViewPct * std::min(visible.x, visible.y) + 0.01f);

    One.Release();
    for (int i = 0; i < 6; ++i) {
        Step(kFrame);
    }
    EXPECT_THAT(Mgr.GetLookAtPos(0).x, FloatNear(120, 0.05f));
}

TEST_F(TouchCameraModesTest, SpreadingTwoFingersLowersTheCameraAndThePitchFollowsTheHeight)
{
    One.Press({443, 700});
    Two.Press({443, 1000});
    for (int i = 1; i <= 4; ++i) {
        // The gap between the fingers grows from 300 to 500 pixels.
        Two.MoveTo({443, 1000 + 50.0f * i});
    }
    const float height = Mgr.CameraPosition().y;
    EXPECT_LT(height, 50);
    EXPECT_GE(height, Config->Scene->MoveRange.RangeY.x);
    EXPECT_THAT(Mgr.CameraEulerAngles().x, FloatNear(Mgr.GetPitchByHeight(height), 0.05f));
    EXPECT_THAT(Mgr.CameraEulerAngles().y, FloatNear(0, 0.01f));
}

TEST_F(TouchCameraModesTest, AFingerMovingAcrossTheLineBetweenTheFingersTwistsTheCity)
{
    One.Press({343, 900});
    Two.Press({543, 900});
    Two.MoveTo({543, 1000});
    // The remainder folds the yaw into -180 to 180, so 333.4 reads as -26.6 and the check holds
    // for either way of storing the angle.
    const float yaw = std::remainder(Mgr.CameraEulerAngles().y, 360.0f);
    // The separation turned by atan(100 / 200), counter-clockwise on the screen.
    EXPECT_THAT(std::abs(yaw), FloatNear(std::atan2(100.0f, 200.0f) * 180 / 3.14159265f, 0.1f));
}

TEST_F(TouchCameraModesTest, AFrameWhoseFingersMeetLeavesTheCameraTwistAndAll)
{
    One.Press({343, 900});
    Two.Press({543, 900});
    Two.MoveTo({543, 1000});
    const Vector3 position = Mgr.CameraPosition();
    const Vector3 angles = Mgr.CameraEulerAngles();
    // The fingers end closer than a hundredth of a pixel: the pinch refuses the frame, and the twist with it.
    Two.MoveTo({343.005f, 900});
    // Compared exactly: a twist applied alone would undo the turn of about 26.6 degrees made by
    // the move before.
    EXPECT_EQ(Mgr.CameraPosition(), position);
    EXPECT_EQ(Mgr.CameraEulerAngles(), angles);
}

TEST_F(TouchCameraModesTest, AThirdFingerThatLandsChoosesTheGestureAgain)
{
    One.Press({343, 900});
    Two.Press({543, 900});
    // This move runs along the line between the fingers, so their separation changes in length but
    // not in direction.
    Two.MoveTo({643, 900});
    EXPECT_THAT(std::remainder(Mgr.CameraEulerAngles().y, 360.0f), FloatNear(0, 0.01f)) << "a pinch turns nothing";

    test::Finger three{[this] { Step(kFrame); }, 2};
    three.Press({100, 300});
    // The separation becomes (300, 100), a turn of about 18 degrees. It shows only if the third
    // finger ended the earlier choice of a pinch.
    Two.MoveTo({643, 1000});
    EXPECT_GT(std::abs(std::remainder(Mgr.CameraEulerAngles().y, 360.0f)), 5);
}

} // namespace
} // namespace Q7::ScriptCore
