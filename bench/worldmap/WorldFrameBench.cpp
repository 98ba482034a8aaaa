// Frames of the whole client in the world map, not drawn, against the sandbox in this process: the game's own world
// map with the sandbox's units in view, and the demo host's sample world with every layer streaming while the camera
// pans across it at full speed.

#include "boot/scenes/WorldMapEntry.h"
#include "map/camera/MapCameraMgr.h"
#include "map/core/Map.h"
#include "map/frontend/MapDemoHost.h"
#include "map/frontend/MapMgr.h"
#include "script/worldmap/LMapEntityMgr.h"
#include "script/worldmap/RMapMgr.h"
#include "support/Ratio.h"
#include "support/base/ExpectedErrors.h"
#include "support/play/PlayTest.h"

#include <chrono>
#include <cmath>
#include <exception>
#include <optional>
#include <stdexcept>

namespace {

using namespace std::chrono_literals;
using Q7::ScriptCore::BootFlow::WorldMapEntry;
namespace WorldMap = Q7::ScriptCore::BootFlow::WorldMap;

/// A pan at full speed: a flick's top speed, in world units a second, along a loop around the middle of the world.
constexpr float kPanSpeed = 1500;
constexpr float kPanRadius = 500;
constexpr float kPanHeight = 300;

/// The client, booted once for every frame measured here and taken into the world map the way the developer option
/// takes it.
class WorldUnderTest final : public test::PlayTest
{
public:
    static WorldUnderTest& Get()
    {
        // Never destroyed: the process ends with it.
        static auto* const world = new WorldUnderTest();
        return *world;
    }

    void Show(WorldMapEntry entry)
    {
        if (m_Entry == entry) {
            return;
        }
        if (m_Entry) {
            WorldMap::BackToCity();
            PlayUntil([] { return IsInCity(); }, 120);
        }
        WorldMap::Enter(entry);
        PlayUntil([] { return QEL::Map::Map::currentMap() && CurrentScene() == "QEL_WorldMap"; }, 120);
        PlayFor(3);
        m_Entry = entry;
        if (entry == WorldMapEntry::Game && Q7::ScriptCore::LMapEntityMgr::I().Count() == 0) {
            throw std::runtime_error("the world map shows none of the server's units");
        }
        if (entry == WorldMapEntry::Demo && !QEL::Map::MapDemoHost::Current()) {
            throw std::runtime_error("the demo host does not show the sample world");
        }
    }

    void Frame() { Step(1.0F / 60); }

    /// Moves the camera on along the loop by one frame at full speed, and runs the frame.
    void PanFrame()
    {
        m_Angle += kPanSpeed / kPanRadius / 60;
        const float x = 900 + std::cos(m_Angle) * kPanRadius;
        const float z = 900 + std::sin(m_Angle) * kPanRadius;
        QEL::Map::MapCameraMgr::MoveCameraToTargetInstantly(
            QEL::Map::MapMgr::CalculateCameraPositionFromLookAtPosition(x, z, kPanHeight), nullptr);
        Frame();
    }

    void TestBody() override {}

private:
    WorldUnderTest()
    {
        // The logic side has classes for troops only, and the world's models come with their layers.
        test::AllowError("创建 LMapEntity 失败");
        test::AllowError("asset not exist: Assets/Q7/Res/Map/");
        Boot();
        PlayUntil([] { return IsInCity(); }, 120);
    }

    std::optional<WorldMapEntry> m_Entry;
    float m_Angle = 0;
};

void GameWorldFrame(benchmark::State& state)
{
    try {
        WorldUnderTest& world = WorldUnderTest::Get();
        world.Show(WorldMapEntry::Game);
        for (auto _ : state) {
            world.Frame();
        }
        if (!Q7::ScriptCore::RMapMgr::CurrentMap() || Q7::ScriptCore::LMapEntityMgr::I().Count() == 0) {
            state.SkipWithError("the world map is gone");
        }
    } catch (const std::exception& error) {
        state.SkipWithError(error.what());
    }
}

void PanningDemoFrame(benchmark::State& state)
{
    try {
        WorldUnderTest& world = WorldUnderTest::Get();
        world.Show(WorldMapEntry::Demo);
        const int before = QEL::Map::MapDemoHost::Current()->viewportUpdates();
        for (auto _ : state) {
            world.PanFrame();
        }
        // Every frame moved the view, so every frame gave the layers a new viewport.
        if (QEL::Map::MapDemoHost::Current()->viewportUpdates() - before < static_cast<int>(state.iterations())) {
            state.SkipWithError("the pan did not move the view every frame");
        }
    } catch (const std::exception& error) {
        state.SkipWithError(error.what());
    }
}

const bench::Ratio kWorldFrameBudget("world_frame_budget", GameWorldFrame, 1s / 60.0, 0.25);
const bench::Ratio kMapPanFrame("map_pan_frame", PanningDemoFrame, 1s / 60.0, 0.25);

} // namespace
