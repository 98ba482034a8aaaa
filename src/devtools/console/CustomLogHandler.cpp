#include "devtools/console/CustomLogHandler.h"

#include "devtools/console/DebugConsoleMain.h"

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
