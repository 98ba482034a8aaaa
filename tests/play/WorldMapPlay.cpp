#include "base/files/File.h"
#include "boot/flow/FlowMgr.h"
#include "boot/scenes/WorldMapEntry.h"
#include "core/app/GameConfig.h"
#include "core/events/EventMgr.h"
#include "core/resource/ResourceMgr.h"
#include "core/singleton/SingletonConfig.h"
#include "engine/host/Screen.h"
#include "engine/input/InputQueue.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Destroy.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "game/city/entity/CityEntityMgr.h"
#include "game/guide/GuideModule.h"
#include "game/guide/GuideSystem.h"
#include "game/guide/UIDialog.h"
#include "game/hud/UIHud.h"
#include "map/camera/CameraClampInRegion.h"
#include "map/camera/DragActions.h"
#include "map/camera/HeightActions.h"
#include "map/camera/MapCameraMgr.h"
#include "map/camera/MapCameraSetting.h"
#include "map/camera/MapCameras.h"
#include "map/core/Map.h"
#include "map/core/MapManager.h"
#include "map/core/MapThreads.h"
#include "map/data/MapData.h"
#include "map/frontend/MapDemoHost.h"
#include "map/frontend/MapMgr.h"
#include "map/layers/MapLayerBase.h"
#include "map/layers/TileLayerDebugger.h"
#include "map/lines/LodTerritoryLine.h"
#include "map/lines/MarchLine.h"
#include "map/lines/TerritoryLineMgr.h"
#include "map/lod/BuildingLODControl.h"
#include "map/lod/CityLODManager.h"
#include "map/lod/ResourceBuildingLOD.h"
#include "sandbox/game/Session.h"
#include "sandbox/worldmap/WorldMapService.h"
#include "script/camera/CameraConfig.h"
#include "script/camera/CameraMgr.h"
#include "script/player/LPlayer.h"
#include "script/worldmap/LMapEntityMgr.h"
#include "script/worldmap/RMapCameraMgr.h"
#include "script/worldmap/RMapEntityMgr.h"
#include "script/worldmap/RMapMgr.h"
#include "script/worldmap/RMapUnits.h"
#include "support/base/ExpectedErrors.h"
#include "support/play/PlayTest.h"
#include "ui/window/WndMgr.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace test {
namespace {

using base::Vector2;
using base::Vector3;
using Q7::ScriptCore::RMapCameraMgr;
using Q7::ScriptCore::RMapMgr;
using QEL::Map::MapCameraMgr;
using QEL::Map::MapMgr;
namespace WorldMap = Q7::ScriptCore::BootFlow::WorldMap;
using Q7::ScriptCore::BootFlow::FlowCode;
using Q7::ScriptCore::BootFlow::FlowContext;
using Q7::ScriptCore::BootFlow::FlowMgr;
using Q7::ScriptCore::BootFlow::WorldMapEntry;

/// The world map's own threads, by their names: the client's other parts start and end threads of their own whenever
/// they need them (a chat connection, a lookup, a log's writer), so that a count of the process's threads would tell
/// their moments, not whether the map leaves its threads behind.
int ThreadCount()
{
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) {
        std::string name = base::File::TryReadText((entry.path() / "comm").string()).value_or("");
        count += name.starts_with(QEL::Map::kMapThreadPrefix) ? 1 : 0;
    }
    return count;
}

/// The world map, entered from the city through the developer's way in, with the sandbox's units in view.
class WorldMapPlay : public PlayTest
{
protected:
    void EnterCity()
    {
        Boot();
        PlayUntil([] { return IsInCity(); }, 60);
        PlayFor(0.5);
    }

    /// Enters and answers how many frames ran until the map was shown.
    int Enter(WorldMapEntry entry)
    {
        WorldMap::Enter(entry);
        int frames = 0;
        PlayUntil(
            [&] {
                ++frames;
                return QEL::Map::Map::currentMap() && CurrentScene() == "QEL_WorldMap";
            },
            60);
        return frames;
    }

    std::vector<std::string> ServerHeard()
    {
        std::vector<std::string> heard;
        const int64_t player = Q7::ScriptCore::LPlayer::I().PlayerId;
        Server.Run([&] { heard = Servers.Get<sandbox::WorldMapService>().Requests(player); });
        return heard;
    }

    static bool Roots(std::string_view name)
    {
        for (const base::Ref<engine::Node>& root : engine::SceneManager::AllRoots()) {
            if (root->Name == name) {
                return true;
            }
        }
        return false;
    }

    /// Puts the camera over the ground point at that height and lets the view's answer come in.
    void LookAt(float x, float z, float height, double seconds = 1)
    {
        RMapCameraMgr::MoveCameraToTargetByHeight(x, z, height, 0, 0, {}, true, false, false);
        PlayFor(seconds);
    }

    template <class T>
    static base::Ptr<T> Unit(int64_t id)
    {
        const base::Ptr<Q7::ScriptCore::RMapEntity> entity = Q7::ScriptCore::RMapEntityMgr::I().GetEntityById(id);
        return entity ? entity.As<T>() : nullptr;
    }

    static base::Ref<QEL::Map::CityLODManager> City(int64_t id)
    {
        const auto city = Unit<Q7::ScriptCore::RMapPlayerCity>(id);
        return city ? city->city() : nullptr;
    }

    static int VisibleHouses(const base::Ref<QEL::Map::CityLODManager>& city)
    {
        int visible = 0;
        for (const auto& control : city->GetNode()->GetComponentsInChildren<QEL::Map::BuildingLODControl>()) {
            visible += control->isVisible() && !control->isMainBuilding() ? 1 : 0;
        }
        return visible;
    }

    static float RibbonLength(const QEL::Map::MarchLine& line)
    {
        const base::Bounds bounds = line.ribbon()->SharedMesh()->LocalBounds();
        return std::max(bounds.Size().x, bounds.Size().z);
    }

    /// The player presses Escape and lets go in the next frame.
    void PressEscape()
    {
        engine::InputQueue::Key(engine::KeyCode::Escape, true);
        PlayFrame();
        engine::InputQueue::Key(engine::KeyCode::Escape, false);
        PlayFrame();
    }

    static bool IsBackInCity() { return !WorldMap::IsEntered() && IsInCity() && WindowDriver::IsShown("UIHud"); }

    static Vector2 Middle() { return engine::Screen::Size() * 0.5f; }
    static Vector3 LookAt() { return QEL::Map::Map::currentMap()->viewCenter(); }
    static float Height() { return MapCameraMgr::MapCameraRoot()->Position().y; }
};

TEST_F(WorldMapPlay, EnteringLoadsTheMapWhileTheFramesRunAndAsksTheServerOnceAndTheWayBackLeavesNothing)
{
    EnterCity();
    // Every start has the map engine ready; the city shows no map.
    EXPECT_TRUE(RMapMgr::I().IsActive());
    EXPECT_FALSE(RMapMgr::I().mapInited());
    EXPECT_FALSE(Roots("MapRoot"));
    const std::string city = CurrentScene();

    EXPECT_GT(Enter(WorldMapEntry::Game), 2);
    PlayFor(1.5);
    EXPECT_THAT(ServerHeard(), testing::ElementsAre("quit", "view"));
    EXPECT_GT(Q7::ScriptCore::LMapEntityMgr::I().Count(), 0u);
    ASSERT_TRUE(RMapCameraMgr::Camera());
    EXPECT_TRUE(RMapCameraMgr::Camera()->Enabled());
    Screenshot("worldmap-entered");
    const int threads = ThreadCount();
    EXPECT_GT(threads, 0) << "the map's threads carry its names";

    WorldMap::BackToCity();
    PlayUntil([] { return IsInCity(); }, 60);
    PlayFor(1);
    EXPECT_EQ(CurrentScene(), city);
    EXPECT_FALSE(RMapMgr::I().mapInited());
    EXPECT_FALSE(QEL::Map::Map::currentMap());
    EXPECT_FALSE(MapCameraMgr::MapCameraRoot());
    for (const char* name : {"MapRoot", "empty", "Pool Objects"}) {
        EXPECT_FALSE(Roots(name)) << name;
    }
    EXPECT_EQ(Q7::ScriptCore::LMapEntityMgr::I().Count(), 0u);
    Screenshot("worldmap-back-in-city");
    const int listenersInCity = QEL::EventMgr::I().ListenerCount();
    const size_t rootsInCity = engine::SceneManager::AllRoots().size();

    Enter(WorldMapEntry::Game);
    PlayFor(1.5);
    EXPECT_THAT(ServerHeard(), testing::ElementsAre("quit", "view", "quit", "quit", "view"));
    // A thread of the last trip may be ending at this moment: a leak is a count that stays above. Some end on the
    // game's clock and some on the machine's, however busy it is, so the game plays on until they have, up to the hang
    // limit of the machine's clock.
    PlayUntilOtherThreads([&] { return ThreadCount() <= threads; });
    EXPECT_EQ(ThreadCount(), threads);
    int maps = 0;
    for (const base::Ref<engine::Node>& root : engine::SceneManager::AllRoots()) {
        maps += root->Name == "MapRoot" ? 1 : 0;
    }
    EXPECT_EQ(maps, 1);

    // A second trip leaves the city as the first did: nothing piles up.
    WorldMap::BackToCity();
    PlayUntil([] { return IsInCity(); }, 60);
    PlayFor(1);
    EXPECT_EQ(QEL::EventMgr::I().ListenerCount(), listenersInCity);
    EXPECT_EQ(engine::SceneManager::AllRoots().size(), rootsInCity);
    PlayUntilOtherThreads([&] { return ThreadCount() <= threads; });
    EXPECT_LE(ThreadCount(), threads);
    EXPECT_TRUE(WindowDriver::IsShown("UIHud"));
}

TEST_F(WorldMapPlay, AnEntryThatAReconnectReplacesLeavesNoMapBehindAndTheNextEntryGetsThrough)
{
    EnterCity();
    // The connection is lost as the entry begins, and the reconnect's flow takes over from it.
    WorldMap::Enter(WorldMapEntry::Game);
    Server.ForEachSession([](sandbox::Session& session) { session.Close(); });
    PlayUntil([] { return !WorldMap::IsEntered() && IsInCity() && WindowDriver::IsShown("UIHud"); }, 60);
    EXPECT_EQ(QEL::Map::Map::currentMap(), nullptr);

    Enter(WorldMapEntry::Game);
    EXPECT_TRUE(WorldMap::IsEntered());
    WorldMap::BackToCity();
    PlayUntil([] { return !WorldMap::IsEntered() && IsInCity() && WindowDriver::IsShown("UIHud"); }, 60);
}

TEST_F(WorldMapPlay, AReconnectOnTheMapTakesItDownAndTheCityComesBackWhole)
{
    EnterCity();
    Enter(WorldMapEntry::Game);
    PlayFor(2);
    // The reconnect goes into the city by its own flow, whose city scene takes the map's place.
    Server.ForEachSession([](sandbox::Session& session) { session.Close(); });
    PlayUntil([&] { return Log.Count("FlowController: ReConnectFlow, code: Success") == 1; }, 60);
    PlayUntil([] { return IsInCity() && WindowDriver::IsShown("UIHud"); }, 30);
    PlayFor(1);
    Screenshot("worldmap-city-after-a-reconnect-on-the-map");
    EXPECT_FALSE(WorldMap::IsEntered());
    EXPECT_EQ(QEL::Map::Map::currentMap(), nullptr);
    EXPECT_FALSE(RMapCameraMgr::Camera() && RMapCameraMgr::Camera()->Enabled());
    EXPECT_TRUE(Q7::ScriptGame::City::CityEntityMgr::I().IsActive());
    EXPECT_EQ(Q7::ScriptCore::CameraMgr::I().CurrentSceneCfg(),
              QEL::SingletonConfig<Q7::ScriptCore::CameraConfig>::I()->Scene);

    // The next entry gets through, and its way back too.
    Enter(WorldMapEntry::Game);
    EXPECT_TRUE(WorldMap::IsEntered());
    WorldMap::BackToCity();
    PlayUntil([] { return !WorldMap::IsEntered() && IsInCity() && WindowDriver::IsShown("UIHud"); }, 60);
}

TEST_F(WorldMapPlay, EscapeGoesBackToTheCityOnceAndOnlyWhenTheMapIsUp)
{
    EnterCity();
    const std::string city = CurrentScene();

    // Presses while the entry is under way, and while the map loads after it, leave it to finish: the map comes up
    // whole and stays.
    WorldMap::Enter(WorldMapEntry::Game);
    int pressesDuringEntry = 0;
    while (WorldMap::IsEntered() &&
           (FlowMgr::FlowContextOb()->Code != FlowCode::Success || !QEL::Map::Map::currentMap())) {
        ASSERT_LT(pressesDuringEntry, 600);
        PressEscape();
        ++pressesDuringEntry;
    }
    EXPECT_GT(pressesDuringEntry, 0);
    PlayFor(1.5);
    EXPECT_TRUE(WorldMap::IsEntered());
    EXPECT_EQ(CurrentScene(), "QEL_WorldMap");
    ASSERT_TRUE(QEL::Map::Map::currentMap());
    ASSERT_TRUE(RMapCameraMgr::Camera());
    EXPECT_TRUE(RMapCameraMgr::Camera()->Enabled());
    EXPECT_FALSE(WindowDriver::IsShown("UIHud"));
    EXPECT_THAT(ServerHeard(), testing::ElementsAre("quit", "view"));

    // One press goes back; the presses that follow while the way back is under way start no second one.
    PressEscape();
    const base::Ptr<FlowContext> back = FlowMgr::FlowContextOb();
    EXPECT_NE(back->Code, FlowCode::Success);
    int pressesOnTheWayBack = 0;
    while (!IsBackInCity()) {
        ASSERT_LT(pressesOnTheWayBack, 600);
        PressEscape();
        ++pressesOnTheWayBack;
    }
    EXPECT_GT(pressesOnTheWayBack, 0);
    EXPECT_EQ(FlowMgr::FlowContextOb(), back);
    EXPECT_EQ(CurrentScene(), city);
    EXPECT_FALSE(QEL::Map::Map::currentMap());
    EXPECT_THAT(ServerHeard(), testing::ElementsAre("quit", "view", "quit"));
    Screenshot("worldmap-escaped-to-city");

    // In the city, Escape does nothing to it.
    PressEscape();
    PlayFor(1);
    EXPECT_EQ(FlowMgr::FlowContextOb(), back);
    EXPECT_TRUE(IsBackInCity());
    EXPECT_EQ(CurrentScene(), city);
    EXPECT_THAT(ServerHeard(), testing::ElementsAre("quit", "view", "quit"));

    // The next entry hears Escape again.
    Enter(WorldMapEntry::Demo);
    PlayFor(0.5);
    PressEscape();
    PlayUntil([] { return IsBackInCity(); }, 60);
    EXPECT_FALSE(QEL::Map::MapDemoHost::Current());
}

TEST_F(WorldMapPlay, TwistsOverOpenWaterTurnTheMapOnAndOnAndAtTheFarthestZoomToo)
{
    EnterCity();
    Enter(WorldMapEntry::Game);
    PlayFor(1);
    const auto yaw = [] { return MapCameraMgr::MapCameraRoot()->EulerAngles().y; };
    const auto turnedBy = [&](const Vector2 from) {
        const float before = yaw();
        Pointer.RightDrag(from, from + Vector2(200, 0), 10);
        PlayFor(0.5);
        return std::remainder(yaw() - before, 360.0F);
    };
    // Below the town, over open water, each twist the same way turns the map further than the one before had.
    const Vector2 sea = Middle() + Vector2(100, -300);
    float turned = 0;
    for (int twist = 0; twist < 6; ++twist) {
        const float step = turnedBy(sea);
        EXPECT_GT(step, 5) << "twist " << twist;
        turned += step;
    }
    EXPECT_GT(turned, 55);
    // Zoomed all the way out, a twist still turns the map, and it stays turned.
    for (int notch = 0; notch < 40; ++notch) {
        Pointer.Wheel(Middle(), -1, 2);
    }
    PlayFor(1);
    ASSERT_NEAR(Height(), MapCameraMgr::cameraSetting()->cameraMaxHeight(), 1);
    EXPECT_GT(std::abs(turnedBy(sea)), 2);
    const float far = yaw();
    PlayFor(2);
    EXPECT_NEAR(std::remainder(yaw() - far, 360.0F), 0, 0.1);
}

TEST_F(WorldMapPlay, TheMouseDragsFlicksZoomsPinchesAndTwistsTheMapCamera)
{
    EnterCity();
    Enter(WorldMapEntry::Game);
    PlayFor(1);
    const auto setting = MapCameraMgr::cameraSetting();
    ASSERT_TRUE(setting);

    // A drag carries the map along.
    const Vector3 before = LookAt();
    Pointer.Drag(Middle() + Vector2(0, -120), Middle() + Vector2(0, 120), 12);
    PlayFor(1.5);
    EXPECT_LT(LookAt().z, before.z - 20);

    // The wheel zooms a notch at a time, and the field of view follows the height.
    std::vector<float> heights{Height()};
    for (int notch = 0; notch < 3; ++notch) {
        Pointer.Wheel(Middle(), 1, 20);
        heights.push_back(Height());
    }
    for (size_t i = 1; i < heights.size(); ++i) {
        EXPECT_LT(heights[i], heights[i - 1] - 1) << i;
    }
    EXPECT_NEAR(MapCameraMgr::mapCameras()->fieldOfView(), MapMgr::GetCameraFOVAtHeight(Height()), 0.5);
    for (int notch = 0; notch < 40; ++notch) {
        Pointer.Wheel(Middle(), -1, 2);
    }
    PlayFor(1);
    EXPECT_NEAR(Height(), setting->cameraMaxHeight(), 1);
    Screenshot("worldmap-far");
    for (int notch = 0; notch < 60; ++notch) {
        Pointer.Wheel(Middle(), 1, 2);
    }
    PlayFor(1);
    EXPECT_GE(Height(), MapCameraMgr::currentMinimumHeight() - 0.5f);
    EXPECT_LE(Height(), MapCameraMgr::currentMinimumHeight() + 1);

    // The right button twists, and the wheel pinches while it is held.
    for (int notch = 0; notch < 8; ++notch) {
        Pointer.Wheel(Middle(), -1, 2);
    }
    PlayFor(1);
    const float yaw = MapCameraMgr::MapCameraRoot()->EulerAngles().y;
    Pointer.RightDrag(Middle(), Middle() + Vector2(200, 0), 10);
    PlayFor(0.5);
    EXPECT_GT(std::abs(MapCameraMgr::MapCameraRoot()->EulerAngles().y - yaw), 2);
    const float pinchedFrom = Height();
    Pointer.MoveTo(Middle());
    Pointer.Press(1);
    Pointer.Wheel(Middle(), 2, 10);
    Pointer.Release(1);
    PlayFor(0.5);
    EXPECT_LT(Height(), pinchedFrom - 1);

    // A flick glides on for about two seconds: a fast glide that eases out, then a slow ending, after which the drag
    // lets go and the camera stays where it came to rest.
    using DragState = QEL::Map::CameraDrag::CameraState;
    const auto drag = MapCameraMgr::FindAction<QEL::Map::CameraDrag>();
    ASSERT_TRUE(drag);
    Pointer.Drag(Middle() + Vector2(-150, 0), Middle() + Vector2(150, 0), 4);
    const Vector3 released = LookAt();
    double glide = 0;
    double fast = 0;
    for (int frame = 0; frame < 300; ++frame) {
        PlayFrame();
        const DragState state = drag->state();
        if (state != DragState::MovingByInertia && state != DragState::SlowMovement) {
            break;
        }
        glide += kFrame;
        fast += state == DragState::MovingByInertia ? kFrame : 0;
    }
    EXPECT_NEAR(fast, 1.2, 2 * kFrame);
    EXPECT_NEAR(glide, 2.0, 2 * kFrame);
    EXPECT_GT(Vector3::Distance(LookAt(), released), 10);
    const Vector3 rest = LookAt();
    PlayFor(0.5);
    EXPECT_LT(Vector3::Distance(LookAt(), rest), 0.5f);
    for (int flick = 0; flick < 8; ++flick) {
        Pointer.Drag(Middle() + Vector2(0, 200), Middle() + Vector2(0, -200), 3);
    }
    PlayFor(4);
    const Vector2 size = MapMgr::GetMapSize();
    EXPECT_GE(LookAt().z, -1);
    EXPECT_LE(LookAt().z, size.y + 1);
    EXPECT_GE(LookAt().x, -1);
    EXPECT_LE(LookAt().x, size.x + 1);
    Screenshot("worldmap-after-flicks");
}

TEST_F(WorldMapPlay, AFlickTowardsTheBorderRunsPastItAndSpringsBack)
{
    EnterCity();
    Enter(WorldMapEntry::Game);
    PlayFor(1);
    // The camera may look as far east as the look-at area's edge.
    const auto area = QEL::Map::Map::currentMap()->data()->lookAtAreaClamp();
    ASSERT_TRUE(area);
    float east = 0;
    for (const Vector3 corner : area->vertices()) {
        east = std::max(east, corner.x);
    }
    LookAt(east - 180, 900, 300);
    using DragState = QEL::Map::CameraDrag::CameraState;
    const auto drag = MapCameraMgr::FindAction<QEL::Map::CameraDrag>();
    ASSERT_TRUE(drag);

    // Flicked east: the view glides, runs past the edge and springs back onto it.
    Pointer.Drag(Middle() + Vector2(150, 0), Middle() + Vector2(-150, 0), 3);
    ASSERT_EQ(drag->state(), DragState::MovingByInertia);
    std::vector<float> xs{LookAt().x};
    bool overshootShot = false;
    for (int frame = 0; frame < 150 && !drag->isFinished(); ++frame) {
        PlayFrame();
        xs.push_back(LookAt().x);
        if (!overshootShot && drag->state() == DragState::BouncingBack) {
            Screenshot("worldmap-flick-overshoot");
            overshootShot = true;
        }
    }
    EXPECT_TRUE(overshootShot);
    const auto farthest = std::max_element(xs.begin(), xs.end());
    EXPECT_GT(*farthest, east + 5);
    EXPECT_GT(farthest - xs.begin(), 3) << "it glides out before it comes back";
    EXPECT_LT(xs.back(), *farthest - 5);
    EXPECT_NEAR(xs.back(), east, 1);
    EXPECT_TRUE(drag->isFinished());
    EXPECT_FLOAT_EQ(MapCameraMgr::bounceRange(), 0);
    PlayFor(1);
    EXPECT_NEAR(LookAt().x, east, 1);
    Screenshot("worldmap-flick-back-at-the-border");

    // A zoom right after works as before: the bounce gave it back.
    const float before = Height();
    Pointer.Wheel(Middle(), 1, 20);
    EXPECT_LT(Height(), before - 1);
}

TEST_F(WorldMapPlay, AMoveGlidesAndCallsBackOnceAFollowEndsAtADragAndAShakeComesToRest)
{
    EnterCity();
    Enter(WorldMapEntry::Game);
    PlayFor(1);

    int arrived = 0;
    const Vector3 from = LookAt();
    RMapCameraMgr::MoveCameraToTargetByHeight(
        from.x + 200, from.z + 100, 200, 1, 0.5f, [&] { ++arrived; }, true, true, false);
    PlayFor(0.5);
    EXPECT_EQ(arrived, 0);
    EXPECT_GT(Vector3::Distance(LookAt(), from), 10);
    EXPECT_LT(Vector3::Distance(LookAt(), from), 210);
    PlayFor(2);
    EXPECT_EQ(arrived, 1);
    EXPECT_NEAR(LookAt().x, from.x + 200, 2);
    EXPECT_NEAR(LookAt().z, from.z + 100, 2);
    EXPECT_NEAR(Height(), 200, 2);
    PlayFor(1);
    EXPECT_EQ(arrived, 1);

    // A follow keeps the camera on its point until a drag takes over.
    MapCameraMgr::StartFollowTarget(from.x, from.z, 0.5f, 0);
    PlayFor(1.5);
    EXPECT_NEAR(LookAt().x, from.x, 2);
    Pointer.Drag(Middle() + Vector2(-100, 0), Middle() + Vector2(100, 0), 10);
    PlayFor(2);
    const Vector3 dragged = LookAt();
    EXPECT_GT(std::abs(dragged.x - from.x), 20);
    PlayFor(1);
    EXPECT_LT(Vector3::Distance(LookAt(), dragged), 1);

    // A shake moves the camera about its place and leaves it there.
    const base::Ref<engine::Node> camera = RMapCameraMgr::Camera()->GetNode();
    const Vector3 rest = camera->LocalPosition();
    const base::Curve range{{{0, 2}, {1, 2}}};
    const base::Curve speed{{{0, 30}, {1, 0}}};
    MapCameraMgr::Shake(1, &range, &speed);
    bool moved = false;
    for (int frame = 0; frame < 30; ++frame) {
        PlayFrame();
        moved |= Vector3::Distance(camera->LocalPosition(), rest) > 0.05f;
    }
    EXPECT_TRUE(moved);
    PlayFor(3);
    EXPECT_LT(Vector3::Distance(camera->LocalPosition(), rest), 0.001f);
    EXPECT_EQ(MapCameraMgr::FindAction<QEL::Map::CameraShake>()->state(), QEL::Map::CameraShake::ShakeState::End);
}

TEST_F(WorldMapPlay, TheServersCitiesSitesAndMarchesShowAndFollowTheCameraHeightAndTheDetailLevel)
{
    EnterCity();
    Enter(WorldMapEntry::Game);
    PlayFor(1);

    // Each city has the size of its level: the larger, the wider its wall and the more its houses and towers.
    struct Sized
    {
        int64_t id;
        Vector3 at;
        const char* model;
        int buildings;
        float radius;
    };
    const Sized sizes[] = {
        {9, {553.6f, 0, 371.2f}, "City_1", 3, 13},
        {2, {392.6f, 0, 234.2f}, "City_2", 6, 17},
        {10, {972.4f, 0, 1132.4f}, "City_3", 11, 22},
    };
    for (const Sized& sized : sizes) {
        LookAt(sized.at.x, sized.at.z, 30, 2);
        const auto unit = Unit<Q7::ScriptCore::RMapPlayerCity>(sized.id);
        ASSERT_TRUE(unit && unit->city()) << sized.model;
        EXPECT_THAT(unit->GetAssetPath(), testing::EndsWith(std::string(sized.model) + ".prefab"));
        EXPECT_EQ(VisibleHouses(unit->city()), sized.buildings) << sized.model;
        EXPECT_FLOAT_EQ(unit->city()->cityRadius(), sized.radius) << sized.model;
        // The houses stand on the city's terrace, above its island.
        EXPECT_GT(unit->city()->mainBuilding()->Position().y, 6) << sized.model;
        Screenshot(std::string("worldmap-game-") + sized.model + "-near");
    }

    // Close over a city: every house, the wall and the trees.
    const Vector3 city10 = sizes[2].at;
    const int houses = sizes[2].buildings;
    LookAt(city10.x, city10.z, 30, 2);
    const base::Ref<QEL::Map::CityLODManager> city = City(10);
    ASSERT_TRUE(city);
    EXPECT_EQ(VisibleHouses(city), houses);
    ASSERT_TRUE(city->cityWall());
    EXPECT_TRUE(city->cityWall()->isVisible());
    Screenshot("worldmap-game-city-near");

    // Rising, the houses grow and the ones of higher priority give way, so that no two left in sight overlap; far up
    // only the keep, in the middle.
    const base::Ref<engine::Node> house = city->GetNode()->Find("House_1");
    ASSERT_TRUE(house);
    const float nearScale = house->LossyScale().x;
    const Vector3 keepStart = city->mainBuilding()->Position();
    for (const float height : {44.0f, 48.0f, 52.0f, 56.0f}) {
        LookAt(city10.x, city10.z, height, 0.3);
    }
    EXPECT_GT(house->LossyScale().x, nearScale * 1.2f);
    EXPECT_LT(VisibleHouses(city), houses);
    EXPECT_GT(VisibleHouses(city), 0);
    std::vector<base::Ref<QEL::Map::BuildingLODControl>> shown;
    for (const auto& control : city->GetNode()->GetComponentsInChildren<QEL::Map::BuildingLODControl>()) {
        if (control->isVisible()) {
            shown.push_back(control);
        }
    }
    for (size_t a = 0; a < shown.size(); ++a) {
        for (size_t b = a + 1; b < shown.size(); ++b) {
            const float reach = shown[a]->scaledColliderRadius() + shown[b]->scaledColliderRadius();
            EXPECT_GT(Vector3::Distance(shown[a]->colliderCenter(), shown[b]->colliderCenter()), reach)
                << shown[a]->GetNode()->Name << " and " << shown[b]->GetNode()->Name << " overlap";
        }
    }
    Screenshot("worldmap-game-city-rising");
    LookAt(city10.x, city10.z, 90);
    EXPECT_EQ(VisibleHouses(city), 0);
    EXPECT_GT(Vector3::Distance(keepStart, city10), 5);
    const Vector3 keep = city->mainBuilding()->Position();
    EXPECT_LT(Vector2::Distance({keep.x, keep.z}, {city10.x, city10.z}), 0.5f) << "the keep in the middle";
    Screenshot("worldmap-game-city-far");

    // Of two cities in view only the one nearer to the view's centre keeps its detail; the other shows its keep only.
    LookAt(166, 420, 120);
    LookAt(166, 420, 200, 2);
    ASSERT_TRUE(City(14));
    ASSERT_TRUE(City(7));
    EXPECT_EQ(QEL::Map::CityLODManager::citiesInViewport().size(), 2u);
    EXPECT_FALSE(City(14)->onlyShowMainCity());
    EXPECT_TRUE(City(7)->onlyShowMainCity());
    Screenshot("worldmap-game-two-cities");
    LookAt(190, 520, 200, 2);
    EXPECT_TRUE(City(14)->onlyShowMainCity());
    EXPECT_FALSE(City(7)->onlyShowMainCity());

    // A resource site's huts keep their size on screen.
    LookAt(1050, 860, 30, 2);
    const auto site = Unit<Q7::ScriptCore::RMapResourceSite>(101);
    ASSERT_TRUE(site);
    ASSERT_TRUE(site->model());
    EXPECT_TRUE(site->model()->GetComponent<QEL::Map::ResourceBuildingLODManager>());
    Screenshot("worldmap-game-site");

    // A march far from its end shows only its last stretch; one near its end, the whole route.
    LookAt(1110, 1040, 260, 2);
    const auto far = Unit<Q7::ScriptCore::RMapPlayerTroop>(201);
    const auto near = Unit<Q7::ScriptCore::RMapPlayerTroop>(202);
    ASSERT_TRUE(far && far->line());
    ASSERT_TRUE(near && near->line());
    EXPECT_LT(RibbonLength(*far->line()), 4);
    EXPECT_GT(RibbonLength(*near->line()), 100);
    // Pictured: the near one's whole route from the city to the site, then the far one's last stretch at its site.
    LookAt(1221, 1104, 220);
    Screenshot("worldmap-game-march-whole-route");
    LookAt(1048, 872, 70);
    Screenshot("worldmap-game-march-end");

    // A territory's border around a city changes its width with the map's detail level.
    std::vector<Vector2> border;
    for (int i = 0; i < 24; ++i) {
        const float a = static_cast<float>(i) / 24 * 6.2831853f;
        border.push_back({city10.x + std::cos(a) * 40, city10.z + std::sin(a) * 40});
    }
    const base::Ref<engine::Node> territory = QEL::Map::TerritoryLineMgr::GetInstance().CreateLine(
        "city10", border, {}, base::Color::Yellow, QEL::Map::LodTerritoryLine::LineType::SolidLine, 1, false);
    ASSERT_TRUE(territory);
    LookAt(city10.x, city10.z, 60);
    const int nearLod = MapMgr::CurrentLod();
    EXPECT_EQ(nearLod, RMapMgr::CurrentLod());
    const int nearWidth = territory->GetComponent<QEL::Map::LodTerritoryLine>()->lodWidth();
    LookAt(city10.x, city10.z, 700, 2);
    EXPECT_GT(MapMgr::CurrentLod(), nearLod);
    EXPECT_GT(territory->GetComponent<QEL::Map::LodTerritoryLine>()->lodWidth(), nearWidth);
    Screenshot("worldmap-game-territory-far");

    // Back in the city nothing of the map's units stays behind.
    WorldMap::BackToCity();
    PlayUntil([] { return IsInCity(); }, 60);
    PlayFor(1);
    EXPECT_TRUE(QEL::Map::CityLODManager::allCities().empty());
    EXPECT_TRUE(QEL::Map::ResourceBuildingLODManager::allCities().empty());
    EXPECT_EQ(Q7::ScriptCore::RMapEntityMgr::I().Count(), 0u);
}

TEST_F(WorldMapPlay, TheDemoHostShowsTheSampleWorldAndItsLinesFollowTheDetailLevel)
{
    EnterCity();
    Enter(WorldMapEntry::Demo);
    PlayFor(2);
    ASSERT_TRUE(QEL::Map::MapDemoHost::Current());
    EXPECT_GT(QEL::Map::MapDemoHost::Current()->viewportUpdates(), 0);
    EXPECT_GT(QEL::Map::Map::currentMap()->GetMapLayerCount(), 3);
    Screenshot("worldmap-demo");

    // The front layer's debugger outlines its tiles, green and purple by turns, and labels them.
    const base::Ptr<QEL::Map::MapLayerBase> front = QEL::Map::Map::currentMap()->GetTypedLayer("GridModelLayer");
    ASSERT_TRUE(front);
    const base::Ref<QEL::Map::TileLayerDebugger> debugger =
        engine::Node::Create("tile debugger")->AddComponent<QEL::Map::TileLayerDebugger>();
    debugger->Create(front->GetLayerData());
    ASSERT_FALSE(debugger->labels().empty());
    MapCameraMgr::MoveCameraToTargetByHeight(900, 900, 400, 0, 0, {}, true, false, false);
    PlayFor(1);
    Screenshot("worldmap-demo-tile-outlines");
    engine::Destroy(debugger->GetNode());

    // A route from the raft to a city across the water, and a territory's border around the raft.
    const Vector3 raft(900, 0, 900);
    auto route = std::make_shared<std::vector<Vector3>>(
        std::vector<Vector3>{raft + Vector3(0, 1, -40), raft + Vector3(120, 1, 60), raft + Vector3(300, 1, 80)});
    const auto line = std::make_unique<QEL::Map::MarchLine>(
        1, QEL::GameConfig::MapResOther + "Troop/MarchLine/MarchLine.prefab",
        QEL::ResourceMgr::LoadMaterial(QEL::GameConfig::MapResOther + "Troop/MarchLine/Material/MarchLine.mat"),
        base::Color::White, route, 0, 1, 3, QEL::Map::MarchLine::LineShowRuleType::ByDistance);
    std::vector<Vector2> border;
    for (int i = 0; i < 24; ++i) {
        const float a = static_cast<float>(i) / 24 * 6.2831853f;
        border.push_back({raft.x + std::cos(a) * 90, raft.z + std::sin(a) * 90});
    }
    const base::Ref<engine::Node> territory = QEL::Map::TerritoryLineMgr::GetInstance().CreateLine(
        "raft", border, {}, base::Color::Yellow, QEL::Map::LodTerritoryLine::LineType::SolidLine, 1, false);
    ASSERT_TRUE(territory);

    // Far from its end the troop's route shows only its last stretch; near the end, the whole route.
    const auto ribbonLength = [&] {
        const base::Bounds bounds = line->ribbon()->SharedMesh()->LocalBounds();
        return std::max(bounds.Size().x, bounds.Size().z);
    };
    MapCameraMgr::MoveCameraToTargetByHeight(raft.x + 296, raft.z + 79, 100, 0, 0, {}, true, false, false);
    PlayFor(1.5);
    EXPECT_LT(ribbonLength(), 4);
    Screenshot("worldmap-march-far");
    line->SetMarchedPercent(0.9f);
    PlayFrame();
    EXPECT_GT(ribbonLength(), 250);
    Screenshot("worldmap-march-near");
    MapCameraMgr::MoveCameraToTargetByHeight(raft.x + 120, raft.z + 40, 260, 0, 0, {}, true, false, false);
    PlayFor(1);
    Screenshot("worldmap-march-whole");

    // The border's width follows the detail level.
    const int nearLod = MapMgr::CurrentLod();
    const int nearWidth = territory->GetComponent<QEL::Map::LodTerritoryLine>()->lodWidth();
    MapCameraMgr::MoveCameraToTargetByHeight(raft.x, raft.z, 700, 0, 0, {}, true, false, false);
    PlayFor(2);
    EXPECT_GT(MapMgr::CurrentLod(), nearLod);
    EXPECT_GT(territory->GetComponent<QEL::Map::LodTerritoryLine>()->lodWidth(), nearWidth);
    Screenshot("worldmap-demo-far");
    line->Destroy();

    WorldMap::BackToCity();
    PlayUntil([] { return IsInCity(); }, 60);
    EXPECT_FALSE(QEL::Map::MapDemoHost::Current());
    EXPECT_FALSE(Roots("MapRoot"));
}

TEST_F(WorldMapPlay, ANewPlayersFirstStartReachesTheDemoMapOverTheTutorialAndGetsItBackInTheCity)
{
    PlaysTutorial = true;
    // As the developer option does: at once, before the first dialogue opens.
    WorldMap::EnterOnceInCity(WorldMapEntry::Demo);
    Boot();
    PlayUntil([] { return QEL::Map::MapDemoHost::Current() && CurrentScene() == "QEL_WorldMap"; }, 60);
    PlayFor(5);
    EXPECT_TRUE(QEL::Map::MapDemoHost::Current());
    EXPECT_FALSE(QEL::UI::WndMgr::Get<Q7::ScriptGame::Guide::UIDialog>() &&
                 QEL::UI::WndMgr::Get<Q7::ScriptGame::Guide::UIDialog>()->IsLogicShown());
    EXPECT_FALSE(QEL::UI::WndMgr::Get<Q7::ScriptGame::UIHud>() &&
                 QEL::UI::WndMgr::Get<Q7::ScriptGame::UIHud>()->IsLogicShown());
    Screenshot("worldmap-demo-new-player");

    // The first guide waited while the map was up, and goes on in the city.
    const auto guide = Q7::ScriptGame::Guide::GuideModule::I().System();
    ASSERT_TRUE(guide);
    EXPECT_FALSE(guide->IsEnable());
    WorldMap::BackToCity();
    PlayUntil([] { return IsInCity(); }, 60);
    PlayFor(3);
    EXPECT_TRUE(guide->IsEnable());
    EXPECT_NE(guide->CurGuideId(), 0);
    // The tutorial begins as on any first start: its black-screen subtitle, its scene, then the first dialogue.
    PlayUntil([] { return WindowDriver::IsShown("UIDialog"); }, 90);
    PlayFor(2);
    EXPECT_FALSE(WindowDriver::IsShown("UIBlackScreenImage"));
    Screenshot("worldmap-new-player-back");
}

} // namespace
} // namespace test
