// The whole client while the servers end under it and start again at once, as a killed sandbox that is started again.

#include "base/files/File.h"
#include "base/files/TemporaryFolder.h"
#include "boot/app/ClientStart.h"
#include "boot/flow/FlowMgr.h"
#include "core/localization/LocalizationMgr.h"
#include "core/settings/ClientSettings.h"
#include "engine/assets/SceneLoader.h"
#include "engine/host/Screen.h"
#include "engine/java/Java.h"
#include "engine/loop/Lifecycle.h"
#include "net/connection/GameServer.h"
#include "sandbox/ClientSettingsFor.h"
#include "sandbox/Sandbox.h"
#include "sandbox/city/CityFile.h"
#include "sandbox/city/CityService.h"
#include "sandbox/city/rules/Guides.h"
#include "sandbox/game/GameHost.h"
#include "sandbox/http/HttpHost.h"
#include "sdk/hub/V3SDKManager.h"
#include "support/base/BlockUntil.h"
#include "support/base/ExpectedErrors.h"
#include "support/core/LogCapture.h"
#include "support/engine/BakedContent.h"
#include "support/engine/EngineTest.h"
#include "support/engine/PixelTest.h"
#include "support/engine/ScopedFolders.h"
#include "support/play/PlayTest.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <thread>

namespace test {
namespace {

using namespace std::chrono_literals;

/// The servers in this process on their own clock, as the sandbox's program runs them: a thread ticks them.
class TickedServers
{
public:
    explicit TickedServers(sandbox::SandboxOptions options) : Box(std::move(options))
    {
        Box.Get<sandbox::CityService>().OnFounded = [](sandbox::City& city) { sandbox::guides::SkipAll(city); };
        m_Ticks = std::jthread([this](const std::stop_token& stop) {
            while (!stop.stop_requested()) {
                Box.Game().Tick();
                std::this_thread::sleep_for(50ms);
            }
        });
    }

    sandbox::Sandbox Box;

private:
    std::jthread m_Ticks;
};

/// The client's frames keep to the machine's clock, as the servers' do.
class ServersStartPlay : public EngineTest
{
protected:
    ServersStartPlay() { engine::Screen::SetSize(443, 960); }

    void TearDown() override
    {
        EndWhatTheBootBegan(*this);
        m_Servers.reset();
        EngineTest::TearDown();
    }

    sandbox::SandboxOptions Options() const
    {
        return {.DataFolder = m_Home / "servers", .ContentFolder = WholeContentFolder()};
    }

    /// The servers, and the client against them until it shows the city.
    void StartInTheCity()
    {
        m_Servers = std::make_unique<TickedServers>(Options());
        QEL::ClientSettings::Apply(sandbox::ClientSettingsFor(m_Servers->Box));
        Q7::ScriptCore::PrepareClient();
        bool loaded = false;
        engine::Lifecycle::Start(
            [&loaded] { loaded = static_cast<bool>(engine::SceneLoader::Load(Q7::ScriptCore::FirstScene)); });
        if (!loaded) {
            throw std::runtime_error("the content lacks the first scene");
        }
        PlayUntil([] { return Q7::ScriptCore::IsCityShown(); });
    }

    void Frame()
    {
        engine::Java::Flush();
        std::this_thread::sleep_until(m_LastFrame + 20ms);
        m_LastFrame = std::chrono::steady_clock::now();
        Step(kFrame);
    }

    /// Plays until the condition holds, for what the servers and the client's threads do: as long as only a hang
    /// takes on the machine's clock, to which the frames keep.
    void PlayUntil(const std::function<bool()>& condition)
    {
        BlockUntil([&] {
            if (condition()) {
                return true;
            }
            Frame();
            return false;
        });
    }

    const base::TemporaryFolder m_Home;
    const ScopedFolders m_Installation{WholeContentFolder()};
    std::unique_ptr<TickedServers> m_Servers;
    LogCapture m_Log;
    Snapshots m_Pictures;

private:
    std::chrono::steady_clock::time_point m_LastFrame = std::chrono::steady_clock::now();
};

// The client in the city notices that the servers have gone, and tries again: its first requests meet servers that
// listen but are still putting their handlers in place, and are answered once they are, so that the reconnect or the
// restart that follows reaches the city by itself, rather than failing on a refusal or waiting out a time-out for an
// answer that never comes.
TEST_F(ServersStartPlay, AClientThatReachesTheServersWhileTheyStartIsAnsweredAndComesBackToTheCityByItself)
{
    StartInTheCity();
    const int flowsBefore = m_Log.Count("FlowController: ");

    // The servers end, and start again at once on the same folder, at the same addresses; once they listen, they hold
    // their start until the client's first request or connection waits on either port. The lost connection is logged
    // as an error.
    AllowError("");
    m_Servers.reset();
    std::atomic<bool> hasCome = false;
    sandbox::SandboxOptions options = Options();
    options.WhileStarting = [&](const sandbox::Sandbox& servers) {
        const auto limit = std::chrono::steady_clock::now() + kHangLimit;
        while (!(hasCome = servers.Http().WaitingCount() > 0 || servers.Game().HasWaitingConnection()) &&
               std::chrono::steady_clock::now() < limit) {
            std::this_thread::sleep_for(5ms);
        }
    };
    std::unique_ptr<TickedServers> restarted;
    std::atomic<bool> isStarted = false;
    std::jthread starting([&] {
        restarted = std::make_unique<TickedServers>(std::move(options));
        isStarted = true;
    });
    // The client plays on meanwhile.
    PlayUntil([&] { return isStarted.load(); });
    starting.join();
    m_Servers = std::move(restarted);
    ASSERT_TRUE(hasCome) << "the client reached neither port while the servers started";

    // Each flow since then; the last of them has brought the client back.
    const auto since = [&] {
        std::vector<std::string> flows = m_Log.Lines("FlowController: ");
        flows.erase(flows.begin(), flows.begin() + flowsBefore);
        return flows;
    };
    PlayUntil([&] { return !since().empty() && since().back().find("code: Success") != std::string::npos; });
    // A reconnect that came while the servers were down was refused; nothing else failed on the way back.
    EXPECT_THAT(since(), testing::Each(testing::AnyOf(testing::HasSubstr("code: Success"),
                                                      testing::HasSubstr("code: GatewayError"))));
    EXPECT_TRUE(Q7::ScriptCore::IsCityShown());
    EXPECT_TRUE(QEL::GameServer::I().IsConnected());
}

// The servers end, and their player's city file is cut in half before they start again: they set it aside and refuse
// the player rather than give him a new town. The prompt that follows says so in the player's words.
TEST_F(ServersStartPlay, ACityFileCutInHalfRefusesItsPlayerWithAPromptInThePlayersWords)
{
    StartInTheCity();
    const std::string city =
        sandbox::CityPath(Options().DataFolder, std::stoll(ZUB::V3SDKManager::Instance().CharacterInfo.CharacterId));

    AllowError("");
    m_Servers.reset();
    const std::string text = base::File::ReadText(city);
    base::File::WriteText(city, text.substr(0, text.size() / 2));
    m_Servers = std::make_unique<TickedServers>(Options());
    PlayUntil([] { return !PlayTest::BootMessageText().empty(); });
    EXPECT_EQ(Q7::ScriptCore::BootFlow::FlowMgr::FlowContextOb()->Code,
              Q7::ScriptCore::BootFlow::FlowCode::LoginFailed);
    EXPECT_EQ(PlayTest::BootMessageText(), QEL::LocalizationMgr::Get("LC_BOOT_failed_login"));
    EXPECT_TRUE(base::File::Exists(city + ".broken"));
    m_Pictures.Save("servers-city-file-cut-in-half");
}

} // namespace
} // namespace test
