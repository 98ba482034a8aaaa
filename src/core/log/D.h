#pragma once

#include "core/log/Logger.h"

#include <atomic>
#include <exception>

namespace QEL {

/// The logging facade, for any thread. The calling file and function are recorded by themselves.
///
///     D::I().Log("entered {0}", scene);
///     D::G("MAIL").Warning("no such mail: {0}", id);
///     D::Error("bad slot {0}", slot);
///     catch (...) { D::Exception("while saving"); }
class D
{
public:
    /// Whether log lines and warnings are also printed to the console.
    static inline std::atomic<bool> ConsoleEnable = false;

    /// The logger of the group "Global". It is always on, though its records are dropped while logging is stopped.
    static Logger I() { return Logger("Global"); }

    /// The logger of a group; it is off while logging is stopped or the group is muted.
    static Logger G(std::string_view group);

    static void Start();
    static void Stop();
    static bool IsStarted();
    static void SetMuted(std::string_view group, bool muted);

    /// Goes to the engine's error log, whatever the switches say.
    template <class... Args>
    static void Error(LogText text, const Args&... args)
    {
        WriteError(text.With(args...), text.Site);
    }

    /// Logs an exception, by default the one being handled, whatever the switches say. A cancellation is no failure
    /// and passes quietly.
    static void Exception(std::string_view description = {}, std::exception_ptr error = std::current_exception(),
                          std::source_location site = std::source_location::current());

private:
    static void WriteError(std::string_view text, std::source_location site);
};

} // namespace QEL
