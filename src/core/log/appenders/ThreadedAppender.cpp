#include "core/log/appenders/ThreadedAppender.h"

#include "base/log/Log.h"
#include "base/text/Format.h"
#include "core/log/LogManager.h"

namespace QEL {
namespace {

constexpr std::chrono::seconds kMaintenanceInterval{1};

/// What a record takes while it waits: a few long ones (a message's dump) weigh more than thousands of short ones.
size_t BytesOf(const LogRecord& record)
{
    return sizeof(LogRecord) + record.Group.size() + record.Text.size();
}

} // namespace

ThreadedAppender::ThreadedAppender(std::unique_ptr<ILogSink> sink)
    : m_Sink(std::move(sink)), m_Thread([this](const std::stop_token& stop) { Run(stop); })
{}

void ThreadedAppender::Append(const LogRecord& record)
{
    const std::scoped_lock lock(m_Mutex);
    // Dropping is meant here, as the log is for diagnosis: a sink that cannot keep up (a stuck disk, a slow upload)
    // must neither hold up the thread that logs nor use up the memory. What is dropped is counted, and the count is
    // written to the sink with the next batch.
    if (const size_t bytes = BytesOf(record); m_Pending.Bytes + bytes <= kMostQueuedBytes) {
        m_Pending.Records.push_back(record);
        m_Pending.Bytes += bytes;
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
