// Drawn frames of the whole client in its city, against the sandbox in this process: what the sea costs a frame. Each
// frame advances the clock by a wave tick, so that the live spectrum runs in every one of them: the most it can cost.

#include "engine/render/Graphics.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "sandbox/city/CityService.h"
#include "support/Ratio.h"
#include "support/play/PlayTest.h"
#include "water/system/WaterSystem.h"

#include <exception>
#include <stdexcept>

namespace {

using HVN::WaterSystem;

enum class Sea
{
    Live,
    Prebaked,
    Hidden,
};

/// The client in its city, booted once for every frame measured here, as one process boots it only once.
class CityUnderTest final : public test::PlayTest
{
public:
    static CityUnderTest& Get() { return bench::OneForTheProcess<CityUnderTest>(); }

    using test::PlayTest::TearDown;
    friend CityUnderTest& bench::OneForTheProcess<CityUnderTest>();

    void Show(Sea sea)
    {
        const base::Ref<WaterSystem> water = m_Water->GetComponent<WaterSystem>();
        water->isRealtime = sea == Sea::Live;
        if (m_Water->ActiveSelf() != (sea != Sea::Hidden)) {
            m_Water->SetActive(sea != Sea::Hidden);
            // The water builds its resources in the first frames after it comes back.
            for (int frame = 0; frame < 4; ++frame) {
                Frame();
            }
        }
    }

    /// Whether the last frame drew the sea, where it is shown.
    bool DrewTheSea() const { return m_Water->GetComponent<WaterSystem>()->IsWaterVisible(); }

    void Frame()
    {
        PlayFrame(1.0F / 30);
        Pictures.Take();
    }

    void TestBody() override {}

private:
    CityUnderTest()
    {
        // The city's day runs as a player's does, not held as the play tests hold it.
        Servers.Get<sandbox::CityService>().ScheduleSpeed = 1;
        Boot();
        PlayUntil([] { return IsInCity(); }, 120);
        PlayFor(5);
        m_Water = engine::SceneManager::FindWithTag("Water");
        if (!m_Water || !m_Water->GetComponent<WaterSystem>()) {
            throw std::runtime_error("the city has no water");
        }
        // The weather's breeze, which the city's sea takes its wind from.
        WaterSystem::WeatherWindSpeed = 5;
        for (int frame = 0; frame < 10; ++frame) {
            Frame();
        }
    }

    base::Ref<engine::Node> m_Water;
};

void RunCity(benchmark::State& state, Sea sea)
{
    try {
        CityUnderTest& city = CityUnderTest::Get();
        city.Show(sea);
        for (auto _ : state) {
            city.Frame();
        }
        // A sea out of the camera's view would cost its frame nothing.
        if (sea != Sea::Hidden && !city.DrewTheSea()) {
            state.SkipWithError("the frame did not draw the sea");
        }
    } catch (const std::exception& error) {
        state.SkipWithError(error.what());
    }
}

void LiveSea(benchmark::State& state)
{
    RunCity(state, Sea::Live);
}

void PrebakedSea(benchmark::State& state)
{
    RunCity(state, Sea::Prebaked);
}

void HiddenSea(benchmark::State& state)
{
    RunCity(state, Sea::Hidden);
}

const bench::Ratio kSeaFrame("sea_frame", LiveSea, HiddenSea, 2.0);
const bench::Ratio kSeaPrebakedFrame("sea_prebaked_frame", PrebakedSea, HiddenSea, 1.5);

} // namespace
