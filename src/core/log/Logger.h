#pragma once

#include "base/text/Format.h"
#include "core/Fwd.h"

#include <concepts>
#include <source_location>
#include <string>
#include <string_view>

namespace base {
class Json;
}

namespace QEL {

/// A text for the log, or the format of one, that remembers where it was written.
struct LogText
{
    template <std::convertible_to<std::string_view> Source>
    LogText(const Source& text, std::source_location site = std::source_location::current()) : Text(text), Site(site)
    {}

    /// Without arguments the text is no format, so braces in it are safe.
    template <class... Args>
    std::string With(const Args&... args) const
    {
        if constexpr (sizeof...(Args) == 0) {
            return std::string(Text);
        } else {
            return Format(Text, args...);
        }
    }

    std::string_view Text;
    std::source_location Site;
};

/// The logger of one group, as `D` hands it out. It is a small value that any thread may use. The logger of a group
/// that is switched off tests false and does nothing, not even format its arguments.
class Logger
{
public:
    Logger() = default;
    explicit Logger(std::string_view group) : m_Group(group), m_IsOn(true) {}

    explicit operator bool() const { return m_IsOn; }

    template <class... Args>
    void Log(LogText text, const Args&... args) const
    {
        if (m_IsOn) {
            WriteLog(text.With(args...), text.Site);
        }
    }

    template <class... Args>
    void Warning(LogText text, const Args&... args) const
    {
        if (m_IsOn) {
            WriteWarning(text.With(args...), text.Site);
        }
    }

    /// Goes to the engine's error log, whether or not the console echo is on.
    template <class... Args>
    void Error(LogText text, const Args&... args) const
    {
        if (m_IsOn) {
            WriteError(text.With(args...), text.Site);
        }
    }

    /// Records a failed expectation and carries on.
    template <class... Args>
    void Assert(bool condition, LogText text, const Args&... args) const
    {
        if (m_IsOn && !condition) {
            WriteAssert(text.With(args...), text.Site);
        }
    }

    void Assert(bool condition, std::source_location site = std::source_location::current()) const
    {
        Assert(condition, LogText("", site));
    }

    /// Records up to three values as JSON. Null values, and null members inside them, are left out.
    void Dump(LogText kind, const Json& data) const;
    void Dump(LogText kind, const Json& data, const Json& param1, const Json& param2) const;

private:
    void WriteLog(std::string text, std::source_location site) const;
    void WriteWarning(std::string text, std::source_location site) const;
    void WriteError(std::string text, std::source_location site) const;
    void WriteAssert(std::string text, std::source_location site) const;

    std::string m_Group;
    bool m_IsOn = false;
};

} // namespace QEL
