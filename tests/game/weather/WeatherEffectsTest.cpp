/*
 * Tests how one season moves between its weathers and how single weather effects behave:
 * lightning, a waterspout and flying debris. The fixture builds the season by hand and listens for
 * the rain amounts it announces. Run() alternates frames with updates of the season, and a fade is
 * over when the next weather has become the current one. The effect tests build their own nodes
 * and call the effects directly.
 */
#include "actors/effects/EffectManager.h"
#include "base/random/Random.h"
#include "core/events/EventMgr.h"
#include "engine/particles/ParticleRenderer.h"
#include "engine/scene/Node.h"
#include "game/weather/WeatherBase.h"
#include "game/weather/WeatherConfigObject.h"
#include "game/weather/WeatherEvents.h"
#include "game/weather/WeatherSeason.h"
#include "game/weather/WeatherThunder.h"
#include "game/weather/WeatherTriggerEffects.h"
#include "support/base/ExpectedErrors.h"
#include "support/core/CoreTest.h"

#include <gmock/gmock.h>

#include <set>

namespace Q7::ScriptGame {
namespace {

using testing::ElementsAre;
using WeatherUtils::WeatherType;

/// A season of three weathers: clear, rain and a storm of rain, each with a configuration whose light tells them apart.
class WeatherEffectsTest : public test::CoreTest
{
protected:
    void SetUp() override
    {
        EventMgr::I().RegisterEvent(kListener,
                                    [this](const TEventAudioRainAmount& event) { Rain.push_back(event.Value); });
        const Ref<Node> season = Node::Create("Season");
        Season = season->AddComponent<WeatherSeason>();
        for (const auto& [type, name, amount] :
             {std::tuple(WeatherType::Normal, "Clear", 0.0F), std::tuple(WeatherType::SmallRain, "Rain", 0.4F),
              std::tuple(WeatherType::Storm, "Storm", 1.0F)}) {
            const Ref<Node> node = Node::Create(name, season);
            Ref<WeatherBase> weather;
            if (type == WeatherType::Normal) {
                weather = node->AddComponent<WeatherCommon>();
            } else {
                const Ref<WeatherRain> rain = node->AddComponent<WeatherRain>();
                rain->RainAmount = amount;
                weather = rain;
            }
            weather->WeatherType = type;
            weather->WeatherCfg = New<WeatherConfigObject>();
            weather->WeatherCfg->WindSpeed = amount;
            // The type and the object of a weather stand at the same index of the two lists, so
            // both have to grow together.
            Season->Weathers.push_back(type);
            Season->WeatherObj.push_back(weather);
        }
        Step();
        // Whatever the season announced as it started is dropped, so that a test sees only the
        // amounts of its own changes.
        Rain.clear();
    }

    void TearDown() override
    {
        // The listener holds a pointer to this fixture, so it must go before the fixture does.
        EventMgr::I().UnregisterEvent(kListener);
        CoreTest::TearDown();
    }

    /// Runs the season's updates for that long.
    void Run(float seconds)
    {
        // Runs in whole frames, rounding up. Tests run 3.1 s for a fade of 3 s, to be past its end
        // rather than on it.
        for (float t = 0; t < seconds; t += kFrame) {
            Step();
            Season->UpdateSeason(0.5F, {});
        }
    }

    // Stays the old weather during a fade; the one being faded to is NextWeatherObject().
    WeatherType Shown() const { return Season->CurrentWeatherObject()->WeatherType; }

    static constexpr const char* kListener = "weather effects test";
    Ref<WeatherSeason> Season;
    std::vector<float> Rain;
};

TEST_F(WeatherEffectsTest, AChangeFadesForItsTimeAndAChangeBackDuringTheFadeEndsWhereItWasAsked)
{
    Season->ChangeWeather(WeatherType::SmallRain, 3);
    EXPECT_EQ(Shown(), WeatherType::Normal);
    Run(3.1F);
    EXPECT_EQ(Shown(), WeatherType::SmallRain);

    // Clear, rain and clear again within the fade: the rain becomes current and fades back out.
    Season->ChangeWeather(WeatherType::Normal, 3);
    // One second of three, so the change that follows finds this fade unfinished.
    Run(1);
    Season->ChangeWeather(WeatherType::SmallRain, 3);
    Run(1);
    Season->ChangeWeather(WeatherType::Normal, 3);
    Run(3.1F);
    EXPECT_EQ(Shown(), WeatherType::Normal);
    // No next weather means that no fade is left over.
    EXPECT_EQ(Season->NextWeatherObject(), nullptr);

    Season->ChangeWeather(WeatherType::Normal, 3);
    EXPECT_EQ(Season->NextWeatherObject(), nullptr) << "the weather shown, with no fade under way, stays";
}

TEST_F(WeatherEffectsTest, AChangeWhileTheSeasonIsOffComesAtOnceAndFadesAgainOnceItIsBackOn)
{
    // The city's weather changes while the player is out at sea, the city's scene off: no fade can run there.
    Season->GetNode()->SetActive(false);
    Season->ChangeWeather(WeatherType::SmallRain, 3);
    Run(3.1F);
    EXPECT_EQ(Shown(), WeatherType::SmallRain);
    Season->ChangeWeather(WeatherType::Normal, 3);
    Run(3.1F);
    EXPECT_EQ(Shown(), WeatherType::Normal);
    // Each change while off enters its weather once: 0.4 for the rain, 0 for the clear sky.
    EXPECT_THAT(Rain, ElementsAre(0.4F, 0.0F));

    Season->GetNode()->SetActive(true);
    Season->ChangeWeather(WeatherType::Storm, 3);
    Run(1);
    EXPECT_EQ(Season->NextWeatherObject()->WeatherType, WeatherType::Storm) << "the fade is under way";
    Run(2.1F);
    EXPECT_EQ(Shown(), WeatherType::Storm);
}

TEST_F(WeatherEffectsTest, EveryEntryTellsTheSoundHowMuchItRains)
{
    // A fade time of 0 enters the weather within the call, so three changes are heard without a
    // frame between them.
    Season->ChangeWeather(WeatherType::Storm, 0);
    Season->ChangeWeather(WeatherType::Normal, 0);
    Season->ChangeWeather(WeatherType::Storm, 0);
    EXPECT_THAT(Rain, ElementsAre(1.0F, 0.0F, 1.0F));
}

TEST_F(WeatherEffectsTest, ALightningDrawPicksTheFirstThresholdThatReachesItOrTheLast)
{
    const Ref<WeatherRain> rain = Node::Create("Rain")->AddComponent<WeatherRain>();
    for (const int threshold : {70, 99}) {
        rain->Thunders.push_back(New<WeatherThunderObject>());
        rain->Thunders.back()->ThundersProbability = threshold;
    }
    // A threshold is inclusive: 70 still takes the first entry, 71 goes on to the second.
    const std::pair<int, int> cases[] = {{0, 0}, {70, 0}, {71, 1}, {99, 1}};
    for (const auto& [draw, index] : cases) {
        EXPECT_EQ(rain->PickThunder(draw), index) << draw;
    }
    rain->Thunders[0]->ThundersProbability = 10;
    rain->Thunders[1]->ThundersProbability = 20;
    // 50 is above both 10 and 20, so the last entry is taken instead of none.
    EXPECT_EQ(rain->PickThunder(50), 1);
}

TEST_F(WeatherEffectsTest, AFlashLastsItsLengthOverItsSpeed)
{
    const Ref<WeatherThunder> bolt = Node::Create("Bolt")->AddComponent<WeatherThunder>();
    WeatherThunderObject flash;
    flash.WholeTime = 1;
    flash.Speed = 2;
    int sounds = 0;
    EventMgr::I().RegisterEvent(kListener, [&](const TEventAudioThunderTrigger&) { ++sounds; });
    bolt->Begin(flash);
    float lasted = 0;
    // A negative result ends the flash. It lasts 1 / 2 = 0.5 s, and the tolerance below allows for
    // counting in whole frames.
    while (bolt->UpdateTime() >= 0) {
        Step();
        lasted += kFrame;
    }
    EXPECT_NEAR(lasted, 0.5, 0.03);
    EXPECT_EQ(sounds, 1);
}

TEST_F(WeatherEffectsTest, TheWaterspoutSoundsOnceUntilItEnds)
{
    const Ref<Node> node = Node::Create("Tornado");
    const Ref<WeatherTriggerTornado> tornado = node->AddComponent<WeatherTriggerTornado>();
    tornado->Renderer = Node::Create("Funnel", node)->AddComponent<engine::ParticleRenderer>();
    std::vector<bool> sounds;
    EventMgr::I().RegisterEvent(kListener, [&](const TEventAudioTornadoTrigger& event) { sounds.push_back(event.On); });
    tornado->TriggerEffect({.Pos = {1, 0, 1}});
    // Triggering a waterspout that is already there makes no second sound; after an end, a trigger
    // sounds again.
    tornado->TriggerEffect({.Pos = {2, 0, 2}});
    tornado->EndEffect({});
    tornado->TriggerEffect({.Pos = {3, 0, 3}});
    EXPECT_THAT(sounds, ElementsAre(true, false, true));
    EXPECT_EQ(tornado->Renderer->GetNode()->Position(), Vector3(3, 0, 3));
}

TEST_F(WeatherEffectsTest, DebrisIsMovedByItsIdAndEndedByIt)
{
    // Ending a piece plays an effect, so the effect manager has to run for this test.
    EffectManager::I().InitManager(false);
    // The burst at the end is an effect of the content, which this test has none of.
    test::AllowError("DisplayKeyMap.asset");
    test::AllowError("1511000241");
    const Ref<Node> node = Node::Create("Impact");
    const Ref<WeatherTriggerImpact> impact = node->AddComponent<WeatherTriggerImpact>();
    impact->IsInstantiate = true;
    const Ref<Node> crate = Node::Create("Crate", node);
    crate->SetActive(false);
    impact->Objs = {crate};
    const int id = impact->TriggerEffect({.Pos = {5, 0, 5}});
    ASSERT_NE(id, -1);
    const Ref<Node> piece = impact->GetEffectGo(id);
    ASSERT_TRUE(piece);
    // A known id moves its piece and is given back: the node fetched before stands at the new
    // place.
    EXPECT_EQ(impact->TriggerEffect({.Pos = {6, 0, 6}, .Id = id}), id);
    EXPECT_EQ(piece->Position(), Vector3(6, 0, 6));
    impact->EndEffect({});
    EXPECT_TRUE(impact->GetEffectGo(id)) << "an end without id ends nothing";
    impact->EndEffect({.Id = id});
    EXPECT_FALSE(impact->GetEffectGo(id));
    EffectManager::I().DeInit();
}

TEST_F(WeatherEffectsTest, EveryTemplateIsDrawn)
{
    // Pinned so that the 200 draws are the same in each run and cannot miss a template by chance.
    base::Random::Pin(3);
    std::set<size_t> drawn;
    for (int i = 0; i < 200; ++i) {
        drawn.insert(DrawTemplate(3));
    }
    // The generator is shared, so the pin is released here and not left for the tests that follow.
    base::Random::Pin(std::nullopt);
    EXPECT_EQ(drawn, (std::set<size_t>{0, 1, 2}));
    EXPECT_EQ(DrawTemplate(1), 0U);
}

} // namespace
} // namespace Q7::ScriptGame
