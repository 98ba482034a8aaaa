#pragma once

#include "core/log/ILogAppender.h"
#include "core/log/LogAppenderContext.h"
#include "core/log/LogRecord.h"
#include "core/log/appenders/ILogSink.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace QEL {

/// Queues records for a sink that works on a thread of its own, so that logging never waits for a disk or a network.
/// The queue holds at most `kMostQueuedBytes` of records: beyond that a record is dropped, and the sink's next batch
/// says how many were. Destroying it writes out the queue.
class ThreadedAppender final : public ILogAppender
{
public:
    static constexpr size_t kMostQueuedBytes = size_t{32} << 20;

    explicit ThreadedAppender(std::unique_ptr<ILogSink> sink);

    void Append(const LogRecord& record) override;
    void SetContext(const LogAppenderContext& context) override;
    void Flush() override;

private:
    struct Batch
    {
        std::optional<LogAppenderContext> Context;
        std::vector<LogRecord> Records;
        size_t Bytes = 0;
        size_t Dropped = 0;
        uint64_t FlushTicket = 0;
        bool IsLast = false;
    };

    void Run(const std::stop_token& stop);
    Batch TakeBatch(const std::stop_token& stop);
    void Deliver(const Batch& batch);

    std::unique_ptr<ILogSink> m_Sink;
    bool m_IsFailing = false;

    std::mutex m_Mutex;
    std::condition_variable_any m_Changed;
    Batch m_Pending;
    uint64_t m_FlushesAsked = 0;
    uint64_t m_FlushesDone = 0;

    std::jthread m_Thread; // last, so that it is joined before the rest goes
};

} // namespace QEL
