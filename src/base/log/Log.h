#pragma once

#include <exception>
#include <functional>
#include <source_location>
#include <string>
#include <string_view>

// The lowest log of the process: it prints to the console and tells its listeners. Any thread may write to it.

namespace base {

enum class LogLevel
{
    Info,
    Warning,
    Assert,
    Error,
    Exception,
};

struct LogMessage
{
    LogLevel Level;
    std::string_view Text;
    std::source_location Where;

    bool IsError() const { return Level >= LogLevel::Assert; }
};

void WriteLog(LogLevel level, std::string_view text, std::source_location where = std::source_location::current());
void LogInfo(std::string_view text, std::source_location where = std::source_location::current());
void LogWarning(std::string_view text, std::source_location where = std::source_location::current());
void LogError(std::string_view text, std::source_location where = std::source_location::current());

/// Logs an exception with its type and message, unless it is `Cancelled`.
void LogException(std::exception_ptr exception, std::source_location where = std::source_location::current());
/// The same for the exception that is being handled.
void LogCurrentException(std::source_location where = std::source_location::current());
/// "Type: message" of an exception.
std::string DescribeException(std::exception_ptr exception);
/// Whether an exception's text is the library's own rather than a sentence of this program: what the standard
/// library's failed casts and lookups carry, or a bare name of its function ("stoll", "vector::_M_range_check: ...").
/// Such a text says nothing to a reader of a message, and belongs in the log with the exception's type.
bool HasLibraryText(const std::exception& exception);

/// Runs one step and logs what it throws, so that the steps after it still run. Returns whether it ended normally.
template <class Step>
bool Guarded(Step&& step, std::source_location where = std::source_location::current())
{
    try {
        step();
        return true;
    } catch (...) {
        LogCurrentException(where);
        return false;
    }
}

/// Messages below `level` reach the listeners but not the console.
void SetConsoleLogLevel(LogLevel level);

/// From now on, wherever the text stands in a message, the console and the listeners see it as `MaskedId` shows it.
/// For identifiers that log a user in, such as the device's id. Texts of fewer than eight characters are refused.
void HideInLogs(std::string_view secret);
/// The first six characters and an ellipsis: enough to tell devices apart in a log, not enough to pass for one.
std::string MaskedId(std::string_view id);
/// The text with every secret of `HideInLogs` masked, for what reaches a log by another way.
std::string WithSecretsHidden(std::string_view text);

/// Where every message goes: by default the console and the listeners. A handler put in front of it decides what
/// passes, and forwards to the one it replaced. It is called on the thread that logs.
class LogHandler
{
public:
    virtual ~LogHandler() = default;
    virtual void Handle(const LogMessage& message) = 0;
};

/// Installs a handler and returns the one that it replaces, the default one first. The handler must outlive its use.
LogHandler* SetLogHandler(LogHandler* handler);

/// Hears every message for as long as it exists: on the thread that logs, one message at a time.
/// What the function itself logs is printed, but reaches no listener. A listener that hears `BeforeHandler` hears
/// what an installed handler may drop, as tests do that watch for errors.
class LogListener
{
public:
    enum class Stage
    {
        AfterHandler,
        BeforeHandler,
    };

    explicit LogListener(std::function<void(const LogMessage&)> function, Stage stage = Stage::AfterHandler);
    LogListener(const LogListener&) = delete;
    LogListener& operator=(const LogListener&) = delete;
    ~LogListener();

private:
    friend void WriteLog(LogLevel level, std::string_view text, std::source_location where);
    friend class DefaultLogHandler;
    friend void Notify(const LogMessage& message, Stage stage);

    std::function<void(const LogMessage&)> m_Function;
    Stage m_Stage;
};

} // namespace base
