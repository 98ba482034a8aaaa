#pragma once

#include "base/text/FormatArg.h"
#include "core/Fwd.h"

#include <map>
#include <string>
#include <string_view>

namespace QEL {

/// The settings that the log appenders share, as texts by key. docs/logging.md lists the keys.
class LogAppenderContext
{
public:
    static constexpr std::string_view kGameId = "GameID";
    static constexpr std::string_view kEnv = "ENV";
    static constexpr std::string_view kUdid = "UDID";
    static constexpr std::string_view kLogPath = "LogPath";

    template <class Value>
    LogAppenderContext& Set(std::string_view key, const Value& value)
    {
        m_Values.insert_or_assign(std::string(key), ToString(value));
        return *this;
    }

    /// The fallback stands for an empty value too.
    std::string Get(std::string_view key, std::string_view fallback = {}) const
    {
        const auto found = m_Values.find(key);
        return found == m_Values.end() || found->second.empty() ? std::string(fallback) : found->second;
    }

    /// Takes over every entry of the other context.
    void Merge(const LogAppenderContext& other)
    {
        for (const auto& [key, value] : other.m_Values) {
            Set(key, value);
        }
    }

private:
    std::map<std::string, std::string, std::less<>> m_Values;
};

} // namespace QEL
