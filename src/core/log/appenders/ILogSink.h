#pragma once

#include <span>
#include <string>

namespace QEL {

class LogAppenderContext;

/// Where a `ThreadedAppender` puts its lines. All calls come from that appender's thread; they may block and throw.
class ILogSink
{
public:
    virtual ~ILogSink() = default;

    virtual void Configure(const LogAppenderContext& context) = 0;
    virtual void Write(std::span<const std::string> lines) = 0;

    /// Called after each batch of lines but the last, and about once a second without any.
    virtual void Maintain() {}
};

} // namespace QEL
