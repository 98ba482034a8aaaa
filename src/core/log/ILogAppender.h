#pragma once

namespace QEL {

class LogAppenderContext;
struct LogRecord;

/// A destination of log records. `LogManager` calls it from any thread. It must not log from these calls, and only
/// `Flush` may block.
class ILogAppender
{
public:
    virtual ~ILogAppender() = default;

    virtual void Append(const LogRecord& record) = 0;

    /// Called before the first record, and whenever the shared context has changed.
    virtual void SetContext(const LogAppenderContext&) {}

    /// Returns when the records appended so far have been written.
    virtual void Flush() {}
};

} // namespace QEL
