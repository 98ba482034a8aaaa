// A program that boots the client ends what the client began before it returns from `main`: a thread of the client
// that ran on into the process's exit would work on while the statics went under it.

#include "base/files/TemporaryFolder.h"
#include "boot/app/ClientStart.h"
#include "core/settings/ClientSettings.h"
#include "engine/assets/SceneLoader.h"
#include "engine/host/Screen.h"
#include "engine/java/Java.h"
#include "engine/loop/Lifecycle.h"
#include "sandbox/ClientSettingsFor.h"
#include "sandbox/Sandbox.h"
#include "sandbox/city/CityService.h"
#include "sandbox/city/rules/Guides.h"
#include "sandbox/game/GameHost.h"
#include "support/base/BlockUntil.h"
#include "support/base/TestChild.h"
#include "support/engine/BakedContent.h"
#include "support/engine/EngineTest.h"
#include "support/engine/ScopedFolders.h"
#include "support/net/Settle.h"

#include <gmock/gmock.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

namespace test {
namespace {

constexpr const char* kChildVariable = "Q7_PROGRAM_END_CHILD";

/// The process's threads now: their names by their ids.
std::map<std::string, std::string> Threads()
{
    std::map<std::string, std::string> threads;
    for (const std::filesystem::directory_entry& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        std::getline(comm, name);
        threads[task.path().filename().string()] = name;
    }
    return threads;
}

// The child boots the client to its city against servers of its own, ends the client as a program's `main` does
// before it returns, ends the servers, and names each thread that began since and still runs; then it returns, and
// the process ends as a program's does.
TEST(ProgramEnd, AProgramThatBootsTheClientAndEndsItReturnsWithNoThreadOfTheClientRunning)
{
    TestChild child("ProgramEndChild.*", {std::string(kChildVariable) + "=1"}, "end:");
    ASSERT_TRUE(child.WaitFor("ended")) << child.Output;
    EXPECT_THAT(child.Lines, testing::ElementsAre("in the city", "ended")) << "threads of the client still ran";
    EXPECT_EQ(child.Wait(), 0) << child.Output;
}

/// The process of the test above; it does nothing when it runs by itself.
class ProgramEndChild : public EngineTest
{
protected:
    ProgramEndChild() { engine::Screen::SetSize(443, 960); }

    const base::TemporaryFolder m_Home;
    const ScopedFolders m_Installation{WholeContentFolder()};
};

TEST_F(ProgramEndChild, BootsTheClientEndsItAndReturns)
{
    if (!std::getenv(kChildVariable)) {
        GTEST_SKIP() << "only as the child of ProgramEnd";
    }
    const std::map<std::string, std::string> before = Threads();
    auto servers = std::make_unique<sandbox::Sandbox>(
        sandbox::SandboxOptions{.DataFolder = m_Home / "servers", .ContentFolder = WholeContentFolder()});
    servers->Get<sandbox::CityService>().OnFounded = [](sandbox::City& city) { sandbox::guides::SkipAll(city); };
    QEL::ClientSettings::Apply(sandbox::ClientSettingsFor(*servers));
    Q7::ScriptCore::PrepareClient();
    bool loaded = false;
    engine::Lifecycle::Start(
        [&loaded] { loaded = static_cast<bool>(engine::SceneLoader::Load(Q7::ScriptCore::FirstScene)); });
    ASSERT_TRUE(loaded);
    BlockUntil([&] {
        if (Q7::ScriptCore::IsCityShown()) {
            return true;
        }
        servers->Game().Tick();
        WaitForWire(servers->Game());
        engine::Java::Flush();
        Step(kFrame);
        return false;
    });
    std::printf("end:in the city\n");

    Q7::ScriptCore::EndClient();
    servers.reset();
    for (const auto& [id, name] : Threads()) {
        if (!before.contains(id)) {
            std::printf("end:%s %s\n", name.c_str(), id.c_str());
        }
    }
    std::printf("end:ended\n");
    std::fflush(stdout);
}

} // namespace
} // namespace test
