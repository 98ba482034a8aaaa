#pragma once

#include "core/log/appenders/ILogSink.h"
#include "core/log/appenders/LogFragments.h"

namespace QEL {

/// The appender "file": fragments in the log path.
class FileLogSink final : public ILogSink
{
public:
    void Configure(const LogAppenderContext& context) override { m_Fragments.Configure(context, ""); }

    void Write(std::span<const std::string> lines) override
    {
        for (const std::string& line : lines) {
            m_Fragments.Write(line);
        }
    }

private:
    LogFragments m_Fragments;
};

} // namespace QEL
