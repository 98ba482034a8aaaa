#include "devtools/console/CustomLogHandler.h"

#include "devtools/console/DebugConsoleMain.h"
#include "engine/loop/FrameLoop.h"

#include <atomic>
#include <cstdio>
#include <string>

namespace DebugConosle {

base::LogHandler* CustomLogHandler::s_Kept = nullptr;

namespace {

std::atomic<bool> g_Installed{false};

} // namespace

void CustomLogHandler::Init()
{
    [[maybe_unused]] static const bool hooked = [] {
        // The filter belongs to the run of the engine whose console shell installed it: left in front of the log, it
        // would drop all of the next run's log until that run set up a console of its own, if ever.
        engine::FrameLoop::On(engine::FramePhase::Shutdown).Add(&CustomLogHandler::Uninstall);
        return true;
    }();
    if (g_Installed.exchange(true)) {
        return;
    }
    static CustomLogHandler handler;
    s_Kept = base::SetLogHandler(&handler);
}

void CustomLogHandler::Uninstall()
{
    if (g_Installed.exchange(false)) {
        base::SetLogHandler(s_Kept);
    }
}

bool CustomLogHandler::IsInstalled()
{
    return g_Installed;
}

void CustomLogHandler::Handle(const base::LogMessage& message)
{
    if (!DebugConsoleMain::HasSetup) {
        return;
    }
    // A failure of the kept handler is told outside the log, since telling it through the log would come back here.
    thread_local bool forwarding = false;
    if (forwarding) {
        return;
    }
    forwarding = true;
    try {
        s_Kept->Handle(message);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "[warning] the log handler failed: %s\n", error.what());
    } catch (...) {
        std::fprintf(stderr, "[warning] the log handler failed\n");
    }
    forwarding = false;
}

} // namespace DebugConosle
