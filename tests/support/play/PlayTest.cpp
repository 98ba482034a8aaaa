#include "support/play/PlayTest.h"

#include "base/object/Object.h"
#include "base/text/Format.h"
#include "boot/app/ClientStart.h"
#include "boot/app/ProfileFolders.h"
#include "boot/flow/FlowMgr.h"
#include "core/log/LogManager.h"
#include "core/module/ModuleMgr.h"
#include "core/scene/GameSceneMgr.h"
#include "core/settings/ClientSettings.h"
#include "core/singleton/SingletonConfig.h"
#include "engine/assets/SceneLoader.h"
#include "engine/host/Screen.h"
#include "engine/http/Http.h"
#include "engine/java/Java.h"
#include "engine/loop/Lifecycle.h"
#include "engine/scene/Node.h"
#include "engine/ui/text/Text.h"
#include "game/city/path/PathFindingAStarPlus.h"
#include "game/guide/screen/BlackScreenMgr.h"
#include "net/messages/MessageMgr.h"
#include "sandbox/ClientSettingsFor.h"
#include "sandbox/city/CityService.h"
#include "sandbox/city/rules/Guides.h"
#include "sandbox/http/HttpHost.h"
#include "script/startup/BootMessage.h"
#include "sdk/users/SdkUserTable.h"
#include "support/base/BlockUntil.h"
#include "support/base/ExpectedErrors.h"
#include "support/base/KeptState.h"
#include "support/engine/BakedContent.h"
#include "support/net/Settle.h"
#include "support/online/OnlineTest.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string_view>
#include <thread>

namespace test {

namespace {

constexpr int kDesignWidth = 886;
constexpr int kDesignHeight = 1920;

/// A start that kept the player's folders for its boot leaves them to none of the tests after it.
[[maybe_unused]] const bool kPendingProfileKept = KeepValueForEachTest(Q7::ScriptCore::ProfileFolders::Pending);

/// How fast the city's schedule runs where the test does not let it run: it stands still, or with
/// Q7_SCHEDULE_SPEED=N in the environment it runs N times as fast as the clock, so that a run of a suite shows which
/// tests its mornings, meals and storms would turn.
double ScheduleSpeedOfTests()
{
    const char* text = std::getenv("Q7_SCHEDULE_SPEED");
    const std::string_view value = text == nullptr ? "" : text;
    double speed = 0;
    std::from_chars(value.data(), value.data() + value.size(), speed);
    return std::max(speed, 0.0);
}

} // namespace

PlayTest::PlayTest() : PlayTest(sandbox::SandboxOptions{}) {}

PlayTest::PlayTest(sandbox::SandboxOptions options)
    : Servers([&options] {
          options.ContentFolder = WholeContentFolder();
          return std::move(options);
      }()),
      m_Installation(WholeContentFolder())
{
    engine::Screen::SetSize(kDesignWidth / 2, kDesignHeight / 2);
    QEL::ClientSettings::Apply(sandbox::ClientSettingsFor(Servers));
    // A new city has played the tutorial already, unless the test plays it.
    Servers.Get<sandbox::CityService>().OnFounded = [this](sandbox::City& city) {
        if (!PlaysTutorial) {
            sandbox::guides::SkipAll(city);
        }
        if (OnCityFounded) {
            OnCityFounded(city);
        }
    };
    Servers.Get<sandbox::CityService>().ScheduleSpeed = ScheduleSpeedOfTests();
    Q7::ScriptCore::PrepareClient();
}

void PlayTest::Boot()
{
    Open(Q7::ScriptCore::FirstScene);
}

void PlayTest::Open(const std::string& scene)
{
    bool loaded = false;
    engine::Lifecycle::Start([&loaded, &scene] { loaded = static_cast<bool>(engine::SceneLoader::Load(scene)); });
    if (!loaded) {
        throw std::runtime_error("the content lacks the scene " + scene);
    }
}

void PlayTest::PlayFrame(float seconds)
{
    Server.Tick();
    WaitForWire(Server);
    // A request that the sandbox holds ends only by the client's own time-out, which runs on the machine's clock, so
    // meanwhile the frames keep to that clock.
    const sandbox::HttpHost& http = Servers.Http();
    PumpUntil([&http] { return engine::Http::PendingCount() <= http.StalledCount(); });
    // Paths are searched on other threads: each frame waits for those asked before it, so that a busy machine does not
    // leave the workers standing while the manual clock runs on.
    using Q7::ScriptGame::PathFindingAStarPlus;
    PumpUntil([asked = PathFindingAStarPlus::SearchesAsked()] { return PathFindingAStarPlus::AreSearchesBack(asked); });
    if (http.StalledCount() > 0) {
        std::this_thread::sleep_for(std::chrono::duration<float>(seconds));
    }
    engine::Java::Flush();
    Step(seconds);
    // What the frame sent has reached the server when the frame returns, so that a test which looks at what the
    // server received right after the frame sees it, however slow a busy machine makes the server's thread.
    WaitForWire(Server);
}

void PlayTest::PlayFor(double seconds)
{
    for (auto frames = std::lround(seconds / kFrame); frames > 0; --frames) {
        PlayFrame();
    }
}

void PlayTest::PlayUntil(const std::function<bool()>& condition, double limit, std::source_location caller)
{
    // What the game awaits may be other threads' work as well as its own time: a load, a patch, a file. On a busy
    // machine those threads can go without a processor for any number of seconds while the frames run on, so the
    // wait gives up only once the game's limit has passed and the machine's clock has reached the hang limit, which
    // only a hang reaches. A limit of the machine's clock as long as the game's failed the wait by chance, at the
    // load at which the loads took longer than that.
    const HangDeadline machineLimit(MachineLimit);
    for (double played = 0; !condition(); played += kFrame) {
        if (played > limit && machineLimit.HasPassed()) {
            throw std::runtime_error(base::Concat("the game did not come to the awaited state in time (",
                                                  std::filesystem::path(caller.file_name()).filename().string(), ":",
                                                  caller.line(), ")"));
        }
        PlayFrame();
    }
}

void PlayTest::PlayUntilOtherThreads(const std::function<bool()>& condition)
{
    test::BlockUntil([&] {
        if (condition()) {
            return true;
        }
        PlayFrame();
        return false;
    });
}

std::string PlayTest::CurrentScene()
{
    return QEL::GameSceneMgr::I().CurrentScene();
}

bool PlayTest::IsInCity()
{
    return Q7::ScriptCore::IsCityShown();
}

std::string PlayTest::BootMessageText()
{
    const base::Ref<Q7::ScriptCore::BootMessage> box = Q7::ScriptCore::BootMessage::I();
    if (!box || !box->IsShown() || !box->content) {
        return {};
    }
    return box->content->GetText();
}

void PlayTest::PressBootMessageButton()
{
    const base::Ref<Q7::ScriptCore::BootMessage> box = Q7::ScriptCore::BootMessage::I();
    if (!box || !box->IsShown()) {
        throw std::runtime_error("the boot's message box is hidden");
    }
    const base::Ref<engine::Node> buttons = box->Root->Find("Board/Content/ButtonGroup");
    for (int i = 0; buttons && i < buttons->ChildCount(); ++i) {
        if (const base::Ref<engine::Node> button = buttons->GetChild(i); button->ActiveInHierarchy()) {
            Player.Tap(button);
            return;
        }
    }
    throw std::runtime_error("the boot's message box shows no button");
}

void PlayTest::TearDown()
{
    EndWhatTheBootBegan(*this);
    EngineTest::TearDown();
}

void EndWhatTheBootBegan(EngineTest& test)
{
    engine::Http::AbortAll();
    QEL::ModuleMgr::I().CleanAll();
    QEL::MessageMgr::ResetState();
    // What the boot began ends as the end of the process ends it, so that a next test in the process boots as the
    // first: a next boot found the SDK started on this test's name service, the analytics on its stream, the user
    // table sure of a file in this test's profile, and the log writing into it.
    EndOnlineServices(test);
    ZUB::SdkUserTable::Reset();
    QEL::ForgetSingletonConfigs();
    QEL::LogManager::Shutdown();
}

} // namespace test
