#include "core/log/appenders/ThreadedAppender.h"

#include "base/log/Log.h"
#include "base/text/Format.h"
#include "core/log/LogManager.h"

namespace QEL {
namespace {

constexpr size_t kMostQueuedRecords = 100'000; // a stuck sink must not use up the memory
constexpr std::chrono::seconds kMaintenanceInterval{1};

} // namespace

ThreadedAppender::ThreadedAppender(std::unique_ptr<ILogSink> sink)
    : m_Sink(std::move(sink)), m_Thread([this](const std::stop_token& stop) { Run(stop); })
{}

void ThreadedAppender::Append(const LogRecord& record)
{
    const std::scoped_lock lock(m_Mutex);
    if (m_Pending.Records.size() < kMostQueuedRecords) {
        m_Pending.Records.push_back(record);
    } else {
        ++m_Pending.Dropped;
    }
    m_Changed.notify_all();
}

void ThreadedAppender::SetContext(const LogAppenderContext& context)
{
    const std::scoped_lock lock(m_Mutex);
    m_Pending.Context = context;
    m_Changed.notify_all();
}

void ThreadedAppender::Flush()
{
    std::unique_lock lock(m_Mutex);
    const uint64_t ticket = ++m_FlushesAsked;
    m_Changed.notify_all();
    m_Changed.wait(lock, [&] { return m_FlushesDone >= ticket; });
}

void ThreadedAppender::Run(const std::stop_token& stop)
{
    const LogManager::Unhooked unhooked; // a sink's failure must not feed the sinks
    for (bool isLast = false; !isLast;) {
        const Batch batch = TakeBatch(stop);
        isLast = batch.IsLast;
        Deliver(batch);

        const std::scoped_lock lock(m_Mutex);
        m_FlushesDone = batch.FlushTicket;
        m_Changed.notify_all();
    }
}

ThreadedAppender::Batch ThreadedAppender::TakeBatch(const std::stop_token& stop)
{
    std::unique_lock lock(m_Mutex);
    m_Changed.wait_for(lock, stop, kMaintenanceInterval, [this] {
        return m_Pending.Context || !m_Pending.Records.empty() || m_FlushesDone < m_FlushesAsked;
    });
    m_Pending.FlushTicket = m_FlushesAsked;
    m_Pending.IsLast = stop.stop_requested();
    return std::exchange(m_Pending, {});
}

void ThreadedAppender::Deliver(const Batch& batch)
{
    std::vector<std::string> lines;
    try {
        if (batch.Context) {
            m_Sink->Configure(*batch.Context);
        }
        for (const LogRecord& record : batch.Records) {
            lines.push_back(record.ToLine());
        }
        if (batch.Dropped > 0) {
            lines.push_back(Format("{0} records were dropped: the appender could not keep up\n", batch.Dropped));
        }
        m_Sink->Write(lines);
        if (!batch.IsLast) {
            m_Sink->Maintain();
        }
    } catch (const std::exception& error) {
        // A full or read-only disk fails every record, each with a name of its own: one warning tells it.
        if (!std::exchange(m_IsFailing, true)) {
            LogWarning(Format("a log appender failed, and goes on trying: {0}", error.what()));
        }
        return;
    }
    if (!lines.empty() && std::exchange(m_IsFailing, false)) {
        LogInfo("a log appender works again");
    }
}

} // namespace QEL
