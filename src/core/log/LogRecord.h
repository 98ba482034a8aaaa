#pragma once

#include "base/time/DateTime.h"
#include "core/Fwd.h"

#include <source_location>
#include <string>

namespace QEL {

/// One entry of the log, as the appenders receive it.
struct LogRecord
{
    enum class Level
    {
        Log,
        Warning,
        Assert,
        Dump,
        Error,
        Exception,
    };

    Level Type = Level::Log;
    std::string Group;
    std::string Text;
    std::source_location Site;
    DateTime UtcTime;

    /// "[group] [file] [member] text".
    std::string ToString() const;

    /// The same behind the time and the level, with a line break.
    std::string ToLine() const;
};

/// "[file] [member]", both without their paths.
std::string DescribeSite(const std::source_location& site);

} // namespace QEL
