/*
 * Runs the sandbox as a command-line program until a stop signal arrives. The options are parsed
 * into the sandbox's own settings and the notices for its entrance; the sandbox is then built,
 * with a callback that announces the notices, starts the chat server if there is one and saves the
 * clients' settings. After printing the addresses, the main thread alternates between waiting for
 * a signal and ticking the game.
 */
#include "base/files/ParentProcess.h"
#include "base/files/Path.h"
#include "base/log/Log.h"
#include "base/object/Object.h"
#include "sandbox/ClientSettingsFor.h"
#include "sandbox/Sandbox.h"
#include "sandbox/chat/ChatService.h"
#include "sandbox/game/GameHost.h"
#include "sandbox/http/HttpHost.h"
#include "sandbox/services/EntranceService.h"

#include <CLI/CLI.hpp>

#include <csignal>
#include <filesystem>
#include <iostream>
#include <optional>

namespace {

// Fifty milliseconds between ticks, so at most about 20 ticks a second; the time a tick takes
// comes on top.
constexpr timespec kTickInterval{.tv_sec = 0, .tv_nsec = 50'000'000};

/// Before any thread starts, so that none of them is ended by these signals.
sigset_t BlockStopSignals()
{
    sigset_t signals;
    sigemptyset(&signals);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        sigaddset(&signals, signal);
    }
    // Threads inherit the mask of the thread that creates them, so this must come before the
    // sandbox is built. A blocked signal stays pending until sigtimedwait in Serve collects it.
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    return signals;
}

/// What the entrance is to tell clients.
struct EntranceNotices
{
    std::optional<int> MaintenanceMinutes;
    std::optional<std::string> MinimumVersion;
    std::optional<std::string> PatchVersion;
};

// A notice without a value leaves the entrance's own state untouched.
void Announce(const EntranceNotices& notices, sandbox::EntranceService& entrance)
{
    if (notices.MaintenanceMinutes) {
        entrance.BeginMaintenance(base::TimeSpan::FromMinutes(*notices.MaintenanceMinutes));
    }
    if (notices.MinimumVersion) {
        entrance.SetMinimumVersion(*notices.MinimumVersion);
    }
    if (notices.PatchVersion) {
        entrance.SetPatchVersion(*notices.PatchVersion);
    }
}

void Serve(const sandbox::SandboxOptions& options, const EntranceNotices& notices)
{
    const sigset_t stopSignals = BlockStopSignals();
    std::string chatServer = "none, as prosody is not installed: the settings name no chat server";
    std::string settingsFile;
    sandbox::SandboxOptions starting = options;
    // All of it belongs to the start: the sandbox serves no one until the clients' settings are written.
    starting.BeforeServing = [&](sandbox::Sandbox& servers) {
        Announce(notices, servers.Get<sandbox::EntranceService>());
        // The chat server runs as a child of this process, which ends it on the way out or, killed, by its death.
        auto& chat = servers.Get<sandbox::ChatService>();
        if (sandbox::ChatService::IsAvailable()) {
            chat.Start();
            chatServer = sandbox::GameHost::Address() + ":" + std::to_string(chat.Port());
        }
        settingsFile = base::Path::Combine(servers.DataFolder(), "settings.json");
        sandbox::ClientSettingsFor(servers).Save(settingsFile);
    };
    // The callback fills chatServer and settingsFile by reference, so it must have run before the
    // lines below print them.
    const sandbox::Sandbox servers(std::move(starting));
    std::cout << "chat server: " << chatServer << '\n'
              << "services:    " << servers.Http().Url() << '\n'
              << "game server: " << sandbox::GameHost::Address() << ':' << servers.Game().Port() << '\n'
              << "settings:    " << settingsFile << '\n'
              << std::flush;

    // A timeout returns -1 and leads to a tick; a stop signal returns its positive number and ends
    // the loop, after which the sandbox is destroyed as Serve returns.
    while (sigtimedwait(&stopSignals, nullptr, &kTickInterval) < 0) {
        servers.Game().Tick();
        base::FreeReleasedObjects();
    }
}

int Run(int argc, char** argv)
{
    sandbox::SandboxOptions options;
    EntranceNotices notices;
    CLI::App app("Local stand-ins for the game's servers. They run until they are interrupted.");
    app.add_option("--data", options.DataFolder, "Where accounts and cities are kept; by default, for this run only")
        ->type_name("DIR");
    app.add_option("--maintenance", notices.MaintenanceMinutes, "Start closed for maintenance")->type_name("MINUTES");
    app.add_option("--min-version", notices.MinimumVersion, "Force older clients to update")->type_name("VERSION");
    app.add_option("--patch", notices.PatchVersion, "Announce this patch in place of the newest")->type_name("NAME");
    // The build puts the program in bin/ and the baked content beside that.
    options.ContentFolder = std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "content";
    app.add_option("--content", options.ContentFolder, "The baked content")->type_name("DIR")->capture_default_str();
    // On a parse error or a request for help this macro returns from Run with the parser's exit
    // code, before any server starts.
    CLI11_PARSE(app, argc, argv);

    Serve(options, notices);
    // Serve has destroyed the sandbox by now, so this pass comes after its tear-down.
    base::FreeReleasedObjects();
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    base::EndWithParent();
    // Stays 1, a failure, unless Run returns a status of its own.
    int status = 1;
    base::Guarded([&] { status = Run(argc, argv); });
    return status;
}
