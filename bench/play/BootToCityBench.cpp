// A warm start of the release client: from its launch to the end of the first frame that shows the city, fades
// included, against the sandbox in this process. The first start, which patches and makes the profile, is not timed.

#include "base/files/File.h"
#include "base/files/ParentProcess.h"
#include "base/files/Path.h"
#include "base/files/TemporaryFolder.h"
#include "base/object/Object.h"
#include "sandbox/ClientSettingsFor.h"
#include "sandbox/Sandbox.h"
#include "sandbox/game/GameHost.h"
#include "support/Ratio.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

using namespace std::chrono_literals;

/// Only a client that hangs takes this long. A busy machine makes a start slow, never absent, and the ratio tells a
/// slow one; a run cut short for it would tell nothing.
constexpr auto kGiveUp = 240s;

std::filesystem::path ProgramFolder()
{
    return std::filesystem::read_symlink("/proc/self/exe").parent_path();
}

/// Runs the client until it quits by itself, serving it meanwhile, with what it prints going to `output`. False when
/// it failed, took far too long, or quit without showing the city, as a start that gives up and quits does.
bool StartClient(sandbox::Sandbox& servers, const std::vector<std::string>& arguments, const std::string& output)
{
    std::vector<char*> argv;
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // The client ends with the benchmark, also where a signal ends the benchmark.
    std::vector<std::string> variables{base::EndWithThisProcess()};
    for (char** entry = environ; *entry; ++entry) {
        variables.emplace_back(*entry);
    }
    std::vector<char*> environment;
    for (std::string& variable : variables) {
        environment.push_back(variable.data());
    }
    environment.push_back(nullptr);
    pid_t client = 0;
    const int spawned = posix_spawn(&client, argv[0], &actions, nullptr, argv.data(), environment.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        return false;
    }
    const auto deadline = std::chrono::steady_clock::now() + kGiveUp;
    int status = 0;
    while (waitpid(client, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(client, SIGKILL);
            waitpid(client, &status, 0);
            return false;
        }
        servers.Game().Tick();
        base::FreeReleasedObjects();
        std::this_thread::sleep_for(2ms);
    }
    // The client says so once the city is shown, and only then.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 &&
           base::File::TryReadText(output).value_or("").find("city shown after") != std::string::npos;
}

void BootToCity(benchmark::State& state)
{
    const std::filesystem::path programs = ProgramFolder();
    const base::TemporaryFolder folder;
    const std::string content = (programs.parent_path() / "content").string();
    std::filesystem::create_directories(folder / "servers");
    sandbox::Sandbox servers({.DataFolder = folder / "servers", .ContentFolder = content});
    const std::string settings = folder / "settings.json";
    sandbox::ClientSettingsFor(servers).Save(settings);
    const std::vector<std::string> client{
        (programs / "q7").string(), "--offscreen", "--quit-in-city", "--settings", settings, "--data",
        folder / "profile",         "--content",   content};
    const std::string output = folder / "client.out";
    if (!StartClient(servers, client, output)) {
        state.SkipWithError("the client's first start did not reach the city");
        return;
    }
    for (auto _ : state) {
        if (!StartClient(servers, client, output)) {
            state.SkipWithError("the client did not reach the city");
            return;
        }
    }
}

const bench::Ratio kBootToCity("boot_to_city", BootToCity, 3s, 0.5);

} // namespace
