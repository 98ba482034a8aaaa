/*
 * Drives the game's audio modules through fired events, direct calls and stepped frames, and
 * checks what reaches the engine: the names of posted events, and the states, switches and
 * parameters last set. The fixture registers the clock and the audio manager for each test and
 * takes them down in the opposite order. Posted events gather in one list in the engine, and a
 * shared cursor marks how far a test has read it. Reading moves the cursor on, so the order of
 * those reads is part of what a test checks.
 */
#include "core/audio/GameAudio.h"
#include "config/tables/story.h"
#include "core/audio/AudioConfig.h"
#include "core/events/EventMgr.h"
#include "core/module/ModuleMgr.h"
#include "core/singleton/SingletonConfig.h"
#include "engine/audio/Audio.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "game/audio/AmbAudioModule.h"
#include "game/audio/AnimAudioModule.h"
#include "game/audio/AudioSwitchModule.h"
#include "game/audio/BgmAudioModule.h"
#include "game/audio/CityAudioModule.h"
#include "game/audio/GameAudioMgr.h"
#include "game/city/gather/GatherEvents.h"
#include "game/guide/story/UIChoice.h"
#include "game/guide/story/UIChoiceResult.h"
#include "game/weather/DayNightModule.h"
#include "game/weather/WeatherEvents.h"
#include "game/weather/WeatherModule.h"
#include "net/time/GameTime.h"
#include "support/config/BakedTables.h"
#include "support/core/CoreTest.h"

#include <gmock/gmock.h>

namespace Q7::ScriptGame::Audio {
namespace {

using testing::ElementsAre;
using WeatherUtils::WeatherType;

// The baked tables are a member, so their rows exist before SetUp runs and go only after TearDown
// has ended the modules.
class GameAudioTest : public test::CoreTest
{
protected:
    void SetUp() override
    {
        // What the tests before posted, or the engine's end of them cleared, is not this test's.
        s_Seen = engine::Audio::PostedEvents().size();
        // The configuration is in place before GameAudio and the modules start, so whichever of
        // them reads it finds this fresh default one.
        SingletonConfig<AudioConfig>::Set(New<AudioConfig>());
        GameAudio::Init();
        ModuleMgr::I().Register(GameTime::I());
        ModuleMgr::I().Register(GameAudioMgr::I(), true);
        // The weather module is a singleton, so the weather is set here rather than taken from
        // whatever ran before.
        Weather::WeatherModule::I().CurrentWeather = WeatherType::Normal;
    }

    void TearDown() override
    {
        // The manager goes first and takes its modules with it, while the clock and GameAudio are
        // still there.
        ModuleMgr::I().UnRegister(GameAudioMgr::I());
        ModuleMgr::I().UnRegister(GameTime::I());
        GameAudio::DeInit();
        CoreTest::TearDown();
    }

    /// The events posted since the last call.
    static std::vector<std::string> Posted()
    {
        std::vector<std::string> names;
        const auto& events = engine::Audio::PostedEvents();
        // Reads on from the cursor: with 5 events seen and 7 in the list, it returns the names at
        // 5 and 6 and leaves the cursor at 7. With nothing new the result is empty.
        for (size_t i = s_Seen; i < events.size(); ++i) {
            names.push_back(events[i].Name);
        }
        s_Seen = events.size();
        return names;
    }

    // Goes through the module manager, not EventMgr. Tests that need the music or the ambience
    // running call this first.
    static void SceneLoaded() { ModuleMgr::I().OnEvent<ISceneLoadedEvent>(std::string("Q7_City_01")); }
    // Writes the hour straight into the day-night module, so no clock time has to pass. The tests
    // follow it with a step or an event before they look at the audio.
    static void ShowHour(float hour) { Weather::DayNightModule::I().DayHour = hour; }
    static std::string Music() { return engine::Audio::GetState(BgmAudioModule::kMusicState); }

    // Index of the first event that Posted() has not returned yet. If the engine's list were
    // cleared in the middle of a test, this would stand too high and hide the next events.
    static inline size_t s_Seen = 0;
    static inline const std::string kSender = "weather effects";
    // The clock's hours are the lighting's.
    test::BakedTables Tables{"table dayNightTime: {1: {StdRange: 24, NewRange: 24}}\n"
                             "table CityGather: {13121001: {AmbientAudio: amb_driftwood, SwitchGroup: driftwood}}"};
};

// The manager is a module itself: registering it brings up the others and unregistering it ends
// them.
TEST_F(GameAudioTest, TheManagerRegistersTheSixModulesAndEndsThemAgain)
{
    EXPECT_TRUE(ModuleMgr::I().IsRegistered(BgmAudioModule::I()));
    EXPECT_TRUE(ModuleMgr::I().IsRegistered(ChoiceAudioModule::I()));
    EXPECT_TRUE(AmbAudioModule::I().IsActive());
    ModuleMgr::I().UnRegister(GameAudioMgr::I());
    EXPECT_FALSE(ModuleMgr::I().IsRegistered(AudioSwitchModule::I()));
    EXPECT_FALSE(CityAudioModule::I().IsActive());
    // Put back because TearDown unregisters the manager once more.
    ModuleMgr::I().Register(GameAudioMgr::I(), true);
}

TEST_F(GameAudioTest, TheMusicSwitchesOnceAsTheDayBeginsAndEnds)
{
    ShowHour(7.9f);
    SceneLoaded();
    // Only these two are required. Their order, and whatever else the scene load posts, is left
    // open.
    EXPECT_THAT(Posted(), testing::IsSupersetOf({"Play_amb", "Play_music"}));
    EXPECT_EQ(Music(), "night");

    ShowHour(8.2f);
    Step();
    EXPECT_EQ(Music(), "day");
    // Another track is written into the state without the module's doing. It survives three
    // frames, which shows that the module sets the state when day and night change and not on each
    // frame.
    engine::Audio::SetState(BgmAudioModule::kMusicState, "cd_sea_shanty");
    StepFrames(3);
    EXPECT_EQ(Music(), "cd_sea_shanty");
    ShowHour(18.5f);
    Step();
    EXPECT_EQ(Music(), "night");
}

TEST_F(GameAudioTest, RainAndStormHaveTheirOwnMusicAndFairWeatherWaitsForTheDaysTurn)
{
    ShowHour(12);
    SceneLoaded();
    EXPECT_EQ(Music(), "day");
    // The order of the rows matters. Small rain gives the low rain track, storm and wind the high
    // one, and the last row goes back to fair weather but still expects the track that the wind
    // left behind.
    const std::vector<std::pair<WeatherType, std::string>> cases = {{WeatherType::SmallRain, "rain_lo"},
                                                                    {WeatherType::Storm, "rain_hi"},
                                                                    {WeatherType::Wind, "rain_hi"},
                                                                    {WeatherType::Normal, "rain_hi"}};
    for (const auto& [weather, music] : cases) {
        // The event is fired empty, so the weather has to stand in the module before it.
        Weather::WeatherModule::I().CurrentWeather = weather;
        EventMgr::I().FireEvent(kSender, TEventWeatherChange{});
        EXPECT_EQ(Music(), music) << static_cast<int>(weather);
    }
    // At 18 the night has already begun, and this turn is what replaces the rain track.
    ShowHour(18);
    Step();
    EXPECT_EQ(Music(), "night");
}

TEST_F(GameAudioTest, TheAmbienceFollowsTheWeatherEffectsAndTheHour)
{
    SceneLoaded();
    // Drops what the scene load posted, so that the exact list below holds the weather effects
    // alone.
    Posted();
    const Ref<Node> spout = Node::Create("Spout");
    EventMgr::I().FireEvent(kSender, TEventAudioTornadoTrigger{.On = true, .Go = spout});
    EventMgr::I().FireEvent(kSender, TEventAudioTornadoTrigger{.On = false, .Go = spout});
    EventMgr::I().FireEvent(kSender, TEventAudioThunderEnv{});
    EventMgr::I().FireEvent(kSender, TEventAudioRainAmount{.Value = 40});
    // The rain amount posts no event. It is a parameter, which is why it is checked apart from the
    // list.
    EXPECT_THAT(Posted(), ElementsAre("Play_waterspout", "Stop_waterspout", "Play_thunder"));
    EXPECT_EQ(engine::Audio::GetParameter("rain_amount"), 40);

    ShowHour(9.5f);
    Step(0.1f);
    EXPECT_EQ(engine::Audio::GetParameter(AmbAudioModule::AmbTime), 9.5f);
    // The hour is sent at intervals and not on each step: 9.5 went out above, 10 is still held
    // back 0.1 later and has gone out after 0.3 more.
    ShowHour(10);
    Step(0.1f);
    EXPECT_EQ(engine::Audio::GetParameter(AmbAudioModule::AmbTime), 9.5f);
    Step(0.3f);
    EXPECT_EQ(engine::Audio::GetParameter(AmbAudioModule::AmbTime), 10);

    // Switching the module off stops the ambience and also its answer to events, so the thunder
    // after it posts nothing.
    AmbAudioModule::I().SetActive(false);
    EXPECT_THAT(Posted(), ElementsAre("Stop_amb"));
    EventMgr::I().FireEvent(kSender, TEventAudioThunderEnv{});
    EXPECT_THAT(Posted(), testing::IsEmpty());
    AmbAudioModule::I().SetActive(true);
}

TEST_F(GameAudioTest, TheCameraHeightIsSentWhenItChangesByMoreThanOne)
{
    const Ref<Node> rig = Node::Create("Main Camera");
    rig->Tag = "MainCamera";
    rig->AddComponent<Camera>();
    rig->SetLocalPosition({0, 30, 0});
    // The rig has its tag and its camera before this call, which sends the height of 30 at once,
    // without a step.
    AmbAudioModule::I().ResetCamera();
    EXPECT_EQ(engine::Audio::GetParameter(AmbAudioModule::AmbCameraHeight), 30);
    // A difference of exactly 1 is not enough. The next move, to 31.5, is only 0.5 above this
    // position but 1.5 above the height last sent, so the comparison is with the sent value and
    // not with the last frame's.
    rig->SetLocalPosition({0, 31, 0});
    Step();
    EXPECT_EQ(engine::Audio::GetParameter(AmbAudioModule::AmbCameraHeight), 30);
    rig->SetLocalPosition({0, 31.5f, 0});
    Step();
    EXPECT_EQ(engine::Audio::GetParameter(AmbAudioModule::AmbCameraHeight), 31.5f);
}

TEST_F(GameAudioTest, AFocusLoopKeptByAWindowOutlivesTheDeselection)
{
    CityAudioModule& city = CityAudioModule::I();
    const Ref<Node> hut = Node::Create("Hut");
    city.OnBuildingSelect(hut, "focus_hut", true);
    // Keeping posts the play event again although the selection has just done so. The deselection
    // after it posts nothing while the loop is kept, hence two plays and no stop.
    city.KeepFocusAudio(hut, "focus_hut", true);
    city.OnBuildingSelect(hut, "focus_hut", false);
    EXPECT_THAT(Posted(), ElementsAre("Play_focus_hut", "Play_focus_hut"));
    // Letting go of the kept loop posts its stop. From then on selecting and deselecting pair up
    // as play and stop again.
    city.KeepFocusAudio(hut, "focus_hut", false);
    city.OnBuildingSelect(hut, "focus_hut", true);
    city.OnBuildingSelect(hut, "focus_hut", false);
    EXPECT_THAT(Posted(), ElementsAre("Stop_focus_hut", "Play_focus_hut", "Stop_focus_hut"));

    city.KeepFocusAudio(hut, "focus_a", true);
    // One loop is kept at a time: keeping focus_b stops focus_a before it plays. Switching the
    // module off then stops focus_b.
    city.KeepFocusAudio(hut, "focus_b", true);
    city.SetActive(false);
    EXPECT_THAT(Posted(), ElementsAre("Play_focus_a", "Stop_focus_a", "Play_focus_b", "Stop_focus_b"));
    city.SetActive(true);
}

TEST_F(GameAudioTest, AGatherGroupsAmbienceMustPlayAndAGroupWithoutItsRowIsLeftSilent)
{
    using namespace City::Event;
    SceneLoaded();
    Posted();
    const Ptr<Node> raft = New<Node>("raft");
    // The baked row supplies both names: creating the group plays its ambience, and focusing it
    // plays the floating loop with the row's switch group set on the raft.
    EventMgr::I().FireEvent(kSender, TEventCityGatherGroupCreate{7, 13121001});
    EventMgr::I().FireEvent(kSender, TEventGatherGroupFocus{true, 13121001, raft});
    EXPECT_THAT(Posted(), ElementsAre("Play_amb_driftwood", "Play_sea_floating"));
    const auto& events = engine::Audio::PostedEvents();
    // Ends the test on a shorter list, where the unsigned size minus 2 would wrap round to a huge
    // index.
    ASSERT_GE(events.size(), 2U);
    EXPECT_TRUE(events[events.size() - 2].MustPlay);
    EXPECT_FALSE(events.back().MustPlay);
    EXPECT_EQ(engine::Audio::GetSwitch("sea_floating", raft), "driftwood");

    // A group whose config id has no row plays, switches and stops nothing.
    EventMgr::I().FireEvent(kSender, TEventCityGatherGroupCreate{8, 999});
    EventMgr::I().FireEvent(kSender, TEventGatherGroupFocus{true, 999, raft});
    EventMgr::I().FireEvent(kSender, TEventGatherGroupFocus{false, 999, raft});
    EventMgr::I().FireEvent(kSender, TEventCityGatherGroupDelete{8, 999});
    EXPECT_THAT(Posted(), testing::IsEmpty());
    // The known group has kept its focus through the events without a row, so its stop comes only
    // now.
    EventMgr::I().FireEvent(kSender, TEventGatherGroupFocus{false, 13121001, raft});
    EXPECT_THAT(Posted(), ElementsAre("Stop_sea_floating"));
}

TEST_F(GameAudioTest, FeetStayWetUntilSixSecondsAfterTheLastStepOffTheBoat)
{
    const Ref<Node> worker = Node::Create("Worker");
    AudioSwitchModule& switches = AudioSwitchModule::I();
    switches.OnWorkerDebarkation(worker);
    RunFor(4);
    // Starts the six seconds again. After 5 more, 9 have passed since the first step but only 5
    // since this one, so the feet are still wet; at 6.1 they are dry.
    switches.OnWorkerDebarkation(worker);
    RunFor(5);
    EXPECT_EQ(engine::Audio::GetSwitch("deck_material", worker), "wood_wet");
    RunFor(1.1);
    EXPECT_EQ(engine::Audio::GetSwitch("deck_material", worker), "wood_dry");

    AudioSwitchModule::OnWorkerMove(worker, true);
    EXPECT_EQ(engine::Audio::GetSwitch("backbag_check", worker), "with_backbag");
    AnimAudioModule::I().OnAnimAudioEvent("", worker);
    AnimAudioModule::I().OnAnimAudioEvent("footstep", worker);
    // The cursor was last moved in SetUp, so this exact list also shows that the debarkations, the
    // move and the empty name posted nothing.
    EXPECT_THAT(Posted(), ElementsAre("Play_footstep"));
}

TEST_F(GameAudioTest, TheChoiceWindowsSetTheDecisionStateAndPlayTheirSounds)
{
    using namespace Choice;
    const std::string window = "choice window";
    Posted();
    EventMgr::I().FireEvent(window, TEventUIChoice{.IsShown = true});
    EXPECT_EQ(engine::Audio::GetState("decision_menu"), "decision_on");

    const auto plot = New<XCfg::StoryPlot>();
    // The rows hold bare names; the posted event is the name with Play_ in front.
    plot->AmbientAudio = "amb_castaway";
    const auto option = New<XCfg::StoryPlotOption>();
    option->ProcessingAudio = "rope_throw";
    EventMgr::I().FireEvent(window, TEventChoiceBannerChange{.Story = plot});
    EventMgr::I().FireEvent(window, TEventUIChoiceOptionClick{.Option = option});
    // An option without a row of its own, and one without a sound, play nothing.
    EventMgr::I().FireEvent(window, TEventUIChoiceOptionClick{});
    EventMgr::I().FireEvent(window, TEventUIChoiceOptionClick{.Option = New<XCfg::StoryPlotOption>()});
    EventMgr::I().FireEvent(window, TEventUIChoiceResult{.IsNegative = true});
    EventMgr::I().FireEvent(window, TEventUIChoiceResult{.IsNegative = false});
    EXPECT_THAT(Posted(), ElementsAre("Play_amb_castaway", "Play_rope_throw", "Play_ui_popup_decision_result_negative",
                                      "Play_ui_popup_decision_result_positive"));

    EventMgr::I().FireEvent(window, TEventUIChoice{.IsShown = false});
    EXPECT_EQ(engine::Audio::GetState("decision_menu"), "decision_off");
    // Once the manager has ended them, the windows are silent.
    ModuleMgr::I().UnRegister(GameAudioMgr::I());
    EventMgr::I().FireEvent(window, TEventUIChoice{.IsShown = true});
    // The state was left off by the closing above, so a handler that was still registered would
    // show up here as decision_on.
    EXPECT_EQ(engine::Audio::GetState("decision_menu"), "decision_off");
    ModuleMgr::I().Register(GameAudioMgr::I(), true);
}

} // namespace
} // namespace Q7::ScriptGame::Audio
