// Frames of the whole client in its city, not drawn, against the sandbox in this process: the city's own work of a
// frame (workers walking and thinking, buildings, bubbles) as the numbers of workers and buildings grow. In each frame
// the server's simulation is ticked, what it sent is handled, and the answers of the path searches that other threads
// have finished are taken in; the rest wait for a later frame, as in the game.

#include "config/tables/buildings.h"
#include "game/city/entity/CityEntityMgr.h"
#include "game/workers/WorkerMgr.h"
#include "sandbox/city/CityService.h"
#include "sandbox/city/Wire.h"
#include "sandbox/city/rules/Jobs.h"
#include "support/PlayFrame.h"
#include "support/Ratio.h"
#include "support/play/PlayTest.h"

#include <chrono>
#include <exception>
#include <stdexcept>

namespace {

using namespace std::chrono_literals;
using Q7::ScriptGame::City::CityEntityMgr;
using Q7::ScriptGame::Worker::WorkerMgr;

constexpr int kDeckhand = 19320001;
constexpr int kSide = 6;
constexpr int kGridSide = 120;
constexpr int kFirstDwellings = 2;

/// The client in its city, booted once for every frame measured here, as one process boots it only once. The city
/// grows and shrinks on the server's side, by the notices that the client gets when units come and go.
class CityUnderTest final : public test::PlayTest
{
public:
    static CityUnderTest& Get() { return bench::OneForTheProcess<CityUnderTest>(); }

    using test::PlayTest::TearDown;
    friend CityUnderTest& bench::OneForTheProcess<CityUnderTest>();

    /// Brings the city to that many workers and buildings, and lets the newcomers go about their day.
    void Shape(int workers, int buildings)
    {
        if (workers == m_Workers && buildings == m_Buildings) {
            return;
        }
        Servers.Get<sandbox::CityService>().ForEachCity([&](sandbox::City& city) {
            std::vector<int64_t> gone;
            // The starting city stays; only what was added goes again.
            while (std::ssize(city.Workers) > std::max(workers, m_FirstWorkers)) {
                gone.push_back(city.Workers.back().Id);
                city.Workers.pop_back();
            }
            while (std::ssize(city.Buildings) > std::max(buildings, m_FirstBuildings)) {
                gone.push_back(city.Buildings.back().Id);
                city.Buildings.pop_back();
            }
            if (!gone.empty()) {
                sandbox::wire::SendRemoved(city, gone);
            }
            while (std::ssize(city.Workers) < workers) {
                sandbox::jobs::Welcome(city, sandbox::jobs::Recruit(city, kDeckhand));
            }
            std::vector<base::Ptr<cspb::CityUnitInfo>> raised;
            for (int x = 0; x + kSide <= kGridSide && std::ssize(city.Buildings) < buildings; x += kSide) {
                for (int z = 0; z + kSide <= kGridSide && std::ssize(city.Buildings) < buildings; z += kSide) {
                    // Clear of the starting city, its sea and what the bench raised already.
                    const bool taken = std::ranges::any_of(city.Buildings, [&](const sandbox::Building& building) {
                        return building.Place.X == x && building.Place.Z == z;
                    });
                    if (taken || (x + kSide > 36 && x < 90 && z + kSide > 30 && z < 90)) {
                        continue;
                    }
                    city.Buildings.push_back(
                        {.Id = city.NewId(), .Kind = XCfg::BuildingIDType::Dwelling, .Place = {x, z}});
                    raised.push_back(sandbox::wire::Unit(city, city.Buildings.back()));
                }
            }
            if (!raised.empty()) {
                sandbox::wire::SendAdded(city, raised);
            }
        });
        m_Workers = workers;
        m_Buildings = buildings;
        PlayFor(10);
        const auto dwellings = CityEntityMgr::I().AllLCityBuilding(XCfg::BuildingIDType::Dwelling).size();
        if (WorkerMgr::I().GetAllWorkerNum() != workers ||
            static_cast<int>(dwellings) != buildings - m_FirstBuildings + kFirstDwellings) {
            throw std::runtime_error("the client does not show the city that the server keeps");
        }
    }

    /// One frame of the timed loop, apart so that a profiler can count it alone.
    [[gnu::noinline]] void SteadyFrame() { bench::BudgetFrame(*this, 1.0F / 60); }
    void TestBody() override {}

private:
    CityUnderTest()
    {
        // The city's day runs as a player's does, not held as the play tests hold it.
        Servers.Get<sandbox::CityService>().ScheduleSpeed = 1;
        Boot();
        PlayUntil([] { return IsInCity(); }, 120);
        Servers.Get<sandbox::CityService>().ForEachCity([this](sandbox::City& city) {
            m_FirstWorkers = m_Workers = static_cast<int>(city.Workers.size());
            m_FirstBuildings = m_Buildings = static_cast<int>(city.Buildings.size());
        });
        PlayFor(5);
    }

    int m_FirstWorkers = 0;
    int m_FirstBuildings = 0;
    int m_Workers = 0;
    int m_Buildings = 0;
};

void RunCity(benchmark::State& state, int workers, int buildings)
{
    try {
        CityUnderTest& city = CityUnderTest::Get();
        city.Shape(workers, buildings);
        bench::SearchesKeepUp searches;
        bench::TimeFrames(state, [&] { city.SteadyFrame(); }, [&] { searches.AfterFrame(); });
        bench::TakeInSearches();
        state.counters["waits_for_searches"] = searches.Waits();
        // A client that lost its city or its workers on the way, or whose workers stood waiting for their ways, would
        // have had cheap frames for nothing.
        if (!CityUnderTest::IsInCity() || WorkerMgr::I().GetAllWorkerNum() != workers) {
            state.SkipWithError("the city or its workers went while it was timed");
        }
    } catch (const std::exception& error) {
        state.SkipWithError(error.what());
    }
}

void BusyCity(benchmark::State& state)
{
    RunCity(state, 200, 100);
}

/// The largest city that a player keeps: a thousand workers among three hundred buildings.
void CrowdedCity(benchmark::State& state)
{
    RunCity(state, 1000, 300);
}

void TwentyWorkers(benchmark::State& state)
{
    RunCity(state, 20, 8);
}

void TwoHundredWorkers(benchmark::State& state)
{
    RunCity(state, 200, 8);
}

const bench::Ratio kCityFrameBudget("city_frame_budget", BusyCity, 1s / 60.0, 0.25, bench::Ratio::Per::Frame);
const bench::Ratio kCityFrame1000("city_frame_1000", CrowdedCity, 1s / 60.0, 0.1, bench::Ratio::Per::Frame);
const bench::Ratio kCityGrowth("city_growth", TwoHundredWorkers, TwentyWorkers, 12);

} // namespace
