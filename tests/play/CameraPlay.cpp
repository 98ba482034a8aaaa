#include "engine/host/Screen.h"
#include "game/city/building/BuildNameWidgetSystem.h"
#include "game/management/BuildingModule.h"
#include "script/camera/CameraConfig.h"
#include "script/camera/CameraHelper.h"
#include "script/camera/CameraMgr.h"
#include "support/play/PlayTest.h"

#include <algorithm>
#include <cmath>

namespace test {
namespace {

using base::Vector2;
using base::Vector3;
using Q7::ScriptCore::CameraMgr;
using Q7::ScriptCore::CameraModeType;
using Q7::ScriptCore::RangeBound;

/// The city's camera, worked with the mouse as a desktop player works it.
class CameraPlay : public PlayTest
{
protected:
    void EnterCity()
    {
        Boot();
        PlayUntil([] { return IsInCity() && CameraMgr::I().CurrentModeType() == CameraModeType::CityMap; }, 60);
        PlayFor(1);
    }

    static Vector2 Middle() { return engine::Screen::Size() * 0.5f; }
    static Vector3 LookAt() { return CameraMgr::I().GetLookAtPos(); }
    static float Height() { return CameraMgr::I().CameraPosition().y; }
    static float Yaw() { return CameraMgr::I().CameraEulerAngles().y; }

    static const RangeBound& Range() { return CameraMgr::I().CurrentSceneCfg()->MoveRange; }
    static bool InRange(Vector3 lookAt, float height)
    {
        constexpr float kSlack = 0.05f;
        const RangeBound& range = Range();
        return lookAt.x >= range.RangeX.x - kSlack && lookAt.x <= range.RangeX.y + kSlack &&
               lookAt.z >= range.RangeZ.x - kSlack && lookAt.z <= range.RangeZ.y + kSlack &&
               height >= range.RangeY.x - kSlack && height <= range.RangeY.y + kSlack;
    }
};

TEST_F(CameraPlay, TheMouseDragsPinchesAndTwistsTheCity)
{
    EnterCity();
    Screenshot("camera-start");

    // A drag carries the ground under the pointer along with it.
    const Vector2 from = Middle() + Vector2(-60, -80);
    const Vector2 to = Middle() + Vector2(80, 40);
    const std::optional<Vector3> grabbed = Q7::ScriptCore::CameraHelper::GroundPoint(from);
    ASSERT_TRUE(grabbed);
    const Vector3 before = LookAt();
    Pointer.MoveTo(from);
    Pointer.Press();
    for (int step = 1; step <= 10; ++step) {
        Pointer.MoveTo(Vector2::Lerp(from, to, static_cast<float>(step) / 10));
    }
    const std::optional<Vector3> under = Q7::ScriptCore::CameraHelper::GroundPoint(to);
    ASSERT_TRUE(under);
    EXPECT_LT(Vector3::Distance(*under, *grabbed), 0.5f);
    Pointer.Release();
    PlayFor(0.5);
    const Vector3 dragged = LookAt();
    EXPECT_GT(Vector3::Distance(dragged, before), 3);

    // The wheel turned away pinches out, so the camera comes down; turned back, it goes up again.
    const float height = Height();
    Pointer.Wheel(Middle(), 2);
    PlayFor(0.5);
    const float closer = Height();
    EXPECT_LT(closer, height - 2);
    Pointer.Wheel(Middle(), -2);
    PlayFor(0.5);
    EXPECT_GT(Height(), closer + 2);

    // A right-button drag twists the city about the middle of the view.
    const float yaw = Yaw();
    const Vector3 middle = LookAt();
    Pointer.RightDrag(Middle(), Middle() + Vector2(engine::Screen::Size().x * 0.3f, 0), 10);
    PlayFor(0.5);
    const float turned = std::abs(std::remainder(Yaw() - yaw, 360.0f));
    EXPECT_GT(turned, 10);
    EXPECT_LT(Vector3::Distance(LookAt(), middle), 10);
    Screenshot("camera-moved");
}

TEST_F(CameraPlay, TheBuildingsNamesShowWhileAFingerDragsTheCityAndGoWhereverItLifts)
{
    EnterCity();
    const base::Ptr<Q7::ScriptGame::City::BuildNameWidgetSystem> names =
        Q7::ScriptGame::BuildingModule::I().NameWidgetSystem();
    ASSERT_TRUE(names);
    // Lifted over the city, and lifted over the HUD, which the city hears no touch through.
    for (const char* lift : {"", "BuildBtn"}) {
        const Vector2 end = *lift ? ScreenCentreOf(Player.Find("UIHud", lift)) : Middle() + Vector2(0, 120);
        Player.Thumb.Press(Middle() - Vector2(0, 120));
        for (int step = 1; step <= 10; ++step) {
            Player.Thumb.MoveTo(Vector2::Lerp(Middle() - Vector2(0, 120), end, static_cast<float>(step) / 10));
        }
        EXPECT_TRUE(names->IsShow()) << lift;
        EXPECT_FALSE(names->Bubbles().empty()) << lift;
        Player.Thumb.Release();
        PlayFor(0.5);
        EXPECT_FALSE(names->IsShow()) << lift;
        EXPECT_TRUE(names->Bubbles().empty()) << lift;
    }
}

TEST_F(CameraPlay, DraggedPastItsBoundsTheCameraSpringsBackOnceLetGo)
{
    EnterCity();
    const float stroke = engine::Screen::Size().y * 0.6f;
    const Vector2 top = Middle() + Vector2(0, stroke / 2);
    const Vector2 bottom = Middle() - Vector2(0, stroke / 2);

    // Slow strokes: a move that would go far past the range in one frame is taken back whole.
    constexpr int kSteps = 60;
    // Stroke after stroke drags the view away over the sea, until one is still held past the range.
    bool beyond = false;
    for (int stroke = 0; stroke < 30 && !beyond; ++stroke) {
        Pointer.MoveTo(bottom);
        Pointer.Press();
        for (int step = 1; step <= kSteps; ++step) {
            Pointer.MoveTo(Vector2::Lerp(bottom, top, static_cast<float>(step) / kSteps));
        }
        beyond = !InRange(LookAt(), Height());
        if (!beyond) {
            Pointer.Release();
        }
    }
    ASSERT_TRUE(beyond) << "the camera never left its range";
    const Vector3 held = LookAt();
    Screenshot("camera-held-past-the-range");

    Pointer.Release();
    const float glide = QEL::SingletonConfig<Q7::ScriptCore::CameraConfig>::I()->Common.CorrectionTime;
    PlayFor(glide + 0.2);
    const Vector3 back = LookAt();
    EXPECT_TRUE(InRange(back, Height())) << back.x << ", " << back.z << " at " << Height();
    EXPECT_GT(Vector3::Distance(back, held), 0.1f);
    // It stays there.
    PlayFor(1);
    EXPECT_LT(Vector3::Distance(LookAt(), back), 0.05f);
}

} // namespace
} // namespace test
