/*
 * Checks that the application can start, log out and start again, and that scenes, sounds, logs
 * and timers work while it runs. The fixture's constructor sets the audio configuration, Start()
 * brings up the app together with a counting module, and LogOut() takes both down. The counts live
 * in one map on the module's singleton, so they outlast a log-out, and a test that compares them
 * has to clear them first. The other tests load the small scenes baked from the text below and
 * compare the scene manager's answers with the engine's.
 */
#include "core/app/GameApp.h"

#include "base/files/Directory.h"
#include "base/files/File.h"
#include "core/audio/AudioConfig.h"
#include "core/audio/GameAudio.h"
#include "core/events/AppEvents.h"
#include "core/events/EventMgr.h"
#include "core/events/ScreenMaskEvents.h"
#include "core/frame/ThreadMgr.h"
#include "core/frame/TimerManager.h"
#include "core/localization/LocalizationMgr.h"
#include "core/log/LogManager.h"
#include "core/module/ModuleMgr.h"
#include "core/scene/GameSceneMgr.h"
#include "core/singleton/SingletonConfig.h"
#include "engine/audio/Audio.h"
#include "engine/loop/Lifecycle.h"
#include "engine/platform/Folders.h"
#include "engine/scene/Destroy.h"
#include "engine/scene/Scene.h"
#include "support/core/CoreTest.h"
#include "support/engine/BakedContent.h"

#include <gmock/gmock.h>

#include <thread>

namespace QEL {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::Pair;
using testing::UnorderedElementsAre;

// The tests look these names up as plain strings, so a rename has to be made in both places. The
// configuration names the bank and the bank holds the sound, which is how "bell" becomes playable.
constexpr std::string_view kContent = R"(
scene City: {/Harbour: {}}
scene Sea: {/Boat: {}}
scene Logout: {/Dark: {}}
SoundBank Bank: {Sounds: {bell: {Notes: [440], NoteLength: 1}}}
AudioConfig AudioConfig: {Banks: [Bank]}
)";

/// A feature that counts all that reaches it.
struct Feature : SingletonModule<Feature>, IFrameUpdateEvent, IFrameLateUpdateEvent, IFrameOnGUIEvent
{
    void Init() override
    {
        EventMgr::I().RegisterEvent<TEventWndHideGlobalMask>(this, [this] { ++Heard["pause"]; });
        EventMgr::I().RegisterEvent<TEventApplicationResume>(this, [this] { ++Heard["resume"]; });
        EventMgr::I().RegisterEvent<TEventApplicationQuit>(this, [this] { ++Heard["quit"]; });
    }
    void DeInit() override {}
    void Update(float) override { ++Heard["update"]; }
    void LateUpdate(float) override { ++Heard["late"]; }
    void OnGUI(float) override { ++Heard["gui"]; }

    // A key appears with its first count, so something that never arrived is absent rather than 0.
    // An exact comparison of the map therefore also catches arrivals nobody expected.
    std::map<std::string, int> Heard;
};

class Application : public test::CoreTest
{
protected:
    Application() { SingletonConfig<AudioConfig>::Set(Content.Load<AudioConfig>("AudioConfig")); }

    // The feature is registered after Init() has been called but before its task is awaited, so it
    // is in place when the start completes.
    void Start()
    {
        const Task<> starting = App->Init();
        ModuleMgr::I().Register(Feature::I());
        Await(starting);
    }

    // Modules are cleaned before the app itself is taken down. Start() may be called again
    // afterwards.
    void LogOut()
    {
        ModuleMgr::I().CleanAll();
        App->DeInit();
    }

    test::BakedContent Content{kContent};
    GameSceneMgr& Scenes = GameSceneMgr::I();
};

TEST_F(Application, AfterALogOutAndASecondStartEverythingArrivesOnce)
{
    std::map<std::string, int>& heard = Feature::I().Heard;
    Start();
    // No frame is stepped between this call and the log-out, so the timer is still pending when
    // the session ends.
    TimerManager::CountDown(0, [&] { ++heard["timer of the first session"]; });
    LogOut();
    EXPECT_FALSE(App->IsInGameplayState());
    Start();
    EXPECT_TRUE(App->IsInGameplayState());

    // Drops what the second start itself has counted, so that the numbers below belong to a single
    // step.
    heard.clear();
    TimerManager::CountDown(0, [&] { ++heard["timer"]; });
    // Joining at once ensures the action has been handed over before the step, while the counting
    // itself is left to the main thread.
    std::jthread([&] { ThreadMgr::RunInMainThread([&] { ++heard["action"]; }); }).join();
    Lifecycle::SetPaused(true);
    Lifecycle::SetPaused(false);
    Step();
    EXPECT_THAT(heard, UnorderedElementsAre(Pair("update", 1), Pair("late", 1), Pair("gui", 1), Pair("pause", 1),
                                            Pair("resume", 1), Pair("timer", 1), Pair("action", 1)));
}

TEST_F(Application, ALogOutInTheFrameOfTheStartCancelsTheRest)
{
    // The task is not awaited, so the log-out comes before any frame is stepped. The two frames
    // afterwards give a leftover of the start the chance to show itself.
    App->Init();
    LogOut();
    StepFrames(2);
    EXPECT_FALSE(App->IsInGameplayState());
}

TEST_F(Application, LoadsAScenePlaysASoundAndLogsALocalisedTextToAFile)
{
    const std::string folder = Folders::Persistent() + "/logs";
    LogManager::Init(LogAppenderContext().Set("LogPath", folder), "file");
    test::SetTexts({{"LC_WELCOME", "Welcome to {0}"}});
    Start();

    EXPECT_TRUE(Await(Scenes.LoadScene("City")));
    // Harbour is a node of City, so the scene has to be loaded before the sound can be played on
    // it.
    GameAudio::PlayEvent("bell", SceneManager::FindActive("Harbour"));
    EXPECT_TRUE(Audio::IsPlaying("bell"));
    D::I().Log(LocalizationMgr::Format("LC_WELCOME", Scenes.CurrentScene()));

    // The log is closed before its file is read. TestBody is the name googletest gives the
    // function made from a TEST_F body, so the expected line begins with the calling function.
    LogManager::Shutdown();
    EXPECT_THAT(File::ReadText(Directory::GetFiles(folder).at(0)), HasSubstr("[TestBody] Welcome to City\n"));
}

TEST_F(Application, SoundsPlayOnlyWhileTheAudioRunsAndIsNotBlocked)
{
    GameAudio::PlayEvent("bell");
    Start();
    // The flag is static and would outlive this test, hence the reset below. EXPECT does not leave
    // the function, so the reset is reached even when the check fails.
    GameAudio::blockPlayAudioEvent = true;
    GameAudio::PlayEvent("bell");
    EXPECT_THAT(Audio::PostedEvents(), testing::IsEmpty());

    GameAudio::blockPlayAudioEvent = false;
    GameAudio::PlayEvent("bell");
    GameAudio::StopEvent("bell");
    EXPECT_EQ(Audio::PostedEvents().front().Name, "Play_bell");
    EXPECT_EQ(Audio::PostedEvents().back().Name, "Stop_bell");
}

TEST_F(Application, AnAdditiveSceneIsCurrentUntilItIsUnloaded)
{
    std::vector<std::string> heard;
    const Ptr<Object> listener = New<Object>();
    Scenes.RegisterSceneLoadUnload(
        {listener, [&](const std::string& name, const std::string&) { heard.push_back("+" + name); }},
        {listener, [&](const std::string& name) { heard.push_back("-" + name); }});
    // City is deliberately left unfinished here: a second load has to be refused, with one log
    // entry, until the first is done.
    const Task<bool> city = Scenes.LoadScene("City");
    EXPECT_FALSE(Scenes.LoadAdditiveSceneSync("Sea"));
    EXPECT_EQ(Log.Count("场景 Sea 申请加载失败，当前尚未完成 City 场景的加载操作."), 1);
    ASSERT_TRUE(Await(city));

    // Forgets City's own notifications. The refused second load of Sea must add none, so one
    // "+Sea" is left at the end.
    heard.clear();
    EXPECT_TRUE(Scenes.LoadAdditiveSceneSync("Sea"));
    EXPECT_FALSE(Scenes.LoadAdditiveSceneSync("Sea"));
    EXPECT_EQ(Scenes.CurrentScene(), "Sea");
    EXPECT_EQ(SceneManager::ActiveScene()->Name, "Sea");
    Step();

    Await(Scenes.UnloadAdditiveSceneAsync("Sea"));
    EXPECT_EQ(Scenes.CurrentScene(), "City");
    EXPECT_EQ(SceneManager::ActiveScene()->Name, "City");

    // Removing by listener drops both callbacks, so the change to Logout leaves no trace in the
    // list.
    Scenes.UnregisterSceneLoadUnload(listener.Get());
    Await(Scenes.LoadScene("Logout"));
    EXPECT_THAT(heard, ElementsAre("+Sea", "-Sea"));
}

TEST_F(Application, AFailedLoadChangesNothingAndANewLevelEndsTheAdditiveScene)
{
    Await(Scenes.LoadScene("City"));
    Await(Scenes.LoadAdditiveSceneAsync("Sea"));
    test::ExpectError("Atlantis");
    EXPECT_FALSE(Await(Scenes.LoadScene("Atlantis")));
    // Sea still lies on top of the level, so the level is asked for by itself rather than through
    // CurrentScene().
    EXPECT_EQ(Scenes.CurrentLevelScene(), "City");

    EXPECT_TRUE(Await(Scenes.LoadScene("Logout")));
    EXPECT_EQ(Scenes.CurrentScene(), "Logout");
}

struct OutdatedApp : test::TestApp
{
    bool NeedsUpdate() const override { return true; }
};

TEST_F(Application, ReLoginQuitsOnlyWhenAskedToCheckAndAnUpdateIsDue)
{
    // The fixture's app goes first so that GameApp::I() answers with the outdated one, whose
    // Restarts is checked at the end.
    DestroyImmediate(App);
    const Ref<OutdatedApp> app = Node::Create("Outdated")->AddComponent<OutdatedApp>();
    GameApp::I()->ReLogin(false);
    EXPECT_FALSE(Lifecycle::IsQuitRequested());
    GameApp::I()->ReLogin(true);
    EXPECT_TRUE(Lifecycle::IsQuitRequested());
    EXPECT_EQ(app->Restarts, 1);
}

} // namespace
} // namespace QEL
