#include "core/log/LogManager.h"

#include "base/log/EarlyProblems.h"
#include "base/log/Log.h"
#include "base/time/Clock.h"
#include "core/log/D.h"
#include "core/log/LogRecord.h"
#include "core/log/appenders/FileLogSink.h"
#include "core/log/appenders/ThreadedAppender.h"
#include "core/log/appenders/UdpLogSink.h"
#include "core/log/appenders/UploadLogSink.h"

#include <cstdlib>
#include <mutex>

namespace QEL {
namespace {

using Appenders = std::map<std::string, std::shared_ptr<ILogAppender>, std::less<>>;

struct Shared
{
    // The engine's log calls the hook under a lock of its own, so nothing may log while holding this one.
    std::mutex Mutex;
    LogAppenderContext Context;
    Appenders Enabled;
    std::unique_ptr<LogListener> Hook;
};

thread_local int t_Unhooked = 0;

Shared& State()
{
    static auto* const shared = [] {
        std::atexit(&LogManager::Shutdown);
        return new Shared;
    }();
    return *shared;
}

Appenders EnabledAppenders()
{
    const std::scoped_lock lock(State().Mutex);
    return State().Enabled;
}

std::unique_ptr<ILogSink> MakeSink(std::string_view name)
{
    if (name == "file") {
        return std::make_unique<FileLogSink>();
    }
    if (name == "udp") {
        return std::make_unique<UdpLogSink>();
    }
    if (name == "s3") {
        return std::make_unique<UploadLogSink>();
    }
    return nullptr;
}

LogRecord::Level RecordLevelOf(LogLevel level)
{
    switch (level) {
    case LogLevel::Info:
        return LogRecord::Level::Log;
    case LogLevel::Warning:
        return LogRecord::Level::Warning;
    case LogLevel::Assert:
        return LogRecord::Level::Assert;
    case LogLevel::Exception:
        return LogRecord::Level::Exception;
    default:
        return LogRecord::Level::Error;
    }
}

void OnEngineMessage(const LogMessage& message)
{
    if (t_Unhooked == 0) {
        LogManager::Append(
            {RecordLevelOf(message.Level), "Engine", std::string(message.Text), message.Where, Clock::UtcNow()});
    }
}

/// The old hook ends outside the lock.
void ReplaceHook(std::unique_ptr<LogListener> hook)
{
    const std::scoped_lock lock(State().Mutex);
    State().Hook.swap(hook);
}

/// The old appender is handed back, so that its thread is joined outside the lock.
Appenders::node_type TakeAppender(std::string_view name)
{
    const std::scoped_lock lock(State().Mutex);
    return State().Enabled.extract(std::string(name));
}

} // namespace

LogManager::Unhooked::Unhooked()
{
    ++t_Unhooked;
}

LogManager::Unhooked::~Unhooked()
{
    --t_Unhooked;
}

void LogManager::Init(const LogAppenderContext& context, std::string_view appender)
{
    MergeContext(context);
    SetContextChanged();
    AppenderEnable(appender, true);
    ReplaceHook(std::make_unique<LogListener>(&OnEngineMessage));
    D::Start();
    // What went wrong before the log began, such as a damaged file that the start read, is in its files too.
    for (const KeptLogMessage& early : TakeEarlyProblems()) {
        Append({RecordLevelOf(early.Level), "Engine", early.Text, early.Where, early.UtcTime});
    }
}

void LogManager::Shutdown()
{
    D::Stop();
    ReplaceHook(nullptr);
    for (const auto& [name, appender] : EnabledAppenders()) {
        TakeAppender(name);
    }
    // A log begun again starts from its own context: a fragment size or a folder of this one would hold there too.
    const std::scoped_lock lock(State().Mutex);
    State().Context = {};
}

void LogManager::AppenderEnable(std::string_view name, bool enable)
{
    if (!enable) {
        TakeAppender(name);
    } else if (EnabledAppenders().contains(name)) {
        return;
    } else if (std::unique_ptr<ILogSink> sink = MakeSink(name)) {
        AddAppender(name, std::make_shared<ThreadedAppender>(std::move(sink)));
    } else {
        D::Error("there is no log appender named '{0}'", name);
    }
}

void LogManager::AddAppender(std::string_view name, std::shared_ptr<ILogAppender> appender)
{
    TakeAppender(name);
    const std::scoped_lock lock(State().Mutex);
    appender->SetContext(State().Context);
    State().Enabled.try_emplace(std::string(name), appender);
}

void LogManager::MergeContext(const LogAppenderContext& context)
{
    const std::scoped_lock lock(State().Mutex);
    State().Context.Merge(context);
}

void LogManager::SetContextChanged()
{
    const std::scoped_lock lock(State().Mutex);
    for (const auto& [name, appender] : State().Enabled) {
        appender->SetContext(State().Context);
    }
}

void LogManager::Append(const LogRecord& record)
{
    if (!D::IsStarted()) {
        return;
    }
    // The appenders keep and upload what they are given, so no secret of the log may reach them.
    LogRecord hidden = record;
    hidden.Text = WithSecretsHidden(record.Text);
    const std::scoped_lock lock(State().Mutex);
    for (const auto& [name, appender] : State().Enabled) {
        appender->Append(hidden);
    }
}

void LogManager::Flush()
{
    for (const auto& [name, appender] : EnabledAppenders()) {
        appender->Flush();
    }
}

} // namespace QEL
