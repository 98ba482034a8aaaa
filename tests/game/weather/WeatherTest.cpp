/*
 * Tests the weather module together with the scene's day and night cycle, its seasons and effects,
 * and the objects that follow day and night. Server messages and calls by hand reach the module,
 * which passes the weather on to the cycle of the loaded scene; the cycle hands it to its season
 * and updates the running effects. Recording classes take the place of a real season and effect,
 * and the fixture counts the announced changes. A scene has to be built before OnSceneLoaded(),
 * since the module looks for its weather then.
 */
#include "config/tables/weather.h"
#include "core/events/EventMgr.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "game/weather/DayNightCycle.h"
#include "game/weather/DayNightModule.h"
#include "game/weather/WeatherDebugger.h"
#include "game/weather/WeatherEvents.h"
#include "game/weather/WeatherModule.h"
#include "game/weather/WeatherSeasonBase.h"
#include "game/weather/WeatherTriggerEffectBase.h"
#include "net/messages/MessageMgr.h"
#include "protocol/messages/player.h"
#include "support/config/BakedTables.h"
#include "support/core/CoreTest.h"

#include <gmock/gmock.h>

namespace Q7::ScriptGame::Weather {
namespace {

using testing::ElementsAre;
using WeatherUtils::EffectType;
using WeatherUtils::WeatherType;

/// A season that notes what the scene asks of it.
class NotingSeason : public WeatherSeasonBase
{
public:
    Ptr<WeatherConfigObject> GetWeatherCfg() const override { return nullptr; }
    void ChangeWeather(WeatherType type, float fadeTime) override { Changes.emplace_back(type, fadeTime); }
    void UpdateSeason(float, const Ref<Light>&) override { ++Updates; }
    void BlendSeason(const Ref<WeatherSeasonBase>&, float, const Ref<Light>&, float weight) override
    {
        Blends.push_back(weight);
    }
    void SeasonEnter(float fadeTime) override { Enters.push_back(fadeTime); }
    void SeasonExit(float fadeTime) override { Exits.push_back(fadeTime); }

    std::vector<std::pair<WeatherType, float>> Changes;
    std::vector<float> Blends;
    std::vector<float> Enters;
    std::vector<float> Exits;
    int Updates = 0;
};

class CountingEffect : public WeatherTriggerEffectBase
{
public:
    // Joins the id with the number of calls so far, so that one number shows both: id 4 on the
    // first call gives 41. A 0 in the tests below comes from the module, when no effect takes the
    // call.
    int TriggerEffect(const TriggerEffectProp& prop) override { return prop.Id * 10 + ++Triggered; }
    void UpdateEffect(float, const Ref<Light>&, const Ptr<WeatherConfigObject>&) override { ++Updated; }
    void EndEffect(const TriggerEffectProp&) override { ++Ended; }

    int Triggered = 0;
    int Updated = 0;
    int Ended = 0;
};

class WeatherTest : public test::CoreTest
{
protected:
    void SetUp() override
    {
        Module().Init();
        EventMgr::I().RegisterEvent<TEventWeatherChange>(kListener, [this] { ++Changes; });
    }

    void TearDown() override
    {
        EventMgr::I().UnregisterEvent(kListener);
        Module().DeInit();
        CoreTest::TearDown();
    }

    /// A weather scene with one season.
    Ref<NotingSeason> LoadWeatherScene()
    {
        // Filled while inactive, as a scene is before it is shown.
        const Ref<Node> holder = Node::Create("Weather");
        holder->Tag = "Weather";
        holder->SetActive(false);
        const Ref<DayNightCycle> cycle = holder->AddComponent<DayNightCycle>();
        const Ref<NotingSeason> season = holder->AddComponent<NotingSeason>();
        // Given before the node is switched on: a cycle that starts without seasons disables
        // itself.
        cycle->Seasons = {season};
        holder->SetActive(true);
        Step();
        // Makes the module look for the scene's weather. It also hands over the weather held so
        // far, which the tests count as the first change.
        Module().OnSceneLoaded("Q7_City_01");
        return season;
    }

    static WeatherModule& Module() { return WeatherModule::I(); }

    // Takes a plain number, so that tests can also send values that name no weather.
    static void ServerWeather(int weather)
    {
        const Ptr<cspb::WeatherNtf> ntf = New<cspb::WeatherNtf>();
        ntf->weather = weather;
        MessageMgr::HandleMessage(ntf);
    }

    static constexpr const char* kListener = "weather test";
    test::BakedTables Tables{""};
    int Changes = 0;
};

TEST_F(WeatherTest, TheServersWeatherFadesInAndIsAnnouncedEachTime)
{
    const Ref<NotingSeason> season = LoadWeatherScene();
    EXPECT_EQ(Changes, 1);
    // Heavy and light rain both become SmallRain here. The second message leaves the weather as it
    // is, yet it is announced and passed on: one change from loading and two from messages make 3.
    ServerWeather(XCfg::WeatherType::WeatherTypeHeavyRain);
    EXPECT_EQ(Module().CurrentWeather, WeatherType::SmallRain);
    ServerWeather(XCfg::WeatherType::WeatherTypeLightRain);
    EXPECT_EQ(Changes, 3);
    EXPECT_THAT(season->Changes,
                ElementsAre(std::pair(WeatherType::Normal, 3.0f), std::pair(WeatherType::SmallRain, 3.0f),
                            std::pair(WeatherType::SmallRain, 3.0f)));
    // Neither value stands for a weather to show, so nothing is announced.
    ServerWeather(0);
    ServerWeather(99);
    EXPECT_EQ(Changes, 3);
}

TEST_F(WeatherTest, AWeatherHeldByHandWaitsForTheServerToBeFollowedAgain)
{
    LoadWeatherScene();
    Module().EnableServerWeather(false, true);
    // The weather is Normal already: with false as second argument such a call does nothing, with
    // true the change is announced again.
    Module().SetWeather(WeatherType::Normal, false);
    EXPECT_EQ(Changes, 1);
    Module().SetWeather(WeatherType::Normal, true);
    EXPECT_EQ(Changes, 2);

    // Kept while the server is not followed, and applied when it is followed again.
    ServerWeather(XCfg::WeatherType::WeatherTypeThunderstorm);
    EXPECT_EQ(Module().CurrentWeather, WeatherType::Normal);
    Module().EnableServerWeather(true, true);
    EXPECT_EQ(Module().CurrentWeather, WeatherType::Storm);
    EXPECT_EQ(Changes, 3);

    Module().SetWeather(WeatherType::Wind);
    // The server is followed already, so this call does not bring its storm back over the weather
    // set by hand.
    Module().EnableServerWeather(true, true);
    EXPECT_EQ(Module().CurrentWeather, WeatherType::Wind);
}

TEST_F(WeatherTest, AWeatherSetBeforeAnySceneShowsWithTheNextScene)
{
    Module().SetWeather(WeatherType::Storm);
    EXPECT_EQ(Module().CurrentWeather, WeatherType::Storm);
    // Without a scene the weather is only remembered; its announcement waits for the scene and
    // then comes once.
    EXPECT_EQ(Changes, 0);
    EXPECT_EQ(Module().TriggerEffect(EffectType::Thunder, {}), 0);
    EXPECT_FALSE(Module().GetEffectGo(EffectType::Thunder, 1));

    const Ref<NotingSeason> season = LoadWeatherScene();
    EXPECT_THAT(season->Changes, ElementsAre(std::pair(WeatherType::Storm, 3.0f)));
    EXPECT_EQ(Changes, 1);
}

TEST_F(WeatherTest, EffectsAreStartedByTypeAndUpdatedWhileTheyRun)
{
    LoadWeatherScene();
    const Ref<DayNightCycle> cycle = Module().DayNightCycleImpl();
    const Ref<CountingEffect> thunder = cycle->GetNode()->AddComponent<CountingEffect>();
    const Ref<CountingEffect> tornado = cycle->GetNode()->AddComponent<CountingEffect>();
    // The other effect keeps the default type, Thunder, so the two are told apart by type.
    tornado->EffectType = EffectType::Tornado;
    cycle->Effects = {thunder, tornado};

    EXPECT_EQ(Module().TriggerEffect(EffectType::Tornado, {.Id = 4}), 41);
    EXPECT_EQ(Module().TriggerEffect(EffectType::Impact, {}), 0);
    // Set by hand, because CountingEffect does not do so when triggered, and the cycle updates
    // only effects that are running.
    tornado->Running = true;
    StepFrames(3);
    EXPECT_EQ(tornado->Updated, 3);
    EXPECT_EQ(thunder->Updated, 0);
    Module().EndEffect(EffectType::Tornado, {});
    EXPECT_EQ(tornado->Ended, 1);
    EXPECT_EQ(thunder->Ended, 0);
}

TEST_F(WeatherTest, AWeatherSceneWithoutSeasonsSwitchesItselfOff)
{
    const Ref<Node> holder = Node::Create("Weather");
    holder->Tag = "Weather";
    const Ref<DayNightCycle> cycle = holder->AddComponent<DayNightCycle>();
    const Ref<CountingEffect> thunder = holder->AddComponent<CountingEffect>();
    thunder->Running = true;
    cycle->Effects = {thunder};
    // The cycle ends up disabled, yet the module still takes it as the scene's weather, so a
    // trigger reaches its effects: 2 * 10 + 1 = 21.
    Step();
    Module().OnSceneLoaded("Q7_City_01");
    StepFrames(2);
    EXPECT_FALSE(cycle->Enabled());
    EXPECT_EQ(thunder->Updated, 0) << "a switched-off scene updates no effect";
    // Its effects can still be started by the storm's attacks.
    EXPECT_EQ(Module().TriggerEffect(EffectType::Thunder, {.Id = 2}), 21);
}

TEST_F(WeatherTest, DayOrNightObjectsOfASceneWithoutWeatherGoOffOnceTheModuleHasLookedForIt)
{
    // Without weather the component switches off its own node, the lamp; with weather it leaves
    // the lamp on and switches the nodes in Objs.
    const auto lamp = [](const std::string& name) {
        const Ref<Node> node = Node::Create(name);
        const Ref<Node> light = Node::Create(name + "Light", node);
        const Ref<WeatherDayNightActive> active = node->AddComponent<WeatherDayNightActive>();
        active->ShowAtNight = true;
        active->Objs = {light};
        return node;
    };
    // A scene's objects come on as it loads, before the weather module has looked for its weather.
    const Ref<Node> early = lamp("Early");
    Step();
    EXPECT_TRUE(early->ActiveSelf());
    Module().OnSceneLoaded("Q7_City_01");
    EXPECT_FALSE(early->ActiveSelf());
    // Switched on again later, in a scene known to have none, it goes off at once.
    early->SetActive(true);
    EXPECT_FALSE(early->ActiveSelf());
}

TEST_F(WeatherTest, DayOrNightObjectsFollowTheWeatherAndAnotherSceneWithoutWeatherLeavesThemOn)
{
    LoadWeatherScene();
    const Ref<DayNightCycle> cycle = Module().DayNightCycleImpl();
    const Ref<Node> lamp = Node::Create("Lamp");
    const Ref<Node> light = Node::Create("Light", lamp);
    const Ref<WeatherDayNightActive> active = lamp->AddComponent<WeatherDayNightActive>();
    active->ShowAtNight = true;
    active->Objs = {light};
    cycle->IsNight = true;
    Step();
    EXPECT_TRUE(lamp->ActiveSelf());
    EXPECT_TRUE(light->ActiveSelf());
    cycle->IsNight = false;
    Step();
    EXPECT_FALSE(light->ActiveSelf());

    // A mini-game's scene without weather comes over the city, whose weather goes off with it: only the new scene's
    // objects have nothing to follow.
    cycle->GetNode()->SetActive(false);
    const Ref<engine::Scene> game = engine::SceneManager::CreateScene("Q7_FightFish");
    const Ref<Node> buoy = Node::Create("Buoy");
    buoy->AddComponent<WeatherDayNightActive>()->ShowAtDay = true;
    // The scene that an object is in decides: the buoy goes off in the new scene, while the lamp
    // of the city stays on.
    engine::SceneManager::MoveToScene(buoy, game);
    Step();
    Module().RefreshImpl();
    EXPECT_FALSE(buoy->ActiveSelf());
    EXPECT_TRUE(lamp->ActiveSelf());
    // Back in the city, its weather is found again.
    cycle->GetNode()->SetActive(true);
    Module().RefreshImpl();
    // Coming on again repeats the check that sends nodes off in a scene without weather, so the
    // lamp staying on shows that the weather was found.
    lamp->SetActive(false);
    lamp->SetActive(true);
    EXPECT_TRUE(lamp->ActiveSelf());
}

TEST_F(WeatherTest, ASeasonChangeFadesAndASecondOneEndsTheFirstFade)
{
    const Ref<NotingSeason> spring = LoadWeatherScene();
    const Ref<DayNightCycle> cycle = Module().DayNightCycleImpl();
    const Ref<NotingSeason> summer = cycle->GetNode()->AddComponent<NotingSeason>();
    // The list is in the order of SeasonType: spring first, summer second.
    cycle->Seasons.push_back(summer);

    // Spring is current already, so no exit follows.
    cycle->ChangeSeason(WeatherUtils::SeasonType::Spring, 1);
    EXPECT_TRUE(spring->Exits.empty());
    cycle->ChangeSeason(WeatherUtils::SeasonType::Summer, 1);
    EXPECT_THAT(summer->Enters, ElementsAre(1.0f));
    EXPECT_THAT(spring->Exits, ElementsAre(1.0f));
    // Each frame takes half of the 1 s fade. The weight given to spring is the share of the fade
    // left as the frame begins, 1 and then 0.5; the frame after these finds the fade over.
    Step(0.5f);
    Step(0.5f);
    EXPECT_THAT(spring->Blends, ElementsAre(1.0f, 0.5f));
    const int updates = summer->Updates;
    Step();
    EXPECT_EQ(cycle->CurrentSeason, summer);
    EXPECT_EQ(summer->Updates, updates + 1);

    // A change during a fade first makes the faded-to season current.
    cycle->ChangeSeason(WeatherUtils::SeasonType::Spring, 2);
    // Asked while summer is still current and spring fades in. The fade is ended first, which
    // makes spring current, and spring also gets an exit and an enter, each with -1 as its fade
    // time, all within the call.
    cycle->ChangeSeason(WeatherUtils::SeasonType::Spring, 0);
    EXPECT_EQ(cycle->CurrentSeason, spring);
    EXPECT_EQ(cycle->NextSeason, nullptr);
    EXPECT_THAT(spring->Exits, ElementsAre(1.0f, -1.0f));
    EXPECT_THAT(spring->Enters, ElementsAre(2.0f, -1.0f));
}

TEST_F(WeatherTest, TheDebugPanelSetsWhatItsFieldsAreChangedTo)
{
    LoadWeatherScene();
    DayNightModule& clock = DayNightModule::I();
    clock.SetDayHour(9);
    const Ref<WeatherDebugger> panel = Node::Create("Debug")->AddComponent<WeatherDebugger>();
    // The first frame fills the panel's fields from the game; after that, a field that is changed
    // is applied in the next frame.
    Step();
    EXPECT_FLOAT_EQ(panel->DayHour, 9);

    panel->DayHour = 21;
    panel->Weather = WeatherType::Storm;
    Step();
    EXPECT_NEAR(clock.DayHour, 21, 0.001);
    EXPECT_EQ(Module().CurrentWeather, WeatherType::Storm);
    // Picking a weather on the panel also stops following the server, so that its next message
    // does not undo the choice.
    EXPECT_FALSE(Module().ServerWeatherEnabled);

    panel->UpdateEnabled = false;
    Step();
    EXPECT_FALSE(clock.UpdateEnabled());
    clock.EnableUpdate(true);

    ServerWeather(XCfg::WeatherType::WeatherTypeSunny);
    EXPECT_EQ(Module().CurrentWeather, WeatherType::Storm);
    // Follows the server again and so applies the sunny weather kept meanwhile.
    WeatherDebugger::SyncServerWeather();
    EXPECT_EQ(Module().CurrentWeather, WeatherType::Normal);
}

} // namespace
} // namespace Q7::ScriptGame::Weather
