/*
 * Builds the records behind a group's logger and routes them by level. Log lines, warnings and
 * dumps go to the appenders and, while D::ConsoleEnable is set, to the engine's log as well.
 * Asserts go to the appenders alone. Errors go to the engine's log alone, and the hook that
 * LogManager installs there brings them to the appenders.
 */
#include "core/log/Logger.h"

#include "base/json/Json.h"
#include "base/log/Log.h"
#include "base/time/Clock.h"
#include "core/log/D.h"
#include "core/log/LogManager.h"
#include "core/log/LogRecord.h"

namespace QEL {
namespace {

LogRecord MakeRecord(LogRecord::Level level, std::string group, std::string text, std::source_location site)
{
    return {level, std::move(group), std::move(text), site, Clock::UtcNow()};
}

void Echo(LogLevel level, std::string_view line, std::source_location site)
{
    const LogManager::Unhooked unhooked; // the appenders have this record already
    base::WriteLog(level, line, site);
}

void AppendAndEcho(const LogRecord& record, LogLevel consoleLevel)
{
    LogManager::Append(record);
    if (D::ConsoleEnable) {
        Echo(consoleLevel, record.ToString(), record.Site);
    }
}

// Works on a copy, at every depth. Null elements of arrays stay, so the others keep their index:
// {"a":null,"b":[null,1]} becomes {"b":[null,1]}.
Json WithoutNullMembers(const Json& value)
{
    if (!value.IsObject() && !value.IsArray()) {
        return value;
    }
    Json result = value.IsObject() ? Json::Object() : Json::Array();
    for (const Json& item : value.Items()) {
        result.Add(WithoutNullMembers(item));
    }
    for (const auto& [key, member] : value.Members()) {
        if (!member.IsNull()) {
            result.Set(key, WithoutNullMembers(member));
        }
    }
    return result;
}

} // namespace

void Logger::Dump(LogText kind, const Json& data) const
{
    Dump(kind, data, nullptr, nullptr);
}

void Logger::Dump(LogText kind, const Json& data, const Json& param1, const Json& param2) const
{
    // Unlike the templates in the header, which test this before they call in here, Dump has to
    // test it itself.
    if (!m_IsOn) {
        return;
    }
    std::string text = Format("[{0}]", kind.Text);
    for (const Json* value : {&data, &param1, &param2}) {
        if (!value->IsNull()) {
            text += Format("[{0}] ", WithoutNullMembers(*value));
        }
    }
    LogManager::Append(MakeRecord(LogRecord::Level::Dump, m_Group, text, kind.Site));
    if (D::ConsoleEnable) {
        Echo(LogLevel::Info, "[DUMP] " + text, kind.Site);
    }
}

void Logger::WriteLog(std::string text, std::source_location site) const
{
    AppendAndEcho(MakeRecord(LogRecord::Level::Log, m_Group, std::move(text), site), LogLevel::Info);
}

void Logger::WriteWarning(std::string text, std::source_location site) const
{
    AppendAndEcho(MakeRecord(LogRecord::Level::Warning, m_Group, std::move(text), site), LogLevel::Warning);
}

void Logger::WriteError(std::string text, std::source_location site) const
{
    // Appending here too would record the error twice. The text carries the group, since the hook
    // files what it gets under "Engine".
    LogError(MakeRecord(LogRecord::Level::Error, m_Group, std::move(text), site).ToString(), site);
}

void Logger::WriteAssert(std::string text, std::source_location site) const
{
    LogManager::Append(MakeRecord(LogRecord::Level::Assert, m_Group, std::move(text), site));
}

} // namespace QEL
