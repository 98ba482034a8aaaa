// Frames of the whole client in the world map against the sandbox in this process: the game's own world map with the
// sandbox's units in view (some ten cities, resource sites and marches about the raft) while the camera rises and sinks
// over them, and the demo host's sample world with every layer streaming while the camera pans across it at full
// speed, low over a ring of cities, sites and marches, so that the groups of buildings work out their detail in every
// frame. In each the server's simulation is ticked and what it sent is handled. The budgets time frames that are not
// drawn; the drawn pan is set against a drawn frame of the city, both by the software renderer at the size of the
// sea's drawn frames.

#include "boot/scenes/WorldMapEntry.h"
#include "core/app/GameConfig.h"
#include "core/resource/ResourceMgr.h"
#include "engine/scene/Node.h"
#include "map/camera/MapCameraMgr.h"
#include "map/core/Map.h"
#include "map/frontend/MapDemoHost.h"
#include "map/frontend/MapMgr.h"
#include "map/lines/MarchLine.h"
#include "map/lod/CityLODManager.h"
#include "map/lod/ResourceBuildingLOD.h"
#include "sandbox/city/CityService.h"
#include "script/worldmap/RMapCameraMgr.h"
#include "script/worldmap/RMapEntityMgr.h"
#include "script/worldmap/RMapMgr.h"
#include "script/worldmap/RMapUnits.h"
#include "support/PlayFrame.h"
#include "support/Ratio.h"
#include "support/play/PlayTest.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <exception>
#include <memory>
#include <numbers>
#include <optional>
#include <stdexcept>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Q7::ScriptCore::BootFlow::WorldMapEntry;
namespace WorldMap = Q7::ScriptCore::BootFlow::WorldMap;

/// A pan at full speed: a flick's top speed, in world units a second, along a loop around the middle of the world,
/// at a height where the houses of the cities grow and give way.
constexpr float kPanSpeed = 1500;
constexpr float kPanRadius = 500;
constexpr float kPanHeight = 50;
/// The ring of units along the loop: a city, a resource site beside it and a march to the next city, every so many
/// degrees.
constexpr int kRingCities = 72;
/// The game's map: the camera over the sandbox's units between the cities near the raft, rising and sinking
/// through the heights of the buildings' detail levels and back over a few seconds.
constexpr float kOverX = 1000;
constexpr float kOverZ = 1100;
constexpr float kLowest = 40;
constexpr float kHighest = 700;
constexpr float kSwingSeconds = 6;

/// The client, booted once for every frame measured here and taken into the world map the way the developer option
/// takes it.
class WorldUnderTest final : public test::PlayTest
{
public:
    static WorldUnderTest& Get() { return bench::OneForTheProcess<WorldUnderTest>(); }

    using test::PlayTest::TearDown;
    friend WorldUnderTest& bench::OneForTheProcess<WorldUnderTest>();

    void Show(WorldMapEntry entry)
    {
        if (m_Entry == entry) {
            return;
        }
        ShowCity();
        WorldMap::Enter(entry);
        PlayUntil([] { return QEL::Map::Map::currentMap() && CurrentScene() == "QEL_WorldMap"; }, 120);
        PlayFor(3);
        m_Entry = entry;
        if (entry == WorldMapEntry::Game) {
            Q7::ScriptCore::RMapCameraMgr::MoveCameraToTargetByHeight(kOverX, kOverZ, kHighest, 0, 0, {}, true, false,
                                                                      false);
            PlayFor(3);
            if (Q7::ScriptCore::RMapEntityMgr::I().Count() < 8) {
                throw std::runtime_error("the world map shows few of the server's units");
            }
        }
        if (entry == WorldMapEntry::Demo) {
            MakeRing();
        }
        if (entry == WorldMapEntry::Demo && !QEL::Map::MapDemoHost::Current()) {
            throw std::runtime_error("the demo host does not show the sample world");
        }
    }

    /// Leaves the world map for the city, and lets the city settle.
    void ShowCity()
    {
        if (!m_Entry) {
            return;
        }
        // The ring's marches belong to the demo's map, which goes with it.
        m_Marches.clear();
        WorldMap::BackToCity();
        PlayUntil([] { return IsInCity(); }, 120);
        m_Entry.reset();
        PlayFor(3);
    }

    void Frame() { bench::BudgetFrame(*this, 1.0F / 60); }

    /// The frame, drawn as a player's screen is.
    void DrawnFrame()
    {
        Frame();
        Pictures.Take();
    }

    /// Moves the game map's camera on along its swing by one frame, and runs the frame.
    void SwingFrame()
    {
        m_Swing += 1.0f / 60 / kSwingSeconds;
        const float t = 0.5f - 0.5f * std::cos(m_Swing * 2 * std::numbers::pi_v<float>);
        QEL::Map::MapCameraMgr::MoveCameraToTargetInstantly(QEL::Map::MapMgr::CalculateCameraPositionFromLookAtPosition(
                                                                kOverX, kOverZ, kHighest + (kLowest - kHighest) * t),
                                                            nullptr);
        Frame();
    }

    /// How many of the ring's cities and sites the demo map holds.
    static size_t RingUnits()
    {
        return QEL::Map::CityLODManager::allCities().size() + QEL::Map::ResourceBuildingLODManager::allCities().size();
    }

    /// Moves the camera on along the loop by one frame at full speed, and runs the frame.
    void PanFrame()
    {
        Pan();
        Frame();
    }

    void DrawnPanFrame()
    {
        Pan();
        DrawnFrame();
    }

    void TestBody() override {}

private:
    void Pan()
    {
        m_Angle += kPanSpeed / kPanRadius / 60;
        const float x = 900 + std::cos(m_Angle) * kPanRadius;
        const float z = 900 + std::sin(m_Angle) * kPanRadius;
        QEL::Map::MapCameraMgr::MoveCameraToTargetInstantly(
            QEL::Map::MapMgr::CalculateCameraPositionFromLookAtPosition(x, z, kPanHeight), nullptr);
    }

    /// Cities of the content's three sizes along the pan's loop, each with a resource site beside it and a march to the
    /// next one, set up as the game's map sets up the server's units.
    void MakeRing()
    {
        std::vector<base::Vector3> places;
        for (int i = 0; i < kRingCities; ++i) {
            const float angle = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / kRingCities;
            places.emplace_back(900 + std::cos(angle) * kPanRadius, 0, 900 + std::sin(angle) * kPanRadius);
        }
        for (size_t i = 0; i < places.size(); ++i) {
            const auto& size = Q7::ScriptCore::RMapPlayerCity::SizeOfLevel(static_cast<int>(i % 3) + 1);
            const base::Ref<engine::Node> city =
                QEL::ResourceMgr::LoadGameObject(QEL::GameConfig::MapResRoot + size.templatePath);
            if (!city) {
                throw std::runtime_error("the content has no city");
            }
            city->SetPosition(places[i]);
            if (!Q7::ScriptCore::RMapPlayerCity::SetUpCity(city, i == 0, size.radius)) {
                throw std::runtime_error("the content's city has no detail levels");
            }
            const base::Ref<engine::Node> site = QEL::ResourceMgr::LoadGameObject(
                QEL::GameConfig::MapResRoot + Q7::ScriptCore::RMapResourceSite::kTemplate);
            if (!site) {
                throw std::runtime_error("the content has no resource site");
            }
            site->SetPosition(places[i] * 0.93f + base::Vector3(900, 0, 900) * 0.07f);
            QEL::Map::ResourceBuildingLODManagerContainer::InitGameObjectLOD(site);
            const base::Vector3 next = places[(i + 1) % places.size()];
            auto route = std::make_shared<std::vector<base::Vector3>>(
                std::vector<base::Vector3>{places[i] + base::Vector3(0, 1, 0), next + base::Vector3(0, 1, 0)});
            m_Marches.push_back(std::make_unique<QEL::Map::MarchLine>(
                static_cast<int64_t>(i), QEL::GameConfig::MapResOther + "Troop/MarchLine/MarchLine.prefab",
                QEL::ResourceMgr::LoadMaterial(QEL::GameConfig::MapResOther + "Troop/MarchLine/Material/MarchLine.mat"),
                base::Color::White, route, 0, 1, 3, QEL::Map::MarchLine::LineShowRuleType::ByDistance));
        }
        PlayFor(1);
    }

    std::vector<std::unique_ptr<QEL::Map::MarchLine>> m_Marches;
    float m_Swing = 0;
    WorldUnderTest()
    {
        // The city's day runs as a player's does, not held as the play tests hold it.
        Servers.Get<sandbox::CityService>().ScheduleSpeed = 1;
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
        float lowest = kHighest;
        float highest = kLowest;
        bench::TimeFrames(state, [&] {
            world.SwingFrame();
            lowest = std::min(lowest, QEL::Map::MapCameraMgr::currentCameraHeight());
            highest = std::max(highest, QEL::Map::MapCameraMgr::currentCameraHeight());
        });
        if (state.iterations() > 60 * kSwingSeconds && highest - lowest < (kHighest - kLowest) / 2) {
            state.SkipWithError("the camera did not swing through the heights");
        }
        if (!Q7::ScriptCore::RMapMgr::CurrentMap() || Q7::ScriptCore::RMapEntityMgr::I().Count() == 0) {
            state.SkipWithError("the world map is gone");
        }
    } catch (const std::exception& error) {
        state.SkipWithError(error.what());
    }
}

void RunPanningDemo(benchmark::State& state, bool drawn)
{
    try {
        WorldUnderTest& world = WorldUnderTest::Get();
        world.Show(WorldMapEntry::Demo);
        const int before = QEL::Map::MapDemoHost::Current()->viewportUpdates();
        if (drawn) {
            for (auto _ : state) {
                world.DrawnPanFrame();
            }
        } else {
            bench::TimeFrames(state, [&] { world.PanFrame(); });
        }
        // Every frame moved the view, so every frame gave the layers a new viewport.
        if (QEL::Map::MapDemoHost::Current()->viewportUpdates() - before < static_cast<int>(state.iterations())) {
            state.SkipWithError("the pan did not move the view every frame");
        }
        if (WorldUnderTest::RingUnits() < 2 * kRingCities) {
            state.SkipWithError("the ring of cities and sites is gone");
        }
    } catch (const std::exception& error) {
        state.SkipWithError(error.what());
    }
}

void PanningDemoFrame(benchmark::State& state)
{
    RunPanningDemo(state, false);
}

void DrawnPanningDemoFrame(benchmark::State& state)
{
    RunPanningDemo(state, true);
}

void DrawnCityFrame(benchmark::State& state)
{
    try {
        WorldUnderTest& world = WorldUnderTest::Get();
        world.ShowCity();
        for (auto _ : state) {
            world.DrawnFrame();
        }
        if (!WorldUnderTest::IsInCity()) {
            state.SkipWithError("the city is gone");
        }
    } catch (const std::exception& error) {
        state.SkipWithError(error.what());
    }
}

const bench::Ratio kWorldFrameBudget("world_frame_budget", GameWorldFrame, 1s / 60.0, 0.25, bench::Ratio::Per::Frame);
const bench::Ratio kMapPanFrame("map_pan_frame", PanningDemoFrame, 1s / 60.0, 0.25, bench::Ratio::Per::Frame);
const bench::Ratio kWorldDrawnFrame("world_drawn_frame", DrawnPanningDemoFrame, DrawnCityFrame, 1.5);

} // namespace
