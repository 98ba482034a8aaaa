#pragma once

#include "base/text/Format.h"
#include "sdk/Fwd.h"

#include <string_view>

namespace ZUB {

/// The SDK's own log, which is off unless the game switches it on. For any thread.
class LogUtil
{
public:
    static constexpr std::string_view Tag = "[sdkzub]";
    static constexpr std::string_view SocketTag = "[socket]";

    /// Null while the log is off.
    static const LogUtil* I();
    static void SetInternalLogEnable(bool enable);
    static bool GetInternalLogEnable();

    void Log(std::string_view message, std::string_view tag = "") const;
    void LogSocket(std::string_view message) const { Log(message, SocketTag); }
    void LogWarning(std::string_view message) const;
    void LogError(std::string_view message) const;
};

namespace detail {

template <class... Args>
std::string LogText(std::string_view format, const Args&... args)
{
    if constexpr (sizeof...(Args) == 0) {
        return std::string(format);
    } else {
        return Format(format, args...);
    }
}

} // namespace detail

// These format only while the log is on. A text without arguments is written as it is.

template <class... Args>
void SdkLog(std::string_view format, const Args&... args)
{
    if (const LogUtil* log = LogUtil::I()) {
        log->Log(ZUB::detail::LogText(format, args...));
    }
}

template <class... Args>
void SdkWarning(std::string_view format, const Args&... args)
{
    if (const LogUtil* log = LogUtil::I()) {
        log->LogWarning(ZUB::detail::LogText(format, args...));
    }
}

template <class... Args>
void SdkError(std::string_view format, const Args&... args)
{
    if (const LogUtil* log = LogUtil::I()) {
        log->LogError(ZUB::detail::LogText(format, args...));
    }
}

} // namespace ZUB
