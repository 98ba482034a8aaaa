#pragma once

#include "core/log/ILogAppender.h"
#include "core/log/LogAppenderContext.h"

#include <memory>
#include <string_view>

namespace QEL {

/// Hands the records of `D`, and what the engine logs, to the enabled appenders. For any thread.
class LogManager
{
public:
    /// While one exists, what this thread writes to the engine's log does not reach the appenders.
    class Unhooked
    {
    public:
        Unhooked();
        Unhooked(const Unhooked&) = delete;
        Unhooked& operator=(const Unhooked&) = delete;
        ~Unhooked();
    };

    /// Takes over the context's entries, enables one appender, hooks the engine's log and starts logging.
    static void Init(const LogAppenderContext& context, std::string_view appender);

    /// Writes out what is pending, ends the appenders and stops logging; the context goes with them.
    static void Shutdown();

    /// Switches "file", "udp" or "s3" on or off. Switching off writes out what is pending.
    static void AppenderEnable(std::string_view name, bool enable);

    /// Enables an appender of the caller's own, until `AppenderEnable(name, false)`.
    static void AddAppender(std::string_view name, std::shared_ptr<ILogAppender> appender);

    /// The appenders see the value after `SetContextChanged`.
    template <class Value>
    static void SetContext(std::string_view key, const Value& value)
    {
        MergeContext(LogAppenderContext().Set(key, value));
    }

    static void SetContextChanged();

    /// Drops the record while logging is stopped.
    static void Append(const LogRecord& record);

    static void Flush();

private:
    static void MergeContext(const LogAppenderContext& context);
};

} // namespace QEL
