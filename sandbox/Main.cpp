#include "base/log/Log.h"
#include "base/object/Object.h"
#include "sandbox/Sandbox.h"
#include "sandbox/game/GameHost.h"
#include "sandbox/http/HttpHost.h"

#include <CLI/CLI.hpp>

#include <csignal>
#include <iostream>

namespace {

constexpr timespec kTickInterval{.tv_sec = 0, .tv_nsec = 50'000'000};

/// Before any thread starts, so that none of them is ended by these signals.
sigset_t BlockStopSignals()
{
    sigset_t signals;
    sigemptyset(&signals);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        sigaddset(&signals, signal);
    }
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    return signals;
}

void Serve(const sandbox::SandboxOptions& options)
{
    const sigset_t stopSignals = BlockStopSignals();
    const sandbox::Sandbox servers(options);
    // TODO(boot): write the client's settings file into the data folder.
    std::cout << "data:        " << servers.DataFolder() << '\n'
              << "services:    " << servers.Http().Url() << '\n'
              << "game server: " << sandbox::GameHost::Address() << ':' << servers.Game().Port() << '\n'
              << "public key:  " << servers.Game().PublicKey() << '\n'
              << std::flush;

    while (sigtimedwait(&stopSignals, nullptr, &kTickInterval) < 0) {
        servers.Game().Tick();
        base::FreeReleasedObjects();
    }
}

int Run(int argc, char** argv)
{
    sandbox::SandboxOptions options;
    CLI::App app("Local stand-ins for the game's servers. They run until they are interrupted.");
    app.add_option("--data", options.DataFolder, "Where accounts and cities are kept; by default, for this run only")
        ->type_name("DIR");
    CLI11_PARSE(app, argc, argv);

    Serve(options);
    base::FreeReleasedObjects();
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    int status = 1;
    base::Guarded([&] { status = Run(argc, argv); });
    return status;
}
