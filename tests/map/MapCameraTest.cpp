/*
 * Drives the map camera over the sample world frame by frame and checks where it ends up. Scripted
 * fingers and calls to MapCameraMgr feed the frame's actions; the manager picks a position, clamps
 * it and reports it to the listener set in the constructor, which moves the camera root and the
 * map. Frame runs the clock, the camera and the map in that order, and the tests read the result
 * back through LookAt and Height. The map module and the touch source are shared state, so
 * TearDown resets them. One group of tests loads camera settings from JSON text instead.
 */
#include "engine/assets/Template.h"
#include "engine/assets/TextAsset.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "map/RegisterTypes.h"
#include "map/camera/CameraActions.h"
#include "map/camera/CameraControllers.h"
#include "map/camera/CameraCurveSettings.h"
#include "map/camera/CameraFollowTargetTest.h"
#include "map/camera/DragActions.h"
#include "map/camera/MapCameraBorderClamp.h"
#include "map/camera/MapCameraMgr.h"
#include "map/camera/MapCameraSetting.h"
#include "map/camera/MapCameras.h"
#include "map/camera/MoveActions.h"
#include "map/config/MapConfig.h"
#include "map/core/Map.h"
#include "map/core/MapManager.h"
#include "map/data/MapData.h"
#include "map/data/TerramoldData.h"
#include "map/geometry/GeometricAlgorithm.h"
#include "map/lod/KeepScaleConfig.h"
#include "map/module/MapModule.h"
#include "map/resource/MapModuleResourceMgr.h"
#include "map/resource/MapResourceMgrImpl.h"
#include "map/touch/MapTouchManager.h"
#include "mapgen/SampleWorldMap.h"
#include "support/core/CoreTest.h"
#include "support/map/MapModuleFixture.h"
#include "support/map/SampleWorldResources.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>

namespace QEL::Map {
namespace {

using namespace mapgen;

class TestTouchHistory final : public IMapTouchHistory
{
public:
    bool AddPoint(Vector2 point) override
    {
        mCurrent = point;
        return true;
    }
    Vector2 current() const override { return mCurrent; }

private:
    Vector2 mCurrent;
};

/// A finger that the test moves frame by frame.
class TestTouch final : public Object, public IMapTouch
{
public:
    // Last starts equal to Position, so a new finger is down but hasn't moved, and State is Touch
    // until a test changes it.
    explicit TestTouch(int id, Vector2 at) : Id(id), Position(at), Last(at) {}

    Vector2 position() const override { return Position; }
    Vector2 lastPosition() const override { return Last; }
    MapTouchState state() const override { return State; }
    const IMapTouchHistory& history() const override { return History; }
    bool isMoved() const override { return Position != Last; }
    int fingerId() const override { return Id; }
    Vector2 scrollDelta() const override { return Scroll; }
    bool blockUIClick() const override { return false; }
    bool blockUIDrag() const override { return false; }

    // Last takes the old position before the new one is set, so their difference is the movement
    // of the frame. The difference stays until the next MoveTo or Hold: a finger that is moved
    // once and then left alone goes on reporting isMoved in every frame.
    void MoveTo(Vector2 to)
    {
        Last = Position;
        Position = to;
        State = MapTouchState::Touching;
    }
    void Hold()
    {
        Last = Position;
        State = MapTouchState::Touching;
    }

    int Id;
    Vector2 Position;
    Vector2 Last;
    MapTouchState State = MapTouchState::Touch;
    Vector2 Scroll;
    TestTouchHistory History;
};

class TestTouches final : public IMapTouchManager
{
public:
    int touchCount() const override { return static_cast<int>(Touches.size()); }
    Ptr<IMapTouch> GetTouch(int index) const override { return Touches.at(static_cast<size_t>(index)); }

    std::vector<Ptr<TestTouch>> Touches;
};

/// The map camera over the sample world: the map loaded at once, the camera root pitched above the home waters,
/// and a position listener that places the root the way the world map's host does.
class MapCameraTest : public test::CoreTest
{
public:
    // The order matters. Types and resources come before MapModule::Init, which is given the map's
    // configuration by its path; the nodes and the camera come before MapCameraMgr::Init, which is
    // handed their root; and the listener is set before the first frame, since it is what moves
    // the camera root.
    MapCameraTest()
    {
        RegisterTypes();
        test::ShipSampleWorld(*Resources);
        MapModule::Init(
            MapConfig::CreateFromFile(SampleWorldPaths::kConfig, std::make_shared<MapResourceMgrImpl>(), Touches));
        MapTouchManager::SetTouchManagerImpl(Touches);
        MapRoot = Node::Create("MapRoot");
        CameraRoot = Node::Create("MapCamera", MapRoot);
        // From height 90 with a pitch of 45 degrees the view meets the ground 90 ahead, at z = 810
        // + 90 = 900, so the tests start looking at (900, 0, 900).
        CameraRoot->SetPosition({900, 90, 810});
        CameraRoot->SetEulerAngles({45, 0, 0});
        Clamp = CameraRoot->AddComponent<MapCameraBorderClampByCurve>();
        Node::Create("MainCamera", CameraRoot)->AddComponent<Camera>();
        MapCameraMgr::Init(MapRoot);
        TheMap = MapManager::LoadMap("", false);
        // MapCameraMgr reports a centre, a height and a zoom, and this callback carries them out.
        // Each report is kept in Reports, so an empty list means that no action moved the camera
        // in that time.
        MapCameraMgr::SetCameraPositionChangingListener([this](Vector3 center, float height, float zoom) {
            Reports.push_back({center, height});
            TheMap->SetLookAtPosition({center.x, 0, center.z});
            CameraRoot->SetPosition(TheMap->CalculateCameraPositionFromLookAtPosition(center.x, center.z, height, 0));
            // A zoom that differs by rounding alone isn't set again, so the map sees no zoom
            // change in a frame that just pans.
            if (std::abs(zoom - TheMap->GetZoom()) > 0.0001f) {
                TheMap->SetZoom(zoom);
            }
        });
        // The host starts the map looking where the camera looks.
        TheMap->SetLookAtPosition(LookAt());
        // Without an enabled action nothing is reported, so the first report is forced. It is
        // cleared afterwards, and each test counts its own reports from zero.
        MapCameraMgr::SetForceUpdate();
        Frame();
        Reports.clear();
    }

    void TearDown() override
    {
        test::ResetMapModule();
        MapTouchManager::SetTouchManagerImpl(nullptr);
        CoreTest::TearDown();
    }

    /// One frame of the world map: the camera, then the map.
    void Frame()
    {
        // The clock moves first, so the camera's timed moves see the new time, and the map updates
        // last, so it sees the camera where this frame has put it.
        Step();
        MapCameraMgr::Update();
        TheMap->Update();
    }

    void FramesFor(double seconds)
    {
        // The sum of kFrame steps carries rounding errors; taking 1e-6 off the limit keeps a sum
        // that falls just short from running one frame too many.
        for (double passed = 0; passed < seconds - 1e-6; passed += kFrame) {
            Frame();
        }
    }

    Ptr<TestTouch> Press(int id, Vector2 at)
    {
        const Ptr<TestTouch> touch = New<TestTouch>(id, at);
        Touches->Touches.push_back(touch);
        return touch;
    }

    // The fingers vanish with no frame in the Release state. A test that needs the release itself
    // sets State to Release and runs a frame first.
    void LiftAll() { Touches->Touches.clear(); }

    /// Where the camera looks on the ground.
    Vector3 LookAt() const { return Map::GetViewCenterFromCamera(CameraRoot->Forward(), CameraRoot->Position()); }
    float Height() const { return CameraRoot->Position().y; }
    float Width() const { return static_cast<float>(TheMap->camera()->firstCamera()->PixelWidth()); }
    float ScreenHeight() const { return static_cast<float>(TheMap->camera()->firstCamera()->PixelHeight()); }

    struct Report
    {
        Vector3 center;
        float height = 0;
    };

    std::shared_ptr<TestTouches> Touches = std::make_shared<TestTouches>();
    Ref<Node> MapRoot;
    Ref<Node> CameraRoot;
    Ref<MapCameraBorderClampByCurve> Clamp;
    Ptr<Map> TheMap;
    std::vector<Report> Reports;
};

TEST_F(MapCameraTest, TheSampleSettingIsActiveAndTheCameraStartsOnItsHeights)
{
    ASSERT_TRUE(TheMap);
    const std::shared_ptr<MapCameraSetting> setting = MapCameraMgr::cameraSetting();
    ASSERT_TRUE(setting);
    EXPECT_EQ(setting->name(), "default");
    EXPECT_FLOAT_EQ(setting->cameraMinHeight(), 20);
    EXPECT_FLOAT_EQ(setting->cameraMaxHeight(), 900);
    ASSERT_TRUE(setting->buildingScaleConfig());
    EXPECT_FLOAT_EQ(setting->buildingScaleConfig()->minimumCameraHeight, 40);
    EXPECT_FLOAT_EQ(setting->buildingScaleConfig()->maximumCameraHeight, 60);
    // The bounce row lies below the lowest height, the rest sorted by height.
    std::vector<std::string> names;
    for (const CameraHeightSetting& row : setting->heights()) {
        names.push_back(row.name);
    }
    EXPECT_THAT(names, testing::ElementsAre("camera_bouncing", "min", "world_min", "city", "max"));
    EXPECT_NEAR(MapCameraMgr::mapCameras()->fieldOfView(), setting->GetFOVAtHeight(90), 1e-4);
    EXPECT_NEAR(Height(), 90, 1e-3);
}

// ---- Settings

class CameraSettingFile : public MapCameraTest
{
public:
    // Each call puts its text under the same path and loads it into a new setting, so nothing is
    // carried over from an earlier load. The path's file name, probe, becomes the setting's name.
    std::shared_ptr<MapCameraSetting> LoadText(const std::string& text, bool expected)
    {
        const Ptr<TextAsset> asset = New<TextAsset>();
        asset->Text = text;
        Resources->Add("Assets/Q7/Res/Map/Config/probe.bytes", asset);
        auto setting = std::make_shared<MapCameraSetting>();
        EXPECT_EQ(setting->Load("Assets/Q7/Res/Map/Config/probe.bytes"), expected) << text;
        return setting;
    }

    static void ExpectDefaultTable(const MapCameraSetting& setting)
    {
        ASSERT_EQ(setting.heights().size(), 4u);
        EXPECT_FLOAT_EQ(setting.cameraMinHeight(), 5);
        EXPECT_FLOAT_EQ(setting.cameraMaxHeight(), 7000);
        EXPECT_FLOAT_EQ(setting.cameraWorldMapMinHeight(), 18);
        for (const CameraHeightSetting& row : setting.heights()) {
            // At a pitch of 45 degrees a height h is seen from h / sin 45: 5 gives about 7.07. The
            // zoom coordinate dxf is that distance times the field of view.
            EXPECT_NEAR(row.viewDistance, row.cameraHeight / std::sin(45 * kDegToRad), 1e-3) << row.name;
            EXPECT_NEAR(row.dxf, row.viewDistance * row.fov, 1e-2) << row.name;
        }
    }

    // A piece of JSON without outer braces, for a test to put between its own keys. The rows are
    // not in order of height, so a sorted table shows that the loader did the sorting.
    static constexpr const char* kHeights = R"("camera_heights": [
        {"name": "max", "height": "105", "fov": "50"}, {"name": "min", "height": "5", "fov": "30"},
        {"name": "world_min", "height": "55", "fov": "40"}])";
};

TEST_F(CameraSettingFile, ReadsItsKeysClampedAndSortsItsHeights)
{
    // Values out of range are pulled in: 400 to 180, -5 to 0 and a restore speed of 3 to 10. The
    // angle is accepted as a string, and the z path, which is a number here, is read as empty.
    const std::shared_ptr<MapCameraSetting> setting =
        LoadText(std::string(R"({"rotation_x_angle": "60", "horizontal_rotation_range": 400,
            "min_horizontal_rotation_height": -5, "horizontal_rotation_restore_speed": 3, "free_rotation": true,
            "border_clamp": {"x": "Clamp/x.asset", "z": 7},)") +
                     kHeights + R"(, "building_lod_scale": {"min": "min", "max": "max",
            "camera_height_when_city_is_at_center": "16.5"}})",
                 true);
    EXPECT_FLOAT_EQ(setting->rotationXAngle(), 60);
    EXPECT_FLOAT_EQ(setting->horizontalRotationRange(), 180);
    EXPECT_FLOAT_EQ(setting->minHorizontalRotationHeight(), 0);
    EXPECT_FLOAT_EQ(setting->horizontalRotationRestoreSpeed(), 10);
    EXPECT_TRUE(setting->freeRotation());
    EXPECT_EQ(setting->xBorderClampConfigPath(), "Clamp/x.asset");
    EXPECT_EQ(setting->zBorderClampConfigPath(), "");
    EXPECT_EQ(setting->name(), "probe");
    ASSERT_EQ(setting->heights().size(), 3u);
    EXPECT_EQ(setting->heights()[1].name, "world_min");
    EXPECT_NEAR(setting->heights()[2].viewDistance, 105 / std::sin(60 * kDegToRad), 1e-3);
    EXPECT_FLOAT_EQ(setting->buildingScaleConfig()->maximumCameraHeightWhenCityIsInCenter, 16.5f);
    // Along the table, clamped to its ends.
    const float table[][2] = {{0, 30}, {5, 30}, {30, 35}, {55, 40}, {80, 45}, {105, 50}, {200, 50}};
    // Straight lines join the rows at 5, 55 and 105: 30 lies halfway from 5 to 55, so the field of
    // view is halfway from 30 to 40, at 35.
    for (const auto& [height, fov] : table) {
        EXPECT_NEAR(setting->GetFOVAtHeight(height), fov, 1e-4) << height;
    }
}

TEST_F(CameraSettingFile, ABounceHeightAddsTheLowestRow)
{
    const std::shared_ptr<MapCameraSetting> setting =
        LoadText(std::string(R"({"rotation_x_angle": 45, "bouncing_height_city": 3, )") + kHeights +
                     R"(, "building_lod_scale": {"min": "min", "max": "max"}})",
                 true);
    ASSERT_EQ(setting->heights().size(), 4u);
    EXPECT_EQ(setting->heights()[0].name, "camera_bouncing");
    // Only the world's bounce height moves it below the lowest row.
    EXPECT_FLOAT_EQ(setting->heights()[0].cameraHeight, 5);
    EXPECT_FLOAT_EQ(setting->heights()[0].dxf, setting->heights()[1].dxf);
}

TEST_F(CameraSettingFile, AFileThatFailsKeepsAWholeTableThatZooms)
{
    test::AllowError("the camera setting");
    test::AllowError("rotation_x_angle");
    // Missing; heights as numbers; a table without "world_min"; no JSON at all.
    ExpectDefaultTable(*LoadText("", false));
    ExpectDefaultTable(*LoadText(R"({"camera_heights": [{"name": "min", "height": 5, "fov": 30}]})", false));
    ExpectDefaultTable(*LoadText(
        R"({"camera_heights": [{"name": "min", "height": "5", "fov": "30"}, {"name": "max", "height": "9", "fov": "30"}]})",
        false));
    ExpectDefaultTable(*LoadText("{camera", false));
    auto missing = std::make_shared<MapCameraSetting>();
    EXPECT_FALSE(missing->Load("Assets/Q7/Res/Map/Config/none.bytes"));
    ExpectDefaultTable(*missing);
    // And so any zoom puts the camera at a distance, not on its look-at point.
    float dist = 0;
    float fov = 0;
    ASSERT_TRUE(missing->GetDistFovByVDF(missing->heights()[1].dxf, dist, fov));
    EXPECT_GT(dist, 10);
    // A building section that names no row fails the load after the table.
    const std::shared_ptr<MapCameraSetting> noBuilding = LoadText(std::string("{") + kHeights + "}", false);
    // 105 is the text's own maximum, not the default 7000: the table had already been taken over
    // when the building section failed, and it is kept.
    EXPECT_FLOAT_EQ(noBuilding->cameraMaxHeight(), 105);
    EXPECT_FALSE(noBuilding->buildingScaleConfig());
}

TEST_F(CameraSettingFile, ZoomCoordinatesTurnIntoDistanceAndFieldOfView)
{
    const std::shared_ptr<MapCameraSetting> setting =
        LoadText(std::string("{") + kHeights + R"(, "building_lod_scale": {"min": "min", "max": "max"}})", true);
    const std::vector<CameraHeightSetting>& rows = setting->heights();
    float dist = 0;
    float fov = 0;
    ASSERT_TRUE(setting->GetDistFovByVDF(rows.front().dxf / 2, dist, fov));
    EXPECT_FLOAT_EQ(dist, rows.front().viewDistance);
    ASSERT_TRUE(setting->GetDistFovByVDF(rows.back().dxf * 2, dist, fov));
    EXPECT_FLOAT_EQ(fov, 50);
    // Between two rows the product of what comes out is what went in.
    const float middle = (rows[0].dxf + rows[1].dxf) / 2;
    // Distance and field of view both change between these two rows, so the two values are solved
    // for together and their product has to give back the zoom coordinate.
    ASSERT_TRUE(setting->GetDistFovByVDF(middle, dist, fov));
    EXPECT_NEAR(dist * fov, middle, middle * 1e-4);
    EXPECT_GT(fov, 30);
    EXPECT_LT(fov, 40);
    double d = 0;
    double f = 0;
    // With one field of view at both ends the distance takes the whole change, 450 / 30 = 15; with
    // one distance the field of view does, 350 / 10 = 35. The last call asks for 900, outside 10 *
    // 30 = 300 to 20 * 40 = 800, and fails.
    ASSERT_TRUE(MapCameraSetting::GetDistFovWithTwoCameraInfo(10, 30, 20, 30, 450, d, f));
    EXPECT_DOUBLE_EQ(d, 15);
    EXPECT_DOUBLE_EQ(f, 30);
    ASSERT_TRUE(MapCameraSetting::GetDistFovWithTwoCameraInfo(10, 30, 10, 40, 350, d, f));
    EXPECT_DOUBLE_EQ(d, 10);
    EXPECT_DOUBLE_EQ(f, 35);
    EXPECT_FALSE(MapCameraSetting::GetDistFovWithTwoCameraInfo(10, 30, 20, 40, 900, d, f));
}

TEST_F(MapCameraTest, AnUnknownSettingKeepsTheActiveOne)
{
    test::ExpectError("Invalid camera setting nowhere");
    const std::shared_ptr<MapCameraSetting> before = MapCameraMgr::cameraSetting();
    MapCameraMgr::SetActiveCameraSetting("nowhere");
    EXPECT_EQ(MapCameraMgr::cameraSetting(), before);
    EXPECT_FLOAT_EQ(MapCameraMgr::GetCameraZoom("nowhere"), 0);
    EXPECT_GT(MapCameraMgr::GetCameraZoom("city"), 0);
}

// ---- The frame's actions

/// An action that the test switches on and off, at a rank of its choice.
class ProbeAction : public CameraAction
{
public:
    ProbeAction(CameraActionType type, CameraMoveAxis axis, Vector3 target) : CameraAction(type), Target(target)
    {
        // Both axis settings get the same value, so a probe claims just what it moves; None claims
        // nothing.
        SetMoveAxis(axis);
        SetOwnAxis(axis);
    }
    Vector3 GetTargetPosition() override { return Target; }
    void OnInterrupted(CameraActionType type) override { Interruptions.push_back(type); }

    Vector3 Target;
    bool EnableNext = false;
    int Finishes = 0;
    std::vector<CameraActionType> Interruptions;

protected:
    // Enabling from inside the update makes the probe begin in the middle of the manager's walk
    // and not between frames. EnableNext isn't cleared here, so the probe asks again at each
    // update until the test resets it.
    void UpdateImpl(Vector3) override
    {
        if (EnableNext) {
            SetEnabled(true);
        }
    }
    void OnFinishImpl() override { ++Finishes; }
};

class DragProbe final : public ProbeAction
{
public:
    // A class of its own, because the manager keeps one action for each type: adding a second
    // DragProbe leaves the first in place.
    explicit DragProbe(Vector3 target) : ProbeAction(CameraActionType::Drag, CameraMoveAxis::Horizontal, target) {}
};

class FollowProbe final : public ProbeAction
{
public:
    explicit FollowProbe(Vector3 target) : ProbeAction(CameraActionType::FollowTarget, CameraMoveAxis::All, target) {}
};

class ZoomProbe final : public ProbeAction
{
public:
    ZoomProbe() : ProbeAction(CameraActionType::MayaZoom, CameraMoveAxis::None, Vector3::Zero) {}
};

TEST_F(MapCameraTest, AnEarlierActionFinishesALaterOneOnItsAxesAndTheLastEnabledWins)
{
    const Ptr<DragProbe> drag = New<DragProbe>(Vector3(950, 90, 800));
    const Ptr<FollowProbe> follow = New<FollowProbe>(Vector3(700, 90, 700));
    MapCameraMgr::AddGlobalAction(follow);
    MapCameraMgr::AddGlobalAction(drag);
    MapCameraMgr::AddGlobalAction(New<DragProbe>(Vector3::Zero));
    EXPECT_EQ(std::count_if(MapCameraMgr::globalActions().begin(), MapCameraMgr::globalActions().end(),
                            [](const Ptr<CameraAction>& a) { return a.As<DragProbe>() != nullptr; }),
              1);

    // Nothing enabled: nothing reported.
    const float last = MapCameraMgr::lastCameraHeight();
    Frame();
    EXPECT_TRUE(Reports.empty());
    EXPECT_FLOAT_EQ(MapCameraMgr::lastCameraHeight(), last);

    // A running follow is finished by a drag in the frame in which the drag begins; its place is never taken.
    follow->SetEnabled(true);
    drag->EnableNext = true;
    Frame();
    EXPECT_EQ(follow->Finishes, 1);
    EXPECT_TRUE(follow->isFinished());
    EXPECT_TRUE(drag->Interruptions.empty());
    ASSERT_EQ(Reports.size(), 1u);
    EXPECT_NEAR(CameraRoot->Position().x, 950, 1e-3);

    // Two enabled in one frame: the earlier hears that the later took over, whose place is used.
    const Ptr<ProbeAction> early = New<ProbeAction>(CameraActionType::Scroll, CameraMoveAxis::None, Vector3::Zero);
    MapCameraMgr::AddGlobalAction(early);
    early->SetEnabled(true);
    drag->Target = Vector3(960, 90, 800);
    Frame();
    EXPECT_THAT(early->Interruptions, testing::ElementsAre(CameraActionType::Drag));
    EXPECT_NEAR(CameraRoot->Position().x, 960, 1e-3);

    // A follow ranked before a running drag finishes it instead.
    early->SetFinished(true);
    // 400 puts the follow before the drag. The drag must also stop enabling itself, or it could
    // ask for the camera again in its own update of this frame.
    follow->SetUpdateOrder(400);
    MapCameraMgr::AddGlobalAction(New<ZoomProbe>());
    const int dragFinishes = drag->Finishes;
    drag->EnableNext = false;
    follow->SetEnabled(true);
    Frame();
    EXPECT_EQ(drag->Finishes, dragFinishes + 1);
    EXPECT_NEAR(CameraRoot->Position().x, 700, 1e-3);
}

// ---- Wheel

TEST_F(MapCameraTest, WheelNotchesAddUpAndTheWheelLetsGoBetweenThem)
{
    const Ptr<TestTouch> pointer = Press(0, {Width() / 2, ScreenHeight() / 2});
    pointer->State = MapTouchState::Touching;
    const Vector3 lookAt = LookAt();
    const Ptr<CameraScroll> scroll = MapCameraMgr::FindAction<CameraScroll>();
    ASSERT_TRUE(scroll);
    std::vector<float> heights{Height()};
    for (int notch = 0; notch < 3; ++notch) {
        pointer->Scroll = {0, 1};
        // One frame with the notch and one without: the second is where the action has to finish,
        // or it would hold the camera between notches and block others. The height must not move
        // in it either.
        Frame();
        EXPECT_TRUE(scroll->enabled());
        heights.push_back(Height());
        pointer->Scroll = {0, 0};
        Frame();
        EXPECT_TRUE(scroll->isFinished()) << "the wheel still holds the camera after notch " << notch;
        EXPECT_NEAR(Height(), heights.back(), 1e-3);
    }
    // Each notch zooms in from where the last one ended, about the same ground point.
    EXPECT_GT(heights[0], heights[1]);
    EXPECT_GT(heights[1], heights[2]);
    EXPECT_GT(heights[2], heights[3]);
    EXPECT_NEAR(LookAt().x, lookAt.x, 0.5);
    EXPECT_NEAR(LookAt().z, lookAt.z, 0.5);
    EXPECT_NEAR(MapCameraMgr::mapCameras()->fieldOfView(), MapCameraMgr::cameraSetting()->GetFOVAtHeight(Height()),
                1e-4);
}

TEST_F(MapCameraTest, TheWheelStopsAtTheLowestAndHighestHeights)
{
    const Ptr<TestTouch> pointer = Press(0, {Width() / 2, ScreenHeight() / 2});
    pointer->State = MapTouchState::Touching;
    for (const auto& [direction, bound] : {std::pair(1.0f, 20.0f), std::pair(-1.0f, 900.0f)}) {
        for (int notch = 0; notch < 60; ++notch) {
            pointer->Scroll = {0, direction};
            Frame();
            pointer->Scroll = {0, 0};
            Frame();
            // Past the limit the camera may dip and spring back, and the height settles at the
            // limit after that. The loop has no limit of its own, so it relies on each bounce
            // coming to an end.
            while (CameraBounceController::isBouncing()) {
                Frame();
            }
        }
        EXPECT_NEAR(Height(), bound, 0.01) << direction;
    }
}

// ---- Two fingers

TEST_F(MapCameraTest, SpreadingFingersZoomInFromTheSecondFrame)
{
    const Vector2 center(Width() / 2, ScreenHeight() / 2);
    const Ptr<TestTouch> a = Press(0, center - Vector2(100, 0));
    const Ptr<TestTouch> b = Press(1, center + Vector2(100, 0));
    const float start = Height();
    // The frame in which both fingers land sets the starting distance of 200 and must not move the
    // camera.
    Frame();
    EXPECT_NEAR(Height(), start, 1e-4);
    std::vector<float> heights;
    for (int step = 1; step <= 6; ++step) {
        // Placed from the centre and not from the last position: the spread goes 240, 280, up to
        // 440, the middle stays where it is, and so the gesture is a zoom without a pan.
        a->MoveTo(center - Vector2(100 + 20 * static_cast<float>(step), 0));
        b->MoveTo(center + Vector2(100 + 20 * static_cast<float>(step), 0));
        Frame();
        heights.push_back(Height());
    }
    // The first step after the pinch began applies the rate 1; each later one zooms in further.
    EXPECT_NEAR(heights[0], start, 1e-3);
    for (size_t i = 1; i < heights.size(); ++i) {
        EXPECT_LT(heights[i], heights[i - 1]);
    }
    const Ptr<CameraZoomAndPanAndRotate> pinch = MapCameraMgr::FindAction<CameraZoomAndPanAndRotate>();
    ASSERT_TRUE(pinch);
    EXPECT_TRUE(pinch->isTwoTouchZooming());
    LiftAll();
    Frame();
    EXPECT_TRUE(pinch->isFinished());
}

TEST_F(MapCameraTest, TwoFingersMovingTogetherPanTheGroundUnderThemAndLetGoWhenLifted)
{
    const Vector2 center(Width() / 2, ScreenHeight() / 2);
    const Ptr<TestTouch> a = Press(0, center - Vector2(80, 0));
    const Ptr<TestTouch> b = Press(1, center + Vector2(80, 0));
    Frame();
    const Ref<Camera> camera = MapCameraMgr::mapCameras()->firstCamera();
    // The ground point under the middle of the fingers before they move; after five steps of 30 it
    // has to be under the screen point 150 higher.
    const Vector3 grabbed = ZoomActionBase::FromScreenToWorldPosition(center, camera);
    for (int step = 1; step <= 5; ++step) {
        a->MoveTo(a->Position + Vector2(0, 30));
        b->MoveTo(b->Position + Vector2(0, 30));
        Frame();
    }
    const Vector3 under = ZoomActionBase::FromScreenToWorldPosition(center + Vector2(0, 150), camera);
    EXPECT_NEAR(under.x, grabbed.x, 0.5);
    EXPECT_NEAR(under.z, grabbed.z, 0.5);
    const Ptr<CameraZoomAndPanAndRotate> pan = MapCameraMgr::FindAction<CameraZoomAndPanAndRotate>();
    EXPECT_EQ(pan->state(), CameraZoomAndPanAndRotate::State::Moving);
    // Lifted, the pan no longer holds the camera, so a later-ranked action may move it.
    LiftAll();
    Frame();
    EXPECT_TRUE(pan->isFinished());
    const Ptr<FollowProbe> follow = New<FollowProbe>(Vector3(800, 90, 700));
    MapCameraMgr::AddGlobalAction(follow);
    follow->SetEnabled(true);
    Frame();
    // Had the pan still been held, it would have finished the follow ranked after it; no finish
    // and x = 800 show that it let go.
    EXPECT_EQ(follow->Finishes, 0);
    EXPECT_NEAR(CameraRoot->Position().x, 800, 1e-3);
}

TEST_F(MapCameraTest, FingersMovingAcrossEachOtherTurnTheCameraWithinTheRange)
{
    const Vector2 center(Width() / 2, ScreenHeight() / 2);
    const Ptr<TestTouch> left = Press(0, center - Vector2(150, 0));
    const Ptr<TestTouch> right = Press(1, center + Vector2(150, 0));
    Frame();
    const Vector3 lookAt = LookAt();
    const float distance = Vector3::Distance(CameraRoot->Position(), lookAt);
    float lastYaw = MapCameraMgr::updatedCameraYRotation();
    // The fingers go round each other until the turn stops.
    for (int step = 0, still = 0; step < 2000 && still < 5; ++step) {
        // The left finger goes down and the right one up by the same amount, so the line between
        // them turns about its middle: after 6 steps each is 150 off and the line stands at 45
        // degrees.
        left->MoveTo(left->Position - Vector2(0, 25));
        right->MoveTo(right->Position + Vector2(0, 25));
        Frame();
        // Euler angles may come back as 0 to 360; brought to the range up to 180 either way, the
        // yaw can be compared with that of the last frame without a jump.
        const float yaw = GeometricAlgorithm::ClampAngleTo180(CameraRoot->EulerAngles().y);
        EXPECT_GE(yaw, lastYaw - 1e-3) << step;
        // Counts frames in a row without a turn; one that still turns sets the count back to 0.
        // Five in a row end the loop, and 2000 steps are the limit if the turn doesn't stop.
        still = yaw - lastYaw < 1e-4F ? still + 1 : 0;
        lastYaw = yaw;
    }
    // Turned as far as the setting lets it, about the point it looked at, at the same distance.
    EXPECT_NEAR(lastYaw, MapCameraMgr::cameraSetting()->horizontalRotationRange(), 0.01);
    EXPECT_NEAR(LookAt().x, lookAt.x, 0.5);
    EXPECT_NEAR(LookAt().z, lookAt.z, 0.5);
    EXPECT_NEAR(Vector3::Distance(CameraRoot->Position(), LookAt()), distance, 0.5);
}

// ---- Border and clip planes

TEST_F(MapCameraTest, TheClampKeepsHeightsOnTheViewRayAndTheViewInsideTheArea)
{
    const Vector3 lookAt = LookAt();
    // Starts as true so that the false below must come from the call. The flag is about the
    // border: raising the height from 10 to 20 along the view ray doesn't set it.
    bool clamped = true;
    const Vector3 low = MapCameraMgr::ClampPosition(
        TheMap->CalculateCameraPositionFromLookAtPosition(lookAt.x, lookAt.z, 10, 0), true, false, false, clamped);
    EXPECT_NEAR(low.y, 20, 1e-3);
    EXPECT_FALSE(clamped);
    const Vector3 lowLookAt = Map::GetViewCenterFromCamera(CameraRoot->Forward(), low);
    EXPECT_NEAR(lowLookAt.x, lookAt.x, 1e-2);
    EXPECT_NEAR(lowLookAt.z, lookAt.z, 1e-2);
    // A gesture that may bounce keeps up to the bounce height below, and a bounce springs it back.
    const Vector3 bouncing = MapCameraMgr::ClampPosition(
        TheMap->CalculateCameraPositionFromLookAtPosition(lookAt.x, lookAt.z, 10, 0), true, true, true, clamped);
    EXPECT_NEAR(bouncing.y, 16, 1e-3);
    EXPECT_TRUE(CameraBounceController::isBouncing());
    // The bounce that the call started is shared state and would go on into the frames below.
    CameraBounceController::Reset();
    const Vector3 high = MapCameraMgr::ClampPosition(
        TheMap->CalculateCameraPositionFromLookAtPosition(lookAt.x, lookAt.z, 905, 0), true, false, false, clamped);
    EXPECT_NEAR(high.y, 900, 1e-2);

    // Far beyond the look-at area the view centre is held on its edge.
    const Ptr<DragProbe> drag = New<DragProbe>(TheMap->CalculateCameraPositionFromLookAtPosition(2500, 900, 90, 0));
    MapCameraMgr::AddGlobalAction(drag);
    drag->EnableNext = true;
    Frame();
    // The view may reach x = 1800 - 120 = 1680 in the east and z = 120 at the low end; 2500 and
    // -700 lie well outside. The check against 1000 makes sure that the camera moved at all.
    EXPECT_LE(LookAt().x, 1680 + 0.5);
    EXPECT_GT(LookAt().x, 1000);
    drag->Target = TheMap->CalculateCameraPositionFromLookAtPosition(900, -700, 90, 0);
    Frame();
    EXPECT_GE(LookAt().z, 120 - 0.5);
}

TEST_F(MapCameraTest, TheRectangleHoldsTheCameraWithoutALookAtArea)
{
    // With the area taken away the rectangle is the border that is left. Its arguments are two
    // corners, so x from 500 to 1300 gives the width 800, and a view aimed at (3000, 3000) is held
    // at the corner (1300, 1200).
    TheMap->data()->SetLookAtAreaClamp(nullptr);
    Clamp->SetLookAtRange(500, 400, 1300, 1200);
    const Vector3 far = TheMap->CalculateCameraPositionFromLookAtPosition(3000, 3000, 90, 0);
    bool clamped = false;
    const Vector3 held = MapCameraMgr::ClampPosition(far, false, false, false, clamped);
    EXPECT_TRUE(clamped);
    const Vector3 corner = TheMap->CalculateCameraPositionFromLookAtPosition(1300, 1200, 90, 0);
    EXPECT_NEAR(held.x, corner.x, 1e-2);
    EXPECT_NEAR(held.z, corner.z, 1e-2);
    EXPECT_FLOAT_EQ(Clamp->GetLookAtRange().width, 800);
    MapCameraMgr::ClearCameraMoveLookAtRange();
    EXPECT_FLOAT_EQ(Clamp->GetLookAtRange().width, 0);
}

TEST_F(MapCameraTest, ClipPlanesFollowTheHeightAndAFlatCameraKeepsItsFarPlane)
{
    MapCameraMgr::SetUpdateNearClipPlane(true);
    const Ptr<MapCameras>& cameras = MapCameraMgr::mapCameras();
    Frame();
    const float near = cameras->nearClipPlane();
    const float far = cameras->farClipPlane();
    EXPECT_GE(near, 1);
    EXPECT_GT(far, Vector3::Distance(CameraRoot->Position(), LookAt()));
    // Level with the horizon the upper edge of the view never meets the ground.
    CameraRoot->SetEulerAngles({10, 0, 0});
    MapCameraClipPlaneUpdate::UpdateFarClipPlane(0.0f);
    // No ground point means no distance to take, so the last far plane is kept rather than an
    // infinite or negative one.
    EXPECT_FLOAT_EQ(cameras->farClipPlane(), far);
    EXPECT_TRUE(std::isfinite(cameras->farClipPlane()));
}

TEST_F(MapCameraTest, TheCameraGroupGuardsItsDegenerateValues)
{
    test::ExpectError("orthographicSize=0.1");
    test::ExpectError("nearClipPlane=");
    const Ptr<MapCameras>& cameras = MapCameraMgr::mapCameras();
    // A size or depth of 0 would give a view without extent: 0 becomes 0.1, and a far plane on the
    // near one is moved 0.1 beyond it. Each case logs an error, which is announced above.
    cameras->SetOrthographicSize(0);
    EXPECT_FLOAT_EQ(cameras->firstCamera()->OrthographicSize, 0.1f);
    cameras->SetFarClipPlane(cameras->nearClipPlane());
    EXPECT_FLOAT_EQ(cameras->farClipPlane(), cameras->nearClipPlane() + 0.1f);
}

// ---- Shake

TEST_F(MapCameraTest, AShakeWhoseSpeedEndsAtZeroStillComesToRest)
{
    const Curve range = Curve::Constant(0, 1, 2);
    // The speed falls to 0 as the curve ends, so a return at that speed alone might not arrive.
    // The container must still come back to exactly zero.
    const Curve speed = Curve::Linear(0, 40, 1, 0);
    MapCameraMgr::Shake(0.5f, &range, &speed);
    const Ref<Node> container = MapCameraMgr::mapCameras()->transform();
    bool moved = false;
    for (int frame = 0; frame < 60; ++frame) {
        Frame();
        moved |= container->LocalPosition().SqrMagnitude() > 0.01f;
    }
    EXPECT_TRUE(moved);
    EXPECT_EQ(container->LocalPosition(), Vector3::Zero);
    EXPECT_EQ(MapCameraMgr::FindAction<CameraShake>()->state(), CameraShake::ShakeState::End);
}

TEST_F(MapCameraTest, AShakeMovesTheCamerasButNotTheHeightThatTheDetailLevelsRead)
{
    const Curve range = Curve::Constant(0, 1, 2);
    const Curve speed = Curve::Constant(0, 1, 40);
    MapCameraMgr::Shake(1, &range, &speed);
    const Ref<Node> container = MapCameraMgr::mapCameras()->transform();
    float farthest = 0;
    for (int frame = 0; frame < 20; ++frame) {
        Frame();
        // The shake moves the container below the root and leaves the root alone. The difference
        // in height shows the shake, while currentCameraHeight has to stay at the root's 90, or
        // the detail levels could switch back and forth.
        farthest = std::max(farthest, std::abs(container->Position().y - Height()));
        EXPECT_FLOAT_EQ(MapCameraMgr::currentCameraHeight(), 90) << frame;
    }
    // The pitched camera's shake on the ground plane of its root reaches up and down.
    EXPECT_GT(farthest, 0.1f);
}

// ---- Timed zoom

TEST_F(MapCameraTest, ATimedZoomEasesAlongItsTime)
{
    const Ptr<CameraScroll> zoom = MapCameraMgr::FindAction<CameraScroll>();
    // The zoom is driven by hand, without Frame: the clock is moved and UpdateZooming called
    // directly, so the curve is checked at exact times.
    zoom->Reset();
    const float start = zoom->GetCurrentCameraVDF();
    const float end = start * 2;
    zoom->SetCameraVDFCurve(end, 500);
    // A zoom is already under way, so this second request is ignored; the shares below are
    // measured towards the first end.
    zoom->SetCameraVDFCurve(start / 2, 500);
    float dist = 0;
    float fov = 0;
    const std::shared_ptr<MapCameraSetting> setting = MapCameraMgr::cameraSetting();
    // The steps add up: 0.1 s of 0.5 s is 0.2 of the time and gives 0.2 * 0.2 / 0.7 = 0.057 of the
    // way; another 0.25 s makes 0.7 of the time and 0.7 of the way. The last 0.2 s pass the end,
    // which is told once.
    for (const auto& [seconds, share] : {std::pair(0.1, 0.2f * 0.2f / 0.7f), std::pair(0.25, 0.7f)}) {
        TheClock.AdvanceSeconds(seconds);
        EXPECT_FALSE(zoom->UpdateZooming());
        ASSERT_TRUE(setting->GetDistFovByVDF(start + (end - start) * share, dist, fov));
        EXPECT_NEAR(Vector3::Distance(zoom->GetCameraPos(), Vector3(TheMap->viewCenter().x, 0, TheMap->viewCenter().z)),
                    dist, 0.05)
            << seconds;
    }
    TheClock.AdvanceSeconds(0.2);
    EXPECT_TRUE(zoom->UpdateZooming());
    EXPECT_FALSE(zoom->UpdateZooming());
}

// ---- Moves and follows

TEST_F(MapCameraTest, AMoveGlidesThenZoomsAndCallsBackOnce)
{
    int calls = 0;
    // One second of gliding, then half a second of zooming to 200. After the glide the target is
    // reached but the callback hasn't been called, since it belongs to the end of the zoom.
    MapCameraMgr::MoveCameraToTargetByHeight(1100, 1000, 200, 1, 0.5f, [&] { ++calls; }, false, true, false);
    const float startHeight = Height();
    Frame();
    Frame();
    // The glide keeps the height.
    EXPECT_NEAR(Height(), startHeight, 1e-3);
    EXPECT_TRUE(MapCameraMgr::isMovingToTarget());
    FramesFor(1.0);
    EXPECT_NEAR(LookAt().x, 1100, 0.5);
    EXPECT_NEAR(LookAt().z, 1000, 0.5);
    EXPECT_EQ(calls, 0);
    for (int frame = 0; frame < 60 && calls == 0; ++frame) {
        Frame();
    }
    EXPECT_EQ(calls, 1);
    EXPECT_NEAR(Height(), 200, 0.5);
    EXPECT_NEAR(LookAt().x, 1100, 0.5);
    EXPECT_NEAR(LookAt().z, 1000, 0.5);
    EXPECT_FALSE(MapCameraMgr::isMovingToTarget());
    FramesFor(0.5);
    EXPECT_EQ(calls, 1);
}

TEST_F(MapCameraTest, AMoveGivesBackTheClampFlagOnlyWhenItTookIt)
{
    ASSERT_TRUE(MapCameraMgr::clampBorder());
    // A request while a move is flagged but before this action saved anything leaves the flag alone.
    MapCameraMgr::SetIsMovingToTarget(true);
    // The second false asks for a move without the border clamp. The flag isn't taken in this call
    // but in the next frame, when the move begins, so it still reads true here.
    MapCameraMgr::MoveCameraToTargetByHeight(1000, 900, 90, 0.5f, 0, nullptr, false, false, false);
    EXPECT_TRUE(MapCameraMgr::clampBorder());
    Frame();
    EXPECT_FALSE(MapCameraMgr::clampBorder());
    // An ignored request changes nothing; the move's end gives the flag back.
    MapCameraMgr::MoveCameraToTargetByHeight(800, 800, 90, 0.5f, 0, nullptr, false, false, false);
    EXPECT_FALSE(MapCameraMgr::clampBorder());
    FramesFor(1.0);
    EXPECT_TRUE(MapCameraMgr::clampBorder());
    EXPECT_NEAR(LookAt().x, 1000, 0.5);
    // A forced request that replaces a running move gives back the first move's flag before it takes its own.
    MapCameraMgr::MoveCameraToTargetByHeight(700, 800, 90, 1, 0, nullptr, false, false, false);
    Frame();
    MapCameraMgr::MoveCameraToTargetByHeight(900, 800, 90, 0.2f, 0, nullptr, true, true, false);
    // Read before any frame runs: the flag is given back inside the forced call itself. Otherwise
    // the new move would save the false of the old one and leave it behind at its end.
    EXPECT_TRUE(MapCameraMgr::clampBorder());
    FramesFor(0.5);
    EXPECT_TRUE(MapCameraMgr::clampBorder());
    EXPECT_NEAR(LookAt().x, 900, 0.5);
}

TEST_F(MapCameraTest, AFollowCatchesUpAndEndsWhenTwoFingersTakeTheCamera)
{
    MapCameraMgr::StartFollowTarget(1000, 900, 0.5f, 0);
    const Ptr<CameraFollowTarget> follow = MapCameraMgr::FindAction<CameraFollowTarget>();
    ASSERT_TRUE(follow);
    FramesFor(0.6);
    EXPECT_TRUE(follow->isFollowing());
    EXPECT_NEAR(LookAt().x, 1000, 0.5);
    EXPECT_NEAR(LookAt().z, 900, 0.5);
    // The catch-up time of 0.5 s is over, so the follow now sits on its target and a new one is
    // reached within a frame.
    MapCameraMgr::UpdateFollowTarget(1020, 0, 900, 0);
    Frame();
    EXPECT_NEAR(LookAt().x, 1020, 0.5);

    const Vector2 center(Width() / 2, ScreenHeight() / 2);
    const Ptr<TestTouch> a = Press(0, center - Vector2(80, 0));
    const Ptr<TestTouch> b = Press(1, center + Vector2(80, 0));
    Frame();
    a->MoveTo(a->Position + Vector2(0, 30));
    b->MoveTo(b->Position + Vector2(0, 30));
    Frame();
    EXPECT_TRUE(follow->isFinished());
    EXPECT_FALSE(follow->isFollowing());
    LiftAll();
    Frame();
    const Vector3 rest = LookAt();
    MapCameraMgr::UpdateFollowTarget(600, 0, 600, 0);
    FramesFor(0.5);
    EXPECT_NEAR(LookAt().x, rest.x, 1e-3);
}

TEST_F(MapCameraTest, TheDevelopersFollowTestHasTheCameraRiseWithItsBall)
{
    // The ball rises 20 a second: 60 after three seconds, of which the last two add 40, so the
    // camera has to gain more than 30.
    const Ref<CameraFollowTargetTest> ball = CameraFollowTargetTest::Test({1000, 0, 900});
    ASSERT_TRUE(ball);
    FramesFor(1);
    const float low = Height();
    FramesFor(2);
    EXPECT_NEAR(ball->GetNode()->Position().y, 60, 1.5) << "20 a second";
    EXPECT_GT(Height(), low + 30);
    EXPECT_TRUE(MapCameraMgr::FindAction<CameraFollowTarget>()->enabled());
    // A second call moves the ball that is there and returns it. The ball is kept outside the
    // test, so ResetTest has to drop it at the end.
    EXPECT_EQ(CameraFollowTargetTest::Test({900, 0, 900}), ball) << "one ball";
    EXPECT_EQ(ball->GetNode()->Position(), Vector3(900, 0, 900));
    CameraFollowTargetTest::ResetTest();
}

TEST_F(MapCameraTest, AnInstantMoveJumpsInTheNextFrame)
{
    int calls = 0;
    const Vector3 target = TheMap->CalculateCameraPositionFromLookAtPosition(700, 700, 120, 0);
    MapCameraMgr::MoveCameraToTargetInstantly(target, [&] { ++calls; });
    // Asked while the first jump is still waiting, so it is dropped with its callback: calls stays
    // 1 and not 10 or 11.
    MapCameraMgr::MoveCameraToTargetInstantly(Vector3(0, 500, 0), [&] { calls += 10; });
    Frame();
    EXPECT_EQ(calls, 1);
    EXPECT_NEAR(Height(), 120, 1e-2);
    EXPECT_NEAR(LookAt().x, 700, 0.5);
}

// ---- Drag

TEST_F(MapCameraTest, ADragHoldsTheGroundUnderTheFingerAndAFlickGlidesAboutTwoSeconds)
{
    const Vector2 center(Width() / 2, ScreenHeight() / 2);
    const Ref<Camera> camera = MapCameraMgr::mapCameras()->firstCamera();
    const Ptr<TestTouch> finger = Press(0, center);
    Frame();
    const Vector3 grabbed = ZoomActionBase::FromScreenToWorldPosition(center, camera);
    for (int step = 0; step < 6; ++step) {
        finger->MoveTo(finger->Position + Vector2(20, 0));
        Frame();
    }
    const Vector3 under = ZoomActionBase::FromScreenToWorldPosition(finger->Position, camera);
    EXPECT_NEAR(under.x, grabbed.x, 0.5);
    EXPECT_NEAR(under.z, grabbed.z, 0.5);
    // Lifted while moving; the source keeps the lifted finger, as a desktop's does, which the map sees once.
    finger->Last = finger->Position;
    finger->State = MapTouchState::Release;
    const Ptr<CameraDrag> drag = MapCameraMgr::FindAction<CameraDrag>();
    std::vector<float> xs{CameraRoot->Position().x};
    double glide = 0;
    while (!drag->isFinished() && glide < 5) {
        Frame();
        glide += kFrame;
        xs.push_back(CameraRoot->Position().x);
    }
    EXPECT_NEAR(glide, 2.0, 0.1);
    // Against the finger, ever slower.
    EXPECT_LT(xs.back(), xs.front() - 5);
    // The finger went right, so the camera goes towards smaller x. An early step of the glide is
    // compared with the last one to show that it slows down.
    EXPECT_GT(xs[1] - xs[2], xs[xs.size() - 2] - xs.back());
    const float rest = CameraRoot->Position().x;
    FramesFor(0.5);
    EXPECT_FLOAT_EQ(CameraRoot->Position().x, rest);
}

class MapCameraBounce : public MapCameraTest
{
public:
    MapCameraBounce()
    {
        // Without the look-at area the border is the world's own edge at x = 1800, and a range of
        // 300 lets a drag go well beyond it.
        TheMap->data()->SetLookAtAreaClamp(nullptr);
        MapCameraMgr::SetBounceRange(300);
    }

    /// Drags the view to beyond the world's east edge and lets go.
    void DragPastTheEdge()
    {
        MapCameraMgr::MoveCameraToTargetInstantly(TheMap->CalculateCameraPositionFromLookAtPosition(1790, 900, 90, 0),
                                                  nullptr);
        Frame();
        const Vector2 center(Width() / 2, ScreenHeight() / 2);
        // The finger starts to the right of the middle to have room for its way left. Each step of
        // 60 pulls the view east until it reaches 1810, with 40 steps as the limit.
        const Ptr<TestTouch> finger = Press(0, center + Vector2(Width() / 3, 0));
        Frame();
        for (int step = 0; step < 40 && LookAt().x < 1810; ++step) {
            finger->MoveTo(finger->Position - Vector2(60, 0));
            Frame();
        }
        // On a failure this returns from the helper alone, so the calling test goes on and has to
        // check the drag's state itself.
        ASSERT_GT(LookAt().x, 1800);
        finger->Last = finger->Position;
        finger->State = MapTouchState::Release;
        Frame();
    }
};

TEST_F(MapCameraBounce, ADragLetGoBeyondTheEdgeComesBackAndLetsGo)
{
    DragPastTheEdge();
    const Ptr<CameraDrag> drag = MapCameraMgr::FindAction<CameraDrag>();
    EXPECT_EQ(drag->state(), CameraDrag::CameraState::BouncingBack);
    // While the view springs back the two-finger action is switched off and can't pull against the
    // bounce. Whatever ends the bounce has to switch it on again and set the range to 0.
    EXPECT_FALSE(MapCameraMgr::FindAction<CameraZoomAndPanAndRotate>()->on());
    FramesFor(1.5);
    EXPECT_NEAR(LookAt().x, 1800, 0.5);
    EXPECT_TRUE(drag->isFinished());
    EXPECT_FLOAT_EQ(MapCameraMgr::bounceRange(), 0);
    EXPECT_TRUE(MapCameraMgr::FindAction<CameraZoomAndPanAndRotate>()->on());
    // Back at rest, the drag holds nothing: a follow moves the camera.
    MapCameraMgr::StartFollowTarget(1000, 900, 0, 0);
    Frame();
    EXPECT_NEAR(LookAt().x, 1000, 0.5);
}

TEST_F(MapCameraBounce, ASecondFingerDuringTheBounceGivesTheZoomBack)
{
    DragPastTheEdge();
    ASSERT_EQ(MapCameraMgr::FindAction<CameraDrag>()->state(), CameraDrag::CameraState::BouncingBack);
    EXPECT_FALSE(MapCameraMgr::FindAction<CameraZoomAndPanAndRotate>()->on());
    LiftAll();
    const Vector2 center(Width() / 2, ScreenHeight() / 2);
    // The bounce is broken off here and doesn't reach its own end, so the zoom action and the
    // range have to be handed back on this way out as well.
    Press(0, center - Vector2(80, 0));
    Press(1, center + Vector2(80, 0));
    Frame();
    EXPECT_TRUE(MapCameraMgr::FindAction<CameraDrag>()->isFinished());
    EXPECT_TRUE(MapCameraMgr::FindAction<CameraZoomAndPanAndRotate>()->on());
    EXPECT_FLOAT_EQ(MapCameraMgr::bounceRange(), 0);
}

/// The world map's own border: the sample world's look-at area, which ends 120 short of the world's edges, and a
/// bounce range of a quarter of the view's width that every drag gets.
class MapCameraAreaBounce : public MapCameraTest
{
public:
    static constexpr float kAreaEast = 1680;

    MapCameraAreaBounce() { MapCameraMgr::SetDragBounceShare(0.25f); }

    /// Puts the view's centre at (x, 900) from a height of 300.
    void LookFrom(float x)
    {
        MapCameraMgr::MoveCameraToTargetInstantly(TheMap->CalculateCameraPositionFromLookAtPosition(x, 900, 300, 0),
                                                  nullptr);
        Frame();
    }

    Vector2 Center() const { return {Width() / 2, ScreenHeight() / 2}; }

    /// Presses a finger and moves it west across the screen, the view east, a frame a step; it stays down.
    Ptr<TestTouch> DragWest(Vector2 from, float step, int steps)
    {
        const Ptr<TestTouch> finger = Press(0, from);
        // The press gets a frame of its own, so the first movement has a start to be measured
        // from.
        Frame();
        for (int i = 0; i < steps; ++i) {
            finger->MoveTo(finger->Position - Vector2(step, 0));
            Frame();
        }
        return finger;
    }

    /// Swipes the finger west across the screen, the view east, and lifts it while moving.
    void SwipeEast(Vector2 from, float step, int steps)
    {
        const Ptr<TestTouch> finger = DragWest(from, step, steps);
        // The release frame itself brings no movement; the speed of the glide comes from the steps
        // before. The finger is taken away after a frame has seen the release.
        finger->Last = finger->Position;
        finger->State = MapTouchState::Release;
        Frame();
        LiftAll();
    }

    /// From just inside the area's east edge, a finger held down drags the view well past it.
    Ptr<TestTouch> HoldPastTheEastEdge()
    {
        LookFrom(1600);
        return DragWest(Center() + Vector2(Width() / 3, 0), 50, 40);
    }
};

TEST_F(MapCameraAreaBounce, AFlickRunsPastTheAreasEdgeAndSpringsBackToIt)
{
    LookFrom(1500);
    SwipeEast(Center() + Vector2(Width() / 3, 0), 200, 4);
    const Ptr<CameraDrag> drag = MapCameraMgr::FindAction<CameraDrag>();
    ASSERT_EQ(drag->state(), CameraDrag::CameraState::MovingByInertia) << "let go inside, it glides";
    const float range = MapCameraMgr::bounceRange();
    EXPECT_NEAR(range, TheMap->viewport.width / 4, 1);
    std::vector<float> xs;
    bool bouncedAfterTheGlide = false;
    CameraDrag::CameraState last = drag->state();
    for (double t = 0; t < 5 && !drag->isFinished(); t += kFrame) {
        Frame();
        xs.push_back(LookAt().x);
        // Compares this frame's state with the last one to catch the change into BouncingBack; the
        // state at the end wouldn't show it, as the drag is finished by then.
        bouncedAfterTheGlide |=
            last != CameraDrag::CameraState::BouncingBack && drag->state() == CameraDrag::CameraState::BouncingBack;
        last = drag->state();
    }
    const float farthest = *std::max_element(xs.begin(), xs.end());
    EXPECT_TRUE(bouncedAfterTheGlide);
    EXPECT_GT(farthest, kAreaEast + 5) << "past the edge";
    EXPECT_LE(farthest, kAreaEast + range + 0.5f) << "by no more than the range";
    EXPECT_NEAR(xs.back(), kAreaEast, 0.5);
    EXPECT_TRUE(drag->isFinished());
    EXPECT_FLOAT_EQ(MapCameraMgr::bounceRange(), 0);
    EXPECT_TRUE(MapCameraMgr::FindAction<CameraZoomAndPanAndRotate>()->on());
    // At rest on the edge, the plain clamp holds it there.
    FramesFor(0.5);
    EXPECT_NEAR(LookAt().x, kAreaEast, 0.5);
}

TEST_F(MapCameraAreaBounce, ADragHeldPastTheEdgeStopsAtTheRangeAndSpringsBackWhenLetGo)
{
    const Ptr<TestTouch> finger = HoldPastTheEastEdge();
    const float range = MapCameraMgr::bounceRange();
    ASSERT_GT(range, 5);
    EXPECT_NEAR(LookAt().x, kAreaEast + range, 0.5) << "held at the range";
    // Held still, then lifted: no glide, straight back.
    finger->Hold();
    // Holding still for 0.3 s lets the speed die down, so the release starts the way back at once
    // and no glide.
    FramesFor(0.3);
    finger->State = MapTouchState::Release;
    Frame();
    LiftAll();
    EXPECT_EQ(MapCameraMgr::FindAction<CameraDrag>()->state(), CameraDrag::CameraState::BouncingBack);
    FramesFor(1);
    EXPECT_NEAR(LookAt().x, kAreaEast, 0.5);
    EXPECT_FLOAT_EQ(MapCameraMgr::bounceRange(), 0);
}

TEST_F(MapCameraAreaBounce, AViewLeftBeyondTheEdgeByASecondFingerComesBackToIt)
{
    const Ptr<TestTouch> finger = HoldPastTheEastEdge();
    ASSERT_GT(LookAt().x, kAreaEast + 5);
    // A second finger ends the drag out there; the view does not stay beyond the edge, nor wander further out.
    finger->Hold();
    const Ptr<TestTouch> second = Press(1, Center());
    Frame();
    EXPECT_FLOAT_EQ(MapCameraMgr::bounceRange(), 0);
    // Both fingers are moved once and then left, so they go on reporting 40 to the left for 0.3 s.
    // That pulls the view further east, and the clamp, now without a range, has to hold it at the
    // edge.
    second->MoveTo(second->Position + Vector2(-40, 0));
    finger->MoveTo(finger->Position + Vector2(-40, 0));
    FramesFor(0.3);
    EXPECT_LE(LookAt().x, kAreaEast + 0.5f);
}

// ---- Touches

TEST_F(MapCameraTest, ALiftedFingerCountsInItsOwnFrameOnly)
{
    const Ptr<TestTouch> finger = Press(0, {100, 100});
    Frame();
    EXPECT_EQ(MapTouchManager::touchCount(), 1);
    // Step and not Frame is used from here on, since the count depends on the clock's frame. A
    // Release still counts in the frame where it is first seen and no longer afterwards, even if
    // the source keeps the finger; a new Touch counts again.
    finger->State = MapTouchState::Release;
    EXPECT_EQ(MapTouchManager::touchCount(), 1);
    Step();
    EXPECT_EQ(MapTouchManager::touchCount(), 0);
    Step();
    EXPECT_EQ(MapTouchManager::touchCount(), 0);
    finger->State = MapTouchState::Touch;
    EXPECT_EQ(MapTouchManager::touchCount(), 1);
}

} // namespace
} // namespace QEL::Map
